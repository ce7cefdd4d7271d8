// The continue screen after the last wave, and the yes/no dialog the menus
// ask with.
#include <gtest/gtest.h>

#include "tests/ui/ExpectedBoxes.h"
#include "tests/ui/ScreenTestSupport.h"

namespace {

using namespace ui_testing;

constexpr auto k1024 = ResolutionClass::R1024x768;

// ContinueMenu is called directly, so a frame runs the screen whatever the game state is. That
// lets a test go on clicking after "Pause_Resume" has set the state to Running.
class ContinueMenuTest : public ScreenTest {
protected:
    void SetUp() override {
        Fresh();
        context.gameState = GameState::Paused;
    }
    // Aims first, then runs the screen once. The logs are compared frame by frame: each
    // expectation holds just the sounds and calls of the latest frame.
    void Frame(CursorPoint at, bool down = false) {
        context.Aim(at, down);
        window->ContinueMenu(context);
    }
};

TEST_F(ContinueMenuTest, ButtonsAtEverySize) {
    for (ResolutionClass size : hit_boxes::kClasses) {
        SCOPED_TRACE(static_cast<int>(size));
        // Each size needs a new start: with the hover sound already spent by the size before, the
        // first frame's log would lack "hover".
        Fresh();
        context.gameState = GameState::Paused;
        context.SetClass(size);
        const CursorPoint resume = hit_boxes::Centre(hit_boxes::kContinueResume, size);
        Frame(resume, true);
        // The log is compared as a whole, so the order counts too: the click's sound and its sleep
        // come before play resumes.
        EXPECT_EQ(context.log, (Log{"hover", "clap", "sleep 160", "resume", "wave 3", "clock"}));
        EXPECT_EQ(context.gameState, GameState::Running);
        EXPECT_EQ(Over(), Set{"Pause_Resume"});
        // The buttons are queued ahead of the background, and the rectangles after the loop are
        // listed in the same order.
        EXPECT_EQ(QueuedTextures(),
                  (Names{"Pause_Resume_Over", "Main_Menu_Idle", "UI_continue_menu.png"}));

        // Straight from one button to the other: no second hover sound.
        Frame(hit_boxes::Centre(hit_boxes::kContinueMainMenu, size), true);
        EXPECT_EQ(context.log, (Log{"clap", "sleep 160"}));
        EXPECT_TRUE(window->menuState.continueMenuPending);
    }
    // Checked once, on the last frame of the last size. The second rectangle, "Main_Menu", ends at
    // 1.0285714, past the background's edge at 1.
    ExpectRects({{0.4f, 0.6f, 0.6f, 0.8f}, {0.31f, 0.6285714f, 0.71f, 1.0285714f}, {0, 0, 1, 1}});
}

TEST_F(ContinueMenuTest, ResumeBeforeTheCooldownOnlyClicks) {
    // The cooldown holds back the resume but not the click: "resume", "wave 3" and "clock" stay
    // out of the log.
    context.pauseCooldown = 12;
    const CursorPoint resume = hit_boxes::Centre(hit_boxes::kContinueResume, k1024);
    Frame(resume, true);
    EXPECT_EQ(context.log, (Log{"hover", "clap", "sleep 160"}));
    EXPECT_EQ(context.gameState, GameState::Paused);
    // No latch: a held button claps on every frame.
    Frame(resume, true);
    EXPECT_EQ(context.log, (Log{"clap", "sleep 160"}));
}

// The click on "Main_Menu" only sets continueMenuPending. The level changes in a later frame, when
// the dialog answers "yes"; "no" just clears the flag.
TEST_F(ContinueMenuTest, MainMenuAsksFirst) {
    const CursorPoint mainMenu = hit_boxes::Centre(hit_boxes::kContinueMainMenu, k1024);
    Frame(mainMenu, true);
    // The dialog: the screen's buttons stay as they are under it.
    Frame(hit_boxes::Centre(hit_boxes::kContinueResume, k1024), true);
    EXPECT_EQ(context.gameState, GameState::Paused);
    // The dialog's quads come ahead of the screen's. The cursor is on "Pause_Resume", yet that
    // button stays idle and "Main_Menu" keeps the look it had when the dialog opened.
    EXPECT_EQ(QueuedTextures(),
              (Names{"yes_Idle", "no_Idle", "are_you_sure.png", "Pause_Resume_Idle",
                     "Main_Menu_Over", "UI_continue_menu.png"}));
    Frame(hit_boxes::Centre(hit_boxes::kNo, k1024), true);
    EXPECT_FALSE(window->menuState.continueMenuPending);
    // From the next frame on the screen's buttons react again.
    Frame(hit_boxes::Centre(hit_boxes::kContinueResume, k1024), true);
    EXPECT_EQ(context.gameState, GameState::Running);

    // The resume above left the game running. Without going back to Paused, the Running expected
    // after "yes" would show nothing.
    context.gameState = GameState::Paused;
    Frame(mainMenu, true);
    Frame(hit_boxes::Centre(hit_boxes::kYes, k1024), true);
    EXPECT_EQ(context.nextLevel, LevelIndex::Menu);
    EXPECT_EQ(context.gameState, GameState::Running);
    EXPECT_FALSE(window->menuState.continueMenuPending);
}

// AreYouSure is called without a menu around it, so its answer can be checked directly and no
// pending flag has to be set first.
class DialogTest : public ScreenTest {
protected:
    void SetUp() override { Fresh(); }
    ConfirmResult Frame(CursorPoint at, bool down = false) {
        context.Aim(at, down);
        return window->AreYouSure(context);
    }
};

TEST_F(DialogTest, AnswersAtEverySize) {
    for (ResolutionClass size : hit_boxes::kClasses) {
        Fresh();
        context.SetClass(size);
        // Hovering alone sounds but gives no answer; the same point with the button down does.
        EXPECT_EQ(Frame(hit_boxes::Centre(hit_boxes::kYes, size)), ConfirmResult::None);
        EXPECT_EQ(context.log, Log{"hover"});
        EXPECT_EQ(QueuedTextures(), (Names{"yes_Over", "no_Idle", "are_you_sure.png"}));
        EXPECT_EQ(Frame(hit_boxes::Centre(hit_boxes::kYes, size), true), ConfirmResult::Yes);
        EXPECT_EQ(Frame(hit_boxes::Centre(hit_boxes::kNo, size), true), ConfirmResult::No);
        // "no" claps although the button was already held on "yes", since each answer has its own
        // latch.
        EXPECT_EQ(context.log, (Log{"clap", "sleep 160"}));
    }
    // The two buttons mirror each other about the middle: "yes" ends 0.0625 left of 0.5 and "no"
    // starts 0.0625 right of it.
    ExpectRects({{0.3125f, 0.5875f, 0.4375f, 0.65f},
                 {0.5625f, 0.5875f, 0.6875f, 0.65f},
                 {0.25f, 0.25f, 0.75f, 0.75f}});
}

TEST_F(DialogTest, At1360TheBoxesMoveApart) {
    // x 330 is on "yes" only at 1360 x 768, x 685 on "no" only there.
    for (ResolutionClass size : hit_boxes::kClasses) {
        context.SetClass(size);
        const bool wide = size == ResolutionClass::R1360x768;
        EXPECT_EQ(Frame({330, 295}, true), wide ? ConfirmResult::Yes : ConfirmResult::None);
        EXPECT_EQ(Frame({690, 290}, true), wide ? ConfirmResult::No : ConfirmResult::None);
    }
}

TEST_F(DialogTest, ClicksBetweenOrOutsideTheBoxesGiveNoAnswer) {
    // The empty log matters as much as the answer: a miss must not even play the hover sound.
    for (CursorPoint at : {CursorPoint{500, 295}, CursorPoint{200, 600}, CursorPoint{340, 295},
                           CursorPoint{380, 320}}) {
        EXPECT_EQ(Frame(at, true), ConfirmResult::None) << at.x << "," << at.y;
        EXPECT_EQ(context.log, Log{});
    }
    // With no resolution class there are no boxes to hit, so a point that answers "yes" at 1024 x
    // 768 gives nothing.
    context.SetClass(ResolutionClass::None);
    EXPECT_EQ(Frame(hit_boxes::Centre(hit_boxes::kYes, k1024), true), ConfirmResult::None);
}

TEST_F(DialogTest, LatchesClapOnceUntilTheButtonIsHoveredWithTheButtonUp) {
    struct Row {
        const char* name;
        const hit_boxes::Boxes& boxes;
        size_t latch;  // its entry in the click latches
    };
    const Row rows[] = {{"yes", hit_boxes::kYes, 2}, {"no", hit_boxes::kNo, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the latches and the hover state, so that the second row starts like the first.
        Fresh();
        const CursorPoint at = hit_boxes::Centre(row.boxes, k1024);
        Frame(at, true);
        EXPECT_EQ(context.log, (Log{"hover", "clap", "sleep 160"}));
        EXPECT_TRUE(window->menuLatches[row.latch]);
        Frame(at, true);
        // The latch silences only the clap; the held button still sleeps 160 ms on each frame.
        EXPECT_EQ(context.log, Log{"sleep 160"});
        // Away does not clear it; hovered with the button up does.
        Frame({0, 0});
        EXPECT_TRUE(window->menuLatches[row.latch]);
        Frame(at);
        EXPECT_FALSE(window->menuLatches[row.latch]);
        // The frame before already hovered here, so only the clap comes back, without "hover".
        Frame(at, true);
        EXPECT_EQ(context.log, (Log{"clap", "sleep 160"}));
    }
}

TEST_F(DialogTest, HeldOverYesTheCallerActsAtOnce) {
    // The main menu's quit: the click that opens the dialog lands on "yes"
    // when held there, on the very next frame.
    context.Point(hit_boxes::Centre(hit_boxes::kQuit, k1024).x,
                  hit_boxes::Centre(hit_boxes::kQuit, k1024).y, true);
    window->MainMenu(context);
    // An assertion, because without the pending flag the second MainMenu call would not show the
    // dialog and the checks after it would mean nothing.
    ASSERT_TRUE(window->menuState.mainQuitPending);
    context.Point(hit_boxes::Centre(hit_boxes::kYes, k1024).x,
                  hit_boxes::Centre(hit_boxes::kYes, k1024).y, true);
    window->MainMenu(context);
    EXPECT_EQ(context.nextLevel, LevelIndex::Quit);
    EXPECT_FALSE(window->menuState.mainQuitPending);
}

}  // namespace
