// The Intro level's two timed splash screens and its bypass, and the Menu
// level's cursor and main menu.
#include <gtest/gtest.h>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "graphics/GraphicsComponent.h"
#include "graphics/GraphicsManager.h"
#include "graphics/dxWindow.h"
#include "input/InputDevices.h"
#include "input/InputManager.h"
#include "platform/Clock.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/TestContent.h"
#include "tests/support/TestEngine.h"
#include "ui/Intro.h"
#include "ui/Menu.h"

namespace {

using Vyk::Object::GameObject;

// Gives "(none)" for an object without a graphics component, so the tests can compare that case as
// a plain string. The object itself must not be null.
std::string TextureOf(GameObject* object) {
    auto* g = static_cast<Vyk::Graphics::GraphicsComponent*>(object->GetComponent("graphics"));
    return g ? g->textureName : "(none)";
}

class IntroTest : public ::testing::Test {
protected:
    IntroTest() {
        platform::SetClockSource(&clock);
        clock.ms = 1000;
        intro = new Vyk::Core::Intro("intro");
        test.SetLevel(LevelIndex::Intro, intro);
        test.engine.currentLevel = test.engine.nextLevel = LevelIndex::Intro;
        test.CurrentWithManagers();
    }
    ~IntroTest() override { platform::SetClockSource(nullptr); }

    // An instance as the level file makes it, with or without graphics.
    GameObject* AddSplash(bool graphics = true) {
        auto* object = new GameObject();
        object->live = 1;
        if (graphics) {
            // A name that the level itself doesn't use, so a test can tell whether the level has
            // replaced it.
            intro->graphicsManager->CreateComponent(object)->textureName = "Whatever.png";
        }
        // The order of the calls matters: the first object added becomes the first splash and the
        // second one the second.
        intro->objects.push_back(object);
        return object;
    }

    platform::ManualClock clock;
    testing_support::TestEngine test;
    Vyk::Core::Intro* intro = nullptr;
};

TEST_F(IntroTest, TheSplashScreensAreTimedFromTheFirstPresent) {
    GameObject* first = AddSplash();
    GameObject* second = AddSplash();
    intro->Init();
    EXPECT_EQ(TextureOf(first), "Alpha.png");
    EXPECT_EQ(TextureOf(second), "Alpha.png");

    // Loading takes a while; nothing counts before the sequence starts.
    clock.Advance(9000);
    intro->Update();
    EXPECT_EQ(test.engine.nextLevel, LevelIndex::Intro);
    intro->StartSplashSequence();

    struct Row {
        uint32_t ms;  // since the first present
        const char* first;
        const char* second;
        int nextLevel;
    };
    // The rows sit on both sides of each limit: at 1999 the first splash still shows and at 2000
    // the second does. At 4000 only the next level changes; the second splash stays on screen.
    const Row rows[] = {
        {0, "OstraSplash.png", "Alpha.png", LevelIndex::Intro},
        {1999, "OstraSplash.png", "Alpha.png", LevelIndex::Intro},
        {2000, "Alpha.png", "TeamSplash.png", LevelIndex::Intro},
        {3999, "Alpha.png", "TeamSplash.png", LevelIndex::Intro},
        {4000, "Alpha.png", "TeamSplash.png", LevelIndex::Menu},
    };
    // The clock hasn't moved since the sequence started, so this is its zero point, 10000 here.
    // Each row sets an absolute time from it, so the 2000 row runs at 12000 and the rows don't add
    // up.
    const uint32_t start = clock.ms;
    for (const Row& row : rows) {
        clock.ms = start + row.ms;
        intro->Update();
        EXPECT_EQ(TextureOf(first), row.first) << row.ms;
        EXPECT_EQ(TextureOf(second), row.second) << row.ms;
        EXPECT_EQ(test.engine.nextLevel, row.nextLevel) << row.ms;
    }
}

TEST_F(IntroTest, ABypassEndsTheSequenceOnceItHasStarted) {
    AddSplash();
    AddSplash();
    intro->Init();
    test.engine.skipIntro = 1;  // before the start: it waits for it
    intro->Update();
    EXPECT_EQ(test.engine.nextLevel, LevelIndex::Intro);
    intro->StartSplashSequence();
    // The flag set before the start is still up, and the first update after the start obeys it
    // although no time has passed.
    intro->Update();
    EXPECT_EQ(test.engine.nextLevel, LevelIndex::Menu);

    // During the first splash.
    test.engine.nextLevel = LevelIndex::Intro;
    test.engine.skipIntro = 0;
    // The sequence can be started again on the same level object, and its timing begins afresh.
    intro->StartSplashSequence();
    clock.Advance(500);
    intro->Update();
    // At 500 ms nothing has ended the sequence by itself, so the change that follows must come
    // from the bypass.
    ASSERT_EQ(test.engine.nextLevel, LevelIndex::Intro);
    test.engine.skipIntro = 1;
    intro->Update();
    EXPECT_EQ(test.engine.nextLevel, LevelIndex::Menu);
}

TEST_F(IntroTest, MissingSplashObjectsLeaveTheTimingAlone) {
    struct Case {
        int instances;
        bool firstHasGraphics;
    };
    // No splash object, one, and two of which the first has no graphics. In each case the level
    // must still reach the menu after 4000 ms.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.instances);
        test.engine.currentLevel = LevelIndex::Intro;
        // One level object serves all the cases. Unload drops the objects of the case before, and
        // CurrentWithManagers must run ahead of AddSplash, which creates components through the
        // level's graphics manager.
        intro->Unload();
        test.CurrentWithManagers();
        test.engine.nextLevel = LevelIndex::Intro;
        GameObject* first = c.instances > 0 ? AddSplash(c.firstHasGraphics) : nullptr;
        GameObject* second = c.instances > 1 ? AddSplash() : nullptr;
        intro->Init();
        // The level keeps its pointer to a splash even when that object has no graphics component,
        // as in the last case.
        EXPECT_EQ(intro->firstSplash, first);
        EXPECT_EQ(intro->secondSplash, second);
        intro->StartSplashSequence();
        // A lone first splash still gets its image when the sequence starts; it doesn't depend on
        // the second one.
        if (first) {
            EXPECT_EQ(TextureOf(first), c.firstHasGraphics ? "OstraSplash.png" : "(none)");
        }
        clock.Advance(2000);
        intro->Update();
        // Only the last case gets here. The second splash has graphics but the first has not, so
        // neither the "Alpha.png" of Init nor the "TeamSplash.png" due at 2000 replaces its
        // texture.
        if (second) {
            EXPECT_EQ(TextureOf(second), "Whatever.png");  // only with both splashes
        }
        clock.Advance(2000);
        intro->Update();
        EXPECT_EQ(test.engine.nextLevel, LevelIndex::Menu);
    }
}

