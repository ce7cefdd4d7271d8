/*
 * Holds one window's pipeline settings as plain members, so a setter can be called in any order
 * before the draw that uses it. Setting up takes two steps: the constructor receives the State and
 * the window, then Init tells by its result whether the device can be used. State has shared
 * ownership because effects and fonts work on one too, and meet there over the current target, the
 * viewport and the open pass. What only the device needs, such as matrices, blending and streams,
 * stays private here.
 */
#pragma once
// The device on OpenGL 3.3 core: render states, transforms and streams as
// the game sets them, applied at each draw.
#include <memory>

#include "platform/gl/GLBackBuffer.h"
#include "platform/gl/GLState.h"
#include "platform/gl/GLTexture.h"

namespace gl::detail {

class GLDevice : public Device {
public:
    GLDevice(std::shared_ptr<State> state, platform::Window* window);
    ~GLDevice() override;
    // The driver calls this right after construction and deletes the device when it returns false,
    // so the destructor also has to cope with a device whose Init stopped half way.
    bool Init(PresentParameters& params);

    // Answers without looking at the context, so a game loop that polls for a lost device is never
    // told to reset it.
    Result TestCooperativeLevel() override { return kOk; }
    Result Reset(PresentParameters& params) override;
    Result Present() override;
    Result BeginScene() override;
    Result EndScene() override;
    Result Clear(uint32_t argb, float depth, uint32_t stencil) override;
    Result SetViewport(const Viewport& viewport) override;
    Viewport GetViewport() const override { return state_->viewport; }
    Result GetRenderTarget(Surface** surface) override;
    Result SetRenderTarget(Surface* surface) override;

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
    // A sprite is the same object as a line here, so a change to CreateLine reaches both.
    Result CreateSprite(DeviceObject** sprite) override { return CreateLine(sprite); }

    void SetRenderState(RenderState state, uint32_t value) override;
    void SetTransform(TransformKind kind, const Matrix& matrix) override;
    void SetTexture(int stage, Texture* texture) override;
    // Takes no format and changes nothing; the stride comes with SetStreamSource instead.
    void SetVertexFormat() override {}
    void SetStreamSource(VertexBuffer* buffer, int stride) override;
    void SetSlotStream(VertexBuffer* buffer) override;
    void SetIndices(IndexBuffer* buffer) override;
    Result DrawPrimitive(Primitive primitive, int startVertex, int primitiveCount) override;
    Result DrawIndexedPrimitive(Primitive primitive, int baseVertex, int minIndex, int numVertices,
                                int startIndex, int primitiveCount) override;

    // The back buffer's target (for reading it back in tests).
    const std::shared_ptr<Target>& BackBufferTarget() const { return backBuffer_.GetTarget(); }

private:
    // Draws happen only inside a scene, into a live target, from a stream.
    bool Ready(int count) const;
    void Bind(GLuint elementBuffer);
    void BindStreams();
    GLuint UseProgram();

    std::shared_ptr<State> state_;
    platform::Window* window_;
    GLBackBuffer backBuffer_;
    GLuint fixedPlain_ = 0;  // the fixed pipeline for a texture of its own
    GLuint fixedPaged_ = 0;  // and for a paged one
    bool inScene_ = false;
    bool alphaTest_ = false;
    int alphaRef_ = 0;
    Compare alphaFunc_ = Compare::Always;
    bool blend_ = false;
    // With these factors the result is 1 * source + 0 * destination, the same as no blending,
    // until the game chooses others.
    uint32_t srcBlend_ = static_cast<uint32_t>(Blend::One);
    uint32_t destBlend_ = static_cast<uint32_t>(Blend::Zero);
    Cull cull_ = Cull::CounterClockwise;
    Matrix world_ = Matrix::Identity();
    Matrix view_ = Matrix::Identity();
    Matrix projection_ = Matrix::Identity();
    TextureBinding stage0_;
    // GL never gives a buffer the name 0, so zero can stand for "none set" in the stream, slot and
    // index names.
    GLuint stream_ = 0;
    size_t streamSize_ = 0;
    int stride_ = 0;
    GLuint slots_ = 0;
    size_t slotsSize_ = 0;
    GLuint indices_ = 0;
    int indexSize_ = 0;
    size_t indexBytes_ = 0;
};

}  // namespace gl::detail
