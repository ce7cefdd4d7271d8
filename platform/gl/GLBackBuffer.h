#pragma once
// The device's back buffer and presenting it. When the window's drawable
// has the back buffer's size, the back buffer is the window's own
// framebuffer and presenting is a swap; otherwise it is an off-screen target
// that presenting scales into the window, with black bars where the shapes
// differ. The choice follows the drawable after every present.
#include <memory>

#include "platform/gl/GLState.h"

namespace gl::detail {

class GLBackBuffer {
public:
    GLBackBuffer(State& state, platform::Window* window) : state_(state), window_(window) {}
    ~GLBackBuffer();
    GLBackBuffer(const GLBackBuffer&) = delete;
    GLBackBuffer& operator=(const GLBackBuffer&) = delete;

    // A back buffer of this size, cleared to black and made the target.
    bool Make(int width, int height);
    const std::shared_ptr<Target>& GetTarget() const { return target_; }
    Result Present();

private:
    void DrawableSize(int& width, int& height) const;
    // A GL drawable keeps the size it had at the last swap until the next
    // one: after the window changed size, swap once (black) so the next
    // frame is drawn at the new size.
    void FollowWindowSize();
    void Free();

    State& state_;
    platform::Window* window_;
    std::shared_ptr<Target> target_;
    GLuint colour_ = 0;      // the off-screen target's renderbuffer
    int swappedWidth_ = -1;  // the drawable's size at the last swap
    int swappedHeight_ = -1;
};

}  // namespace gl::detail
