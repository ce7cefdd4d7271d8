#include "platform/gl/testing/ScriptedObjects.h"

namespace gl {

VertexBuffer* Unwrap(VertexBuffer* buffer) {
    auto* scripted = dynamic_cast<ScriptedVertexBuffer*>(buffer);
    return scripted ? scripted->Inner() : buffer;
}

IndexBuffer* Unwrap(IndexBuffer* buffer) {
    auto* scripted = dynamic_cast<ScriptedIndexBuffer*>(buffer);
    return scripted ? scripted->Inner() : buffer;
}

void ScriptedObject::OnLostDevice() {
    ++script_->toldLost[this];
    inner_->OnLostDevice();
}

void ScriptedObject::OnResetDevice() {
    ++script_->toldReset[this];
    inner_->OnResetDevice();
}

void ScriptedFont::OnLostDevice() {
    ++script_->toldLost[this];
    inner_->OnLostDevice();
}

void ScriptedFont::OnResetDevice() {
    ++script_->toldReset[this];
    inner_->OnResetDevice();
}

ScriptedEffect::~ScriptedEffect() {
    if (ScriptedDevice* device = LiveDevice(); device && device->activePass == this) {
        device->activePass = nullptr;
    }
    DeleteInner(*this, inner_);
}

ScriptedDevice* ScriptedEffect::LiveDevice() const {
    return Pool() && Pool()->Contains(device_) ? device_ : nullptr;
}

void ScriptedEffect::OnLostDevice() {
    ++script_->toldLost[this];
    inner_->OnLostDevice();
}

void ScriptedEffect::OnResetDevice() {
    ++script_->toldReset[this];
    inner_->OnResetDevice();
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
    if (ScriptedDevice* device = LiveDevice(); device && device->activePass == this) {
        device->activePass = nullptr;
    }
    return inner_->End();
}

}  // namespace gl
