#include "physics/PhysicsManager.h"

#include <algorithm>

#include "core/GameObject.h"

Vyk::Physics::PhysicsComponent* PhysicsManager::CreateComponent(Vyk::Object::GameObject* object) {
    auto* component = new Vyk::Physics::PhysicsComponent();
    component->owner = object;
    if (object->live) {
        components.push_back(component);
    }
    if (Vyk::Component* old = object->GetComponent("physics")) {
        RemoveComponent(static_cast<Vyk::Physics::PhysicsComponent*>(old));
    }
    object->components["physics"] = component;
    return component;
}

void PhysicsManager::RemoveComponent(Vyk::Physics::PhysicsComponent* component) {
    auto it = std::find(components.begin(), components.end(), component);
    if (it != components.end()) {
        components.erase(it);
    }
    delete component;
}
