/*
 * Lets tests fail start-up steps and count live windows and contexts, through hooks that are
 * installed during static initialization.
 */
#include "platform/WindowTesting.h"

#include "platform/WindowHooks.h"

namespace platform::window_testing {
namespace {

Faults gFaults;
int gLiveWindows = 0;
int gLiveContexts = 0;

// Reads and clears in one go, so a fault hits a single attempt and the retry goes through.
bool TakeFault(bool& fault) {
    const bool fails = fault;
    fault = false;
    return fails;
}

class TestHooks final : public WindowHooks {
public:
    bool Fails(WindowStep step) override {
        switch (step) {
            case WindowStep::Register:
                return TakeFault(gFaults.failRegister);
            case WindowStep::Create:
                return TakeFault(gFaults.failCreate);
            case WindowStep::Context:
                return TakeFault(gFaults.failContext);
        }
        return false;
    }
    void Counted(WindowStep step, int change) override {
        (step == WindowStep::Context ? gLiveContexts : gLiveWindows) += change;
    }
};

// Whoever links these doubles gets them in the window layer from the start.
TestHooks gHooks;
// The comma expression installs the hooks as a side effect; gHooks is defined above it and so is
// constructed first.
[[maybe_unused]] const bool gInstalled = (SetWindowHooks(&gHooks), true);

}  // namespace

Faults& NextFaults() {
    return gFaults;
}
int LiveWindows() {
    return gLiveWindows;
}
int LiveContexts() {
    return gLiveContexts;
}

}  // namespace platform::window_testing
