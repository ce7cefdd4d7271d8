/*
 * Makes a burst from an archetype and counts its life down. CreateExplosion clones the object and
 * has Init set it up; after that the caller drives Tick, whose return value is the only sign that
 * the burst has ended, since nothing here deletes it.
 */
#include "gameplay/Explosion.h"

#include "core/Transform.h"
#include "gameplay/ArchetypeClone.h"
#include "gameplay/ObjectParts.h"
#include "graphics/AnimationInstance.h"
#include "graphics/GraphicsComponent.h"
#include "platform/Random.h"

namespace Vyk {

void Explosion::Init(float damage, float x, float y, float w, float h) {
    Vyk::Object::Transform* transform = GetTransform();
    if (!transform) {
        return;
    }
    transform->xPosition = x;
    transform->yPosition = y;
    width = w;
    height = h;
    transform->xScale = w;
    transform->yScale = h;
    lifetime = initialLifetime = kLifetime;
    damageDealt = damage;
}

bool Explosion::Tick() {
    // From 85, the 84th call leaves 1 and returns true; the 85th reaches 0 and returns false.
    lifetime -= 1.0f;
    return lifetime > 0.0f;
}

Explosion* CreateExplosion(float damage, float x, float y, float w, float h) {
    // The names are the content's own, spelling included.
    static const char* const kBursts[3] = {"Deafult", "Explosion2", "Explosion3"};
    Explosion* explosion = CloneArchetypeAs<Explosion>("Explosion");
    if (!explosion) {
        return nullptr;
    }
    explosion->Init(damage, x, y, w, h);
    const char* burst = kBursts[platform::Random() % 3];
    auto* graphics = GraphicsOf(explosion);
    if (graphics && graphics->animation) {
        graphics->animation->Play(burst, false);
    }
    return explosion;
}

}  // namespace Vyk
