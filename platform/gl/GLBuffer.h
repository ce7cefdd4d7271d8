#pragma once
// Vertex and index buffers on GL. Each keeps a copy of its bytes on the CPU,
// which locks hand out; unlocking sends the locked range to the GL buffer.
// Index data goes up through the array binding, so the vertex array's own
// element binding is left alone.
#include <vector>

#include "platform/gl/GLState.h"

namespace gl::detail {

template <typename Base>
class GLBuffer : public Base {
public:
    template <typename... Extra>
    GLBuffer(std::shared_ptr<State> state, size_t bytes, Extra... extra)
        : Base(state->pool, extra...), state_(std::move(state)), data_(bytes) {
        glGenBuffers(1, &name_);
        glBindBuffer(GL_ARRAY_BUFFER, name_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_DYNAMIC_DRAW);
    }
    ~GLBuffer() override {
        state_->pool->MakeCurrent();
        glDeleteBuffers(1, &name_);
    }

    void* Lock(size_t offset, size_t size, LockFlags /*flags*/) override {
        if (locked_ || offset > data_.size()) {
            return nullptr;
        }
        if (size == 0) {
            size = data_.size() - offset;
        }
        if (size > data_.size() - offset) {
            return nullptr;
        }
        locked_ = true;
        lockOffset_ = offset;
        lockSize_ = size;
        return data_.data() + offset;
    }

    void Unlock() override {
        if (!locked_) {
            return;
        }
        locked_ = false;
        glBindBuffer(GL_ARRAY_BUFFER, name_);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(lockOffset_),
                        static_cast<GLsizeiptr>(lockSize_), data_.data() + lockOffset_);
    }

    size_t Size() const override { return data_.size(); }
    const uint8_t* Data() const override { return data_.data(); }
    GLuint Name() const { return name_; }

private:
    std::shared_ptr<State> state_;
    GLuint name_ = 0;
    std::vector<uint8_t> data_;
    bool locked_ = false;
    size_t lockOffset_ = 0;
    size_t lockSize_ = 0;
};

using GLVertexBuffer = GLBuffer<VertexBuffer>;
using GLIndexBuffer = GLBuffer<IndexBuffer>;

}  // namespace gl::detail
