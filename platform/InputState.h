#pragma once
// The layer's own keyboard and mouse state, fed by the events the message
// pump sees (so events pushed by tests count like real ones).
#include <cstdint>

namespace platform {

struct InputState {
    uint8_t keys[256] = {};        // by DirectInput key code; 0x80 while down
    uint8_t mouseButtons[4] = {};  // left, right, middle, X1; 0x80 while down
    // Set by a press, cleared when the devices read the state: a key or
    // button pressed and released between two reads still reads down once.
    bool keyPressed[256] = {};
    bool buttonPressed[4] = {};
    int32_t mouseDx = 0;  // relative motion since the last TakeMouseMotion
    int32_t mouseDy = 0;
    int32_t wheel = 0;
    int cursorX = 0;  // cursor position in screen pixels
    int cursorY = 0;
    uint32_t focusWindowId = 0;  // SDL id of the window with the keyboard focus, 0 for none
};

InputState& LiveInput();
void ResetLiveInput();

}  // namespace platform
