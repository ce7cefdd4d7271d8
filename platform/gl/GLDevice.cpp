// The device on OpenGL 3.3 core. The back buffer is an off-screen target of
// exactly the requested size; presenting scales it into the window with
// black bars where the shapes differ.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/Files.h"
#include "platform/PictureFit.h"
#include "platform/Window.h"
#include "platform/gl/GLInternal.h"

namespace gl {
namespace detail {

State::~State() {
    if (pool) {
        pool->MakeCurrent();
    }
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(fixedProgram);
    glDeleteProgram(textProgram);
    glDeleteBuffers(1, &textBuffer);
    glDeleteSamplers(1, &pointWrapSampler);
}

namespace {

GLuint CompileStage(GLenum kind, const std::string& text, std::string* errors) {
    GLuint shader = glCreateShader(kind);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        if (errors) {
            char log[2048] = {};
            glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            *errors += log;
        }
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint CompileProgram(const std::string& vertex, const std::string& fragment, std::string* errors) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex, errors);
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragment, errors);
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (errors) {
            char log[2048] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            *errors += log;
        }
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

GLuint MakeSampler(bool linear, bool clamp) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    return sampler;
}

void ApplyViewport(const State& state) {
    const Viewport& v = state.viewport;
    glViewport(v.x, v.y, v.width, v.height);
}

GLTexture::GLTexture(std::shared_ptr<State> state, MemoryPool memoryPool, int width, int height,
                     Format format)
    : Texture(state->pool, memoryPool),
      state_(std::move(state)),
      width_(width),
      height_(height),
      format_(format) {
    glGenTextures(1, &texture_);
    if (memoryPool == MemoryPool::Default) {
        ++state_->defaultPoolObjects;
    }
}

GLTexture::~GLTexture() {
    state_->pool->MakeCurrent();
    if (target_) {
        target_->alive = false;
        if (state_->current == target_) {
            state_->current.reset();
        }
        glDeleteFramebuffers(1, &target_->fbo);
    }
    glDeleteTextures(1, &texture_);
    if (memoryPool == MemoryPool::Default) {
        --state_->defaultPoolObjects;
    }
}

bool GLTexture::MakeTarget() {
    target_ = std::make_shared<Target>();
    target_->width = width_;
    target_->height = height_;
    glGenFramebuffers(1, &target_->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target_->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, state_->current ? state_->current->fbo : 0);
    return complete;
}

Result GLTexture::GetSurfaceLevel(int level, Surface** surface) {
    if (!surface || level != 0 || !target_) {
        return kInvalidCall;
    }
    *surface = new GLSurface(state_, target_);
    return kOk;
}

GLSurface::GLSurface(std::shared_ptr<State> state, std::shared_ptr<Target> target)
    : Surface(state->pool), state_(std::move(state)), target_(std::move(target)) {
    ++state_->defaultPoolObjects;
}

GLSurface::~GLSurface() {
    --state_->defaultPoolObjects;
}

}  // namespace detail

namespace {

using detail::GLSurface;
using detail::GLTexture;
using detail::State;
using detail::Target;

constexpr const char* kFixedVertex = R"(#version 330 core
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec4 inColour;
layout(location = 2) in vec2 inTexCoord;
uniform mat4 worldViewProj;
out vec4 colour;
out vec2 uv;
void main() {
    colour = inColour;
    uv = inTexCoord;
    gl_Position = worldViewProj * vec4(inPosition, 1.0);
    gl_Position.y = -gl_Position.y;
}
)";

// Stage 0 as the fixed pipeline leaves it: colour = texture x vertex colour,
// alpha = texture alpha; with no texture the texture reads as opaque white.
constexpr const char* kFixedFragment = R"(#version 330 core
uniform sampler2D stage0;
uniform bool textured;
uniform bool qf_alphaTest;
uniform int qf_alphaRef;
in vec4 colour;
in vec2 uv;
out vec4 result;
void main() {
    vec4 t = textured ? texture(stage0, uv) : vec4(1.0);
    vec4 c = vec4(t.rgb * colour.rgb, t.a);
    if (qf_alphaTest && int(c.a * 255.0 + 0.5) < qf_alphaRef) discard;
    result = c;
}
)";

