// Windowed and full-screen modes, resolutions and device loss. Every path
// tells the device objects they are lost, re-arms them and drops the
// targets before it resets the device, then rebuilds the scene target.
#include "graphics/Texture.h"
#include "graphics/dxWindow.h"

// The order matters: FullScreenSize takes the first entry that fits, so larger sizes come before
// smaller ones.
const gl::WindowSizes& GameSizes() {
    static const gl::WindowSizes sizes = {{1920, 1080}, {1680, 1050}, {1360, 768}, {1024, 768}};
    return sizes;
}

// Looks for the desktop size itself, then for the first listed size that fits in both directions.
// A 1366 x 768 desktop passes over 1920 and 1680 and gets 1360 x 768; 1280 x 720 fits none and
// keeps the 1024 x 768 set at the top.
void FullScreenSize(uint32_t desktopWidth, uint32_t desktopHeight, int& width, int& height) {
    width = 1024;
    height = 768;
    for (auto [w, h] : GameSizes()) {
        if (static_cast<uint32_t>(w) == desktopWidth && static_cast<uint32_t>(h) == desktopHeight) {
            width = w;
            height = h;
            return;
        }
    }
    for (auto [w, h] : GameSizes()) {
        if (static_cast<uint32_t>(w) <= desktopWidth && static_cast<uint32_t>(h) <= desktopHeight) {
            width = w;
            height = h;
            return;
        }
    }
}

void dxWindow::OnLostDevice() {
    // The braced list needs a single element type, hence the casts. Null pointers, such as an
    // effect that did not load, are skipped.
    for (gl::DeviceObject* object :
         {static_cast<gl::DeviceObject*>(font), static_cast<gl::DeviceObject*>(largeFont), line,
          sprite, static_cast<gl::DeviceObject*>(effect),
          static_cast<gl::DeviceObject*>(lightingEffect)}) {
        if (object) {
            object->OnLostDevice();
        }
    }
}

// Runs before the device's Reset, not after it: objects in the default pool, like the scene
// texture, would make the reset fail if they were still held.
void dxWindow::OnResetDevice() {
    Texture::pMainDevice = device;
    for (gl::DeviceObject* object :
         {static_cast<gl::DeviceObject*>(font), static_cast<gl::DeviceObject*>(largeFont), line,
          sprite, static_cast<gl::DeviceObject*>(effect),
          static_cast<gl::DeviceObject*>(lightingEffect)}) {
        if (object) {
            object->OnResetDevice();
        }
    }
    gl::Release(sceneTexture);
    gl::Release(sceneSurface);
    gl::Release(backBufferSurface);
}

// Takes its size from resolutionWidth and resolutionHeight, so callers set these first. A failure
// is not reported.
void dxWindow::CreateRenderTarget() {
    if (!device) {
        return;
    }
    gl::Release(sceneSurface);
    gl::Release(sceneTexture);
    if (device->CreateTexture(resolutionWidth, resolutionHeight, 1, gl::Usage::RenderTarget,
                              textureFormat, gl::MemoryPool::Default, &sceneTexture) == gl::kOk &&
        sceneTexture) {
        if (sceneTexture->GetSurfaceLevel(0, &sceneSurface) != gl::kOk) {
            sceneSurface = nullptr;
        }
    }
}

void dxWindow::ReleaseNamedObjects() {
    // Two names can lead to one texture; each is released once.
    for (auto& [name, texture] : namedTextures) {
        if (!texture) {
            continue;
        }
        // The copy is needed because the inner loop also nulls the entry that texture refers to.
        // If names A and B share a texture, A's turn nulls both entries and releases it, and B's
        // turn is skipped.
        gl::Texture* released = texture;
        for (auto& [otherName, other] : namedTextures) {
            if (other == released) {
                other = nullptr;
            }
        }
        if (lastListedTexture == released) {
            lastListedTexture = nullptr;
        }
        gl::Release(released);
    }
}

// Reads presentParams, which the caller must have filled in. Without a device the result is
// kInvalidCall.
gl::Result dxWindow::ResetDevice() {
    OnLostDevice();
    OnResetDevice();
    if (!device) {
        return gl::kInvalidCall;
    }
    return device->Reset(presentParams);
}

