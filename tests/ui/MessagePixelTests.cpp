// The wave banner as the frame draws it: black text in the large font where
// its rectangle starts, faded by its alpha, over the scene.
#include <gtest/gtest.h>

#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "tests/support/GraphicsTestSupport.h"

namespace {

using graphics_testing::GameWindow;

// Dark pixels in a region of the scene target.
int DarkPixels(const gl::Image& image, int left, int top, int right, int bottom) {
    int dark = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const auto p = image.At(x, y);
            dark += p[0] < 100 && p[1] < 100 && p[2] < 100;
        }
    }
    return dark;
}

TEST(MessagePixels, TheBannerIsDrawnFromItsRectangleAndFades) {
    GameWindow g;
    ASSERT_NE(g.created, nullptr) << g.window->lastError;
    graphics_testing::WriteSolidPng(g.content, "Assets/Art/white.png", 16, 16, 0xFFFFFFFF);
    gTextureManager.Load("Assets/Art/white.png", "white.png", true);
    g.AddObject("white.png", 512, 384, 600, 500);  // the whole scene is white
    g.engine.currentLevel = LevelIndex::Playing;

    struct Case {
        float fade;  // frames into the fade-in: 0 is invisible
        bool seen;
    };
    for (const Case c : {Case{0, false}, Case{44, true}}) {
        g.window->messages.clear();
        g.window->QueueMessage({"WAVE", 45, -1, {200, 300, 700, 500}, true});
        g.window->messages.front().counter = c.fade;
        ASSERT_FALSE(g.Manager().Draw());
        const gl::Image scene = g.SceneTarget();
        // The text starts at the rectangle's left and top edges.
        EXPECT_EQ(DarkPixels(scene, 200, 300, 450, 400) > 500, c.seen) << c.fade;
        EXPECT_EQ(DarkPixels(scene, 0, 0, 190, 290), 0);
    }
}

}  // namespace
