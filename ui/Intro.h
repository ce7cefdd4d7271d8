#pragma once
// The Intro level (level index 1): two timed splash screens.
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

    Stopwatch splashClock;
    bool started = false;
    Vyk::Object::GameObject* firstSplash = nullptr;
    Vyk::Object::GameObject* secondSplash = nullptr;
};

}  // namespace Vyk::Core
