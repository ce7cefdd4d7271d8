#pragma once
// A burst: the blast a bomb leaves where it ends, or a firework of the
// player's death. It hurts every enemy it overlaps in every physics frame.
#include "core/GameObject.h"

namespace Vyk {

class Explosion : public Vyk::Object::GameObject {
public:
    static constexpr float kLifetime = 85.0f;  // steps

    Explosion() = default;

    // Places and sizes the burst and starts its lifetime; nothing without a
    // transform.
    void Init(float damage, float x, float y, float w, float h);
    // One step older; true while it still lives.
    bool Tick();

    float lifetime = 0.0f;
    float initialLifetime = 0.0f;
    float width = 0.0f;  // half extents
    float height = 0.0f;
};

// A new explosion cloned from the current level's "Explosion" archetype,
// set up by Init and playing one of its three bursts at random; null when
// the level has no such archetype of that class.
Explosion* CreateExplosion(float damage, float x, float y, float w, float h);

}  // namespace Vyk
