/*
 * Builds GL programs from source text and holds the sources of the fixed-pipeline and text
 * shaders. CompileProgram compiles both stages, links them and returns a program the caller owns,
 * or 0 after cleaning up. The fixed program comes in two variants made from one fragment body,
 * with a prefix choosing between a plain texture and an array layer. These functions call GL
 * directly, so a context must be current.
 */
#include "platform/gl/GLShaders.h"

namespace gl::detail {
namespace {

// Appends a shader's or a program's info log to *errors (if given).
void AppendLog(GLuint object, PFNGLGETSHADERINFOLOGPROC getLog, std::string* errors) {
    // Shader and program log getters share one signature, so either fits here. A log longer than
    // 2047 characters is cut, and the text is added after what *errors already holds.
    if (errors) {
        char log[2048] = {};
        getLog(object, sizeof log, nullptr, log);
        *errors += log;
    }
}

GLuint CompileStage(GLenum kind, const std::string& text, std::string* errors) {
    GLuint shader = glCreateShader(kind);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log has to be read before the shader is deleted, since it goes with it.
        AppendLog(shader, glGetShaderInfoLog, errors);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// With the alpha test off, alphaCut is so low that no pixel falls below it, so the fragment stage
// needs one comparison and no second flag. With it on, alpha 0.5 becomes int(127.5 + 0.5) = 128,
// which a reference of 128 keeps and 129 discards.
constexpr const char* kFixedVertex = R"(#version 330 core
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec4 inColour;
layout(location = 2) in vec2 inTexCoord;
layout(location = 3) in vec3 inSlot;
uniform mat4 worldViewProj;
uniform float qf_yFlip;
uniform bool textured;
uniform bool qf_alphaTest;
uniform int qf_alphaRef;
out vec4 colour;
out vec2 uv;
flat out vec3 slot;
flat out int sampled;
flat out int alphaCut;
void main() {
    colour = inColour;
    uv = inTexCoord;
    slot = inSlot;
    sampled = textured ? 1 : 0;
    alphaCut = qf_alphaTest ? qf_alphaRef : -2147483647;
    gl_Position = worldViewProj * vec4(inPosition, 1.0);
    gl_Position.y *= qf_yFlip;
}
)";

// Stage 0 as the fixed pipeline leaves it: colour = texture x vertex colour,
// alpha = texture alpha; with no texture the texture reads as opaque white.
// A paged texture repeats over its own part of the layer, as a texture of
// its own repeats over its whole. The state comes flat from the vertex
// stage: a software renderer pays for every uniform read in every pixel.
constexpr const char* kFixedFragment = R"(
in vec4 colour;
in vec2 uv;
flat in vec3 slot;
flat in int sampled;
flat in int alphaCut;
out vec4 result;
void main() {
#ifdef PAGED
    vec4 t = sampled != 0 ? texture(stage0, vec3(fract(uv) * slot.yz, slot.x)) : vec4(1.0);
#else
    vec4 t = sampled != 0 ? texture(stage0, uv) : vec4(1.0);
#endif
    vec4 c = vec4(t.rgb * colour.rgb, t.a);
    if (int(c.a * 255.0 + 0.5) < alphaCut) discard;
    result = c;
}
)";

// Pixels count from the target's top left. On an 800 x 600 target, pixel (400, 150) gives ndc (0,
// -0.5); y then becomes 0.5 when qf_yFlip is 1 and stays -0.5 when it is -1, matching how each
// kind of target stores its rows.
constexpr const char* kTextVertex = R"(#version 330 core
layout(location = 0) in vec2 inPixel;
layout(location = 1) in vec2 inTexCoord;
uniform vec2 targetSize;
uniform float qf_yFlip;
uniform vec4 colour;
out vec2 uv;
flat out vec4 ink;
void main() {
    uv = inTexCoord;
    ink = colour;
    vec2 ndc = inPixel / targetSize * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -qf_yFlip * ndc.y, 0.0, 1.0);
}
)";

// Just the glyph texture's alpha counts; its colour is ignored in favour of the ink.
constexpr const char* kTextFragment = R"(#version 330 core
uniform sampler2D glyphs;
in vec2 uv;
flat in vec4 ink;
out vec4 result;
void main() {
    result = vec4(ink.rgb, ink.a * texture(glyphs, uv).a);
}
)";

}  // namespace

GLuint CompileProgram(const std::string& vertex, const std::string& fragment, std::string* errors) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex, errors);
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragment, errors);
    // Both stages are compiled before this test so that *errors gets the logs of both. GL ignores
    // deletion of shader 0, so the stage that failed needs no check.
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go when the program does, so the
    // caller has a single name to free.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        AppendLog(program, glGetProgramInfoLog, errors);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// A bound sampler overrides the texture's own filter and wrap settings. Neither filter uses
// mipmaps, so level 0 is enough.
GLuint MakeSampler(bool linear, bool clamp) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    return sampler;
}

GLuint CompileFixedProgram(bool paged) {
    // The #version line must come first, and stage0 must be declared before the body that reads
    // it. In the paged variant, uv.x = 1.25 with slot.y = 0.5 samples at 0.25 * 0.5 = 0.125, so
    // repeats stay inside the image's part of the layer.
    const std::string fragment = std::string("#version 330 core\n") +
                                 (paged ? "#define PAGED\nuniform sampler2DArray stage0;\n"
                                        : "uniform sampler2D stage0;\n") +
                                 kFixedFragment;
    return CompileProgram(kFixedVertex, fragment, nullptr);
}

GLuint CompileTextProgram() {
    return CompileProgram(kTextVertex, kTextFragment, nullptr);
}

}  // namespace gl::detail
