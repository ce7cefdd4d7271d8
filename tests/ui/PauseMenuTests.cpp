// The pause menu: the root with its latches and the resume, the two
// questions, and the shared screens with their own back button.
#include <gtest/gtest.h>

#include "tests/ui/ExpectedBoxes.h"
#include "tests/ui/ScreenTestSupport.h"

namespace {

using namespace ui_testing;

// Matches the 1024 x 768 a new FakeScreenContext starts with, so a test that aims with this class
// needs no SetClass call first.
constexpr auto k1024 = ResolutionClass::R1024x768;

class PauseMenuTest : public ScreenTest {
protected:
    // The state is set after Fresh because Fresh replaces the whole context, which starts out
    // Running. Anything a test puts on the context before a Fresh is lost in the same way.
    void SetUp() override {
        Fresh();
        context.gameState = GameState::Paused;
    }
    // Runs one frame of the pause menu. Aim empties the log and the queue first, so the checks
    // after a Frame see that frame's effects alone, while latches, pending questions and the hover
    // flag carry over from frame to frame.
    void Frame(CursorPoint at, bool down = false) {
        context.Aim(at, down);
        window->PauseMenu(context);
    }
    // Builds the root's queue in the exact order the screen fills it: six buttons, then the panel.
    // A button that is not on the root, such as B::yes, matches none of the six and so gives an
    // all-idle root.
    Names RootQueue(MenuButton over) const {
        Names names;
        for (B b : {B::Pause_Resume, B::Menu_Options, B::Menu_Credits, B::Menu_Tutorial,
                    B::Main_Menu, B::Menu_Quit}) {
            names.push_back(Look(b, b == over));
        }
        names.push_back("UI_Pause.png");
        return names;
    }
    // Refers into the current window. Fresh destroys that window, so call this again after a Fresh
    // instead of keeping the reference.
    MenuScreenState& State() { return window->menuState; }
};

TEST_F(PauseMenuTest, RootAtEverySize) {
    struct Row {
        MenuButton button;
        const hit_boxes::Boxes& boxes;
        // The log of hovering and clicking taken together; the loop below splits it over two
        // frames.
        Log clicked;
        int screen;
        bool quitPending, menuPending;
        bool latchAfter;  // entry 0 of the latches after a click
    };
    // The resume row can expect "resume" and "clock" because the fake's cooldown starts at 30,
    // equal to its limit.
    const Row rows[] = {
        {B::Pause_Resume,
         hit_boxes::kPauseResume,
         {"hover", "clap", "sleep 160", "resume", "clock"},
         PauseScreen::Root,
         false,
         false,
         false},
        {B::Menu_Credits,
         hit_boxes::kPauseCredits,
         {"hover", "clap", "sleep 160"},
         PauseScreen::Credits,
         false,
         false,
         false},
        {B::Menu_Options,
         hit_boxes::kPauseOptions,
         {"hover", "clap", "sleep 160"},
         PauseScreen::Options,
         false,
         false,
         false},
        {B::Menu_Tutorial,
         hit_boxes::kPauseTutorial,
         {"hover", "clap", "sleep 160"},
         PauseScreen::Tutorial,
         false,
         false,
         true},
        {B::Main_Menu,
         hit_boxes::kPauseMainMenu,
         {"hover", "clap", "sleep 160"},
         PauseScreen::Root,
         false,
         true,
         true},
        {B::Menu_Quit,
         hit_boxes::kPauseQuit,
         {"hover", "clap", "sleep 160"},
         PauseScreen::Root,
         true,
         false,
         false},
    };
    for (ResolutionClass size : hit_boxes::kClasses) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(ButtonName(row.button)) + " " +
                         std::to_string(static_cast<int>(size)));
            // Each case needs its own window and context: a latch or a spent hover sound left by
            // the row before would change the log.
            Fresh();
            context.gameState = GameState::Paused;
            context.SetClass(size);
            // First frame with the button up: it sounds the hover and shows the button in "Over",
            // but must not change the screen.
            Frame(hit_boxes::Centre(row.boxes, size));
            EXPECT_EQ(context.log, Log{"hover"});
            EXPECT_EQ(Over(), Set{ButtonName(row.button)});
            EXPECT_EQ(QueuedTextures(), RootQueue(row.button));
            EXPECT_EQ(State().pauseScreen, PauseScreen::Root);

