// The real game through its front end, on X servers of their own at the four
// screen sizes the menus know (and one they do not): the splash screens and
// their skip, the main menu and its screens, the dialog, the pause menu.
// Every step is checked by the colours the screen shows at known places.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#include "tests/e2e/ArenaSight.h"
#include "tests/e2e/GameProcess.h"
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
using e2e::Dark;
using e2e::Navy;
using e2e::Paper;
using e2e::Red;
using e2e::Rgb;

// What the backgrounds show at a few places of the band (see the menu art):
// A top left, B left middle, C the main menu's red beat, D the dialog's
// strip, E above the middle (the first splash's dark sky). The lighting
// darkens the picture away from the cursor, so colours are told apart by
// their proportions.
constexpr double kA[] = {0.03, 0.05}, kB[] = {0.03, 0.5}, kC[] = {0.258, 0.62}, kD[] = {0.5, 0.30},
                 kE[] = {0.5, 0.12};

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
        backWidth_ = 1024;
        backHeight_ = 768;
        for (const auto& [w, h] : {std::pair{1920, 1080}, {1680, 1050}, {1360, 768}}) {
            if (w <= s.width && h <= s.height) {
                backWidth_ = w;
                backHeight_ = h;
                break;
            }
        }
    }

    // Starts the game and waits for the first splash screen.
    void StartToTheSplash() {
        game_ = std::make_unique<e2e::GameProcess>(
            kRepository, std::vector<std::string>{"SDL_AUDIODRIVER=dummy"});
        window_ = display_->WaitForWindow("Quillfen", 30s).value_or(0);
        ASSERT_NE(window_, 0u) << "no game window";
        e2e::Shell("xdotool windowfocus " + std::to_string(window_) + " >/dev/null 2>&1");
        ASSERT_TRUE(WaitFor(
            "the first splash", [&] { return Dark(At(kB)) && Dark(At(kE)); }, 40s));
    }

    // Where the game's picture, of the size it runs at, lands on this screen.
    e2e::ScreenGeometry Geometry() const {
        return {backWidth_, backHeight_, GetParam().width, GetParam().height};
    }

    // The average colour around a band point of the last screenshot.
    Rgb At(const double (&point)[2]) const {
        return e2e::MeanAround(shot_, Geometry().FromBand(point[0], point[1]), 3);
    }

    std::string Colours() const {
        std::string out;
        for (const auto* p : {&kA, &kB, &kC, &kD, &kE}) {
            const Rgb c = At(*p);
            out += " (" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                   std::to_string(c.b) + ")";
        }
        return out;
    }

    // Takes screenshots until `test` holds on one, or the time is up (a
    // failure of the test unless `mustSee` is false).
    bool WaitFor(const std::string& what, const std::function<bool()>& test,
                 std::chrono::milliseconds timeout = 25s, bool mustSee = true) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            shot_ = display_->Capture();
            if (!shot_.rgb.empty() && test()) {
                return true;
            }
            std::this_thread::sleep_for(150ms);
        } while (std::chrono::steady_clock::now() < deadline && game_->Running());
        if (mustSee) {
            shot_.SaveIfAsked(std::string(GetParam().name) + "-" + what);
            ADD_FAILURE() << "never saw " << what << "; colours at A B C D E:" << Colours();
        }
        return false;
    }

    bool MainMenu() const { return Red(At(kC)) && Paper(At(kA)); }
    bool Options() const { return Red(At(kA)) && Paper(At(kB)); }
    bool Tutorial() const { return Navy(At(kA)) && Paper(At(kB)); }
    bool Credits() const { return Paper(At(kA)) && Navy(At(kB)); }
    bool Pause() const { return Navy(At(kA)) && Navy(At(kB)); }
    bool Dialog() const { return Red(At(kD)); }

    ResolutionClass Class() const { return ClassOf(backWidth_, backHeight_); }

    // A press of the left button at the centre of a box of the current size,
    // held for less than a clicked frame's sleep.
    void Press(const hit_boxes::Boxes& boxes) { PressAt(hit_boxes::Centre(boxes, Class())); }
    void PressAt(CursorPoint at) {
        const auto [x, y] = Geometry().MouseFor({at.x, at.y});
        e2e::Shell("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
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
                backWidth_ = 1360;
                backHeight_ = 768;
                break;
        }
    }

    std::unique_ptr<e2e::GameProcess> game_;
    unsigned long window_ = 0;
    e2e::Screenshot shot_;
    int backWidth_ = 1024, backHeight_ = 768;
};

