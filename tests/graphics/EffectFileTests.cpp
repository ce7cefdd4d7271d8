/*
 * Checks the way from the text of an effect file to shader source. ParseEffect comes first and
 * fills an EffectSource with techniques, their passes and the samplers and switches of each pass,
 * or returns false with a message. DeclaredUniforms and the two shader text functions then work on
 * a parsed pass, where values for specialised parameters turn uniforms into constants. The last
 * test runs the parser over the game's own files and so needs the content root pointed at the
 * repository first.
 */
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/gl/EffectFile.h"
#include "tests/support/TestContent.h"

namespace {

TEST(EffectFile, ParsesTechniquesPassesAndDirectives) {
    const std::string text =
        "// comment\n"
        "technique Technique0\n"
        "pass P0\n"
        "sampler texture0 linear clamp\n"
        "alphatest off\n"
        "vertex\n"
        "vec4 project() { return vec4(inPosition, 1.0); }\n"
        "end\n"
        "fragment\n"
        "uniform vec4 colour, other[2];\n"
        "vec4 shade() { return colour; }\n"
        "end\n";
    gl::EffectSource effect;
    std::string error;
    ASSERT_TRUE(gl::ParseEffect(text, effect, error)) << error;
    ASSERT_EQ(effect.techniques.size(), 1u);
    // The checked access throws when there is no pass, so the test fails there instead of reading
    // past the end.
    const gl::EffectPassSource& pass = effect.techniques[0].passes.at(0);
    EXPECT_EQ(effect.techniques[0].name, "Technique0");
    EXPECT_FALSE(pass.alphaTest);
    ASSERT_EQ(pass.samplers.size(), 1u);
    EXPECT_TRUE(pass.samplers[0].linear);
    EXPECT_TRUE(pass.samplers[0].clamp);
    auto uniforms = gl::DeclaredUniforms(pass.fragment);
    ASSERT_EQ(uniforms.size(), 2u);
    // The type is shared by the names of one declaration, and the array size is left out of the
    // name: "other[2]" is listed as "other".
    EXPECT_EQ(uniforms[1], (std::pair<std::string, std::string>{"vec4", "other"}));
    EXPECT_NE(gl::FragmentShaderText(pass).find("vec4 shade()"), std::string::npos);
}

// Specialised parameters become constants of the given values in both
// stages; the other names of a declaration stay uniforms, on the same line.
TEST(EffectFile, SpecialisedParametersBecomeConstants) {
    // The first parameter is declared in both stages and the second only in the fragment stage,
    // where one also shares its declaration with two names that must stay uniforms.
    const std::string text =
        "technique T\n"
        "pass P\n"
        "specialise mode\n"
        "specialise flag\n"
        "vertex\n"
        "uniform int mode;\n"
        "vec4 project() { return vec4(float(mode)); }\n"
        "end\n"
        "fragment\n"
        "uniform bool flag;\n"
        "uniform int level, mode, other;\n"
        "vec4 shade() { return flag ? vec4(level) : vec4(mode); }\n"
        "end\n";
    gl::EffectSource effect;
    std::string error;
    ASSERT_TRUE(gl::ParseEffect(text, effect, error)) << error;
    const gl::EffectPassSource& pass = effect.techniques.at(0).passes.at(0);
    EXPECT_EQ(pass.specialised, (std::vector<std::string>{"mode", "flag"}));

    // Values are matched to the specialise lines by position: 3 goes to mode and 1 to flag. For a
    // bool the number is written as true or false.
    const std::string vertex = gl::VertexShaderText(pass, {3, 1});
    EXPECT_NE(vertex.find("const int mode = 3;"), std::string::npos) << vertex;
    const std::string fragment = gl::FragmentShaderText(pass, {3, 1});
    EXPECT_NE(fragment.find("const bool flag = true;"), std::string::npos) << fragment;
    // The constant and the remaining uniforms share the line of the old declaration, so the lines
    // after it keep their numbers.
    EXPECT_NE(fragment.find("const int mode = 3; uniform int level, other;\nvec4 shade()"),
              std::string::npos)
        << fragment;
    EXPECT_EQ(fragment.find("uniform bool flag"), std::string::npos);
    // Values not given count as 0; the declared parameters stay the same.
    EXPECT_NE(gl::FragmentShaderText(pass).find("const bool flag = false;"), std::string::npos);
    // Counts flag, level, mode and other. Making shader text leaves the parsed pass as it was, so
    // it can be used again with other values.
    EXPECT_EQ(gl::DeclaredUniforms(pass.fragment).size(), 4u);
}

TEST(EffectFile, RejectsBrokenFilesNamingTheLine) {
    // A valid body for a pass. Cases that append it can only fail because of what stands before
    // it.
    const std::string pass = "vertex\nx\nend\nfragment\ny\nend\n";
    struct Case {
        std::string text;
        std::string error;
    };
    for (const Case& c : {
             Case{"", "no technique"},
             Case{"pass P0\n" + pass, "line 1: pass outside a technique"},
             Case{"technique T\nvertex\n", "line 2: 'vertex' outside a pass"},
             Case{"technique T\npass P\nvertex\nno end\n", "shader block without 'end'"},
             Case{"technique T\npass P\nbogus\n", "line 3: unknown directive 'bogus'"},
             Case{"technique T\npass P\nsampler t fuzzy clamp\n", "line 3: sampler"},
             Case{"technique T\n", "technique T has no pass"},
             Case{"technique T\npass P\nvertex\nx\nend\n", "needs a vertex and a fragment"},
             Case{"technique T\npass P\nspecialise\n", "line 3: specialise <uniform>"},
             Case{"technique T\npass P\nspecialise k\n" + pass,
                  "line 2: specialise: no int or bool uniform k"},
             Case{"technique T\npass P\nspecialise k\nvertex\nuniform float k;\nend\n"
                  "fragment\ny\nend\n",
                  "line 2: specialise: k is a float, not an int or bool"},
             Case{"technique T\npass P\nspecialise k\nvertex\nuniform int k[2];\nend\n"
                  "fragment\ny\nend\n",
                  "no int or bool uniform k"},
         }) {
        gl::EffectSource effect;
        std::string error;
        EXPECT_FALSE(gl::ParseEffect(c.text, effect, error)) << c.text;
        // Looks for a part of the message, so a case may give only the words that matter to it.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// The game's own effect files are valid and have the technique the game asks for.
TEST(EffectFile, TheGameEffectsParse) {
    // The content root outlives this test, so it is set back at the end to keep later tests from
    // reading the repository's files.
    platform::SetContentRoot(testing_support::RepositoryRoot());
    for (const char* path : {"Graphics/Shaders/effect.fx", "Graphics/Shaders/lighting.fx"}) {
        std::string text;
        ASSERT_TRUE(platform::ReadContentFile(path, text)) << path;
        gl::EffectSource effect;
        std::string error;
        ASSERT_TRUE(gl::ParseEffect(text, effect, error)) << path << ": " << error;
        EXPECT_EQ(effect.techniques.at(0).name, "Technique0");
    }
    platform::SetContentRoot({});
}

}  // namespace
