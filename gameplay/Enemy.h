#pragma once
// Every enemy: its type's size, health, damage, score and look, the per-frame
// tick and the beat-timed behaviour of its type. Spawned by the wave manager
// and by the Playing level's minion spawner, deleted by the Playing level.
#include "core/GameObject.h"
#include "core/Vector2.h"

// The values of Enemy::orbitState (type 2).
namespace OrbitState {
inline constexpr int Orbiting = 0;
inline constexpr int Moving = 1;
inline constexpr int Placing = 2;
}  // namespace OrbitState

namespace Vyk {

class Enemy : public Vyk::Object::GameObject {
public:
    Enemy();
    // Keeps the wave manager's live count of its type; a type-4 enemy
    // leaves four minions behind.
    ~Enemy() override;

    // Gives a freshly cloned enemy, whose type is set, the size, health,
    // look and start-up animation of its type.
    void Spawn(float x, float y, float halfWidth, float halfHeight, float rotation, bool minion);
    // Records when the enemy was made (nothing reads it; no count moves).
    void SetSpawnTime(int time);
    // One frame: takes the damage collisions left, then lets the behaviour
    // steer unless the enemy is still appearing or already dying.
    void Tick(int elapsed);
    // The velocity the type's behaviour wants this frame.
    Vector2 UpdateAI(int enemyType, int elapsed);

    void SetType(int enemyType) { type = enemyType; }
    int GetType() const { return type; }
    int GetScore() const { return score; }
    float GetHP() const { return hp; }

    int dropChance = 0;  // percent
    int lastBeat = 0;    // beat of the type-3 enemy's last step
    float hp = 50.0f;
    // The enemy kind, 1 to 5. Hides GameObject::type (the object type code,
    // 4 for every enemy) when reached through an Enemy.
    int type = 1;
    bool beatLatch = false;  // one-shot latch of the type-4 and type-5 beat actions
    int score = 500;
    Vector2 target;  // where the behaviour steers (type 2: the orbit centre)
    int phase = 0;   // type-3 step, 0 to 3
    bool targetChosen = false;
    float orbitAngle = 0.0f;  // degrees
    float orbitRadius = 50.0f;
    int orbitState = OrbitState::Placing;
    bool charging = false;
    int spawnTime = 0;
    // Set when a spawner counted this enemy in the wave manager's live
    // count; only then does its end take the count back down.
    bool countedLive = false;

private:
    Vector2 Chase(const Vector2& p, const Vector2& player, int beat);
    Vector2 Orbit(const Vector2& p, const Vector2& player, int beat, int bar);
    Vector2 Step(const Vector2& p, const Vector2& player, int beat);
    Vector2 Split(const Vector2& p, int beat);
    Vector2 Pounce(const Vector2& p, const Vector2& player, int beat);
};

}  // namespace Vyk
