// The hit boxes and quads of every menu screen. Boxes are listed per
// screen size: 1024x768, 1360x768, 1680x1050, 1920x1080.
#include "ui/MenuLayout.h"

namespace {

using B = MenuButton;

// Takes both x edges, then both y edges, unlike QuadRect, which goes left, top, right, bottom.
// Box(875, 1000, 580, 680) is hovered at (876, 581) but not at x = 875, since Contains excludes
// the edges.
constexpr HitBox Box(float xLo, float xHi, float yLo, float yHi) {
    return {xLo, xHi, yLo, yHi};
}

// The same box at every size.
constexpr std::array<HitBox, kResolutionClasses> Everywhere(HitBox box) {
    // One copy per ResolutionClass. If kResolutionClasses grew, the entry not listed here would be
    // all zeros, and such a box contains no point.
    return {box, box, box, box};
}

// The tutorial's page-1 buttons and every page's "Menu_Next" and
// "Menu_Back" are shared by both menus.
constexpr ButtonLayout kTutorialNext{B::Menu_Next,
                                     {Box(515, 700, 100, 150), Box(515, 710, 100, 150),
                                      Box(515, 700, 100, 150), Box(515, 700, 100, 150)},
                                     {0.5f, 0.78f, 0.7f, 0.88f}};
// These boxes end at x = 510 and those of kTutorialNext start at 515, so no cursor position hits
// both on the page that pairs them.
constexpr ButtonLayout kTutorialBack{B::Menu_Back,
                                     {Box(340, 510, 100, 160), Box(300, 510, 100, 160),
                                      Box(340, 510, 100, 160), Box(340, 510, 100, 160)},
                                     {0.3f, 0.75f, 0.5f, 0.9f}};

}  // namespace

// Both dimensions must match exactly; there is no nearest size. 1360x768 and 1024x768 differ only
// in width, and 1920x1200 gives None.
ResolutionClass ClassOf(int width, int height) {
    if (width == 1024 && height == 768) {
        return ResolutionClass::R1024x768;
    }
    if (width == 1360 && height == 768) {
        return ResolutionClass::R1360x768;
    }
    if (width == 1680 && height == 1050) {
        return ResolutionClass::R1680x1050;
    }
    if (width == 1920 && height == 1080) {
        return ResolutionClass::R1920x1080;
    }
    // None has the value 4, one past the last box, so callers must rule it out before using the
    // result as an index, as ScreenPass::Hovered does.
    return ResolutionClass::None;
}

const char* ButtonName(MenuButton button) {
    // Indexed by the enum's value, so the order must follow MenuButton. BindOnce passes these
    // names on as animation set names, and a swapped pair would give two buttons each other's
    // animations.
    static const char* const kNames[MenuButtons::kCount] = {
        "yes",
        "no",
        "Main_Menu",
        "Menu_Back",
        "Menu_Next",
        "Menu_Play",
        "Menu_Tutorial",
        "Menu_Options",
        "Menu_Credits",
        "Menu_Quit",
        "Toggle",
        "Menu_1920x1080",
        "Menu_1680x1050",
        "Menu_1360x768",
        "Mute",
        "Menu_Pause",
        "Pause_Resume",
    };
    const int index = static_cast<int>(button);
    // The range is checked before the lookup; a value outside it gives an empty string, not null.
    return index >= 0 && index < MenuButtons::kCount ? kNames[index] : "";
}

// MainScreen unpacks this array by position, so swapping two entries would swap their actions. The
// y ranges do not overlap at any size, so at most one button is hovered at a time. Boxes count y
// upwards and quads downwards: play has the highest box, 580 to 680, and the smallest top, 0.08.
// Quads may run past 1, as the quit button's does.
const std::array<ButtonLayout, 5> kMainScreenButtons = {{
    {B::Menu_Play,
     {Box(875, 1000, 580, 680), Box(910, 1075, 580, 680), Box(860, 1000, 580, 680),
      Box(875, 1010, 580, 680)},
     {0.81f, 0.08f, 1.01f, 0.31f}},
    {B::Menu_Tutorial,
     {Box(695, 1020, 460, 540), Box(715, 1115, 460, 560), Box(690, 1010, 460, 550),
      Box(695, 1035, 460, 550)},
     {0.65f, 0.12f, 1.03f, 0.57f}},
    {B::Menu_Options,
     {Box(760, 1020, 360, 450), Box(810, 1110, 360, 450), Box(760, 1020, 360, 450),
      Box(760, 1020, 360, 450)},
     {0.7f, 0.27f, 1.05f, 0.72f}},
    {B::Menu_Credits,
     {Box(780, 1000, 230, 320), Box(830, 1100, 230, 320), Box(780, 1000, 230, 320),
      Box(780, 1010, 230, 320)},
     {0.7f, 0.42f, 1.05f, 0.87f}},
    {B::Menu_Quit,
     {Box(850, 1000, 110, 190), Box(900, 1090, 110, 190), Box(840, 1000, 110, 190),
      Box(850, 1010, 110, 190)},
     {0.55f, 0.42f, 1.25f, 1.17f}},
}};

