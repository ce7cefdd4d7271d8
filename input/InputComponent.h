#pragma once
// An object's input bindings.
#include <string>
#include <vector>

#include "core/Component.h"
#include "input/InputBinding.h"

class Gamepad;

namespace Vyk::Object {
class GameObject;
}

namespace Vyk::Input {

class InputComponent : public Vyk::Component {
public:
    InputComponent() { name = "input"; }

    // Appends the bindings of an input-archetype file (path without ".xml").
    static void LoadInputArchetype(InputComponent* component, const std::string& path);

    Vyk::Object::GameObject* owner = nullptr;
    std::vector<InputBinding> bindings;
    Gamepad* pad = nullptr;
};

}  // namespace Vyk::Input