void dxWindow::SetResolution(bool windowed, float width, float height) {
    presentParams.Windowed = windowed;
    resolutionWidth = static_cast<int>(width);
    resolutionHeight = static_cast<int>(height);
    if (hwnd) {
        // Read before the resize so that the window's top-left corner can be put back afterwards.
        platform::Rect r = hwnd->GetWindowRect();
        if (windowed) {
            hwnd->SetFullScreen(false);  // a full-screen window keeps its desktop size
        }
        hwnd->SetClientSize(resolutionWidth, resolutionHeight);
        hwnd->SetPosition(r.left, r.top);
    }
    presentParams.BackBufferWidth = resolutionWidth;
    presentParams.BackBufferHeight = resolutionHeight;
    presentParams.RefreshRate = 0;
    // Half of the spare width and height centres the design area: a design width of 1360 at a
    // resolution of 1920, for example, gives 280. A resolution below the design size gives a
    // negative offset.
    offsetX = static_cast<float>(resolutionWidth - static_cast<int>(designWidth)) * 0.5f;
    offsetY = static_cast<float>(resolutionHeight - static_cast<int>(designHeight)) * 0.5f;
    if (hwnd) {
        hwnd->SetMaximizable(false);  // the resolution style has no maximise box
    }
    // A failed reset is not reported here: the next frame's check resets again.
    if (ResetDevice() == gl::kOk) {
        deviceLost = false;
    }
    SetupTransforms();
    CreateRenderTarget();
    SetViewportToResolution();
}

void dxWindow::ToggleFullScreen() {
    presentParams.Windowed = !presentParams.Windowed;
    if (presentParams.Windowed) {
        if (hwnd) {
            hwnd->SetMaximizable(true);
            hwnd->SetFullScreen(false);
            hwnd->SetClientSize(static_cast<int>(designWidth), static_cast<int>(designHeight));
            hwnd->SetPosition(windowX, windowY);
        }
        // Going back to a window means the design size, not an earlier SetResolution choice, so
        // both offsets are 0.
        resolutionWidth = static_cast<int>(designWidth);
        resolutionHeight = static_cast<int>(designHeight);
        offsetX = offsetY = 0.0f;
    } else {
        if (hwnd) {
            windowRect = hwnd->GetWindowRect();
            windowX = windowRect.left;
            windowY = windowRect.top;
            hwnd->SetMaximizable(false);  // the pop-up style has no maximise box
        }
        FullScreenSize(desktopWidth, desktopHeight, resolutionWidth, resolutionHeight);
        offsetX = static_cast<float>(resolutionWidth - static_cast<int>(designWidth)) * 0.5f;
        offsetY = static_cast<float>(resolutionHeight - static_cast<int>(designHeight)) * 0.5f;
    }
    presentParams.BackBufferWidth = resolutionWidth;
    presentParams.BackBufferHeight = resolutionHeight;
    // Unlike in SetResolution, a failed reset asks the game to quit and leaves the scene target
    // unbuilt.
    if (ResetDevice() != gl::kOk) {
        lastError = "(Full Screen) Device Reset failed";
        quitRequested = true;
        return;
    }
    deviceLost = false;
    SetupTransforms();
    CreateRenderTarget();
    SetViewportToResolution();
}

// Returns 1 while the device is lost, 0 after a successful reset, the negative code of a failed
// one, and any other result unchanged. deviceLost keeps a run of lost frames from sending
// OnLostDevice more than once.
int dxWindow::HandleDeviceState(gl::Result result) {
    if (result == gl::kDeviceLost) {
        if (!deviceLost) {
            OnLostDevice();
        }
        deviceLost = true;
        return 1;
    }
    if (result == gl::kDeviceNotReset) {
        if (!deviceLost) {
            OnLostDevice();
        }
        OnResetDevice();
        // Resets directly because ResetDevice would send OnLostDevice again to objects already
        // told when the loss was first seen.
        gl::Result reset = device ? device->Reset(presentParams) : gl::kInvalidCall;
        CreateRenderTarget();
        if (reset < 0) {
            lastError = "Device Reset failed";
            return reset;
        }
        SetupTransforms();
        deviceLost = false;
        return 0;
    }
    return result;
}
