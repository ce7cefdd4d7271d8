// An enemy's type table, spawning, per-frame tick and end.
#include "gameplay/Enemy.h"

#include <algorithm>
#include <string_view>

#include "audio/AudioManager.h"
#include "core/Engine.h"
#include "core/Transform.h"
#include "gameplay/ObjectParts.h"
#include "gameplay/Playing.h"
#include "graphics/AnimationInstance.h"
#include "graphics/GraphicsComponent.h"
#include "physics/PhysicsComponent.h"
#include "platform/Random.h"

namespace {

// Turns a cloned enemy into a live one of its type, steers it each frame and settles the counts
// when it is deleted. The type must be set before Spawn, which uses it to pick the table row for
// size, health, score and look. Tick then subtracts the damage gathered in damageTaken and passes
// the velocity from UpdateAI to the physics component. The destructor lowers the live count in the
// Playing level's wave manager, and for type 4 also makes minions.
struct EnemyLook {
    float halfExtent;
    float hp;
    float contactDamage;
    int score;
    int dropChance;
    const char* texture;  // null: the archetype's own look
    const char* animationSet;
};

// Types 1 to 5. Type 4 wears the sixth look and type 5 the fifth.
constexpr EnemyLook kLooks[] = {
    {25.0f, 25.0f, 20.0f, 100, 1, nullptr, nullptr},
    {30.0f, 100.0f, 20.0f, 500, 100, "Enemy_2.png", "Enemy2"},
    {30.0f, 30.0f, 25.0f, 1000, 10, "Enemy_3.png", "Enemy3"},
    {42.0f, 125.0f, 35.0f, 1000, 25, "Enemy_6.png", "Enemy6"},
    {125.0f, 750.0f, 30.0f, 3000, 50, "Enemy_5.png", "Enemy5"},
};

// An empty name matches no sequence, so a missing animation counts as neither spawning nor dying.
const char* SequenceName(const AnimationInstance* animation) {
    return animation && animation->currentSequence ? animation->currentSequence->name.c_str() : "";
}

Vyk::Core::Playing* PlayingLevel() {
    return gEngine ? dynamic_cast<Vyk::Core::Playing*>(gEngine->levels[LevelIndex::Playing])
                   : nullptr;
}

}  // namespace

namespace Vyk {

Enemy::Enemy() {
    // Starting at the present beat keeps Step idle on it: built on beat 8, a type-3 enemy first
    // steps on beat 12.
    lastBeat = gEngine && gEngine->audio ? gEngine->audio->beatCount.load() : 0;
    phase = platform::Random() % 4;
    damageDealt = 10.0f;
}

Enemy::~Enemy() {
    Vyk::Core::Playing* playing = PlayingLevel();
    if (countedLive && playing && type >= 0 &&
        static_cast<size_t>(type) < playing->waveManager.types.size()) {
        // A count reset under a live enemy (a new game) must not go below 0.
        int& alive = playing->waveManager.types[static_cast<size_t>(type)].alive;
        alive = std::max(0, alive - 1);
    }
    if (type != 4) {
        return;
    }
    // Minions are made in the current level, which must be the Playing level.
    auto* current = dynamic_cast<Vyk::Core::Playing*>(CurrentLevel());
    const Vyk::Object::Transform* t = GetTransform();
    if (!current || !t) {
        return;
    }
    const float x = t->xPosition, y = t->yPosition;
    current->SpawnMinion(x, y + 20.0f, 0.0f);
    current->SpawnMinion(x - 20.0f, y, 90.0f);
    current->SpawnMinion(x, y - 20.0f, 180.0f);
    current->SpawnMinion(x + 20.0f, y, 270.0f);
}

void Enemy::Spawn(float x, float y, float halfWidth, float halfHeight, float rotation,
                  bool minion) {
    auto* t = GetTransform();
    auto* graphics = GraphicsOf(this);
    auto* physics = PhysicsOf(this);
    // Checked before the first write, so an enemy lacking a part stays unchanged.
    if (!t || !graphics || !physics) {
        return;
    }
    t->xPosition = x;
    t->yPosition = y;
    t->xScale = halfWidth;
    t->yScale = halfHeight;
    t->rotation = rotation;
    physics->immune = true;
    // With the target on its own position, Step and Pounce give zero velocity until they pick
    // another.
    target = {x, y};

    if (type < 1 || type > 5) {
        return;
    }
    const EnemyLook& look = kLooks[type - 1];
    // Replaces the caller's half extents, which last only for a type outside 1 to 5.
    t->xScale = t->yScale = look.halfExtent;
    hp = look.hp;
    damageDealt = look.contactDamage;
    score = look.score;
    dropChance = look.dropChance;
    if (look.texture) {
        graphics->textureName = look.texture;
    }
    if (type == 2) {
        // Orbit's Placing state fits the centre to this radius: 75 allows x from 215 to 870 and y
        // from 215 to 520.
        orbitRadius = 75.0f;
        orbitState = OrbitState::Placing;
        charging = false;
    }

    if (AnimationInstance* animation = graphics->animation) {
        // Skipping "Spawn" lets Tick steer a minion at once, since Tick holds back during that
        // sequence.
        if (minion) {
            animation->Play("Default", false);
        } else {
            if (look.animationSet) {
                animation->SetAnimation(look.animationSet);
            }
            animation->Play("Spawn", false);
            animation->Queue("Default");
        }
    }
    if (minion) {
        const Vector2 heading = Vector2::Rotate({0.0f, -1.0f}, rotation);
        physics->xVelocity = heading.x;
        physics->yVelocity = heading.y;
    }
}

void Enemy::SetSpawnTime(int time) {
    spawnTime = time;
}

void Enemy::Tick(int elapsed) {
    if (!gEngine || gEngine->currentLevel != LevelIndex::Playing ||
        gEngine->gameState != GameState::Running) {
        return;
    }
    // Taken before the checks below, so hits count even while the enemy is appearing; zeroing
    // stops them counting again next frame.
    hp -= damageTaken;
    damageTaken = 0.0f;

    auto* graphics = GraphicsOf(this);
    Vyk::Object::GameObject* player = gEngine->player;
    auto* playerGraphics = GraphicsOf(player);
    if (!graphics || !graphics->animation || !playerGraphics || !playerGraphics->animation) {
        return;
    }
    const std::string_view sequence = SequenceName(graphics->animation);
    if (sequence == "Spawn" || sequence == "Death") {
        return;
    }
    auto* physics = PhysicsOf(this);
    if (!physics) {
        return;
    }
    if (std::string_view(SequenceName(playerGraphics->animation)) == "Death") {
        physics->xVelocity = physics->yVelocity = 0.0f;
        return;
    }
    // UpdateAI can also write the transform: an orbiting type 2 places itself and returns zero
    // velocity.
    const Vector2 velocity = UpdateAI(type, elapsed);
    physics->xVelocity = velocity.x;
    physics->yVelocity = velocity.y;
    // Ends the immunity Spawn set, on the first frame that steers.
    physics->immune = false;
}

}  // namespace Vyk
