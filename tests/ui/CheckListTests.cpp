// What each screen's re-arm of the hover sound looks at. Every button in a
// screen's check list holds the sound back while it is in "Over", so a cursor
// that stays on it hears it once; and a tutorial page puts the button it
// hides into "Idle", so that a look left over from another page cannot hold
// the sound back.
#include <gtest/gtest.h>

#include <functional>

#include "tests/ui/ExpectedBoxes.h"
#include "tests/ui/ScreenTestSupport.h"

namespace {

using namespace ui_testing;

// A screen as the game shows it: the variables that open it, and its call.
struct Screen {
    // Kept as a bare pointer, so it has to outlive every copy of the Screen; the names here are
    // string literals.
    const char* name;
    // Sets only what differs from a fresh menu state. The main screen, the pause root, the
    // continue menu and the dialog set nothing: the fresh state and the call in run are enough to
    // show them.
    std::function<void(MenuScreenState&)> open;
    std::function<void(dxWindow&, ScreenContext&)> run;
};

// Shared by all main menu screens, tutorial pages included: they differ only in the state that
// open sets before this call.
void RunMain(dxWindow& w, ScreenContext& c) {
    w.MainMenu(c);
}
void RunPause(dxWindow& w, ScreenContext& c) {
    w.PauseMenu(c);
}

const Screen kMainScreen{"main screen", [](MenuScreenState&) {}, RunMain};
const Screen kMainCredits{"main credits",
                          [](MenuScreenState& s) { s.mainMenuScreen = MainMenuScreen::Credits; },
                          RunMain};
const Screen kMainOptions{"main options",
                          [](MenuScreenState& s) { s.mainMenuScreen = MainMenuScreen::Options; },
                          RunMain};
const Screen kPauseRoot{"pause root", [](MenuScreenState&) {}, RunPause};
const Screen kPauseCredits{
    "pause credits", [](MenuScreenState& s) { s.pauseScreen = PauseScreen::Credits; }, RunPause};
const Screen kPauseOptions{
    "pause options", [](MenuScreenState& s) { s.pauseScreen = PauseScreen::Options; }, RunPause};
const Screen kContinue{"continue", [](MenuScreenState&) {},
                       [](dxWindow& w, ScreenContext& c) { w.ContinueMenu(c); }};
const Screen kDialog{"dialog", [](MenuScreenState&) {},
                     [](dxWindow& w, ScreenContext& c) { w.AreYouSure(c); }};

// The page is captured by value because the returned Screen calls open long after this function
// has ended.
Screen MainTutorial(int page) {
    return {"main tutorial",
            [page](MenuScreenState& s) {
                s.mainMenuScreen = MainMenuScreen::Tutorial;
                s.mainTutorialPage = page;
            },
            RunMain};
}
Screen PauseTutorial(int page) {
    return {"pause tutorial",
            [page](MenuScreenState& s) {
                s.pauseScreen = PauseScreen::Tutorial;
                s.pauseTutorialPage = page;
            },
            RunPause};
}

// A test calls Show once and then Frame as often as it needs. Button looks and the armed flag
// carry over from one Frame to the next, and that carrying over is what these tests check.
class CheckListTest : public ScreenTest {
protected:
    void Show(const Screen& screen, ResolutionClass size) {
        // Has to come before open, which writes only a variable or two and relies on the rest
        // being fresh.
        Fresh();
        screen.open(window->menuState);
        context.gameState = GameState::Paused;
        context.SetClass(size);
    }
    // Aims before it runs the screen, so that the call already sees the cursor at the new point.
    // What the frame did is then read from context.log and context.hoverArmed.
    void Frame(const Screen& screen, CursorPoint at) {
        context.Aim(at, false);
        screen.run(*window, context);
    }
};

TEST_F(CheckListTest, EveryShownButtonHoldsTheHoverSoundBackWhileTheCursorStays) {
    // Holds its Screen by value, since MainTutorial and PauseTutorial return temporaries. The
    // boxes are only referred to, and one Boxes serves every window size: Centre picks by size.
    struct Row {
        Screen screen;
        MenuButton button;
        const hit_boxes::Boxes& boxes;
    };
    // A button has a row for each screen that shows it, as each screen has its own check list to
    // get right. Boxes can differ by page too: Main_Menu uses kTutorialMain0 on page 0 and
    // kTutorialMain2 on page 2. A new button on a screen needs a row here.
    const Row rows[] = {
        {kMainScreen, B::Menu_Play, hit_boxes::kPlay},
        {kMainScreen, B::Menu_Tutorial, hit_boxes::kTutorial},
        {kMainScreen, B::Menu_Options, hit_boxes::kOptions},
        {kMainScreen, B::Menu_Credits, hit_boxes::kCredits},
        {kMainScreen, B::Menu_Quit, hit_boxes::kQuit},
        {MainTutorial(0), B::Main_Menu, hit_boxes::kTutorialMain0},
        {MainTutorial(0), B::Menu_Next, hit_boxes::kNext},
        {MainTutorial(1), B::Menu_Back, hit_boxes::kBack},
        {MainTutorial(1), B::Menu_Next, hit_boxes::kNext},
        {MainTutorial(2), B::Menu_Back, hit_boxes::kBack},
        {MainTutorial(2), B::Main_Menu, hit_boxes::kTutorialMain2},
        {kMainOptions, B::Menu_1920x1080, hit_boxes::k1920},
        {kMainOptions, B::Menu_1680x1050, hit_boxes::k1680},
        {kMainOptions, B::Menu_1360x768, hit_boxes::k1360},
        {kMainOptions, B::Toggle, hit_boxes::kToggle},
        {kMainOptions, B::Mute, hit_boxes::kMute},
        {kMainOptions, B::Main_Menu, hit_boxes::kOptionsMain},
        {kMainCredits, B::Main_Menu, hit_boxes::kCreditsMain},
        {kPauseRoot, B::Pause_Resume, hit_boxes::kPauseResume},
        {kPauseRoot, B::Menu_Credits, hit_boxes::kPauseCredits},
        {kPauseRoot, B::Menu_Options, hit_boxes::kPauseOptions},
        {kPauseRoot, B::Menu_Tutorial, hit_boxes::kPauseTutorial},
        {kPauseRoot, B::Main_Menu, hit_boxes::kPauseMainMenu},
        {kPauseRoot, B::Menu_Quit, hit_boxes::kPauseQuit},
        {PauseTutorial(0), B::Menu_Pause, hit_boxes::kTutorialPause0},
        {PauseTutorial(0), B::Menu_Next, hit_boxes::kNext},
        {PauseTutorial(1), B::Menu_Back, hit_boxes::kBack},
        {PauseTutorial(1), B::Menu_Next, hit_boxes::kNext},
        {PauseTutorial(2), B::Menu_Back, hit_boxes::kBack},
        {PauseTutorial(2), B::Menu_Pause, hit_boxes::kTutorialPause2},
        {kPauseOptions, B::Menu_1920x1080, hit_boxes::k1920},
        {kPauseOptions, B::Menu_1680x1050, hit_boxes::k1680},
        {kPauseOptions, B::Menu_1360x768, hit_boxes::k1360},
        {kPauseOptions, B::Toggle, hit_boxes::kToggle},
        {kPauseOptions, B::Mute, hit_boxes::kMute},
        {kPauseOptions, B::Menu_Pause, hit_boxes::kOptionsPause},
        {kPauseCredits, B::Menu_Pause, hit_boxes::kCreditsPause},
        {kContinue, B::Pause_Resume, hit_boxes::kContinueResume},
        {kContinue, B::Main_Menu, hit_boxes::kContinueMainMenu},
        {kDialog, B::yes, hit_boxes::kYes},
        {kDialog, B::no, hit_boxes::kNo},
    };
    // Indexed by the value of ResolutionClass, so the order must match that enum, and a class
    // added to hit_boxes::kClasses needs a name here as well.
    const char* sizes[] = {"1024x768", "1360x768", "1680x1050", "1920x1080"};
    for (ResolutionClass size : hit_boxes::kClasses) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.screen.name) + " " + ButtonName(row.button) + " " +
                         sizes[static_cast<int>(size)]);
            // Starts afresh for each row, because the row before ended with its button in "Over"
            // and the sound not armed.
            Show(row.screen, size);
            const CursorPoint on = hit_boxes::Centre(row.boxes, size);
            Frame(row.screen, on);
            EXPECT_EQ(context.log, Log{"hover"});
            EXPECT_EQ(Sequence(row.button), "Over");
            // The sound has just played, so the flag is down and must stay down while the button
            // is in "Over". If the screen's check list lacked this button, the re-arm would find
            // nothing in "Over" and set the flag to 1 under a resting cursor.
            EXPECT_EQ(context.hoverArmed, 0) << "the re-arm does not look at this button";
            Frame(row.screen, on);
            // Checks the same rule by its effect: the second frame at the same point must log
            // nothing, where the first logged one "hover".
            EXPECT_EQ(context.log, Log{}) << "staying on the button sounded again";
        }
    }
}

