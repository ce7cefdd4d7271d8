#pragma once
// The keyboard and the mouse, read once per frame.
#include <cstdint>

class dxWindow;

struct MouseState {
    int32_t lX = 0;
    int32_t lY = 0;
    int32_t lZ = 0;
    uint8_t rgbButtons[4] = {};
};

class InputDevices {
public:
    void Init(dxWindow* window);
    void Poll();
    void Shutdown();

    uint8_t keys[256] = {};
    MouseState mouseState;

private:
    dxWindow* window_ = nullptr;
};
