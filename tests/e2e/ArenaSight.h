#pragma once
// What a player sees of the arena in a screenshot: the enemies and items by
// the colours of their art, where the player stands (the rings of its body,
// looked for near the light that follows it), the leaves of the health bar
// and the colour of the power-up icon. The
// light darkens everything away from the player, so colours are told apart
// by their proportions, not their brightness.
#include <optional>
#include <vector>

#include "tests/e2e/ScreenGeometry.h"
#include "tests/e2e/XDisplay.h"

namespace e2e {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Enemy types 1 to 5 by their colours: crimson, teal, amber, violet, indigo.
enum class Seen { Crimson = 1, Teal, Amber, Violet, Indigo, RedItem, GreenItem, BlueItem };

struct Sighting {
    Seen what;
    DesignPoint at;  // the centre of its pixels
    int pixels;      // how many sampled pixels showed it
};

// The colour the power-up icon shows: none (the default dart, paper and ink)
// or the colour of the first slot's shot.
enum class IconColour { None, Red, Green, Blue };

struct ArenaView {
    std::vector<Sighting> enemies;
    std::vector<Sighting> items;
    std::optional<DesignPoint> light;   // the centre of the light
    std::optional<DesignPoint> body;    // the middle of the player's body, when seen
    std::optional<DesignPoint> player;  // the body, else the light
    int leafPixels = 0;                 // green of the health bar's leaves
    IconColour icon = IconColour::None;
    Rgb arenaMean;  // the mean colour over the arena
};

ArenaView Look(const Screenshot& shot, const ScreenGeometry& geometry);

// The share of the player's wings that shows `colour`: none for the bare
// skin, about half when one wing wears it, nearly all when both do; or -1
// when it cannot be told (the body not seen, near the walls, an item or
// enemy of that colour close by). Its own shots share the colour: look
// while it holds its fire.
double WingShare(const Screenshot& shot, const ScreenGeometry& geometry, const ArenaView& view,
                 IconColour colour);
// A share of at least this: one wing at least wears the colour.
constexpr double kOneWingShare = 0.25;
Rgb ColourAt(const Screenshot& shot, Pixel p);
// The mean colour of the pixels within `radius` of `p`.
Rgb MeanAround(const Screenshot& shot, Pixel p, int radius);

}  // namespace e2e
