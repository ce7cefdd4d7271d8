#pragma once
// Velocity, mass and collision flags of an object that moves and collides.
#include <cstdint>

#include "core/Component.h"

namespace Vyk::Object {
class GameObject;
}

namespace Vyk::Physics {

class PhysicsComponent : public Vyk::Component {
public:
    PhysicsComponent() { name = "physics"; }

    Vyk::Object::GameObject* owner = nullptr;
    float xVelocity = 0.0f;  // design units per physics update
    float yVelocity = 0.0f;
    float mass = 0.0f;
    bool hit = false;
    bool immune = false;
    uint8_t quadrants = 0;
    int type = 0;
    float xForce = 0.0f;
    float yForce = 0.0f;
    float damping = 1.0f;
};

}  // namespace Vyk::Physics
