#pragma once
// The player object; its gameplay comes with the Playing level.
#include <string>

#include "core/GameObject.h"
#include "core/Stopwatch.h"

namespace Vyk {

class Player : public Vyk::Object::GameObject {
public:
    Player() = default;

    // "MovePlayer": "UP", "DOWN", "LEFT" or "RIGHT".
    void Move(std::string direction);
    // Fires the shot pattern of the current power-up slots.
    void Shoot();

    Stopwatch hitClock;  // restarted by the player-enemy collision
    int beatCopy = 0;    // the beat as the Playing level last copied it
    bool firedThisBeat = false;
    float hp = 100.0f;
};

}  // namespace Vyk
