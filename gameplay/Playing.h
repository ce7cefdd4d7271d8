#pragma once
// The Playing level (level index 0): the game itself. Init starts the music
// and a new game and builds the HUD; Update runs one frame of play, the
// game-over fade and the pause and continue screens; Shutdown removes
// everything the game made. Enemies and items live in Engine::enemies and
// Engine::items while the game runs; this level deletes them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Level.h"
#include "core/Stopwatch.h"
#include "gameplay/WaveManager.h"

namespace Vyk {
class HealthBar;
class Enemy;
}  // namespace Vyk

namespace Vyk::Core {

class Playing : public Level {
public:
    explicit Playing(const std::string& levelName);

    void Init() override;
    void Update() override;
    void Shutdown() override;

    // Makes one type-1 minion at (x, y) heading along `angle` degrees and
    // queues it on pendingSpawns, counted in the type-1 row's live count.
    void SpawnMinion(float x, float y, float angle);

    // The wave-tuning values from the file; stored, never read.
    int32_t numToSpawn = 0;
    float spawnpercent = 0.0f;
    float spawnpercentinc = 0.0f;
    float timestepdec = 0.0f;
    int32_t timestep = 0;
    float numspawninc = 0.0f;
    int16_t modpercent = 0;
    int16_t maxbig = 0;
    int32_t start = 0;
    int32_t baseinc = 0;

    Vyk::Object::GameObject* powerUpIcon = nullptr;  // its texture follows the player's skin
    Stopwatch levelClock;
    WaveManager waveManager;
    Vyk::HealthBar* healthBar = nullptr;
    Vyk::HealthBar* remoteHealthBar = nullptr;
    // Minions waiting to enter Engine::enemies: all of them enter in the
    // first running frame that finds fewer than 150 live enemies.
    std::vector<Vyk::Object::GameObject*> pendingSpawns;
    Vyk::Object::GameObject* gameOverOverlay = nullptr;
    Vyk::Object::GameObject* hudFrame = nullptr;

private:
    // What Init needs before it builds anything; false (reported) otherwise.
    bool HasWhatPlayNeeds() const;
    void ReadWaveValues();
    Vyk::Object::GameObject* MakeHudObject(const std::string& texture, float x, float y,
                                           float halfWidth, float halfHeight);
    void RunFrame();
    void GameOverStep();
    // Ends the game once the player's death animation has run out; true
    // when it did (the rest of the frame does not run).
    bool PlayerDeathStep();
    void EnemyStep();
    // True when the enemy at `index` has been removed.
    bool RemoveDeadEnemy(size_t index);
    void ItemStep();
    void PauseStep();
};

}  // namespace Vyk::Core
