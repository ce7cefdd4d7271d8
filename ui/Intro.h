#pragma once
// The Intro level (level index 1): two timed splash screens, then the menu.
// The sequence starts when the first present has loaded the asset lists;
// the "Bypass" behaviour cuts it short.
#include <string>

#include "core/Level.h"
#include "core/Stopwatch.h"

namespace Vyk::Object {
class GameObject;
}

namespace Vyk::Core {

class Intro : public Level {
public:
    explicit Intro(const std::string& levelName) { name = levelName; }

    // Takes the first two instances as the splash screens, both hidden.
    void Init() override;
    // The second splash at 2 s, the menu at 4 s or on a bypass.
    void Update() override;
    void Shutdown() override;

    // Called by the first present once the asset lists are in: the clock
    // starts and the first splash shows.
    void StartSplashSequence();

    Stopwatch splashClock;
    bool started = false;
    Vyk::Object::GameObject* firstSplash = nullptr;
    Vyk::Object::GameObject* secondSplash = nullptr;
};

}  // namespace Vyk::Core
