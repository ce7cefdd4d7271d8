#include "platform/gl/EffectFile.h"

#include <sstream>

namespace gl {
namespace {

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

bool Fail(std::string& error, int line, const std::string& what) {
    error = "line " + std::to_string(line) + ": " + what;
    return false;
}

}  // namespace

bool ParseEffect(const std::string& text, EffectSource& effect, std::string& error) {
    effect = {};
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    std::string* block = nullptr;  // the shader block being read
    EffectPassSource* pass = nullptr;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = Trim(raw);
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
            pass = nullptr;
        } else if (directive == "pass") {
            if (effect.techniques.empty()) {
                return Fail(error, lineNo, "pass outside a technique");
            }
            EffectPassSource p;
            p.name = w.size() > 1 ? w[1] : "";
            p.line = lineNo;
            effect.techniques.back().passes.push_back(p);
            pass = &effect.techniques.back().passes.back();
        } else if (!pass) {
            return Fail(error, lineNo, "'" + directive + "' outside a pass");
        } else if (directive == "vertex" && w.size() == 1) {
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
    for (const EffectTechniqueSource& t : effect.techniques) {
        if (t.passes.empty()) {
            return Fail(error, lineNo, "technique " + t.name + " has no pass");
        }
        for (const EffectPassSource& p : t.passes) {
            if (p.vertex.empty() || p.fragment.empty()) {
                return Fail(error, p.line, "a pass needs a vertex and a fragment block");
            }
        }
    }
    return true;
}

std::string VertexShaderText(const EffectPassSource& pass) {
    // Targets store their top row first, so clip y is turned over once here.
    return "#version 330 core\n"
           "layout(location = 0) in vec3 inPosition;\n"
           "layout(location = 1) in vec4 inColour;\n"
           "layout(location = 2) in vec2 inTexCoord;\n"
           "#line 1\n" +
           pass.vertex +
           "void main() {\n"
           "    gl_Position = project();\n"
           "    gl_Position.y = -gl_Position.y;\n"
           "}\n";
}

std::string FragmentShaderText(const EffectPassSource& pass) {
    // The alpha test compares whole 8-bit steps, as a fixed-function test
    // does. A pass with "alphatest off" still sees the state and may test
    // for itself.
    return std::string(
               "#version 330 core\n"
               "uniform bool qf_alphaTest;\n"
               "uniform int qf_alphaRef;\n"
               "out vec4 qf_colour;\n"
               "bool qf_AlphaCut(float a) {\n"
               "    return qf_alphaTest && int(a * 255.0 + 0.5) < qf_alphaRef;\n"
               "}\n"
               "#line 1\n") +
           pass.fragment +
           "void main() {\n"
           "    vec4 c = shade();\n" +
           (pass.alphaTest ? "    if (qf_AlphaCut(c.a)) discard;\n" : "") +
           "    qf_colour = c;\n"
           "}\n";
}

std::vector<std::pair<std::string, std::string>> DeclaredUniforms(const std::string& glsl) {
    std::vector<std::pair<std::string, std::string>> found;
    std::istringstream in(glsl);
    std::string line;
    while (std::getline(in, line)) {
        std::string t = Trim(line);
        if (t.rfind("uniform ", 0) != 0) {
            continue;
        }
        t = t.substr(8);
        size_t semicolon = t.find(';');
        if (semicolon == std::string::npos) {
            continue;
        }
        t = t.substr(0, semicolon);
        std::istringstream decl(t);
        std::string type;
        decl >> type;
        std::string rest;
        std::getline(decl, rest);
        std::istringstream names(rest);
        std::string name;
        while (std::getline(names, name, ',')) {
            name = Trim(name);
            if (size_t bracket = name.find('['); bracket != std::string::npos) {
                name.resize(bracket);
            }
            if (!name.empty()) {
                found.emplace_back(type, name);
            }
        }
    }
    return found;
}

}  // namespace gl
