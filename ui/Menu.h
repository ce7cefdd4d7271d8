#pragma once
// The Menu level (level index 2): the main menu and the cursor it follows.
#include <string>

#include "core/Level.h"

namespace Vyk::Core {

class Menu : public Level {
public:
    explicit Menu(const std::string& levelName) { name = levelName; }

    // Makes the cursor from the "Mouse" archetype.
    void Init() override;
    // The cursor follows the mouse, then the main menu runs.
    void Update() override;
    // Deletes the cursor.
    void Shutdown() override;
};

}  // namespace Vyk::Core
