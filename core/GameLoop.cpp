// The level loop and one frame.
#include "core/Engine.h"
#include "core/Level.h"
#include "graphics/GraphicsManager.h"
#include "graphics/dxWindow.h"
#include "input/InputDevices.h"
#include "input/InputManager.h"

int WinMain() {
    Engine engine;
    gEngine = &engine;
    engine.Init();
    RunLevelLoop(engine);
    engine.Shutdown();
    gEngine = nullptr;
    return -1;
}

void RunLevelLoop(Engine& engine) {
    while (engine.nextLevel != engine.quitLevel) {
        if (engine.nextLevel < 0 || engine.nextLevel > 2) {
            break;  // only the three levels and quit are ever requested
        }
        engine.currentLevel = engine.nextLevel;
        Vyk::Core::Level* level = engine.levels[engine.currentLevel];
        if (!level) {
            break;
        }
        level->Load();
        level->LoadInstances();
        level->Init();
        while (engine.nextLevel == engine.currentLevel) {
            RunFrame(engine);
        }
        level->Shutdown();
        level->Unload();
        engine.player = nullptr;
    }
}

void RunFrame(Engine& engine) {
    engine.frameClock.Restart();
    if (engine.inputDevices) {
        engine.inputDevices->Poll();
    }
    if (Vyk::Core::Level* level = CurrentLevel(); level && level->inputManager) {
        level->inputManager->Update();
    }
    engine.Update();
    if (engine.nextLevel == engine.currentLevel) {
        Vyk::Core::Level* level = CurrentLevel();
        bool quit = false;
        if (level && level->graphicsManager) {
            quit = level->graphicsManager->Draw();
        } else {
            // A level without graphics still ends on Escape or a closed window.
            quit = engine.window && engine.window->quitRequested;
        }
        if (quit) {
            engine.nextLevel = engine.quitLevel;
        }
    }
    gFrameTimeMs = engine.frameClock.Lap();
}
