// The real game through its front end, on X servers of their own at the four
// screen sizes the menus know (and one they do not): the splash screens and
// their skip by a click, Space and Return, the main menu and its screens,
// mute (heard in the game's sound), the dialog, play and the pause menu, a
// window and back to full screen. Every step is checked by the colours the
// screen shows at known places.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "tests/e2e/ArenaSight.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/GameSound.h"
#include "tests/e2e/OwnScreen.h"
#include "tests/e2e/ScreenGeometry.h"
#include "tests/e2e/ScreenLooks.h"
#include "tests/e2e/XDisplay.h"
#include "tests/support/TestContent.h"
#include "tests/ui/ExpectedBoxes.h"

namespace {

using namespace std::chrono_literals;

const std::string kRepository = testing_support::RepositoryRoot().string();

using Size = e2e::ScreenSize;
using e2e::Red;

// A place on the options screen where no button is, at every size.
constexpr CursorPoint kNowhere{100, 600};
// The share of a button's box in red: its "Over" look letters it in red,
// its "Idle" look in ink.
constexpr double kOverShare = 0.01;
// The game's sound, as the loudest sample over a while: a hover or a click
// is heard at well above the first; muted, nothing passes the second.
constexpr float kHeard = 0.02f, kSilent = 0.001f;

class MenuRun : public e2e::OwnScreen {
protected:
    void SetUp() override {
        e2e::OwnScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        const Size s = GetParam();
        // The game opens full screen at the desktop's size when the menus
        // know it, else at the largest known size that fits.
        int width = 1024, height = 768;
        for (const auto& [w, h] : {std::pair{1920, 1080}, {1680, 1050}, {1360, 768}}) {
            if (w <= s.width && h <= s.height) {
                width = w;
                height = h;
                break;
            }
        }
        ShowsPicture(width, height, false);
    }

    // Starts the game and waits for the first splash screen. With `hear`
    // the game's sound goes to a file the run listens to.
    void StartToTheSplash(bool hear = false) {
        if (hear) {
            sound_ = std::make_unique<e2e::GameSound>();
        }
        game_ = std::make_unique<e2e::GameProcess>(
            kRepository,
            hear ? std::vector<std::string>{} : std::vector<std::string>{"SDL_AUDIODRIVER=dummy"});
        window_ = display_->WaitForWindow("Quillfen", 30s).value_or(0);
        ASSERT_NE(window_, 0u) << "no game window";
        e2e::Shell("xdotool windowfocus " + std::to_string(window_) + " >/dev/null 2>&1");
        ASSERT_TRUE(WaitFor(
            "the first splash", [&] { return Looks().FirstSplash(); }, 40s));
    }

    // Skips the splash screens with `skip`, given as soon as the first is
    // seen. Left alone they last 4 s, the second showing from 2 s on; a skip
    // brings the main menu before the second ever shows.
    void SkipTheSplashes(const std::string& how, const std::function<void()>& skip) {
        const auto firstSeen = std::chrono::steady_clock::now();
        skip();
        const bool skipped = WaitFor(
            "the main menu after " + how, [&] { return Looks().MainMenu(); }, 25s, true,
            [&] { return Looks().SecondSplash(); }, "the second splash screen came first");
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - firstSeen)
                            .count();
        ASSERT_TRUE(skipped) << how << " did not skip the splash screens (" << ms
                             << " ms after the first splash was seen)";
        std::printf("[%s] %s skipped the splash screens: the main menu %lld ms after the first\n",
                    GetParam().name, how.c_str(), static_cast<long long>(ms));
    }

    // The picture the game shows: its size, and whether in a window.
    void ShowsPicture(int width, int height, bool windowed) {
        backWidth_ = width;
        backHeight_ = height;
        // A window keeps the top left the full-screen window had: the origin.
        geometry_ = windowed ? e2e::ScreenGeometry::Windowed(width, height, {0, 0}) : FullScreen();
    }
    // Where the picture lands in full screen: scaled to fit, centred.
    e2e::ScreenGeometry FullScreen() const {
        return {backWidth_, backHeight_, GetParam().width, GetParam().height};
    }

    e2e::ScreenLooks Looks() const { return e2e::ScreenLooks(shot_, geometry_); }

