#pragma once
// A game object: a name, a type code, damage fields, a property bag and a
// set of components found by name. Archetypes are never live; live objects
// are clones made in the current level.
#include <cstdint>
#include <map>
#include <string>

#include "core/Component.h"
#include "core/DataSet.h"
#include "core/ObjectType.h"

namespace Vyk::Object {

class Transform;

class GameObject {
public:
    GameObject() = default;
    virtual ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // A new live object of the class this type selects, made in the current
    // level from this one.
    virtual GameObject* Clone();
    virtual void DisableComponents();
    virtual void EnableComponents();
    virtual void Register();
    virtual void Unregister();

    Vyk::Component* GetComponent(const std::string& componentName) const;
    Transform* GetTransform() const;

    std::string name;
    uint8_t live = 0;
    float damageTaken = 0.0f;
    float damageDealt = 0.0f;
    std::map<std::string, Vyk::Component*> components;
    DataSet* data = nullptr;
    int type = ObjectType::None;
    int id = -1;
};

}  // namespace Vyk::Object

// Clone of the current level's archetype of that name; null when the level
// has none (nothing is added to the archetype map).
Vyk::Object::GameObject* CreateObject(const std::string& archetypeName);

// Puts the object's transform under the mouse (world y up); null without a transform.
Vyk::Object::Transform* MoveToMouse(Vyk::Object::GameObject* object);
