#pragma once
// Our drawing device: a small interface over the GPU with the operations the
// game's renderer needs (targets, textures, buffers, states, effects, fonts,
// present and reset). GLDevice implements it on OpenGL 3.3 core; tests put a
// scripted double in front of it (platform/gl/testing).
//
// Conventions: every picture is addressed top row first: texture coordinate
// v = 0 is the top of every texture, files and targets alike, and viewports
// and text rectangles count pixels from the top left.
//
// Texture pages: textures loaded from files live in shared pages (one GL
// texture array per size class), so quads of many textures can go out in
// one draw. A vertex names the texture it samples by its slot (layer and
// coordinate scale), taken from the slot stream; the shaders map the
// texture's own coordinates into the page.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/Matrix.h"
#include "platform/gl/Resource.h"
#include "platform/gl/Types.h"

namespace gl {

// Pixels read back from a target: RGBA bytes, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    std::array<uint8_t, 4> At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// A view of a render target (a texture's top level or the back buffer).
class Surface : public Resource {
public:
    using Resource::Resource;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

// Where a paged texture lies in its page: the layer, and the part of the
// layer's width and height it covers (powers of two, so the scaled
// coordinates sample exactly what the texture alone would).
struct TextureSlot {
    float layer = 0.0f;
    float uScale = 1.0f;
    float vScale = 1.0f;
};
static_assert(sizeof(TextureSlot) == 12, "one slot-stream element is three floats");

class Texture : public Resource {
public:
    Texture(std::shared_ptr<ResourcePool> pool, MemoryPool memoryPool)
        : Resource(std::move(pool)), memoryPool(memoryPool) {}
    virtual int Width() const = 0;   // of the top level
    virtual int Height() const = 0;  // of the top level
    virtual Format GetFormat() const = 0;
    // A new view of a level (render targets only); release it when done.
    virtual Result GetSurfaceLevel(int level, Surface** surface) = 0;
    // The page a paged texture lives in (textures of one page can be drawn
    // together), or null for a texture of its own.
    virtual const void* Page() const = 0;
    virtual TextureSlot Slot() const = 0;

    const MemoryPool memoryPool;
};

// Vertex and index data: locked ranges are written on the CPU and sent to the
// GPU when unlocked.
class Buffer : public Resource {
public:
    using Resource::Resource;
    // A pointer to bytes [offset, offset + size) (size 0: to the end), or null
    // when the range does not fit or the buffer is already locked.
    virtual void* Lock(size_t offset, size_t size, LockFlags flags) = 0;
    virtual void Unlock() = 0;
    virtual size_t Size() const = 0;
    // The bytes as last unlocked.
    virtual const uint8_t* Data() const = 0;
};

class VertexBuffer : public Buffer {
public:
    using Buffer::Buffer;
};

class IndexBuffer : public Buffer {
public:
    IndexBuffer(std::shared_ptr<ResourcePool> pool, Format indexFormat)
        : Buffer(std::move(pool)), format(indexFormat) {}
    const Format format;  // Index16 or Index32
};

// Objects that must be told when the device is lost and when it is back.
class DeviceObject : public Resource {
public:
    using Resource::Resource;
    virtual void OnLostDevice() {}
    virtual void OnResetDevice() {}
};

// A compiled effect file: techniques of passes, and parameters set by name.
// Setting a parameter the effect does not use (or of another type) fails
// harmlessly. A sampler2DArray parameter takes paged textures, a sampler2D
// one the others.
class Effect : public DeviceObject {
public:
    using DeviceObject::DeviceObject;
    virtual Result SetTechnique(const std::string& name) = 0;
    virtual Result SetTexture(const std::string& name, Texture* texture) = 0;
    virtual Result SetMatrix(const std::string& name, const Matrix& value) = 0;
    virtual Result SetVector(const std::string& name, const std::array<float, 4>& value) = 0;
    virtual Result SetBool(const std::string& name, bool value) = 0;
    virtual Result SetInt(const std::string& name, int value) = 0;
    virtual Result SetFloat(const std::string& name, float value) = 0;
    virtual Result Begin(unsigned* passes) = 0;
    virtual Result BeginPass(unsigned pass) = 0;
    virtual Result EndPass() = 0;
    virtual Result End() = 0;
};

struct TextRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class Font : public DeviceObject {
public:
    using DeviceObject::DeviceObject;
    // Draws into the current target, in its pixels from the top left, never
    // clipped. Returns the height of the text drawn, 0 when nothing was drawn.
    virtual int DrawText(const std::string& text, const TextRect& rect, uint32_t format,
                         uint32_t argb) = 0;
    virtual int CellHeight() const = 0;
};

struct TextureLoadOptions {
    Format format = Format::Unknown;  // Unknown: from the file
    MemoryPool pool = MemoryPool::Managed;
    bool paged = true;  // false: a texture of its own (for a sampler2D parameter)
};

class Device : public Resource {
public:
    using Resource::Resource;

