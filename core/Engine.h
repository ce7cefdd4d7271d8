#pragma once
// The application object: engine-wide systems, the three levels, the level
// indices and game state, and the frame clock.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/Stopwatch.h"

class dxWindow;
class InputDevices;
class AudioManager;
class NetworkManager;
class ObjectRegistry;

namespace Vyk::Core {
class Level;
}
namespace Vyk::Object {
class GameObject;
}

namespace LevelIndex {
inline constexpr int Playing = 0;
inline constexpr int Intro = 1;
inline constexpr int Menu = 2;
inline constexpr int Quit = -2;
}  // namespace LevelIndex

namespace GameState {
inline constexpr int Running = 0;
inline constexpr int GameOver = 1;
inline constexpr int Paused = 2;
}  // namespace GameState

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Start-up; a failure is reported only by nextLevel becoming quitLevel.
    void Init();
    // The per-frame engine step between input and drawing.
    void Update();
    // Releases what Init made, in order.
    void Shutdown();

    int currentLevel = LevelIndex::Intro;
    int nextLevel = LevelIndex::Intro;
    int quitLevel = LevelIndex::Quit;
    dxWindow* window = nullptr;
    InputDevices* inputDevices = nullptr;
    AudioManager* audio = nullptr;
    NetworkManager* network = nullptr;
    Vyk::Core::Level* levels[3] = {nullptr, nullptr, nullptr};
    std::map<std::string, Behaviour> behaviours;
    std::deque<Vyk::Object::GameObject*> enemies;
    std::vector<Vyk::Object::GameObject*> items;
    Vyk::Object::GameObject* player = nullptr;
    uint8_t skipIntro = 0;
    int pauseCooldown = 0;
    int pauseCooldownLimit = 30;
    Stopwatch frameClock;
    int gameState = GameState::Running;
    ObjectRegistry* registry = nullptr;
};

extern Engine* gEngine;
extern int gFrameTimeMs;

// The level the engine is in, or null when there is none.
Vyk::Core::Level* CurrentLevel();

// The game: start-up, the level loop, shut-down. Always returns -1.
int WinMain();
// Enters levels until the next index is the quit index.
void RunLevelLoop(Engine& engine);
// The next level becomes current: its files, instances and Init slot. False
// when the next index names no level.
bool EnterLevel(Engine& engine);
// The current level's Shutdown slot, its unloading, and no player.
void LeaveLevel(Engine& engine);
// One frame of the current level: UpdateFrame, then DrawFrame unless the
// update asked for another level, then the frame time.
void RunFrame(Engine& engine);
// The frame's input and engine update.
void UpdateFrame(Engine& engine);
// The frame's draw and present; a quit request from the window ends the game.
void DrawFrame(Engine& engine);
