/*
 * Implements textures that either own a GL texture or occupy a layer of a shared page, and the
 * surfaces that view render targets. A texture made a target shares its Target with its surfaces,
 * so the two may be deleted in either order. Default-pool textures and all surfaces are counted in
 * the shared state from construction to destruction.
 */
#include "platform/gl/GLTexture.h"

namespace gl::detail {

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

// No GL name is generated, so texture_ stays 0 and page_ decides how the object is bound and
// freed.
GLTexture::GLTexture(std::shared_ptr<State> state, int width, int height, TexturePage* page,
                     int layer)
    : Texture(state->pool, MemoryPool::Managed),
      state_(std::move(state)),
      width_(width),
      height_(height),
      format_(Format::A8R8G8B8),
      page_(page),
      layer_(layer) {}

GLTexture::~GLTexture() {
    state_->pool->MakeCurrent();
    // Surfaces may still hold the Target, so it is marked dead before its FBO goes, and the state
    // lets go of it if it is bound.
    if (target_) {
        target_->alive = false;
        if (state_->current == target_) {
            state_->current.reset();
        }
        glDeleteFramebuffers(1, &target_->fbo);
    }
    if (page_) {
        page_->Release(layer_);
    } else {
        glDeleteTextures(1, &texture_);
    }
    if (memoryPool == MemoryPool::Default) {
        --state_->defaultPoolObjects;
    }
}

GLuint GLTexture::Name() const {
    return page_ ? page_->Name() : texture_;
}

TextureSlot GLTexture::Slot() const {
    if (!page_) {
        return {};
    }
    // A 64 x 32 image in a 256 x 256 page covers 0.25 of the layer's width and 0.125 of its
    // height.
    return {static_cast<float>(layer_), static_cast<float>(width_) / page_->Width(),
            static_cast<float>(height_) / page_->Height()};
}

TextureBinding BindingOf(const Texture* texture) {
    TextureBinding b;
    // The cast gives null both for a null pointer and for a foreign texture, leaving the empty
    // binding.
    if (const auto* t = dynamic_cast<const GLTexture*>(texture)) {
        b.page = t->GetPage();
        b.name = b.page ? 0 : t->Name();
        b.slot = t->Slot();
        b.target = t->IsTarget();
    }
    return b;
}

// Storage must already be specified, or the framebuffer is incomplete and this returns false. The
// target that was bound before is bound again at the end.
bool GLTexture::MakeTarget() {
    target_ = std::make_shared<Target>();
    target_->width = width_;
    target_->height = height_;
    glGenFramebuffers(1, &target_->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target_->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    BindTarget(*state_);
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
    // No GL call is needed here: the FBO belongs to the texture.
    --state_->defaultPoolObjects;
}

}  // namespace gl::detail
