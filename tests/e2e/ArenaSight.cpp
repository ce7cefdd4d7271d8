#include "tests/e2e/ArenaSight.h"

#include <algorithm>
#include <map>
#include <utility>

namespace e2e {
namespace {

// The arena inside the HUD frame, and the health bar's panel left of it.
constexpr float kArenaLeft = 174, kArenaRight = 1010, kArenaBottom = 24, kArenaTop = 744;
constexpr float kPanelLeft = 20, kPanelRight = 160;
// The power-up icon's socket, bottom right, kept out of the arena's search.
constexpr DesignPoint kIcon{955, 72};
constexpr float kIconRadius = 26;
// Sampled pixels of one kind closer than this (design units) are one thing.
constexpr float kCell = 24;

// Tells the art's colours apart by their proportions (see tools/art): each
// test leaves a gap between look-alikes (the crimson enemy and the red item,
// the teal enemy and the green item, the indigo enemy and the blue item), so
// shaded or mixed pixels are left out rather than misread.
std::optional<Seen> Classify(Rgb c) {
    const int r = c.r, g = c.g, b = c.b;
    if (std::max({r, g, b}) < 28) {
        return std::nullopt;  // too dark to tell
    }
    if (r >= 2 * g + 12 && r >= 2 * b) {
        if (b * 100 >= g * 125 + 200) {
            return Seen::Crimson;  // carries more blue than green
        }
        if (b * 100 <= g * 112 + 100) {
            return Seen::RedItem;
        }
        return std::nullopt;
    }
    if (b >= 2 * g + 12 && r >= g + 12 && r * 100 >= b * 50) {
        return Seen::Violet;
    }
    if (b >= r + 20 && b >= g + 20) {
        if (g * 100 <= b * 42 && r * 100 >= b * 15 && r * 100 <= b * 45) {
            return Seen::Indigo;
        }
        if (g * 100 >= b * 45 && g * 100 <= b * 64 && r * 100 <= b * 30) {
            return Seen::BlueItem;
        }
        return std::nullopt;
    }
    if (g >= 2 * r + 12) {
        if (b * 100 >= g * 75 && b * 100 <= g * 125) {
            return Seen::Teal;
        }
        if (b * 100 <= g * 60) {
            return Seen::GreenItem;
        }
        return std::nullopt;
    }
    if (r >= 2 * b + 15 && g >= b + 15 && r >= g && g * 100 >= r * 55) {
        return Seen::Amber;
    }
    return std::nullopt;
}

// The slot colours of the player's wings and the power-up icon's shots.
IconColour ShotColour(Rgb c) {
    if (c.r >= 2 * c.g + 12 && c.r >= 2 * c.b) {
        return IconColour::Red;
    }
    if (c.g >= 2 * c.r + 12 && c.g * 10 >= c.b * 16) {
        return IconColour::Green;
    }
    if (c.b >= c.r + 30 && c.b * 10 >= c.g * 11) {
        return IconColour::Blue;
    }
    return IconColour::None;
}

bool Parchment(Rgb c) {
    return c.r >= c.g && c.g >= c.b && c.r - c.b < c.r * 35 / 100 && c.r > 40;
}

bool IsItem(Seen s) {
    return s == Seen::RedItem || s == Seen::GreenItem || s == Seen::BlueItem;
}

// Joins the sampled points of one kind into things, cell by cell.
std::vector<Sighting> Group(Seen what, const std::vector<DesignPoint>& points, int least) {
    std::map<std::pair<int, int>, std::vector<DesignPoint>> cells;
    for (const DesignPoint& p : points) {
        cells[{static_cast<int>(p.x / kCell), static_cast<int>(p.y / kCell)}].push_back(p);
    }
    std::vector<Sighting> out;
    std::map<std::pair<int, int>, bool> taken;
    for (const auto& [start, unused] : cells) {
        if (taken[start]) {
            continue;
        }
        // A flood over neighbouring cells, the diagonals included.
        std::vector<std::pair<int, int>> open{start};
        taken[start] = true;
        double sx = 0, sy = 0;
        int n = 0;
        while (!open.empty()) {
            const auto cell = open.back();
            open.pop_back();
            for (const DesignPoint& p : cells[cell]) {
                sx += p.x;
                sy += p.y;
                ++n;
            }
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    const std::pair<int, int> next{cell.first + dx, cell.second + dy};
                    if (cells.count(next) && !taken[next]) {
                        taken[next] = true;
                        open.push_back(next);
                    }
                }
            }
        }
        if (n >= least) {
            out.push_back({what, {static_cast<float>(sx / n), static_cast<float>(sy / n)}, n});
        }
    }
    return out;
}

float Distance2(DesignPoint a, DesignPoint b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

}  // namespace

Rgb ColourAt(const Screenshot& shot, Pixel p) {
    const uint32_t c =
        shot.At(std::clamp(p.x, 0, shot.width - 1), std::clamp(p.y, 0, shot.height - 1));
    return {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
            static_cast<int>(c & 0xFF)};
}

Rgb MeanAround(const Screenshot& shot, Pixel p, int radius) {
    Rgb sum;
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const Rgb c = ColourAt(shot, {p.x + dx, p.y + dy});
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
            ++n;
        }
    }
    return {sum.r / n, sum.g / n, sum.b / n};
}