// The first field must name the button used in optionsBack: OptionsScreen tests that layout but
// passes the field to Rearm. If they differed, resting on the back button would leave the hover
// sound armed and repeat it on every call. Page 0 leads out or on, page 1 back or on, page 2 back
// or out.
const SubScreenLayouts kMainSubScreens = {
    B::Main_Menu,
    {{
        {{{B::Main_Menu,
           {Box(350, 510, 100, 150), Box(340, 510, 100, 150), Box(350, 510, 100, 150),
            Box(350, 520, 100, 150)},
           {0.3f, 0.7f, 0.55f, 0.95f}},
          kTutorialNext}},
        {{kTutorialBack, kTutorialNext}},
        {{kTutorialBack,
          {B::Main_Menu,
           {Box(520, 660, 100, 150), Box(520, 670, 100, 150), Box(520, 660, 100, 150),
            Box(520, 660, 100, 150)},
           {0.45f, 0.7f, 0.7f, 0.95f}}}},
    }},
    {B::Main_Menu,
     {Box(625, 900, 160, 235), Box(625, 960, 160, 235), Box(625, 900, 160, 235),
      Box(625, 910, 160, 235)},
     {0.5f, 0.45f, 1.0f, 1.05f}},
    {B::Main_Menu,
     {Box(675, 875, 100, 175), Box(695, 895, 110, 175), Box(675, 875, 100, 175),
      Box(675, 875, 100, 175)},
     {0.6f, 0.65f, 0.9f, 0.98f}},
};

// Same shape as the main menu's set, with Menu_Pause as the way out. Its boxes and quads are its
// own, so moving a way-out button in one menu leaves the other as it was; only the shared next and
// back layouts move in both.
const SubScreenLayouts kPauseSubScreens = {
    B::Menu_Pause,
    {{
        {{{B::Menu_Pause,
           {Box(320, 510, 100, 150), Box(300, 510, 100, 150), Box(320, 510, 100, 150),
            Box(320, 520, 100, 150)},
           {0.3f, 0.7f, 0.5f, 0.95f}},
          kTutorialNext}},
        {{kTutorialBack, kTutorialNext}},
        {{kTutorialBack,
          {B::Menu_Pause,
           {Box(520, 705, 100, 150), Box(520, 730, 100, 150), Box(520, 705, 100, 150),
            Box(520, 710, 100, 150)},
           {0.5f, 0.7f, 0.7f, 0.95f}}}},
    }},
    {B::Menu_Pause,
     {Box(625, 910, 160, 235), Box(625, 970, 160, 235), Box(625, 910, 160, 235),
      Box(625, 920, 160, 235)},
     {0.6f, 0.55f, 0.9f, 0.9f}},
    {B::Menu_Pause,
     {Box(645, 905, 100, 175), Box(675, 965, 110, 175), Box(645, 905, 100, 175),
      Box(645, 925, 100, 175)},
     {0.6f, 0.65f, 0.9f, 0.98f}},
};

