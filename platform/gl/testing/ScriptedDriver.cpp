/*
 * Answers the driver queries a game makes while it picks display modes and creates its device,
 * from the shared DriverScript where that has an answer and from the real driver otherwise. The
 * script is read at each call, so a test can change it between calls. CreateDevice also writes
 * what was asked into the script and puts a ScriptedDevice in front of the real device.
 */
#include "platform/gl/testing/ScriptedDriver.h"

namespace gl {

Result ScriptedDriver::GetAdapterDisplayMode(DisplayMode& mode) {
    return script_->failDisplayMode ? kNotAvailable : inner_->GetAdapterDisplayMode(mode);
}

Result ScriptedDriver::CheckDeviceFormat(Format adapterFormat, Usage usage, ResourceType type,
                                         Format format) {
    // Refuses every render target format, whichever one is asked about.
    if (usage == Usage::RenderTarget && script_->rejectDisplayFormat) {
        return kNotAvailable;
    }
    if (usage == Usage::DepthStencil && script_->rejectDepth.count(format)) {
        return kNotAvailable;
    }
    if (usage == Usage::None && type == ResourceType::Texture &&
        script_->rejectTexture.count(format)) {
        return kNotAvailable;
    }
    return inner_->CheckDeviceFormat(adapterFormat, usage, type, format);
}

Result ScriptedDriver::CheckDepthStencilMatch(Format adapterFormat, Format targetFormat,
                                              Format depthFormat) {
    if (script_->rejectDepth.count(depthFormat)) {
        return kNotAvailable;
    }
    return inner_->CheckDepthStencilMatch(adapterFormat, targetFormat, depthFormat);
}

int ScriptedDriver::GetAdapterModeCount(Format format) {
    // An empty list still counts as given: the count is 0 and EnumAdapterModes refuses every
    // index.
    if (script_->modes) {
        return static_cast<int>(script_->modes->size());
    }
    return inner_->GetAdapterModeCount(format);
}

Result ScriptedDriver::EnumAdapterModes(Format format, int index, DisplayMode& mode) {
    if (script_->modes) {
        if (index < 0 || index >= static_cast<int>(script_->modes->size())) {
            return kInvalidCall;
        }
        mode = (*script_->modes)[index];
        return kOk;
    }
    return inner_->EnumAdapterModes(format, index, mode);
}

Result ScriptedDriver::GetDeviceCaps(Caps& caps) {
    if (script_->failCaps) {
        return kNotAvailable;
    }
    Result r = inner_->GetDeviceCaps(caps);
    // Must follow the real call, so that whatever it wrote to this field is replaced.
    caps.hardwareTransformAndLight = script_->hardwareTransformAndLight;
    return r;
}

Result ScriptedDriver::CreateDevice(platform::Window* focusWindow, bool hardwareVertexProcessing,
                                    PresentParameters& params, Device** device) {
    // Recorded before any failure, so a refused request can be seen too, and copied before the
    // real driver, which takes params by non-const reference, can change it.
    script_->createdWithHardwareVertexProcessing = hardwareVertexProcessing;
    script_->createdWith = params;
    if (script_->failCreateDevice) {
        return kNotAvailable;
    }
    Device* inner = nullptr;
    Result r = inner_->CreateDevice(focusWindow, hardwareVertexProcessing, params, &inner);
    if (r != kOk) {
        return r;
    }
    *device = new ScriptedDevice(inner, script_->device);
    return kOk;
}

}  // namespace gl
