#pragma once
// One row of the player's skin table: how the player looks and how its
// shots behave for one pair of power-up slots.
#include <string>

// The value of a power-up slot.
namespace PowerUpColour {
inline constexpr int None = 0;
inline constexpr int Red = 1;
inline constexpr int Green = 2;
inline constexpr int Blue = 3;
}  // namespace PowerUpColour

struct PowerUpSkin {
    std::string playerTexture;
    std::string bulletTexture;
    std::string iconTexture;
    float bulletSize = 0.0f;  // half extent on both axes
    float bulletDamage = 0.0f;
    int bulletPhysicsType = 2;
    float bulletSpeed = 0.0f;  // units per physics frame
    int maxBullets = 0;        // patterns fire only below this many live bullets
};
