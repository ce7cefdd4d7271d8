#include "input/InputDevices.h"

#include <cstring>

#include "platform/InputState.h"

void InputDevices::Init(dxWindow* window) {
    window_ = window;
}

void InputDevices::Poll() {
    if (!window_) {
        return;
    }
    const platform::InputState& live = platform::LiveInput();
    std::memcpy(keys, live.keys, sizeof keys);
    std::memcpy(mouseState.rgbButtons, live.mouseButtons, sizeof mouseState.rgbButtons);
}

void InputDevices::Shutdown() {
    window_ = nullptr;
}
