#pragma once
// Paces the game as a sequence of named waves: when enemies spawn, how many
// and of which type. Each wave is announced by two banners on the window's
// message queue and spends a budget; every third wave is a special wave of
// one pattern's type; new types join the choice every five waves.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Stopwatch.h"

// While this many enemies are alive, wave and group spawns are refused and
// minions wait to enter play (one spawn call may still pass it).
inline constexpr size_t kMaxLiveEnemies = 150;

// The values of WaveManager::state.
namespace WaveState {
inline constexpr int Spawning = 0;
inline constexpr int Banner = 1;
inline constexpr int NextWave = 2;
inline constexpr int WaveCleared = 3;
inline constexpr int Won = 4;
}  // namespace WaveState

// One row of the type table, indexed by enemy type.
struct EnemyTypeEntry {
    int alive = 0;      // live count kept for the type
    int base = 0;       // what remaining is set back to at each new wave
    int remaining = 0;  // spawns left for the type
    int maxAlive = 0;   // not chosen while alive has reached this
    int cost = 0;       // budget one spawn takes
    float weight = 0.0f;
    int type = 0;
    int rangeX = 0;  // spawn area
    int rangeY = 0;
};

class WaveManager {
public:
    WaveManager();

    // What every game starts from.
    void Reset();
    // One step of the wave state machine; once per running frame.
    void Update();
    // Pauses the wave clock unless it is paused already.
    void PauseClock() {
        if (!clock.paused) {
            clock.Pause();
        }
    }

    void SpawnWave(bool forced);
    void SpawnGroup();
    void SpawnEnemy(int type);
    // Weighted choice among the unlocked types (1 when none scores).
    int PickType();
    // The banner of the current wave: its name, then one "I" per finished
    // cycle of 26 waves.
    std::string BannerText() const;

    std::vector<EnemyTypeEntry> types;
    int state = WaveState::WaveCleared;
    int special = 0;  // 0 normal, else the pattern value of this special wave
    int patternIndex = -1;
    int specialBudget = 0;
    int base = 10;
    int budget = 800;  // may go below 0
    int unlockedTypes = 2;
    float spawnCount = 0.98f;
    float spawnCountStep = 0.2f;
    int wave = 1;
    Stopwatch clock;
    int unlockCounter = 0;
    bool fadePending = true;  // the first banner has still to be faded out
    std::vector<int> patterns;
    std::vector<float> specialCounts;
    std::vector<std::string> names;
    // Re-weights every later cycle of 26 waves; nothing arms it.
    bool reweightArmed = false;
    // The banner cue waits for an odd beat without holding the frame.
    bool bannerCuePending = false;
    // The banner this manager queued last (0 for none).
    uint32_t bannerHandle = 0;

private:
    void AnnounceWave();
    void ShowBanners();
    void StartNextWave();
    void QueueBanner(bool large);
    void EndWaveIfCleared();
    void Reweight();
    // A spawned enemy of a type, placed in the area, into Engine::enemies.
    bool PlaceEnemy(int type, int rangeX, int rangeY, int margin);
};
