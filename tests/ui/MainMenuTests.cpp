// The main menu: its main screen, the quit dialog, the tutorial pages, the
// options and the credits, at every screen size.
#include <gtest/gtest.h>

#include "tests/ui/ExpectedBoxes.h"
#include "tests/ui/ScreenTestSupport.h"

namespace {

using namespace ui_testing;

// Stands for a window size that is none of the four with hit boxes.
constexpr ResolutionClass kOutside = ResolutionClass::None;

// What a frame leaves behind. The defaults describe a menu in which nothing has happened, so a
// table row names only what a click changes: {MainMenuScreen::Tutorial} also says page 0, no quit
// question and no new level.
struct Outcome {
    int screen = MainMenuScreen::Main;
    int page = 0;
    bool quitPending = false;
    int nextLevel = LevelIndex::Menu;
    bool operator==(const Outcome&) const = default;
};

// Lets a failed comparison print its values in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "screen " << o.screen << " page " << o.page << " quit " << o.quitPending
               << " next " << o.nextLevel;
}

class MainMenuTest : public ScreenTest {
protected:
    void SetUp() override { Fresh(); }

    // Runs one frame of the menu with the cursor at a point. The log and the queue that the tests
    // compare afterwards hold that last frame only, while the window's state carries over from
    // frame to frame.
    void Frame(CursorPoint at, bool down = false) {
        context.Aim(at, down);
        window->MainMenu(context);
    }
    // The screen, the page and the quit question live in the window and the next level in the
    // context, so a result has to be gathered from both.
    Outcome Now() const {
        const MenuScreenState& s = window->menuState;
        return {s.mainMenuScreen, s.mainTutorialPage, s.mainQuitPending, context.nextLevel};
    }
    // The textures expected from the main screen in queue order: the buttons first, the background
    // last, because what is queued later lies underneath. A button that isn't on this screen, such
    // as B::yes, gives a list with every button idle.
    Names MainQueue(MenuButton over) const {
        Names names;
        for (B b :
             {B::Menu_Play, B::Menu_Tutorial, B::Menu_Options, B::Menu_Credits, B::Menu_Quit}) {
            names.push_back(Look(b, b == over));
        }
        names.push_back("UI_Main-Menu.png");
        return names;
    }
};

TEST_F(MainMenuTest, MainScreenAtEverySize) {
    struct Row {
        MenuButton button;
        const hit_boxes::Boxes& boxes;
        Outcome clicked;
    };
    // The quit row only raises the question; its next level stays at Menu until the dialog is
    // answered.
    const Row rows[] = {
        {B::Menu_Play, hit_boxes::kPlay, {MainMenuScreen::Main, 0, false, LevelIndex::Playing}},
        {B::Menu_Tutorial, hit_boxes::kTutorial, {MainMenuScreen::Tutorial}},
        {B::Menu_Options, hit_boxes::kOptions, {MainMenuScreen::Options}},
        {B::Menu_Credits, hit_boxes::kCredits, {MainMenuScreen::Credits}},
        {B::Menu_Quit, hit_boxes::kQuit, {MainMenuScreen::Main, 0, true}},
    };
    for (ResolutionClass size : hit_boxes::kClasses) {
        for (const Row& row : rows) {
            for (bool down : {false, true}) {
                SCOPED_TRACE(std::string(ButtonName(row.button)) + " size " +
                             std::to_string(static_cast<int>(size)) + (down ? " down" : " up"));
                // Every combination needs a fresh start. On a window where the button was already
                // under the cursor, the hover sound would not play a second time.
                Fresh();
                context.SetClass(size);
                Frame(hit_boxes::Centre(row.boxes, size), down);
                EXPECT_EQ(Over(), Set{ButtonName(row.button)});
                // Hover and click can fall in the same frame, and the hover sound then comes
                // first.
                const Log expected = down ? Log{"hover", "clap", "sleep 160"} : Log{"hover"};
                EXPECT_EQ(context.log, expected);
                EXPECT_EQ(Now(), down ? row.clicked : Outcome{});
                // This latch follows the play button alone; the other four leave it clear.
                EXPECT_EQ(window->menuLatches[0], row.button == B::Menu_Play);
                EXPECT_EQ(context.hoverArmed, 0);
                // A click that opens another screen still draws the main screen in this frame. The
                // new screen appears with the next one.
                EXPECT_EQ(QueuedTextures(), MainQueue(row.button));
            }
        }
    }
    // The rectangles follow the queue order and are corners in fractions of the screen, with the
    // background covering 0 to 1. Button quads may run past the edge, as the quit button does with
    // 1.25. They don't depend on the size, so the last frame stands for the rest.
    ExpectRects({{0.81f, 0.08f, 1.01f, 0.31f},
                 {0.65f, 0.12f, 1.03f, 0.57f},
                 {0.7f, 0.27f, 1.05f, 0.72f},
                 {0.7f, 0.42f, 1.05f, 0.87f},
                 {0.55f, 0.42f, 1.25f, 1.17f},
                 {0, 0, 1, 1}});
}

