#pragma once
// The player: movement, health, power-up slots and skins, shots and the
// colour trail. Every clone starts from the defaults below; only its name,
// data set and components come from the archetype.
#include <array>
#include <deque>
#include <list>
#include <string>

#include "core/FixedStep.h"
#include "core/GameObject.h"
#include "core/Stopwatch.h"
#include "core/Timer.h"
#include "core/Vector2.h"
#include "gameplay/PowerUpSkin.h"
#include "graphics/QuadVertex.h"

// One cross-section of the colour trail: the vertex left of the drift, then
// the one right of it, in design units.
struct TrailPoint {
    QuadVertex vertices[2];
};

namespace Vyk::Object {
class Transform;
}
namespace Vyk::Graphics {
class GraphicsComponent;
}
namespace Vyk::Physics {
class PhysicsComponent;
}
namespace Vyk::Input {
class InputComponent;
}

namespace Vyk {

class Bullet;
class Explosion;

class Player : public Vyk::Object::GameObject {
public:
    Player();
    // Frees the player's bullets and explosions, then its components.
    ~Player() override;

    float GetHP() const { return hp; }
    // Adds a colour (1 red, 2 green, 3 blue) to the two slots.
    void GainPowerUp(int colour);
    // Shows the skin of the current slot pair (and its HUD icon in play).
    void UpdatePowerUpLook();
    // Draws the player's texture whole instead of animation frames.
    void PlayPoop();

    // One frame of play in fixed steps of 1/60 s.
    void Update();
    // "MovePlayer": "UP", "DOWN", "LEFT" or "RIGHT".
    void Move(std::string direction);
    // Adds this frame's cross-section to the trail (called by the scene pass).
    void UpdateTrail();

    // Fires the shot pattern of the current power-up slots.
    void Shoot();
    // The one way a volley is asked for, by the "Shoot" binding and by the
    // pad's trigger alike: the fired flag is cleared once per beat, so
    // whichever asks first on a beat fires and the other finds the beat's
    // volley taken.
    void ShootOnBeat(int beat);
    void FireSingle();
    void FireBomb();
    void FireSpread(int count, float startAngle, float stepAngle);
    void FireLaser(int firstFactor, int endFactor);
    void FireSpreadBomb();
    void FireLaserBomb();
    void FireSpreadLaser();

    enum Direction { Up = 0, Down = 1, Left = 2, Right = 3 };

    Stopwatch hitClock;  // restarted by the player-enemy collision
    int score = 0;
    Vector2 aim;  // unit, screen orientation (y down)
    float regenPerStep = 0.01f;
    int beatCopy = 0;  // the beat as the Playing level last copied it
    bool firedThisBeat = false;
    Timer stepTimer;
    FixedStep fixedStep{60.0f};
    const PowerUpSkin* currentSkin = nullptr;
    std::array<bool, 4> directionPressed{};
    std::list<Bullet*> bullets;        // owned
    std::list<Explosion*> explosions;  // owned
    float maxSpeed = 7.0f;
    float moveStep = 1.0f;
    float friction = 1.0f;
    float hp = 100.0f;
    float regenAccumulator = 0.0f;
    int firstSlot = PowerUpColour::None;
    int secondSlot = PowerUpColour::None;
    int blinkCounter = 0;
    std::array<PowerUpSkin, 16> skins;  // indexed firstSlot * 4 + secondSlot
    std::deque<TrailPoint> trail;       // oldest first, at most 60
    float driftStep = 0.3f;
    float driftDecay = 0.7f;
    Vector2 drift;  // sets the trail's width; does not move the player
    // The beat whose volley was last asked for (-1: none yet).
    int volleyBeat = -1;

    static constexpr int kMaxTrailPoints = 60;
    // Death fireworks stop being made at this many live explosions, which
    // keeps a dying frame within the scene pass's quads.
    static constexpr int kMaxFireworks = 40;
    static constexpr int kBlinkMs = 800;

private:
    // The components a step works on; a player without any of them never steps.
    struct Parts {
        Vyk::Object::Transform* transform;
        Vyk::Graphics::GraphicsComponent* graphics;
        Vyk::Physics::PhysicsComponent* physics;
        Vyk::Input::InputComponent* input;
    };

    // One fixed step; false when it ended in death.
    bool Step(const Parts& parts);
    void DeathFireworks(const Parts& parts);
    void AgeExplosions();
    void AgeBullets();
    void Burst(const Vyk::Object::Transform& bomb);
    void TakeDamage();
    void LosePowerUp();
    void Die(Vyk::Graphics::GraphicsComponent& graphics);
    void Regenerate();
    void BlinkAfterHit(const Parts& parts);
    void PadStep(const Parts& parts);
    void KeyboardStep(const Parts& parts);

    // The gate every pattern passes before it makes a bullet: below the
    // skin's bullet limit, the beat allowed, not yet fired this beat, aimed.
    // Passing it marks the beat as fired.
    bool OpenGate(bool beatAllows);
    // One bullet of a pattern from `from` along d (screen orientation, y
    // down). A weaving bullet (with a wave factor) weaves about the line
    // from the player's centre.
    void AddBullet(Vector2 from, Vector2 d, int kind, const float* waveFactor = nullptr);
    Vector2 OffsetStart() const;
    static void PostShot();
};

}  // namespace Vyk
