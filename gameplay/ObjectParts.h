#pragma once
// The drawn and moving parts of a game object, by the names content gives
// them; null when there is no object or it has no such part.
#include "core/GameObject.h"
#include "graphics/GraphicsComponent.h"
#include "physics/PhysicsComponent.h"

namespace Vyk {

inline Graphics::GraphicsComponent* GraphicsOf(const Object::GameObject* object) {
    return object ? static_cast<Graphics::GraphicsComponent*>(object->GetComponent("graphics"))
                  : nullptr;
}

inline Physics::PhysicsComponent* PhysicsOf(const Object::GameObject* object) {
    return object ? static_cast<Physics::PhysicsComponent*>(object->GetComponent("physics"))
                  : nullptr;
}

}  // namespace Vyk
