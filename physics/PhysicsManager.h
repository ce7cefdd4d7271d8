#pragma once
// A level's physics: the components of its live objects, moved and
// collided once per frame.
#include <cstdint>
#include <vector>

#include "core/Timer.h"
#include "physics/PhysicsComponent.h"

namespace Vyk::Object {
class Transform;
}

class PhysicsManager {
public:
    PhysicsManager() = default;
    ~PhysicsManager() = default;
    PhysicsManager(const PhysicsManager&) = delete;
    PhysicsManager& operator=(const PhysicsManager&) = delete;

    Vyk::Physics::PhysicsComponent* CreateComponent(Vyk::Object::GameObject* object);
    void RemoveComponent(Vyk::Physics::PhysicsComponent* component);

    // Measures the time since the last update, then (unless paused) moves
    // every listed object and resolves the pairs that share a screen quarter.
    void Update();
    void Integrate(float dt);
    void Collide();
    // The collision rule for the two owners' types; `first` is the earlier.
    void ResolvePair(Vyk::Physics::PhysicsComponent* first, Vyk::Physics::PhysicsComponent* second);

    std::vector<Vyk::Physics::PhysicsComponent*> components;
    Timer frameTimer;

    // What a pair test needs of one component, looked up once per update.
    struct Body {
        Vyk::Physics::PhysicsComponent* physics;
        Vyk::Object::GameObject* owner;
        Vyk::Object::Transform* transform;
        int type;       // the owner's object type
        int enemyType;  // Enemy::type for enemies
    };

private:
    void Collide(const std::vector<Vyk::Object::Transform*>* knownTransforms);
    void ResolveBodies(const Body& first, const Body& second);
    // Scratch of Collide, kept to avoid reallocating every update.
    std::vector<Body> bodies_;
    std::vector<Vyk::Physics::QuadrantBits> quadrants_;
    std::vector<uint8_t> types_;
    std::vector<uint64_t> candidates_;
    std::vector<Vyk::Object::Transform*> integrated_;  // by component, from Integrate
};
