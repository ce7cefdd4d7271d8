// The window object itself: construction, the window and its messages, the
// standard transforms, presenting a frame, text and destruction.
#include "graphics/dxWindow.h"

#include "core/Engine.h"
#include "core/Level.h"
#include "graphics/AnimationInstance.h"
#include "graphics/Texture.h"
#include "platform/KeyCodes.h"
#include "ui/Intro.h"

// Brings up the window, driver and device in that order, sets the camera and blending state, shows
// finished frames and tears it all down. Closing is cooperative: window messages and a present
// that cannot be recovered only set quitRequested, which Present and PresentBlack hand back to
// their caller. Both of those go through SwapFrame, so showing the window and handling a lost
// device happen in one place. Destroy serves a failed start-up as well as the destructor, so it
// has to cope with a half-built window and with being run twice.
bool gFirstFrameLoadPending = true;
// Consumed once by EndScene, which puts two full-size pictures at the front of uiQueue; the queue
// is drawn from the back, so they land on top of what was queued before.
bool gLoadingScreenPending = true;

dxWindow::dxWindow() {
    // A reference to the pointer, so the new object is stored in the array itself; the destructor
    // deletes these.
    for (AnimationInstance*& player : menuButtons.players) {
        player = new AnimationInstance();
    }
    if (Vyk::Core::Level* level = CurrentLevel()) {
        level->cursor = nullptr;
    }
}

dxWindow::~dxWindow() {
    for (AnimationInstance*& player : menuButtons.players) {
        delete player;
        player = nullptr;
    }
    Destroy();
    uiQueue.clear();
}

platform::Window* dxWindow::CreateGameWindow() {
    if (!platform::Window::RegisterClass()) {
        lastError = "RegisterClassEx failed";
        return nullptr;
    }
    classRegistered_ = true;
    // The handler captures this, so the dxWindow must stay at the same address while the window
    // can deliver messages.
    hwnd = platform::Window::Create("Quillfen", resolutionWidth, resolutionHeight,
                                    [this](const platform::WindowMessage& m) { HandleMessage(m); });
    if (!hwnd) {
        lastError = "CreateWindowEx failed";
        platform::Window::UnregisterClass();
        // Cleared so that a later Destroy does not unregister the class a second time.
        classRegistered_ = false;
        return nullptr;
    }
    hwnd->SetMaximizable(true);  // the creation style has a maximise box
    hwnd->SetIconFromFile("Assets/Art/Quillfen_Icon.png");

    d3d = gl::CreateDriver(GameSizes()).release();
    if (!d3d) {
        lastError = "Direct3DCreate9 failed";
        return nullptr;
    }
    gl::DisplayMode desktop;
    // If the query fails, the desktop size keeps its earlier values, and FullScreenSize below
    // works from those.
    if (d3d->GetAdapterDisplayMode(desktop) == gl::kOk) {
        desktopWidth = static_cast<uint32_t>(desktop.width);
        desktopHeight = static_cast<uint32_t>(desktop.height);
    }
    if (!InitDirect3D(static_cast<unsigned>(resolutionWidth),
                      static_cast<unsigned>(resolutionHeight))) {
        Destroy();
        return nullptr;
    }
    hwnd->SetPosition(225, 50);
    hwnd->SetClientSize(resolutionWidth, resolutionHeight);

    int width = 0, height = 0;
    FullScreenSize(desktopWidth, desktopHeight, width, height);
    SetResolution(false, static_cast<float>(width), static_cast<float>(height));
    // hwnd keeps ownership; the returned pointer dies when Destroy resets it.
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
        case platform::MessageKind::Maximized:
            // Only a window that still has its maximise box can be maximised.
            if (hwnd && hwnd->IsMaximizable()) {
                ToggleFullScreen();
            }
            break;
        case platform::MessageKind::Activate:
            active = message.active;
            break;
    }
}

