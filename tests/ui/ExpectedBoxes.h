/*
 * Holds the expected clickable areas of the menu screens as test data, one box per window size for
 * each button. Each row gives low x, high x, low y and high y, with y growing upwards, and its
 * four boxes stand in the order of kClasses. Tests loop over kClasses and pass a row to Centre to
 * get a point to click. Because the numbers are separate from the game's tables, a changed layout
 * must be entered here by hand as well.
 */
#pragma once
// The hit boxes the screens must have, written out here on their own (not
// taken from the game's tables), per size: 1024x768, 1360x768, 1680x1050,
// 1920x1080.
#include <array>

#include "ui/MenuLayout.h"
#include "ui/ScreenContext.h"

namespace hit_boxes {

using Boxes = std::array<HitBox, 4>;

// Centre uses the enum value as an index into a row, so the boxes of each row must stay in the
// order of these values.
inline constexpr ResolutionClass kClasses[] = {
    ResolutionClass::R1024x768, ResolutionClass::R1360x768, ResolutionClass::R1680x1050,
    ResolutionClass::R1920x1080};

// Read across for the sizes: at 1360 x 768, the second box, this button spans x 910 to 1075 and y
// 580 to 680.
inline constexpr Boxes kPlay{
    {{875, 1000, 580, 680}, {910, 1075, 580, 680}, {860, 1000, 580, 680}, {875, 1010, 580, 680}}};
inline constexpr Boxes kTutorial{
    {{695, 1020, 460, 540}, {715, 1115, 460, 560}, {690, 1010, 460, 550}, {695, 1035, 460, 550}}};
inline constexpr Boxes kOptions{
    {{760, 1020, 360, 450}, {810, 1110, 360, 450}, {760, 1020, 360, 450}, {760, 1020, 360, 450}}};
inline constexpr Boxes kCredits{
    {{780, 1000, 230, 320}, {830, 1100, 230, 320}, {780, 1000, 230, 320}, {780, 1010, 230, 320}}};
inline constexpr Boxes kQuit{
    {{850, 1000, 110, 190}, {900, 1090, 110, 190}, {840, 1000, 110, 190}, {850, 1010, 110, 190}}};

// Tutorial (main menu's back button on pages 0 and 2).
inline constexpr Boxes kTutorialMain0{
    {{350, 510, 100, 150}, {340, 510, 100, 150}, {350, 510, 100, 150}, {350, 520, 100, 150}}};
inline constexpr Boxes kNext{
    {{515, 700, 100, 150}, {515, 710, 100, 150}, {515, 700, 100, 150}, {515, 700, 100, 150}}};
// Ends at x 510 where kNext starts at 515, so no point on the page hits both. It overlaps
// kTutorialMain0, so those two can't be told apart by position.
inline constexpr Boxes kBack{
    {{340, 510, 100, 160}, {300, 510, 100, 160}, {340, 510, 100, 160}, {340, 510, 100, 160}}};
inline constexpr Boxes kTutorialMain2{
    {{520, 660, 100, 150}, {520, 670, 100, 150}, {520, 660, 100, 150}, {520, 660, 100, 150}}};

// Options.
inline constexpr Boxes k1920{
    {{200, 460, 390, 455}, {150, 460, 390, 455}, {200, 460, 390, 455}, {200, 460, 390, 455}}};
// The number in the name is the button's, not the current size: this row too has a box for each of
// the four sizes. The three resolution buttons are 65 high and 80 apart, starting at y 390, 310
// and 230.
inline constexpr Boxes k1680{
    {{200, 460, 310, 375}, {150, 460, 310, 375}, {200, 460, 310, 375}, {200, 460, 310, 375}}};
inline constexpr Boxes k1360{
    {{200, 460, 230, 295}, {150, 460, 230, 295}, {200, 460, 230, 295}, {200, 460, 230, 295}}};
inline constexpr Boxes kToggle{
    {{550, 1000, 450, 540}, {550, 1050, 450, 540}, {550, 1000, 450, 540}, {550, 1000, 450, 540}}};
inline constexpr Boxes kMute{
    {{600, 940, 310, 370}, {600, 990, 310, 370}, {600, 940, 310, 370}, {600, 940, 310, 370}}};
inline constexpr Boxes kOptionsMain{
    {{625, 900, 160, 235}, {625, 960, 160, 235}, {625, 900, 160, 235}, {625, 910, 160, 235}}};
// Only the 1360 box starts at y 110, so y 105 is a miss there and a hit at the other sizes.
inline constexpr Boxes kCreditsMain{
    {{675, 875, 100, 175}, {695, 895, 110, 175}, {675, 875, 100, 175}, {675, 875, 100, 175}}};

// Pause root.
inline constexpr Boxes kPauseResume{
    {{400, 625, 410, 510}, {400, 625, 410, 510}, {400, 625, 410, 510}, {400, 625, 410, 510}}};
inline constexpr Boxes kPauseCredits{
    {{550, 710, 330, 400}, {550, 730, 330, 400}, {550, 710, 330, 400}, {550, 720, 330, 400}}};
inline constexpr Boxes kPauseOptions{
    {{325, 475, 335, 400}, {305, 475, 335, 400}, {325, 475, 335, 400}, {325, 475, 335, 400}}};
inline constexpr Boxes kPauseTutorial{
    {{300, 500, 230, 300}, {270, 500, 230, 300}, {300, 500, 230, 300}, {300, 500, 230, 300}}};
inline constexpr Boxes kPauseMainMenu{
    {{550, 720, 250, 300}, {550, 750, 250, 300}, {550, 720, 250, 300}, {550, 730, 250, 300}}};
// The 1920 box reaches down to y 150, the others to 160, which puts its centre at 177.5 instead of
// 182.5.
inline constexpr Boxes kPauseQuit{
    {{455, 565, 160, 205}, {455, 565, 160, 205}, {455, 565, 160, 205}, {455, 565, 150, 205}}};
// Pause options, tutorial and credits back buttons.
inline constexpr Boxes kOptionsPause{
    {{625, 910, 160, 235}, {625, 970, 160, 235}, {625, 910, 160, 235}, {625, 920, 160, 235}}};
// Wider than the main menu's box for the same page: at 1024 it starts at x 320, not 350, so the
// two rows can't stand in for each other.
inline constexpr Boxes kTutorialPause0{
    {{320, 510, 100, 150}, {300, 510, 100, 150}, {320, 510, 100, 150}, {320, 520, 100, 150}}};
inline constexpr Boxes kTutorialPause2{
    {{520, 705, 100, 150}, {520, 730, 100, 150}, {520, 705, 100, 150}, {520, 710, 100, 150}}};
inline constexpr Boxes kCreditsPause{
    {{645, 905, 100, 175}, {675, 965, 110, 175}, {645, 905, 100, 175}, {645, 925, 100, 175}}};

// Continue.
inline constexpr Boxes kContinueResume{
    {{420, 600, 200, 265}, {420, 600, 200, 265}, {430, 600, 200, 265}, {420, 600, 190, 265}}};
// Shares no height with kContinueResume, whose lowest edge is y 190 against 155 here, so a click
// can't hit both.
inline constexpr Boxes kContinueMainMenu{
    {{400, 635, 100, 155}, {380, 650, 100, 155}, {400, 635, 100, 155}, {400, 635, 100, 155}}};

// Dialog.
inline constexpr Boxes kYes{
    {{340, 425, 270, 320}, {320, 405, 270, 320}, {340, 425, 270, 320}, {340, 425, 270, 320}}};
// The last two sizes have a taller box: y 265 is inside at 1680 and 1920 but below it at the first
// two. The centre is y 290 in all four.
inline constexpr Boxes kNo{
    {{600, 675, 270, 310}, {620, 695, 270, 310}, {600, 675, 260, 320}, {600, 675, 260, 320}}};

// Gives a point well inside the box, away from the edges. For kYes at 1024 it is ((340 + 425) / 2,
// (270 + 320) / 2) = (382.5, 295). The index is not checked, so size must be one of kClasses.
inline CursorPoint Centre(const Boxes& boxes, ResolutionClass size) {
    const HitBox& b = boxes[static_cast<int>(size)];
    return {(b.xLo + b.xHi) * 0.5f, (b.yLo + b.yHi) * 0.5f};
}

}  // namespace hit_boxes