constexpr const char* kTextVertex = R"(#version 330 core
layout(location = 0) in vec2 inPixel;
layout(location = 1) in vec2 inTexCoord;
uniform vec2 targetSize;
out vec2 uv;
void main() {
    uv = inTexCoord;
    vec2 ndc = inPixel / targetSize * 2.0 - 1.0;
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

constexpr const char* kTextFragment = R"(#version 330 core
uniform sampler2D glyphs;
uniform vec4 colour;
in vec2 uv;
out vec4 result;
void main() {
    result = vec4(colour.rgb, colour.a * texture(glyphs, uv).a);
}
)";

class GLBuffer {
public:
    explicit GLBuffer(GLenum kind) : kind_(kind) { glGenBuffers(1, &name_); }
    GLuint Name() const { return name_; }
    void Allocate(size_t bytes) {
        glBindBuffer(kind_, name_);
        glBufferData(kind_, static_cast<GLsizeiptr>(bytes), nullptr, GL_DYNAMIC_DRAW);
    }
    void Send(const uint8_t* data, size_t offset, size_t size) {
        glBindBuffer(kind_, name_);
        glBufferSubData(kind_, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size),
                        data + offset);
    }
    void Free() { glDeleteBuffers(1, &name_); }

private:
    GLenum kind_;
    GLuint name_ = 0;
};

// A vertex or index buffer whose bytes live in a GL buffer. Index data is
// filled through the array binding too, so the vertex array's own element
// binding is left alone.
template <typename Base>
class GLBackedBuffer : public Base {
public:
    template <typename... Extra>
    GLBackedBuffer(std::shared_ptr<State> state, size_t bytes, Extra... extra)
        : Base(state->pool, bytes, extra...), state_(std::move(state)), gpu_(GL_ARRAY_BUFFER) {
        gpu_.Allocate(bytes);
    }
    ~GLBackedBuffer() override {
        state_->pool->MakeCurrent();
        gpu_.Free();
    }
    GLuint Name() const { return gpu_.Name(); }

protected:
    void Upload(size_t offset, size_t size) override { gpu_.Send(this->Data(), offset, size); }

private:
    std::shared_ptr<State> state_;
    GLBuffer gpu_;
};

using GLVertexBuffer = GLBackedBuffer<VertexBuffer>;
using GLIndexBuffer = GLBackedBuffer<IndexBuffer>;

