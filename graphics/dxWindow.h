#pragma once
// The game window and its drawing device.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Window.h"

// The parameters of device creation and of every reset.
struct PresentParameters {
    int BackBufferWidth = 0;
    int BackBufferHeight = 0;
    bool Windowed = true;
    int RefreshRate = 0;
};

class dxWindow {
public:
    dxWindow();
    ~dxWindow();
    dxWindow(const dxWindow&) = delete;
    dxWindow& operator=(const dxWindow&) = delete;

    // Creates the window and its device; null on failure (see lastError).
    platform::Window* CreateGameWindow();
    void HandleMessage(const platform::WindowMessage& message);
    // Draws one frame and presents it; returns quitRequested.
    bool DrawFrame();
    bool Present();
    void Destroy();

    float offsetX = 0.0f;
    float offsetY = 0.0f;
    PresentParameters presentParams;
    uint32_t desktopWidth = 0;
    uint32_t desktopHeight = 0;
    uint32_t designWidth = 1024;
    uint32_t designHeight = 768;
    std::unique_ptr<platform::Window> hwnd;
    std::string lastError;
    int resolutionWidth = 1024;
    int resolutionHeight = 768;
    bool quitRequested = false;
    bool active = false;
    bool deviceLost = false;
    int windowX = 0;
    int windowY = 0;
    platform::Rect windowRect;

private:
    bool classRegistered_ = false;
};
