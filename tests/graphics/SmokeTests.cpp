/*
 * Draws one frame holding a splash-sized object, a small object and one interface quad, then reads
 * back the scene target and the back buffer and writes both as PNG files.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "tests/graphics/GraphicsTestSupport.h"
#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "graphics/LightParams.h"

using graphics_testing::GameWindow;

TEST(GraphicsSmoke, FrameDraws) {
    GameWindow g;
    // Everything below needs the window, so a failed creation ends the test here.
    ASSERT_NE(g.created, nullptr) << g.window->lastError;
    gTextureManager.Load("Assets/Art/TeamSplash.png", "TeamSplash.png", true);
    g.AddObject("TeamSplash.png", 512, 384, 512, 384);
    g.AddObject("Load1.png", 300, 300, 64, 64);
    g.window->uiQueue.emplace_back(nullptr, 0.7f, 0.1f, 0.9f, 0.3f, gTextureManager.GetHandle("Load3.png"));
    gLightParams.lightPos[0]=0;
    EXPECT_FALSE(g.Manager().Draw());
    gl::Image scene = g.SceneTarget();
    // The last argument is the row stride in bytes, four for each RGBA pixel.
    stbi_write_png("/tmp/scene.png", scene.width, scene.height, 4, scene.rgba.data(), scene.width*4);
    gl::Image back = g.BackBuffer();
    stbi_write_png("/tmp/back.png", back.width, back.height, 4, back.rgba.data(), back.width*4);
}