TEST_P(MenuRun, MenusOptionsAndQuitThroughTheDialog) {
    ASSERT_NO_FATAL_FAILURE(StartToTheSplash());
    // A click skips the splash screens (where the menu has no button).
    PressAt({100, 100});
    ASSERT_TRUE(WaitFor("the main menu", [&] { return MainMenu(); }));

    Press(hit_boxes::kTutorial);
    ASSERT_TRUE(WaitFor("the tutorial", [&] { return Tutorial(); }));
    Press(hit_boxes::kTutorialMain0);
    ASSERT_TRUE(WaitFor("the main menu after the tutorial", [&] { return MainMenu(); }));

    Press(hit_boxes::kCredits);
    ASSERT_TRUE(WaitFor("the credits", [&] { return Credits(); }));
    Press(hit_boxes::kCreditsMain);
    ASSERT_TRUE(WaitFor("the main menu after the credits", [&] { return MainMenu(); }));

    Press(hit_boxes::kOptions);
    ASSERT_TRUE(WaitFor("the options", [&] { return Options(); }));
    // A size the screen has room for; a 1024 x 768 screen has none to pick
    // (the mouse could not reach the main menu's right side at 1360 x 768).
    if (Class() != ResolutionClass::R1024x768) {
        PickASize();
        std::this_thread::sleep_for(800ms);
        ASSERT_TRUE(WaitFor("the options at the size picked", [&] { return Options(); }));
    }
    Press(hit_boxes::kOptionsMain);
    ASSERT_TRUE(WaitFor("the main menu after the options", [&] { return MainMenu(); }));

    Press(hit_boxes::kQuit);
    ASSERT_TRUE(WaitFor("the dialog", [&] { return Dialog(); }));
    Press(hit_boxes::kNo);
    ASSERT_TRUE(WaitFor("the dialog gone after no", [&] { return !Dialog() && MainMenu(); }));
    Press(hit_boxes::kQuit);
    ASSERT_TRUE(WaitFor("the dialog again", [&] { return Dialog(); }));
    Press(hit_boxes::kYes);
    ExpectEndsWith255();
}

TEST_P(MenuRun, PlayPauseOptionsResumeAndEscape) {
    ASSERT_NO_FATAL_FAILURE(StartToTheSplash());
    Key("space");
    ASSERT_TRUE(WaitFor("the main menu", [&] { return MainMenu(); }));
    Press(hit_boxes::kPlay);
    ASSERT_TRUE(WaitFor("the game", [&] { return !MainMenu(); }));
    // The pause key acts only once its cooldown of 30 frames has run out,
    // which a loaded machine may take a while to draw: press until it pauses.
    bool paused = false;
    for (int press = 0; press < 5 && !paused; ++press) {
        Key("p");
        paused = WaitFor(
            "the pause menu", [&] { return Pause(); }, 3s, false);
    }
    ASSERT_TRUE(paused) << "never saw the pause menu; colours at A B C D E:" << Colours();
    Press(hit_boxes::kPauseOptions);
    ASSERT_TRUE(WaitFor("the pause menu's options", [&] { return Options(); }));
    PickASize();
    std::this_thread::sleep_for(800ms);
    ASSERT_TRUE(WaitFor("the options at the size picked", [&] { return Options(); }));
    Press(hit_boxes::kOptionsPause);
    ASSERT_TRUE(WaitFor("the pause menu again", [&] { return Pause(); }));
    Press(hit_boxes::kPauseResume);
    ASSERT_TRUE(WaitFor("the game again", [&] { return !Pause(); }));
    Key("Escape");
    ExpectEndsWith255();
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuRun,
                         ::testing::Values(Size{1024, 768, "1024x768"}, Size{1360, 768, "1360x768"},
                                           Size{1680, 1050, "1680x1050"},
                                           Size{1920, 1080, "1920x1080"}),
                         e2e::SizeName);

// A desktop the menus have no boxes for: the game opens at the largest size
// they know, so they still react.
class LargeDesktop : public MenuRun {};

TEST_P(LargeDesktop, TheMenusStillReact) {
    ASSERT_NO_FATAL_FAILURE(StartToTheSplash());
    Key("Return");
    ASSERT_TRUE(WaitFor("the main menu", [&] { return MainMenu(); }));
    Press(hit_boxes::kOptions);
    ASSERT_TRUE(WaitFor("the options", [&] { return Options(); }));
    Key("Escape");
    ExpectEndsWith255();
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeDesktop, ::testing::Values(Size{2560, 1440, "2560x1440"}),
                         e2e::SizeName);

}  // namespace
