/*
 * Makes live objects by cloning archetypes and takes them apart again. CreateObject finds an
 * archetype in the current level and calls Clone, which creates an object of the class its type
 * code selects, rebuilds the known components and registers the copy under an id. The destructor
 * works the other way: it gives up the components and removes the object from the registry, the
 * level and the player pointer. The current level and gEngine are shared state that these
 * functions reach directly instead of taking them as parameters.
 */
#include "core/GameObject.h"

#include "core/Engine.h"
#include "core/Level.h"
#include "core/LevelComponents.h"
#include "core/ObjectFactory.h"
#include "core/ObjectRegistry.h"
#include "core/Transform.h"
#include "graphics/AnimationInstance.h"
#include "graphics/GraphicsComponent.h"
#include "graphics/GraphicsManager.h"
#include "graphics/dxWindow.h"
#include "input/InputComponent.h"
#include "input/InputManager.h"
#include "physics/PhysicsComponent.h"
#include "physics/PhysicsManager.h"

namespace Vyk::Object {

GameObject::~GameObject() {
    Vyk::Core::Level* level = CurrentLevel();
    for (auto& [componentName, component] : components) {
        // A component with a matching manager is handed to that manager and not deleted here. The
        // final branch deletes the rest, such as the transform or a component whose manager is
        // absent. Level::Unload deletes objects before managers, so the managers can still take
        // their components back.
        if (componentName == "physics" && level && level->physicsManager) {
            level->physicsManager->RemoveComponent(
                static_cast<Vyk::Physics::PhysicsComponent*>(component));
        } else if (componentName == "input" && level && level->inputManager) {
            level->inputManager->RemoveComponent(
                static_cast<Vyk::Input::InputComponent*>(component));
        } else if (componentName == "graphics" && level && level->graphicsManager) {
            level->graphicsManager->RemoveComponent(
                static_cast<Vyk::Graphics::GraphicsComponent*>(component));
        } else {
            delete component;
        }
    }
    components.clear();
    delete data;
    data = nullptr;
    // An id of -1 means the object is not registered, as with an archetype that never called
    // Register.
    if (id != -1 && gEngine && gEngine->registry) {
        gEngine->registry->Remove(id);
    }
    if (level) {
        // Does nothing during Level::Unload, which takes the object off the list before deleting
        // it.
        level->RemoveObject(this);
        if (level->cursor == this) {
            level->cursor = nullptr;
        }
    }
    if (gEngine && gEngine->player == this) {
        gEngine->player = nullptr;
    }
}

GameObject* GameObject::Clone() {
    Vyk::Core::Level* level = CurrentLevel();
    // The factory picks the class from the type code, but a plain object or a Bullet starts with
    // type None, so the code is copied below.
    GameObject* copy = NewObjectOfType(type);
    if (type == ObjectType::Player && gEngine) {
        // Cloning a player archetype makes the copy the engine's current player, replacing the
        // previous pointer.
        gEngine->player = copy;
    }
    copy->type = type;
    copy->live = 1;
    copy->name = name;
    // The copy gets a DataSet of its own, because each object's destructor deletes its data.
    copy->data = data ? new DataSet(*data) : new DataSet();

    if (auto* from = static_cast<Vyk::Graphics::GraphicsComponent*>(GetComponent("graphics"))) {
        auto* to = MakeGraphicsComponent(level, copy);
        to->textureName = from->textureName;
        if (!from->animationName.empty()) {
            to->animationName = from->animationName;
            // Each copy has its own AnimationInstance, so clones play their sequences
            // independently; just the animation's name is taken from the source.
            to->animation = new AnimationInstance();
            to->animation->SetAnimation(to->animationName);
        }
    }
    if (auto* from = static_cast<Vyk::Input::InputComponent*>(GetComponent("input"))) {
        auto* to = MakeInputComponent(level, copy);
        to->bindings = from->bindings;
    }
    if (auto* from = static_cast<Vyk::Physics::PhysicsComponent*>(GetComponent("physics"))) {
        auto* to = MakePhysicsComponent(level, copy);
        // Velocity and mass carry over; other physics fields, such as type and immune, keep the
        // values the new component starts with.
        to->xVelocity = from->xVelocity;
        to->yVelocity = from->yVelocity;
        to->mass = from->mass;
    }
    if (GetComponent("transform")) {
        // The source's position, scale and rotation are not copied. The new transform starts at
        // zero, apart from an item's half extents of 20, so whoever clones an object must place
        // and size it.
        auto* transform = new Transform();
        if (type == ObjectType::Item) {
            transform->xScale = transform->yScale = 20.0f;
        }
        copy->components["transform"] = transform;
    }
    copy->Register();
    return copy;
}

void GameObject::DisableComponents() {
    for (auto& [componentName, component] : components) {
        component->Disable();
    }
}

void GameObject::EnableComponents() {
    for (auto& [componentName, component] : components) {
        component->Enable();
    }
}

void GameObject::Register() {
    if (!gEngine || !gEngine->registry) {
        return;
    }
    id = gEngine->registry->AllocateId();
    // AllocateId reserves a number without storing anything, so the object is entered in the map
    // here.
    gEngine->registry->objects[id] = this;
}

void GameObject::Unregister() {
    if (id == -1) {
        return;
    }
    if (gEngine && gEngine->registry) {
        gEngine->registry->Remove(id);
    }
    // Without this reset the destructor would remove the id a second time, when it might already
    // belong to another object.
    id = -1;
}

Vyk::Component* GameObject::GetComponent(const std::string& componentName) const {
    // Using find keeps a lookup of an absent name from adding a null entry, which EnableComponents
    // and DisableComponents would then dereference.
    auto it = components.find(componentName);
    return it == components.end() ? nullptr : it->second;
}

Transform* GameObject::GetTransform() const {
    return static_cast<Transform*>(GetComponent("transform"));
}

}  // namespace Vyk::Object

Vyk::Object::GameObject* CreateObject(const std::string& archetypeName) {
    Vyk::Core::Level* level = CurrentLevel();
    if (!level) {
        return nullptr;
    }
    auto it = level->archetypes.find(archetypeName);
    if (it == level->archetypes.end() || !it->second) {
        return nullptr;
    }
    return it->second->Clone();
}

Vyk::Object::Transform* MoveToMouse(Vyk::Object::GameObject* object) {
    if (!object) {
        return nullptr;
    }
    Vyk::Object::Transform* transform = object->GetTransform();
    if (!transform) {
        return nullptr;
    }
    Vyk::Core::Level* level = CurrentLevel();
    if (level && level->inputManager && gEngine->window) {
        // The mouse's y grows downwards, so it is subtracted from the window height: at height
        // 720, a mouse y of 100 becomes 620. Without an input manager or window the transform is
        // returned unmoved.
        transform->xPosition = level->inputManager->mouseX;
        transform->yPosition =
            static_cast<float>(gEngine->window->resolutionHeight) - level->inputManager->mouseY;
    }
    return transform;
}
