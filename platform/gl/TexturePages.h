#pragma once
// Texture pages: GL texture arrays that hold many textures, one a layer, so
// quads of different textures can be drawn in one draw. A texture sits at
// its layer's top left; a page larger than the texture repeats the texture's
// last column and row once beyond it, so filtering at the texture's edge
// reads what clamping to its edge would.
//
// Sizes: a texture whose sides are powers of two shares a page whose sides
// are its own, each raised to kSmallestPage at least, so its coordinates are
// scaled by powers of two (which keeps every one exact) and small sprites
// share one page; any other texture shares a page of exactly its size.
// Memory: a page holds as many layers as it has held textures at once. It
// grows by one layer when a texture arrives and every layer is taken (the
// taken layers copied across on the GPU, the old array freed); layers of
// released textures are used again. The software renderer keeps every layer
// in host memory, so a spare layer costs as much as a held one. Pages live
// as long as the device.
#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/gl/Device.h"

namespace gl::detail {

class TexturePage {
public:
    TexturePage(int width, int height);
    ~TexturePage();
    TexturePage(const TexturePage&) = delete;
    TexturePage& operator=(const TexturePage&) = delete;

    GLuint Name() const { return array_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Full() const;
    // A free layer, the array growing by one when every layer is taken; -1
    // when the array cannot grow.
    int Acquire();
    void Release(int layer);
    // RGBA pixels, top row first, w x h at most the page's size.
    void Upload(int layer, const uint8_t* rgba, int w, int h);

private:
    bool Grow();

    GLuint array_ = 0;
    int width_;
    int height_;
    std::vector<bool> taken_;
};

class TexturePages {
public:
    static constexpr int kSmallestPage = 128;

    struct Place {
        TexturePage* page = nullptr;
        int layer = -1;
    };
    // A layer for a w x h texture (a new page when the others cannot grow).
    Place Acquire(int w, int h);
    static void PageSize(int w, int h, int& pageWidth, int& pageHeight);

private:
    std::map<std::pair<int, int>, std::vector<std::unique_ptr<TexturePage>>> pages_;
};

}  // namespace gl::detail
