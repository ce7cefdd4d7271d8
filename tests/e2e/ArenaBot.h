#pragma once
// Plays the arena from what the screen shows, through keys and the mouse:
// aims at an enemy (a teal one first: it always leaves an item), holds the
// fire key (the game fires on the beat), walks away from enemies that come
// close and toward items; or, to be hurt, walks into the enemies unarmed.
#include <optional>

#include "tests/e2e/ArenaSight.h"
#include "tests/e2e/ScreenGeometry.h"
#include "tests/e2e/XInput.h"

namespace e2e {

class ArenaBot {
public:
    ArenaBot(XInput& input, const ScreenGeometry& geometry) : input_(input), geometry_(geometry) {}

    // `fire`: hold the fire key (else aim and walk only).
    void Fight(const ArenaView& view, bool fire = true);
    void SeekHarm(const ArenaView& view);
    void Stop() { input_.LetGo(); }

private:
    // Holds the movement keys that head along `direction` (none for zero).
    void Walk(DesignPoint direction, bool fire, std::optional<DesignPoint> aim);
    DesignPoint Player(const ArenaView& view);

    XInput& input_;
    const ScreenGeometry& geometry_;
    DesignPoint lastPlayer_{512, 384};
};

}  // namespace e2e
