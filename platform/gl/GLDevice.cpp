/*
 * Keeps the device's pipeline state and turns it into GL calls when something is drawn. The
 * setters for render states, transforms, textures, streams and indices only record values; both
 * draw calls check them through Ready and their own bounds tests, then Bind sends streams,
 * program, uniforms, blending, culling and viewport to GL. An active effect pass replaces the
 * fixed programs, which otherwise take the stage 0 texture and the three matrices. Draws must lie
 * between BeginScene and EndScene, and Init must succeed first. The State object is shared with
 * textures, surfaces, effects and fonts, which change the current pass and cached stream names
 * too.
 */
#include "platform/gl/GLDevice.h"

#include "platform/Files.h"
#include "platform/Window.h"
#include "platform/gl/GLBuffer.h"
#include "platform/gl/GLEffect.h"
#include "platform/gl/GLFont.h"
#include "platform/gl/GLShaders.h"
#include "platform/gl/HostMemory.h"

namespace gl::detail {
namespace {

// Maps the device's blend values to GL factors. SrcAlpha with InvSrcAlpha is the usual
// transparency: a source alpha of 0.25 gives 0.25 of the source plus 0.75 of the target.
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
    // Reached by a value outside the four cases, since the cast from uint32_t checks nothing.
    return GL_ONE;
}

GLenum Mode(Primitive p) {
    return p == Primitive::TriangleStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
}

// Vertices, or indices, that a draw consumes. Two triangles take 2 + 2 = 4 as a strip, which
// shares edges, and 2 * 3 = 6 as a list.
int VertexCount(Primitive p, int primitives) {
    return p == Primitive::TriangleStrip ? primitives + 2 : primitives * 3;
}

}  // namespace

// The base class reads state->pool before the pointer is moved into state_. backBuffer_ keeps a
// reference into *state_, so state_ has to be initialised before it and outlive it.
GLDevice::GLDevice(std::shared_ptr<State> state, platform::Window* window)
    : Device(state->pool),
      state_(std::move(state)),
      window_(window),
      backBuffer_(*state_, window) {}

// Deleting GL objects needs the context current. DeleteProgram also drops the cached uniform
// locations, which a later program with the same name must not inherit.
GLDevice::~GLDevice() {
    state_->pool->MakeCurrent();
    DeleteProgram(*state_, fixedPlain_);
    DeleteProgram(*state_, fixedPaged_);
}

bool GLDevice::Init(PresentParameters& params) {
    glGenVertexArrays(1, &state_->vao);
    // Attribute pointers and the element buffer binding belong to the vertex array; BindStreams
    // binds this one again before it uses them.
    glBindVertexArray(state_->vao);
    fixedPlain_ = CompileFixedProgram(false);
    fixedPaged_ = CompileFixedProgram(true);
    state_->textProgram = CompileTextProgram();
    glGenBuffers(1, &state_->textBuffer);
    state_->pointWrapSampler = MakeSampler(false, false);
    glDisable(GL_DEPTH_TEST);
    // A program name of 0 means that compiling failed. The back buffer is then not made, so there
    // is no target to draw to.
    if (!fixedPlain_ || !fixedPaged_ || !state_->textProgram) {
        return false;
    }
    return backBuffer_.Make(params.BackBufferWidth, params.BackBufferHeight);
}

// Resizes the back buffer and switches between window and full screen. It is refused inside a
// scene or while targets or views are alive, so callers release those and call EndScene first.
Result GLDevice::Reset(PresentParameters& params) {
    // As with any device that can be lost, targets and their views must
    // all be released before a reset.
    if (state_->defaultPoolObjects > 0 || inScene_) {
        return kInvalidCall;
    }
    state_->pool->MakeCurrent();
    // The window takes its new shape first: the back buffer follows it.
    if (window_) {
        window_->SetFullScreen(!params.Windowed);
    }
    return backBuffer_.Make(params.BackBufferWidth, params.BackBufferHeight) ? kOk
                                                                             : kDriverInternalError;
}

Result GLDevice::Present() {
    const Result result = backBuffer_.Present();
    // The heap walk runs only on the first present after a texture file was loaded; clearing the
    // flag keeps later frames free of its cost.
    if (state_->freedByLoading) {
        state_->freedByLoading = false;
        ReturnFreedMemory();
    }
    return result;
}

Result GLDevice::BeginScene() {
    if (inScene_) {
        return kInvalidCall;
    }
    inScene_ = true;
    return kOk;
}

