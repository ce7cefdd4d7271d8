#pragma once
// The vocabulary of our drawing device: result codes, formats, render
// states and the parameters a device is created and reset with.
#include <cstdint>

namespace platform {
class Window;
}

namespace gl {

// Every failure is negative, so callers can test "result < 0".
using Result = int32_t;
inline constexpr Result kOk = 0;
inline constexpr Result kFailed = -1;
inline constexpr Result kDeviceLost = -100;      // nothing can be drawn until it can be reset
inline constexpr Result kDeviceNotReset = -101;  // the device can be reset now
inline constexpr Result kInvalidCall = -102;
inline constexpr Result kDriverInternalError = -103;  // unrecoverable
inline constexpr Result kOutOfMemory = -104;
inline constexpr Result kNotAvailable = -105;

enum class Format {
    Unknown,
    A8R8G8B8,
    X8R8G8B8,
    A8B8G8R8,
    X8B8G8R8,
    R8G8B8,
    R5G6B5,
    X1R5G5B5,
    A1R5G5B5,
    A4R4G4B4,
    X4R4G4B4,
    A8R3G3B2,
    D32,
    D24X8,
    D24S8,
    D24X4S4,
    D16,
    D15S1,
    Index16,
    Index32,
};

enum class Usage : uint32_t { None = 0, RenderTarget = 1, DepthStencil = 2, WriteOnly = 4 };
enum class ResourceType { Surface, Texture };
enum class MemoryPool { Default, Managed };

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshHz = 0;
    Format format = Format::Unknown;
};

struct Caps {
    bool hardwareTransformAndLight = false;
};

struct PresentParameters {
    int BackBufferWidth = 0;
    int BackBufferHeight = 0;
    Format BackBufferFormat = Format::Unknown;
    int BackBufferCount = 0;
    int MultiSampleQuality = 0;
    bool SwapDiscard = true;
    platform::Window* DeviceWindow = nullptr;
    bool Windowed = true;
    bool EnableAutoDepthStencil = false;
    Format AutoDepthStencilFormat = Format::Unknown;
    uint32_t Flags = 0;
    int RefreshRate = 0;
    int PresentationInterval = 0;  // 0: wait for the display refresh
};

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

enum class RenderState {
    Lighting,
    ZEnable,
    CullMode,
    AlphaTestEnable,
    AlphaRef,
    AlphaFunc,
    AlphaBlendEnable,
    SrcBlend,
    DestBlend,
};

enum class Compare : uint32_t {
    Never,
    Less,
    Equal,
    LessEqual,
    Greater,
    NotEqual,
    GreaterEqual,
    Always
};
enum class Blend : uint32_t { Zero, One, SrcAlpha, InvSrcAlpha };
enum class Cull : uint32_t { None, Clockwise, CounterClockwise };

enum class TransformKind { World, View, Projection };
enum class Primitive { TriangleList, TriangleStrip };

enum class LockFlags : uint32_t { None = 0, Discard = 1, NoOverwrite = 2 };

// Text layout flags of Font::DrawText.
namespace text {
inline constexpr uint32_t Left = 0;
inline constexpr uint32_t Right = 2;
inline constexpr uint32_t NoClip = 0x100;
}  // namespace text

// The one vertex layout: position (3 floats), colour (ARGB word), u, v.
inline constexpr int kVertexStride = 24;

}  // namespace gl
