#pragma once
// The Menu level (level index 2).
#include <string>

#include "core/Level.h"

namespace Vyk::Core {

class Menu : public Level {
public:
    explicit Menu(const std::string& levelName) { name = levelName; }
};

}  // namespace Vyk::Core
