#include "platform/gl/GLBackBuffer.h"

#include <SDL2/SDL.h>

#include "platform/PictureFit.h"
#include "platform/Window.h"

namespace gl::detail {

GLBackBuffer::~GLBackBuffer() {
    Free();
}

void GLBackBuffer::Free() {
    if (!target_) {
        return;
    }
    target_->alive = false;
    if (target_->fbo) {
        glDeleteFramebuffers(1, &target_->fbo);
        glDeleteRenderbuffers(1, &colour_);
        colour_ = 0;
    }
    if (state_.current == target_) {
        state_.current.reset();
    }
    target_.reset();
}

void GLBackBuffer::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (window_ && window_->Handle()) {
        SDL_GL_GetDrawableSize(window_->Handle(), &width, &height);
    }
}

void GLBackBuffer::FollowWindowSize() {
    int w = 0, h = 0;
    DrawableSize(w, h);
    if (!window_ || !window_->IsWindow() || (w == swappedWidth_ && h == swappedHeight_)) {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window_->Handle());
    swappedWidth_ = w;
    swappedHeight_ = h;
}

bool GLBackBuffer::Make(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        return false;
    }
    const bool wasCurrent = !target_ || state_.current == target_;
    Free();
    FollowWindowSize();
    target_ = std::make_shared<Target>();
    target_->width = width;
    target_->height = height;
    if (window_) {
        window_->ShowsPicture(width, height);
    }
    int w = 0, h = 0;
    DrawableSize(w, h);
    if (w == width && h == height) {
        target_->bottomUp = true;  // fbo 0: the window's own framebuffer
    } else {
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, width, height);
        glGenFramebuffers(1, &target_->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, target_->fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            BindTarget(state_);
            return false;
        }
    }
    if (wasCurrent) {
        state_.current = target_;
        state_.viewport = {0, 0, width, height, 0.0f, 1.0f};
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target_->fbo);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    BindTarget(state_);
    ApplyViewport(state_);
    return true;
}

Result GLBackBuffer::Present() {
    if (!window_ || !window_->IsWindow() || !target_) {
        return kOk;  // nothing to show into; the frame is simply not seen
    }
    if (target_->fbo) {
        int w = 0, h = 0;
        DrawableSize(w, h);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_->fbo);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, w, h);
        const int bw = target_->width, bh = target_->height;
        const platform::PictureFit fit = platform::FitPicture(w, h, bw, bh);
        const int dx = fit.x, dy = fit.y, dw = fit.width, dh = fit.height;
        // Only letterbox bars need black: a picture that fills the window
        // overwrites every pixel, and a software renderer pays for each one.
        if (dw != w || dh != h) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        // The target holds its top row first; the window's first row is its bottom.
        glBlitFramebuffer(0, 0, bw, bh, dx, dy + dh, dx + dw, dy, GL_COLOR_BUFFER_BIT,
                          (dw == bw && dh == bh) ? GL_NEAREST : GL_LINEAR);
        BindTarget(state_);
        ApplyViewport(state_);
    }
    if (!window_->SwapBuffers()) {
        return kDriverInternalError;
    }
    // The drawable takes the window's size at the first draw after a swap.
    int w = 0, h = 0;
    DrawableSize(w, h);
    swappedWidth_ = w;
    swappedHeight_ = h;
    // A window that changed size since (a window manager's doing) gets the
    // other kind of back buffer from the next frame on.
    const bool matches = w == target_->width && h == target_->height;
    if (matches != target_->bottomUp) {
        Make(target_->width, target_->height);
    }
    return kOk;
}

}  // namespace gl::detail
