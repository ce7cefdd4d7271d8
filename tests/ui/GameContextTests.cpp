// The screens' context in the game: what it reads from the engine, the
// level and the window, and what it writes; and the pause and continue
// screens run from a Playing level's pause step.
#include <gtest/gtest.h>

#include "audio/AudioEvents.h"
#include "audio/AudioManager.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "gameplay/Playing.h"
#include "graphics/ResourceManager.h"
#include "input/Behaviours.h"
#include "input/InputDevices.h"
#include "input/InputManager.h"
#include "platform/Clock.h"
#include "platform/soundkit/SoundKitTesting.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/TestEngine.h"
#include "ui/GameScreenContext.h"

namespace {

using Vyk::Object::GameObject;

// A Playing level with only its pause step: the cursor follows the mouse,
// and a paused frame runs the continue screen after the last wave, else the
// pause menu, then holds the wave clock.
class PausingLevel : public Vyk::Core::Playing {
public:
    PausingLevel() : Playing("playing") {}
    void Update() override {
        // The cursor moves before the screens run, so a click is judged against this frame's mouse
        // position. The tests below set the mouse and expect a single Update to act on it.
        MoveToMouse(cursor);
        if (gEngine->gameState == GameState::Paused) {
            if (waveManager.state == WaveState::Won) {
                gEngine->window->ContinueMenu();
            } else {
                gEngine->window->PauseMenu();
            }
            // This also runs in the frame where the menu above has just set the state back to
            // Running, because the state is tested once, before the menu is called.
            waveManager.PauseClock();
        }
    }
};

class GameContextTest : public ::testing::Test {
protected:
    GameContextTest() {
        // The members are already built at this point, so the test engine was made before the
        // manual clock took over. From here on time moves only when a test advances it or the code
        // under test sleeps.
        platform::SetClockSource(&clock);
        clock.ms = 5000;
        graphics_testing::ResetGraphicsGlobals();
        soundkit::testing::ClearCalls();
        // The list is emptied before recording starts, so calls left by an earlier test can't show
        // up. A call recorded during the rest of the set-up would show in the exact list that the
        // sound check compares.
        soundkit::testing::RecordCalls(true);
        test.engine.audio = new AudioManager();
        playing = new PausingLevel();
        test.SetLevel(LevelIndex::Playing, playing);
        // Both indices name the same level, so no level change is pending when a test begins.
        test.engine.currentLevel = test.engine.nextLevel = LevelIndex::Playing;
        test.CurrentWithManagers();
    }
    ~GameContextTest() override {
        soundkit::testing::RecordCalls(false);
        soundkit::testing::ClearCalls();
        // The clock source points at a member of this fixture, so it has to be dropped here,
        // before the members are destroyed.
        platform::SetClockSource(nullptr);
    }

    // Hands the level a raw cursor object, with a transform unless told otherwise. The tests that
    // use it delete the cursor themselves and clear the level's pointer.
    GameObject* AddCursor(bool transform = true) {
        auto* cursor = new GameObject();
        if (transform) {
            cursor->components["transform"] = new Vyk::Object::Transform();
        }
        playing->cursor = cursor;
        return cursor;
    }
    // The mouse where MoveToMouse puts the cursor at (x, y) at 1024 x 768.
    void Mouse(float x, float y, bool down) {
        playing->inputManager->mouseX = x;
        // The mouse counts y from the top and the cursor from the bottom: a cursor y of 460 needs
        // a mouse y of 308, which MoveToMouse turns back into 460.
        playing->inputManager->mouseY = 768.0f - y;
        test.engine.inputDevices->mouseState.rgbButtons[0] = down ? 0x80 : 0x00;
    }