TEST_F(MainMenuTest, OutsideTheFourSizesTheMainScreenIsInertButDrawn) {
    context.SetClass(kOutside);
    for (const hit_boxes::Boxes* boxes :
         {&hit_boxes::kPlay, &hit_boxes::kTutorial, &hit_boxes::kOptions, &hit_boxes::kCredits,
          &hit_boxes::kQuit}) {
        for (ResolutionClass size : hit_boxes::kClasses) {
            // Cleared by hand so that the 1 expected below must come from this frame: with no
            // button under the cursor, the hover sound is armed again.
            context.hoverArmed = 0;
            Frame(hit_boxes::Centre(*boxes, size), true);
            EXPECT_EQ(Over(), Set{});
            EXPECT_EQ(context.log, Log{});
            EXPECT_EQ(Now(), Outcome{});
            EXPECT_EQ(context.hoverArmed, 1);
            // The yes button isn't on this screen, so this expects all five buttons idle.
            EXPECT_EQ(QueuedTextures(), MainQueue(B::yes));
        }
    }
}

TEST_F(MainMenuTest, EdgesOfTheMainScreenBoxesAreOutside) {
    for (ResolutionClass size : hit_boxes::kClasses) {
        context.SetClass(size);
        // The class value is the index into the box table, so the order of the enum and of the
        // tables must match.
        const HitBox& play = hit_boxes::kPlay[static_cast<int>(size)];
        const float midY = (play.yLo + play.yHi) * 0.5f;
        const float midX = (play.xLo + play.xHi) * 0.5f;
        // Each point lies on one border and halfway along the other axis, so only the comparison
        // with that border can decide. All four borders count as outside. Nothing reacts, so the
        // frames can share one window.
        for (CursorPoint edge : {CursorPoint{play.xLo, midY}, CursorPoint{play.xHi, midY},
                                 CursorPoint{midX, play.yLo}, CursorPoint{midX, play.yHi}}) {
            Frame(edge, true);
            EXPECT_EQ(Over(), Set{}) << edge.x << "," << edge.y;
            EXPECT_EQ(Now(), Outcome{});
        }
    }
}

TEST_F(MainMenuTest, QuitAsksFirstAndEndsOnlyOnYes) {
    const auto size = ResolutionClass::R1024x768;
    const CursorPoint quit = hit_boxes::Centre(hit_boxes::kQuit, size);
    Frame(quit, true);
    ASSERT_TRUE(Now().quitPending);

    // The dialog is up: the main screen's buttons keep their looks and do not
    // react; its quads are queued after the dialog's, so they lie under it.
    Frame(hit_boxes::Centre(hit_boxes::kPlay, size), true);
    EXPECT_EQ(Now(), (Outcome{MainMenuScreen::Main, 0, true}));
    // The quit button was under the cursor when the dialog opened and isn't updated while it is
    // up, so it stays in "Over" although the cursor is now elsewhere.
    EXPECT_EQ(Sequence(B::Menu_Quit), "Over");
    // Nine quads in all: the dialog's three, then the main screen's six.
    Names expected = {"yes_Idle", "no_Idle", "are_you_sure.png"};
    for (const std::string& name : MainQueue(B::Menu_Quit)) {
        expected.push_back(name);
    }
    EXPECT_EQ(QueuedTextures(), expected);

    // Between the two answers: nothing.
    Frame({500, 290}, true);
    EXPECT_TRUE(Now().quitPending);

    Frame(hit_boxes::Centre(hit_boxes::kNo, size), true);
    // No withdraws the question and leaves everything else as it was at the start.
    EXPECT_EQ(Now(), Outcome{});
    EXPECT_EQ(context.log, (Log{"hover", "clap", "sleep 160"}));

    Frame(quit, true);
    Frame(hit_boxes::Centre(hit_boxes::kYes, size), true);
    // Yes clears the question as well as choosing the quit level, so no dialog is left pending.
    EXPECT_EQ(Now(), (Outcome{MainMenuScreen::Main, 0, false, LevelIndex::Quit}));
}

