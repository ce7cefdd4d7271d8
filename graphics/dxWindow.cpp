#include "graphics/dxWindow.h"

#include <epoxy/gl.h>

#include "core/Engine.h"
#include "core/Level.h"
#include "platform/KeyCodes.h"

dxWindow::dxWindow() {
    if (Vyk::Core::Level* level = CurrentLevel()) {
        level->cursor = nullptr;
    }
}

dxWindow::~dxWindow() {
    Destroy();
}

platform::Window* dxWindow::CreateGameWindow() {
    if (!platform::Window::RegisterClass()) {
        lastError = "RegisterClassEx failed";
        return nullptr;
    }
    classRegistered_ = true;
    hwnd = platform::Window::Create("Quillfen", resolutionWidth, resolutionHeight,
                                    [this](const platform::WindowMessage& m) { HandleMessage(m); });
    if (!hwnd) {
        lastError = "CreateWindowEx failed";
        platform::Window::UnregisterClass();
        classRegistered_ = false;
        return nullptr;
    }
    platform::DisplayMode desktop;
    if (platform::Window::DesktopMode(desktop)) {
        desktopWidth = static_cast<uint32_t>(desktop.width);
        desktopHeight = static_cast<uint32_t>(desktop.height);
    }
    if (!hwnd->CreateGLContext() || !hwnd->MakeCurrent()) {
        lastError = "CreateDevice failed";
        Destroy();
        return nullptr;
    }
    presentParams = {resolutionWidth, resolutionHeight, true, 0};
    hwnd->SetPosition(225, 50);
    return hwnd.get();
}

void dxWindow::HandleMessage(const platform::WindowMessage& message) {
    switch (message.kind) {
        case platform::MessageKind::KeyDown:
            if (message.key == platform::key::Escape) {
                quitRequested = true;
            }
            break;
        case platform::MessageKind::Destroy:
            quitRequested = true;
            break;
        case platform::MessageKind::Activate:
            active = message.active;
            break;
        case platform::MessageKind::Maximized:
            break;
    }
}

bool dxWindow::DrawFrame() {
    if (!hwnd || !hwnd->IsWindow()) {
        return quitRequested;
    }
    hwnd->MakeCurrent();
    glViewport(0, 0, resolutionWidth, resolutionHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return Present();
}

bool dxWindow::Present() {
    if (hwnd && hwnd->IsWindow()) {
        hwnd->SwapBuffers();
    }
    return quitRequested;
}

void dxWindow::Destroy() {
    if (hwnd) {
        hwnd->DestroyWindow();
        hwnd.reset();
    }
    if (classRegistered_) {
        platform::Window::UnregisterClass();
        classRegistered_ = false;
    }
}
