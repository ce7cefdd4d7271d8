/*
 * Runs a dropped power-up: its colour, its pull toward the player and its expiry. Update first
 * acts on the physics component's hit flag, then writes that component's velocity rather than
 * moving the transform itself. Expiry only raises a flag, so removing the item is left to its
 * owner.
 */
#include "gameplay/Item.h"

#include <cstdint>

#include "core/Engine.h"
#include "core/Transform.h"
#include "core/Vector2.h"
#include "gameplay/ObjectParts.h"
#include "gameplay/Player.h"
#include "graphics/AnimationInstance.h"
#include "graphics/GraphicsComponent.h"
#include "physics/PhysicsComponent.h"
#include "platform/Random.h"

namespace {

struct ItemLook {
    const char* texture;
    const char* sequence;
};
constexpr ItemLook kLooks[] = {
    {"Power-Up_R.png", "Red"},
    {"Power-Up_G.png", "Green"},
    {"Power-Up_B.png", "Blue"},
};

// Within about 70.7 units (squared) an item homes in at 8 units a frame.
constexpr float kHomingRangeSquared = 5000.0f;
constexpr float kHomingSpeed = 8.0f;
constexpr uint32_t kLifetimeMs = 9999;

}  // namespace

namespace Vyk {

Item::Item() {
    type = platform::Random() % 3;
}

void Item::SetType(int colour) {
    type = colour;
    auto* graphics = GraphicsOf(this);
    // The colour is stored before this check, so an out-of-range value stays in type while the
    // look remains unchanged.
    if (!graphics || colour < 0 || colour > 2) {
        return;
    }
    graphics->textureName = kLooks[colour].texture;
    if (graphics->animation) {
        graphics->animation->Play(kLooks[colour].sequence, false);
    }
}

void Item::Update(int elapsed) {
    auto* physics = PhysicsOf(this);
    Vyk::Object::Transform* t = GetTransform();
    Vyk::Object::GameObject* playerObject = gEngine ? gEngine->player : nullptr;
    Vyk::Object::Transform* playerTransform = playerObject ? playerObject->GetTransform() : nullptr;
    if (!physics || !t || !playerTransform) {
        return;
    }
    if (physics->hit) {
        if (auto* player = dynamic_cast<Vyk::Player*>(playerObject)) {
            player->GainPowerUp(type + 1);
            player->UpdatePowerUpLook();
        }
    }
    const Vector2 toPlayer{playerTransform->xPosition - t->xPosition,
                           playerTransform->yPosition - t->yPosition};
    const float distanceSquared = toPlayer.LengthSquared();
    Vector2 velocity;
    // An item exactly on the player has no way to go and stays put.
    if (distanceSquared <= kHomingRangeSquared && distanceSquared > 0.0f) {
        // Dividing by the length gives the same speed at every distance: an offset of (30, 40) has
        // length 50, so the velocity is (4.8, 6.4).
        velocity = toPlayer * (kHomingSpeed / toPlayer.Length());
    }
    physics->xVelocity = velocity.x;
    physics->yVelocity = velocity.y;
    // Unsigned subtraction wraps instead of overflowing, so a clock behind spawnTime yields a huge
    // age and expires the item at once. An age of 9999 still lives; 10000 does not.
    if (static_cast<uint32_t>(elapsed) - static_cast<uint32_t>(spawnTime) > kLifetimeMs) {
        expired = true;
    }
}

}  // namespace Vyk
