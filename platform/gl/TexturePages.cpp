/*
 * Hands out layers of GL texture arrays and fills them with pixels. A request is first turned into
 * a page size, which picks the list of pages to search; the chosen page marks a layer as taken,
 * and the caller then uploads into it and later releases it by the same index. Pages share nothing
 * with one another, but creating, growing, uploading to and destroying them all issue GL calls, so
 * the context must be current, and the array binding is left changed.
 */
#include "platform/gl/TexturePages.h"

#include <algorithm>

namespace gl::detail {
namespace {

// Clearing the lowest set bit leaves zero only for a power of two: 128 & 127 is 0, but 96 & 95 is
// 64.
bool IsPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

void AllocateLayers(GLuint array, int width, int height, int layers) {
    glBindTexture(GL_TEXTURE_2D_ARRAY, array);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, width, height, layers, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists; without this limit a mipmapping filter would find the array incomplete.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 0);
}

// The framebuffer binding to put back after using a scratch one.
GLuint BoundFramebuffer(GLenum which) {
    GLint name = 0;
    glGetIntegerv(which, &name);
    return static_cast<GLuint>(name);
}

}  // namespace

TexturePage::TexturePage(int width, int height) : width_(width), height_(height) {
    glGenTextures(1, &array_);
    AllocateLayers(array_, width_, height_, 1);
    taken_.assign(1, false);
}

TexturePage::~TexturePage() {
    glDeleteTextures(1, &array_);
}

bool TexturePage::Full() const {
    return std::find(taken_.begin(), taken_.end(), false) == taken_.end();
}

int TexturePage::Acquire() {
    auto free = std::find(taken_.begin(), taken_.end(), false);
    if (free == taken_.end()) {
        if (!Grow()) {
            return -1;
        }
        // Growing appended to the vector, which may invalidate the old iterator, so search again
        // for the new last layer.
        free = std::find(taken_.begin(), taken_.end(), false);
    }
    *free = true;
    return static_cast<int>(free - taken_.begin());
}

// Only the mark is cleared: the pixels stay until the next upload. An index out of range, such as
// the -1 of a failed Acquire, is ignored.
void TexturePage::Release(int layer) {
    if (layer >= 0 && layer < static_cast<int>(taken_.size())) {
        taken_[layer] = false;
    }
}

// An array one layer longer, the taken layers copied over on the GPU.
bool TexturePage::Grow() {
    GLint maxLayers = 256;
    glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &maxLayers);
    const int layers = static_cast<int>(taken_.size());
    if (layers + 1 > maxLayers) {
        return false;
    }
    GLuint grown = 0;
    glGenTextures(1, &grown);
    AllocateLayers(grown, width_, height_, layers + 1);
    const GLuint read = BoundFramebuffer(GL_READ_FRAMEBUFFER_BINDING);
    const GLuint draw = BoundFramebuffer(GL_DRAW_FRAMEBUFFER_BINDING);
    GLuint fbos[2] = {};
    glGenFramebuffers(2, fbos);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbos[0]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbos[1]);
    // Blits obey the scissor test, so one left on by drawing code would cut the copied layers.
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    for (int layer = 0; layer < layers; ++layer) {
        if (!taken_[layer]) {
            continue;
        }
        glFramebufferTextureLayer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, array_, 0, layer);
        glFramebufferTextureLayer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, grown, 0, layer);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
    glDeleteFramebuffers(2, fbos);
    glDeleteTextures(1, &array_);
    // The GL name changes here, so a name read before growing no longer refers to this page.
    array_ = grown;
    taken_.push_back(false);
    return true;
}

// Rows must be tightly packed, w * 4 bytes each, and the layer is not checked here.
void TexturePage::Upload(int layer, const uint8_t* rgba, int w, int h) {
    glBindTexture(GL_TEXTURE_2D_ARRAY, array_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, w, h, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The edge texels once more beyond the texture: the last column, then
    // the last row with the corner.
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    // A 64 x 32 texture on a 128 x 128 page gets its extra column at x = 64, 32 texels tall.
    if (w < width_) {
        std::vector<uint8_t> column(static_cast<size_t>(h) * 4);
        for (int y = 0; y < h; ++y) {
            std::copy_n(rgba + y * rowBytes + rowBytes - 4, 4, column.begin() + y * 4);
        }
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, w, 0, layer, 1, h, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        column.data());
    }
    if (h < height_) {
        const int padded = w < width_ ? w + 1 : w;
        std::vector<uint8_t> row(rgba + (h - 1) * rowBytes, rgba + h * rowBytes);
        if (padded > w) {
            row.insert(row.end(), row.end() - 4, row.end());
        }
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, h, layer, padded, 1, 1, GL_RGBA,
                        GL_UNSIGNED_BYTE, row.data());
    }
}

// For example, 64 x 512 gives a 128 x 512 page, while 96 x 64 stays 96 x 64 because one side is
// not a power of two.
void TexturePages::PageSize(int w, int h, int& pageWidth, int& pageHeight) {
    if (IsPowerOfTwo(w) && IsPowerOfTwo(h)) {
        // Each side on its own: a tall animation sheet in a square page
        // would leave most of every layer empty.
        pageWidth = std::max(kSmallestPage, w);
        pageHeight = std::max(kSmallestPage, h);
    } else {
        pageWidth = w;
        pageHeight = h;
    }
}

TexturePages::Place TexturePages::Acquire(int w, int h) {
    int pw = 0, ph = 0;
    PageSize(w, h, pw, ph);
    std::vector<std::unique_ptr<TexturePage>>& pages = pages_[{pw, ph}];
    // Fill the pages in order, so the textures of a scene share as few as can be.
    for (auto& page : pages) {
        if (!page->Full()) {
            return {page.get(), page->Acquire()};
        }
    }
    // Every page is full by now, so Acquire must grow one, copying its layers; a page at the layer
    // limit gives -1 and the next is tried.
    for (auto& page : pages) {
        int layer = page->Acquire();
        if (layer >= 0) {
            return {page.get(), layer};
        }
    }
    // A new page starts with one free layer. Pages are held by pointer, so places handed out
    // earlier survive the list reallocating.
    pages.push_back(std::make_unique<TexturePage>(pw, ph));
    return {pages.back().get(), pages.back()->Acquire()};
}

}  // namespace gl::detail
