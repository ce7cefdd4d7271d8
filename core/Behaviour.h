#pragma once
// A named action that input bindings call: the owning object (may be null)
// and the binding's data string.
#include <string>

namespace Vyk::Object {
class GameObject;
}

using Behaviour = void (*)(Vyk::Object::GameObject* owner, std::string& data);