GLenum BlendFactor(uint32_t value) {
    switch (static_cast<Blend>(value)) {
        case Blend::Zero:
            return GL_ZERO;
        case Blend::One:
            return GL_ONE;
        case Blend::SrcAlpha:
            return GL_SRC_ALPHA;
        case Blend::InvSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

class GLDevice : public Device {
public:
    GLDevice(std::shared_ptr<State> state, platform::Window* window)
        : Device(state->pool), state_(std::move(state)), window_(window) {}

    ~GLDevice() override {
        state_->pool->MakeCurrent();
        if (backBuffer_) {
            backBuffer_->alive = false;
            glDeleteFramebuffers(1, &backBuffer_->fbo);
        }
        glDeleteRenderbuffers(1, &backColour_);
        if (state_->current == backBuffer_) {
            state_->current.reset();
        }
    }

    bool Init(PresentParameters& params) {
        glGenVertexArrays(1, &state_->vao);
        glBindVertexArray(state_->vao);
        state_->fixedProgram = detail::CompileProgram(kFixedVertex, kFixedFragment, nullptr);
        state_->textProgram = detail::CompileProgram(kTextVertex, kTextFragment, nullptr);
        glGenBuffers(1, &state_->textBuffer);
        state_->pointWrapSampler = detail::MakeSampler(false, false);
        glDisable(GL_DEPTH_TEST);
        if (!state_->fixedProgram || !state_->textProgram) {
            return false;
        }
        return MakeBackBuffer(params);
    }

    Result TestCooperativeLevel() override { return kOk; }

    Result Reset(PresentParameters& params) override {
        // As with any device that can be lost, targets and their views must
        // all be released before a reset.
        if (state_->defaultPoolObjects > 0 || inScene_) {
            return kInvalidCall;
        }
        state_->pool->MakeCurrent();
        if (!MakeBackBuffer(params)) {
            return kDriverInternalError;
        }
        if (window_) {
            window_->SetFullScreen(!params.Windowed);
        }
        return kOk;
    }

    Result Present() override {
        if (!window_ || !window_->IsWindow()) {
            return kOk;  // nothing to show into; the frame is simply not seen
        }
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_->Handle(), &w, &h);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer_->fbo);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, w, h);
        const int bw = backBuffer_->width, bh = backBuffer_->height;
        const platform::PictureFit fit = platform::FitPicture(w, h, bw, bh);
        const int dx = fit.x, dy = fit.y, dw = fit.width, dh = fit.height;
        // Only letterbox bars need black: a picture that fills the window
        // overwrites every pixel, and a software renderer pays for each one.
        if (dw != w || dh != h) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        // Our targets hold their top row first; the window's first row is its bottom.
        glBlitFramebuffer(0, 0, bw, bh, dx, dy + dh, dx + dw, dy, GL_COLOR_BUFFER_BIT,
                          (dw == bw && dh == bh) ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, state_->current ? state_->current->fbo : 0);
        return window_->SwapBuffers() ? kOk : kDriverInternalError;
    }

    Result BeginScene() override {
        if (inScene_) {
            return kInvalidCall;
        }
        inScene_ = true;
        return kOk;
    }

    Result EndScene() override {
        if (!inScene_) {
            return kInvalidCall;
        }
        inScene_ = false;
        return kOk;
    }

    Result Clear(uint32_t argb, float /*depth*/, uint32_t /*stencil*/) override {
        if (!state_->current) {
            return kInvalidCall;
        }
        const Viewport& v = state_->viewport;
        glEnable(GL_SCISSOR_TEST);
        glScissor(v.x, v.y, v.width, v.height);
        glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
                     (argb & 0xFF) / 255.0f, ((argb >> 24) & 0xFF) / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        return kOk;
    }

    Result SetViewport(const Viewport& viewport) override {
        state_->viewport = viewport;
        detail::ApplyViewport(*state_);
        return kOk;
    }
    Viewport GetViewport() const override { return state_->viewport; }

    Result GetRenderTarget(Surface** surface) override {
        if (!surface || !state_->current) {
            return kInvalidCall;
        }
        *surface = new GLSurface(state_, state_->current);
        return kOk;
    }

    Result SetRenderTarget(Surface* surface) override {
        auto* s = dynamic_cast<GLSurface*>(surface);
        if (!s || !s->GetTarget()->alive) {
            return kInvalidCall;
        }
        state_->current = s->GetTarget();
        glBindFramebuffer(GL_FRAMEBUFFER, state_->current->fbo);
        SetViewport({0, 0, state_->current->width, state_->current->height, 0.0f, 1.0f});
        return kOk;
    }

    Result CreateTexture(int width, int height, int /*levels*/, Usage usage, Format format,
                         MemoryPool pool, Texture** texture) override {
        if (!texture || width <= 0 || height <= 0 || width > 16384 || height > 16384) {
            return kInvalidCall;
        }
        auto* t = new GLTexture(state_, pool, width, height, format);
        glBindTexture(GL_TEXTURE_2D, t->Name());
        // A target without alpha reads back as opaque.
        const bool opaque = format == Format::X8R8G8B8 || format == Format::X8B8G8R8;
        glTexImage2D(GL_TEXTURE_2D, 0, opaque ? GL_RGB8 : GL_RGBA8, width, height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        if (usage == Usage::RenderTarget && !t->MakeTarget()) {
            delete t;
            return kOutOfMemory;
        }
        *texture = t;
        return kOk;
    }

    Result CreateTextureFromFile(const std::string& path, const TextureLoadOptions& /*options*/,
                                 Texture** texture) override {
        return detail::LoadTextureFile(state_, path, texture);
    }

    Result CreateVertexBuffer(size_t bytes, Usage /*usage*/, MemoryPool /*pool*/,
                              VertexBuffer** buffer) override {
        if (!buffer || bytes == 0) {
            return kInvalidCall;
        }
        *buffer = new GLVertexBuffer(state_, bytes);
        return kOk;
    }

    Result CreateIndexBuffer(size_t bytes, Usage /*usage*/, Format format, MemoryPool /*pool*/,
                             IndexBuffer** buffer) override {
        if (!buffer || bytes == 0 || (format != Format::Index16 && format != Format::Index32)) {
            return kInvalidCall;
        }
        *buffer = new GLIndexBuffer(state_, bytes, format);
        return kOk;
    }

    Result CreateEffectFromFile(const std::string& path, Effect** effect,
                                std::string* errors) override;

    Result CreateEffectFromText(const std::string& name, const std::string& text, Effect** effect,
                                std::string* errors) override {
        return detail::LoadEffect(state_, name, text, effect, errors);
    }

    Result CreateFont(int height, int /*weight*/, const std::string& face, Font** font) override {
        return detail::LoadFont(state_, height, face, font);
    }

    Result CreateLine(DeviceObject** line) override {
        if (!line) {
            return kInvalidCall;
        }
        *line = new DeviceObject(state_->pool);
        return kOk;
    }
    Result CreateSprite(DeviceObject** sprite) override { return CreateLine(sprite); }

    void SetRenderState(RenderState rs, uint32_t value) override {
        switch (rs) {
            case RenderState::Lighting:
            case RenderState::ZEnable:
                break;  // every quad lies at z 0 and nothing is lit by the pipeline
            case RenderState::CullMode:
                cull_ = static_cast<Cull>(value);
                break;
            case RenderState::AlphaTestEnable:
                alphaTest_ = value != 0;
                break;
            case RenderState::AlphaRef:
                alphaRef_ = static_cast<int>(value & 0xFF);
                break;
            case RenderState::AlphaFunc:
                alphaFunc_ = static_cast<Compare>(value);
                break;
            case RenderState::AlphaBlendEnable:
                blend_ = value != 0;
                break;
            case RenderState::SrcBlend:
                srcBlend_ = value;
                break;
            case RenderState::DestBlend:
                destBlend_ = value;
                break;
        }
    }

    void SetTransform(TransformKind kind, const Matrix& matrix) override {
        switch (kind) {
            case TransformKind::World:
                world_ = matrix;
                break;
            case TransformKind::View:
                view_ = matrix;
                break;
            case TransformKind::Projection:
                projection_ = matrix;
                break;
        }
    }

    void SetTexture(int stage, Texture* texture) override {
        if (stage == 0) {
            auto* t = dynamic_cast<GLTexture*>(texture);
            stage0_ = t ? t->Name() : 0;
            stage0Object_ = texture;
        }
    }

    void SetVertexFormat() override {}

    void SetStreamSource(VertexBuffer* buffer, int stride) override {
        auto* b = dynamic_cast<GLVertexBuffer*>(buffer);
        stream_ = b ? b->Name() : 0;
        streamSize_ = b ? b->Size() : 0;
        stride_ = stride;
    }

    void SetIndices(IndexBuffer* buffer) override {
        auto* b = dynamic_cast<GLIndexBuffer*>(buffer);
        indices_ = b ? b->Name() : 0;
        indexSize_ = b ? (b->format == Format::Index32 ? 4 : 2) : 0;
        indexBytes_ = b ? b->Size() : 0;
    }

    Result DrawPrimitive(Primitive primitive, int startVertex, int primitiveCount) override {
        const int count = VertexCount(primitive, primitiveCount);
        if (!Ready(count) || startVertex < 0 ||
            static_cast<size_t>(startVertex + count) * stride_ > streamSize_) {
            return kInvalidCall;
        }
        Bind(0);
        glDrawArrays(Mode(primitive), startVertex, count);
        Log(primitive, startVertex, 0, primitiveCount, false);
        return kOk;
    }

    Result DrawIndexedPrimitive(Primitive primitive, int baseVertex, int minIndex, int numVertices,
                                int startIndex, int primitiveCount) override {
        const int count = VertexCount(primitive, primitiveCount);
        if (!Ready(count) || !indices_ || startIndex < 0 || baseVertex < 0 || minIndex < 0 ||
            numVertices <= 0 ||
            static_cast<size_t>(startIndex + count) * indexSize_ > indexBytes_) {
            return kInvalidCall;
        }
        Bind(indices_);
        // The index range tells the vertex stage which few vertices to run.
        glDrawRangeElementsBaseVertex(
            Mode(primitive), static_cast<GLuint>(minIndex),
            static_cast<GLuint>(minIndex + numVertices - 1), count,
            indexSize_ == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
            reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * indexSize_),
            baseVertex);
        Log(primitive, baseVertex, startIndex, primitiveCount, true);
        return kOk;
    }

    bool ReadPixels(Surface* target, Image& image) override {
        std::shared_ptr<Target> t = backBuffer_;
        if (target) {
            auto* s = dynamic_cast<GLSurface*>(target);
            if (!s || !s->GetTarget()->alive) {
                return false;
            }
            t = s->GetTarget();
        }
        image.width = t->width;
        image.height = t->height;
        image.rgba.assign(static_cast<size_t>(t->width) * t->height * 4, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
        glBindFramebuffer(GL_FRAMEBUFFER, state_->current ? state_->current->fbo : 0);
        return true;
    }

private:
    static GLenum Mode(Primitive p) {
        return p == Primitive::TriangleStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
    }
    static int VertexCount(Primitive p, int primitives) {
        return p == Primitive::TriangleStrip ? primitives + 2 : primitives * 3;
    }

    // Draws happen only inside a scene, into a live target, from a stream.
    bool Ready(int count) const {
        return inScene_ && state_->current && state_->current->alive && stream_ && count > 2 &&
               stride_ == kVertexStride;
    }

    struct AlphaLocations {
        GLint test = -1;
        GLint ref = -1;
    };

    const AlphaLocations& AlphaUniforms(GLuint program) {
        auto it = alphaLocations_.find(program);
        if (it == alphaLocations_.end()) {
            AlphaLocations l{glGetUniformLocation(program, "qf_alphaTest"),
                             glGetUniformLocation(program, "qf_alphaRef")};
            it = alphaLocations_.emplace(program, l).first;
        }
        return it->second;
    }

    void Bind(GLuint elementBuffer) {
        glBindVertexArray(state_->vao);
        glBindBuffer(GL_ARRAY_BUFFER, stream_);
        if (state_->specifiedStream != stream_) {
            glEnableVertexAttribArray(0);
            glEnableVertexAttribArray(1);
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexStride, nullptr);
            // The ARGB word lies in memory as B, G, R, A.
            glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, kVertexStride,
                                  reinterpret_cast<const void*>(12));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kVertexStride,
                                  reinterpret_cast<const void*>(16));
            state_->specifiedStream = stream_;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);

        GLuint program = state_->fixedProgram;
        if (state_->passActive) {
            program = state_->pass.program;
            glUseProgram(program);
        } else {
            glUseProgram(program);
            if (fixedWorldViewProj_ < 0) {
                fixedWorldViewProj_ = glGetUniformLocation(program, "worldViewProj");
                fixedTextured_ = glGetUniformLocation(program, "textured");
                glUniform1i(glGetUniformLocation(program, "stage0"), 0);
            }
            const Matrix wvp = world_ * view_ * projection_;
            glUniformMatrix4fv(fixedWorldViewProj_, 1, GL_FALSE, wvp.m.data());
            glUniform1i(fixedTextured_, stage0_ != 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, stage0_);
            glBindSampler(0, state_->pointWrapSampler);
        }
        const bool test = alphaTest_ && alphaFunc_ != Compare::Always;
        const AlphaLocations& alpha = AlphaUniforms(program);
        glUniform1i(alpha.test, test);
        glUniform1i(alpha.ref, alphaFunc_ == Compare::Never ? 256 : alphaRef_);
        if (blend_) {
            glEnable(GL_BLEND);
            glBlendFunc(BlendFactor(srcBlend_), BlendFactor(destBlend_));
        } else {
            glDisable(GL_BLEND);
        }
        // Targets hold their top row first, so a triangle that winds clockwise
        // on screen is counter-clockwise in the target's own coordinates.
        if (cull_ == Cull::None) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CCW);
            glCullFace(cull_ == Cull::CounterClockwise ? GL_BACK : GL_FRONT);
        }
        detail::ApplyViewport(*state_);
    }

    void Log(Primitive primitive, int baseVertex, int startIndex, int count, bool indexed) {
        // Mesa's software rasteriser slows down more than linearly when one
        // batch holds hundreds of draws that switch textures; handing the
        // work over every few dozen draws keeps a frame of 500 sprites cheap.
        if (++drawsSinceFlush_ >= kDrawsPerFlush) {
            glFlush();
            drawsSinceFlush_ = 0;
        }
        if (!drawLog) {
            return;
        }
        DrawRecord r;
        r.primitive = primitive;
        r.baseVertex = baseVertex;
        r.startIndex = startIndex;
        r.primitiveCount = count;
        r.indexed = indexed;
        r.program = state_->passActive ? state_->pass.effectName : "fixed";
        r.texture = state_->passActive ? state_->pass.texture0 : stage0Object_;
        drawLog->push_back(r);
    }

    bool MakeBackBuffer(PresentParameters& params) {
        if (params.BackBufferWidth <= 0 || params.BackBufferHeight <= 0 ||
            params.BackBufferWidth > 16384 || params.BackBufferHeight > 16384) {
            return false;
        }
        if (backBuffer_) {
            backBuffer_->alive = false;
            glDeleteFramebuffers(1, &backBuffer_->fbo);
            glDeleteRenderbuffers(1, &backColour_);
        }
        backBuffer_ = std::make_shared<Target>();
        backBuffer_->width = params.BackBufferWidth;
        backBuffer_->height = params.BackBufferHeight;
        if (window_) {
            window_->ShowsPicture(backBuffer_->width, backBuffer_->height);
        }
        glGenRenderbuffers(1, &backColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, backColour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, backBuffer_->width, backBuffer_->height);
        glGenFramebuffers(1, &backBuffer_->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, backBuffer_->fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  backColour_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            return false;
        }
        // After a reset the back buffer is the target again, as a new device's is.
        state_->current = backBuffer_;
        SetViewport({0, 0, backBuffer_->width, backBuffer_->height, 0.0f, 1.0f});
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return true;
    }

    std::shared_ptr<State> state_;
    platform::Window* window_;
    std::shared_ptr<Target> backBuffer_;
    GLuint backColour_ = 0;
    bool inScene_ = false;
    bool alphaTest_ = false;
    int alphaRef_ = 0;
    Compare alphaFunc_ = Compare::Always;
    bool blend_ = false;
    uint32_t srcBlend_ = static_cast<uint32_t>(Blend::One);
    uint32_t destBlend_ = static_cast<uint32_t>(Blend::Zero);
    Cull cull_ = Cull::CounterClockwise;
    Matrix world_ = Matrix::Identity();
    Matrix view_ = Matrix::Identity();
    Matrix projection_ = Matrix::Identity();
    static constexpr int kDrawsPerFlush = 64;
    int drawsSinceFlush_ = 0;
    GLint fixedWorldViewProj_ = -1;
    GLint fixedTextured_ = -1;
    std::map<GLuint, AlphaLocations> alphaLocations_;
    GLuint stage0_ = 0;
    const void* stage0Object_ = nullptr;
    GLuint stream_ = 0;
    size_t streamSize_ = 0;
    int stride_ = 0;
    GLuint indices_ = 0;
    int indexSize_ = 0;
    size_t indexBytes_ = 0;
};

