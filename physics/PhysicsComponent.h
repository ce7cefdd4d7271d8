#pragma once
// Velocity, mass and collision flags of an object that moves and collides.
#include <cstdint>

#include "core/Component.h"

namespace Vyk::Object {
class GameObject;
}

namespace Vyk::Physics {

// Screen quarters an object's box reaches.
namespace Quadrant {
inline constexpr uint8_t UpperLeft = 1;
inline constexpr uint8_t UpperRight = 2;
inline constexpr uint8_t LowerLeft = 4;
inline constexpr uint8_t LowerRight = 8;
}  // namespace Quadrant

using QuadrantBits = uint8_t;

class PhysicsComponent : public Vyk::Component {
public:
    PhysicsComponent() { name = "physics"; }
    ~PhysicsComponent() override {
        owner = nullptr;
        name.clear();
    }

    Vyk::Object::GameObject* owner = nullptr;
    float xVelocity = 0.0f;  // design units per physics update
    float yVelocity = 0.0f;  // y up
    float mass = 0.0f;
    bool hit = false;     // set by collisions on the player, items and bullets
    bool immune = false;  // keeps the object out of the enemy rules
    QuadrantBits quadrants = 0;
    int type = 0;         // from content and bullet set-up; the physics step never reads it
    float xForce = 0.0f;  // applied at the next integration, then cleared
    float yForce = 0.0f;
    float damping = 1.0f;
};

}  // namespace Vyk::Physics