class MenuLevelTest : public ::testing::Test {
protected:
    MenuLevelTest() {
        platform::SetClockSource(&clock);
        graphics_testing::ResetGraphicsGlobals();
        // The files must be on disk before Enter, which loads the level from them. The tests look
        // the archetype up as "Mouse", which matches the root tag of the object file and not the
        // file's name.
        content.Write("Assets/Levels/loadmenu.xml",
                      "<level><input/><graphics/><object><archetype file=\"mouse\"/></object>"
                      "</level>");
        content.Write("Assets/Levels/initmenu.xml", "<level><object/></level>");
        content.Write("Assets/Objects/mouse.xml",
                      "<Mouse><transform/><graphics texture=\"Cursor.png\"/></Mouse>");
        menu = new Vyk::Core::Menu("menu");
        test.SetLevel(LevelIndex::Menu, menu);
        // Enter loads the archetypes but doesn't make the cursor. That is left to Init, which the
        // tests call themselves, so one of them can remove the archetype in between.
        test.Enter(LevelIndex::Menu);
    }
    ~MenuLevelTest() override {
        platform::SetClockSource(nullptr);
        graphics_testing::ResetGraphicsGlobals();
    }

    platform::ManualClock clock;
    testing_support::ScratchContent content;
    testing_support::TestEngine test;
    Vyk::Core::Menu* menu = nullptr;
};

TEST_F(MenuLevelTest, TheCursorFollowsTheMouseAndDrivesTheMainMenu) {
    menu->Init();
    ASSERT_NE(menu->cursor, nullptr);
    Vyk::Object::Transform* t = menu->cursor->GetTransform();
    ASSERT_NE(t, nullptr);
    // The transform in mouse.xml has no attributes, so the scale of 18 comes from the level and
    // not from the content.
    EXPECT_EQ(t->xScale, 18.0f);
    EXPECT_EQ(t->yScale, 18.0f);

    // Over "Menu_Play" at 1024 x 768 (cursor y is measured from the bottom).
    menu->inputManager->mouseX = 900;
    menu->inputManager->mouseY = 768 - 600;
    test.engine.inputDevices->mouseState.rgbButtons[0] = 0x80;
    // One update does it all: it moves the cursor to the mouse, finds the button under it and
    // carries out the click.
    menu->Update();
    EXPECT_EQ(t->xPosition, 900.0f);
    EXPECT_EQ(t->yPosition, 600.0f);
    EXPECT_EQ(test.engine.nextLevel, LevelIndex::Playing);
    // Five buttons and the background image.
    EXPECT_EQ(test.engine.window->uiQueue.size(), 6u);
    EXPECT_EQ(clock.ms, 160u);  // the click's sleep

    menu->Shutdown();
    // Shutdown destroys the cursor together with its graphics component and clears the pointer, so
    // nothing is left in the graphics manager.
    EXPECT_EQ(menu->cursor, nullptr);
    EXPECT_TRUE(menu->graphicsManager->components.empty());
}

TEST_F(MenuLevelTest, WithoutTheMouseArchetypeTheMenuIsStillDrawn) {
    // The map holds raw pointers, so the archetype is deleted before its entry is erased.
    delete menu->archetypes["Mouse"];
    menu->archetypes.erase("Mouse");
    menu->Init();
    EXPECT_EQ(menu->cursor, nullptr);
    test.engine.inputDevices->mouseState.rgbButtons[0] = 0x80;
    // The mouse button is down, but without a cursor there is no position to test, so no menu
    // button reacts.
    menu->Update();
    EXPECT_EQ(test.engine.nextLevel, LevelIndex::Menu);
    EXPECT_EQ(test.engine.window->uiQueue.size(), 6u);
    menu->Shutdown();
}

TEST_F(MenuLevelTest, ACursorWithoutATransformHoversNothing) {
    // Init is left out, so this bare object is the level's only cursor. Update has to cope with
    // the absent transform both when it follows the mouse and when it tests the buttons.
    menu->cursor = new GameObject();
    menu->inputManager->mouseX = 900;
    menu->inputManager->mouseY = 768 - 600;
    test.engine.inputDevices->mouseState.rgbButtons[0] = 0x80;
    menu->Update();
    EXPECT_EQ(test.engine.nextLevel, LevelIndex::Menu);
    EXPECT_EQ(test.engine.window->uiQueue.size(), 6u);
    menu->Shutdown();
    // Shutdown also takes care of a cursor that Init didn't make, so the test doesn't delete it.
    EXPECT_EQ(menu->cursor, nullptr);
}

}  // namespace
