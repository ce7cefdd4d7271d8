/*
 * Turns effect text into techniques and passes, and wraps the two shader blocks of a pass into
 * complete GLSL stages. ParseEffect reads the text once, line by line, filling the pass begun
 * last, and checks whole passes after the last line, when blocks and specialised names are both
 * known. The text builders then take such a pass with a set of values and put declarations before
 * each block and a main() after it. Parsing, checking and specialising share one reader of uniform
 * lines, so they agree on what counts as a parameter. Nothing here calls GL or keeps state between
 * calls.
 */
#include "platform/gl/EffectFile.h"

#include <algorithm>
#include <sstream>

namespace gl {
namespace {

// Carriage returns are stripped as well, so text with CRLF line ends parses like text with LF. A
// string of nothing but these characters gives an empty one.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) {
        return "";
    }
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) {
        words.push_back(w);
    }
    return words;
}

// Returns false so that a caller can set the message and leave in one statement.
bool Fail(std::string& error, int line, const std::string& what) {
    error = "line " + std::to_string(line) + ": " + what;
    return false;
}

// A "uniform <type> <name>[, <name>];" line: its type and names as written
// (array names keep their brackets).
bool ParseUniformLine(const std::string& line, std::string& type, std::vector<std::string>& names) {
    std::string t = Trim(line);
    // The line must begin with the word and a space once trimmed; a declaration with a layout
    // qualifier in front is passed over and stays ordinary GLSL.
    if (t.rfind("uniform ", 0) != 0) {
        return false;
    }
    t = t.substr(8);
    size_t semicolon = t.find(';');
    // The whole declaration has to stand on one line; without its semicolon the line is not taken
    // as a uniform.
    if (semicolon == std::string::npos) {
        return false;
    }
    // Text after the semicolon plays no part: "uniform vec4 tint, glow[4]; // x" gives the type
    // "vec4" and the names "tint" and "glow[4]".
    std::istringstream decl(t.substr(0, semicolon));
    decl >> type;
    std::string rest;
    std::getline(decl, rest);
    std::istringstream list(rest);
    std::string name;
    names.clear();
    while (std::getline(list, name, ',')) {
        name = Trim(name);
        if (!name.empty()) {
            names.push_back(name);
        }
    }
    return true;
}

// Where a block declares a specialised parameter, a constant of the given
// value takes the uniform's place, on the same line so line numbers hold.
std::string SpecialiseBlock(const std::string& glsl, const EffectPassSource& pass,
                            const SpecialisedValues& values) {
    if (pass.specialised.empty()) {
        return glsl;
    }
    std::istringstream in(glsl);
    std::string out;
    std::string line;
    while (std::getline(in, line)) {
        std::string type;
        std::vector<std::string> names;
        if (ParseUniformLine(line, type, names)) {
            std::string constants;
            std::string uniforms;
            for (const std::string& name : names) {
                // Names are compared as written, and those not listed are gathered to be declared
                // again as uniforms behind the constants.
                auto it = std::find(pass.specialised.begin(), pass.specialised.end(), name);
                if (it == pass.specialised.end()) {
                    uniforms += (uniforms.empty() ? "" : ", ") + name;
                    continue;
                }
                // The position in the pass's list selects the value, so the caller's values must
                // follow the order of the specialise directives.
                const size_t i = static_cast<size_t>(it - pass.specialised.begin());
                const int value = i < values.size() ? values[i] : 0;
                constants += "const " + type + " " + name + " = " +
                             (type == "bool" ? (value ? "true" : "false") : std::to_string(value)) +
                             "; ";
            }
            // With "mode" specialised to 2, "uniform int taps, mode;" becomes "const int mode = 2;
            // uniform int taps;". A line without a specialised name goes out unchanged.
            if (!constants.empty()) {
                line =
                    constants + (uniforms.empty() ? "" : "uniform " + type + " " + uniforms + ";");
            }
        }
        out += line + "\n";
    }
    return out;
}

// The uniforms of a block as (type, name as written) pairs.
std::vector<std::pair<std::string, std::string>> WrittenUniforms(const std::string& glsl) {
    std::vector<std::pair<std::string, std::string>> found;
    std::istringstream in(glsl);
    std::string line;
    while (std::getline(in, line)) {
        std::string type;
        std::vector<std::string> names;
        if (ParseUniformLine(line, type, names)) {
            for (const std::string& name : names) {
                found.emplace_back(type, name);
            }
        }
    }
    return found;
}