Result GLDevice::CreateEffectFromFile(const std::string& path, Effect** effect,
                                      std::string* errors) {
    std::string text;
    if (!platform::ReadContentFile(path, text)) {
        if (errors) {
            *errors = "cannot open " + path;
        }
        return kNotAvailable;
    }
    return detail::LoadEffect(state_, path, text, effect, errors);
}

const std::vector<std::pair<int, int>>& Sizes() {
    // The sizes the game offers, in the order its menus list them.
    static const std::vector<std::pair<int, int>> sizes = {
        {1024, 768}, {1360, 768}, {1680, 1050}, {1920, 1080}};
    return sizes;
}

// The display as the game sees it: the desktop's mode, and a mode list of the
// game's sizes that a window on this desktop can show, then the desktop size.
class GLDriver : public Driver {
public:
    Result GetAdapterDisplayMode(DisplayMode& mode) override {
        platform::DisplayMode desktop;
        if (!platform::Window::DesktopMode(desktop)) {
            return kNotAvailable;
        }
        mode = {desktop.width, desktop.height, desktop.refreshHz, Format::X8R8G8B8};
        return kOk;
    }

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

    Result CheckDepthStencilMatch(Format adapterFormat, Format targetFormat,
                                  Format depthFormat) override {
        if (CheckDeviceFormat(adapterFormat, Usage::DepthStencil, ResourceType::Surface,
                              depthFormat) != kOk) {
            return kNotAvailable;
        }
        return targetFormat == Format::X8R8G8B8 || targetFormat == Format::A8R8G8B8 ? kOk
                                                                                    : kNotAvailable;
    }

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

