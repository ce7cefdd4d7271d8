#pragma once
// The scripted device's wrappers of the objects it makes: they forward to
// the real objects, count what the script wants counted and fail what it
// wants failed. Each owns its real object.
#include <memory>
#include <string>

#include "platform/gl/Device.h"
#include "platform/gl/testing/ScriptedDevice.h"

namespace gl {

// Deletes the real object unless a sweep of the pool took it first.
template <typename T>
void DeleteInner(const Resource& wrapper, T* inner) {
    if (wrapper.Pool() && wrapper.Pool()->Contains(inner)) {
        delete inner;
    }
}

template <typename Base>
class ScriptedBuffer : public Base {
public:
    template <typename... Extra>
    ScriptedBuffer(Base* inner, std::shared_ptr<DeviceScript> script, Extra... extra)
        : Base(inner->Pool(), extra...), inner_(inner), script_(std::move(script)) {}
    ~ScriptedBuffer() override { DeleteInner(*this, inner_); }

    void* Lock(size_t offset, size_t size, LockFlags flags) override {
        auto it = script_->failLocks.find(this);
        if (it != script_->failLocks.end() && it->second > 0) {
            --it->second;
            return nullptr;
        }
        return inner_->Lock(offset, size, flags);
    }
    void Unlock() override { inner_->Unlock(); }
    size_t Size() const override { return inner_->Size(); }
    const uint8_t* Data() const override { return inner_->Data(); }
    Base* Inner() const { return inner_; }

private:
    Base* inner_;
    std::shared_ptr<DeviceScript> script_;
};

using ScriptedVertexBuffer = ScriptedBuffer<VertexBuffer>;
using ScriptedIndexBuffer = ScriptedBuffer<IndexBuffer>;

// The real buffer behind a scripted one (any other buffer as it is).
VertexBuffer* Unwrap(VertexBuffer* buffer);
IndexBuffer* Unwrap(IndexBuffer* buffer);

// A device object in front of a real one: counts its loss and reset notices.
template <typename Base>
class ScriptedDeviceObject : public Base {
public:
    ScriptedDeviceObject(Base* inner, std::shared_ptr<DeviceScript> script)
        : Base(inner->Pool()), inner_(inner), script_(std::move(script)) {}
    ~ScriptedDeviceObject() override { DeleteInner(*this, inner_); }
    void OnLostDevice() override {
        ++script_->toldLost[this];
        inner_->OnLostDevice();
    }
    void OnResetDevice() override {
        ++script_->toldReset[this];
        inner_->OnResetDevice();
    }

protected:
    Base* inner_;
    std::shared_ptr<DeviceScript> script_;
};

// The line and the sprite.
using ScriptedObject = ScriptedDeviceObject<DeviceObject>;

class ScriptedFont : public ScriptedDeviceObject<Font> {
public:
    using ScriptedDeviceObject::ScriptedDeviceObject;
    int DrawText(const std::string& text, const TextRect& rect, uint32_t format,
                 uint32_t argb) override {
        return inner_->DrawText(text, rect, format, argb);
    }
    int CellHeight() const override { return inner_->CellHeight(); }
};

// Also tells the device which effect pass draws, for the draw log.
class ScriptedEffect : public ScriptedDeviceObject<Effect> {
public:
    ScriptedEffect(Effect* inner, std::string name, ScriptedDevice* device,
                   std::shared_ptr<DeviceScript> script)
        : ScriptedDeviceObject(inner, std::move(script)), name_(std::move(name)), device_(device) {}
    ~ScriptedEffect() override;

    const std::string& Name() const { return name_; }
    const Texture* Texture0() const { return texture0_; }

    Result SetTechnique(const std::string& name) override { return inner_->SetTechnique(name); }
    Result SetTexture(const std::string& name, Texture* texture) override;
    Result SetMatrix(const std::string& name, const Matrix& value) override {
        return inner_->SetMatrix(name, value);
    }
    Result SetVector(const std::string& name, const std::array<float, 4>& value) override {
        return inner_->SetVector(name, value);
    }
    Result SetBool(const std::string& name, bool value) override {
        return inner_->SetBool(name, value);
    }
    Result SetInt(const std::string& name, int value) override {
        return inner_->SetInt(name, value);
    }
    Result SetFloat(const std::string& name, float value) override {
        return inner_->SetFloat(name, value);
    }
    Result Begin(unsigned* passes) override { return inner_->Begin(passes); }
    Result BeginPass(unsigned pass) override;
    Result EndPass() override;
    Result End() override;

private:
    // The device, while it lives (a pool sweep may take it first).
    ScriptedDevice* LiveDevice() const;

    std::string name_;
    ScriptedDevice* device_;
    const Texture* texture0_ = nullptr;
};

}  // namespace gl
