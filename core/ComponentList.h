#pragma once
// How a level's managers keep the components of their objects: a component
// is listed only while its owner is live, is stored under its kind's name
// (freeing the one it replaces), and on removal leaves the list and is
// deleted whether or not it was listed (archetypes' components never are).
#include <algorithm>
#include <vector>

#include "core/GameObject.h"

namespace component_list {

template <typename T>
void Remove(std::vector<T*>& list, T* component) {
    auto it = std::find(list.begin(), list.end(), component);
    if (it != list.end()) {
        list.erase(it);
    }
    delete component;
}

template <typename T>
T* Enter(std::vector<T*>& list, Vyk::Object::GameObject* owner, T* component, const char* kind) {
    component->owner = owner;
    if (owner->live) {
        list.push_back(component);
    }
    if (Vyk::Component* old = owner->GetComponent(kind)) {
        Remove(list, static_cast<T*>(old));
    }
    owner->components[kind] = component;
    return component;
}

}  // namespace component_list
