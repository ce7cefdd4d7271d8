#pragma once
// Our effect-file format. Outside of shader blocks, a line holds one
// directive (blank lines and lines starting with "//" are skipped):
//
//   technique <name>                     starts a technique
//   pass <name>                          starts a pass of it
//   sampler <uniform> <point|linear> <wrap|clamp>
//   alphatest <on|off>                   off: the pass ignores the alpha-test state
//   specialise <uniform>...              int or bool parameters built in as constants
//   vertex ... end                       GLSL defining vec4 project()
//   fragment ... end                     GLSL defining vec4 shade()
//
// A pass with "alphatest off" may call qf_AlphaCut(alpha) itself, which
// answers the device's alpha-test state.
// The vertex block sees the attributes inPosition (vec3), inColour (vec4),
// inTexCoord (vec2) and inSlot (vec3: the vertex's texture slot from the
// slot stream, layer 0 at full scale without one); project() returns the
// clip position, y up the picture. shade() returns the pixel colour, to
// which the device applies its alpha test. Effect parameters are the blocks'
// uniforms, found by name.
//
// The fragment block may call:
//   qf_dFdyDown(v)          how v changes one pixel down the picture (dFdy
//                           follows the target's row order, this does not)
//   qf_PageClamp(uv, slot)  where uv of a paged texture lies in its page, as
//   qf_PageWrap(uv, slot)   a clamp-to-edge or a repeating sampler reads it;
//                           sample a sampler2DArray there
//
// A software renderer reads a uniform again in every pixel, so values the
// same for every pixel are best read in the vertex block and handed on as
// flat outputs; the device's own state reaches the fragment block that way.
//
// A software renderer runs both sides of every branch, so a pass can name
// the int and bool parameters that only choose between code paths: their
// values are compiled in as constants and each combination of values gets
// a program of its own, built the first time the pass draws with it.
#include <string>
#include <vector>

namespace gl {

struct SamplerSetting {
    std::string uniform;
    bool linear = false;
    bool clamp = false;
};

struct EffectPassSource {
    std::string name;
    std::string vertex;
    std::string fragment;
    std::vector<SamplerSetting> samplers;
    bool alphaTest = true;
    std::vector<std::string> specialised;  // parameter names, as the directive lists them
    int line = 0;                          // where the pass starts, for messages
};

// Values of a pass's specialised parameters, in the order the pass names
// them (bools as 0 and 1); missing ones count as 0.
using SpecialisedValues = std::vector<int>;

struct EffectTechniqueSource {
    std::string name;
    std::vector<EffectPassSource> passes;
};

struct EffectSource {
    std::vector<EffectTechniqueSource> techniques;
};

// False with a message naming the line when the text is not an effect.
bool ParseEffect(const std::string& text, EffectSource& effect, std::string& error);

// The uniforms a block declares ("uniform <type> <name>[, <name>];" lines),
// as (type, name) pairs: the effect's parameters, used by its code or not.
std::vector<std::pair<std::string, std::string>> DeclaredUniforms(const std::string& glsl);

// The full GLSL of a pass's two stages, as compiled for these values of its
// specialised parameters.
std::string VertexShaderText(const EffectPassSource& pass, const SpecialisedValues& values = {});
std::string FragmentShaderText(const EffectPassSource& pass, const SpecialisedValues& values = {});

}  // namespace gl
