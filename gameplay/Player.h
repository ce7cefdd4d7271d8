#pragma once
// The player object; its gameplay comes with the Playing level.
#include "core/GameObject.h"

namespace Vyk {

class Player : public Vyk::Object::GameObject {
public:
    Player() = default;
};

}  // namespace Vyk
