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
    const gl::EffectPassSource& pass = effect.techniques[0].passes.at(0);
    EXPECT_EQ(effect.techniques[0].name, "Technique0");
    EXPECT_FALSE(pass.alphaTest);
    ASSERT_EQ(pass.samplers.size(), 1u);
    EXPECT_TRUE(pass.samplers[0].linear);
    EXPECT_TRUE(pass.samplers[0].clamp);
    auto uniforms = gl::DeclaredUniforms(pass.fragment);
    ASSERT_EQ(uniforms.size(), 2u);
    EXPECT_EQ(uniforms[1], (std::pair<std::string, std::string>{"vec4", "other"}));
    EXPECT_NE(gl::FragmentShaderText(pass).find("vec4 shade()"), std::string::npos);
}

TEST(EffectFile, RejectsBrokenFilesNamingTheLine) {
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
         }) {
        gl::EffectSource effect;
        std::string error;
        EXPECT_FALSE(gl::ParseEffect(c.text, effect, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// The game's own effect files are valid and have the technique the game asks for.
TEST(EffectFile, TheGameEffectsParse) {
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
