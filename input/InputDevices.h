#pragma once
// The keyboard and the mouse, read once per frame, and the system cursor's
// visibility over the game window.
#include <cstdint>

class dxWindow;

struct MouseState {
    int32_t lX = 0;  // relative motion since the last poll
    int32_t lY = 0;
    int32_t lZ = 0;              // wheel
    uint8_t rgbButtons[4] = {};  // left, right, middle, X1; bit 7 while down
};

class InputDevices {
public:
    // Binds the devices to the game window and starts the pads.
    void Init(dxWindow* window);
    // Takes every pending platform event into the input state, then sets
    // the cursor visibility and reads the key and button state. A key or
    // button pressed and released since the last poll reads down for this
    // one. While the game window lacks the focus every key and button reads
    // as up.
    void Poll();
    void Shutdown();

    // The game window has the keyboard focus.
    bool HasFocus() const;

    uint8_t keys[256] = {};  // by DirectInput key code; bit 7 while down
    MouseState mouseState;
    dxWindow* window = nullptr;  // not owned
    // The platform id of the game window: taken from the window at each poll;
    // tests without a real window set it directly.
    uint32_t windowId = 0;

private:
    void UpdateCursorVisibility();
    bool padsStarted_ = false;
};
