#pragma once
// The explosion object; its gameplay comes with the Playing level.
#include "core/GameObject.h"

namespace Vyk {

class Explosion : public Vyk::Object::GameObject {
public:
    Explosion() = default;
};

}  // namespace Vyk