ArenaView Look(const Screenshot& shot, const ScreenGeometry& geometry) {
    ArenaView view;
    if (shot.rgb.empty()) {
        return view;
    }
    // About one sample per design unit and a half, at any size.
    const int step = std::max(2, geometry.Width() / 640);
    const Pixel topLeft = geometry.FromDesign({kPanelLeft, kArenaTop});
    const Pixel bottomRight = geometry.FromDesign({kArenaRight, kArenaBottom});
    std::map<Seen, std::vector<DesignPoint>> kinds;
    std::vector<std::pair<int, DesignPoint>> paper;  // brightness, where
    long red = 0, green = 0, blue = 0, samples = 0;
    for (int y = topLeft.y; y <= bottomRight.y; y += step) {
        for (int x = topLeft.x; x <= bottomRight.x; x += step) {
            const DesignPoint at = geometry.ToDesign({x, y});
            const Rgb c = ColourAt(shot, {x, y});
            // Enemies (and items) go over the health bar's panel too; there
            // its leaves are the green of a green item, which is never read
            // there.
            const std::optional<Seen> s = Classify(c);
            if (at.x < kArenaLeft) {
                if (at.x < kPanelRight) {
                    view.leafPixels += c.g >= 50 && c.g * 10 >= c.r * 15 && c.g * 10 >= c.b * 14;
                }
                if (s && *s != Seen::GreenItem) {
                    kinds[*s].push_back(at);
                }
                continue;
            }
            if (Distance2(at, kIcon) < (kIconRadius + 12) * (kIconRadius + 12)) {
                continue;
            }
            red += c.r;
            green += c.g;
            blue += c.b;
            ++samples;
            if (s) {
                kinds[*s].push_back(at);
            } else if (Parchment(c)) {
                paper.push_back({c.r + c.g + c.b, at});
            }
        }
    }
    if (samples) {
        view.arenaMean = {static_cast<int>(red / samples), static_cast<int>(green / samples),
                          static_cast<int>(blue / samples)};
    }
    // An enemy of the smallest size is about 30 units across, an item 40.
    const int least = 12;
    for (const auto& [what, points] : kinds) {
        for (const Sighting& s : Group(what, points, IsItem(what) ? 2 * least : least)) {
            (IsItem(what) ? view.items : view.enemies).push_back(s);
        }
    }
    // The brightest paper surrounds the player.
    if (paper.size() > 200) {
        const size_t top = paper.size() / 200 + 20;
        std::nth_element(paper.begin(), paper.begin() + top, paper.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        double sx = 0, sy = 0;
        for (size_t i = 0; i < top; ++i) {
            sx += paper[i].second.x;
            sy += paper[i].second.y;
        }
        view.player = DesignPoint{static_cast<float>(sx / top), static_cast<float>(sy / top)};
    }
    // The icon: the colour most of its coloured pixels show.
    int iconRed = 0, iconGreen = 0, iconBlue = 0;
    const Pixel centre = geometry.FromDesign(kIcon);
    const Pixel edge = geometry.FromDesign({kIcon.x + kIconRadius, kIcon.y});
    const int radius = edge.x - centre.x;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (dx * dx + dy * dy > radius * radius) {
                continue;
            }
            const Rgb c = ColourAt(shot, {centre.x + dx, centre.y + dy});
            switch (ShotColour(c)) {
                case IconColour::Red:
                    ++iconRed;
                    break;
                case IconColour::Green:
                    ++iconGreen;
                    break;
                case IconColour::Blue:
                    ++iconBlue;
                    break;
                case IconColour::None:
                    break;
            }
        }
    }
    const int most = std::max({iconRed, iconGreen, iconBlue});
    if (most >= radius * radius / 12) {
        view.icon = most == iconRed     ? IconColour::Red
                    : most == iconGreen ? IconColour::Green
                                        : IconColour::Blue;
    }
    return view;
}

double WingShare(const Screenshot& shot, const ScreenGeometry& geometry, const ArenaView& view,
                 IconColour colour) {
    // Near the walls the light's centre, and so the player's, is less sure.
    if (!view.player || colour == IconColour::None || view.player->x < 200 ||
        view.player->x > 990 || view.player->y < 50 || view.player->y > 720) {
        return -1;
    }
    // What shares the colour: the items of that colour, and the crimson and
    // indigo enemies beside red and blue (teal is no wing's green). Their
    // pixels reach 25 units from their centres.
    const Seen item = colour == IconColour::Red     ? Seen::RedItem
                      : colour == IconColour::Green ? Seen::GreenItem
                                                    : Seen::BlueItem;
    const Seen enemy = colour == IconColour::Red ? Seen::Crimson : Seen::Indigo;
    for (const auto* things : {&view.items, &view.enemies}) {
        for (const Sighting& s : *things) {
            if ((s.what == item || (s.what == enemy && colour != IconColour::Green)) &&
                Distance2(s.at, *view.player) < 48 * 48) {
                return -1;
            }
        }
    }
    // The wings are 8 to 16 units from the middle of the player; the ring
    // looked at is wider by the light centre's error.
    constexpr float kInner = 5, kOuter = 21;
    int count = 0, samples = 0;
    for (float dy = -kOuter; dy <= kOuter; dy += 1.5f) {
        for (float dx = -kOuter; dx <= kOuter; dx += 1.5f) {
            const float r2 = dx * dx + dy * dy;
            if (r2 > kOuter * kOuter || r2 < kInner * kInner) {
                continue;
            }
            ++samples;
            const Rgb c =
                ColourAt(shot, geometry.FromDesign({view.player->x + dx, view.player->y + dy}));
            count += ShotColour(c) == colour;
        }
    }
    return static_cast<double>(count) / samples;
}

bool WingsShow(const Screenshot& shot, const ScreenGeometry& geometry, const ArenaView& view,
               IconColour colour) {
    return WingShare(shot, geometry, view, colour) >= 1.0 / 16;
}

}  // namespace e2e