    // Takes screenshots until `test` holds on one, or the time is up (a
    // failure of the test unless `mustSee` is false). `refuse`, when it holds
    // first, fails at once: the screen went somewhere else.
    bool WaitFor(const std::string& what, const std::function<bool()>& test,
                 std::chrono::milliseconds timeout = 25s, bool mustSee = true,
                 const std::function<bool()>& refuse = nullptr,
                 const std::string& refused = "the screen showed something else first") {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            shot_ = display_->Capture();
            if (!shot_.rgb.empty() && test()) {
                return true;
            }
            if (!shot_.rgb.empty() && refuse && refuse()) {
                shot_.SaveIfAsked(std::string(GetParam().name) + "-" + what);
                ADD_FAILURE() << "never saw " << what << ": " << refused << "; colours"
                              << Looks().Describe();
                return false;
            }
            std::this_thread::sleep_for(150ms);
        } while (std::chrono::steady_clock::now() < deadline && game_->Running());
        if (mustSee) {
            shot_.SaveIfAsked(std::string(GetParam().name) + "-" + what);
            ADD_FAILURE() << "never saw " << what << (game_->Running() ? "" : ": the game ended")
                          << "; colours" << Looks().Describe();
        }
        return false;
    }

    ResolutionClass Class() const { return ClassOf(backWidth_, backHeight_); }

    // The share of red in a button's box at the current size, where the
    // game draws its cursor in it.
    double RedIn(const hit_boxes::Boxes& boxes) const {
        const HitBox& b = boxes[static_cast<int>(Class())];
        return Looks().DesignPixelShare(b.xLo, b.xHi, b.yLo, b.yHi, Red);
    }
    bool Over(const hit_boxes::Boxes& boxes) const { return RedIn(boxes) > kOverShare; }

    void MoveTo(CursorPoint at) {
        const auto [x, y] = geometry_.MouseFor({at.x, at.y});
        e2e::Shell("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
    }
    // A press of the left button at the centre of a box of the current size,
    // held for less than a clicked frame's sleep.
    void Press(const hit_boxes::Boxes& boxes) { PressAt(hit_boxes::Centre(boxes, Class())); }
    void PressAt(CursorPoint at) {
        MoveTo(at);
        std::this_thread::sleep_for(250ms);
        e2e::Shell("xdotool mousedown 1");
        std::this_thread::sleep_for(100ms);
        e2e::Shell("xdotool mouseup 1");
    }
    // A key held for a few frames, so the game sees it go down and up.
    void Key(const std::string& key) {
        e2e::Shell("xdotool keydown " + key);
        std::this_thread::sleep_for(120ms);
        e2e::Shell("xdotool keyup " + key);
    }

    // Puts the cursor on a button of the options screen from where none is
    // (and presses it with `press`), sees the button take its hover look and
    // lose it when the cursor leaves again, and returns the loudest the game
    // played from the move until a while after: the sounds of that button
    // were then surely played, the hover's when the look came, the click's
    // within the frame.
    std::optional<float> Listen(const std::string& step, const hit_boxes::Boxes& button,
                                bool press) {
        MoveTo(kNowhere);
        if (!WaitFor(step + ": the button at rest first", [&] { return !Over(button); })) {
            ADD_FAILURE() << "red in the button's box: " << RedIn(button);
            return std::nullopt;
        }
        const long from = sound_->Frames();
        if (press) {
            Press(button);
        } else {
            MoveTo(hit_boxes::Centre(button, Class()));
        }
        if (!WaitFor(step + ": the button's hover look", [&] { return Over(button); })) {
            ADD_FAILURE() << "red in the button's box: " << RedIn(button);
            return std::nullopt;
        }
        const double over = RedIn(button);
        MoveTo(kNowhere);
        if (!WaitFor(step + ": the button at rest again", [&] { return !Over(button); })) {
            ADD_FAILURE() << "red in the button's box: " << RedIn(button);
            return std::nullopt;
        }
        const double rest = RedIn(button);
        const long to = sound_->Frames() + 2 * e2e::GameSound::kTenthOfASecond;
        if (!sound_->WaitForFrames(to, 20s)) {
            ADD_FAILURE() << step << ": the game's sound stopped";
            return std::nullopt;
        }
        const float peak = sound_->Peak(from, to);
        std::printf(
            "[%s] %s: red in the button's box %.3f hovered, %.3f at rest; the loudest "
            "sample %.4f\n",
            GetParam().name, step.c_str(), over, rest, peak);
        return peak;
    }

    void ExpectEndsWith255() {
        auto status = game_->WaitForExit(15s);
        ASSERT_TRUE(status.has_value()) << "the game did not end";
        EXPECT_EQ(*status, 255);
    }

    // The size button of the options screen that keeps the game at its size
    // (there is none for 1024 x 768: it moves to 1360 x 768).
    void PickASize() {
        switch (Class()) {
            case ResolutionClass::R1920x1080:
                Press(hit_boxes::k1920);
                break;
            case ResolutionClass::R1680x1050:
                Press(hit_boxes::k1680);
                break;
            default:
                Press(hit_boxes::k1360);
                ShowsPicture(1360, 768, false);
                break;
        }
    }

    std::unique_ptr<e2e::GameSound> sound_;  // before the game, which writes to it
    std::unique_ptr<e2e::GameProcess> game_;
    unsigned long window_ = 0;
    e2e::Screenshot shot_;
    int backWidth_ = 1024, backHeight_ = 768;
    e2e::ScreenGeometry geometry_{1024, 768};
};

