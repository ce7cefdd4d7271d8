/*
 * Wraps a real driver and device so that a script can make chosen calls fail or answer
 * differently, while other calls go through to the real ones. CreateDevice hands out a
 * ScriptedDevice around the real device and gives it the device part of the script. That device is
 * steered in two ways: queues whose answers are used up one per call, and named steps that fail on
 * a given count. Calls are also recorded in the script, where its holder can read them back.
 */
#include "platform/gl/ScriptedDevice.h"

namespace gl {
namespace {

// Takes one answer per call. The kOk returned for an empty queue is a filler; scripted tells
// callers whether an answer was really queued.
Result Next(std::deque<Result>& answers, bool& scripted) {
    scripted = !answers.empty();
    if (!scripted) {
        return kOk;
    }
    Result r = answers.front();
    answers.pop_front();
    return r;
}

}  // namespace

Result ScriptedDriver::GetAdapterDisplayMode(DisplayMode& mode) {
    return script_->failDisplayMode ? kNotAvailable : inner_->GetAdapterDisplayMode(mode);
}

Result ScriptedDriver::CheckDeviceFormat(Format adapterFormat, Usage usage, ResourceType type,
                                         Format format) {
    // Rejects render targets whatever the format, while the depth and texture checks below go by
    // sets of formats.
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
    // Uses the same set as CheckDeviceFormat, so a rejected depth format fails both queries.
    if (script_->rejectDepth.count(depthFormat)) {
        return kNotAvailable;
    }
    return inner_->CheckDepthStencilMatch(adapterFormat, targetFormat, depthFormat);
}

int ScriptedDriver::GetAdapterModeCount(Format format) {
    // A scripted list replaces the real modes for any format, and an empty list means no modes at
    // all. EnumAdapterModes makes the same choice, so count and indices agree.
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
    // The scripted value replaces the real one even when the inner call fails; the other caps stay
    // as the real driver filled them.
    caps.hardwareTransformAndLight = script_->hardwareTransformAndLight;
    return r;
}

Result ScriptedDriver::CreateDevice(platform::Window* focusWindow, bool hardwareVertexProcessing,
                                    PresentParameters& params, Device** device) {
    // Recorded before anything can fail, so refused attempts show up too, and before the real
    // driver gets params by reference and may change them.
    script_->createdWithHardwareVertexProcessing = hardwareVertexProcessing;
    script_->createdWith = params;
    if (script_->failCreateDevice) {
        return kNotAvailable;
    }
    Device* inner = nullptr;
    Result r = inner_->CreateDevice(focusWindow, hardwareVertexProcessing, params, &inner);
    // On failure no wrapper is made and *device is left alone.
    if (r != kOk) {
        return r;
    }
    *device = new ScriptedDevice(inner, script_->device);
    return kOk;
}

// The wrapper joins the real device's pool, so a sweep can reach either of the two first.
ScriptedDevice::ScriptedDevice(Device* inner, std::shared_ptr<DeviceScript> script)
    : Device(inner->Pool()), inner_(inner), script_(std::move(script)) {}

ScriptedDevice::~ScriptedDevice() {
    // A sweep of the pool may have deleted the real device first.
    if (Pool() && Pool()->Contains(inner_)) {
        delete inner_;
    }
}

// Counts start at 1 and rise on each call, failing or not: the entry "CreateTexture:2" fails the
// second texture alone, and the third goes through.
bool ScriptedDevice::Fails(const std::string& step) {
    int n = ++script_->calls[step];
    return script_->fail.count(step + ":" + std::to_string(n)) > 0;
}

Result ScriptedDevice::TestCooperativeLevel() {
    ++script_->cooperativeChecks;
    bool scripted = false;
    Result r = Next(script_->cooperativeLevel, scripted);
    // A scripted answer stands in for the real one here even when it is kOk, unlike in Reset,
    // Present and BeginScene, where a scripted kOk still runs the real call.
    return scripted ? r : inner_->TestCooperativeLevel();
}

Result ScriptedDevice::Reset(PresentParameters& params) {
    // Counts each attempt, while resetsDone below counts only those the real device completed, so
    // the difference is the number of failed resets.
    ++script_->resetsTried;
    bool scripted = false;
    Result r = Next(script_->reset, scripted);
    if (scripted && r != kOk) {
        return r;
    }
    r = inner_->Reset(params);
    if (r == kOk) {
        ++script_->resetsDone;
    }
    return r;
}

Result ScriptedDevice::Present() {
    // Counted before the script is asked, so failed presents are included.
    ++script_->presents;
    bool scripted = false;
    Result r = Next(script_->present, scripted);
    if (scripted && r != kOk) {
        return r;
    }
    return inner_->Present();
}

Result ScriptedDevice::BeginScene() {
    bool scripted = false;
    Result r = Next(script_->beginScene, scripted);
    if (scripted && r != kOk) {
        return r;
    }
    return inner_->BeginScene();
}

Result ScriptedDevice::CreateTexture(int width, int height, int levels, Usage usage, Format format,
                                     MemoryPool pool, Texture** texture) {
    // A scripted failure returns before the real device is asked, so nothing is created and
    // *texture is untouched.
    if (Fails("CreateTexture")) {
        return kOutOfMemory;
    }
    return inner_->CreateTexture(width, height, levels, usage, format, pool, texture);
}

Result ScriptedDevice::CreateVertexBuffer(size_t bytes, Usage usage, MemoryPool pool,
                                          VertexBuffer** buffer) {
    if (Fails("CreateVertexBuffer")) {
        return kOutOfMemory;
    }
    Result r = inner_->CreateVertexBuffer(bytes, usage, pool, buffer);
    // The lock step is counted per buffer created, not per lock: "LockVertexBuffer:2" marks the
    // second buffer made successfully. Testing r first keeps failed creations out of the count and
    // avoids using a buffer that was not made.
    if (r == kOk && Fails("LockVertexBuffer")) {
        (*buffer)->failLocks = 1;
    }
    return r;
}

Result ScriptedDevice::CreateIndexBuffer(size_t bytes, Usage usage, Format format, MemoryPool pool,
                                         IndexBuffer** buffer) {
    if (Fails("CreateIndexBuffer")) {
        return kOutOfMemory;
    }
    Result r = inner_->CreateIndexBuffer(bytes, usage, format, pool, buffer);
    // Index buffers have their own step names, so their counts run apart from those of vertex
    // buffers.
    if (r == kOk && Fails("LockIndexBuffer")) {
        (*buffer)->failLocks = 1;
    }
    return r;
}

Result ScriptedDevice::CreateFont(int height, int weight, const std::string& face, Font** font) {
    // Fonts, lines and sprites each count under their own name, so failing one kind does not shift
    // the numbering of another.
    if (Fails("CreateFont")) {
        return kOutOfMemory;
    }
    return inner_->CreateFont(height, weight, face, font);
}

Result ScriptedDevice::CreateLine(DeviceObject** line) {
    if (Fails("CreateLine")) {
        return kOutOfMemory;
    }
    return inner_->CreateLine(line);
}

Result ScriptedDevice::CreateSprite(DeviceObject** sprite) {
    if (Fails("CreateSprite")) {
        return kOutOfMemory;
    }
    return inner_->CreateSprite(sprite);
}

}  // namespace gl