TEST_F(MainMenuTest, PlayStartsTheGameAtOnce) {
    Frame(hit_boxes::Centre(hit_boxes::kPlay, ResolutionClass::R1024x768), true);
    EXPECT_EQ(context.nextLevel, LevelIndex::Playing);
    EXPECT_FALSE(Now().quitPending);
    EXPECT_TRUE(window->menuLatches[0]);
    // The latch lasts only while the cursor is on the button; one frame elsewhere clears it.
    Frame({0, 0});
    EXPECT_FALSE(window->menuLatches[0]);
}

TEST_F(MainMenuTest, TutorialPagesTurnAndHideTheButtonTheyDoNotShow) {
    const auto size = ResolutionClass::R1024x768;
    window->menuState.mainMenuScreen = MainMenuScreen::Tutorial;
    // Page 0: "Menu_Next" turns the page; this frame already shows page 2's
    // image behind page 0's buttons.
    Frame(hit_boxes::Centre(hit_boxes::kNext, size), true);
    EXPECT_EQ(Now(), (Outcome{MainMenuScreen::Tutorial, 1}));
    // The image number is the page plus one, so page 1 shows "UI_tutorial_screen_2.png". The
    // buttons are handled before the image is chosen, which is why the old buttons and the new
    // image meet in one frame.
    EXPECT_EQ(QueuedTextures(),
              (Names{"Main_Menu_Idle", "Menu_Next_Over", "UI_tutorial_screen_2.png"}));
    ExpectRects({{0.3f, 0.7f, 0.55f, 0.95f}, {0.5f, 0.78f, 0.7f, 0.88f}, {0, 0, 1, 1}});

    // Page 1: the back button is not shown and is put into "Idle" untested.
    window->menuButtons[B::Main_Menu]->Play("Over", false);
    Frame({0, 0});
    EXPECT_EQ(Sequence(B::Main_Menu), "Idle");
    EXPECT_EQ(QueuedTextures(),
              (Names{"Menu_Back_Idle", "Menu_Next_Idle", "UI_tutorial_screen_2.png"}));
    ExpectRects({{0.3f, 0.75f, 0.5f, 0.9f}, {0.5f, 0.78f, 0.7f, 0.88f}, {0, 0, 1, 1}});
    Frame(hit_boxes::Centre(hit_boxes::kBack, size), true);
    EXPECT_EQ(Now(), (Outcome{MainMenuScreen::Tutorial, 0}));

    // Page 2's back button returns to the main screen and page 0.
    window->menuState.mainTutorialPage = 2;
    Frame(hit_boxes::Centre(hit_boxes::kTutorialMain2, size), true);
    EXPECT_EQ(Now(), Outcome{});
    // The same mix in the other direction: the buttons are those of page 2, but the page is
    // already back at 0 when the image is chosen, so image 1 is drawn.
    EXPECT_EQ(QueuedTextures(),
              (Names{"Menu_Back_Idle", "Main_Menu_Over", "UI_tutorial_screen_1.png"}));
    // The main menu button sits further right here than on page 0, 0.45 against 0.3, so the two
    // pages have separate hit boxes for it.
    ExpectRects({{0.3f, 0.75f, 0.5f, 0.9f}, {0.45f, 0.7f, 0.7f, 0.95f}, {0, 0, 1, 1}});
}

