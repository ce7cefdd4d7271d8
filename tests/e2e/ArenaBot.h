#pragma once
// Plays the arena from what the screen shows, through keys and the mouse:
// aims at an enemy (a teal one first: it always leaves an item), holds the
// fire key (the game fires on the beat), walks away from enemies that come
// close and toward items; or, to be hurt, walks into the enemies unarmed
// (shooting only the moths, which flee).
#include <optional>

#include "tests/e2e/ArenaSight.h"
#include "tests/e2e/ScreenGeometry.h"
#include "tests/e2e/XInput.h"

namespace e2e {

class ArenaBot {
public:
    ArenaBot(XInput& input, const ScreenGeometry& geometry) : input_(input), geometry_(geometry) {}

    void Fight(const ArenaView& view);
    // Aims, holds its fire and stands still but for fleeing what comes very
    // close: the colour ribbon behind a moving player, in the slots'
    // colours, fades after a second standing.
    void Hold(const ArenaView& view);
    void SeekHarm(const ArenaView& view);
    void Stop() { input_.LetGo(); }

private:
    // Holds the movement keys that head along `direction` (none for zero).
    void Walk(DesignPoint direction, bool fire, std::optional<DesignPoint> aim);
    DesignPoint Player(const ArenaView& view);
    // Where to aim: at an enemy, if any.
    static std::optional<DesignPoint> Aim(const ArenaView& view, DesignPoint at);
    // Away from the enemies within `within` units, the nearer the stronger.
    static DesignPoint Away(const ArenaView& view, DesignPoint at, float within);

    XInput& input_;
    const ScreenGeometry& geometry_;
    DesignPoint lastPlayer_{512, 384};
};

}  // namespace e2e
