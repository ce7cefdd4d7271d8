// The continue screen after the last wave, in the real engine in this
// process on an X server of its own: the real binary takes no arguments and
// no settings, so no run of it gets past twenty-six waves. The game is put at
// the end of its twenty-sixth wave (no enemy alive, the budget spent); from
// there every step is checked on screenshots of the window: the continue
// screen, its main-menu question answered "no", carrying on (the arena, and
// the next cycle's banner, the first name followed by an "I"), and once more
// to the main menu with "yes".
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "core/Engine.h"
#include "gameplay/Playing.h"
#include "gameplay/WaveManager.h"
#include "graphics/dxWindow.h"
#include "platform/Files.h"
#include "platform/Window.h"
#include "tests/e2e/OwnScreen.h"
#include "tests/e2e/ScreenGeometry.h"
#include "tests/e2e/ScreenLooks.h"
#include "tests/e2e/XDisplay.h"
#include "tests/support/GameInProcess.h"
#include "tests/support/TestContent.h"
#include "tests/ui/ExpectedBoxes.h"

namespace {

using namespace std::chrono_literals;

// The large banner's letters at 1024 x 768, in pixels of the drawing target:
// from the left and top edges (330, 530) of its rectangle, the line of the
// name and what may follow it.
constexpr int kLineLeft = 330, kLineRight = 760, kLineTop = 540, kLineBottom = 605;
// Where the name's letters stand in any case, in four columns.
constexpr int kNameLeft = 400, kNameRight = 570;
constexpr double kLettersInk = 0.02;

class ContinueScreen : public e2e::OwnScreen {
protected:
    void SetUp() override {
        e2e::OwnScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        platform::SetContentRoot(testing_support::RepositoryRoot());
        game_ = std::make_unique<testing_support::GameInProcess>(false);
        ASSERT_TRUE(game_->Started()) << "window, sound kit or banks failed";
        ASSERT_TRUE(display_->WaitForWindow("Quillfen", 10s).has_value());
        ASSERT_TRUE(game_->Enter(LevelIndex::Playing));
        level_ = static_cast<Vyk::Core::Playing*>(engine().levels[LevelIndex::Playing]);
    }
    void TearDown() override {
        game_.reset();
        platform::SetContentRoot({});
    }

    Engine& engine() { return game_->engine; }

    // The window's picture: 1024 x 768, unscaled, where the window stands.
    e2e::ScreenLooks Looks() {
        const platform::Rect r = engine().window->hwnd->GetWindowRect();
        geometry_ = e2e::ScreenGeometry::Windowed(1024, 768, {r.left, r.top});
        return e2e::ScreenLooks(shot_, geometry_);
    }

    // Runs frames, a screenshot after each, until `seen` holds on one; fails
    // the step when `refuse` holds first, the game leaves its level, or the
    // time is up.
    bool RunUntil(const std::string& step, const std::function<bool()>& seen,
                  const std::function<bool()>& refuse = nullptr) {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < 20s &&
               engine().nextLevel == engine().currentLevel) {
            RunFrame(engine());
            shot_ = display_->Capture();
            if (shot_.rgb.empty()) {
                continue;
            }
            if (seen()) {
                std::printf("[continue] %s\n", step.c_str());
                return true;
            }
            if (refuse && refuse()) {
                return Failed(step, "the screen showed something else first");
            }
        }
        return Failed(step, engine().nextLevel == engine().currentLevel ? "not seen in time"
                                                                        : "the level ended");
    }
    bool Failed(const std::string& step, const std::string& why) {
        shot_.SaveIfAsked("continue-" + step);
        ADD_FAILURE() << "step \"" << step << "\" failed: " << why << "; colours"
                      << Looks().Describe();
        return false;
    }

    // A click at the centre of a button's box at 1024 x 768: the cursor
    // there for a few frames, the button down for one.
    void Click(const hit_boxes::Boxes& boxes) {
        const CursorPoint at = hit_boxes::Centre(boxes, ResolutionClass::R1024x768);
        game_->PointAt(at.x, at.y);
        for (int i = 0; i < 3; ++i) {
            RunFrame(engine());
        }
        game_->LeftButton(true);
        RunFrame(engine());
        game_->LeftButton(false);
    }

