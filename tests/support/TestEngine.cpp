/*
 * Sets up an engine without calling its Init: the constructor creates the registry, window object,
 * devices and three levels by hand and publishes the engine in gEngine. Level calls depend on
 * currentLevel, so the methods here set it before they load or unload anything.
 */
#include "tests/support/TestEngine.h"

#include "core/ObjectRegistry.h"
#include "graphics/GraphicsManager.h"
#include "graphics/dxWindow.h"
#include "input/InputDevices.h"
#include "input/InputManager.h"
#include "physics/PhysicsManager.h"

namespace testing_support {

TestEngine::TestEngine() {
    gEngine = &engine;
    engine.registry = new ObjectRegistry();
    engine.window = new dxWindow();
    engine.inputDevices = new InputDevices();
    const char* names[] = {"playing", "intro", "menu"};
    for (int i = 0; i < 3; ++i) {
        engine.levels[i] = new Vyk::Core::Level();
        engine.levels[i]->name = names[i];
    }
    engine.currentLevel = engine.nextLevel = LevelIndex::Intro;
}

TestEngine::~TestEngine() {
    // Objects must leave while their level is current.
    for (int i = 0; i < 3; ++i) {
        // A slot can be empty, because SetLevel stores whatever pointer it is given.
        if (engine.levels[i]) {
            engine.currentLevel = i;
            engine.levels[i]->Unload();
        }
    }
    engine.Shutdown();
    gEngine = nullptr;
}

void TestEngine::SetLevel(int index, Vyk::Core::Level* level) {
    // currentLevel names the slot only while its old level unloads, then gets its previous value
    // back. The old level is deleted, so the new pointer must be a different one.
    int previous = engine.currentLevel;
    engine.currentLevel = index;
    if (engine.levels[index]) {
        engine.levels[index]->Unload();
    }
    delete engine.levels[index];
    engine.levels[index] = level;
    engine.currentLevel = previous;
}

Vyk::Core::Level& TestEngine::Enter(int index) {
    engine.currentLevel = engine.nextLevel = index;
    Vyk::Core::Level& level = *engine.levels[index];
    level.Load();
    level.LoadInstances();
    return level;
}

Vyk::Core::Level& TestEngine::CurrentWithManagers() {
    Vyk::Core::Level& level = Current();
    // Meant for a level that has no managers yet, since the three pointers are simply overwritten.
    level.physicsManager = new PhysicsManager();
    level.inputManager = new InputManager(engine.inputDevices);
    level.graphicsManager = new GraphicsManager();
    return level;
}

}  // namespace testing_support