    virtual Result TestCooperativeLevel() = 0;
    virtual Result Reset(PresentParameters& params) = 0;
    virtual Result Present() = 0;
    virtual Result BeginScene() = 0;
    virtual Result EndScene() = 0;
    // Clears the current viewport of the current target (colour, depth, stencil).
    virtual Result Clear(uint32_t argb, float depth, uint32_t stencil) = 0;
    virtual Result SetViewport(const Viewport& viewport) = 0;
    virtual Viewport GetViewport() const = 0;
    // A new view of the current target; release it when done.
    virtual Result GetRenderTarget(Surface** surface) = 0;
    // Makes a surface the target; the viewport becomes the whole target.
    virtual Result SetRenderTarget(Surface* surface) = 0;

    virtual Result CreateTexture(int width, int height, int levels, Usage usage, Format format,
                                 MemoryPool pool, Texture** texture) = 0;
    // PNG, JPG or TGA through the content root.
    virtual Result CreateTextureFromFile(const std::string& path, const TextureLoadOptions& options,
                                         Texture** texture) = 0;
    virtual Result CreateVertexBuffer(size_t bytes, Usage usage, MemoryPool pool,
                                      VertexBuffer** buffer) = 0;
    virtual Result CreateIndexBuffer(size_t bytes, Usage usage, Format format, MemoryPool pool,
                                     IndexBuffer** buffer) = 0;
    // Compile errors, if any, go to *errors.
    virtual Result CreateEffectFromFile(const std::string& path, Effect** effect,
                                        std::string* errors) = 0;
    // An effect from source text (the built-in copies of the game's effects).
    virtual Result CreateEffectFromText(const std::string& name, const std::string& text,
                                        Effect** effect, std::string* errors) = 0;
    // height: the character cell (ascent + descent) in pixels.
    virtual Result CreateFont(int height, int weight, const std::string& face, Font** font) = 0;
    virtual Result CreateLine(DeviceObject** line) = 0;
    virtual Result CreateSprite(DeviceObject** sprite) = 0;

    virtual void SetRenderState(RenderState state, uint32_t value) = 0;
    virtual void SetTransform(TransformKind kind, const Matrix& matrix) = 0;
    virtual void SetTexture(int stage, Texture* texture) = 0;
    virtual void SetVertexFormat() = 0;  // position, colour, texture coordinates
    virtual void SetStreamSource(VertexBuffer* buffer, int stride) = 0;
    // One TextureSlot per vertex, beside stream 0. Without one, the fixed
    // pipeline's vertices take the slot of the texture on stage 0.
    virtual void SetSlotStream(VertexBuffer* buffer) = 0;
    virtual void SetIndices(IndexBuffer* buffer) = 0;
    virtual Result DrawPrimitive(Primitive primitive, int startVertex, int primitiveCount) = 0;
    virtual Result DrawIndexedPrimitive(Primitive primitive, int baseVertex, int minIndex,
                                        int numVertices, int startIndex, int primitiveCount) = 0;
};

// Window sizes a game can ask for, as (width, height) pairs.
using WindowSizes = std::vector<std::pair<int, int>>;

// The adapter and device maker: display mode, format and mode checks, caps.
class Driver {
public:
    virtual ~Driver() = default;
    virtual Result GetAdapterDisplayMode(DisplayMode& mode) = 0;
    virtual Result CheckDeviceFormat(Format adapterFormat, Usage usage, ResourceType type,
                                     Format format) = 0;
    virtual Result CheckDepthStencilMatch(Format adapterFormat, Format targetFormat,
                                          Format depthFormat) = 0;
    virtual int GetAdapterModeCount(Format format) = 0;
    virtual Result EnumAdapterModes(Format format, int index, DisplayMode& mode) = 0;
    virtual Result GetDeviceCaps(Caps& caps) = 0;
    virtual Result CreateDevice(platform::Window* focusWindow, bool hardwareVertexProcessing,
                                PresentParameters& params, Device** device) = 0;
};

// A window can take any size up to the desktop's, so the driver's display
// modes are the caller's window sizes that fit on the desktop, then the
// desktop's own size.
using DriverMaker = std::function<std::unique_ptr<Driver>(const WindowSizes&)>;
// The driver the game starts with: the GL one, unless a maker was installed.
std::unique_ptr<Driver> CreateDriver(const WindowSizes& windowSizes);
std::unique_ptr<Driver> CreateGLDriver(const WindowSizes& windowSizes);
void SetDriverMaker(DriverMaker maker);

// Makes a font file known under its file name (without folder and extension)
// and under its family name, for this process only.
bool RegisterFontFile(const std::string& path);

}  // namespace gl
