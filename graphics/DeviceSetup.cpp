// Device set-up: checks the display, creates the device and every object
// the frame needs on it, registers the fallback resources and draws the
// first loading frame.
#include <cstring>
#include <iostream>

#include "graphics/Animation.h"
#include "graphics/BuiltInEffects.h"
#include "graphics/LightParams.h"
#include "graphics/QuadVertex.h"
#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "graphics/dxWindow.h"
#include "platform/Clock.h"

namespace {

// InitDirect3D takes the first format that passes, so the order is the preference: D32 wins over
// D16 when both work.
constexpr gl::Format kDepthFormats[] = {gl::Format::D32,     gl::Format::D24X8, gl::Format::D24S8,
                                        gl::Format::D24X4S4, gl::Format::D16,   gl::Format::D15S1};
// Also in order of preference; the first one accepted for plain textures becomes textureFormat.
constexpr gl::Format kTextureFormats[] = {
    gl::Format::A8R8G8B8, gl::Format::X8R8G8B8, gl::Format::A8B8G8R8, gl::Format::X8B8G8R8,
    gl::Format::R8G8B8,   gl::Format::R5G6B5,   gl::Format::X1R5G5B5, gl::Format::A1R5G5B5,
    gl::Format::A4R4G4B4, gl::Format::X4R4G4B4, gl::Format::A8R3G3B2};

// A missing or broken effect file gives way to the built-in copy.
gl::Effect* LoadEffect(gl::Device& device, const char* path, const char* builtIn) {
    gl::Effect* effect = nullptr;
    std::string errors;
    if (device.CreateEffectFromFile(path, &effect, &errors) == gl::kOk && effect) {
        return effect;
    }
    // Cleared again so that the second attempt starts from null whatever the first call left
    // behind.
    effect = nullptr;
    // If the built-in text fails too, the caller gets null and InitDirect3D carries on with it.
    if (device.CreateEffectFromText(path, builtIn, &effect, &errors) != gl::kOk) {
        return nullptr;
    }
    return effect;
}

}  // namespace

// Returns false so that a failing step can record its text and leave in one statement.
bool dxWindow::Fail(const char* text) {
    lastError = text;
    return false;
}