Result GLDevice::EndScene() {
    if (!inScene_) {
        return kInvalidCall;
    }
    inScene_ = false;
    return kOk;
}

Result GLDevice::Clear(uint32_t argb, float /*depth*/, uint32_t /*stencil*/) {
    if (!state_->current) {
        return kInvalidCall;
    }
    // glClear ignores the viewport but obeys the scissor box, so the box confines the clear to the
    // viewport. ToGLRect converts it from top-left coordinates. The scissor test goes off again
    // afterwards so that it does not clip draws.
    GLint r[4];
    ToGLRect(*state_->current, state_->viewport, r);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r[0], r[1], r[2], r[3]);
    // Unpacks ARGB into GL's RGBA order: 0xFF804020 gives red 128/255, green 64/255, blue 32/255
    // and alpha 1.
    glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
                 (argb & 0xFF) / 255.0f, ((argb >> 24) & 0xFF) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    return kOk;
}

Result GLDevice::SetViewport(const Viewport& viewport) {
    state_->viewport = viewport;
    ApplyViewport(*state_);
    return kOk;
}

// Hands the caller a new view that shares the current target. While held, it counts among the
// views that make Reset fail.
Result GLDevice::GetRenderTarget(Surface** surface) {
    if (!surface || !state_->current) {
        return kInvalidCall;
    }
    *surface = new GLSurface(state_, state_->current);
    return kOk;
}

Result GLDevice::SetRenderTarget(Surface* surface) {
    auto* s = dynamic_cast<GLSurface*>(surface);
    // The cast yields null for a null surface or one of another class. A view whose texture has
    // gone is refused through the alive flag.
    if (!s || !s->GetTarget()->alive) {
        return kInvalidCall;
    }
    // The target must be current before the next two calls, as both work from state_->current. The
    // viewport is reset to the whole target, so a caller that wants a smaller one sets it after
    // this call.
    state_->current = s->GetTarget();
    BindTarget(*state_);
    SetViewport({0, 0, state_->current->width, state_->current->height, 0.0f, 1.0f});
    return kOk;
}

