#pragma once
// An engine for tests: the registry, the input devices and an uncreated
// dxWindow (its resolution fields only), with three plain or given levels
// and no window, sound or network. Published in gEngine while it lives.
#include <memory>
#include <string>

#include "core/Engine.h"
#include "core/Level.h"

namespace testing_support {

class TestEngine {
public:
    TestEngine();
    ~TestEngine();
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;

    // Replaces level `index` (taking ownership) and makes it current.
    void SetLevel(int index, Vyk::Core::Level* level);
    // Makes a level current and loads its files and instances, as the loop does.
    Vyk::Core::Level& Enter(int index);
    Vyk::Core::Level& Current() { return *engine.levels[engine.currentLevel]; }
    // The current level, given fresh physics, input and graphics managers as
    // a level file naming all three would.
    Vyk::Core::Level& CurrentWithManagers();

    Engine engine;
};

}  // namespace testing_support
