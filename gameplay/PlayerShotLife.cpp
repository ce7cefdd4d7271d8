// Ageing the player's shots each step: explosions run out, bullets run out
// or end on a hit (a bomb bursting as it ends), weaving bullets follow their
// wave.
#include "audio/AudioEvents.h"
#include "core/Transform.h"
#include "gameplay/Bullet.h"
#include "gameplay/Explosion.h"
#include "gameplay/ObjectParts.h"
#include "gameplay/Player.h"
#include "physics/PhysicsComponent.h"
#include "platform/soundkit/SoundKit.h"

namespace Vyk {

namespace {

constexpr float kBurstDamagePerFrame = 0.006f;  // of the skin's bullet damage
constexpr float kBurstScale = 4.0f;             // of the bomb's half extents

}  // namespace

void Player::AgeExplosions() {
    for (auto it = explosions.begin(); it != explosions.end();) {
        if ((*it)->Tick()) {
            ++it;
        } else {
            delete *it;
            it = explosions.erase(it);
        }
    }
}

void Player::AgeBullets() {
    for (auto it = bullets.begin(); it != bullets.end();) {
        Bullet* bullet = *it;
        auto* physics = PhysicsOf(bullet);
        Vyk::Object::Transform* transform = bullet->GetTransform();
        if (!physics || !transform) {
            ++it;
            continue;
        }
        --bullet->lifetime;
        if (bullet->lifetime <= 0 || physics->hit) {
            if (bullet->kind == BulletKind::Bomb) {
                Burst(*transform);
            }
            delete bullet;
            it = bullets.erase(it);
            continue;
        }
        if (bullet->waveMotion) {
            bullet->PlaceOnWave(*transform, *physics);
        }
        ++it;
    }
}

void Player::Burst(const Vyk::Object::Transform& where) {
    // The damage comes from the skin held now, not the one the bomb left with.
    const float damage = currentSkin->bulletDamage * kBurstDamagePerFrame;
    Explosion* explosion = CreateExplosion(damage, where.xPosition, where.yPosition,
                                           where.xScale * kBurstScale, where.yScale * kBurstScale);
    soundkit::PostEvent(EventBombBurst, SoundObjectInk);
    if (explosion) {
        explosions.push_back(explosion);
    }
}

}  // namespace Vyk