Result GLDevice::CreateTexture(int width, int height, int /*levels*/, Usage usage, Format format,
                               MemoryPool pool, Texture** texture) {
    if (!texture || width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        return kInvalidCall;
    }
    // The constructor leaves the storage unspecified; glTexImage2D below allocates it with
    // undefined contents, because it is given no pixels.
    auto* t = new GLTexture(state_, pool, width, height, format);
    glBindTexture(GL_TEXTURE_2D, t->Name());
    // A target without alpha reads back as opaque.
    const bool opaque = format == Format::X8R8G8B8 || format == Format::X8B8G8R8;
    glTexImage2D(GL_TEXTURE_2D, 0, opaque ? GL_RGB8 : GL_RGBA8, width, height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists. Without this limit, GL's default minifying filter expects a full mipmap
    // chain and treats the texture as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Comes after the storage is specified, since a framebuffer needs an image to attach. On
    // failure the texture is deleted and *texture is left unwritten.
    if (usage == Usage::RenderTarget && !t->MakeTarget()) {
        delete t;
        return kOutOfMemory;
    }
    *texture = t;
    return kOk;
}

Result GLDevice::CreateTextureFromFile(const std::string& path, const TextureLoadOptions& options,
                                       Texture** texture) {
    return LoadTextureFile(state_, path, options.paged, texture);
}

Result GLDevice::CreateVertexBuffer(size_t bytes, Usage /*usage*/, MemoryPool /*pool*/,
                                    VertexBuffer** buffer) {
    if (!buffer || bytes == 0) {
        return kInvalidCall;
    }
    *buffer = new GLVertexBuffer(state_, bytes);
    return kOk;
}

Result GLDevice::CreateIndexBuffer(size_t bytes, Usage /*usage*/, Format format,
                                   MemoryPool /*pool*/, IndexBuffer** buffer) {
    // Only the two index formats are taken; the format also fixes the index size that SetIndices
    // records.
    if (!buffer || bytes == 0 || (format != Format::Index16 && format != Format::Index32)) {
        return kInvalidCall;
    }
    *buffer = new GLIndexBuffer(state_, bytes, format);
    return kOk;
}

Result GLDevice::CreateEffectFromFile(const std::string& path, Effect** effect,
                                      std::string* errors) {
    std::string text;
    if (!platform::ReadContentFile(path, text)) {
        // The errors pointer may be null, in which case only the result code tells of the failure.
        if (errors) {
            *errors = "cannot open " + path;
        }
        return kNotAvailable;
    }
    return LoadEffect(state_, path, text, effect, errors);
}

Result GLDevice::CreateEffectFromText(const std::string& name, const std::string& text,
                                      Effect** effect, std::string* errors) {
    return LoadEffect(state_, name, text, effect, errors);
}

Result GLDevice::CreateFont(int height, int /*weight*/, const std::string& face, Font** font) {
    return LoadFont(state_, height, face, font);
}

Result GLDevice::CreateLine(DeviceObject** line) {
    if (!line) {
        return kInvalidCall;
    }
    *line = new DeviceObject(state_->pool);
    return kOk;
}

// Records the state without touching GL. Bind applies it at the next draw, so states may be set in
// any order.
void GLDevice::SetRenderState(RenderState rs, uint32_t value) {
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
            // Only the low 8 bits count: 0x180 is stored as 0x80, or 128.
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

// The matrices are kept apart and multiplied in UseProgram at each draw of the fixed pipeline. An
// effect pass does not receive them from here.
void GLDevice::SetTransform(TransformKind kind, const Matrix& matrix) {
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

// Stage 0 is the only one kept; other stages are ignored. A binding is stored instead of the
// pointer, so the texture object is not read again at draw time.
void GLDevice::SetTexture(int stage, Texture* texture) {
    if (stage == 0) {
        stage0_ = BindingOf(texture);
    }
}

// Keeps the GL name and byte size, not the buffer object. Null or another buffer class gives name
// 0, which Ready rejects.
void GLDevice::SetStreamSource(VertexBuffer* buffer, int stride) {
    auto* b = dynamic_cast<GLVertexBuffer*>(buffer);
    stream_ = b ? b->Name() : 0;
    streamSize_ = b ? b->Size() : 0;
    stride_ = stride;
}

// The optional second stream holds one TextureSlot per vertex. With none set, BindStreams gives
// every vertex the same slot.
void GLDevice::SetSlotStream(VertexBuffer* buffer) {
    auto* b = dynamic_cast<GLVertexBuffer*>(buffer);
    slots_ = b ? b->Name() : 0;
    slotsSize_ = b ? b->Size() : 0;
}

void GLDevice::SetIndices(IndexBuffer* buffer) {
    auto* b = dynamic_cast<GLIndexBuffer*>(buffer);
    indices_ = b ? b->Name() : 0;
    indexSize_ = b ? (b->format == Format::Index32 ? 4 : 2) : 0;
    indexBytes_ = b ? b->Size() : 0;
}

Result GLDevice::DrawPrimitive(Primitive primitive, int startVertex, int primitiveCount) {
    const int count = VertexCount(primitive, primitiveCount);
    const size_t end = static_cast<size_t>(startVertex) + static_cast<size_t>(count);
    // Both streams must reach past the last vertex. Starting at 4 with a strip of 2 triangles,
    // count is 4 and end is 8, so the stream needs 8 * stride_ bytes and a slot stream 8 slots.
    if (!Ready(count) || startVertex < 0 || end * stride_ > streamSize_ ||
        (slots_ && end * sizeof(TextureSlot) > slotsSize_)) {
        return kInvalidCall;
    }
    Bind(0);
    glDrawArrays(Mode(primitive), startVertex, count);
    return kOk;
}

Result GLDevice::DrawIndexedPrimitive(Primitive primitive, int baseVertex, int minIndex,
                                      int numVertices, int startIndex, int primitiveCount) {
    const int count = VertexCount(primitive, primitiveCount);
    if (!Ready(count) || !indices_ || startIndex < 0 || baseVertex < 0 || minIndex < 0 ||
        numVertices <= 0 || static_cast<size_t>(startIndex + count) * indexSize_ > indexBytes_) {
        return kInvalidCall;
    }
    // The element binding has to be in place before the draw, because the pointer argument is then
    // a byte offset into it: startIndex 6 with 16-bit indices becomes 12.
    Bind(indices_);
    // The index range tells the vertex stage which few vertices to run.
    glDrawRangeElementsBaseVertex(
        Mode(primitive), static_cast<GLuint>(minIndex),
        static_cast<GLuint>(minIndex + numVertices - 1), count,
        indexSize_ == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
        reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * indexSize_), baseVertex);
    return kOk;
}

// Zero or negative primitive counts fail here, as even an empty strip counts 2 vertices. The
// stride must match because BindStreams lays out attributes with kVertexStride, not stride_.
bool GLDevice::Ready(int count) const {
    return inScene_ && state_->current && state_->current->alive && stream_ && count > 2 &&
           stride_ == kVertexStride;
}

void GLDevice::BindStreams() {
    glBindVertexArray(state_->vao);
    // glVertexAttribPointer captures the buffer bound at that moment, so the setup is skipped
    // while the same stream stays specified. Code that changes these attributes must zero
    // specifiedStream.
    if (state_->specifiedStream != stream_) {
        glBindBuffer(GL_ARRAY_BUFFER, stream_);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        // Each vertex holds a position in bytes 0 to 11, the colour in 12 to 15 and texture
        // coordinates from 16 to 23.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexStride, nullptr);
        // The ARGB word lies in memory as B, G, R, A.
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, kVertexStride,
                              reinterpret_cast<const void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kVertexStride,
                              reinterpret_cast<const void*>(16));
        state_->specifiedStream = stream_;
    }
    if (slots_) {
        if (state_->specifiedSlots != slots_) {
            glBindBuffer(GL_ARRAY_BUFFER, slots_);
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(TextureSlot), nullptr);
            state_->specifiedSlots = slots_;
        }
    } else {
        if (state_->specifiedSlots != 0) {
            glDisableVertexAttribArray(3);
            state_->specifiedSlots = 0;
        }
        // Every vertex takes the slot of the fixed pipeline's texture.
        const TextureSlot s = state_->passActive ? TextureSlot{} : stage0_.slot;
        // With array 3 disabled, the shader reads this constant. It is set at every draw because
        // the stage 0 texture can change without any stream changing.
        glVertexAttrib3f(3, s.layer, s.uScale, s.vScale);
    }
}

