// The two power-up slots: gaining and losing colours, and the skin and HUD
// icon the pair selects.
#include <gtest/gtest.h>

#include "tests/gameplay/PlayerFixture.h"

namespace {

using namespace gameplay_test;
using C = int;
constexpr C N = PowerUpColour::None, R = PowerUpColour::Red, G = PowerUpColour::Green,
            B = PowerUpColour::Blue;

class PowerUps : public PlayerFixture {};

TEST_F(PowerUps, GainingColoursFillsTheSlotsInOrder) {
    struct Case {
        C first, second, gained, wantFirst, wantSecond;
        const char* look;
    };
    const Case cases[] = {
        {N, N, R, R, N, "Player_R0.png"},
        {R, N, R, R, R, "Player_RR.png"},  // the second slot takes the same colour
        {R, N, G, R, G, "Player_GR.png"},
        {R, G, G, G, G, "Player_GG.png"},  // held in the second slot: both become it
        {R, G, R, R, R, "Player_RR.png"},  // held in the first slot: so does the second
        {R, G, B, B, R, "Player_RB.png"},  // a new colour pushes the first one back
        {G, G, B, B, G, "Player_GB.png"},
        {B, B, B, B, B, "Player_BB.png"},
    };
    for (const Case& c : cases) {
        player->firstSlot = c.first;
        player->secondSlot = c.second;
        player->GainPowerUp(c.gained);
        player->UpdatePowerUpLook();
        EXPECT_EQ(player->firstSlot, c.wantFirst) << c.first << c.second << "+" << c.gained;
        EXPECT_EQ(player->secondSlot, c.wantSecond) << c.first << c.second << "+" << c.gained;
        EXPECT_EQ(PlayerGraphics().textureName, c.look);
        EXPECT_EQ(player->currentSkin, &player->skins[c.wantFirst * 4 + c.wantSecond]);
    }
}

TEST_F(PowerUps, EachHitLosesTheSecondSlotFirst) {
    player->firstSlot = B;
    player->secondSlot = R;
    const std::pair<C, C> after[] = {{B, N}, {N, N}, {N, N}};
    for (auto [first, second] : after) {
        player->damageTaken = 1.0f;
        Steps(1);
        EXPECT_EQ(player->firstSlot, first);
        EXPECT_EQ(player->secondSlot, second);
    }
    // The step after a hit shows the skin of what is left.
    Steps(1);
    EXPECT_EQ(PlayerGraphics().textureName, "Player_Default.png");
}

TEST_F(PowerUps, SkinRowsMatchTheirSlotPairs) {
    struct Row {
        C first, second;
        const char* player;
        const char* bullet;
        const char* icon;
        float size, damage, speed;
        int maxBullets;
    };
    const Row rows[] = {
        {N, N, "Player_Default.png", "Bullet_Default.png", "icon_default.png", 5, 25, 8, 20},
        {R, N, "Player_R0.png", "Bullet_Bomb.png", "icon_bomb.png", 10, 50, 8, 30},
        {G, N, "Player_G0.png", "Bullet_Spread.png", "icon_spread.png", 4.5f, 20, 6, 90},
        {B, N, "Player_B0.png", "Bullet_Wave.png", "icon_laser.png", 3.8f, 15, 11, 90},
        {R, R, "Player_RR.png", "Bullet_Bomb.png", "icon_bomb_x2.png", 13, 100, 8, 6},
        {G, G, "Player_GG.png", "Bullet_Spread.png", "icon_spread_x2.png", 6, 8, 7, 60},
        {B, B, "Player_BB.png", "Bullet_Wave.png", "icon_laser_x2.png", 4.8f, 5, 11, 90},
        {R, G, "Player_GR.png", "Bullet_Bomb.png", "icon_spread_bomb.png", 9, 20, 8, 30},
        {R, B, "Player_RB.png", "Bullet_Bomb.png", "icon_laser_bomb.png", 8, 25, 10, 30},
        {G, B, "Player_GB.png", "Bullet_Wave.png", "icon_spread_laser.png", 3.5f, 3.5f, 10, 90},
    };
    for (const Row& r : rows) {
        // Both orders of a pair, and (0, c) mirroring (c, 0), share one row.
        for (auto [a, b] : {std::pair{r.first, r.second}, std::pair{r.second, r.first}}) {
            const PowerUpSkin& s = player->skins[a * 4 + b];
            SCOPED_TRACE(std::to_string(a) + "," + std::to_string(b));
            EXPECT_EQ(s.playerTexture, r.player);
            EXPECT_EQ(s.bulletTexture, r.bullet);
            EXPECT_EQ(s.iconTexture, r.icon);
            EXPECT_EQ(s.bulletSize, r.size);
            EXPECT_EQ(s.bulletDamage, r.damage);
            EXPECT_EQ(s.bulletSpeed, r.speed);
            EXPECT_EQ(s.maxBullets, r.maxBullets);
            EXPECT_EQ(s.bulletPhysicsType, 2);
        }
    }
}

TEST_F(PowerUps, TheHudIconFollowsTheSkinOnlyInThePlayingLevel) {
    auto& playing = *static_cast<Vyk::Core::Playing*>(level);
    // No icon yet (the level has not built its HUD): the player's own look still changes.
    player->firstSlot = R;
    player->UpdatePowerUpLook();
    EXPECT_EQ(PlayerGraphics().textureName, "Player_R0.png");

    auto* icon = new GameObject();
    icon->live = 1;
    level->graphicsManager->CreateComponent(icon)->textureName = "icon_default.png";
    level->objects.push_back(icon);
    playing.powerUpIcon = icon;
    player->UpdatePowerUpLook();
    EXPECT_EQ(GraphicsOf(icon)->textureName, "icon_bomb.png");

    // An icon that has lost its graphics component is passed over.
    delete GraphicsOf(icon);
    level->graphicsManager->components.clear();
    icon->components.erase("graphics");
    player->secondSlot = R;
    player->UpdatePowerUpLook();
    EXPECT_EQ(PlayerGraphics().textureName, "Player_RR.png");

    level->graphicsManager->CreateComponent(icon)->textureName = "icon_bomb.png";
    test.engine.currentLevel = LevelIndex::Menu;
    player->secondSlot = G;
    player->UpdatePowerUpLook();
    EXPECT_EQ(PlayerGraphics().textureName, "Player_GR.png");
    EXPECT_EQ(GraphicsOf(icon)->textureName, "icon_bomb.png");
    test.engine.currentLevel = LevelIndex::Playing;
    playing.powerUpIcon = nullptr;
}

TEST_F(PowerUps, WithoutGraphicsOnlyTheSkinIsChosenAndStrangeSlotsKeepIt) {
    delete GraphicsOf(player);
    level->graphicsManager->components.clear();
    player->components.erase("graphics");
    player->firstSlot = G;
    player->UpdatePowerUpLook();
    EXPECT_EQ(player->currentSkin, &player->skins[G * 4]);
    player->firstSlot = 7;  // never held by play; no row to read past the table
    player->UpdatePowerUpLook();
    EXPECT_EQ(player->currentSkin, &player->skins[G * 4]);
}

}  // namespace
