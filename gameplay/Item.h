#pragma once
// The item object; its gameplay comes with the Playing level.
#include "core/GameObject.h"

namespace Vyk {

class Item : public Vyk::Object::GameObject {
public:
    Item() = default;
};

}  // namespace Vyk