// Each specialised name must be a plain int or bool parameter of the pass.
bool CheckSpecialised(const EffectPassSource& pass, std::string& error) {
    // A parameter may be declared in either stage or in both, so the declarations of both are
    // searched together.
    auto uniforms = WrittenUniforms(pass.vertex);
    for (auto& u : WrittenUniforms(pass.fragment)) {
        uniforms.push_back(u);
    }
    for (const std::string& name : pass.specialised) {
        bool found = false;
        // The search goes on after a match: a name declared as int in one block and as float in
        // the other is still refused. An array never matches its bare name, because its written
        // name has the brackets.
        for (const auto& [type, written] : uniforms) {
            if (written != name) {
                continue;
            }
            if (type != "int" && type != "bool") {
                return Fail(error, pass.line,
                            "specialise: " + name + " is a " + type + ", not an int or bool");
            }
            found = true;
        }
        if (!found) {
            return Fail(error, pass.line, "specialise: no int or bool uniform " + name);
        }
    }
    return true;
}

}  // namespace

// Stops at the first error, with the effect holding whatever was read up to there, so a caller
// should use it only when the result is true. The error string is left untouched on success.
bool ParseEffect(const std::string& text, EffectSource& effect, std::string& error) {
    effect = {};
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Both pointers reach into the effect being built: a set block means lines are shader text,
    // and a null pass means that pass directives are refused.
    std::string* block = nullptr;  // the shader block being read
    EffectPassSource* pass = nullptr;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = Trim(raw);
        // Shader text is tested before comments and blank lines are skipped, so these are kept and
        // the block's line numbers stay true. A line that is just "end", indented or not, closes
        // the block.
        if (block) {
            if (line == "end") {
                block = nullptr;
            } else {
                *block += raw + "\n";
            }
            continue;
        }
        if (line.empty() || line.rfind("//", 0) == 0) {
            continue;
        }
        std::vector<std::string> w = Words(line);
        const std::string& directive = w[0];
        if (directive == "technique") {
            if (w.size() != 2) {
                return Fail(error, lineNo, "technique needs a name");
            }
            effect.techniques.push_back({w[1], {}});
            // Without this, a directive between the new technique and its first pass would change
            // the last pass of the technique before.
            pass = nullptr;
        } else if (directive == "pass") {
            if (effect.techniques.empty()) {
                return Fail(error, lineNo, "pass outside a technique");
            }
            EffectPassSource p;
            p.name = w.size() > 1 ? w[1] : "";
            p.line = lineNo;
            effect.techniques.back().passes.push_back(p);
            // Taken afresh after each push, since a growing vector may move its passes and leave
            // an older pointer dangling.
            pass = &effect.techniques.back().passes.back();
        } else if (!pass) {
            return Fail(error, lineNo, "'" + directive + "' outside a pass");
        } else if (directive == "vertex" && w.size() == 1) {
            // The word must stand alone on its line; with anything behind it, it falls through to
            // the unknown directive message.
            block = &pass->vertex;
        } else if (directive == "fragment" && w.size() == 1) {
            block = &pass->fragment;
        } else if (directive == "sampler") {
            if (w.size() != 4 || (w[2] != "point" && w[2] != "linear") ||
                (w[3] != "wrap" && w[3] != "clamp")) {
                return Fail(error, lineNo, "sampler <uniform> <point|linear> <wrap|clamp>");
            }
            pass->samplers.push_back({w[1], w[2] == "linear", w[3] == "clamp"});
        } else if (directive == "alphatest") {
            if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) {
                return Fail(error, lineNo, "alphatest <on|off>");
            }
            pass->alphaTest = w[1] == "on";
        } else if (directive == "specialise") {
            if (w.size() < 2) {
                return Fail(error, lineNo, "specialise <uniform>...");
            }
            // Several specialise lines in a pass add up, and their order becomes the order of
            // SpecialisedValues.
            pass->specialised.insert(pass->specialised.end(), w.begin() + 1, w.end());
        } else {
            return Fail(error, lineNo, "unknown directive '" + directive + "'");
        }
    }
    if (block) {
        return Fail(error, lineNo, "shader block without 'end'");
    }
    if (effect.techniques.empty()) {
        return Fail(error, lineNo, "no technique");
    }
    // These checks wait for the end of the text because a specialise line may stand before the
    // blocks that declare its names.
    for (const EffectTechniqueSource& t : effect.techniques) {
        if (t.passes.empty()) {
            return Fail(error, lineNo, "technique " + t.name + " has no pass");
        }
        for (const EffectPassSource& p : t.passes) {
            if (p.vertex.empty() || p.fragment.empty()) {
                return Fail(error, p.line, "a pass needs a vertex and a fragment block");
            }
            if (!CheckSpecialised(p, error)) {
                return false;
            }
        }
    }
    return true;
}

