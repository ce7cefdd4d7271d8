/*
 * Manages the life of the shared GL state and turns its top-left coordinates into GL calls.
 * Viewport and framebuffer binding both follow state.current, so after changing it both need
 * applying again. Uniform locations are looked up once per program and kept until DeleteProgram
 * drops them.
 */
#include "platform/gl/GLState.h"

#include "platform/gl/GLShaders.h"
#include "platform/gl/TexturePages.h"

namespace gl::detail {

State::State() : pages(std::make_unique<TexturePages>()) {}

// The context is made current first because the pages and names below are freed through GL. Names
// still 0 are ignored by GL.
State::~State() {
    if (pool) {
        pool->MakeCurrent();
    }
    pages.reset();
    glDeleteProgram(textProgram);
    glDeleteBuffers(1, &textBuffer);
    glDeleteVertexArrays(1, &vao);
    glDeleteSamplers(1, &pointWrapSampler);
}

void ToGLRect(const Target& target, const Viewport& v, GLint out[4]) {
    out[0] = v.x;
    // In a bottom-up target 600 high, a rectangle at y = 10 and 100 high starts at 600 - 10 - 100
    // = 490.
    out[1] = target.bottomUp ? target.height - v.y - v.height : v.y;
    out[2] = v.width;
    out[3] = v.height;
}

void ApplyViewport(const State& state) {
    if (!state.current) {
        return;
    }
    GLint r[4];
    ToGLRect(*state.current, state.viewport, r);
    glViewport(r[0], r[1], r[2], r[3]);
}

void BindTarget(const State& state) {
    glBindFramebuffer(GL_FRAMEBUFFER, state.current ? state.current->fbo : 0);
}

// The reference stays valid while other programs are added, as map entries do not move, but not
// past DeleteProgram. Names the program lacks are stored as -1, which glUniform calls ignore.
const DeviceUniforms& UniformsOf(State& state, GLuint program) {
    auto it = state.uniforms.find(program);
    if (it == state.uniforms.end()) {
        DeviceUniforms u;
        u.yFlip = glGetUniformLocation(program, "qf_yFlip");
        u.alphaTest = glGetUniformLocation(program, "qf_alphaTest");
        u.alphaRef = glGetUniformLocation(program, "qf_alphaRef");
        u.worldViewProj = glGetUniformLocation(program, "worldViewProj");
        u.textured = glGetUniformLocation(program, "textured");
        u.stage0 = glGetUniformLocation(program, "stage0");
        it = state.uniforms.emplace(program, u).first;
    }
    return it->second;
}

void DeleteProgram(State& state, GLuint program) {
    state.uniforms.erase(program);
    glDeleteProgram(program);
}

}  // namespace gl::detail
