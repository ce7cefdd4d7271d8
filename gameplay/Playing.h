#pragma once
// The Playing level (level index 0): the game itself.
#include <string>
#include <vector>

#include "core/Level.h"
#include "core/Stopwatch.h"
#include "gameplay/WaveManager.h"

namespace Vyk {
class HealthBar;
}

namespace Vyk::Core {

class Playing : public Level {
public:
    explicit Playing(const std::string& levelName) { name = levelName; }

    Vyk::Object::GameObject* powerUpIcon = nullptr;  // its texture follows the player's skin
    Stopwatch levelClock;
    WaveManager waveManager;
    Vyk::HealthBar* healthBar = nullptr;
    Vyk::HealthBar* remoteHealthBar = nullptr;
    std::vector<Vyk::Object::GameObject*> pendingSpawns;  // minions waiting to enter play
    Vyk::Object::GameObject* gameOverOverlay = nullptr;
    Vyk::Object::GameObject* hudFrame = nullptr;
};

}  // namespace Vyk::Core
