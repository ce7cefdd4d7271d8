/*
 * Launches a bullet and moves it along a wave. Init writes its arguments into the components and
 * records the start point and unit direction. PlaceOnWave recomputes the position from those two
 * and a step counter on each call, so Init has to run first.
 */
#include "gameplay/Bullet.h"

#include <cmath>

#include "core/Transform.h"
#include "gameplay/ObjectParts.h"
#include "graphics/GraphicsComponent.h"
#include "physics/PhysicsComponent.h"

namespace Vyk {

void Bullet::Init(float x, float y, float vx, float vy, float w, float h, int physicsType,
                  float damage, const std::string& texture) {
    Vyk::Object::Transform* transform = GetTransform();
    auto* physics = PhysicsOf(this);
    auto* graphics = GraphicsOf(this);
    // Checked before the first write, so a bullet lacking a part is left wholly unchanged, with
    // its lifetime still 0.
    if (!transform || !physics || !graphics) {
        return;
    }
    transform->xScale = w;
    transform->yScale = h;
    transform->xPosition = x;
    transform->yPosition = y;
    physics->xVelocity = vx;
    physics->yVelocity = vy;
    physics->type = physicsType;
    graphics->textureName = texture;
    damageDealt = damage;
    start = Vector2(x, y);
    // A bullet at rest keeps a zero direction rather than an invented one.
    direction = Vector2(vx, vy).Normalized();
    lifetime = kLifetime;
}

void Bullet::PlaceOnWave(Vyk::Object::Transform& transform,
                         const Vyk::Physics::PhysicsComponent& physics) {
    ++waveCounter;
    const float speed = Vector2(physics.xVelocity, physics.yVelocity).Length();
    const Vector2 ahead = start + direction * (static_cast<float>(waveCounter) * speed);
    const float travelled = (ahead - start).Length();
    // At step 10 and speed 8 the bullet has travelled 80 units: sin(0.015 * 80) is about 0.93, so
    // a waveFactor of 1 pushes it about 18.6 units sideways.
    const float offset = static_cast<float>(std::sin(0.015 * static_cast<double>(travelled)) *
                                            static_cast<double>(waveFactor) * 20.0);
    // The caller sets perpendicular; left at (0, 0), it makes the path straight.
    const Vector2 at = ahead + perpendicular * offset;
    transform.xPosition = at.x;
    transform.yPosition = at.y;
}

}  // namespace Vyk
