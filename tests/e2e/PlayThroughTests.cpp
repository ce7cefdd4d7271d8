// The whole game in one run, as a player plays it: the real binary on an X
// server of its own, the dummy audio driver, the game's banks and content,
// keys and clicks through xdotool. Every step is checked by what the screen
// shows, never by the game's state:
//   the loading screen, the first splash screen, its bypass, the main menu,
//   the tutorial's three pages and back, Play; the first wave's banner, its
//   fade and its small copy at its own place; moving and firing on the beat
//   for at least 30 s until an enemy has died (only a kill, which is what
//   scores, drops an item) and an item has been taken (the power-up icon and
//   the player's wings take its colour); pause with P and resume from the
//   pause menu; pause again, Options and back; walking into the enemies
//   until death, the game-over fade, the main menu again; Quit, "yes", and
//   the exit status 255.
// A failing step names itself and leaves its screenshot in the build folder
// (e2e-artefacts/). The main menu, a wave in play and the pause menu are
// saved there too, small, for the README (e2e-artefacts/screenshots/).
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "tests/e2e/ArenaBot.h"
#include "tests/e2e/ArenaSight.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/OwnScreen.h"
#include "tests/e2e/ScreenGeometry.h"
#include "tests/e2e/ScreenLooks.h"
#include "tests/e2e/XDisplay.h"
#include "tests/e2e/XInput.h"
#include "tests/support/TestContent.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using e2e::DesignPoint;

// Where to click, in the game's cursor units (design units, y up), inside
// the menus' boxes at both sizes this test runs.
constexpr DesignPoint kPlay{940, 630}, kTutorial{850, 500}, kQuit{925, 150};
constexpr DesignPoint kNext{607, 125}, kBack{425, 130}, kTutorialMainMenu{430, 125};
constexpr DesignPoint kResume{512, 460}, kPauseOptions{400, 367}, kOptionsBack{767, 197};
constexpr DesignPoint kYes{382, 295};

// Every wait has room for a loaded machine.
constexpr auto kScreenChange = 20s;

// Where the wave banners' letters stand, in pixels of the drawing target
// (from its top left), inside the messages' rectangles: large from the left
// and top edges of (330, 530) at 1024 x 768 and (430, 730) at 1920 x 1080,
// small ending at the right edge 830 (top 530) and 1610 (top 50). Kept off
// the health bar's panel and, at 1024 x 768, the two apart.
struct TargetRect {
    int x0, x1, y0, y1;
};
struct BannerPlace {
    TargetRect large, small;
};
BannerPlace BannerPlaceFor(int width, int height) {
    const bool wide = width == 1920 && height == 1080;
    const int largeLeft = wide ? 430 : 330, largeTop = wide ? 730 : 530;
    const int smallRight = wide ? 1610 : 830, smallTop = wide ? 50 : 530;
    return {{largeLeft + 70, largeLeft + 240, largeTop + 10, largeTop + 75},
            {smallRight - 150, smallRight - 20, smallTop + 5, smallTop + 55}};
}
// The share of letters in each column of a banner's place while it shows,
// and the most that paper alone gives.
constexpr double kBannerInk = 0.02, kNoInk = 0.01;

std::string Slug(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    }
    return out;
}

// A box-filtered copy at most `width` pixels wide.
e2e::Screenshot Shrink(const e2e::Screenshot& shot, int width) {
    e2e::Screenshot out;
    const int k = std::max(1, (shot.width + width - 1) / width);
    out.width = shot.width / k;
    out.height = shot.height / k;
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < k; ++dy) {
                    for (int dx = 0; dx < k; ++dx) {
                        sum +=
                            shot.rgb[((static_cast<size_t>(y) * k + dy) * shot.width + x * k + dx) *
                                         3 +
                                     c];
                    }
                }
                out.rgb[(static_cast<size_t>(y) * out.width + x) * 3 + c] =
                    static_cast<uint8_t>(sum / (k * k));
            }
        }
    }
    return out;
}

class PlayThrough : public e2e::OwnScreen {
protected:
    void SetUp() override {
        e2e::OwnScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        geometry_ = std::make_unique<e2e::ScreenGeometry>(GetParam().width, GetParam().height);
        std::filesystem::create_directories(kArtefacts);
    }

    // ---------------------------------------------------------------- steps

