// The button step every screen shares: strict boxes, looks, the hover sound
// and its arming, clicks sampled every frame, latches, overlaps and a size
// change inside a frame.
#include <gtest/gtest.h>

#include <functional>

#include "tests/ui/ScreenTestSupport.h"
#include "ui/ScreenPass.h"

namespace {

using namespace ui_testing;

// The edges run left, right, top, bottom: the strict-edge test below meets them at x = 100 and 200
// and at y = 50 and 80. The point (150, 65) used by many tests is the exact centre, so those tests
// do not depend on how an edge is treated.
constexpr HitBox kBox{100, 200, 50, 80};

// The same box fills all four size slots, so it makes no difference which of the four sizes is set
// until a test replaces a slot. The last four numbers are the button's quad, whose values no test
// here checks.
ButtonLayout Layout(MenuButton button, HitBox box) {
    return {button, {box, box, box, box}, {0.1f, 0.2f, 0.3f, 0.4f}};
}

class ScreenPassTest : public ScreenTest {
protected:
    // The players must be bound before a step runs, because the tests read "Idle" and "Over" from
    // a player's current sequence and an unbound player reads as "".
    void SetUp() override { BindAll(); }

    // One frame: the step of `button` over kBox, then the re-arm from it alone.
    Press Frame(float x, float y, bool down = false) {
        // Point leaves the log and hoverArmed alone, so both carry over from one call to the next.
        // A test that wants the log of a single frame has to call Clear first.
        context.Point(x, y, down);
        ScreenPass pass(context, window->menuButtons);
        Press p = pass.Step(Layout(B::Menu_Play, kBox), [&] { context.log.push_back("act"); });
        // This comes after the step because it depends on where the button ended up: the tests
        // expect hoverArmed to be 0 when a listed button is hovered and 1 when none is.
        pass.Rearm({B::Menu_Play});
        return p;
    }
};

TEST_F(ScreenPassTest, BoxesAreStrictOnAllFourEdges) {
    struct Case {
        float x, y;
        Press expected;
    };
    // Each edge is tried exactly on the line and 0.01 inside it while the other coordinate stays
    // at the centre, so a single comparison decides each row.
    const Case cases[] = {
        {100, 65, Press::Away},     {100.01f, 65, Press::Over}, {200, 65, Press::Away},
        {199.99f, 65, Press::Over}, {150, 50, Press::Away},     {150, 50.01f, Press::Over},
        {150, 80, Press::Away},     {150, 79.99f, Press::Over},
    };
    for (ResolutionClass size : {ResolutionClass::R1024x768, ResolutionClass::R1360x768,
                                 ResolutionClass::R1680x1050, ResolutionClass::R1920x1080}) {
        context.SetClass(size);
        for (const Case& c : cases) {
            EXPECT_EQ(Frame(c.x, c.y), c.expected) << c.x << "," << c.y;
            EXPECT_EQ(Sequence(B::Menu_Play), c.expected == Press::Over ? "Over" : "Idle");
        }
    }
}

TEST_F(ScreenPassTest, HoverSoundsOnEnteringAndReturningOnly) {
    struct Step {
        float x;
        Log log;
        uint8_t armedAfter;
    };
    // hoverArmed is carried from row to row, so the order matters: the second row sounds because
    // the first left it at 1, and the third is silent because the second left it at 0.
    const Step frames[] = {
        {10, {}, 1},          // outside
        {150, {"hover"}, 0},  // enters
        {160, {}, 0},         // stays
        {10, {}, 1},          // leaves for a frame
        {150, {"hover"}, 0},  // comes back
    };
    for (const Step& f : frames) {
        context.Clear();
        Frame(f.x, 65);
        EXPECT_EQ(context.log, f.log) << f.x;
        EXPECT_EQ(context.hoverArmed, f.armedAfter) << f.x;
    }
}

TEST_F(ScreenPassTest, MovingStraightToAnotherListedButtonDoesNotSoundAgain) {
    const ButtonLayout left = Layout(B::Menu_Play, {0, 100, 0, 100});
    const ButtonLayout right = Layout(B::Menu_Quit, {100, 200, 0, 100});
    auto frame = [&](float x) {
        context.Clear();
        context.Point(x, 50);
        ScreenPass pass(context, window->menuButtons);
        pass.Step(left, [] {});
        pass.Step(right, [] {});
        // Both buttons have to be listed. At x = 50 the left one is hovered and hoverArmed ends at
        // 0; at x = 150 the right one has taken over, so no frame in between arms the sound again.
        pass.Rearm({B::Menu_Play, B::Menu_Quit});
        return context.log;
    };
    EXPECT_EQ(frame(50), Log{"hover"});
    EXPECT_EQ(frame(150), Log{});
}

TEST_F(ScreenPassTest, AHeldButtonRepeatsItsClickEveryFrame) {
    EXPECT_EQ(Frame(150, 65, true), Press::Clicked);
    EXPECT_EQ(context.log, (Log{"hover", "clap", "act", "sleep 160"}));
    // No release is needed between clicks. Only "hover" drops out, because the first frame's Rearm
    // left hoverArmed at 0 and the cursor has not moved off since.
    for (int frame = 0; frame < 3; ++frame) {
        context.Clear();
        EXPECT_EQ(Frame(150, 65, true), Press::Clicked);
        EXPECT_EQ(context.log, (Log{"clap", "act", "sleep 160"}));
    }
}

TEST_F(ScreenPassTest, ALatchHoldsTheClickSoundBackButNotTheAction) {
    bool latch = false;
    auto frame = [&] {
        context.Clear();
        context.Point(150, 65, true);
        ScreenPass pass(context, window->menuButtons);
        // This frame has no Rearm, so hoverArmed stays at 1 and "hover" is expected in every log
        // below, even though the cursor never leaves the box.
        pass.StepLatched(Layout(B::Pause_Resume, kBox), latch,
                         [&] { context.log.push_back("act"); });
        return context.log;
    };
    EXPECT_EQ(frame(), (Log{"hover", "clap", "act", "sleep 160"}));
    EXPECT_TRUE(latch);
    EXPECT_EQ(frame(), (Log{"hover", "act", "sleep 160"}));
    // The caller owns the latch. The step sets it on the first click and leaves it set while the
    // button is held, so the clap returns only after this reset.
    latch = false;
    EXPECT_EQ(frame(), (Log{"hover", "clap", "act", "sleep 160"}));
}

TEST_F(ScreenPassTest, OverlappingBoxesBothTakeTheirFullStep) {
    const ButtonLayout a = Layout(B::Menu_Play, {0, 120, 0, 100});
    const ButtonLayout b = Layout(B::Menu_Quit, {100, 200, 0, 100});
    // x = 110 lies in both boxes, 0 to 120 and 100 to 200. Neither step ends the frame for the
    // other, and "hover" is logged twice because hoverArmed does not drop to 0 until Rearm has
    // run.
    context.Point(110, 50, true);
    ScreenPass pass(context, window->menuButtons);
    pass.Step(a, [&] { context.log.push_back("a"); });
    pass.Step(b, [&] { context.log.push_back("b"); });
    pass.Rearm({B::Menu_Play, B::Menu_Quit});
    EXPECT_EQ(context.log,
              (Log{"hover", "clap", "a", "sleep 160", "hover", "clap", "b", "sleep 160"}));
    EXPECT_EQ(Over(), (std::set<std::string>{"Menu_Play", "Menu_Quit"}));
    EXPECT_EQ(context.hoverArmed, 0);
}

TEST_F(ScreenPassTest, ASizeChangedByAnActionAppliesToTheButtonsAfterIt) {
    // The second button's box holds the cursor only at 1920 x 1080.
    ButtonLayout changer = Layout(B::Menu_1920x1080, {0, 100, 0, 100});
    ButtonLayout later = Layout(B::Mute, {0, 100, 0, 100});
    // Slot 0 is the one used at 1024 x 768, and moving it takes the box away from (50, 50). The
    // slot for 1920 x 1080 keeps the old box, so the result shows which size a step used.
    later.boxes[0] = {500, 600, 500, 600};
    context.SetClass(ResolutionClass::R1024x768);
    context.Point(50, 50, true);
    ScreenPass pass(context, window->menuButtons);
    // The action changes the size in the middle of this pass. The next step must read the size
    // anew; one kept from the start of the frame would pick slot 0 and return Away.
    pass.Step(changer, [&] { context.SetResolution(false, 1920, 1080); });
    EXPECT_EQ(pass.Step(later, [] {}), Press::Clicked);

    // Without the change the same point misses it.
    context.SetClass(ResolutionClass::R1024x768);
    ScreenPass again(context, window->menuButtons);
    EXPECT_EQ(again.Step(later, [] {}), Press::Away);
}

TEST_F(ScreenPassTest, OutsideTheFourSizesNothingReactsAndTheSoundIsArmed) {
    context.SetClass(ResolutionClass::None);
    // Starting from 0 makes the later check for 1 meaningful, since it can then come only from the
    // Rearm in Frame.
    context.hoverArmed = 0;
    EXPECT_EQ(Frame(150, 65, true), Press::Away);
    EXPECT_EQ(context.log, Log{});
    EXPECT_EQ(context.hoverArmed, 1);
    EXPECT_EQ(Sequence(B::Menu_Play), "Idle");
}

TEST_F(ScreenPassTest, WithoutACursorNothingIsHoveredAndQuadsAreStillQueued) {
    context.cursor.reset();
    context.leftDown = true;
    ScreenPass pass(context, window->menuButtons);
    // The box is wide enough to hold any cursor position a window could report, so Away can only
    // come from the cursor being absent.
    EXPECT_EQ(pass.Step(Layout(B::Menu_Play, {-1e9f, 1e9f, -1e9f, 1e9f}), [] {}), Press::Away);
    pass.QueueButton(Layout(B::Menu_Play, kBox));
    pass.QueueImage("UI_Main-Menu.png", kFullScreenQuad);
    EXPECT_EQ(QueuedTextures(), (std::vector<std::string>{"Menu_Play_Idle", "UI_Main-Menu.png"}));
}

TEST(ScreenPassUnbound, AnUnboundPlayerIsDrawnWithTheFallbackTexture) {
    FakeScreenContext context;
    MenuButtons buttons;
    AnimationInstance player;
    buttons[B::Menu_Play] = &player;
    context.Point(150, 65, true);
    ScreenPass pass(context, buttons);
    // The player has no animation set, yet the box test and the click work without one.
    EXPECT_EQ(pass.Step(Layout(B::Menu_Play, kBox), [] {}), Press::Clicked);
    pass.Rearm({B::Menu_Play, B::Menu_Quit});  // Menu_Quit has no player at all
    pass.QueueButton(Layout(B::Menu_Quit, kBox));
    EXPECT_EQ(context.hoverArmed, 1);
    ASSERT_EQ(context.queue.size(), 1u);
    // FakeScreenContext::Queue records "" for a handle outside the texture table, so a button
    // without a player still adds one quad instead of being skipped.
    EXPECT_EQ(context.queue[0].texture, "");
}

// Every screen, at a size outside the four, with the button held anywhere:
// no sound, no sleep, no change, the hover sound armed, the quads queued.
class InertScreens : public ScreenTest {};

// Each of the 13 screens is run at 65 x 49 = 3185 cursor positions, 16 units apart, with the
// button held down.
TEST_F(InertScreens, EveryScreenIsInertOutsideTheFourSizes) {
    struct Screen {
        const char* name;
        std::function<void(dxWindow&)> setUp;
        std::function<void(dxWindow&, ScreenContext&)> run;
    };
    auto main = [](dxWindow& w, ScreenContext& c) { w.MainMenu(c); };
    auto pause = [](dxWindow& w, ScreenContext& c) { w.PauseMenu(c); };
    const Screen screens[] = {
        {"main", [](dxWindow&) {}, main},
        {"main quit", [](dxWindow& w) { w.menuState.mainQuitPending = true; }, main},
        {"tutorial 0", [](dxWindow& w) { w.menuState.mainMenuScreen = 1; }, main},
        {"tutorial 1",
         [](dxWindow& w) {
             w.menuState.mainMenuScreen = 1;
             w.menuState.mainTutorialPage = 1;
         },
         main},
        {"tutorial 2",
         [](dxWindow& w) {
             w.menuState.mainMenuScreen = 1;
             w.menuState.mainTutorialPage = 2;
         },
         main},
        {"options", [](dxWindow& w) { w.menuState.mainMenuScreen = 2; }, main},
        {"credits", [](dxWindow& w) { w.menuState.mainMenuScreen = 3; }, main},
        {"pause root", [](dxWindow&) {}, pause},
        {"pause quit", [](dxWindow& w) { w.menuState.pauseQuitPending = true; }, pause},
        {"pause options", [](dxWindow& w) { w.menuState.pauseScreen = 1; }, pause},
        {"pause tutorial", [](dxWindow& w) { w.menuState.pauseScreen = 2; }, pause},
        {"pause credits", [](dxWindow& w) { w.menuState.pauseScreen = 3; }, pause},
        {"continue", [](dxWindow&) {}, [](dxWindow& w, ScreenContext& c) { w.ContinueMenu(c); }},
    };
    for (const Screen& screen : screens) {
        // A new window and context keep one screen's state from leaking into the next. It must
        // come before setUp, which writes into the new window, and before SetClass, because Fresh
        // returns the size to 1024 x 768.
        Fresh();
        screen.setUp(*window);
        context.SetClass(ResolutionClass::None);
        // Copied after setUp, so the comparison below is with the state the screen was opened in
        // and not with the defaults.
        const MenuScreenState before = window->menuState;
        for (float x = 0; x <= 1024; x += 16) {
            for (float y = 0; y <= 768; y += 16) {
                context.Aim({x, y}, true);
                // Cleared at every point, or the 1 left by the previous point would satisfy the
                // check even if this run armed nothing.
                context.hoverArmed = 0;
                screen.run(*window, context);
                // The ASSERT forms end the test at the first bad position, which keeps one fault
                // from being reported thousands of times.
                ASSERT_EQ(context.log, Log{}) << screen.name << " " << x << "," << y;
                ASSERT_EQ(context.hoverArmed, 1) << screen.name;
                ASSERT_FALSE(context.queue.empty()) << screen.name;
            }
        }
        EXPECT_EQ(Over(), Set{}) << screen.name;
        const MenuScreenState& after = window->menuState;
        EXPECT_EQ(after.mainMenuScreen, before.mainMenuScreen) << screen.name;
        EXPECT_EQ(after.mainTutorialPage, before.mainTutorialPage) << screen.name;
        EXPECT_EQ(after.pauseScreen, before.pauseScreen) << screen.name;
        EXPECT_EQ(after.mainQuitPending, before.mainQuitPending) << screen.name;
        EXPECT_EQ(context.nextLevel, LevelIndex::Menu) << screen.name;
        EXPECT_EQ(context.muted, 0) << screen.name;
    }
}

}  // namespace
