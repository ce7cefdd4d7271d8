#pragma once
// Textures on GL: a texture of its own (render targets, and files loaded
// unpaged), or a layer of a texture page; and the views of render targets.
#include <memory>

#include "platform/gl/GLState.h"
#include "platform/gl/TexturePages.h"

namespace gl::detail {

class GLTexture : public Texture {
public:
    // A texture of its own, its storage still to be specified.
    GLTexture(std::shared_ptr<State> state, MemoryPool memoryPool, int width, int height,
              Format format);
    // A paged texture in the given layer.
    GLTexture(std::shared_ptr<State> state, int width, int height, TexturePage* page, int layer);
    ~GLTexture() override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    Format GetFormat() const override { return format_; }
    Result GetSurfaceLevel(int level, Surface** surface) override;
    const void* Page() const override { return page_; }
    TextureSlot Slot() const override;

    // The GL texture to bind: the page's array for a paged texture.
    GLuint Name() const;
    TexturePage* GetPage() const { return page_; }
    bool MakeTarget();
    bool IsTarget() const { return target_ != nullptr; }

private:
    std::shared_ptr<State> state_;
    GLuint texture_ = 0;
    int width_;
    int height_;
    Format format_;
    TexturePage* page_ = nullptr;
    int layer_ = -1;
    std::shared_ptr<Target> target_;
};

class GLSurface : public Surface {
public:
    GLSurface(std::shared_ptr<State> state, std::shared_ptr<Target> target);
    ~GLSurface() override;
    int Width() const override { return target_->width; }
    int Height() const override { return target_->height; }
    const std::shared_ptr<Target>& GetTarget() const { return target_; }

private:
    std::shared_ptr<State> state_;
    std::shared_ptr<Target> target_;
};

// What a draw binds for a texture, kept by value: a texture can go while a
// stage or an effect still names it, and a page's array changes as it grows.
struct TextureBinding {
    GLuint name = 0;  // a texture of its own
    const TexturePage* page = nullptr;
    TextureSlot slot;
    bool target = false;  // a render target

    GLuint Name() const { return page ? page->Name() : name; }
    GLenum Kind() const { return page ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D; }
};
// Null, or a texture not made by this device, binds nothing.
TextureBinding BindingOf(const Texture* texture);

// A texture from an image file (PNG, JPG, TGA through the content root).
Result LoadTextureFile(std::shared_ptr<State> state, const std::string& path, bool paged,
                       Texture** texture);

}  // namespace gl::detail
