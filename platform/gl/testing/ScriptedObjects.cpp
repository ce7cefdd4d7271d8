/*
 * Takes scripted buffers back to the real ones and keeps the device's activePass on the effect
 * whose pass is open, so that a draw can be tied to its effect.
 */
#include "platform/gl/testing/ScriptedObjects.h"

namespace gl {

VertexBuffer* Unwrap(VertexBuffer* buffer) {
    // The cast gives null for a null or unscripted buffer, which then comes back unchanged.
    auto* scripted = dynamic_cast<ScriptedVertexBuffer*>(buffer);
    return scripted ? scripted->Inner() : buffer;
}

IndexBuffer* Unwrap(IndexBuffer* buffer) {
    auto* scripted = dynamic_cast<ScriptedIndexBuffer*>(buffer);
    return scripted ? scripted->Inner() : buffer;
}

ScriptedEffect::~ScriptedEffect() {
    // Without this the device would keep a pointer to a destroyed effect.
    if (ScriptedDevice* device = LiveDevice(); device && device->activePass == this) {
        device->activePass = nullptr;
    }
}

ScriptedDevice* ScriptedEffect::LiveDevice() const {
    return Pool() && Pool()->Contains(device_) ? device_ : nullptr;
}

Result ScriptedEffect::SetTexture(const std::string& name, Texture* texture) {
    Result r = inner_->SetTexture(name, texture);
    if (name == "texture0" && r == kOk) {
        texture0_ = texture;
    }
    return r;
}

Result ScriptedEffect::BeginPass(unsigned pass) {
    Result r = inner_->BeginPass(pass);
    // Set only once the real pass has begun, so a failed begin leaves activePass as it was.
    if (ScriptedDevice* device = LiveDevice(); device && r == kOk) {
        device->activePass = this;
    }
    return r;
}

Result ScriptedEffect::EndPass() {
    if (ScriptedDevice* device = LiveDevice(); device && device->activePass == this) {
        device->activePass = nullptr;
    }
    return inner_->EndPass();
}

Result ScriptedEffect::End() {
    // Covers a pass still open when End comes without EndPass.
    if (ScriptedDevice* device = LiveDevice(); device && device->activePass == this) {
        device->activePass = nullptr;
    }
    return inner_->End();
}

}  // namespace gl
