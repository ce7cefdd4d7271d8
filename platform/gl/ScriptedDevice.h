#pragma once
// Test doubles of the driver and the device. They wrap the real ones and
// answer from a script where one is given: a device that is lost, that needs
// a reset, whose reset or present fails, and adapters or creation steps that
// fail. Everything not scripted reaches the real device, so pixels are real.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/gl/Device.h"

namespace gl {

struct DeviceScript {
    // Answers given in order before the real device is asked again.
    std::deque<Result> cooperativeLevel;
    std::deque<Result> reset;  // a scripted kOk still resets the real device
    std::deque<Result> present;
    std::deque<Result> beginScene;
    // "Step:n" fails the n-th call (from 1) of a step: CreateTexture,
    // CreateVertexBuffer, CreateIndexBuffer, CreateFont, CreateLine,
    // CreateSprite, LockVertexBuffer, LockIndexBuffer (the first lock of the
    // n-th buffer made).
    std::set<std::string> fail;

    int cooperativeChecks = 0;
    int resetsTried = 0;
    int resetsDone = 0;
    int presents = 0;
    std::map<std::string, int> calls;  // per step, as counted for fail
};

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

class ScriptedDevice : public Device {
public:
    ScriptedDevice(Device* inner, std::shared_ptr<DeviceScript> script);
    ~ScriptedDevice() override;

    Device* Inner() const { return inner_; }

    Result TestCooperativeLevel() override;
    Result Reset(PresentParameters& params) override;
    Result Present() override;
    Result BeginScene() override;
    Result EndScene() override { return inner_->EndScene(); }
    Result Clear(uint32_t argb, float depth, uint32_t stencil) override {
        return inner_->Clear(argb, depth, stencil);
    }
    Result SetViewport(const Viewport& viewport) override { return inner_->SetViewport(viewport); }
    Viewport GetViewport() const override { return inner_->GetViewport(); }
    Result GetRenderTarget(Surface** surface) override { return inner_->GetRenderTarget(surface); }
    Result SetRenderTarget(Surface* surface) override { return inner_->SetRenderTarget(surface); }
    Result CreateTexture(int width, int height, int levels, Usage usage, Format format,
                         MemoryPool pool, Texture** texture) override;
    Result CreateTextureFromFile(const std::string& path, const TextureLoadOptions& options,
                                 Texture** texture) override {
        return inner_->CreateTextureFromFile(path, options, texture);
    }
    Result CreateVertexBuffer(size_t bytes, Usage usage, MemoryPool pool,
                              VertexBuffer** buffer) override;
    Result CreateIndexBuffer(size_t bytes, Usage usage, Format format, MemoryPool pool,
                             IndexBuffer** buffer) override;
    Result CreateEffectFromFile(const std::string& path, Effect** effect,
                                std::string* errors) override {
        return inner_->CreateEffectFromFile(path, effect, errors);
    }
    Result CreateEffectFromText(const std::string& name, const std::string& text, Effect** effect,
                                std::string* errors) override {
        return inner_->CreateEffectFromText(name, text, effect, errors);
    }
    Result CreateFont(int height, int weight, const std::string& face, Font** font) override;
    Result CreateLine(DeviceObject** line) override;
    Result CreateSprite(DeviceObject** sprite) override;
    void SetRenderState(RenderState state, uint32_t value) override {
        inner_->SetRenderState(state, value);
    }
    void SetTransform(TransformKind kind, const Matrix& matrix) override {
        inner_->SetTransform(kind, matrix);
    }
    void SetTexture(int stage, Texture* texture) override { inner_->SetTexture(stage, texture); }
    void SetVertexFormat() override { inner_->SetVertexFormat(); }
    void SetStreamSource(VertexBuffer* buffer, int stride) override {
        inner_->SetStreamSource(buffer, stride);
    }
    void SetIndices(IndexBuffer* buffer) override { inner_->SetIndices(buffer); }
    Result DrawPrimitive(Primitive primitive, int startVertex, int primitiveCount) override {
        inner_->drawLog = drawLog;
        return inner_->DrawPrimitive(primitive, startVertex, primitiveCount);
    }
    Result DrawIndexedPrimitive(Primitive primitive, int baseVertex, int minIndex, int numVertices,
                                int startIndex, int primitiveCount) override {
        inner_->drawLog = drawLog;
        return inner_->DrawIndexedPrimitive(primitive, baseVertex, minIndex, numVertices,
                                            startIndex, primitiveCount);
    }
    bool ReadPixels(Surface* target, Image& image) override {
        return inner_->ReadPixels(target, image);
    }

private:
    // Counts a call of the step; true when the script fails this one.
    bool Fails(const std::string& step);

    Device* inner_;
    std::shared_ptr<DeviceScript> script_;
};

}  // namespace gl
