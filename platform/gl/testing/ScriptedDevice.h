#pragma once
// Test double of the device. It wraps the real one and answers from a script
// where one is given: a device that is lost, that needs a reset, whose reset,
// present, scene or creation steps fail, buffers whose locks fail. It counts
// what the game asked for, logs what each draw drew, and can keep the
// picture of every present. Everything not scripted reaches the real device,
// so pixels are real.
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gl/Device.h"

namespace gl {

// One draw as the device drew it.
struct DrawRecord {
    Primitive primitive = Primitive::TriangleList;
    int baseVertex = 0;
    int startIndex = 0;
    int primitiveCount = 0;
    bool indexed = false;
    std::string program;            // "fixed" or the effect's name
    const void* texture = nullptr;  // the Texture on stage 0 or as the effect's "texture0"
    // The vertices the draw read, in drawing order (indices resolved), and
    // the texture each of them samples (its slot's, for a paged texture).
    std::vector<int> vertices;
    std::vector<const void*> textures;
};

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
    // This many of the next locks of a buffer fail.
    std::map<const Buffer*, int> failLocks;

    int cooperativeChecks = 0;
    int resetsTried = 0;
    int resetsDone = 0;
    int presents = 0;
    std::map<std::string, int> calls;  // per step, as counted for fail
    // How often each device object was told of a loss and of a reset.
    std::map<const DeviceObject*, int> toldLost;
    std::map<const DeviceObject*, int> toldReset;

    std::vector<DrawRecord>* drawLog = nullptr;  // when set, every draw is appended
    bool keepPresented = false;  // read the back buffer into `presented` at each present
    Image presented;
};

class ScriptedEffect;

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
                                 Texture** texture) override;
    Result CreateVertexBuffer(size_t bytes, Usage usage, MemoryPool pool,
                              VertexBuffer** buffer) override;
    Result CreateIndexBuffer(size_t bytes, Usage usage, Format format, MemoryPool pool,
                             IndexBuffer** buffer) override;
    Result CreateEffectFromFile(const std::string& path, Effect** effect,
                                std::string* errors) override;
    Result CreateEffectFromText(const std::string& name, const std::string& text, Effect** effect,
                                std::string* errors) override;
    Result CreateFont(int height, int weight, const std::string& face, Font** font) override;
    Result CreateLine(DeviceObject** line) override;
    Result CreateSprite(DeviceObject** sprite) override;
    void SetRenderState(RenderState state, uint32_t value) override {
        inner_->SetRenderState(state, value);
    }
    void SetTransform(TransformKind kind, const Matrix& matrix) override {
        inner_->SetTransform(kind, matrix);
    }
    void SetTexture(int stage, Texture* texture) override;
    void SetVertexFormat() override { inner_->SetVertexFormat(); }
    void SetStreamSource(VertexBuffer* buffer, int stride) override;
    void SetSlotStream(VertexBuffer* buffer) override;
    void SetIndices(IndexBuffer* buffer) override;
    Result DrawPrimitive(Primitive primitive, int startVertex, int primitiveCount) override;
    Result DrawIndexedPrimitive(Primitive primitive, int baseVertex, int minIndex, int numVertices,
                                int startIndex, int primitiveCount) override;

    // The effect pass now drawing (set by the scripted effects), or null.
    const ScriptedEffect* activePass = nullptr;

private:
    // Counts a call of the step; true when the script fails this one.
    bool Fails(const std::string& step);
    Result Wrap(Result made, Effect** effect, const std::string& name);
    // The line or the sprite, behind a counting wrapper.
    Result CreateObject(const std::string& step, Result (Device::*make)(DeviceObject**),
                        DeviceObject** object);
    void Log(Primitive primitive, int baseVertex, int startIndex, int primitiveCount, bool indexed);
    const void* TextureOfVertex(int vertex, const Texture* drawTexture) const;
    void Remember(Result made, Texture* texture);

    Device* inner_;
    std::shared_ptr<DeviceScript> script_;
    const Texture* stage0_ = nullptr;
    const VertexBuffer* slots_ = nullptr;
    const IndexBuffer* indices_ = nullptr;
    // Textures made here by page and layer, to name the one a slot samples.
    std::map<std::pair<const void*, int>, const Texture*> pagedTextures_;
};

}  // namespace gl