// Picks the program and makes it current before any uniform is set, since glUniform calls write to
// the current program. For an effect pass nothing more is done here.
GLuint GLDevice::UseProgram() {
    if (state_->passActive) {
        glUseProgram(state_->pass.program);
        return state_->pass.program;
    }
    const GLuint program = stage0_.page ? fixedPaged_ : fixedPlain_;
    glUseProgram(program);
    const DeviceUniforms& u = UniformsOf(*state_, program);
    // Row vectors meet the leftmost matrix first, so a vertex goes through world, then view, then
    // projection.
    const Matrix wvp = world_ * view_ * projection_;
    glUniformMatrix4fv(u.worldViewProj, 1, GL_FALSE, wvp.m.data());
    // Without a texture the name is 0 and the flag turns false, so the shader can tell that there
    // is nothing to sample.
    glUniform1i(u.textured, stage0_.Name() != 0);
    glUniform1i(u.stage0, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(stage0_.Kind(), stage0_.Name());
    glBindSampler(0, state_->pointWrapSampler);
    return program;
}

// Sends all recorded state to GL just before a draw. BindStreams goes first because it binds the
// vertex array that stores the element binding made next. The framebuffer is not bound here; it
// stays as SetRenderTarget or the back buffer left it.
void GLDevice::Bind(GLuint elementBuffer) {
    BindStreams();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
    const GLuint program = UseProgram();
    const DeviceUniforms& u = UniformsOf(*state_, program);
    const Target& target = *state_->current;
    glUniform1f(u.yFlip, YFlip(target));
    const bool test = alphaTest_ && alphaFunc_ != Compare::Always;
    glUniform1i(u.alphaTest, test);
    // Never sends 256, one above the highest reference that SetRenderState can store.
    glUniform1i(u.alphaRef, alphaFunc_ == Compare::Never ? 256 : alphaRef_);
    if (blend_) {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(srcBlend_), BlendFactor(destBlend_));
    } else {
        glDisable(GL_BLEND);
    }
    // A target that holds its top row first is drawn with clip y turned
    // over, so a triangle that winds clockwise on screen is counter-clockwise
    // in its own coordinates; the window's framebuffer keeps the winding.
    if (cull_ == Cull::None) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        const bool cullCounterClockwise = cull_ == Cull::CounterClockwise;
        // Culling counter-clockwise on an off-screen target compares true with false and drops
        // GL_BACK; on the window's framebuffer it compares true with true and drops GL_FRONT.
        glCullFace(cullCounterClockwise != target.bottomUp ? GL_BACK : GL_FRONT);
    }
    ApplyViewport(*state_);
}

}  // namespace gl::detail