    // Takes screenshots until `seen` holds on one. `refuse`, when it holds
    // first, fails the step at once (the screen went somewhere else).
    bool WaitFor(const std::string& step, const std::function<bool()>& seen,
                 std::chrono::milliseconds timeout = kScreenChange,
                 const std::function<bool()>& refuse = nullptr,
                 const std::string& refused = "the screen showed something else first") {
        const auto deadline = Clock::now() + timeout;
        do {
            Capture();
            if (!shot_.rgb.empty() && seen()) {
                return Passed(step);
            }
            if (!shot_.rgb.empty() && refuse && refuse()) {
                return Failed(step, refused);
            }
            std::this_thread::sleep_for(60ms);
        } while (Clock::now() < deadline && game_->Running());
        return Failed(step, game_->Running() ? "not seen in time" : "the game ended");
    }

    // Each step's time since the start, in the test's output.
    // `detail`: what the step saw, for a maintainer reading the log.
    bool Passed(const std::string& step, const std::string& detail = "") {
        const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
        std::printf("[%s] %6.1f s  %s%s%s\n", GetParam().name, seconds, step.c_str(),
                    detail.empty() ? "" : ": ", detail.c_str());
        std::fflush(stdout);
        return true;
    }

    bool Failed(const std::string& step, const std::string& why) {
        ADD_FAILURE() << "step \"" << step << "\" failed at " << GetParam().name << ": " << why
                      << "; screenshot " << SaveArtefact(step, shot_) << "; colours"
                      << Looks().Describe();
        return false;
    }

    // Writes a screenshot into the build folder's artefacts; returns its path.
    std::string SaveArtefact(const std::string& name, const e2e::Screenshot& shot) {
        const std::string path =
            kArtefacts + "/playthrough-" + GetParam().name + "-" + Slug(name) + ".png";
        if (!shot.rgb.empty()) {
            stbi_write_png(path.c_str(), shot.width, shot.height, 3, shot.rgb.data(),
                           shot.width * 3);
        }
        return path;
    }

    void Capture() { shot_ = display_->Capture(); }
    e2e::ScreenLooks Looks() const { return e2e::ScreenLooks(shot_, *geometry_); }
    e2e::ArenaView Arena() const { return e2e::Look(shot_, *geometry_); }

    void Click(DesignPoint at) { input_.Click(geometry_->MouseFor(at)); }

    // The share of letters in a place of the drawing target.
    double Ink(const TargetRect& r) const { return Looks().TargetInkShare(r.x0, r.x1, r.y0, r.y1); }
    // The least share of letters over four columns side by side across it.
    double LettersAcross(const TargetRect& r) const {
        double least = 1;
        for (int i = 0; i < 4; ++i) {
            const int x0 = r.x0 + (r.x1 - r.x0) * i / 4, x1 = r.x0 + (r.x1 - r.x0) * (i + 1) / 4;
            least = std::min(least, Looks().TargetInkShare(x0, x1, r.y0, r.y1));
        }
        return least;
    }

    // A small copy for the README.
    void KeepForReadme(const std::string& name) {
        const std::string folder = kArtefacts + "/screenshots/" + GetParam().name;
        std::filesystem::create_directories(folder);
        const e2e::Screenshot small = Shrink(shot_, 640);
        stbi_write_jpg((folder + "/" + name + ".jpg").c_str(), small.width, small.height, 3,
                       small.rgb.data(), 85);
    }

    // Clicks a button until the screen changes (a click the game has not
    // taken yet, such as Resume inside the pause key's cooldown, is repeated).
    bool ClickUntil(const std::string& step, DesignPoint at, const std::function<bool()>& seen) {
        const auto deadline = Clock::now() + kScreenChange;
        while (Clock::now() < deadline && game_->Running()) {
            Click(at);
            const auto retry = Clock::now() + 3s;
            while (Clock::now() < retry) {
                Capture();
                if (seen()) {
                    return Passed(step);
                }
                std::this_thread::sleep_for(60ms);
            }
        }
        return Failed(step, "the click changed nothing");
    }

    // Back to play from the main menu, after an unlucky death.
    bool PlayAgain(const std::string& step) {
        return ClickUntil(step + " (after an early death: Play again)", kPlay,
                          [&] { return Looks().Arena(); });
    }

    // -------------------------------------------------------------- the run

