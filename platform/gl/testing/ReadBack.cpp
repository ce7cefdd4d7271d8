/*
 * Copies a render target's pixels into an Image as RGBA bytes, top row first. It looks behind one
 * scripted wrapper for the GL device, picks the target, reads its framebuffer and turns the rows
 * over where they are stored bottom up. On the paths that return false the image is left
 * untouched.
 */
#include "platform/gl/testing/ReadBack.h"

#include <algorithm>

#include "platform/gl/GLDevice.h"
#include "platform/gl/GLTexture.h"
#include "platform/gl/testing/ScriptedDevice.h"

namespace gl {

bool ReadPixels(Device& device, Surface* target, Image& image) {
    Device* real = &device;
    if (auto* scripted = dynamic_cast<ScriptedDevice*>(real)) {
        real = scripted->Inner();
    }
    auto* gl = dynamic_cast<detail::GLDevice*>(real);
    if (!gl) {
        return false;
    }
    std::shared_ptr<detail::Target> t = gl->BackBufferTarget();
    if (target) {
        auto* s = dynamic_cast<detail::GLSurface*>(target);
        if (!s) {
            return false;
        }
        t = s->GetTarget();
    }
    if (!t || !t->alive) {
        return false;
    }
    real->Pool()->MakeCurrent();
    image.width = t->width;
    image.height = t->height;
    const size_t row = static_cast<size_t>(t->width) * 4;
    image.rgba.assign(row * t->height, 0);
    GLint read = 0;
    // The read binding is put back after the copy, so later GL work finds the framebuffer it had
    // bound.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    if (t->bottomUp) {
        // Swapping stops at the middle: with 5 rows, 0 and 4 then 1 and 3 change places, and row 2
        // stays.
        for (int y = 0; y < t->height / 2; ++y) {
            std::swap_ranges(image.rgba.begin() + y * row, image.rgba.begin() + (y + 1) * row,
                             image.rgba.begin() + (t->height - 1 - y) * row);
        }
    }
    return true;
}

}  // namespace gl