    Result CreateDevice(platform::Window* focusWindow, bool /*hardwareVertexProcessing*/,
                        PresentParameters& params, Device** device) override {
        if (!device || !focusWindow || !focusWindow->CreateGLContext() ||
            !focusWindow->MakeCurrent()) {
            return kNotAvailable;
        }
        auto pool = std::make_shared<ResourcePool>();
        pool->makeCurrent = [focusWindow] { focusWindow->MakeCurrent(); };
        auto state = std::make_shared<State>();
        state->pool = pool;
        auto* d = new GLDevice(state, focusWindow);
        if (!d->Init(params)) {
            delete d;
            return kNotAvailable;
        }
        if (!params.Windowed) {
            focusWindow->SetFullScreen(true);
        }
        *device = d;
        return kOk;
    }

private:
    std::vector<DisplayMode> Modes() {
        std::vector<DisplayMode> modes;
        DisplayMode desktop;
        if (GetAdapterDisplayMode(desktop) != kOk) {
            return modes;
        }
        for (auto [w, h] : Sizes()) {
            if (w <= desktop.width && h <= desktop.height) {
                modes.push_back({w, h, desktop.refreshHz, Format::X8R8G8B8});
            }
        }
        modes.push_back(desktop);
        return modes;
    }
};

std::function<std::unique_ptr<Driver>()>& Maker() {
    static std::function<std::unique_ptr<Driver>()> maker;
    return maker;
}

}  // namespace

std::unique_ptr<Driver> CreateDriver() {
    if (Maker()) {
        return Maker()();
    }
    return CreateGLDriver();
}

std::unique_ptr<Driver> CreateGLDriver() {
    return std::make_unique<GLDriver>();
}

void SetDriverMaker(std::function<std::unique_ptr<Driver>()> maker) {
    Maker() = std::move(maker);
}

}  // namespace gl
