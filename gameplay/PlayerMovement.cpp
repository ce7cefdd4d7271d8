// Moving and aiming: the "MovePlayer" behaviour's key presses, then in each
// step either the pad's sticks and trigger or the keys and the mouse.
#include <cmath>

#include "audio/AudioManager.h"
#include "core/Engine.h"
#include "core/Level.h"
#include "core/Transform.h"
#include "gameplay/ObjectParts.h"
#include "gameplay/Player.h"
#include "graphics/dxWindow.h"
#include "input/Gamepad.h"
#include "input/InputComponent.h"
#include "input/InputManager.h"
#include "physics/PhysicsComponent.h"

namespace Vyk {

namespace {

constexpr float kStopSpeed = 0.9f;   // slower than this stops at once
constexpr float kStopDrift = 0.75f;  // the same for the drift

// The rotation in degrees that faces along u: down 0, right 90, up 180,
// left 270. A vector with no direction gives none, and the caller keeps the
// rotation it had.
bool Heading(Vector2 u, float& rotation) {
    const float length = u.Length();
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return false;
    }
    const Vector2 n = u.Normalized();
    const float d = Vector2(0.0f, -1.0f).Dot(n);
    if (d < -1.0f || d > 1.0f) {
        rotation = 0.0f;
        return true;
    }
    float a = vmath::Acos(d);
    if (n.x < 0.0f) {
        a = 6.28318548f - a;
    }
    rotation = a * 57.295776f;
    return true;
}

Vector2 Clamped(Vector2 v, float limit) {
    return v.Length() > limit ? v.Normalized() * limit : v;
}

// Shorter by `amount` along its own direction, or zero below `stop`. A
// length just above `stop` but below `amount` comes out reversed.
Vector2 Slowed(Vector2 v, float stop, float amount) {
    const float length = v.Length();
    if (length < stop) {
        return Vector2();
    }
    return v.Normalized() * (length - amount);
}

float TowardZero(float c, float amount) {
    if (c > -kStopDrift && c < kStopDrift) {
        return 0.0f;
    }
    return c > 0.0f ? c - amount : c + amount;
}

Vector2 Velocity(const Vyk::Physics::PhysicsComponent& physics) {
    return {physics.xVelocity, physics.yVelocity};
}

void SetVelocity(Vyk::Physics::PhysicsComponent& physics, Vector2 v) {
    physics.xVelocity = v.x;
    physics.yVelocity = v.y;
}

}  // namespace

void Player::Move(std::string direction) {
    auto* physics = PhysicsOf(this);
    if (!physics) {
        return;
    }
    if (direction == "UP") {
        directionPressed[Up] = true;
        physics->yVelocity += moveStep;
        drift.y += driftStep;
    } else if (direction == "DOWN") {
        directionPressed[Down] = true;
        physics->yVelocity -= moveStep;
        drift.y -= driftStep;
    } else if (direction == "LEFT") {
        directionPressed[Left] = true;
        physics->xVelocity -= moveStep;
        drift.x -= driftStep;
    } else if (direction == "RIGHT") {
        directionPressed[Right] = true;
        physics->xVelocity += moveStep;
        drift.x += driftStep;
    }
}

void Player::PadStep(const Parts& parts) {
    const Gamepad& pad = *parts.input->pad;
    Vector2 right;
    const bool aiming = pad.GetRightStick(&right);
    aim = right;
    if (aiming && pad.current.pad.rightTrigger > Gamepad::kTriggerThreshold) {
        aim.Normalize();
        aim.y = -aim.y;  // the stick's y is up, the aim's down the screen
        // Through the same gate as the "Shoot" binding: one volley a beat
        // between them, and the pad alone fires on every beat it sees.
        if (gEngine->audio) {
            ShootOnBeat(gEngine->audio->beatCount.load());
        }
    }

    Vyk::Physics::PhysicsComponent& physics = *parts.physics;
    Vector2 stick;
    if (pad.GetLeftStick(&stick)) {
        Vector2 velocity = stick * maxSpeed;
        Heading(stick, parts.transform->rotation);
        SetVelocity(physics, Clamped(velocity, maxSpeed));
        if (std::fabs(stick.x) > std::fabs(stick.y)) {
            drift.x += stick.x > 0.0f ? driftStep : -driftStep;
        } else {
            drift.y += stick.y > 0.0f ? driftStep : -driftStep;
        }
        drift = Clamped(drift, maxSpeed);
    } else {
        SetVelocity(physics, Slowed(Velocity(physics), kStopSpeed, friction));
        drift = Slowed(drift, kStopDrift, driftDecay);
    }
}

void Player::KeyboardStep(const Parts& parts) {
    Vyk::Object::Transform& transform = *parts.transform;
    Vyk::Core::Level* level = CurrentLevel();
    if (level && level->inputManager && gEngine->window) {
        // The mouse is in window pixels, y down; the player in design units, y up.
        const float height = static_cast<float>(gEngine->window->resolutionHeight);
        aim = Vector2(level->inputManager->mouseX - transform.xPosition,
                      level->inputManager->mouseY - (height - transform.yPosition))
                  .Normalized();
    }

    Vyk::Physics::PhysicsComponent& physics = *parts.physics;
    const bool up = directionPressed[Up], down = directionPressed[Down];
    const bool left = directionPressed[Left], right = directionPressed[Right];
    if (!up && !down && !left && !right) {
        SetVelocity(physics, Slowed(Velocity(physics), kStopSpeed, friction));
        drift = Vector2(TowardZero(drift.x, driftDecay), TowardZero(drift.y, driftDecay));
        return;
    }
    SetVelocity(physics, Clamped(Velocity(physics), maxSpeed));
    drift = Clamped(drift, maxSpeed);
    const Vector2 heading = Velocity(physics);
    if (up && down) {
        transform.rotation = 0.0f;
        SetVelocity(physics, Vector2());
    }
    if (left && right) {
        transform.rotation = 90.0f;
        SetVelocity(physics, Vector2());
    } else if (!(up && down)) {
        Heading(heading, transform.rotation);
    }
    directionPressed.fill(false);
}

}  // namespace Vyk