    platform::ManualClock clock;
    testing_support::TestEngine test;
    PausingLevel* playing = nullptr;
};

TEST_F(GameContextTest, ReadsTheCursorTheButtonAndTheWindow) {
    dxWindow& window = *test.engine.window;
    GameScreenContext context(window);
    // With no cursor object, and then with one that lacks a transform, there must be no position
    // at all. A fallback such as (0, 0) would count as a real point.
    EXPECT_FALSE(context.Cursor().has_value());
    GameObject* cursor = AddCursor(false);
    EXPECT_FALSE(context.Cursor().has_value());
    cursor->components["transform"] = new Vyk::Object::Transform();
    cursor->GetTransform()->xPosition = 12;
    cursor->GetTransform()->yPosition = 34;
    ASSERT_TRUE(context.Cursor().has_value());
    EXPECT_EQ(context.Cursor()->x, 12.0f);
    EXPECT_EQ(context.Cursor()->y, 34.0f);
    delete cursor;
    playing->cursor = nullptr;

    // Only the high bit of the button byte means pressed: 0x7F has all the other bits set and
    // still reads as up, while 0xFF reads as down.
    for (auto [byte, down] : {std::pair{0x80, true}, {0x7F, false}, {0xFF, true}, {0x00, false}}) {
        test.engine.inputDevices->mouseState.rgbButtons[0] = static_cast<uint8_t>(byte);
        EXPECT_EQ(context.LeftButtonDown(), down) << byte;
    }

    window.resolutionWidth = 1680;
    window.resolutionHeight = 1050;
    window.presentParams.Windowed = true;
    EXPECT_EQ(context.Class(), ResolutionClass::R1680x1050);
    EXPECT_TRUE(context.Windowed());
    context.SetResolution(false, 1360, 768);
    EXPECT_EQ(context.Class(), ResolutionClass::R1360x768);
    EXPECT_FALSE(window.presentParams.Windowed);
    // 168 is half of the 336 pixels by which a width of 1360 exceeds 1024.
    EXPECT_EQ(window.offsetX, 168.0f);
}

TEST_F(GameContextTest, WritesTheEngineTheSoundsTheClockAndTheQueue) {
    dxWindow& window = *test.engine.window;
    GameScreenContext context(window);
    // These accessors return references, so assigning to the call writes straight into the
    // engine's own fields. HoverArmed and Muted below work the same way on the audio manager.
    context.NextLevel() = LevelIndex::Menu;
    context.GameState() = GameState::Paused;
    EXPECT_EQ(test.engine.nextLevel, LevelIndex::Menu);
    EXPECT_EQ(test.engine.gameState, GameState::Paused);
    EXPECT_EQ(context.QuitLevel(), LevelIndex::Quit);
    test.engine.pauseCooldown = 7;
    EXPECT_EQ(context.PauseCooldown(), 7);
    EXPECT_EQ(context.PauseCooldownLimit(), 30);
    context.HoverArmed() = 0;
    context.Muted() = 1;
    EXPECT_EQ(test.engine.audio->cueArmed[1], 0);
    EXPECT_EQ(test.engine.audio->optionFlag, 1);

    context.PostEvent(EventMenuHover, SoundObjectUI);
    // Comparing the whole list also proves that the event is posted just once.
    EXPECT_EQ(soundkit::testing::Calls(), std::vector<std::string>{"PostEvent 0x7F7FE312 105"});
    context.Sleep(160);
    // On the manual clock a sleep of 160 takes the time from 5000 to 5160 without any real
    // waiting.
    EXPECT_EQ(clock.ms, 5160u);

    graphics_testing::AddSizedTexture("Menu.png", 8, 8);
    gTextureManager.names["Menu.png"] = 0;
    EXPECT_EQ(context.TextureHandle("Menu.png"), 0);
    // The four numbers are two opposite corners, not a corner and a size: 0.75 and 1.5 arrive
    // unchanged in vertex 3. The 1.5 also shows that nothing is clamped to 1.
    context.Queue(0, {0.25f, 0.5f, 0.75f, 1.5f});
    ASSERT_EQ(window.uiQueue.size(), 1u);
    const DrawItem& item = window.uiQueue.back();
    EXPECT_EQ(item.textureHandle, 0);
    EXPECT_EQ(item.animation, nullptr);
    EXPECT_EQ(item.vertices[0].x, 0.25f);
    EXPECT_EQ(item.vertices[0].y, 0.5f);
    EXPECT_EQ(item.vertices[3].x, 0.75f);
    EXPECT_EQ(item.vertices[3].y, 1.5f);
    EXPECT_EQ(item.vertices[0].colour, 0xFFFFFFFFu);
}

TEST_F(GameContextTest, ThePlayingHooksReachThePlayingLevelWhateverIsCurrent) {
    GameScreenContext context(*test.engine.window);
    playing->levelClock.Pause();
    playing->waveManager.state = WaveState::Won;
    test.engine.currentLevel = LevelIndex::Menu;
    clock.Advance(100);
    context.ResumeLevelClock();
    context.SetWaveState(WaveState::WaveCleared);
    EXPECT_EQ(playing->levelClock.paused, 0);
    // The level clock restarts at the moment of the resume, 5000 + 100 = 5100.
    EXPECT_EQ(playing->levelClock.start, static_cast<int>(clock.ms));
    EXPECT_EQ(playing->waveManager.state, WaveState::WaveCleared);

    // A level table without a Playing level: nothing to act on.
    test.SetLevel(LevelIndex::Playing, new Vyk::Core::Level());
    // There is nothing to compare here; the two calls only have to return when the slot holds a
    // plain Level.
    context.ResumeLevelClock();
    context.SetWaveState(WaveState::Won);
}

TEST_F(GameContextTest, ThePauseMenuResumesAPauseMadeWithThePauseKey) {
    AddCursor();
    test.engine.pauseCooldown = 30;
    std::string noData;
    behaviours::TogglePause(nullptr, noData);
    ASSERT_EQ(test.engine.gameState, GameState::Paused);
    ASSERT_EQ(playing->levelClock.paused, 1);
    soundkit::testing::ClearCalls();

    // Straight away the cooldown holds the resume back; the click still sounds.
    Mouse(512, 460, true);
    playing->Update();
    EXPECT_EQ(test.engine.gameState, GameState::Paused);
    EXPECT_EQ(playing->waveManager.clock.paused, 1);
    EXPECT_EQ(test.engine.window->uiQueue.size(), 7u);
    test.engine.window->uiQueue.clear();

    // The counter is set to its limit by hand, in place of the frames that would raise it, so the
    // same held click can now resume.
    test.engine.pauseCooldown = 30;
    clock.Advance(1000);
    playing->Update();
    EXPECT_EQ(test.engine.gameState, GameState::Running);
    EXPECT_EQ(playing->levelClock.paused, 0);
    // The start is compared with the clock as it stands after the whole frame, so any sleep within
    // the click has to come before the resume.
    EXPECT_EQ(playing->levelClock.start, static_cast<int>(clock.ms));
    const std::vector<std::string> calls = soundkit::testing::Calls();
    ASSERT_FALSE(calls.empty());
    // Only the last call is compared, since the frame may post other sounds before it.
    EXPECT_EQ(calls.back(), "PostEvent 0x65631B16 100");
    delete playing->cursor;
    playing->cursor = nullptr;
}

TEST_F(GameContextTest, TheContinueScreenFollowsTheLastWave) {
    AddCursor();
    test.engine.gameState = GameState::Paused;
    playing->waveManager.state = WaveState::Won;
    test.engine.pauseCooldown = 30;
    Mouse(510, 230, true);
    playing->Update();
    EXPECT_EQ(test.engine.gameState, GameState::Running);
    // Leaving Won matters: Update picks the continue screen only in that state, so the next pause
    // shows the pause menu instead.
    EXPECT_EQ(playing->waveManager.state, WaveState::WaveCleared);
    EXPECT_EQ(playing->levelClock.paused, 0);
    // The continue screen's three quads.
    EXPECT_EQ(test.engine.window->uiQueue.size(), 3u);
    delete playing->cursor;
    playing->cursor = nullptr;
}

}  // namespace
