// The display as the game sees it: the desktop's mode, and as display modes
// the window sizes a window on this desktop can show.
#include "platform/Window.h"
#include "platform/gl/GLDevice.h"

namespace gl {
namespace detail {
namespace {

// Format questions are answered from fixed lists, without asking GL, so they work before any
// context exists.
class GLDriver : public Driver {
public:
    explicit GLDriver(WindowSizes windowSizes) : windowSizes_(std::move(windowSizes)) {}

    Result GetAdapterDisplayMode(DisplayMode& mode) override {
        platform::DisplayMode desktop;
        if (!platform::Window::DesktopMode(desktop)) {
            return kNotAvailable;
        }
        mode = {desktop.width, desktop.height, desktop.refreshHz, Format::X8R8G8B8};
        return kOk;
    }

    // The allowed formats depend on the usage. A8B8G8R8, for example, passes as a plain texture
    // but gives kNotAvailable as a render target, and D16 passes only as a depth stencil.
    Result CheckDeviceFormat(Format adapterFormat, Usage usage, ResourceType /*type*/,
                             Format format) override {
        if (adapterFormat != Format::X8R8G8B8) {
            return kNotAvailable;
        }
        switch (usage) {
            case Usage::RenderTarget:
                return format == Format::X8R8G8B8 || format == Format::A8R8G8B8 ? kOk
                                                                                : kNotAvailable;
            case Usage::DepthStencil:
                return format == Format::D24X8 || format == Format::D24S8 || format == Format::D16
                           ? kOk
                           : kNotAvailable;
            default:
                return format == Format::A8R8G8B8 || format == Format::X8R8G8B8 ||
                               format == Format::A8B8G8R8 || format == Format::X8B8G8R8
                           ? kOk
                           : kNotAvailable;
        }
    }

    // Reuses the depth list above, then checks the colour target: D24S8 with A8R8G8B8 matches,
    // while D24S8 with A8B8G8R8 does not.
    Result CheckDepthStencilMatch(Format adapterFormat, Format targetFormat,
                                  Format depthFormat) override {
        if (CheckDeviceFormat(adapterFormat, Usage::DepthStencil, ResourceType::Surface,
                              depthFormat) != kOk) {
            return kNotAvailable;
        }
        return targetFormat == Format::X8R8G8B8 || targetFormat == Format::A8R8G8B8 ? kOk
                                                                                    : kNotAvailable;
    }

    // Counts the same list that EnumAdapterModes indexes. Both build it afresh, so a desktop mode
    // change between the calls can shift the valid range; an index past the end then gets
    // kInvalidCall.
    int GetAdapterModeCount(Format format) override {
        return format == Format::X8R8G8B8 ? static_cast<int>(Modes().size()) : 0;
    }

    Result EnumAdapterModes(Format format, int index, DisplayMode& mode) override {
        std::vector<DisplayMode> modes = Modes();
        if (format != Format::X8R8G8B8 || index < 0 || index >= static_cast<int>(modes.size())) {
            return kInvalidCall;
        }
        mode = modes[index];
        return kOk;
    }

    Result GetDeviceCaps(Caps& caps) override {
        caps.hardwareTransformAndLight = true;
        return kOk;
    }

    // The context must exist and be current before the device is made, since Init runs straight
    // after. On failure *device is left untouched; on success the caller receives the new object.
    Result CreateDevice(platform::Window* focusWindow, bool /*hardwareVertexProcessing*/,
                        PresentParameters& params, Device** device) override {
        if (!device || !focusWindow || !focusWindow->CreateGLContext() ||
            !focusWindow->MakeCurrent()) {
            return kNotAvailable;
        }
        auto pool = std::make_shared<ResourcePool>();
        // Captures the bare window pointer. Effects and fonts reach this pool through State, so
        // the window has to outlive them as well as the device.
        pool->makeCurrent = [focusWindow] { focusWindow->MakeCurrent(); };
        auto state = std::make_shared<State>();
        state->pool = pool;
        // The window takes its shape first: the back buffer follows it.
        if (!params.Windowed) {
            focusWindow->SetFullScreen(true);
        }
        auto* d = new GLDevice(state, focusWindow);
        if (!d->Init(params)) {
            delete d;
            return kNotAvailable;
        }
        *device = d;
        return kOk;
    }

private:
    // Keeps the configured sizes that fit the desktop in both directions, then adds the desktop
    // mode last. On a 1920x1080 desktop, 1280x720 stays and 2560x1440 goes, leaving two modes. The
    // list is empty when the desktop mode cannot be read.
    std::vector<DisplayMode> Modes() {
        std::vector<DisplayMode> modes;
        DisplayMode desktop;
        if (GetAdapterDisplayMode(desktop) != kOk) {
            return modes;
        }
        for (auto [w, h] : windowSizes_) {
            if (w <= desktop.width && h <= desktop.height) {
                modes.push_back({w, h, desktop.refreshHz, Format::X8R8G8B8});
            }
        }
        modes.push_back(desktop);
        return modes;
    }

    WindowSizes windowSizes_;
};

// A static inside a function is built on first use, so SetDriverMaker works even when called
// during another file's static initialisation.
DriverMaker& Maker() {
    static DriverMaker maker;
    return maker;
}

}  // namespace
}  // namespace detail

// A maker that has been set takes precedence over the GL driver.
std::unique_ptr<Driver> CreateDriver(const WindowSizes& windowSizes) {
    if (detail::Maker()) {
        return detail::Maker()(windowSizes);
    }
    return CreateGLDriver(windowSizes);
}

std::unique_ptr<Driver> CreateGLDriver(const WindowSizes& windowSizes) {
    return std::make_unique<detail::GLDriver>(windowSizes);
}

// Affects drivers created from now on, not existing ones. Passing an empty maker brings the GL
// driver back.
void SetDriverMaker(DriverMaker maker) {
    detail::Maker() = std::move(maker);
}

}  // namespace gl