// Works in order of dependency: adapter checks, device, line and fonts, effects, scene target,
// buffers, fallback resources, loading frame. Up to the fonts, a failed step releases by hand what
// exists so far, device objects before the device and the device before d3d. The effects, the
// height map and the scene target may fail without ending set-up.
bool dxWindow::InitDirect3D(unsigned requestedWidth, unsigned requestedHeight) {
    // Nulled before anything can fail, so the font step can release both pointers even when only
    // the first CreateFont ran.
    font = nullptr;
    largeFont = nullptr;
    if (!d3d) {
        return Fail("GetAdapterDisplayMode() failed");
    }
    gl::DisplayMode display;
    if (d3d->GetAdapterDisplayMode(display) != gl::kOk) {
        gl::Release(d3d);
        return Fail("GetAdapterDisplayMode() failed");
    }
    const gl::Format displayFormat = display.format;
    // The display format has to work as a render target because it becomes the back buffer format.
    if (d3d->CheckDeviceFormat(displayFormat, gl::Usage::RenderTarget, gl::ResourceType::Surface,
                               displayFormat) != gl::kOk) {
        gl::Release(d3d);
        return Fail("Unable to choose a display format");
    }
    // The requested size must equal a listed adapter mode exactly, even though the device starts
    // windowed: 1000 x 700 fails if the adapter lists only 1024 x 768.
    bool modeFound = false;
    const int modes = d3d->GetAdapterModeCount(displayFormat);
    for (int i = 0; i < modes && !modeFound; ++i) {
        gl::DisplayMode mode;
        modeFound = d3d->EnumAdapterModes(displayFormat, i, mode) == gl::kOk &&
                    static_cast<unsigned>(mode.width) == requestedWidth &&
                    static_cast<unsigned>(mode.height) == requestedHeight;
    }
    if (!modeFound) {
        std::cout << "This graphics card / monitor does not support a resolution of "
                  << requestedWidth << " x " << requestedHeight << std::flush;
        gl::Release(d3d);
        return false;
    }
    gl::Caps caps;
    if (d3d->GetDeviceCaps(caps) != gl::kOk) {
        gl::Release(d3d);
        return Fail(" GetDeviceCaps failed");
    }
    gl::Format depthFormat = gl::Format::Unknown;
    for (gl::Format f : kDepthFormats) {
        // A depth format must be supported by the adapter and also be usable with a colour target
        // of the display format; passing only the first test moves on to the next candidate.
        if (d3d->CheckDeviceFormat(displayFormat, gl::Usage::DepthStencil,
                                   gl::ResourceType::Surface, f) == gl::kOk &&
            d3d->CheckDepthStencilMatch(displayFormat, displayFormat, f) == gl::kOk) {
            depthFormat = f;
            break;
        }
    }
    if (depthFormat == gl::Format::Unknown) {
        gl::Release(d3d);
        return Fail("Depth Buffer format could not be chosen");
    }
    bool textureFormatFound = false;
    for (gl::Format f : kTextureFormats) {
        if (d3d->CheckDeviceFormat(displayFormat, gl::Usage::None, gl::ResourceType::Texture, f) ==
            gl::kOk) {
            textureFormat = f;
            textureFormatFound = true;
            break;
        }
    }
    if (!textureFormatFound) {
        gl::Release(d3d);
        return Fail("Texture Format could not be chosen");
    }

    // Members not set below go back to their defaults. The structure is kept: SetResolution and
    // ToggleFullScreen change its size and Windowed members and reset the device with it.
    presentParams = {};
    presentParams.BackBufferWidth = static_cast<int>(requestedWidth);
    presentParams.BackBufferHeight = static_cast<int>(requestedHeight);
    // Must stay the format that the depth match above was tested with.
    presentParams.BackBufferFormat = displayFormat;
    presentParams.BackBufferCount = 1;
    presentParams.MultiSampleQuality = 0;
    presentParams.SwapDiscard = true;
    presentParams.DeviceWindow = hwnd.get();
    presentParams.Windowed = true;
    presentParams.EnableAutoDepthStencil = true;
    presentParams.AutoDepthStencilFormat = depthFormat;
    presentParams.Flags = 0;
    presentParams.RefreshRate = 0;
    presentParams.PresentationInterval = 0;
    if (d3d->CreateDevice(hwnd.get(), caps.hardwareTransformAndLight, presentParams, &device) !=
            gl::kOk ||
        !device) {
        device = nullptr;
        gl::Release(d3d);
        return Fail("CreateDevice failed");
    }
    devicePool_ = device->Pool();

    if (device->CreateLine(&line) != gl::kOk) {
        line = nullptr;
        gl::Release(device);
        gl::Release(d3d);
        return Fail("CreateLine failed");
    }
    // Registered first so that the two CreateFont calls can find the family by its name.
    gl::RegisterFontFile("Assets/Art/Quillfen.ttf");
    if (device->CreateFont(65, 400, "Quillfen", &font) != gl::kOk ||
        device->CreateFont(90, 400, "Quillfen", &largeFont) != gl::kOk) {
        gl::Release(font);
        gl::Release(largeFont);
        gl::Release(line);
        gl::Release(device);
        gl::Release(d3d);
        return Fail("Could not create font");
    }
    for (int i = 0; i < 4; ++i) {
        menuLatches[i] = false;
    }

    effect = LoadEffect(*device, "Graphics/Shaders/effect.fx", BuiltInObjectEffect());
    lightingEffect = LoadEffect(*device, "Graphics/Shaders/lighting.fx", BuiltInLightingEffect());
    gl::TextureLoadOptions heightMapOptions;
    heightMapOptions.format = gl::Format::A8R8G8B8;
    // Managed, unlike the scene texture, so OnResetDevice leaves it in place when the device is
    // reset.
    heightMapOptions.pool = gl::MemoryPool::Managed;
    heightMapOptions.paged = false;  // the lighting effect repeats it over the screen
    if (device->CreateTextureFromFile("Graphics/Shaders/MyTest.tga", heightMapOptions,
                                      &heightMap) != gl::kOk) {
        heightMap = nullptr;
    }
    InitLightParams();

    // This texture is in the default pool, so it and its surface have to be released before a
    // device reset; OnResetDevice does that and CreateRenderTarget makes them anew.
    if (device->CreateTexture(static_cast<int>(requestedWidth), static_cast<int>(requestedHeight),
                              1, gl::Usage::RenderTarget, gl::Format::X8R8G8B8,
                              gl::MemoryPool::Default, &sceneTexture) == gl::kOk &&
        sceneTexture) {
        if (sceneTexture->GetSurfaceLevel(0, &sceneSurface) != gl::kOk) {
            sceneSurface = nullptr;
        }
    } else {
        sceneTexture = nullptr;
    }
    gl::Release(backBufferSurface);

    // The lighting pass's quad: x and y from -0.5 to 0.5, v = 0 at the top.
    void* data = nullptr;
    // The || keeps Lock from running on a buffer that was not created, and data is set on the way
    // for the copy below. From here on a failed step calls Destroy instead of releasing piece by
    // piece.
    if (device->CreateVertexBuffer(4 * sizeof(QuadVertex), gl::Usage::WriteOnly,
                                   gl::MemoryPool::Managed, &screenQuadVertexBuffer) != gl::kOk ||
        !(data = screenQuadVertexBuffer->Lock(0, 0, gl::LockFlags::None))) {
        Destroy();
        return false;
    }
    const QuadVertex quad[4] = {{-0.5f, -0.5f, 0.0f, 0xFFFFFFFF, 0.0f, 1.0f},
                                {0.5f, 0.5f, 0.0f, 0xFFFFFFFF, 1.0f, 0.0f},
                                {-0.5f, 0.5f, 0.0f, 0xFFFFFFFF, 0.0f, 0.0f},
                                {0.5f, -0.5f, 0.0f, 0xFFFFFFFF, 1.0f, 1.0f}};
    std::memcpy(data, quad, sizeof quad);
    screenQuadVertexBuffer->Unlock();
    if (device->CreateIndexBuffer(6 * sizeof(uint32_t), gl::Usage::WriteOnly, gl::Format::Index32,
                                  gl::MemoryPool::Managed, &screenQuadIndexBuffer) != gl::kOk) {
        lastError = "CreateIndexBuffer failed";
        Destroy();
        return false;
    }
    if (!(data = screenQuadIndexBuffer->Lock(0, 0, gl::LockFlags::None))) {
        lastError = "Index Buffer Lock failed";
        Destroy();
        return false;
    }
    // Two triangles sharing the diagonal from corner 0 to corner 1: 0, 1, 3 is bottom left, top
    // right, bottom right, and 0, 2, 1 is bottom left, top left, top right. Both run clockwise
    // with y upwards, so culling treats them alike. Reordering the corners above means changing
    // these indices.
    const uint32_t quadIndices[6] = {0, 1, 3, 0, 2, 1};
    std::memcpy(data, quadIndices, sizeof quadIndices);
    screenQuadIndexBuffer->Unlock();

    // At four vertices a quad, 2000 vertices hold 500 quads, and the 3000 indices of the next
    // buffer match that at six a quad. The highest index, 1999, fits in 16 bits.
    if (device->CreateVertexBuffer(2000 * sizeof(QuadVertex), gl::Usage::WriteOnly,
                                   gl::MemoryPool::Managed, &objectVertexBuffer) != gl::kOk) {
        lastError = "CreateVertexBuffer failed";
        Destroy();
        return false;
    }
    if (device->CreateIndexBuffer(3000 * sizeof(uint16_t), gl::Usage::WriteOnly,
                                  gl::Format::Index16, gl::MemoryPool::Managed,
                                  &objectIndexBuffer) != gl::kOk) {
        lastError = "CreateIndexBuffer failed";
        Destroy();
        return false;
    }
    // Nothing is written here; locking and unlocking once makes a buffer that cannot be locked
    // fail during set-up instead of in a later frame.
    if (!objectVertexBuffer->Lock(0, 0, gl::LockFlags::None)) {
        lastError = "Vertex Buffer Lock failed";
        Destroy();
        return false;
    }
    objectVertexBuffer->Unlock();
    if (!objectIndexBuffer->Lock(0, 0, gl::LockFlags::None)) {
        lastError = "Index Buffer Lock failed";
        Destroy();
        return false;
    }
    objectIndexBuffer->Unlock();
    if (device->CreateVertexBuffer(240 * sizeof(QuadVertex), gl::Usage::WriteOnly,
                                   gl::MemoryPool::Managed, &trailVertexBuffer) != gl::kOk) {
        lastError = "CreateVertexBuffer failed";
        Destroy();
        return false;
    }
    // Beside the object quads, the texture slot of each of their vertices.
    if (device->CreateVertexBuffer(2000 * sizeof(gl::TextureSlot), gl::Usage::WriteOnly,
                                   gl::MemoryPool::Managed, &objectSlotBuffer) != gl::kOk) {
        lastError = "CreateVertexBuffer failed";
        Destroy();
        return false;
    }

    Texture::pMainDevice = device;
    gTextureManager.Load("Assets/Art/Default_Texture.png", kDefaultResource, true);
    gAnimationManager.Load("Assets/Animations/Default_Animation.txt", kDefaultResource);
    gTextureManager.Load("Assets/Art/Load1.png", "Load1.png", true);
    gTextureManager.Load("Assets/Art/Load2.png", "Load2.png", true);
    gTextureManager.Load("Assets/Art/Load3.png", "Load3.png", true);
    gTextureManager.Load("Assets/Art/Load4.png", "Load4.png", true);
    gTextureManager.Load("Assets/Art/Screen_Loading.png", "Screen_Loading.png", true);
    gTextureManager.Load("Assets/Art/OstraSplash.png", "OstraSplash.png", true);
    gTextureManager.Load("Assets/Art/alpha.png", "Alpha.png", false);

    // The first loading frame, straight onto the back buffer.
    SetupTransforms();
    device->Clear(0xFF000000, 1.0f, 0);
    device->BeginScene();
    // A null animation and corners from 0 to 1 make a still quad over the whole screen-quad
    // viewport. It has to be queued before DrawUIQuads, which runs between BeginScene and
    // EndScene.
    uiQueue.emplace_front(nullptr, 0.0f, 0.0f, 1.0f, 1.0f,
                          gTextureManager.GetHandle("Screen_Loading.png"));
    DrawUIQuads();
    EndScene();
    platform::SleepMs(10);
    device->Present();

    if (device->CreateSprite(&sprite) != gl::kOk) {
        sprite = nullptr;
        lastError = "CreateSprite failed";
        Destroy();
        return false;
    }
    return true;
}
