#pragma once
// Shader programs: compiling, samplers, and the programs that stand in for
// the fixed pipeline (texture stage 0 times the vertex colour) and for text.
#include <epoxy/gl.h>

#include <string>

namespace gl::detail {

GLuint CompileProgram(const std::string& vertex, const std::string& fragment, std::string* errors);
GLuint MakeSampler(bool linear, bool clamp);

// The fixed pipeline, one program for a stage-0 texture of its own and one
// for a paged texture; both with the uniforms qf_yFlip, qf_alphaTest,
// qf_alphaRef, worldViewProj, textured and stage0.
GLuint CompileFixedProgram(bool paged);

// Text: one glyph texture tinted with a colour, placed in target pixels.
GLuint CompileTextProgram();

}  // namespace gl::detail
