#pragma once
// Shared pieces of the OpenGL implementation of the device.
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "platform/gl/Device.h"

namespace gl::detail {

// A render target: an FBO and its size. Views (surfaces) share it, so a view
// that outlives its texture sees alive == false instead of a stale object.
struct Target {
    GLuint fbo = 0;
    int width = 0;
    int height = 0;
    bool alive = true;
};

// The active pass of an effect, which draws use in place of the fixed
// pipeline until the pass ends.
struct ActivePass {
    GLuint program = 0;
    bool alphaTest = true;
    std::string effectName;
    const void* texture0 = nullptr;  // the texture object given as "texture0"
};

// State shared by the device and the objects that draw through it.
struct State {
    ~State();
    std::shared_ptr<ResourcePool> pool;
    GLuint vao = 0;
    GLuint fixedProgram = 0;
    GLuint textProgram = 0;
    GLuint textBuffer = 0;
    GLuint pointWrapSampler = 0;
    std::shared_ptr<Target> current;  // the bound target
    Viewport viewport;
    bool passActive = false;
    ActivePass pass;
    int defaultPoolObjects = 0;  // targets and views alive; a reset needs none
    // The buffer the vertex array's attributes point into (0: someone else
    // respecified them), so unchanged streams are not set up again per draw.
    GLuint specifiedStream = 0;
};

GLuint CompileProgram(const std::string& vertex, const std::string& fragment, std::string* errors);
GLuint MakeSampler(bool linear, bool clamp);
void ApplyViewport(const State& state);

class GLTexture : public Texture {
public:
    GLTexture(std::shared_ptr<State> state, MemoryPool memoryPool, int width, int height,
              Format format);
    ~GLTexture() override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    Format GetFormat() const override { return format_; }
    Result GetSurfaceLevel(int level, Surface** surface) override;
    GLuint Name() const { return texture_; }
    bool MakeTarget();
    bool IsTarget() const { return target_ != nullptr; }

private:
    std::shared_ptr<State> state_;
    GLuint texture_ = 0;
    int width_;
    int height_;
    Format format_;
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

Result LoadEffect(std::shared_ptr<State> state, const std::string& name, const std::string& text,
                  Effect** effect, std::string* errors);
Result LoadFont(std::shared_ptr<State> state, int height, const std::string& face, Font** font);
Result LoadTextureFile(std::shared_ptr<State> state, const std::string& path, Texture** texture);

}  // namespace gl::detail
