/*
 * Picks, for each component kind, between the level's manager and MakeBare, which stores a new
 * component in the owner's map itself. GameObject::Clone calls these functions and fills in the
 * fields of the component it gets back.
 */
#include "core/LevelComponents.h"

#include "core/GameObject.h"
#include "core/Level.h"
#include "graphics/GraphicsManager.h"
#include "input/InputManager.h"
#include "physics/PhysicsManager.h"

namespace {

// Stores a bare component under its name, freeing the one it replaces.
template <typename T>
T* MakeBare(Vyk::Object::GameObject* owner, const char* componentName) {
    auto* component = new T();
    component->owner = owner;
    // The old component must go before the map entry is overwritten, or its pointer would be lost.
    // Deleting null does nothing, so a first component needs no check.
    delete owner->GetComponent(componentName);
    owner->components[componentName] = component;
    return component;
}

}  // namespace

Vyk::Graphics::GraphicsComponent* MakeGraphicsComponent(Vyk::Core::Level* level,
                                                        Vyk::Object::GameObject* owner) {
    if (level && level->graphicsManager) {
        return level->graphicsManager->CreateComponent(owner);
    }
    // The key has to match the name used by GetComponent and by the GameObject destructor, which
    // deletes the component itself when the level has no such manager.
    return MakeBare<Vyk::Graphics::GraphicsComponent>(owner, "graphics");
}

Vyk::Input::InputComponent* MakeInputComponent(Vyk::Core::Level* level,
                                               Vyk::Object::GameObject* owner) {
    if (level && level->inputManager) {
        return level->inputManager->CreateInputComponent(owner);
    }
    return MakeBare<Vyk::Input::InputComponent>(owner, "input");
}

Vyk::Physics::PhysicsComponent* MakePhysicsComponent(Vyk::Core::Level* level,
                                                     Vyk::Object::GameObject* owner) {
    if (level && level->physicsManager) {
        return level->physicsManager->CreateComponent(owner);
    }
    return MakeBare<Vyk::Physics::PhysicsComponent>(owner, "physics");
}