            Frame(hit_boxes::Centre(row.boxes, size), true);
            // The hover sounded on the frame before.
            Log expected(row.clicked.begin() + 1, row.clicked.end());
            // For the credits row, {"hover", "clap", "sleep 160"} minus its first entry leaves
            // {"clap", "sleep 160"}.
            EXPECT_EQ(context.log, expected);
            EXPECT_EQ(State().pauseScreen, row.screen);
            EXPECT_EQ(State().pauseQuitPending, row.quitPending);
            EXPECT_EQ(State().pauseMenuPending, row.menuPending);
            EXPECT_EQ(window->menuLatches[0], row.latchAfter);
            EXPECT_EQ(context.gameState,
                      row.button == B::Pause_Resume ? GameState::Running : GameState::Paused);
        }
    }
    // Checks the queue left by the last click of the loops, on "Menu_Quit" at the last size. The
    // rectangles follow the order of RootQueue, so the second belongs to "Menu_Options" and the
    // seventh to the panel, which reaches 0.1 past the screen on every side.
    ExpectRects({{0.35f, 0.25f, 0.65f, 0.55f},
                 {0.3f, 0.3785714f, 0.5f, 0.6785715f},
                 {0.5f, 0.3785714f, 0.75f, 0.6785715f},
                 {0.28f, 0.4828571f, 0.51f, 0.8328571f},
                 {0.47f, 0.3828571f, 0.78f, 0.9028571f},
                 {0.25f, 0.5114285f, 0.75f, 1.011429f},
                 {-0.1f, -0.1f, 1.1f, 1.1f}});
}

TEST_F(PauseMenuTest, OutsideTheFourSizesTheRootIsInert) {
    context.SetClass(ResolutionClass::None);
    // Cleared beforehand so that the 1 expected below can only come from the frame itself: with no
    // button hit, the root arms the hover sound again.
    context.hoverArmed = 0;
    Frame(hit_boxes::Centre(hit_boxes::kPauseResume, k1024), true);
    EXPECT_EQ(context.log, Log{});
    EXPECT_EQ(context.gameState, GameState::Paused);
    EXPECT_EQ(context.hoverArmed, 1);
    EXPECT_EQ(QueuedTextures(), RootQueue(B::yes));
}

TEST_F(PauseMenuTest, ResumeWaitsForThePauseCooldown) {
    const CursorPoint resume = hit_boxes::Centre(hit_boxes::kPauseResume, k1024);
    // One short of the fake's limit of 30. The click is still heard and still sleeps, but neither
    // the resume event nor the clock follows.
    context.pauseCooldown = 29;
    Frame(resume, true);
    EXPECT_EQ(context.log, (Log{"hover", "clap", "sleep 160"}));
    EXPECT_EQ(context.gameState, GameState::Paused);
    // Held: the later buttons clear entry 0 again, so every frame claps.
    for (int frame = 0; frame < 2; ++frame) {
        Frame(resume, true);
        EXPECT_EQ(context.log, (Log{"clap", "sleep 160"}));
    }
    // Exactly the limit is enough. The cursor has not left the button, so the log still has no
    // second "hover".
    context.pauseCooldown = 30;
    Frame(resume, true);
    EXPECT_EQ(context.log, (Log{"clap", "sleep 160", "resume", "clock"}));
    EXPECT_EQ(context.gameState, GameState::Running);
    EXPECT_EQ(State().pauseScreen, PauseScreen::Root);
}

