/*
 * Sets up and tears down the player. The constructor fills the skin table, one entry for each
 * ordered pair of slots, and starts on the entry for two empty slots; the destructor frees the
 * shots and bursts still listed. Bullet.h and Explosion.h are needed here because the player's
 * header only forward-declares those classes, and delete must see their destructors.
 */
#include "gameplay/Player.h"

#include "gameplay/Bullet.h"
#include "gameplay/Explosion.h"
#include "gameplay/ObjectParts.h"
#include "graphics/AnimationInstance.h"
#include "graphics/GraphicsComponent.h"

namespace Vyk {

namespace {

// How each pair of slots looks and shoots. A pair listed twice is one row
// stored under both orders; rows (0, c) never arise but mirror (c, 0).
struct SkinRow {
    int first, second;
    PowerUpSkin skin;
};

std::array<PowerUpSkin, 16> SkinTable() {
    const PowerUpSkin none{
        "Player_Default.png", "Bullet_Default.png", "icon_default.png", 5.0f, 25.0f, 2, 8.0f, 20};
    const PowerUpSkin red{
        "Player_R0.png", "Bullet_Bomb.png", "icon_bomb.png", 10.0f, 50.0f, 2, 8.0f, 30};
    const PowerUpSkin green{
        "Player_G0.png", "Bullet_Spread.png", "icon_spread.png", 4.5f, 20.0f, 2, 6.0f, 90};
    const PowerUpSkin blue{
        "Player_B0.png", "Bullet_Wave.png", "icon_laser.png", 3.8f, 15.0f, 2, 11.0f, 90};
    const PowerUpSkin redRed{
        "Player_RR.png", "Bullet_Bomb.png", "icon_bomb_x2.png", 13.0f, 100.0f, 2, 8.0f, 6};
    const PowerUpSkin greenGreen{
        "Player_GG.png", "Bullet_Spread.png", "icon_spread_x2.png", 6.0f, 8.0f, 2, 7.0f, 60};
    const PowerUpSkin blueBlue{
        "Player_BB.png", "Bullet_Wave.png", "icon_laser_x2.png", 4.8f, 5.0f, 2, 11.0f, 90};
    const PowerUpSkin redGreen{
        "Player_GR.png", "Bullet_Bomb.png", "icon_spread_bomb.png", 9.0f, 20.0f, 2, 8.0f, 30};
    const PowerUpSkin redBlue{
        "Player_RB.png", "Bullet_Bomb.png", "icon_laser_bomb.png", 8.0f, 25.0f, 2, 10.0f, 30};
    const PowerUpSkin greenBlue{
        "Player_GB.png", "Bullet_Wave.png", "icon_spread_laser.png", 3.5f, 3.5f, 2, 10.0f, 90};
    const SkinRow rows[] = {
        {0, 0, none},       {1, 0, red},      {0, 1, red},       {2, 0, green},
        {0, 2, green},      {3, 0, blue},     {0, 3, blue},      {1, 1, redRed},
        {2, 2, greenGreen}, {3, 3, blueBlue}, {1, 2, redGreen},  {2, 1, redGreen},
        {1, 3, redBlue},    {3, 1, redBlue},  {2, 3, greenBlue}, {3, 2, greenBlue},
    };
    std::array<PowerUpSkin, 16> table;
    for (const SkinRow& row : rows) {
        // The pair (1, 2) lands at index 6 and (2, 1) at 9, both holding redGreen. The sixteen
        // rows cover each pair of 0 to 3 once, so no entry stays default; a dropped row would
        // leave one.
        table[row.first * 4 + row.second] = row.skin;
    }
    return table;
}

}  // namespace

Player::Player() : skins(SkinTable()) {
    // Points into this object's own array, so the pointer is good only while this player lives.
    currentSkin = &skins[0];
    // Last of all, so a new player blinks for its first moments.
    hitClock.Restart();
}

Player::~Player() {
    // The lists hold raw owning pointers, and this frees only what is still listed: code that
    // takes an entry out must delete it too.
    for (Bullet* bullet : bullets) {
        delete bullet;
    }
    bullets.clear();
    for (Explosion* explosion : explosions) {
        delete explosion;
    }
    explosions.clear();
}

void Player::PlayPoop() {
    auto* graphics = GraphicsOf(this);
    if (graphics && graphics->animation) {
        graphics->animation->Play("Poop", false);
    }
}

}  // namespace Vyk
