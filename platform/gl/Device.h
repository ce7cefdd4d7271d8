#pragma once
// Our drawing device: a small interface over the GPU with the operations the
// game's renderer needs (targets, textures, buffers, states, effects, fonts,
// present and reset). GLDevice implements it on OpenGL 3.3 core; tests wrap
// it in a ScriptedDevice that can answer "lost", "not reset" and failures.
//
// Conventions: every render target stores its picture top row first, and
// texture coordinate v = 0 is the top of every texture, files and targets
// alike; viewports and text rectangles count pixels from the top left.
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

class Texture : public Resource {
public:
    Texture(std::shared_ptr<ResourcePool> pool, MemoryPool memoryPool)
        : Resource(std::move(pool)), memoryPool(memoryPool) {}
    virtual int Width() const = 0;   // of the top level
    virtual int Height() const = 0;  // of the top level
    virtual Format GetFormat() const = 0;
    // A new view of a level (render targets only); release it when done.
    virtual Result GetSurfaceLevel(int level, Surface** surface) = 0;

    const MemoryPool memoryPool;
};

// Vertex and index data: locked ranges are written on the CPU and sent to the
// GPU when unlocked.
class Buffer : public Resource {
public:
    Buffer(std::shared_ptr<ResourcePool> pool, size_t bytes)
        : Resource(std::move(pool)), data_(bytes) {}
    // A pointer to bytes [offset, offset + size) (size 0: to the end), or null
    // when the range does not fit or the buffer is already locked.
    void* Lock(size_t offset, size_t size, LockFlags flags);
    void Unlock();
    size_t Size() const { return data_.size(); }
    const uint8_t* Data() const { return data_.data(); }

    int failLocks = 0;  // test seam: this many of the next locks fail

protected:
    virtual void Upload(size_t /*offset*/, size_t /*size*/) {}

private:
    std::vector<uint8_t> data_;
    bool locked_ = false;
    size_t lockOffset_ = 0;
    size_t lockSize_ = 0;
};

class VertexBuffer : public Buffer {
public:
    using Buffer::Buffer;
};

class IndexBuffer : public Buffer {
public:
    IndexBuffer(std::shared_ptr<ResourcePool> pool, size_t bytes, Format indexFormat)
        : Buffer(std::move(pool), bytes), format(indexFormat) {}
    const Format format;  // Index16 or Index32
};

// Objects that must be told when the device is lost and when it is back.
class DeviceObject : public Resource {
public:
    using Resource::Resource;
    void OnLostDevice() {
        ++lostCount;
        DoLostDevice();
    }
    void OnResetDevice() {
        ++resetCount;
        DoResetDevice();
    }
    int lostCount = 0;
    int resetCount = 0;

protected:
    virtual void DoLostDevice() {}
    virtual void DoResetDevice() {}
};

// A compiled effect file: techniques of passes, and parameters set by name.
// Setting a parameter the effect does not use (or of another type) fails
// harmlessly.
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
};

// One draw call, as logged for tests.
struct DrawRecord {
    Primitive primitive = Primitive::TriangleList;
    int baseVertex = 0;
    int startIndex = 0;
    int primitiveCount = 0;
    bool indexed = false;
    std::string program;            // "fixed" or the effect's file name
    const void* texture = nullptr;  // the Texture on stage 0 or as the effect's "texture0"
};

class Device : public Resource {
public:
    using Resource::Resource;

    virtual Result TestCooperativeLevel() = 0;
    virtual Result Reset(PresentParameters& params) = 0;
    virtual Result Present() = 0;
    virtual Result BeginScene() = 0;
    virtual Result EndScene() = 0;
    // Clears the whole current target (colour, depth, stencil).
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
    virtual void SetIndices(IndexBuffer* buffer) = 0;
    virtual Result DrawPrimitive(Primitive primitive, int startVertex, int primitiveCount) = 0;
    virtual Result DrawIndexedPrimitive(Primitive primitive, int baseVertex, int minIndex,
                                        int numVertices, int startIndex, int primitiveCount) = 0;

    // Test read-back of a target (null: the back buffer).
    virtual bool ReadPixels(Surface* target, Image& image) = 0;

    std::vector<DrawRecord>* drawLog = nullptr;  // when set, every draw is appended
};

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

// The driver the game starts with: the GL one, unless a test installed a maker.
std::unique_ptr<Driver> CreateDriver();
std::unique_ptr<Driver> CreateGLDriver();
void SetDriverMaker(std::function<std::unique_ptr<Driver>()> maker);

// Makes a font file known under its file name (without folder and extension)
// and under its family name, for this process only.
bool RegisterFontFile(const std::string& path);

}  // namespace gl