TEST_F(CheckListTest, EveryTutorialPagePutsTheButtonItHidesIntoIdle) {
    struct Row {
        Screen screen;
        MenuButton hidden;
        // Each tutorial page shows two of its three buttons. Next serves for pages 0 and 1, but
        // page 2 hides it, so Back stands in there.
        const hit_boxes::Boxes& shown;  // a button the page shows
    };
    const Row rows[] = {
        {MainTutorial(0), B::Menu_Back, hit_boxes::kNext},
        {MainTutorial(1), B::Main_Menu, hit_boxes::kNext},
        {MainTutorial(2), B::Menu_Next, hit_boxes::kBack},
        {PauseTutorial(0), B::Menu_Back, hit_boxes::kNext},
        {PauseTutorial(1), B::Menu_Pause, hit_boxes::kNext},
        {PauseTutorial(2), B::Menu_Next, hit_boxes::kBack},
    };
    for (ResolutionClass size : hit_boxes::kClasses) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.screen.name) + " hiding " + ButtonName(row.hidden) +
                         " at size " + std::to_string(static_cast<int>(size)));
            Show(row.screen, size);
            // Left in "Over" by the page before (the click that turned it).
            window->menuButtons[row.hidden]->Play("Over", false);
            // The point (0, 0) has to lie off every button at every size. A button under the
            // cursor would go into "Over" itself and keep the flag at 0, whatever the page did
            // with the hidden one.
            Frame(row.screen, {0, 0});
            EXPECT_EQ(Sequence(row.hidden), "Idle");
            // One frame has to be enough. On main tutorial page 0, Menu_Back enters the frame in
            // "Over" and leaves it in "Idle" with the sound armed, so the next frame, with the
            // cursor on Next, logs "hover".
            EXPECT_EQ(context.hoverArmed, 1);
            // So the page's own buttons sound when the cursor comes onto them.
            Frame(row.screen, hit_boxes::Centre(row.shown, size));
            EXPECT_EQ(context.log, Log{"hover"});
        }
    }
}

}  // namespace
