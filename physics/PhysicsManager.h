#pragma once
// A level's physics: the components of its live objects, moved and
// collided once per frame.
#include <vector>

#include "core/Timer.h"
#include "physics/PhysicsComponent.h"

class PhysicsManager {
public:
    PhysicsManager() = default;
    ~PhysicsManager() = default;
    PhysicsManager(const PhysicsManager&) = delete;
    PhysicsManager& operator=(const PhysicsManager&) = delete;

    Vyk::Physics::PhysicsComponent* CreateComponent(Vyk::Object::GameObject* object);
    void RemoveComponent(Vyk::Physics::PhysicsComponent* component);

    std::vector<Vyk::Physics::PhysicsComponent*> components;
    Timer frameTimer;
};
