#include "input/InputDevices.h"

#include <cstring>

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

bool InputDevices::HasFocus() const {
    return windowId != 0 && platform::LiveInput().focusWindowId == windowId;
}

void InputDevices::Poll() {
    if (!window) {
        return;  // never initialised: no device, no input
    }
    if (window->hwnd) {
        windowId = window->hwnd->Id();
    }
    // The state as it is now: the pump of the last frame ran before any
    // sleep that frame made, so a button let go since then reads as up.
    platform::SampleHeldInput();
    UpdateCursorVisibility();

    platform::InputState& live = platform::LiveInput();
    mouseState = MouseState{};
    if (!HasFocus()) {
        // A key or button held when the focus went must not stay down (menu
        // buttons would click every frame); nothing is read in the background.
        std::memset(keys, 0, sizeof keys);
        live.mouseDx = live.mouseDy = live.wheel = 0;
        return;
    }
    mouseState.lX = live.mouseDx;
    mouseState.lY = live.mouseDy;
    mouseState.lZ = live.wheel;
    live.mouseDx = live.mouseDy = live.wheel = 0;
    std::memcpy(keys, live.keys, sizeof keys);
    std::memcpy(mouseState.rgbButtons, live.mouseButtons, sizeof mouseState.rgbButtons);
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
