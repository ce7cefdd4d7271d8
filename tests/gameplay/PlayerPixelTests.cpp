// The player, its colour ribbon and a bullet through the real renderer:
// the ribbon shows its slot colours behind the sprite.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Transform.h"
#include "gameplay/Bullet.h"
#include "gameplay/Player.h"
#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "tests/support/GraphicsTestSupport.h"

namespace {

using graphics_testing::GameWindow;
using Pixel = std::array<uint8_t, 4>;

// Pixels per design unit on a 768-pixel-high target.
const double kScale = 768 / 2.0 / (672.0 * std::tan(M_PI / 6.0));

struct Mean {
    double r = 0, g = 0, b = 0;
    int lit = 0;  // pixels the ribbon or a sprite covered
};

class PlayerPixels : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(g.created, nullptr) << g.window->lastError;
        for (const char* name : {"Player_RB.png", "Bullet_Wave.png", "texture_brush.png"}) {
            ASSERT_EQ(gTextureManager.Load(std::string("Assets/Art/") + name, name, true), 0);
        }
        g.engine.levels[LevelIndex::Playing] = g.level.get();
        g.engine.currentLevel = g.engine.nextLevel = LevelIndex::Playing;
    }
    void TearDown() override {
        g.engine.player = nullptr;
        g.engine.currentLevel = g.engine.nextLevel = LevelIndex::Intro;
        g.engine.levels[LevelIndex::Playing] = nullptr;
    }

    // A design point's pixel in the scene target.
    static std::pair<int, int> PixelOf(double x, double y) {
        return {static_cast<int>(std::lround(512 + (x - 512) * kScale)),
                static_cast<int>(std::lround(384 - (y - 384) * kScale))};
    }
    static Mean Average(const gl::Image& im, double x0, double x1, double y0, double y1) {
        Mean m;
        auto [px0, py1] = PixelOf(x0, y0);
        auto [px1, py0] = PixelOf(x1, y1);
        for (int y = py0; y <= py1; ++y) {
            for (int x = px0; x <= px1; ++x) {
                const Pixel p = im.At(x, y);
                if (p[0] + p[1] + p[2] > 30) {
                    m.r += p[0];
                    m.g += p[1];
                    m.b += p[2];
                    ++m.lit;
                }
            }
        }
        if (m.lit > 0) {
            m.r /= m.lit;
            m.g /= m.lit;
            m.b /= m.lit;
        }
        return m;
    }

    GameWindow g;
};

TEST_F(PlayerPixels, TheRibbonShowsTheSlotColoursBehindTheSprite) {
    // Red and blue held: blue on the ribbon's left edge, red on its right.
    auto* player = new Vyk::Player();
    player->live = 1;
    auto* t = new Vyk::Object::Transform();
    t->yPosition = 384;
    t->xScale = t->yScale = 24;
    player->components["transform"] = t;
    g.Manager().CreateComponent(player)->textureName = "Player_RB.png";
    player->firstSlot = PowerUpColour::Red;
    player->secondSlot = PowerUpColour::Blue;
    player->drift = Vector2(7, 0);  // at the top speed, to the right
    g.engine.player = player;
    Vyk::Object::GameObject* bullet = g.AddObject("Bullet_Wave.png", 700, 384, 10, 10);

    // The player sweeps right to the middle, one ribbon cross-section a frame.
    for (int frame = 0; frame < 30; ++frame) {
        t->xPosition = 300 + frame * (212.0f / 29);
        ASSERT_FALSE(g.Manager().Draw());
    }
    ASSERT_EQ(player->trail.size(), 30u);
    const gl::Image scene = g.SceneTarget();

    // Behind the player: the left edge of the motion (above) blue, the right red.
    const double halfWidth = 24 * 0.3846154;
    const Mean above = Average(scene, 380, 460, 384 + 1.5, 384 + halfWidth - 1.5);
    const Mean below = Average(scene, 380, 460, 384 - halfWidth + 1.5, 384 - 1.5);
    EXPECT_GT(above.lit, 100);
    EXPECT_GT(below.lit, 100);
    EXPECT_GT(above.b, above.r + 40) << above.r << " " << above.g << " " << above.b;
    EXPECT_GT(below.r, below.b + 40) << below.r << " " << below.g << " " << below.b;
    // Beyond the ribbon's edges nothing was drawn.
    EXPECT_EQ(Average(scene, 380, 460, 384 + halfWidth + 3, 384 + 20).lit, 0);

    // The sprite covers the ribbon where they meet: its paper head at the centre.
    auto [cx, cy] = PixelOf(512, 384);
    const Pixel head = scene.At(cx, cy);
    EXPECT_GT(head[0], 200);
    EXPECT_GT(head[1], 190);
    EXPECT_GT(head[2], 160);
    // And the bullet shows in its own colours, ahead of the player.
    const Mean shot = Average(scene, 692, 708, 380, 388);
    EXPECT_GT(shot.lit, 20);
    EXPECT_GT(shot.b, shot.r);

    g.RemoveObject(bullet);
    g.engine.player = nullptr;
    delete player;
}

}  // namespace
