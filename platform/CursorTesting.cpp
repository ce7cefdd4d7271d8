#include "platform/CursorTesting.h"

#include "platform/Cursor.h"

namespace platform::cursor_testing {
namespace {

int gChanges = 0;

void CountChange(bool) {
    ++gChanges;
}

// Whoever links this double counts from the start.
[[maybe_unused]] const bool gInstalled = (SetCursorObserver(&CountChange), true);

}  // namespace

int VisibilityChanges() {
    return gChanges;
}

void Reset() {
    SetSystemCursorVisible(true);
    gChanges = 0;
}

}  // namespace platform::cursor_testing
