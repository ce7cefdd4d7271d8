#pragma once
// One state of the game (Playing, Intro, Menu): its archetypes, its
// instances and its per-level managers, filled each time it is entered.
#include <map>
#include <string>
#include <vector>

class PhysicsManager;
class InputManager;
class GraphicsManager;

namespace Vyk::Object {
class GameObject;
}

namespace Vyk::Core {

class Level {
public:
    Level() = default;
    virtual ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    virtual void Init() {}
    virtual void Update() {}
    virtual void Shutdown() {}

    // Reads Assets\Levels\load<name>.xml: managers and archetypes.
    void Load();
    // Reads Assets\Levels\init<name>.xml: the starting instances.
    void LoadInstances();
    void RemoveObject(Vyk::Object::GameObject* object);
    // Deletes the instances, the archetypes and the managers.
    void Unload();

    std::string name;
    std::map<std::string, Vyk::Object::GameObject*> archetypes;
    std::vector<Vyk::Object::GameObject*> objects;
    PhysicsManager* physicsManager = nullptr;
    InputManager* inputManager = nullptr;
    GraphicsManager* graphicsManager = nullptr;
    Vyk::Object::GameObject* cursor = nullptr;
};

}  // namespace Vyk::Core
