#pragma once
// The enemy object; its gameplay comes with the Playing level.
#include "core/GameObject.h"

namespace Vyk {

class Enemy : public Vyk::Object::GameObject {
public:
    Enemy() = default;
};

}  // namespace Vyk
