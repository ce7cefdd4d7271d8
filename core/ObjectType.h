#pragma once
// Object type codes. Objects of no listed kind carry None, which no class
// choice or collision rule matches.
namespace ObjectType {
inline constexpr int None = -1;
inline constexpr int Player = 0;
inline constexpr int Wall = 1;
inline constexpr int Bullet = 2;
inline constexpr int Item = 3;
inline constexpr int Enemy = 4;
inline constexpr int Explosion = 5;
inline constexpr int Mouse = 6;
inline constexpr int HealthBar = 7;
}  // namespace ObjectType
