#include "tests/e2e/ArenaBot.h"

#include <cmath>
#include <limits>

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

void ArenaBot::Fight(const ArenaView& view, bool fire) {
    const DesignPoint at = Player(view);
    // A teal moth always drops an item; otherwise the nearest enemy.
    std::vector<Sighting> teal;
    for (const Sighting& s : view.enemies) {
        if (s.what == Seen::Teal) {
            teal.push_back(s);
        }
    }
    const Sighting* target = Nearest(teal.empty() ? view.enemies : teal, at);

    DesignPoint away{0, 0};
    for (const Sighting& s : view.enemies) {
        const DesignPoint from = Towards(s.at, at);
        const float d = Length(from);
        if (d > 1 && d < 170) {
            away.x += from.x / (d * d);
            away.y += from.y / (d * d);
        }
    }
    // Flee what comes close, else fetch the nearest item, else hold still;
    // near the walls and the leaf panel, lean back toward the middle.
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
    Walk(go, fire, target ? std::optional<DesignPoint>(target->at) : std::nullopt);
}

void ArenaBot::SeekHarm(const ArenaView& view) {
    const DesignPoint at = Player(view);
    const Sighting* nearest = Nearest(view.enemies, at);
    Walk(nearest ? Towards(at, nearest->at) : DesignPoint{0, 0}, false, std::nullopt);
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
