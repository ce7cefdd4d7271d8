#pragma once
// Where the menu buttons are: a hit box per screen size in cursor units
// (the design area, x right and y up) and a quad in screen-quad units (0..1
// across the drawn band, y down), for every button of every screen.
#include <array>

#include "graphics/MenuButtons.h"

// The four screen sizes the menus have hit boxes for; at any other size no
// button has a box.
enum class ResolutionClass : int { R1024x768, R1360x768, R1680x1050, R1920x1080, None };
inline constexpr int kResolutionClasses = 4;

ResolutionClass ClassOf(int width, int height);

// A button is hovered while the cursor is strictly inside its box.
struct HitBox {
    float xLo = 0.0f, xHi = 0.0f, yLo = 0.0f, yHi = 0.0f;
    bool Contains(float x, float y) const { return xLo < x && x < xHi && yLo < y && y < yHi; }
};

struct QuadRect {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

// One button as one screen shows it; boxes in the order of ResolutionClass.
struct ButtonLayout {
    MenuButton button;
    std::array<HitBox, kResolutionClasses> boxes;
    QuadRect quad;
};

// The name of a button, which is also the name of its animation set.
const char* ButtonName(MenuButton button);

// Main screen, in the order the buttons are tested (and queued).
extern const std::array<ButtonLayout, 5> kMainScreenButtons;

// The tutorial, options and credits screens as one menu shows them, with
// that menu's back button.
struct SubScreenLayouts {
    MenuButton back;
    // Per page, its two buttons in the order they are tested and queued.
    std::array<std::array<ButtonLayout, 2>, 3> tutorial;
    ButtonLayout optionsBack;
    ButtonLayout creditsBack;
};
extern const SubScreenLayouts kMainSubScreens;
extern const SubScreenLayouts kPauseSubScreens;

// The options screen's resolution, window and mute buttons, in test order;
// the back button follows them.
extern const std::array<ButtonLayout, 5> kOptionsButtons;
inline constexpr QuadRect kOptionsPanelQuad{0.1f, 0.2f, 0.5f, 0.5f};

// Pause root, in the order the buttons are tested; they are queued in
// another order (see PauseMenu.cpp).
extern const std::array<ButtonLayout, 6> kPauseRootButtons;

// Continue screen: "Pause_Resume" then "Main_Menu".
extern const std::array<ButtonLayout, 2> kContinueButtons;

// The dialog: "yes" then "no", and its panel.
extern const std::array<ButtonLayout, 2> kDialogButtons;
inline constexpr QuadRect kDialogPanelQuad{0.25f, 0.25f, 0.75f, 0.75f};

inline constexpr QuadRect kFullScreenQuad{0.0f, 0.0f, 1.0f, 1.0f};
