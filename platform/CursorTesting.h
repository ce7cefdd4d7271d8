#pragma once
// Test double of the cursor's visibility, on its observer (Cursor.h),
// linked only into tests.
namespace platform::cursor_testing {

// Calls that changed the visibility since the last Reset.
int VisibilityChanges();
void Reset();  // visible again, count back to 0

}  // namespace platform::cursor_testing
