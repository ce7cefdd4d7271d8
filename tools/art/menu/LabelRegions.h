#pragma once
// Where a button's label may go: the part of its texture that the player can
// click wherever the texture is shown, on every screen that shows the
// button and at all four screen sizes. The drawn cursor and the screen
// quads go through the same lighting stretch, so they are compared in the
// scene target, where the cursor is drawn as a world object and the quads
// fill the centred band.
#include <vector>

#include "ui/MenuLayout.h"

namespace menu_art {

struct Region {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // texture-relative, v down
    bool Empty() const { return u1 <= u0 || v1 <= v0; }
};

struct ButtonPlacement {
    Region safe;              // clickable in every place the texture shows
    float aspect = 1.0f;      // typical width / height on the screen
    float widestPixels = 0;   // the largest on-screen width, at 1920 x 1080
    float tallestPixels = 0;  // the largest on-screen height
    std::vector<const ButtonLayout*> shownBy;
};

ButtonPlacement PlaceButton(MenuButton button);

// Every layout of every screen, for walking all of them.
std::vector<const ButtonLayout*> AllLayouts();

}  // namespace menu_art