TEST_F(PauseMenuTest, ThePlayClickOnTheMainScreenSilencesTheFirstResumeClick) {
    // The main screen is meant to run outside a pause, so the state from SetUp is undone for this
    // one frame.
    context.gameState = GameState::Running;
    context.Point(hit_boxes::Centre(hit_boxes::kPlay, k1024).x,
                  hit_boxes::Centre(hit_boxes::kPlay, k1024).y, true);
    window->MainMenu(context);
    // The main and pause screens share this latch entry. The play click sets it, and the root then
    // takes the resume click for one that has already clapped; the sleep and the resume still
    // happen.
    ASSERT_TRUE(window->menuLatches[0]);
    context.gameState = GameState::Paused;
    Frame(hit_boxes::Centre(hit_boxes::kPauseResume, k1024), true);
    // Nothing re-armed the hover sound since the main screen's last frame.
    EXPECT_EQ(context.log, (Log{"sleep 160", "resume", "clock"}));
}

TEST_F(PauseMenuTest, EntryZeroHoldsOnlyAfterTutorialOrMainMenuClicks) {
    struct Row {
        const hit_boxes::Boxes* clicked;
        bool latched;
    };
    const Row rows[] = {{&hit_boxes::kPauseOptions, false},
                        {&hit_boxes::kPauseTutorial, true},
                        {&hit_boxes::kPauseMainMenu, true},
                        {&hit_boxes::kPauseQuit, false},
                        {&hit_boxes::kPauseCredits, false}};
    for (const Row& row : rows) {
        Fresh();
        context.gameState = GameState::Paused;
        // Starts the entry at the opposite of the expected value, so a frame that never touched it
        // would fail. The options row starts at true and must end at false; the tutorial row goes
        // the other way.
        window->menuLatches[0] = !row.latched;
        Frame(hit_boxes::Centre(*row.clicked, k1024), true);
        EXPECT_EQ(window->menuLatches[0], row.latched);
    }
    // A root frame with the button up leaves entry 0 clear wherever the
    // cursor rests, so the next resume click claps. (On "Main_Menu" its own
    // clear comes after "Pause_Resume" and the two buttons after it have
    // cleared the entry already.)
    for (const hit_boxes::Boxes* resting :
         {&hit_boxes::kPauseResume, &hit_boxes::kPauseCredits, &hit_boxes::kPauseOptions,
          &hit_boxes::kPauseTutorial, &hit_boxes::kPauseMainMenu, &hit_boxes::kPauseQuit}) {
        Fresh();
        context.gameState = GameState::Paused;
        // Set by hand, as if a click had left it behind, to show that a single idle root frame
        // clears it.
        window->menuLatches[0] = true;
        const CursorPoint at = hit_boxes::Centre(*resting, k1024);
        Frame(at);
        EXPECT_FALSE(window->menuLatches[0]) << at.x << "," << at.y;
        Frame(hit_boxes::Centre(hit_boxes::kPauseResume, k1024), true);
        // Looks for the clap alone, since whether "hover" comes before it is not the point here
        // and the cursor has rested in a different place each time.
        EXPECT_NE(std::find(context.log.begin(), context.log.end(), "clap"), context.log.end())
            << at.x << "," << at.y;
    }
}

TEST_F(PauseMenuTest, TheCreditsClapNeedsAFrameAwayFromTheButton) {
    const CursorPoint credits = hit_boxes::Centre(hit_boxes::kPauseCredits, k1024);
    const CursorPoint back = hit_boxes::Centre(hit_boxes::kCreditsPause, k1024);
    Frame(credits, true);
    EXPECT_EQ(context.log, (Log{"hover", "clap", "sleep 160"}));
    // This frame runs the credits screen, not the root, so the root has not yet seen the cursor
    // off its credits button.
    Frame(back, true);  // back to the root from the credits
    ASSERT_EQ(State().pauseScreen, PauseScreen::Root);
    Frame(credits, true);
    // The click still opens the credits, as the sleep shows, but both sounds are held back until
    // the root has run a frame with the cursor elsewhere.
    EXPECT_EQ(context.log, Log{"sleep 160"});
    Frame(back, true);
    Frame({0, 0});  // one root frame away from the button
    Frame(credits, true);
    EXPECT_EQ(context.log, (Log{"hover", "clap", "sleep 160"}));
}

