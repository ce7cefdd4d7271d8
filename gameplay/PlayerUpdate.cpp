// The player's frame: fixed steps of 1/60 s, each ageing the shots, taking
// the damage collisions left, regenerating, blinking after a hit and moving;
// and the death with its fireworks.
#include "audio/AudioEvents.h"
#include "core/Engine.h"
#include "core/Transform.h"
#include "gameplay/Bullet.h"
#include "gameplay/Explosion.h"
#include "gameplay/ObjectParts.h"
#include "gameplay/Player.h"
#include "graphics/AnimationInstance.h"
#include "graphics/GraphicsComponent.h"
#include "graphics/LightParams.h"
#include "input/Gamepad.h"
#include "input/InputComponent.h"
#include "network/Message.h"
#include "network/NetworkManager.h"
#include "physics/PhysicsComponent.h"
#include "platform/Random.h"
#include "platform/soundkit/SoundKit.h"

namespace Vyk {

namespace {

// Runs the player in fixed steps, however long the drawn frame was. Update gathers the elapsed
// time and the components once, then calls Step until the stored time is used up or the player
// dies. Step first updates the skin, which the ageing of bombs reads, then settles damage and
// death before healing, blinking and moving. From the moment Die starts the death animation, later
// steps only run the fireworks.
constexpr float kMaxHP = 100.0f;
constexpr float kFireworkSize = 70.0f;

// Death is read off the running animation sequence that Die starts, so renaming "Death" means
// changing both places.
bool IsDying(const Vyk::Graphics::GraphicsComponent& graphics) {
    return graphics.animation && graphics.animation->currentSequence &&
           graphics.animation->currentSequence->name == "Death";
}

// Only disables the drawing; the object stays in its list and its owner still has to delete it.
void HideGraphics(Vyk::Object::GameObject* object) {
    if (object) {
        if (Vyk::Component* graphics = object->GetComponent("graphics")) {
            graphics->Disable();
        }
    }
}

void SendHP(float hp) {
    if (!gEngine || !gEngine->network) {
        return;
    }
    Message message("HP", 0, true, 5, 0.0f);
    message.WriteFloat(hp);
    gEngine->network->Send(message);
}

}  // namespace

void Player::Update() {
    stepTimer.Stop();
    fixedStep.Accumulate(static_cast<float>(stepTimer.GetSeconds()));
    stepTimer.Start();

    const Parts parts{
        GetTransform(),
        GraphicsOf(this),
        PhysicsOf(this),
        static_cast<Vyk::Input::InputComponent*>(GetComponent("input")),
    };
    // Checked once here, so Step and the methods it calls can use these four pointers without
    // testing them.
    if (!parts.transform || !parts.graphics || !parts.physics || !parts.input) {
        return;  // the time stays in the accumulator
    }
    // A frame of 0.04 s holds two steps of 1/60 s; the remainder counts toward the next frame.
    while (fixedStep.HasStep()) {
        fixedStep.TakeStep();
        if (!Step(parts)) {
            return;
        }
    }
}

bool Player::Step(const Parts& parts) {
    // Tested before the game state, so the fireworks go on even when the game is not running.
    if (IsDying(*parts.graphics)) {
        DeathFireworks(parts);
        return true;
    }
    if (!gEngine || gEngine->gameState != GameState::Running) {
        return true;
    }
    UpdatePowerUpLook();
    AgeExplosions();
    AgeBullets();
    TakeDamage();
    // Tested before Regenerate, so healing cannot lift a player at zero back to life. A power-up
    // lost in TakeDamage changes the skin at the next step's UpdatePowerUpLook.
    if (hp <= 0.0f) {
        Die(*parts.graphics);
        return false;
    }
    Regenerate();
    BlinkAfterHit(parts);
    // If KeyboardStep finds no level or window to read the mouse from, the aim stays zero and
    // OpenGate refuses to fire.
    aim = Vector2();
    if (parts.input->pad && parts.input->pad->IsConnected()) {
        PadStep(parts);
    } else {
        KeyboardStep(parts);
    }
    return true;
}

void Player::DeathFireworks(const Parts& parts) {
    parts.physics->xVelocity = 0.0f;
    parts.physics->yVelocity = 0.0f;
    drift = Vector2();
    // Fireworks age like any burst and are capped, so the death animation
    // keeps being drawn and finishes.
    AgeExplosions();
    if (explosions.size() >= static_cast<size_t>(kMaxFireworks)) {
        return;
    }
    // Two fireworks per step with damage 0, at x from 0 to 1023 and y from 0 to 767.
    for (int i = 0; i < 2; ++i) {
        const float y = static_cast<float>(platform::Random() % 768);
        const float x = static_cast<float>(platform::Random() % 1024);
        if (Explosion* firework = CreateExplosion(0.0f, x, y, kFireworkSize, kFireworkSize)) {
            explosions.push_back(firework);
        }
    }
}

// However large the waiting damage, one step costs at most one power-up.
void Player::TakeDamage() {
    const float damage = damageTaken;
    hp -= damage;
    if (damage > 0.0f) {
        LosePowerUp();
        ResetLightColour();
        soundkit::PostEvent(EventClap, SoundObjectClap);
    }
    damageTaken = 0.0f;
}

void Player::Die(Vyk::Graphics::GraphicsComponent& graphics) {
    if (graphics.animation) {
        graphics.animation->Play("Death", false);
    }
    for (Bullet* bullet : bullets) {
        HideGraphics(bullet);
    }
    // Hidden explosions are still aged by DeathFireworks and count toward its cap until they run
    // out.
    for (Explosion* explosion : explosions) {
        HideGraphics(explosion);
    }
    for (Vyk::Object::GameObject* enemy : gEngine->enemies) {
        HideGraphics(enemy);
    }
    // The music's beat callback stays registered: the Playing level's
    // shutdown cancels it and resets the counters for the next game.
    soundkit::SetState(MusicStateGroup, MusicStateDeath);
    soundkit::PostEvent(EventDeathGong, SoundObjectGong);
}

void Player::Regenerate() {
    if (hp >= kMaxHP) {
        hp = kMaxHP;
        return;
    }
    regenAccumulator += regenPerStep;
    if (regenAccumulator >= 1.0f) {
        hp += 1.0f;
        // Subtracting 1 instead of clearing keeps the fraction: 1.2 leaves 0.2 for the next point.
        // The HP message goes out per point gained, not per step.
        regenAccumulator -= 1.0f;
        SendHP(hp);
    }
}

void Player::BlinkAfterHit(const Parts& parts) {
    ++blinkCounter;
    // The window is measured by a clock, while blinkCounter counts steps. Once the window has
    // passed, each step clears the immunity.
    if (hitClock.Elapsed() <= kBlinkMs) {
        if (blinkCounter % 4 == 0) {
            if (parts.graphics->textureName == "Alpha.png") {
                UpdatePowerUpLook();
            } else {
                parts.graphics->textureName = "Alpha.png";
            }
            blinkCounter = 0;
        }
    } else {
        blinkCounter = 0;
        parts.physics->immune = false;
    }
}

}  // namespace Vyk
