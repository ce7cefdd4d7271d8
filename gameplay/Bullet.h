#pragma once
// One shot of the player. The shot patterns set it up; the player's update
// ages it, weaves it and ends it (a bomb bursts into an explosion).
#include <string>

#include "core/GameObject.h"
#include "core/Vector2.h"

namespace Vyk::Object {
class Transform;
}
namespace Vyk::Physics {
class PhysicsComponent;
}

// What a bullet is; only a bomb changes how it ends.
namespace BulletKind {
inline constexpr int Single = 0;
inline constexpr int Bomb = 1;
inline constexpr int Spread = 2;
inline constexpr int Laser = 3;
}  // namespace BulletKind

namespace Vyk {

class Bullet : public Vyk::Object::GameObject {
public:
    static constexpr int kLifetime = 200;  // steps

    Bullet() { damageDealt = 25.0f; }
    ~Bullet() override = default;

    // Places and launches the bullet; nothing without a transform, a physics
    // and a graphics component. Kind and wave fields are the caller's.
    void Init(float x, float y, float vx, float vy, float w, float h, int physicsType, float damage,
              const std::string& texture);
    // One step along the wave path: `waveCounter` steps ahead of `start` at
    // the current speed, pushed sideways by a sine scaled by `waveFactor`.
    void PlaceOnWave(Vyk::Object::Transform& transform,
                     const Vyk::Physics::PhysicsComponent& physics);

    int lifetime = 0;
    Vector2 direction;      // unit
    Vector2 perpendicular;  // axis of the wave offset
    Vector2 start;
    int waveCounter = 0;
    float waveFactor = 0.0f;
    bool waveMotion = false;
    int kind = BulletKind::Single;
};

}  // namespace Vyk