TEST_F(PauseMenuTest, QuitAndMainMenuAskFirst) {
    const CursorPoint yes = hit_boxes::Centre(hit_boxes::kYes, k1024);
    const CursorPoint no = hit_boxes::Centre(hit_boxes::kNo, k1024);

    Frame(hit_boxes::Centre(hit_boxes::kPauseQuit, k1024), true);
    // The question opened by the click before takes this frame, so a click where the resume button
    // lies does nothing to the game.
    Frame(hit_boxes::Centre(hit_boxes::kPauseResume, k1024), true);
    // The root's buttons keep their looks under the dialog.
    EXPECT_EQ(context.gameState, GameState::Paused);
    EXPECT_EQ(Sequence(B::Menu_Quit), "Over");
    // The dialog's quads come ahead of the root's, and both answers are idle because the cursor is
    // over neither.
    Names expected = {"yes_Idle", "no_Idle", "are_you_sure.png"};
    for (const std::string& name : RootQueue(B::Menu_Quit)) {
        expected.push_back(name);
    }
    EXPECT_EQ(QueuedTextures(), expected);
    Frame(no, true);
    EXPECT_FALSE(State().pauseQuitPending);
    EXPECT_EQ(context.nextLevel, LevelIndex::Menu);

    // A confirmed quit leaves the game paused.
    Frame(hit_boxes::Centre(hit_boxes::kPauseQuit, k1024), true);
    Frame(yes, true);
    EXPECT_EQ(context.nextLevel, LevelIndex::Quit);
    EXPECT_EQ(context.gameState, GameState::Paused);

    // A confirmed main menu sets the game running.
    context.nextLevel = LevelIndex::Playing;
    // No Fresh since the confirmed quit: this click gets through to the root only because "yes"
    // closed the quit question as well.
    Frame(hit_boxes::Centre(hit_boxes::kPauseMainMenu, k1024), true);
    Frame(no, true);
    EXPECT_FALSE(State().pauseMenuPending);
    // The level was set to Playing beforehand, so this shows that "no" leaves it alone, and the
    // Menu expected further down must have been written by "yes".
    EXPECT_EQ(context.nextLevel, LevelIndex::Playing);
    Frame(hit_boxes::Centre(hit_boxes::kPauseMainMenu, k1024), true);
    Frame(yes, true);
    EXPECT_EQ(context.nextLevel, LevelIndex::Menu);
    EXPECT_EQ(context.gameState, GameState::Running);
    EXPECT_FALSE(State().pauseMenuPending);
}

TEST_F(PauseMenuTest, SharedScreensLeadBackToTheRootAtEverySize) {
    struct Row {
        int screen;
        int page;
        const hit_boxes::Boxes& back;
        // Going back from page 2 also returns the tutorial to page 0.
        int pageAfter;
        const char* image;
    };
    const Row rows[] = {
        {PauseScreen::Options, 0, hit_boxes::kOptionsPause, 0, "UI_Options-Menu.png"},
        {PauseScreen::Credits, 0, hit_boxes::kCreditsPause, 0, "UI_Credits.png"},
        {PauseScreen::Tutorial, 0, hit_boxes::kTutorialPause0, 0, "UI_tutorial_screen_1.png"},
        {PauseScreen::Tutorial, 2, hit_boxes::kTutorialPause2, 0, "UI_tutorial_screen_1.png"},
    };
    for (ResolutionClass size : hit_boxes::kClasses) {
        for (const Row& row : rows) {
            Fresh();
            context.gameState = GameState::Paused;
            context.SetClass(size);
            // Opens the screen directly instead of clicking through the root, which keeps the
            // hover sound and the latches unused for the back button.
            State().pauseScreen = row.screen;
            State().pauseTutorialPage = row.page;
            Frame(hit_boxes::Centre(row.back, size), true);
            EXPECT_EQ(context.log, (Log{"hover", "clap", "sleep 160"}));
            EXPECT_EQ(State().pauseScreen, PauseScreen::Root) << row.screen;
            EXPECT_EQ(State().pauseTutorialPage, row.pageAfter);
            EXPECT_EQ(Sequence(B::Menu_Pause), "Over");
            // The frame that takes the click still queues the shared screen, although the state
            // already says Root. The page is reset before the image is picked, so the row that
            // starts on page 2 ends with the image of the first page.
            EXPECT_EQ(QueuedTextures().back(), row.image);
            // The game stays paused: only the root resumes.
            EXPECT_EQ(context.gameState, GameState::Paused);
        }
    }
}

