#pragma once
// The system mouse cursor's visibility over the game window.
namespace platform {

// Starts visible. Each call that changes the visibility counts once.
bool SystemCursorVisible();
void SetSystemCursorVisible(bool visible);

namespace cursor_testing {
int VisibilityChanges();
void Reset();  // visible again, count back to 0
}  // namespace cursor_testing

}  // namespace platform
