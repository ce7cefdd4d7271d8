/*
 * Puts a script between the caller and a real device: calls are counted, chosen ones fail, and the
 * rest are forwarded. Buffers, effects, fonts and other objects come back wrapped, so buffers are
 * unwrapped again before the inner device sees them. Textures stay as the inner device made them
 * and are remembered by page and layer. The setters keep the bound texture, slot stream and
 * indices, from which Log works out the vertices and textures of a successful draw.
 */
#include "platform/gl/testing/ScriptedDevice.h"

#include <cstring>

#include "platform/gl/testing/ReadBack.h"
#include "platform/gl/testing/ScriptedObjects.h"

namespace gl {
namespace {

// Takes one answer off the queue. The scripted flag tells a scripted kOk from an empty queue,
// which also returns kOk.
Result Next(std::deque<Result>& answers, bool& scripted) {
    scripted = !answers.empty();
    if (!scripted) {
        return kOk;
    }
    Result r = answers.front();
    answers.pop_front();
    return r;
}

// Two triangles take 4 vertices as a strip and 6 as a list.
int VertexCount(Primitive p, int primitives) {
    return p == Primitive::TriangleStrip ? primitives + 2 : primitives * 3;
}

}  // namespace

// The wrapper shares the inner device's pool, so inner must not be null.
ScriptedDevice::ScriptedDevice(Device* inner, std::shared_ptr<DeviceScript> script)
    : Device(inner->Pool()), inner_(inner), script_(std::move(script)) {}

ScriptedDevice::~ScriptedDevice() {
    DeleteInner(*this, inner_);
}

bool ScriptedDevice::Fails(const std::string& step) {
    // A step not seen before starts at 0, so its first call is 1. Failed calls count too: with
    // "CreateFont:2" the second call fails and the third goes through.
    int n = ++script_->calls[step];
    return script_->fail.count(step + ":" + std::to_string(n)) > 0;
}

Result ScriptedDevice::TestCooperativeLevel() {
    ++script_->cooperativeChecks;
    bool scripted = false;
    Result r = Next(script_->cooperativeLevel, scripted);
    // A scripted kOk is returned as it is, without asking the real device, unlike in Reset,
    // Present and BeginScene.
    return scripted ? r : inner_->TestCooperativeLevel();
}

Result ScriptedDevice::Reset(PresentParameters& params) {
    ++script_->resetsTried;
    bool scripted = false;
    Result r = Next(script_->reset, scripted);
    // A scripted failure leaves the real device and params alone. With the answers kFailed, kOk,
    // two calls give resetsTried 2, and resetsDone 1 if the real reset succeeds.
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
    // Counted before the script is asked, so presents includes the failed ones.
    ++script_->presents;
    bool scripted = false;
    Result r = Next(script_->present, scripted);
    if (scripted && r != kOk) {
        return r;
    }
    // What a swap leaves behind is undefined: keep the picture before it.
    if (script_->keepPresented) {
        ReadPixels(*inner_, nullptr, script_->presented);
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

void ScriptedDevice::Remember(Result made, Texture* texture) {
    // Textures that share a page differ by layer, so both make up the key. When a released layer
    // is used again, the new texture replaces the old entry. A texture without a page needs none,
    // as TextureOfVertex returns it directly.
    if (made == kOk && texture && texture->Page()) {
        pagedTextures_[{texture->Page(), static_cast<int>(texture->Slot().layer)}] = texture;
    }
}

Result ScriptedDevice::CreateTexture(int width, int height, int levels, Usage usage, Format format,
                                     MemoryPool pool, Texture** texture) {
    // Asked before the real device, so a scripted failure creates nothing and leaves *texture
    // unwritten.
    if (Fails("CreateTexture")) {
        return kOutOfMemory;
    }
    Result r = inner_->CreateTexture(width, height, levels, usage, format, pool, texture);
    Remember(r, texture ? *texture : nullptr);
    return r;
}

Result ScriptedDevice::CreateTextureFromFile(const std::string& path,
                                             const TextureLoadOptions& options, Texture** texture) {
    Result r = inner_->CreateTextureFromFile(path, options, texture);
    Remember(r, texture ? *texture : nullptr);
    return r;
}

Result ScriptedDevice::CreateVertexBuffer(size_t bytes, Usage usage, MemoryPool pool,
                                          VertexBuffer** buffer) {
    if (Fails("CreateVertexBuffer")) {
        return kOutOfMemory;
    }
    VertexBuffer* inner = nullptr;
    Result r = inner_->CreateVertexBuffer(bytes, usage, pool, &inner);
    if (r != kOk) {
        return r;
    }
    *buffer = new ScriptedVertexBuffer(inner, script_);
    // Counted when a buffer is made, not when it is locked. If CreateVertexBuffer:1 fails, the
    // second call makes the buffer that LockVertexBuffer:1 means. The mark is keyed by the
    // wrapper, the pointer the caller holds.
    if (Fails("LockVertexBuffer")) {
        script_->failLocks[*buffer] = 1;
    }
    return r;
}

Result ScriptedDevice::CreateIndexBuffer(size_t bytes, Usage usage, Format format, MemoryPool pool,
                                         IndexBuffer** buffer) {
    if (Fails("CreateIndexBuffer")) {
        return kOutOfMemory;
    }
    IndexBuffer* inner = nullptr;
    Result r = inner_->CreateIndexBuffer(bytes, usage, format, pool, &inner);
    if (r != kOk) {
        return r;
    }
    *buffer = new ScriptedIndexBuffer(inner, script_, format);
    // Index buffers have their own count, separate from that of the vertex buffers.
    if (Fails("LockIndexBuffer")) {
        script_->failLocks[*buffer] = 1;
    }
    return r;
}

Result ScriptedDevice::Wrap(Result made, Effect** effect, const std::string& name) {
    // The inner call has already run as an argument, so *effect holds the real effect here and is
    // replaced by its wrapper. A failed creation passes through unwrapped.
    if (made == kOk && effect && *effect) {
        *effect = new ScriptedEffect(*effect, name, this, script_);
    }
    return made;
}

Result ScriptedDevice::CreateEffectFromFile(const std::string& path, Effect** effect,
                                            std::string* errors) {
    return Wrap(inner_->CreateEffectFromFile(path, effect, errors), effect, path);
}

Result ScriptedDevice::CreateEffectFromText(const std::string& name, const std::string& text,
                                            Effect** effect, std::string* errors) {
    return Wrap(inner_->CreateEffectFromText(name, text, effect, errors), effect, name);
}

Result ScriptedDevice::CreateFont(int height, int weight, const std::string& face, Font** font) {
    if (Fails("CreateFont")) {
        return kOutOfMemory;
    }
    Result r = inner_->CreateFont(height, weight, face, font);
    if (r == kOk && font && *font) {
        *font = new ScriptedFont(*font, script_);
    }
    return r;
}

// The shared path of CreateLine and CreateSprite: step names the counter, make the method to call.
Result ScriptedDevice::CreateObject(const std::string& step, Result (Device::*make)(DeviceObject**),
                                    DeviceObject** object) {
    if (Fails(step)) {
        return kOutOfMemory;
    }
    // The call through the member pointer is still virtual, so &Device::CreateLine reaches the
    // inner device's own version.
    Result r = (inner_->*make)(object);
    if (r == kOk && object && *object) {
        *object = new ScriptedObject(*object, script_);
    }
    return r;
}

Result ScriptedDevice::CreateLine(DeviceObject** line) {
    return CreateObject("CreateLine", &Device::CreateLine, line);
}

Result ScriptedDevice::CreateSprite(DeviceObject** sprite) {
    return CreateObject("CreateSprite", &Device::CreateSprite, sprite);
}

void ScriptedDevice::SetTexture(int stage, Texture* texture) {
    // Log names one texture per draw when no pass is active, the one of stage 0, so other stages
    // are just forwarded.
    if (stage == 0) {
        stage0_ = texture;
    }
    inner_->SetTexture(stage, texture);
}

void ScriptedDevice::SetStreamSource(VertexBuffer* buffer, int stride) {
    inner_->SetStreamSource(Unwrap(buffer), stride);
}

void ScriptedDevice::SetSlotStream(VertexBuffer* buffer) {
    // Kept unwrapped, because TextureOfVertex reads the slots straight from the buffer's data.
    slots_ = Unwrap(buffer);
    inner_->SetSlotStream(Unwrap(buffer));
}

void ScriptedDevice::SetIndices(IndexBuffer* buffer) {
    // Log reads the index values and their format from this buffer after the draw.
    indices_ = Unwrap(buffer);
    inner_->SetIndices(Unwrap(buffer));
}

Result ScriptedDevice::DrawPrimitive(Primitive primitive, int startVertex, int primitiveCount) {
    Result r = inner_->DrawPrimitive(primitive, startVertex, primitiveCount);
    // Logged after the draw and only on success, so a refused draw leaves no record.
    if (r == kOk) {
        Log(primitive, startVertex, 0, primitiveCount, false);
    }
    return r;
}

Result ScriptedDevice::DrawIndexedPrimitive(Primitive primitive, int baseVertex, int minIndex,
                                            int numVertices, int startIndex, int primitiveCount) {
    Result r = inner_->DrawIndexedPrimitive(primitive, baseVertex, minIndex, numVertices,
                                            startIndex, primitiveCount);
    if (r == kOk) {
        Log(primitive, baseVertex, startIndex, primitiveCount, true);
    }
    return r;
}

// Finds which texture a vertex really samples, since one draw can mix textures of the same page.
// Without a page, a slot stream or a slot for this vertex, the draw's own texture is the answer.
// Null means that no remembered texture has that page and layer.
const void* ScriptedDevice::TextureOfVertex(int vertex, const Texture* drawTexture) const {
    if (!drawTexture || !drawTexture->Page() || !slots_ ||
        static_cast<size_t>(vertex + 1) * sizeof(TextureSlot) > slots_->Size()) {
        return drawTexture;
    }
    TextureSlot slot;
    // Copied out because the bytes need not be aligned for a TextureSlot.
    std::memcpy(&slot, slots_->Data() + vertex * sizeof(TextureSlot), sizeof slot);
    auto it = pagedTextures_.find({drawTexture->Page(), static_cast<int>(slot.layer)});
    return it == pagedTextures_.end() ? nullptr : it->second;
}

void ScriptedDevice::Log(Primitive primitive, int baseVertex, int startIndex, int primitiveCount,
                         bool indexed) {
    // Without a log nothing is worked out, which spares walking the vertices of each draw.
    if (!script_->drawLog) {
        return;
    }
    DrawRecord r;
    r.primitive = primitive;
    r.baseVertex = baseVertex;
    r.startIndex = startIndex;
    r.primitiveCount = primitiveCount;
    r.indexed = indexed;
    r.program = activePass ? activePass->Name() : "fixed";
    // An active pass brings its own texture; stage 0 counts for fixed drawing.
    const Texture* drawTexture = activePass ? activePass->Texture0() : stage0_;
    r.texture = drawTexture;
    const int count = VertexCount(primitive, primitiveCount);
    const bool wide = indices_ && indices_->format == Format::Index32;
    for (int k = 0; k < count; ++k) {
        int vertex = baseVertex + k;
        if (indexed && indices_) {
            // startIndex counts indices, not bytes: with 16-bit indices, startIndex 6 and k = 2
            // read at byte 16. If the value there is 3 and baseVertex is 100, the vertex is 103.
            const uint8_t* at = indices_->Data() + (startIndex + k) * (wide ? 4 : 2);
            uint32_t index = 0;
            if (wide) {
                std::memcpy(&index, at, 4);
            } else {
                uint16_t narrow = 0;
                std::memcpy(&narrow, at, 2);
                index = narrow;
            }
            vertex = baseVertex + static_cast<int>(index);
        }
        // Both lists grow together, so textures[i] belongs to vertices[i]. A vertex used by
        // several indices is listed each time.
        r.vertices.push_back(vertex);
        r.textures.push_back(TextureOfVertex(vertex, drawTexture));
    }
    script_->drawLog->push_back(std::move(r));
}

}  // namespace gl
