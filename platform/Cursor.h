#pragma once
// The system mouse cursor's visibility over the game window.
namespace platform {

// Starts visible.
bool SystemCursorVisible();
void SetSystemCursorVisible(bool visible);

// Told of every call that changes the visibility (tests count them); null
// for nobody, as in the game.
using CursorObserver = void (*)(bool visible);
void SetCursorObserver(CursorObserver observer);

}  // namespace platform
