#pragma once
// The bullet object; its gameplay comes with the Playing level.
#include "core/GameObject.h"

namespace Vyk {

class Bullet : public Vyk::Object::GameObject {
public:
    Bullet() = default;
};

}  // namespace Vyk