    const std::string kArtefacts = QUILLFEN_E2E_ARTEFACTS;
    std::unique_ptr<e2e::ScreenGeometry> geometry_;
    std::unique_ptr<e2e::GameProcess> game_;
    e2e::XInput input_;
    e2e::Screenshot shot_;
    const Clock::time_point start_ = Clock::now();
};

TEST_P(PlayThrough, FromTheLoadingScreenToQuitting) {
    game_ = std::make_unique<e2e::GameProcess>(testing_support::RepositoryRoot().string(),
                                               std::vector<std::string>{"SDL_AUDIODRIVER=dummy"});
    const auto window = display_->WaitForWindow("Quillfen", 60s);
    ASSERT_TRUE(window.has_value()) << "step \"the window\" failed: no game window";
    e2e::Shell("xdotool windowfocus " + std::to_string(*window) + " >/dev/null 2>&1");

    // The loading screen is up while the asset lists load: look at once.
    ASSERT_TRUE(WaitFor(
        "the loading screen", [&] { return Looks().Loading(); }, 60s,
        [&] { return Looks().FirstSplash() || Looks().MainMenu(); }));
    ASSERT_TRUE(WaitFor(
        "the first splash screen", [&] { return Looks().FirstSplash(); }, 60s));
    const auto splashSeen = Clock::now();
    input_.Tap("space");
    ASSERT_TRUE(WaitFor(
        "the bypass to the main menu", [&] { return Looks().MainMenu(); }, kScreenChange,
        [&] { return Looks().SecondSplash(); }))
        << "Space came "
        << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - splashSeen).count()
        << " ms after the first splash was seen";
    KeepForReadme("main-menu");

    // The tutorial: forward through its pages, back through them, home.
    struct Turn {
        DesignPoint click;
        int page;  // 0: the main menu
        const char* step;
    };
    for (const Turn& t :
         {Turn{kTutorial, 1, "tutorial page 1"}, Turn{kNext, 2, "tutorial page 2"},
          Turn{kNext, 3, "tutorial page 3"}, Turn{kBack, 2, "back to tutorial page 2"},
          Turn{kBack, 1, "back to tutorial page 1"},
          Turn{kTutorialMainMenu, 0, "the main menu after the tutorial"}}) {
        Click(t.click);
        ASSERT_TRUE(WaitFor(t.step, [&] {
            return t.page ? Looks().TutorialPage() == t.page : Looks().MainMenu();
        }));
    }

    Click(kPlay);
    ASSERT_TRUE(WaitFor("play: the arena", [&] { return Looks().Arena(); }));
    const e2e::ArenaView first = Arena();
    ASSERT_TRUE(first.player.has_value());
    EXPECT_NEAR(first.player->x, 512, 40) << "the player starts in the middle";
    EXPECT_NEAR(first.player->y, 384, 40) << "the player starts in the middle";

    // The first wave's name, large, low on the left, before any enemy; it
    // fades after 2.5 s, still before any, and comes back small (while the
    // wave is fought). Letters reach across their place, as no enemy does.
    // The player stands still meanwhile.
    {
        const BannerPlace place = BannerPlaceFor(GetParam().width, GetParam().height);
        // Letters across each place, and ink anywhere in it.
        double large = 0, small = 0, largeInk = 0, smallInk = 0;
        auto look = [&] {
            large = LettersAcross(place.large);
            small = LettersAcross(place.small);
            largeInk = Ink(place.large);
            smallInk = Ink(place.small);
        };
        auto letters = [&] {
            std::printf("[%s]          letters across: large %.3f, small %.3f; ink %.3f, %.3f\n",
                        GetParam().name, large, small, largeInk, smallInk);
        };
        auto enemy = [&] { return !Arena().enemies.empty(); };
        ASSERT_TRUE(WaitFor(
            "the first wave's banner",
            [&] {
                look();
                return large >= kBannerInk && smallInk < kNoInk;
            },
            kScreenChange, enemy, "an enemy came first"));
        letters();
        ASSERT_TRUE(WaitFor(
            "the first wave's banner faded",
            [&] {
                look();
                return largeInk < kNoInk && smallInk < kNoInk;
            },
            kScreenChange, enemy, "an enemy came first"));
        letters();
        ASSERT_TRUE(WaitFor(
            "the first wave's banner again, small",
            [&] {
                look();
                return small >= kBannerInk && Looks().Arena();
            },
            kScreenChange, [&] { return Looks().GameOver() || Looks().MainMenu(); },
            "the game was over first"));
        letters();
    }

    // Fight: at least 30 s, until a kill is seen and an item taken.
    e2e::ArenaBot bot(input_, *geometry_);
    {
        const std::string step = "moving and firing on the beat";
        const auto start = Clock::now();
        const auto deadline = start + 300s;
        bool enemySeen = false, killSeen = false, iconChanged = false, wingsChanged = false;
        float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f;
        size_t busiest = 0;
        e2e::IconColour taken = e2e::IconColour::None;
        Clock::time_point colourSince;
        int pickups = 0, wingLooks = 0;
        double bestWings = -1;  // the best share of the wings' colour seen
        e2e::Screenshot wingShot;
        while (Clock::now() < deadline && game_->Running() &&
               !(Clock::now() - start >= 30s && killSeen && iconChanged && wingsChanged)) {
            Capture();
            const e2e::ScreenLooks looks = Looks();
            if (!looks.Arena()) {
                bot.Stop();
                if (looks.MainMenu()) {
                    ASSERT_TRUE(PlayAgain(step));
                }
                continue;  // the death's fireworks, the game-over fade
            }
            const e2e::ArenaView view = Arena();
            // The new shots share the new colour, and so does the ribbon
            // behind a moving player: until the wings have been seen, hold
            // fire and stand for 2.5 s of every 4 s after a pickup, and look
            // once the last shots have flown off. The icon of two colours
            // may read as either as the light moves: the windows run on.
            const auto now = Clock::now();
            if (view.icon != taken) {
                if (taken == e2e::IconColour::None) {
                    colourSince = now;
                    ++pickups;
                }
                taken = view.icon;
            }
            const auto phase = (now - colourSince) % 4s;
            const bool holdFire = taken != e2e::IconColour::None && !wingsChanged && phase < 2500ms;
            if (holdFire) {
                bot.Hold(view);
            } else {
                bot.Fight(view);
            }
            if (holdFire && phase >= 500ms) {
                const double share = e2e::WingShare(shot_, *geometry_, view, taken);
                wingsChanged = share >= e2e::kOneWingShare;
                ++wingLooks;
                if (share >= bestWings) {
                    bestWings = share;
                    wingShot = shot_;
                }
            }
            enemySeen = enemySeen || !view.enemies.empty();
            killSeen = killSeen || !view.items.empty();
            if (view.player) {
                left = std::min(left, view.player->x);
                right = std::max(right, view.player->x);
                low = std::min(low, view.player->y);
                high = std::max(high, view.player->y);
            }
            iconChanged = iconChanged || taken != e2e::IconColour::None;
            // For the README: the busiest moment with the player in the open,
            // counting enemies past their appearing (whole sprites) and items.
            const bool open = view.player && view.player->x > 300 && view.player->x < 800 &&
                              view.player->y > 150 && view.player->y < 620;
            const size_t busy =
                2 * view.items.size() +
                std::count_if(view.enemies.begin(), view.enemies.end(),
                              [](const e2e::Sighting& e) { return e.pixels >= 40; });
            if (open && busy >= std::max<size_t>(3, busiest + 1)) {
                busiest = busy;
                KeepForReadme("wave-in-play");
            }
        }
        bot.Stop();
        ASSERT_TRUE(game_->Running()) << "step \"" << step << "\": the game ended";
        if (!enemySeen || !killSeen || !iconChanged) {
            Failed(step, !enemySeen  ? "no enemy ever appeared"
                         : !killSeen ? "no enemy died: no item ever dropped"
                                     : "no item was taken: the power-up icon kept its look");
            return;
        }
        if (!wingsChanged) {
            Failed(step, "the player's wings never took the item's colour: " +
                             std::to_string(pickups) + " pickups, " + std::to_string(wingLooks) +
                             " looks, the best share " + std::to_string(bestWings) + " (" +
                             SaveArtefact(step + " wings", wingShot) + ")");
            return;
        }
        EXPECT_GT(std::max(right - left, high - low), 60) << "the player hardly moved";
        Passed(step, std::to_string(pickups) + " pickups, the wings seen at look " +
                         std::to_string(wingLooks));
    }

    // Pause with P, resume from the pause menu.
    input_.Tap("p");
    ASSERT_TRUE(WaitFor("pause with P", [&] { return Looks().Pause(); }));
    KeepForReadme("pause-menu");
    std::this_thread::sleep_for(1s);  // Resume waits out the pause key's cooldown
    ASSERT_TRUE(ClickUntil("resume from the pause menu", kResume, [&] { return Looks().Arena(); }));

    // Pause again, Options and back, resume.
    std::this_thread::sleep_for(1s);  // past the pause key's cooldown
    input_.Tap("p");
    ASSERT_TRUE(WaitFor("pause again", [&] { return Looks().Pause(); }));
    Click(kPauseOptions);
    ASSERT_TRUE(WaitFor("the pause menu's options", [&] { return Looks().Options(); }));
    Click(kOptionsBack);
    ASSERT_TRUE(WaitFor("back to the pause menu", [&] { return Looks().Pause(); }));
    ASSERT_TRUE(ClickUntil("resume after the options", kResume, [&] { return Looks().Arena(); }));

    // Into the enemies, unarmed, until the leaves fall and the player dies;
    // then the game-over image fades in over two seconds, so screenshots
    // between the last of the living player and the whole image are part
    // dark. The image is watched for a while, until it has surely come whole.
    {
        const std::string step = "taking damage until death";
        const auto stepStart = Clock::now();
        const auto deadline = stepStart + 300s;
        int mostLeaves = 0, fewestLeaves = 1 << 30;
        int lit = 0;             // the arena's brightness around the living player
        std::vector<int> since;  // the brightness of each screenshot since
        int over = 1 << 30;      // the darkest of the game-over image
        std::optional<Clock::time_point> overSeen;
        auto brightness = [](const e2e::ArenaView& v) {
            return v.arenaMean.r + v.arenaMean.g + v.arenaMean.b;
        };
        while (Clock::now() < deadline && game_->Running()) {
            Capture();
            const e2e::ScreenLooks looks = Looks();
            const e2e::ArenaView view = Arena();
            if (looks.GameOver()) {
                bot.Stop();
                over = std::min(over, brightness(view));
                overSeen = overSeen.value_or(Clock::now());
                if (Clock::now() - *overSeen >= 1500ms) {
                    break;
                }
                continue;
            }
            if (overSeen) {
                break;  // already on its way to the menu
            }
            if (looks.Arena()) {
                bot.SeekHarm(view);
                mostLeaves = std::max(mostLeaves, view.leafPixels);
                fewestLeaves = std::min(fewestLeaves, view.leafPixels);
            } else {
                bot.Stop();
            }
            if (looks.Arena() && view.body) {
                lit = brightness(view);
                since.clear();
            } else {
                since.push_back(brightness(view));
            }
        }
        bot.Stop();
        if (!overSeen) {
            Failed(step, "the game-over image never came");
            return;
        }
        EXPECT_LT(fewestLeaves * 10, mostLeaves * 7) << "the health bar's leaves never fell";
        // The last way down from the arena's brightness to the image's:
        // its middle three fifths take 1.2 s of the fade. (The death's ink
        // fireworks come before it.)
        const int margin = (lit - over) / 5;
        const auto lastBright =
            std::find_if(since.rbegin(), since.rend(), [&](int b) { return b >= lit - margin; });
        const auto between = std::count_if(lastBright.base(), since.end(), [&](int b) {
            return b < lit - margin && b > over + margin;
        });
        Passed(
            step,
            std::to_string(
                std::chrono::duration_cast<std::chrono::seconds>(*overSeen - stepStart).count()) +
                " s to die; " + std::to_string(between) + " of " + std::to_string(since.size()) +
                " screenshots part dark");
        EXPECT_GT(between, 0) << "the game-over image came in at once, not fading: arena " << lit
                              << ", game over " << over << ", " << since.size()
                              << " screenshots since the player was last seen";
    }
    ASSERT_TRUE(WaitFor("the main menu after the game over", [&] { return Looks().MainMenu(); }));

    Click(kQuit);
    ASSERT_TRUE(WaitFor("the quit dialog", [&] { return Looks().Dialog(); }));
    Click(kYes);
    const auto status = game_->WaitForExit(30s);
    ASSERT_TRUE(status.has_value()) << "step \"yes\" failed: the game did not end";
    EXPECT_EQ(*status, 255);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlayThrough,
                         ::testing::Values(e2e::ScreenSize{1920, 1080, "1920x1080"},
                                           e2e::ScreenSize{1024, 768, "1024x768"}),
                         e2e::SizeName);

}  // namespace
