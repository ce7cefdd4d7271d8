#pragma once
// The player object; its gameplay comes with the Playing level.
#include <deque>
#include <string>

#include "core/GameObject.h"
#include "core/Stopwatch.h"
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

    // "MovePlayer": "UP", "DOWN", "LEFT" or "RIGHT".
    void Move(std::string direction);
    // Fires the shot pattern of the current power-up slots.
    void Shoot();
    // Adds this frame's cross-section to the trail (drawn by the scene pass).
    void UpdateTrail() {}

    Stopwatch hitClock;  // restarted by the player-enemy collision
    int beatCopy = 0;    // the beat as the Playing level last copied it
    bool firedThisBeat = false;
    float hp = 100.0f;
    std::deque<TrailPoint> trail;
};

}  // namespace Vyk
