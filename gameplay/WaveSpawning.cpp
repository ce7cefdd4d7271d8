// Which enemies a wave spawns, how many, and where.
#include <cmath>

#include "audio/AudioManager.h"
#include "core/Engine.h"
#include "core/Transform.h"
#include "gameplay/Enemy.h"
#include "gameplay/WaveManager.h"
#include "platform/Random.h"

namespace {

// Spawn points closer to the player than this (squared) are drawn again.
constexpr float kMinPlayerDistanceSquared = 15000.0f;
// A player standing where no point is far enough (or off the arena) must not
// stall the frame: after this many draws the farthest one is taken.
constexpr int kMaxSpawnDraws = 32;

// False without an engine, which also keeps SpawnWave and SpawnGroup from reaching PlaceEnemy,
// where gEngine is used unchecked.
bool EnemiesBelowCap() {
    return gEngine && gEngine->enemies.size() < kMaxLiveEnemies;
}

bool OnSpawnBeat() {
    // Beat 15 of every 16.
    const int beat = gEngine && gEngine->audio ? gEngine->audio->beatCount.load() : 0;
    // True on beats 15, 31, 47 and so on, for every frame that falls within the beat. Without
    // audio the beat stays 0 and only forced spawns happen.
    return (beat & 15) == 15;
}

// Both ranges must be above 0 because they are divisors. A range of 940 with margin 25 gives 25 to
// 964. Offsets of 100 and 60 from the player give 13600 and a new draw; 100 and 80 give 16400 and
// are accepted.
Vector2 SpawnPoint(int rangeX, int rangeY, int margin) {
    bool havePlayer = false;
    Vector2 player;
    if (gEngine && gEngine->player) {
        if (Vyk::Object::Transform* t = gEngine->player->GetTransform()) {
            player = {t->xPosition, t->yPosition};
            // A NaN position would fail both distance tests on every draw and leave best unset, so
            // it counts as no player.
            havePlayer = std::isfinite(player.x) && std::isfinite(player.y);
        }
    }
    Vector2 best;
    // Below any real distance, so the first rejected draw is always recorded.
    float bestDistance = -1.0f;
    for (int draw = 0; draw < kMaxSpawnDraws; ++draw) {
        const float x = static_cast<float>(platform::Random() % rangeX + margin);
        const float y = static_cast<float>(platform::Random() % rangeY + margin);
        if (!havePlayer) {
            return {x, y};
        }
        const float distance = (player.x - x) * (player.x - x) + (player.y - y) * (player.y - y);
        if (distance > kMinPlayerDistanceSquared) {
            return {x, y};
        }
        if (distance > bestDistance) {
            best = {x, y};
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

// Creates and counts one enemy but leaves the budget to the caller. The type must be a valid row
// index. Once pushed, the enemy is owned by the engine's list, and Playing::RemoveDeadEnemy
// deletes it.
bool WaveManager::PlaceEnemy(int type, int rangeX, int rangeY, int margin) {
    Vyk::Object::GameObject* made = CreateObject("Enemy");
    auto* enemy = dynamic_cast<Vyk::Enemy*>(made);
    if (!enemy) {
        delete made;
        return false;
    }
    enemy->SetType(type);
    const Vector2 at = SpawnPoint(rangeX > 0 ? rangeX : 1, rangeY > 0 ? rangeY : 1, margin);
    enemy->Spawn(at.x, at.y, 15.0f, 15.0f, 0.0f, false);
    enemy->SetSpawnTime(clock.Elapsed());
    gEngine->enemies.push_back(enemy);
    EnemyTypeEntry& row = types[static_cast<size_t>(type)];
    row.alive += 1;
    row.remaining -= 1;
    enemy->countedLive = true;
    return true;
}

// Ignores types outside the table and charges the budget only for an enemy that was really placed.
// A cost of 1000 against a budget of 100 leaves -900, which stops further spawns.
void WaveManager::SpawnEnemy(int type) {
    if (type == 0) {
        type = PickType();
    }
    if (type <= 0 || static_cast<size_t>(type) >= types.size()) {
        return;
    }
    const EnemyTypeEntry& row = types[static_cast<size_t>(type)];
    if (PlaceEnemy(type, row.rangeX, row.rangeY, type == 5 ? 50 : 25)) {
        budget -= types[static_cast<size_t>(type)].cost;
    }
}

void WaveManager::SpawnWave(bool forced) {
    if (budget > 0 && EnemiesBelowCap() && (forced || OnSpawnBeat())) {
        int type = 0;  // a weighted choice per enemy
        // Pattern 7 mixes types 1 and 2 at random; other nonzero patterns are the type itself.
        if (special == 7) {
            type = platform::Random() % 2 + 1;
        } else if (special != 0) {
            type = special;
        }
        const float count =
            special == 0 ? spawnCount
                         : specialCounts[static_cast<size_t>(patternIndex) % specialCounts.size()];
        // The cap and the budget were tested once for the whole call.
        for (int made = 0; count > static_cast<float>(made); ++made) {
            SpawnEnemy(type);
        }
    }
    // Checked even when nothing was spawned, since after the budget is spent this call is what
    // notices the empty arena.
    EndWaveIfCleared();
}

// Adds type 1 enemies while fewer than five of them are counted alive. They still lower the type's
// remaining through PlaceEnemy.
void WaveManager::SpawnGroup() {
    if (types.size() < 2 || types[1].alive >= 5 || budget <= 0 || !EnemiesBelowCap() ||
        !OnSpawnBeat() || !(spawnCount > 0.0f)) {
        return;
    }
    // The group costs nothing from the budget.
    for (int made = 0; spawnCount > static_cast<float>(made); ++made) {
        PlaceEnemy(1, 940, 600, 25);
    }
}

// Each type that is below its maximum and has spawns left gets a random score, and the highest
// wins. Type 1 rolling 5 scores 4.5 and type 2 rolling 7 scores 5.6, so type 2 is taken. Ties keep
// the lower type.
int WaveManager::PickType() {
    int best = 1;
    float bestScore = 0.0f;
    for (int t = 1; t <= unlockedTypes && static_cast<size_t>(t) < types.size(); ++t) {
        if (t == 6) {
            continue;
        }
        const EnemyTypeEntry& row = types[static_cast<size_t>(t)];
        if (row.alive >= row.maxAlive || row.remaining <= 0) {
            continue;
        }
        // Integer division: 0 while fewer are alive than remain, which leaves the score whole.
        // With 3 alive and 2 left it is 1 and the score is 0; higher quotients make it zero or
        // negative, so the type cannot win.
        const int quotient = row.alive / row.remaining;
        const float score = static_cast<float>(platform::Random() % 10) * row.weight *
                            static_cast<float>(1 - quotient);
        if (score > bestScore && budget > 0) {
            best = t;
            bestScore = score;
        }
    }
    return best;
}
