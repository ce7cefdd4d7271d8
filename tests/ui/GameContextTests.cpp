// The screens' context in the game: what it reads from the engine, the
// level and the window, and what it writes; and the pause and continue
// screens run from the Playing level's own pause step, with the pause key.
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
#include "tests/ui/ExpectedBoxes.h"
#include "tests/ui/ScreenTestSupport.h"
#include "ui/GameScreenContext.h"

namespace {

using Vyk::Object::GameObject;

constexpr auto k1024 = ResolutionClass::R1024x768;

class GameContextTest : public ::testing::Test {
protected:
    GameContextTest() {
        platform::SetClockSource(&clock);
        clock.ms = 5000;
        graphics_testing::ResetGraphicsGlobals();
        soundkit::testing::ClearCalls();
        soundkit::testing::RecordCalls(true);
        test.engine.audio = new AudioManager();
        playing = new Vyk::Core::Playing("playing");
        test.SetLevel(LevelIndex::Playing, playing);
        test.engine.currentLevel = test.engine.nextLevel = LevelIndex::Playing;
        test.CurrentWithManagers();
    }
    ~GameContextTest() override {
        soundkit::testing::RecordCalls(false);
        soundkit::testing::ClearCalls();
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

    // The screens' images, known by name.
    void AddImages() { ui_testing::AddScreenImages(); }
    // The pause key, as its binding calls it.
    void PauseKey() {
        test.engine.pauseCooldown = test.engine.pauseCooldownLimit;
        std::string noData;
        behaviours::TogglePause(nullptr, noData);
    }
    // One frame of the level with the mouse at (x, y) in cursor units.
    void Frame(float x, float y, bool down = false) {
        test.engine.window->uiQueue.clear();
        Mouse(x, y, down);
        playing->Update();
    }
    // The screens' images among this frame's quads, in queue order (the
    // buttons' looks are left out).
    std::vector<std::string> QueuedImages() const {
        std::vector<std::string> images;
        for (const DrawItem& item : test.engine.window->uiQueue) {
            if (std::string name = ui_testing::TextureFileName(item.textureHandle); !name.empty()) {
                images.push_back(name);
            }
        }
        return images;
    }

    platform::ManualClock clock;
    testing_support::TestEngine test;
    Vyk::Core::Playing* playing = nullptr;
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

// Which screen a paused frame shows: the continue screen once the last wave
// has been won, the pause menu in every other wave state; either way the
// wave clock stands still.
TEST_F(GameContextTest, ThePauseStepShowsTheContinueScreenOnlyAfterTheLastWave) {
    AddImages();
    AddCursor();
    struct Row {
        const char* name;
        int gameState;  // at the start of the frame
        int waveState;
        const char* background;
    };
    const Row rows[] = {
        {"paused, wave cleared", GameState::Paused, WaveState::WaveCleared, "UI_Pause.png"},
        {"paused, banner", GameState::Paused, WaveState::Banner, "UI_Pause.png"},
        {"paused, next wave", GameState::Paused, WaveState::NextWave, "UI_Pause.png"},
        {"paused, spawning", GameState::Paused, WaveState::Spawning, "UI_Pause.png"},
        {"paused, won", GameState::Paused, WaveState::Won, "UI_continue_menu.png"},
        // The twenty-sixth wave ends in this frame: the wave manager pauses
        // the game and the same frame shows the continue screen.
        {"last wave ends now", GameState::Running, WaveState::Spawning, "UI_continue_menu.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test.engine.gameState = row.gameState;
        WaveManager& waves = playing->waveManager;
        waves.state = row.waveState;
        waves.wave = 26;
        waves.budget = 0;
        waves.clock.paused = 0;
        Frame(0, 0);
        EXPECT_EQ(test.engine.gameState, GameState::Paused);
        const std::vector<std::string> images = QueuedImages();
        ASSERT_FALSE(images.empty());
        EXPECT_EQ(images.back(), row.background) << "the wrong screen for this wave state";
        EXPECT_EQ(waves.clock.paused, 1) << "the wave clock runs on while paused";
    }
    delete playing->cursor;
    playing->cursor = nullptr;
}

// The level clock is not paused while the continue screen is up (only the
// pause key pauses it), and playing on does not wind it back: it reads the
// time it had run, the continue screen's time included.
TEST_F(GameContextTest, TheLevelClockGoesOnThroughTheContinueScreen) {
    AddImages();
    AddCursor();
    const CursorPoint resume = hit_boxes::Centre(hit_boxes::kContinueResume, k1024);
    struct Row {
        const char* name;
        bool earlierPause;  // a pause made with the pause key in this game
        bool byKey;         // play goes on by the pause key, not "Pause_Resume"
        int elapsedAfter;
    };
    const Row rows[] = {
        {"Pause_Resume", false, false, 9160},  // the click's 160 ms sleep counts
        {"Pause_Resume after a pause", true, false, 9160},
        {"the pause key", false, true, 9000},
        {"the pause key after a pause", true, true, 9000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test.engine.gameState = GameState::Running;
        playing->levelClock.Restart();
        clock.Advance(3000);
        if (row.earlierPause) {
            PauseKey();
            clock.Advance(1000);  // left out of the level's time
            PauseKey();
        }
        clock.Advance(4000);
        ASSERT_EQ(playing->levelClock.Elapsed(), 7000);

        // The last wave is won: the wave manager pauses the game.
        playing->waveManager.wave = 26;
        playing->waveManager.state = WaveState::Won;
        test.engine.gameState = GameState::Paused;
        Frame(0, 0);
        EXPECT_EQ(QueuedImages(), std::vector<std::string>{"UI_continue_menu.png"});
        clock.Advance(2000);
        if (row.byKey) {
            PauseKey();
        } else {
            test.engine.pauseCooldown = test.engine.pauseCooldownLimit;
            Frame(resume.x, resume.y, true);
        }
        EXPECT_EQ(test.engine.gameState, GameState::Running);
        EXPECT_EQ(playing->waveManager.state, WaveState::WaveCleared);
        EXPECT_EQ(playing->levelClock.paused, 0);
        EXPECT_EQ(playing->levelClock.Elapsed(), row.elapsedAfter)
            << "the level's time did not go on from where it stood";
    }
    delete playing->cursor;
    playing->cursor = nullptr;
}

// The pause key on the continue screen plays on as "Pause_Resume" does: the
// next running frame announces the first wave of the next cycle.
TEST_F(GameContextTest, ThePauseKeyOnTheContinueScreenPlaysOnIntoTheNextCycle) {
    AddImages();
    AddCursor();
    playing->waveManager.wave = 26;
    playing->waveManager.state = WaveState::Won;
    test.engine.gameState = GameState::Paused;
    Frame(0, 0);
    ASSERT_EQ(QueuedImages(), std::vector<std::string>{"UI_continue_menu.png"});
    PauseKey();
    EXPECT_EQ(test.engine.gameState, GameState::Running);
    std::vector<TextItem>& messages = test.engine.window->messages;
    messages.clear();
    Frame(0, 0);
    EXPECT_TRUE(test.engine.window->uiQueue.empty());  // no screen any more
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().text, "Alacrity I");
    EXPECT_EQ(playing->waveManager.state, WaveState::Banner);
    delete playing->cursor;
    playing->cursor = nullptr;
}

// A pause ended by the pause key leaves the pause menu's screen, page or
// question where it was: the next pause opens on it.
TEST_F(GameContextTest, ThePauseKeyLeavesTheOpenScreenForTheNextPause) {
    AddImages();
    AddCursor();
    using hit_boxes::Centre;
    struct Row {
        const char* name;
        std::vector<CursorPoint> clicks;  // from the root, one frame each
        std::vector<std::string> images;  // of the next pause's first frame
    };
    const Row rows[] = {
        {"options",
         {Centre(hit_boxes::kPauseOptions, k1024)},
         {"UI_resolutions_0.png", "UI_Options-Menu.png"}},
        {"tutorial, third page",
         {Centre(hit_boxes::kPauseTutorial, k1024), Centre(hit_boxes::kNext, k1024),
          Centre(hit_boxes::kNext, k1024)},
         {"UI_tutorial_screen_3.png"}},
        {"credits", {Centre(hit_boxes::kPauseCredits, k1024)}, {"UI_Credits.png"}},
        {"quit question",
         {Centre(hit_boxes::kPauseQuit, k1024)},
         {"are_you_sure.png", "UI_Pause.png"}},
        {"main-menu question",
         {Centre(hit_boxes::kPauseMainMenu, k1024)},
         {"are_you_sure.png", "UI_Pause.png"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test.engine.window->menuState = MenuScreenState{};
        test.engine.gameState = GameState::Running;
        playing->waveManager.state = WaveState::Banner;  // no wave work in between
        playing->waveManager.clock.Restart();
        PauseKey();
        ASSERT_EQ(test.engine.gameState, GameState::Paused);
        for (CursorPoint click : row.clicks) {
            Frame(click.x, click.y, true);
        }
        Frame(0, 0);
        ASSERT_EQ(QueuedImages(), row.images);

        PauseKey();
        ASSERT_EQ(test.engine.gameState, GameState::Running);
        Frame(0, 0);
        PauseKey();
        ASSERT_EQ(test.engine.gameState, GameState::Paused);
        Frame(0, 0);
        EXPECT_EQ(QueuedImages(), row.images) << "the next pause did not open where it was left";
    }
    delete playing->cursor;
    playing->cursor = nullptr;
}

}  // namespace