TEST_F(MainMenuTest, TutorialButtonsAtEverySize) {
    struct Row {
        int page;
        const hit_boxes::Boxes& boxes;
        Outcome clicked;
    };
    const Row rows[] = {
        {0, hit_boxes::kTutorialMain0, {MainMenuScreen::Main, 0}},
        {0, hit_boxes::kNext, {MainMenuScreen::Tutorial, 1}},
        {1, hit_boxes::kBack, {MainMenuScreen::Tutorial, 0}},
        {1, hit_boxes::kNext, {MainMenuScreen::Tutorial, 2}},
        {2, hit_boxes::kBack, {MainMenuScreen::Tutorial, 1}},
        {2, hit_boxes::kTutorialMain2, {MainMenuScreen::Main, 0}},
    };
    for (ResolutionClass size : hit_boxes::kClasses) {
        for (const Row& row : rows) {
            Fresh();
            context.SetClass(size);
            window->menuState.mainMenuScreen = MainMenuScreen::Tutorial;
            window->menuState.mainTutorialPage = row.page;
            const CursorPoint at = hit_boxes::Centre(row.boxes, size);
            Frame(at, true);
            // At 1920 x 1080 page 0's boxes overlap for x 515 to 520 only.
            EXPECT_EQ(Now(), row.clicked) << static_cast<int>(size) << " page " << row.page;
            // A single click in the log shows that the turned page isn't handled in the same
            // frame. Next uses the same box on pages 0 and 1, so otherwise one click would skip a
            // page.
            EXPECT_EQ(context.log, (Log{"hover", "clap", "sleep 160"}));
        }
    }
}

TEST_F(MainMenuTest, TheOverlapOnPageZeroAt1920DoesBothActions) {
    context.SetClass(ResolutionClass::R1920x1080);
    window->menuState.mainMenuScreen = MainMenuScreen::Tutorial;
    Frame({517, 125}, true);
    EXPECT_EQ(context.log, (Log{"hover", "clap", "sleep 160", "hover", "clap", "sleep 160"}));
    // Both buttons react in turn. The main menu button goes first, setting the main screen and
    // page 0, and then Next raises the page to 1. In the reverse order the page would end at 0.
    EXPECT_EQ(Now(), (Outcome{MainMenuScreen::Main, 1}));
    // The tutorial opens on page 1 next time.
    Frame(hit_boxes::Centre(hit_boxes::kTutorial, ResolutionClass::R1920x1080), true);
    Frame({0, 0});
    EXPECT_EQ(QueuedTextures().back(), "UI_tutorial_screen_2.png");
}

TEST_F(MainMenuTest, AHeldButtonWalksThroughThePagesAndBack) {
    window->menuState.mainMenuScreen = MainMenuScreen::Tutorial;
    const Outcome walk[] = {
        {MainMenuScreen::Tutorial, 1}, {MainMenuScreen::Tutorial, 2}, {MainMenuScreen::Main, 0}};
    for (const Outcome& expected : walk) {
        // The point lies on Next on pages 0 and 1 and on the main menu button on page 2. The
        // button is not released between frames: a click is the button being down, not going down,
        // so each frame acts again.
        Frame({600, 125}, true);
        EXPECT_EQ(Now(), expected);
        // One sleep per frame is what slows the walk down while the button is held.
        EXPECT_EQ(std::count(context.log.begin(), context.log.end(), "sleep 160"), 1);
    }
}

TEST_F(MainMenuTest, AHeldClickCarriesIntoTheNextScreen) {
    // Options at (800, 365); on the options screen that point is on "Mute".
    Frame({800, 365}, true);
    EXPECT_EQ(Now().screen, MainMenuScreen::Options);
    Frame({800, 365}, true);
    EXPECT_EQ(context.muted, 1);
    // "Menu_Options" was in "Over" at the end of the last frame: no hover sound.
    EXPECT_EQ(context.log, (Log{"mute", "sleep 160"}));
}

