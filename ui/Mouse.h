#pragma once
// The mouse-cursor object: a game object with no fields of its own.
#include "core/GameObject.h"

namespace Vyk {

class Mouse : public Vyk::Object::GameObject {
public:
    Mouse() = default;
};

}  // namespace Vyk
