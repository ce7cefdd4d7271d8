#pragma once
// The player object; its gameplay comes with the Playing level.
#include <deque>

#include "core/GameObject.h"
#include "graphics/QuadVertex.h"

// One cross-section of the colour trail: the vertex left of the drift, then
// the one right of it, in design units.
struct TrailPoint {
    QuadVertex vertices[2];
};

namespace Vyk {

class Player : public Vyk::Object::GameObject {
public:
    Player() = default;

    // Adds this frame's cross-section to the trail (drawn by the scene pass).
    void UpdateTrail() {}

    std::deque<TrailPoint> trail;
};

}  // namespace Vyk
