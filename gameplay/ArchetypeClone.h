#pragma once
// Cloning an archetype that must be of one class. A level whose archetype
// of that name is missing or of another class yields null, and nothing is
// made: a plain object is never treated as the class asked for.
#include <string>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Level.h"

template <typename T>
T* CloneArchetypeAs(const std::string& archetypeName) {
    Vyk::Core::Level* level = CurrentLevel();
    if (!level) {
        return nullptr;
    }
    auto it = level->archetypes.find(archetypeName);
    if (it == level->archetypes.end() || !dynamic_cast<T*>(it->second)) {
        return nullptr;
    }
    Vyk::Object::GameObject* copy = it->second->Clone();
    if (T* typed = dynamic_cast<T*>(copy)) {
        return typed;
    }
    delete copy;
    return nullptr;
}
