#pragma once
// Paces the game as a sequence of named waves: when enemies spawn, how many
// and of which type.
#include "core/Stopwatch.h"

// The values of WaveManager::state.
namespace WaveState {
inline constexpr int Spawning = 0;
inline constexpr int Banner = 1;
inline constexpr int NextWave = 2;
inline constexpr int WaveCleared = 3;
inline constexpr int Won = 4;
}  // namespace WaveState

class WaveManager {
public:
    // Pauses the wave clock unless it is paused already.
    void PauseClock() {
        if (!clock.paused) {
            clock.Pause();
        }
    }

    int state = WaveState::WaveCleared;
    Stopwatch clock;
};
