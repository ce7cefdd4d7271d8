#pragma once
// The whole game in the benchmark's process: the real window (under the X
// display the benchmark runs on), the sound kit with the game's banks, the
// game's own content, and input pushed as window events as a player's keys
// and mouse would give it. The window is 1024 x 768 and windowed, so a
// design unit is one pixel.
#include <SDL2/SDL.h>

#include <cstddef>
#include <vector>

#include "core/Engine.h"

namespace Vyk {
class Player;
}

namespace bench_support {

class GameInProcess {
public:
    // `manualAudio`: the sound kit renders only when pulled
    // (soundkit::testing::PullOutput) instead of through SDL's device.
    explicit GameInProcess(bool manualAudio);
    ~GameInProcess();
    GameInProcess(const GameInProcess&) = delete;
    GameInProcess& operator=(const GameInProcess&) = delete;

    bool Started() const { return started_; }
    // Enters the level the engine asks for next; false when it names none.
    bool Enter(int level);
    // Leaves the current level, as the level loop does between levels.
    void Leave();

    void Key(SDL_Scancode key, bool down);
    // The mouse over a design-area point (y upwards).
    void PointAt(float x, float y);

    Vyk::Player* player();

    Engine engine;

private:
    bool started_ = false;
    bool inLevel_ = false;
    uint32_t windowId_ = 0;
};

// The process's resident memory in bytes.
std::size_t ResidentBytes();

struct Spread {
    double median = 0;
    double p99 = 0;  // 99 in 100 are at most this
    double worst = 0;
};
// The median, 99th percentile and largest of a set of values (sorted in place).
Spread Percentiles(std::vector<double>& values);

}  // namespace bench_support
