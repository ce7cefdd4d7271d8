#pragma once
// The health bar object; its gameplay comes with the Playing level.
#include "core/GameObject.h"

namespace Vyk {

class HealthBar : public Vyk::Object::GameObject {
public:
    HealthBar() = default;
};

}  // namespace Vyk