TEST_F(MainMenuTest, OptionsButtonsAtEverySize) {
    struct Row {
        MenuButton button;
        const hit_boxes::Boxes& boxes;
        Log clicked;  // after the hover and before the sleep
        int screen = MainMenuScreen::Options;
    };
    // The context starts in full screen, so the size buttons ask for "full". Toggle then goes to a
    // window with two size calls at the current size; W stands for that size and is filled in
    // below.
    const Row rows[] = {
        {B::Menu_1920x1080, hit_boxes::k1920, {"clap", "size 1920x1080 full"}},
        {B::Menu_1680x1050, hit_boxes::k1680, {"clap", "size 1680x1050 full"}},
        {B::Menu_1360x768, hit_boxes::k1360, {"clap", "size 1360x768 full"}},
        {B::Toggle, hit_boxes::kToggle, {"clap", "size W window", "size W window"}},
        {B::Mute, hit_boxes::kMute, {"mute"}},
        {B::Main_Menu, hit_boxes::kOptionsMain, {"clap"}, MainMenuScreen::Main},
    };
    // Indexed by the class value, in the same order as the box tables.
    const char* sizes[] = {"1024x768", "1360x768", "1680x1050", "1920x1080"};
    for (ResolutionClass size : hit_boxes::kClasses) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(ButtonName(row.button)) + " " + sizes[static_cast<int>(size)]);
            Fresh();
            context.SetClass(size);
            window->menuState.mainMenuScreen = MainMenuScreen::Options;
            Frame(hit_boxes::Centre(row.boxes, size), true);
            Log expected = {"hover"};
            // The entry is a copy because the placeholder is rewritten for the size at hand, while
            // the row is used again for the other sizes.
            for (std::string entry : row.clicked) {
                if (entry == "size W window") {
                    entry = std::string("size ") + sizes[static_cast<int>(size)] + " window";
                }
                expected.push_back(entry);
            }
            expected.push_back("sleep 160");
            // A size change makes the later buttons use that size's boxes;
            // none of them holds the cursor, so nothing else happens.
            EXPECT_EQ(context.log, expected);
            EXPECT_EQ(Now().screen, row.screen);
            EXPECT_EQ(Over(), Set{ButtonName(row.button)});
        }
    }
    // The queue of the last combination, a click on the main menu button. The screen has already
    // changed to Main, but this frame still draws the options in full.
    EXPECT_EQ(QueuedTextures(), (Names{"UI_resolutions_0.png", "Menu_1920x1080_Idle",
                                       "Menu_1680x1050_Idle", "Menu_1360x768_Idle", "Toggle_Idle",
                                       "Mute_Idle", "Main_Menu_Over", "UI_Options-Menu.png"}));
    ExpectRects({{0.1f, 0.2f, 0.5f, 0.5f},
                 {0.2f, 0.3f, 0.45f, 0.6f},
                 {0.2f, 0.4f, 0.45f, 0.7f},
                 {0.2f, 0.5f, 0.45f, 0.8f},
                 {0.5f, 0.05f, 1, 0.65f},
                 {0.5f, 0.25f, 1, 0.85f},
                 {0.5f, 0.45f, 1, 1.05f},
                 {0, 0, 1, 1}});
}

// Going from a window to full screen takes one size call, while the way back in the table above
// takes two.
TEST_F(MainMenuTest, ToggleEntersFullScreenWithOneReset) {
    context.windowed = true;
    window->menuState.mainMenuScreen = MainMenuScreen::Options;
    Frame(hit_boxes::Centre(hit_boxes::kToggle, ResolutionClass::R1024x768), true);
    EXPECT_EQ(context.log, (Log{"hover", "clap", "size 1024x768 full", "sleep 160"}));
    EXPECT_FALSE(context.windowed);
}

TEST_F(MainMenuTest, ASizeButtonKeepsTheWindowMode) {
    context.windowed = true;
    context.SetClass(ResolutionClass::R1360x768);
    window->menuState.mainMenuScreen = MainMenuScreen::Options;
    Frame(hit_boxes::Centre(hit_boxes::k1680, ResolutionClass::R1360x768), true);
    // The size button passes on the current mode: 1360 x 768 in a window becomes 1680 x 1050 in a
    // window.
    EXPECT_EQ(context.log, (Log{"hover", "clap", "size 1680x1050 window", "sleep 160"}));
}

