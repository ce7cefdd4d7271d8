// The level loop and one frame.
#include "core/Engine.h"
#include "core/Level.h"
#include "graphics/GraphicsManager.h"
#include "graphics/dxWindow.h"
#include "input/InputDevices.h"
#include "input/InputManager.h"

int WinMain() {
    Engine engine;
    // Set before Init and cleared after Shutdown, because object destructors reach the registry
    // and the player pointer through it.
    gEngine = &engine;
    engine.Init();
    RunLevelLoop(engine);
    engine.Shutdown();
    gEngine = nullptr;
    return -1;
}

void RunLevelLoop(Engine& engine) {
    while (engine.nextLevel != engine.quitLevel) {
        if (!EnterLevel(engine)) {
            break;
        }
        // Frames repeat until something changes nextLevel; requesting the level already running
        // therefore changes nothing.
        while (engine.nextLevel == engine.currentLevel) {
            RunFrame(engine);
        }
        LeaveLevel(engine);
    }
}

bool EnterLevel(Engine& engine) {
    if (engine.nextLevel < 0 || engine.nextLevel > 2) {
        return false;  // only the three levels and quit are ever requested
    }
    engine.currentLevel = engine.nextLevel;
    Vyk::Core::Level* level = engine.levels[engine.currentLevel];
    // A false return ends the level loop without LeaveLevel, so nothing may be loaded before this
    // check.
    if (!level) {
        return false;
    }
    // The order matters: Load brings in managers and archetypes, LoadInstances the starting
    // objects, and Init then runs on a filled level.
    level->Load();
    level->LoadInstances();
    level->Init();
    return true;
}

void LeaveLevel(Engine& engine) {
    const int current = engine.currentLevel;
    if (Vyk::Core::Level* level = current >= 0 && current <= 2 ? engine.levels[current] : nullptr) {
        // Shutdown runs while the objects and managers still exist; Unload then deletes them.
        level->Shutdown();
        level->Unload();
    }
    engine.player = nullptr;
}

void RunFrame(Engine& engine) {
    engine.frameClock.Restart();
    UpdateFrame(engine);
    if (engine.nextLevel == engine.currentLevel) {
        DrawFrame(engine);
    }
    // The window shows by the end of the first frame, drawn or not: hidden,
    // it would take no key and no close, and nothing could end the game.
    if (engine.window && !engine.window->IsShown()) {
        engine.window->PresentBlack();
    }
    gFrameTimeMs = engine.frameClock.Lap();
}

void UpdateFrame(Engine& engine) {
    // Devices are polled first, so the input manager and the engine update both run after this
    // frame's poll.
    if (engine.inputDevices) {
        engine.inputDevices->Poll();
    }
    if (Vyk::Core::Level* level = CurrentLevel(); level && level->inputManager) {
        level->inputManager->Update();
    }
    engine.Update();
}

void DrawFrame(Engine& engine) {
    Vyk::Core::Level* level = CurrentLevel();
    bool quit = false;
    if (level && level->graphicsManager) {
        quit = level->graphicsManager->Draw();
    } else if (engine.window) {
        // A level without graphics shows black. Its present holds the loop to
        // the display's refresh as every frame's does, and Escape or a closed
        // window still end the game.
        quit = engine.window->PresentBlack();
    }
    if (quit) {
        engine.nextLevel = engine.quitLevel;
    }
}