TEST_P(MenuRun, MenusOptionsMuteAndQuitThroughTheDialog) {
    ASSERT_NO_FATAL_FAILURE(StartToTheSplash(true));
    // A click (where the menu has no button).
    ASSERT_NO_FATAL_FAILURE(SkipTheSplashes("a left click", [&] { PressAt({100, 100}); }));

    Press(hit_boxes::kTutorial);
    ASSERT_TRUE(WaitFor("the tutorial", [&] { return Looks().TutorialPage() == 1; }));
    Press(hit_boxes::kTutorialMain0);
    ASSERT_TRUE(WaitFor("the main menu after the tutorial", [&] { return Looks().MainMenu(); }));

    Press(hit_boxes::kCredits);
    ASSERT_TRUE(WaitFor("the credits", [&] { return Looks().Credits(); }));
    Press(hit_boxes::kCreditsMain);
    ASSERT_TRUE(WaitFor("the main menu after the credits", [&] { return Looks().MainMenu(); }));

    Press(hit_boxes::kOptions);
    ASSERT_TRUE(WaitFor("the options", [&] { return Looks().Options(); }));
    // Mute silences the game's sound and its second press brings it back
    // with a click: a hover over the back button is heard, then Mute, then
    // the hover is not heard, then Mute again is.
    const auto hover = Listen("a hover before Mute", hit_boxes::kOptionsMain, false);
    ASSERT_TRUE(hover.has_value());
    EXPECT_GE(*hover, kHeard) << "the hover over a button was not heard (before Mute)";
    ASSERT_TRUE(Listen("Mute", hit_boxes::kMute, true).has_value());
    const auto muted = Listen("a hover after Mute", hit_boxes::kOptionsMain, false);
    ASSERT_TRUE(muted.has_value());
    EXPECT_LT(*muted, kSilent) << "Mute did not mute: the hover over a button was heard after it";
    const auto unmuted = Listen("Mute again", hit_boxes::kMute, true);
    ASSERT_TRUE(unmuted.has_value());
    EXPECT_GE(*unmuted, kHeard) << "Mute again did not bring the sound back with its click";
    ASSERT_TRUE(WaitFor("the options after Mute", [&] { return Looks().Options(); }));

    // A size the screen has room for; a 1024 x 768 screen has none to pick
    // (the mouse could not reach the main menu's right side at 1360 x 768).
    if (Class() != ResolutionClass::R1024x768) {
        PickASize();
        std::this_thread::sleep_for(800ms);
        ASSERT_TRUE(WaitFor("the options at the size picked", [&] { return Looks().Options(); }));
    }
    Press(hit_boxes::kOptionsMain);
    ASSERT_TRUE(WaitFor("the main menu after the options", [&] { return Looks().MainMenu(); }));

    Press(hit_boxes::kQuit);
    ASSERT_TRUE(WaitFor("the dialog", [&] { return Looks().Dialog(); }));
    Press(hit_boxes::kNo);
    ASSERT_TRUE(WaitFor("the dialog gone after no",
                        [&] { return !Looks().Dialog() && Looks().MainMenu(); }));
    Press(hit_boxes::kQuit);
    ASSERT_TRUE(WaitFor("the dialog again", [&] { return Looks().Dialog(); }));
    Press(hit_boxes::kYes);
    ExpectEndsWith255();
}

