#pragma once
// The whole game in this process: the real window (under the X display the
// test or benchmark runs on), the sound kit with the game's banks, the
// content under the content root (platform::SetContentRoot, set it first),
// and input pushed as window events as a player's keys and mouse would give
// it. The asset lists are loaded as the first present would; the window is
// 1024 x 768 and windowed, so a design unit is one pixel.
#include <SDL2/SDL.h>

#include <cstdint>

#include "core/Engine.h"

namespace Vyk {
class Player;
}

namespace testing_support {

class GameInProcess {
public:
    // `manualAudio`: the sound kit renders only when pulled
    // (soundkit::testing::PullOutput) instead of through SDL's device.
    explicit GameInProcess(bool manualAudio);
    ~GameInProcess();
    GameInProcess(const GameInProcess&) = delete;
    GameInProcess& operator=(const GameInProcess&) = delete;

    bool Started() const { return started_; }
    // Leaves the current level, if any, and enters `level` as the level loop
    // does; false when it names none.
    bool Enter(int level);
    // Leaves the current level, as the level loop does between levels.
    void Leave();

    void Key(SDL_Scancode key, bool down);
    // The mouse over a design-area point (y upwards).
    void PointAt(float x, float y);
    // The left mouse button, where the mouse was last put.
    void LeftButton(bool down);

    Vyk::Player* player();
    uint32_t WindowId() const { return windowId_; }

    Engine engine;

private:
    bool started_ = false;
    bool inLevel_ = false;
    uint32_t windowId_ = 0;
    int pointerX_ = 0, pointerY_ = 0;
};

}  // namespace testing_support
