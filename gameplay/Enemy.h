#pragma once
// The enemy object; its gameplay comes with the Playing level.
#include "core/GameObject.h"

namespace Vyk {

class Enemy : public Vyk::Object::GameObject {
public:
    Enemy() = default;

    // The enemy kind, 1 to 5. Hides GameObject::type (the object type code,
    // 4 for every enemy) when reached through an Enemy.
    int type = 1;
};

}  // namespace Vyk
