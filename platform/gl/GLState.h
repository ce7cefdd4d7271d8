#pragma once
// What the GL device and the objects that draw through it share: the bound
// target, the viewport, the active effect pass, the texture pages.
#include <epoxy/gl.h>

#include <map>
#include <memory>

#include "platform/gl/Device.h"

namespace gl::detail {

class TexturePages;

// A render target: an FBO and its size. Views (surfaces) share it, so a view
// that outlives its texture sees alive == false instead of a stale object.
// The window's own framebuffer (fbo 0) keeps its bottom row first; every
// other target its top row first.
struct Target {
    GLuint fbo = 0;
    int width = 0;
    int height = 0;
    bool alive = true;
    bool bottomUp = false;
};

// The active pass of an effect, which draws use in place of the fixed
// pipeline until the pass ends.
struct ActivePass {
    GLuint program = 0;
    bool alphaTest = true;
};

// Where a program keeps the uniforms the device sets at each draw (-1: not used).
struct DeviceUniforms {
    GLint yFlip = -1;
    GLint alphaTest = -1;
    GLint alphaRef = -1;
    GLint worldViewProj = -1;  // the fixed pipeline's
    GLint textured = -1;
    GLint stage0 = -1;
};

struct State {
    State();
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    std::shared_ptr<ResourcePool> pool;
    GLuint vao = 0;
    GLuint pointWrapSampler = 0;
    GLuint textProgram = 0;
    GLuint textBuffer = 0;
    bool textBufferMade = false;
    std::shared_ptr<Target> current;  // the bound target
    Viewport viewport;
    bool passActive = false;
    ActivePass pass;
    int defaultPoolObjects = 0;  // targets and views alive; a reset needs none
    // The buffers the vertex array's attributes point into (0: someone else
    // respecified them), so unchanged streams are not set up again per draw.
    GLuint specifiedStream = 0;
    GLuint specifiedSlots = 0;
    std::unique_ptr<TexturePages> pages;
    // A texture file was loaded since the last present, freeing large blocks
    // to the C library (its decoded pixels, its page's old array): the next
    // present returns them to the system, so loading leaves none resident.
    bool freedByLoading = false;
    std::map<GLuint, DeviceUniforms> uniforms;  // by program
};

const DeviceUniforms& UniformsOf(State& state, GLuint program);
// Deletes a program and forgets its uniforms (GL hands its name out again).
void DeleteProgram(State& state, GLuint program);

// Clip y runs up the picture; a target that stores its top row first is
// drawn with clip y turned over (-1), the window's framebuffer as it is (1).
inline float YFlip(const Target& target) {
    return target.bottomUp ? 1.0f : -1.0f;
}

// The GL rectangle (bottom-left origin) of a rectangle given from the
// target's top left.
void ToGLRect(const Target& target, const Viewport& v, GLint out[4]);
void ApplyViewport(const State& state);
void BindTarget(const State& state);

}  // namespace gl::detail