    // The game as the twenty-sixth wave ends: no enemy alive, its budget
    // spent, no banner up (play comes here from its own first seconds, so
    // no enemy has come yet).
    void AtTheEndOfTheLastWave() {
        // Enemies come 4.5 s into a wave, after its second banner.
        ASSERT_TRUE(engine().enemies.empty()) << "the wave's enemies came first";
        engine().window->messages.clear();
        WaveManager& waves = level_->waveManager;
        waves.wave = 26;
        waves.special = 0;
        waves.budget = 0;
        waves.state = WaveState::Spawning;
    }

    // The least share of letters over four columns across the name.
    double NameLetters() {
        e2e::ScreenLooks looks = Looks();
        double least = 1;
        for (int i = 0; i < 4; ++i) {
            const int x0 = kNameLeft + (kNameRight - kNameLeft) * i / 4;
            const int x1 = kNameLeft + (kNameRight - kNameLeft) * (i + 1) / 4;
            least = std::min(least, looks.TargetInkShare(x0, x1, kLineTop, kLineBottom));
        }
        return least;
    }
    int LineEnd() {
        return Looks().TargetInkRightEnd(kLineLeft, kLineRight, kLineTop, kLineBottom);
    }

    std::unique_ptr<testing_support::GameInProcess> game_;
    Vyk::Core::Playing* level_ = nullptr;
    e2e::Screenshot shot_;
    e2e::ScreenGeometry geometry_{1024, 768};
};

TEST_P(ContinueScreen, AfterTheLastWaveCarryOnOrGoBackToTheMainMenu) {
    // The first wave's banner, "Alacrity ", held until it fades.
    ASSERT_TRUE(RunUntil("the first wave's banner",
                         [&] { return Looks().Arena() && NameLetters() >= kLettersInk; }));
    // Its letters all in (a fade of 45 frames): the end of the name.
    for (int i = 0; i < 50; ++i) {
        RunFrame(engine());
    }
    shot_ = display_->Capture();
    const int firstEnd = LineEnd();

    ASSERT_NO_FATAL_FAILURE(AtTheEndOfTheLastWave());
    auto pause = [&] { return Looks().Pause(); };
    ASSERT_TRUE(RunUntil(
        "the continue screen after the twenty-sixth wave", [&] { return Looks().Continue(); },
        pause));
    Click(hit_boxes::kContinueMainMenu);
    ASSERT_TRUE(RunUntil("the main menu question", [&] { return Looks().Dialog(); }));
    Click(hit_boxes::kNo);
    ASSERT_TRUE(RunUntil("the continue screen after no",
                         [&] { return !Looks().Dialog() && Looks().Continue(); }));

    Click(hit_boxes::kContinueResume);
    ASSERT_TRUE(RunUntil("the arena after carrying on", [&] { return Looks().Arena(); }));
    ASSERT_TRUE(RunUntil("the next cycle's first banner",
                         [&] { return Looks().Arena() && NameLetters() >= kLettersInk; }));
    for (int i = 0; i < 50; ++i) {
        RunFrame(engine());
    }
    shot_ = display_->Capture();
    const int nextEnd = LineEnd();
    std::printf("[continue] the banners' letters end at x %d, then %d\n", firstEnd, nextEnd);
    // A blank and an "I" after the name.
    EXPECT_GE(nextEnd, firstEnd + 15)
        << "the next cycle's banner ends where the first wave's did: no \"I\" after the name";

    // Once more, and back to the main menu.
    ASSERT_NO_FATAL_FAILURE(AtTheEndOfTheLastWave());
    ASSERT_TRUE(RunUntil(
        "the continue screen once more", [&] { return Looks().Continue(); }, pause));
    Click(hit_boxes::kContinueMainMenu);
    ASSERT_TRUE(RunUntil("the main menu question again", [&] { return Looks().Dialog(); }));
    Click(hit_boxes::kYes);
    // The level loop's part: on to the level the game asks for.
    for (const auto start = std::chrono::steady_clock::now();
         engine().nextLevel == LevelIndex::Playing &&
         std::chrono::steady_clock::now() - start < 20s;) {
        RunFrame(engine());
    }
    ASSERT_EQ(engine().nextLevel, LevelIndex::Menu) << "yes did not lead to the main menu";
    ASSERT_TRUE(game_->Enter(LevelIndex::Menu));
    ASSERT_TRUE(RunUntil("the main menu after yes", [&] { return Looks().MainMenu(); }));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ContinueScreen,
                         ::testing::Values(e2e::ScreenSize{1024, 768, "1024x768"}), e2e::SizeName);

}  // namespace