TEST_F(MainMenuTest, MuteTwiceMutesThenUnmutesWithAClick) {
    window->menuState.mainMenuScreen = MainMenuScreen::Options;
    const CursorPoint mute = hit_boxes::Centre(hit_boxes::kMute, ResolutionClass::R1024x768);
    Frame(mute, true);
    EXPECT_EQ(context.log, (Log{"hover", "mute", "sleep 160"}));
    EXPECT_EQ(context.muted, 1);
    // The cursor stays on the button with the mouse released, so there is neither a click nor a
    // second hover sound.
    Frame(mute);
    EXPECT_EQ(context.log, Log{});
    Frame(mute, true);
    // Muting plays no clap. When unmuting, the sound comes back first and the clap follows; in the
    // reverse order the click would fall into the muted state.
    EXPECT_EQ(context.log, (Log{"unmute", "clap", "sleep 160"}));
    EXPECT_EQ(context.muted, 0);
}

TEST_F(MainMenuTest, CreditsGoBackAtEverySize) {
    for (ResolutionClass size : hit_boxes::kClasses) {
        Fresh();
        context.SetClass(size);
        window->menuState.mainMenuScreen = MainMenuScreen::Credits;
        const CursorPoint back = hit_boxes::Centre(hit_boxes::kCreditsMain, size);
        // The first frame only hovers, so its log and picture can be checked before the click
        // leaves the screen.
        Frame(back);
        EXPECT_EQ(context.log, Log{"hover"});
        EXPECT_EQ(QueuedTextures(), (Names{"Main_Menu_Over", "UI_Credits.png"}));
        ExpectRects({{0.6f, 0.65f, 0.9f, 0.98f}, {0, 0, 1, 1}});
        Frame(back, true);
        EXPECT_EQ(Now(), Outcome{});
    }
}

TEST_F(MainMenuTest, ImagesAreLookedUpByNameOnEveryCall) {
    // The calls below go straight to the window and not through Frame, so the list collects the
    // lookups of both. One name per call also shows that the buttons' own pictures don't pass
    // through this lookup.
    context.lookups.clear();
    window->MainMenu(context);
    window->MainMenu(context);
    EXPECT_EQ(context.lookups, (Names{"UI_Main-Menu.png", "UI_Main-Menu.png"}));
}

TEST_F(MainMenuTest, EachScreenBindsItsButtonsOnceInItsOrder) {
    // A new window has no buttons bound yet, so the first call has to bind them.
    window = std::make_unique<dxWindow>();
    context.Clear();
    window->MainMenu(context);
    // The first call binds all thirteen buttons of the main menu's screens, not just the five that
    // the main screen shows. The quit dialog's two are missing because AreYouSure binds them
    // itself.
    EXPECT_EQ(context.binds, (Log{"Menu_Play", "Menu_Tutorial", "Menu_Options", "Menu_Credits",
                                  "Menu_Quit", "Menu_Next", "Menu_Back", "Main_Menu", "Toggle",
                                  "Menu_1920x1080", "Menu_1680x1050", "Menu_1360x768", "Mute"}));
    // A bound player starts on its set's first sequence.
    EXPECT_EQ(Sequence(B::Toggle), "Idle");
    // Binding again would put the button back to "Idle", so finding it still in "Over" proves that
    // the second call left it alone.
    window->menuButtons[B::Toggle]->Play("Over", false);
    context.Clear();
    window->MainMenu(context);
    EXPECT_EQ(context.binds, Names{});
    EXPECT_EQ(Sequence(B::Toggle), "Over");

    window->PauseMenu(context);
    window->PauseMenu(context);
    EXPECT_EQ(context.binds, (Log{"Menu_Pause", "Pause_Resume"}));
    context.Clear();
    window->ContinueMenu(context);
    window->ContinueMenu(context);
    // Both buttons were bound before, by the main menu and the pause menu, and are bound again
    // here: each screen tracks its own first call and doesn't look at what the others have done.
    EXPECT_EQ(context.binds, (Log{"Main_Menu", "Pause_Resume"}));
    context.Clear();
    window->AreYouSure(context);
    window->AreYouSure(context);
    EXPECT_EQ(context.binds, (Log{"yes", "no"}));
}

}  // namespace
