#pragma once
// A coloured power-up a dead enemy left behind: it rests, homes in on a
// player who comes near, grants its colour when touched and times out ten
// seconds after the drop.
#include "core/GameObject.h"

namespace Vyk {

class Item : public Vyk::Object::GameObject {
public:
    Item();

    // Stores the colour and shows its look.
    void SetType(int colour);
    // One frame; elapsed is the Playing level's clock.
    void Update(int elapsed);

    int GetType() const { return type; }
    int GetScore() const { return score; }
    bool IsExpired() const { return expired; }
    void SetSpawnTime(int time) { spawnTime = time; }

    // The colour: 0 red, 1 green, 2 blue (it grants PowerUpColour type + 1).
    // Hides GameObject::type (the object type code, 3 for every item) when
    // reached through an Item.
    int type = 0;
    int spawnTime = 0;  // ms on the Playing level's clock at the drop
    bool expired = false;
    int score = 100;
};

}  // namespace Vyk
