#include "tests/e2e/ArenaSight.h"

#include <algorithm>
#include <cmath>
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

// The player's body, 48 units across (tools/art/player_art.py): an ink rim
// 15.7 to 18 units from its middle (in a double skin every other feather of
// it takes the wings' colour), the wings from 8.3 to 15.7, an ink ring from
// 6.7 to 8.3 round the paper head. Rotation changes none of these circles.
// At 1024x768 the inner ring is a pixel and a half wide and blends with its
// neighbours, so each circle is looked for along a short stretch of radius.
constexpr float kInnerRing[] = {6.5f, 7, 7.5f, 8, 8.5f};
constexpr float kRim[] = {16.25f, 16.75f, 17.25f};
constexpr float kWingsFrom = 9.5f, kWingsTo = 14;
// One wing's pixels are centred 8 units from the body's middle.
constexpr float kWingItself = 13;
constexpr float kTurn = 6.2831853f;

int Sum(Rgb c) {
    return c.r + c.g + c.b;
}

Rgb At(const Screenshot& shot, const ScreenGeometry& geometry, DesignPoint centre, float radius,
       float angle) {
    return ColourAt(shot, geometry.FromDesign({centre.x + radius * std::cos(angle),
                                               centre.y + radius * std::sin(angle)}));
}

// The body's circles as offsets in pixels at one screen size, so that a
// search over thousands of places costs little.
class BodyProbe {
public:
    explicit BodyProbe(const ScreenGeometry& geometry) {
        const Pixel o = geometry.FromDesign({0, 0});
        across_ = (geometry.FromDesign({1000, 0}).x - o.x) / 1000.0;
        up_ = (o.y - geometry.FromDesign({0, 700}).y) / 700.0;
        head_.push_back({0, 0});
        for (int i = 0; i < 4; ++i) {
            head_.push_back(Offset(1.5f, kTurn * i / 4));
        }
        // The inner ring in an order that spreads its first angles round.
        for (int i = 0; i < 16; ++i) {
            inner_.push_back(Stretch(kInnerRing, kTurn * ((i * 5) % 16) / 16));
        }
        for (int i = 0; i < 24; ++i) {
            rim_.push_back(Stretch(kRim, kTurn * i / 24));
        }
    }

    // How well the body fits with its middle at (x, y) in pixels, or -1 for
    // no fit. Ink is what is far darker than the head and has no shot's
    // colour. Most places fail the head or the first of the inner ring.
    int Fit(const Screenshot& shot, double x, double y) const {
        int head = 0;
        for (const auto& o : head_) {
            const int sum = Sum(Sample(shot, x, y, o));
            if (sum < 330) {  // paper, also under the darker light after a hit
                return -1;
            }
            head += sum;
        }
        const int ink = head / static_cast<int>(head_.size()) * 42 / 100;
        auto inkOrColour = [&](Rgb c, bool colour) {
            const bool coloured = ShotColour(c) != IconColour::None;
            return coloured ? colour : Sum(c) < ink;
        };
        auto along = [&](const std::vector<Offset2>& stretch, bool colour) {
            return std::any_of(stretch.begin(), stretch.end(), [&](const Offset2& o) {
                return inkOrColour(Sample(shot, x, y, o), colour);
            });
        };
        int inner = 0;
        for (size_t i = 0; i < inner_.size(); ++i) {
            inner += along(inner_[i], false);
            if (i == 3 && inner < 3) {
                return -1;
            }
        }
        if (inner < 13) {
            return -1;
        }
        int rim = 0;
        for (const auto& stretch : rim_) {
            rim += along(stretch, true);
        }
        return rim >= 20 ? inner + rim : -1;
    }

    double Across() const { return across_; }
    double Up() const { return up_; }

private:
    using Offset2 = std::pair<double, double>;
    Offset2 Offset(float radius, float angle) const {
        return {radius * std::cos(angle) * across_, -radius * std::sin(angle) * up_};
    }
    template <size_t N>
    std::vector<Offset2> Stretch(const float (&radii)[N], float angle) const {
        std::vector<Offset2> out;
        for (float r : radii) {
            out.push_back(Offset(r, angle));
        }
        return out;
    }
    static Rgb Sample(const Screenshot& shot, double x, double y, const Offset2& o) {
        return ColourAt(shot, {static_cast<int>(std::lround(x + o.first)),
                               static_cast<int>(std::lround(y + o.second))});
    }

    double across_, up_;  // pixels per design unit
    std::vector<Offset2> head_;
    std::vector<std::vector<Offset2>> inner_, rim_;
};

// The places within `reach` units of `from`, `step` apart, where the body
// fits best, averaged: their offset from `from`, and how well it fits.
std::pair<DesignPoint, int> BestFit(const Screenshot& shot, const BodyProbe& probe, Pixel origin,
                                    DesignPoint from, float reach, float step) {
    int best = -1;
    double sx = 0, sy = 0;
    int n = 0;
    for (float dy = -reach; dy <= reach; dy += step) {
        for (float dx = -reach; dx <= reach; dx += step) {
            const DesignPoint c{from.x + dx, from.y + dy};
            const int fit =
                probe.Fit(shot, origin.x + c.x * probe.Across(), origin.y - c.y * probe.Up());
            if (fit < 0 || fit < best) {
                continue;
            }
            if (fit > best) {
                best = fit;
                sx = sy = 0;
                n = 0;
            }
            sx += c.x;
            sy += c.y;
            ++n;
        }
    }
    if (n == 0) {
        return {from, -1};
    }
    return {{static_cast<float>(sx / n), static_cast<float>(sy / n)}, best};
}

// The middle of the player's body within `reach` units of `near` (the light
// is only near it: at wide screens the lighting pass stretches the picture
// but not the light, and the paper's grain moves the brightest spot): a
// search a unit apart, then one half a unit apart round the best place.
std::optional<DesignPoint> FindBody(const Screenshot& shot, const ScreenGeometry& geometry,
                                    DesignPoint near, float reach) {
    const BodyProbe probe(geometry);
    const Pixel origin = geometry.FromDesign(near);
    const auto [rough, fit] = BestFit(shot, probe, origin, {0, 0}, reach, 1);
    if (fit < 0) {
        return std::nullopt;
    }
    const DesignPoint fine = BestFit(shot, probe, origin, rough, 1.5f, 0.5f).first;
    return DesignPoint{near.x + fine.x, near.y + fine.y};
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
        view.light = DesignPoint{static_cast<float>(sx / top), static_cast<float>(sy / top)};
        view.body = FindBody(shot, geometry, *view.light, 48);
        view.player = view.body ? view.body : view.light;
    }
    // Coloured wings read as an item of their colour, centred about 8
    // units from the body's middle; a real item that close has been taken.
    if (view.body) {
        std::erase_if(view.items, [&](const Sighting& s) {
            return Distance2(s.at, *view.body) < kWingItself * kWingItself;
        });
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
    // Near the walls the leaves and the frame are close.
    if (!view.body || colour == IconColour::None || view.body->x < 200 || view.body->x > 990 ||
        view.body->y < 50 || view.body->y > 720) {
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
                Distance2(s.at, *view.body) < 48 * 48) {
                return -1;
            }
        }
    }
    int count = 0, samples = 0;
    for (float r = kWingsFrom; r <= kWingsTo; r += 1.5f) {
        for (int i = 0; i < 48; ++i) {
            ++samples;
            count += ShotColour(At(shot, geometry, *view.body, r, kTurn * i / 48)) == colour;
        }
    }
    return static_cast<double>(count) / samples;
}

}  // namespace e2e
