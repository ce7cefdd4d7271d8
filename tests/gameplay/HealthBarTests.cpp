// The leaf bars: the image for a health value, their places, and what each
// bar follows.
#include <gtest/gtest.h>

#include <limits>

#include "gameplay/HealthBar.h"
#include "network/NetworkManager.h"
#include "tests/gameplay/PlayerFixture.h"

namespace {

using namespace gameplay_test;

// Checks the step from a health value to one of the bar's images, then the bars that use it. Init
// places a bar as the local or the remote one and shows it full; Update then picks the image from
// the player's health or from the health last received over the network. Init has to come first,
// because it decides which of the two a bar follows. The bars are built by hand, so a test can
// leave out a component and see that both calls then do nothing.
TEST(HealthBarImage, HealthMapsOntoSeventeenImages) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float health;
        int image;
    };
    // Each image covers 6.25 of health: divide, drop the fraction toward zero, add 1 and hold the
    // result within 0 to 16. Health 50 gives 8 + 1 = 9, and 100 gives 17, held at 16. Dropping
    // toward zero is why -6.24 still shows image 1. Huge finite values are held at the ends, while
    // infinities and NaN give image 0.
    const Case cases[] = {
        {100, 16},
        {100.9f, 16},
        {93.75f, 16},
        {93.74f, 15},
        {87.5f, 15},
        {50, 9},
        {6.25f, 2},
        {6.24f, 1},
        {0, 1},
        {-6.24f, 1},
        {-6.25f, 0},
        {-10, 0},
        {1e30f, 16},
        {-1e30f, 0},
        {inf, 0},
        {-inf, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Vyk::HealthBar::LeavesFor(c.health), c.image) << c.health;
    }
    EXPECT_EQ(Vyk::HealthBar::TextureFor(50), "HUD_leaves_9.png");
    EXPECT_EQ(Vyk::HealthBar::TextureFor(100), "HUD_leaves_16.png");
}

class HealthBars : public PlayerFixture {
protected:
    Vyk::HealthBar* MakeBar(bool withGraphics = true, bool withTransform = true) {
        auto* bar = new Vyk::HealthBar();
        bar->live = 1;
        bar->type = ObjectType::HealthBar;
        if (withTransform) {
            bar->components["transform"] = new Transform();
        }
        if (withGraphics) {
            // A name no bar image has, so a test can tell whether Init or Update has changed it.
            level->graphicsManager->CreateComponent(bar)->textureName = "none.png";
        }
        level->objects.push_back(bar);
        return bar;
    }
};

TEST_F(HealthBars, InitPlacesEachBarAndUpdateFollowsItsHealth) {
    struct Case {
        bool multiplayer;
        float x, y, sx, sy;
    };
    test.engine.network = new NetworkManager();
    for (const Case& c : {Case{false, 80, 420, 70, 520}, Case{true, 92, 100, 18, 135}}) {
        Vyk::HealthBar* bar = MakeBar();
        // A rotation other than 0, so the check below shows that Init resets it.
        bar->GetTransform()->rotation = 12;
        bar->Init(c.multiplayer);
        const Transform& t = *bar->GetTransform();
        EXPECT_EQ(bar->multiplayer, c.multiplayer);
        EXPECT_EQ(t.xPosition, c.x);
        EXPECT_EQ(t.yPosition, c.y);
        EXPECT_EQ(t.xScale, c.sx);
        EXPECT_EQ(t.yScale, c.sy);
        EXPECT_EQ(t.rotation, 0.0f);
        EXPECT_EQ(GraphicsOf(bar)->textureName, "HUD_leaves_16.png");
    }
    // MakeBar appends to the level's objects, so the last two are the bars of the loop, in the
    // order of its cases.
    auto* local = static_cast<Vyk::HealthBar*>(level->objects[level->objects.size() - 2]);
    auto* remote = static_cast<Vyk::HealthBar*>(level->objects.back());
    player->hp = 50;
    // Different from the player's 50, so a bar reading the wrong source would show the wrong
    // image.
    test.engine.network->remoteHP = 6.24f;
    local->Update();
    remote->Update();
    EXPECT_EQ(GraphicsOf(local)->textureName, "HUD_leaves_9.png");
    EXPECT_EQ(GraphicsOf(remote)->textureName, "HUD_leaves_1.png");
}

TEST_F(HealthBars, ABarWithoutATransformOrGraphicsIsNeitherPlacedNorUpdated) {
    test.engine.network = new NetworkManager();
    player->hp = 50;  // image 9, were either bar updated
    test.engine.network->remoteHP = 50;
    struct Case {
        const char* name;
        bool graphics, transform;
    };
    for (const Case& c : {Case{"no graphics", false, true}, Case{"no transform", true, false}}) {
        for (bool remote : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (remote ? ", remote" : ", local"));
            Vyk::HealthBar* bar = MakeBar(c.graphics, c.transform);
            bar->Init(remote);
            // Init gives up before it stores its argument, so the flag stays false even for a bar
            // asked to be remote.
            EXPECT_FALSE(bar->multiplayer);
            bar->multiplayer = remote;  // the bar it would have been
            bar->Update();
            if (c.transform) {
                const Transform& t = *bar->GetTransform();
                EXPECT_EQ(t.xPosition, 0.0f);
                EXPECT_EQ(t.yPosition, 0.0f);
                // Compared with a fresh Transform, since the bar must keep the scale it was built
                // with.
                EXPECT_EQ(t.xScale, Transform().xScale);
                EXPECT_EQ(t.yScale, Transform().yScale);
            }
            if (c.graphics) {
                EXPECT_EQ(GraphicsOf(bar)->textureName, "none.png");
            }
        }
    }
}

TEST_F(HealthBars, TheRemoteBarShowsFullHealthUntilAnHPMessageArrives) {
    // No "HP" from the peer yet: its health is taken as 100, image 16.
    test.engine.network = new NetworkManager();
    // Would give image 9 if the remote bar followed the local player by mistake.
    player->hp = 50;
    Vyk::HealthBar* bar = MakeBar();
    bar->Init(true);
    // Init has already set image 16, so it is overwritten here to make sure the image checked
    // comes from Update.
    GraphicsOf(bar)->textureName = "none.png";
    bar->Update();
    EXPECT_EQ(GraphicsOf(bar)->textureName, "HUD_leaves_16.png");
}

}  // namespace
