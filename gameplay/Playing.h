#pragma once
// The Playing level (level index 0).
#include <string>

#include "core/Level.h"
#include "core/Stopwatch.h"

namespace Vyk::Core {

class Playing : public Level {
public:
    explicit Playing(const std::string& levelName) { name = levelName; }

    Stopwatch levelClock;
};

}  // namespace Vyk::Core
