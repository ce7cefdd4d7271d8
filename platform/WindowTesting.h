#pragma once
// Test doubles of the window layer, on its hooks (WindowHooks.h), linked
// only into tests: make the next start-up steps fail, and count what was made.
namespace platform::window_testing {

struct Faults {
    bool failRegister = false;
    bool failCreate = false;
    bool failContext = false;
};
// Each fault set here fails the next attempt of its step, then clears.
Faults& NextFaults();
int LiveWindows();
int LiveContexts();

}  // namespace platform::window_testing