TEST_F(PauseMenuTest, OptionsAndTutorialQuadsUseTheirOwnBackButton) {
    State().pauseScreen = PauseScreen::Options;
    Frame({0, 0});
    EXPECT_EQ(QueuedTextures(), (Names{"UI_resolutions_0.png", "Menu_1920x1080_Idle",
                                       "Menu_1680x1050_Idle", "Menu_1360x768_Idle", "Toggle_Idle",
                                       "Mute_Idle", "Menu_Pause_Idle", "UI_Options-Menu.png"}));
    // Entry 6 is "Menu_Pause_Idle" in the list above.
    EXPECT_FLOAT_EQ(context.queue[6].rect.left, 0.6f);
    EXPECT_FLOAT_EQ(context.queue[6].rect.bottom, 0.9f);

    State().pauseScreen = PauseScreen::Tutorial;
    for (int page : {0, 2}) {
        State().pauseTutorialPage = page;
        Frame({0, 0});
        const Names expected =
            page == 0 ? Names{"Menu_Pause_Idle", "Menu_Next_Idle", "UI_tutorial_screen_1.png"}
                      : Names{"Menu_Back_Idle", "Menu_Pause_Idle", "UI_tutorial_screen_3.png"};
        EXPECT_EQ(QueuedTextures(), expected);
        // The button comes first on page 0 but second on page 2, behind "Menu_Back", so the index
        // depends on the page just as the rectangle does.
        const QuadRect pause = context.queue[page == 0 ? 0 : 1].rect;
        EXPECT_FLOAT_EQ(pause.left, page == 0 ? 0.3f : 0.5f);
        EXPECT_FLOAT_EQ(pause.right, page == 0 ? 0.5f : 0.7f);
    }
    State().pauseScreen = PauseScreen::Credits;
    Frame({0, 0});
    ExpectRects({{0.6f, 0.65f, 0.9f, 0.98f}, {0, 0, 1, 1}});
}

TEST_F(PauseMenuTest, TheOverlapOnPageZeroAt1920ReturnsToTheRootOnPageOne) {
    context.SetClass(ResolutionClass::R1920x1080);
    State().pauseScreen = PauseScreen::Tutorial;
    // This point lies in both the back button and the next button, and one click acts on both: the
    // screen returns to the root and the page moves from 0 to 1. At the centre of the back button,
    // the page stays at 0.
    Frame({517, 125}, true);
    EXPECT_EQ(State().pauseScreen, PauseScreen::Root);
    EXPECT_EQ(State().pauseTutorialPage, 1);
}

TEST_F(PauseMenuTest, AScreenLeftOpenIsWhereTheNextPauseOpens) {
    Frame(hit_boxes::Centre(hit_boxes::kPauseOptions, k1024), true);
    ASSERT_EQ(State().pauseScreen, PauseScreen::Options);
    // A pause ended by the pause key leaves the screen as it was; the next
    // pause's first frame shows it.
    Frame({0, 0});
    // A screen's background image is queued after its buttons, so the last entry tells which
    // screen ran.
    EXPECT_EQ(QueuedTextures().back(), "UI_Options-Menu.png");
}

}  // namespace