// The block must define project(), which the main() added behind it calls. Restarting the count
// with #line makes compiler messages give lines of the block, not of the assembled text. The y
// flip comes after project(), so the block need not know the target's row order. With the test off
// the cut value lies below every 8-bit alpha, so no pixel is under it.
std::string VertexShaderText(const EffectPassSource& pass, const SpecialisedValues& values) {
    return "#version 330 core\n"
           "layout(location = 0) in vec3 inPosition;\n"
           "layout(location = 1) in vec4 inColour;\n"
           "layout(location = 2) in vec2 inTexCoord;\n"
           "layout(location = 3) in vec3 inSlot;\n"
           "uniform float qf_yFlip;\n"
           "uniform bool qf_alphaTest;\n"
           "uniform int qf_alphaRef;\n"
           "flat out float qf_vYFlip;\n"
           "flat out int qf_vAlphaCut;\n"
           "#line 1\n" +
           SpecialiseBlock(pass.vertex, pass, values) +
           "void main() {\n"
           "    gl_Position = project();\n"
           "    gl_Position.y *= qf_yFlip;\n"
           "    qf_vYFlip = qf_yFlip;\n"
           "    qf_vAlphaCut = qf_alphaTest ? qf_alphaRef : -2147483647;\n"
           "}\n";
}

// An alpha of 0.5 rounds to step 128, so it is kept at a reference of 128 and cut at 129. The page
// helpers scale uv to the part of the layer in use: for slot (3, 0.5, 1) and uv (1.25, 0.5),
// clamping gives (0.5, 0.5, 3) and wrapping gives (0.125, 0.5, 3).
std::string FragmentShaderText(const EffectPassSource& pass, const SpecialisedValues& values) {
    // The alpha test compares whole 8-bit steps, as a fixed-function test
    // does. A pass with "alphatest off" still sees the state and may test
    // for itself. The device's state reaches the pixels flat from the vertex
    // stage (alpha below qf_vAlphaCut is cut; with the test off, none is).
    return std::string(
               "#version 330 core\n"
               "flat in float qf_vYFlip;\n"
               "flat in int qf_vAlphaCut;\n"
               "out vec4 qf_colour;\n"
               "bool qf_AlphaCut(float a) {\n"
               "    return int(a * 255.0 + 0.5) < qf_vAlphaCut;\n"
               "}\n"
               "float qf_dFdyDown(float v) {\n"
               "    return -qf_vYFlip * dFdy(v);\n"
               "}\n"
               "vec3 qf_PageClamp(vec2 uv, vec3 slot) {\n"
               "    return vec3(clamp(uv, 0.0, 1.0) * slot.yz, slot.x);\n"
               "}\n"
               "vec3 qf_PageWrap(vec2 uv, vec3 slot) {\n"
               "    return vec3(fract(uv) * slot.yz, slot.x);\n"
               "}\n"
               "#line 1\n") +
           SpecialiseBlock(pass.fragment, pass, values) +
           "void main() {\n"
           "    vec4 c = shade();\n" +
           (pass.alphaTest ? "    if (qf_AlphaCut(c.a)) discard;\n" : "") +
           "    qf_colour = c;\n"
           "}\n";
}

std::vector<std::pair<std::string, std::string>> DeclaredUniforms(const std::string& glsl) {
    std::vector<std::pair<std::string, std::string>> found;
    for (auto [type, name] : WrittenUniforms(glsl)) {
        // An array is known by its bare name here, so "glow[4]" is returned as "glow". The loop
        // works on copies of the pairs, so cutting the name is harmless to the source list.
        if (size_t bracket = name.find('['); bracket != std::string::npos) {
            name.resize(bracket);
        }
        if (!name.empty()) {
            found.emplace_back(type, name);
        }
    }
    return found;
}

}  // namespace gl
