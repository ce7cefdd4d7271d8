#pragma once
// Test double of the driver: wraps the real one and answers from a script
// where one is given (adapters, formats and creation steps that fail); the
// devices it makes are scripted devices.
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/gl/Device.h"
#include "platform/gl/testing/ScriptedDevice.h"

namespace gl {

struct DriverScript {
    bool failDisplayMode = false;
    bool rejectDisplayFormat = false;
    bool failCaps = false;
    bool failCreateDevice = false;
    bool hardwareTransformAndLight = true;
    std::optional<std::vector<DisplayMode>> modes;  // replaces the adapter's list
    std::set<Format> rejectDepth;
    std::set<Format> rejectTexture;
    std::shared_ptr<DeviceScript> device = std::make_shared<DeviceScript>();

    // What the game asked for.
    std::optional<bool> createdWithHardwareVertexProcessing;
    std::optional<PresentParameters> createdWith;
};

class ScriptedDriver : public Driver {
public:
    ScriptedDriver(std::unique_ptr<Driver> inner, std::shared_ptr<DriverScript> script)
        : inner_(std::move(inner)), script_(std::move(script)) {}

    Result GetAdapterDisplayMode(DisplayMode& mode) override;
    Result CheckDeviceFormat(Format adapterFormat, Usage usage, ResourceType type,
                             Format format) override;
    Result CheckDepthStencilMatch(Format adapterFormat, Format targetFormat,
                                  Format depthFormat) override;
    int GetAdapterModeCount(Format format) override;
    Result EnumAdapterModes(Format format, int index, DisplayMode& mode) override;
    Result GetDeviceCaps(Caps& caps) override;
    Result CreateDevice(platform::Window* focusWindow, bool hardwareVertexProcessing,
                        PresentParameters& params, Device** device) override;

private:
    std::unique_ptr<Driver> inner_;
    std::shared_ptr<DriverScript> script_;
};

}  // namespace gl