void dxWindow::SetupTransforms() {
    if (!device) {
        return;
    }
    // Cast before dividing: as integers 1920 / 1080 would give 1 instead of about 1.78.
    const float aspect = static_cast<float>(presentParams.BackBufferWidth) /
                         static_cast<float>(presentParams.BackBufferHeight);
    // The angle is 60 degrees from bottom to top. With the eye 672 units away, the plane z = 0
    // shows 2 x 672 x tan 30 degrees, about 776 units, which the 780-unit lighting quad just
    // covers. LightingCoversTarget and camPos in LightingPass repeat these figures, so change them
    // together.
    projection = gl::Matrix::PerspectiveFovLH(1.0471976f, aspect, 0.1f, 1000.0f);
    device->SetTransform(gl::TransformKind::Projection, projection);
    view = gl::Matrix::LookAtLH({0.0f, 0.0f, -672.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    device->SetTransform(gl::TransformKind::View, view);
    device->SetRenderState(gl::RenderState::Lighting, 0);
    device->SetRenderState(gl::RenderState::AlphaTestEnable, 1);
    device->SetRenderState(gl::RenderState::AlphaRef, 0x8F);
    // With the reference 0x8F, pixels whose alpha is below 143 of 255 are dropped before blending.
    device->SetRenderState(gl::RenderState::AlphaFunc,
                           static_cast<uint32_t>(gl::Compare::GreaterEqual));
    device->SetRenderState(gl::RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(gl::RenderState::SrcBlend, static_cast<uint32_t>(gl::Blend::SrcAlpha));
    device->SetRenderState(gl::RenderState::DestBlend,
                           static_cast<uint32_t>(gl::Blend::InvSrcAlpha));
    SetViewportToResolution();
}

void dxWindow::SetViewportToResolution() {
    if (device) {
        device->SetViewport({0, 0, resolutionWidth, resolutionHeight, 0.0f, 1.0f});
    }
}

bool dxWindow::Present() {
    SwapFrame();
    if (gFirstFrameLoadPending) {
        // Cleared before the loading starts, so a Present reached from inside it would not load
        // the lists again.
        gFirstFrameLoadPending = false;
        LoadTextureList("Assets.txt");
        LoadAnimationList("Animations.txt");
        // The splash sequence starts once everything has loaded.
        auto* intro =
            gEngine ? dynamic_cast<Vyk::Core::Intro*>(gEngine->levels[LevelIndex::Intro]) : nullptr;
        if (intro) {
            intro->StartSplashSequence();
        }
    }
    return quitRequested;
}

bool dxWindow::PresentBlack() {
    if (!device || !hwnd || !hwnd->IsWindow()) {
        return quitRequested;
    }
    // Whatever the back buffer holds (the start-up frame, the last level's
    // picture) is not shown: only black.
    SetViewportToResolution();
    device->Clear(0xFF000000, 1.0f, 0);
    SwapFrame();
    return quitRequested;
}

bool dxWindow::IsShown() const {
    return hwnd && hwnd->IsShown();
}

void dxWindow::SwapFrame() {
    // The window shows from its first frame on: until then (the start-up
    // frame at the design size, the switch to full screen) nothing is seen.
    if (device && hwnd && hwnd->IsWindow() && !hwnd->IsShown()) {
        hwnd->Show();
    }
    // Having no device counts as a failed present. A failure leads to quitting only if
    // HandleDeviceState reports one too.
    gl::Result result = device ? device->Present() : gl::kInvalidCall;
    if (result < 0 && HandleDeviceState(result) < 0) {
        lastError = "Present failed";
        quitRequested = true;
        if (gEngine) {
            gEngine->nextLevel = gEngine->quitLevel;
        }
    }
}

bool dxWindow::DrawText(std::string text, platform::Rect rect) {
    // Nothing to draw, or a lost device, counts as success; only a missing font or a failed draw
    // returns false.
    if (text.empty() || deviceLost) {
        return true;
    }
    if (!font) {
        return false;
    }
    return font->DrawText(text, {rect.left, rect.top, rect.right, rect.bottom}, gl::text::NoClip,
                          0xFF000000) != 0;
}

void dxWindow::Destroy() {
    gl::Release(line);
    gl::Release(font);
    gl::Release(largeFont);
    ReleaseNamedObjects();
    gl::Release(objectIndexBuffer);
    if (device) {
        // Unbinds the vertex stream before the buffers it may point to are released.
        device->SetStreamSource(nullptr, 0);
    }
    gl::Release(objectVertexBuffer);
    gl::Release(objectSlotBuffer);
    gl::Release(trailVertexBuffer);
    gl::Release(screenQuadVertexBuffer);
    gl::Release(screenQuadIndexBuffer);
    gl::Release(uiVertexBuffer);
    gl::Release(uiSlotBuffer);
    gl::Release(sprite);
    // Compared while device still holds its pointer, and only a match is cleared, since the static
    // is shared by all textures.
    if (Texture::pMainDevice == device) {
        Texture::pMainDevice = nullptr;  // no texture can be made on a released device
    }
    gl::Release(device);
    gl::Release(d3d);
    gl::Release(effect);
    gl::Release(lightingEffect);
    gl::Release(backBufferSurface);
    gl::Release(sceneSurface);
    gl::Release(sceneTexture);
    gl::Release(heightMap);
    lastListedTexture = nullptr;
    presentParams = {};
    if (hwnd) {
        hwnd->DestroyWindow();
    }
    // Whatever the game never released goes with the window's context.
    if (devicePool_) {
        devicePool_->Sweep();
        devicePool_.reset();
    }
    hwnd.reset();
    // Comes after the window is gone, because Windows refuses to unregister a class that still has
    // windows.
    if (classRegistered_) {
        platform::Window::UnregisterClass();
        classRegistered_ = false;
    }
}
