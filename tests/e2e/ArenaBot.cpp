#include "tests/e2e/ArenaBot.h"

#include <cmath>
#include <limits>
#include <vector>

namespace e2e {
namespace {

float Length(DesignPoint d) {
    return std::hypot(d.x, d.y);
}
DesignPoint Towards(DesignPoint from, DesignPoint to) {
    return {to.x - from.x, to.y - from.y};
}
DesignPoint Unit(DesignPoint d) {
    const float length = Length(d);
    return length > 0 ? DesignPoint{d.x / length, d.y / length} : DesignPoint{0, 0};
}

const Sighting* Nearest(const std::vector<Sighting>& things, DesignPoint from) {
    const Sighting* best = nullptr;
    float distance = std::numeric_limits<float>::max();
    for (const Sighting& s : things) {
        const float d = Length(Towards(from, s.at));
        if (d < distance) {
            distance = d;
            best = &s;
        }
    }
    return best;
}

}  // namespace

DesignPoint ArenaBot::Player(const ArenaView& view) {
    if (view.player) {
        lastPlayer_ = *view.player;
    }
    return lastPlayer_;
}

std::optional<DesignPoint> ArenaBot::Aim(const ArenaView& view, DesignPoint at) {
    // A teal moth always drops an item; otherwise the nearest enemy.
    std::vector<Sighting> teal;
    for (const Sighting& s : view.enemies) {
        if (s.what == Seen::Teal) {
            teal.push_back(s);
        }
    }
    if (const Sighting* target = Nearest(teal.empty() ? view.enemies : teal, at)) {
        return target->at;
    }
    return std::nullopt;
}

DesignPoint ArenaBot::Away(const ArenaView& view, DesignPoint at, float within) {
    DesignPoint away{0, 0};
    for (const Sighting& s : view.enemies) {
        const DesignPoint from = Towards(s.at, at);
        const float d = Length(from);
        if (d > 1 && d < within) {
            away.x += from.x / (d * d);
            away.y += from.y / (d * d);
        }
    }
    return away;
}

void ArenaBot::Fight(const ArenaView& view) {
    const DesignPoint at = Player(view);
    // Flee what comes close, else fetch the nearest item, else hold still;
    // near the walls and the leaf panel, lean back toward the middle.
    const DesignPoint away = Away(view, at, 170);
    DesignPoint go = Unit(away);
    if (Length(away) == 0) {
        if (const Sighting* item = Nearest(view.items, at)) {
            go = Unit(Towards(at, item->at));
        }
    }
    if (at.x < 260 || at.x > 940 || at.y < 110 || at.y > 660) {
        const DesignPoint home = Unit(Towards(at, {580, 384}));
        go = {go.x + 0.7f * home.x, go.y + 0.7f * home.y};
    }
    Walk(go, true, Aim(view, at));
}

void ArenaBot::Hold(const ArenaView& view) {
    const DesignPoint at = Player(view);
    Walk(Unit(Away(view, at, 120)), false, Aim(view, at));
}

void ArenaBot::SeekHarm(const ArenaView& view) {
    const DesignPoint at = Player(view);
    // Teal moths fly off from a player who comes close, over the leaf panel
    // too: walk into the others, unarmed; with only moths left, shoot them
    // from the middle, so that the wave ends and the next one comes.
    std::vector<Sighting> moths, others;
    for (const Sighting& s : view.enemies) {
        (s.what == Seen::Teal ? moths : others).push_back(s);
    }
    if (const Sighting* nearest = Nearest(others, at)) {
        Walk(Towards(at, nearest->at), false, std::nullopt);
    } else if (const Sighting* moth = Nearest(moths, at)) {
        const DesignPoint home = Towards(at, {580, 384});
        Walk(Length(home) > 60 ? home : DesignPoint{0, 0}, true, moth->at);
    } else {
        Walk({0, 0}, false, std::nullopt);
    }
}

void ArenaBot::Walk(DesignPoint direction, bool fire, std::optional<DesignPoint> aim) {
    const float length = Length(direction);
    auto along = [&](float component) { return length > 0 && component > 0.38f * length; };
    std::optional<Pixel> mouse;
    if (aim) {
        mouse = geometry_.MouseFor(*aim);
    }
    input_.Set({{"d", along(direction.x)},
                {"a", along(-direction.x)},
                {"w", along(direction.y)},
                {"s", along(-direction.y)},
                {"space", fire}},
               mouse);
}

}  // namespace e2e