TEST_P(MenuRun, PlayPauseOptionsResumeAndEscape) {
    ASSERT_NO_FATAL_FAILURE(StartToTheSplash());
    ASSERT_NO_FATAL_FAILURE(SkipTheSplashes("Space", [&] { Key("space"); }));
    Press(hit_boxes::kPlay);
    ASSERT_TRUE(WaitFor("the arena", [&] { return Looks().Arena(); }));
    // The pause key acts only once its cooldown of 30 frames has run out,
    // which a loaded machine may take a while to draw: press until it pauses.
    bool paused = false;
    for (int press = 0; press < 5 && !paused; ++press) {
        Key("p");
        paused = WaitFor(
            "the pause menu", [&] { return Looks().Pause(); }, 3s, false);
    }
    ASSERT_TRUE(paused) << "never saw the pause menu; colours" << Looks().Describe();
    Press(hit_boxes::kPauseOptions);
    ASSERT_TRUE(WaitFor("the pause menu's options", [&] { return Looks().Options(); }));
    PickASize();
    std::this_thread::sleep_for(800ms);
    ASSERT_TRUE(WaitFor("the options at the size picked", [&] { return Looks().Options(); }));
    Press(hit_boxes::kOptionsPause);
    ASSERT_TRUE(WaitFor("the pause menu again", [&] { return Looks().Pause(); }));
    Press(hit_boxes::kPauseResume);
    ASSERT_TRUE(WaitFor("the arena again after Resume", [&] { return Looks().Arena(); }));
    Key("Escape");
    ExpectEndsWith255();
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuRun,
                         ::testing::Values(Size{1024, 768, "1024x768"}, Size{1360, 768, "1360x768"},
                                           Size{1680, 1050, "1680x1050"},
                                           Size{1920, 1080, "1920x1080"}),
                         e2e::SizeName);

// A desktop the menus have no boxes for: the game opens at the largest size
// they know, scaled to fill the screen, so they still react; in a window the
// picture is shown as it is, where the window stands.
class LargeDesktop : public MenuRun {
protected:
    // Places of the full-screen picture that a window of its own size, at
    // the origin, leaves bare: right of it and below it.
    std::vector<e2e::Pixel> BeyondTheWindow() const {
        const e2e::ScreenGeometry full = FullScreen();
        std::vector<e2e::Pixel> out;
        for (auto [u, v] : {std::pair{0.97, 0.3}, {0.97, 0.95}, {0.6, 0.95}}) {
            out.push_back(full.FromBand(u, v));
        }
        return out;
    }
    // How many of those show the options screen's paper.
    int PaperBeyondTheWindow() const {
        int paper = 0;
        for (const e2e::Pixel& p : BeyondTheWindow()) {
            paper += e2e::Paper(e2e::MeanAround(shot_, p, 3));
        }
        return paper;
    }
};

TEST_P(LargeDesktop, TheMenusReactInFullScreenInAWindowAndBack) {
    ASSERT_NO_FATAL_FAILURE(StartToTheSplash());
    ASSERT_NO_FATAL_FAILURE(SkipTheSplashes("Return", [&] { Key("Return"); }));
    Press(hit_boxes::kOptions);
    ASSERT_TRUE(WaitFor("the options", [&] { return Looks().Options(); }));
    for (const e2e::Pixel& p : BeyondTheWindow()) {
        ASSERT_TRUE(p.x >= backWidth_ || p.y >= backHeight_) << p.x << "," << p.y;
    }
    ASSERT_EQ(PaperBeyondTheWindow(), 3) << "the full-screen picture does not fill the screen";

    Press(hit_boxes::kToggle);
    ShowsPicture(backWidth_, backHeight_, true);
    ASSERT_TRUE(WaitFor("the options in a window after Toggle",
                        [&] { return Looks().Options() && PaperBeyondTheWindow() == 0; }));
    // In a window the cursor is measured from the centred design area too:
    // the press on Toggle's label lands on its box.
    Press(hit_boxes::kToggle);
    ShowsPicture(backWidth_, backHeight_, false);
    ASSERT_TRUE(WaitFor("the options in full screen after Toggle again",
                        [&] { return Looks().Options() && PaperBeyondTheWindow() == 3; }));
    Key("Escape");
    ExpectEndsWith255();
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeDesktop, ::testing::Values(Size{2560, 1440, "2560x1440"}),
                         e2e::SizeName);

}  // namespace
