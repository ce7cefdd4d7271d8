#pragma once
// Position (the centre, y up), half extents and rotation in degrees.
#include "core/Component.h"

namespace Vyk::Object {

class Transform : public Vyk::Component {
public:
    Transform() { name = "transform"; }

    float xPosition = 0.0f;
    float yPosition = 0.0f;
    float xScale = 0.0f;  // half extents; yScale is also the radius of circle tests
    float yScale = 0.0f;
    float rotation = 0.0f;
};

}  // namespace Vyk::Object
