#include "core/Level.h"

#include <algorithm>

#include "core/GameObject.h"
#include "graphics/GraphicsManager.h"
#include "input/InputManager.h"
#include "physics/PhysicsManager.h"

namespace Vyk::Core {

Level::~Level() = default;

void Level::RemoveObject(Vyk::Object::GameObject* object) {
    auto it = std::find(objects.begin(), objects.end(), object);
    if (it != objects.end()) {
        objects.erase(it);
    }
}

void Level::Unload() {
    // Each instance leaves the list before it is deleted, so the list never
    // holds a deleted object.
    while (!objects.empty()) {
        Vyk::Object::GameObject* object = objects.front();
        objects.erase(objects.begin());
        delete object;
    }
    for (auto& [archetypeName, archetype] : archetypes) {
        delete archetype;
        archetype = nullptr;
    }
    archetypes.clear();
    delete physicsManager;
    delete graphicsManager;
    delete inputManager;
    physicsManager = nullptr;
    graphicsManager = nullptr;
    inputManager = nullptr;
    // The level's Shutdown owns the cursor; an emptied level points at none.
    cursor = nullptr;
}

}  // namespace Vyk::Core