// OptionsScreen unpacks these by position. A size click takes effect at once and the later buttons
// are tested at the new size with the same cursor. The three size buttons keep the same separate y
// ranges at every size (390 to 455, 310 to 375, 230 to 295), so one click cannot pick two sizes.
const std::array<ButtonLayout, 5> kOptionsButtons = {{
    {B::Menu_1920x1080,
     {Box(200, 460, 390, 455), Box(150, 460, 390, 455), Box(200, 460, 390, 455),
      Box(200, 460, 390, 455)},
     {0.2f, 0.3f, 0.45f, 0.6f}},
    {B::Menu_1680x1050,
     {Box(200, 460, 310, 375), Box(150, 460, 310, 375), Box(200, 460, 310, 375),
      Box(200, 460, 310, 375)},
     {0.2f, 0.4f, 0.45f, 0.7f}},
    {B::Menu_1360x768,
     {Box(200, 460, 230, 295), Box(150, 460, 230, 295), Box(200, 460, 230, 295),
      Box(200, 460, 230, 295)},
     {0.2f, 0.5f, 0.45f, 0.8f}},
    {B::Toggle,
     {Box(550, 1000, 450, 540), Box(550, 1050, 450, 540), Box(550, 1000, 450, 540),
      Box(550, 1000, 450, 540)},
     {0.5f, 0.05f, 1.0f, 0.65f}},
    {B::Mute,
     {Box(600, 940, 310, 370), Box(600, 990, 310, 370), Box(600, 940, 310, 370),
      Box(600, 940, 310, 370)},
     {0.5f, 0.25f, 1.0f, 0.85f}},
}};

// PauseRoot unpacks these by position and lists its drawing order separately, so reordering here
// changes which action each button gets.
const std::array<ButtonLayout, 6> kPauseRootButtons = {{
    {B::Pause_Resume, Everywhere(Box(400, 625, 410, 510)), {0.35f, 0.25f, 0.65f, 0.55f}},
    {B::Menu_Credits,
     {Box(550, 710, 330, 400), Box(550, 730, 330, 400), Box(550, 710, 330, 400),
      Box(550, 720, 330, 400)},
     {0.5f, 0.3785714f, 0.75f, 0.6785715f}},
    {B::Menu_Options,
     {Box(325, 475, 335, 400), Box(305, 475, 335, 400), Box(325, 475, 335, 400),
      Box(325, 475, 335, 400)},
     {0.3f, 0.3785714f, 0.5f, 0.6785715f}},
    {B::Menu_Tutorial,
     {Box(300, 500, 230, 300), Box(270, 500, 230, 300), Box(300, 500, 230, 300),
      Box(300, 500, 230, 300)},
     {0.28f, 0.4828571f, 0.51f, 0.8328571f}},
    {B::Main_Menu,
     {Box(550, 720, 250, 300), Box(550, 750, 250, 300), Box(550, 720, 250, 300),
      Box(550, 730, 250, 300)},
     {0.47f, 0.3828571f, 0.78f, 0.9028571f}},
    {B::Menu_Quit,
     {Box(455, 565, 160, 205), Box(455, 565, 160, 205), Box(455, 565, 160, 205),
      Box(455, 565, 150, 205)},
     {0.25f, 0.5114285f, 0.75f, 1.011429f}},
}};

// Boxes differ slightly by size: the point (425, 230) is over "Pause_Resume" at 1024x768 but not
// at 1680x1050, where the box starts at x = 430.
const std::array<ButtonLayout, 2> kContinueButtons = {{
    {B::Pause_Resume,
     {Box(420, 600, 200, 265), Box(420, 600, 200, 265), Box(430, 600, 200, 265),
      Box(420, 600, 190, 265)},
     {0.4f, 0.6f, 0.6f, 0.8f}},
    {B::Main_Menu,
     {Box(400, 635, 100, 155), Box(380, 650, 100, 155), Box(400, 635, 100, 155),
      Box(400, 635, 100, 155)},
     {0.31f, 0.6285714f, 0.71f, 1.0285714f}},
}};

// The x ranges lie far apart, 340 to 425 against 600 to 675 at 1024x768, so one click cannot give
// both answers. The quads mirror each other about the middle: 0.3125 to 0.4375 and 0.5625 to
// 0.6875.
const std::array<ButtonLayout, 2> kDialogButtons = {{
    {B::yes,
     {Box(340, 425, 270, 320), Box(320, 405, 270, 320), Box(340, 425, 270, 320),
      Box(340, 425, 270, 320)},
     {0.3125f, 0.5875f, 0.4375f, 0.65f}},
    {B::no,
     {Box(600, 675, 270, 310), Box(620, 695, 270, 310), Box(600, 675, 260, 320),
      Box(600, 675, 260, 320)},
     {0.5625f, 0.5875f, 0.6875f, 0.65f}},
}};
