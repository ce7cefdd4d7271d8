#include "input/InputDevices.h"

#include "graphics/dxWindow.h"
#include "platform/Cursor.h"
#include "platform/InputState.h"
#include "platform/Pad.h"
#include "platform/Window.h"

void InputDevices::Init(dxWindow* gameWindow) {
    window = gameWindow;
    if (window && window->hwnd) {
        windowId = window->hwnd->Id();
    }
    if (!padsStarted_) {
        padsStarted_ = platform::StartPads();
    }
}

namespace {

// Down now, or pressed since the last read: a tap between two polls is seen
// for one poll. Reading takes the press.
uint8_t ReadDown(uint8_t state, bool& pressedSinceRead) {
    const uint8_t down = pressedSinceRead ? uint8_t{0x80} : state;
    pressedSinceRead = false;
    return down;
}

}  // namespace

bool InputDevices::HasFocus() const {
    return windowId != 0 && platform::LiveInput().focusWindowId == windowId;
}

void InputDevices::Poll() {
    if (!window) {
        return;  // never initialised: no device, no input
    }
    // Every event so far counts in this frame; their window messages wait
    // for the engine's update.
    platform::PumpInput();
    if (window->hwnd) {
        windowId = window->hwnd->Id();
    }
    UpdateCursorVisibility();

    platform::InputState& live = platform::LiveInput();
    mouseState = MouseState{};
    const bool focused = HasFocus();
    // A key or button held when the focus went must not stay down (menu
    // buttons would click every frame); nothing is read in the background.
    for (int k = 0; k < 256; ++k) {
        const uint8_t down = ReadDown(live.keys[k], live.keyPressed[k]);
        keys[k] = focused ? down : 0;
    }
    for (int b = 0; b < 4; ++b) {
        const uint8_t down = ReadDown(live.mouseButtons[b], live.buttonPressed[b]);
        mouseState.rgbButtons[b] = focused ? down : 0;
    }
    if (focused) {
        mouseState.lX = live.mouseDx;
        mouseState.lY = live.mouseDy;
        mouseState.lZ = live.wheel;
    }
    live.mouseDx = live.mouseDy = live.wheel = 0;
}

void InputDevices::UpdateCursorVisibility() {
    bool visible = false;
    if (window->presentParams.Windowed) {
        const platform::Rect r = window->hwnd ? window->hwnd->GetWindowRect() : window->windowRect;
        const platform::InputState& live = platform::LiveInput();
        const bool inside = live.cursorX >= r.left && live.cursorX <= r.right &&
                            live.cursorY >= r.top && live.cursorY <= r.bottom;
        visible = !inside;
    }
    // Only a change moves the system's state, so it settles at shown or hidden.
    if (visible != platform::SystemCursorVisible()) {
        platform::SetSystemCursorVisible(visible);
    }
}

void InputDevices::Shutdown() {
    if (padsStarted_) {
        platform::StopPads();
        padsStarted_ = false;
    }
    window = nullptr;
}
