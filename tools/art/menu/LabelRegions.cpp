/*
 * Finds the part of a button's texture that can be clicked wherever that button is shown, and how
 * large and how wide for its height it appears there. PlaceButton walks AllLayouts, turns the hit
 * box for each screen size into band units with CursorToBand, and intersects the results in
 * texture coordinates. Sizes are matched by index alone, so row i of kSizes must be the screen
 * that boxes[i] describes.
 */
#include "tools/art/menu/LabelRegions.h"

#include <algorithm>
#include <cmath>

namespace menu_art {

namespace {

constexpr int kSizes[4][2] = {{1024, 768}, {1360, 768}, {1680, 1050}, {1920, 1080}};
// World units seen from the bottom of the screen to the top.
const double kViewUnits = 2.0 * 672.0 * std::tan(3.14159265358979 / 6.0);

// The lighting quad's width in world units at each size.
double LightingWidth(int w, int h, double offsetX) {
    // 1680 x 1050 has offsetX 328 and gives 1362; 1920 x 1080 has 448 and gives 1482. The formula
    // at the end gives 1034 at 1024 and 1370 at 1360.
    if (w == 1680 && h == 1050) {
        return 1690.0 - offsetX;
    }
    if (w == 1920 && h == 1080) {
        return offsetX + 1034.0;
    }
    return 2.0 * offsetX + 1034.0;
}

struct Band {
    double left, width;  // the screen quads' band in scene pixels
};

Band BandOf(int w) {
    // The band is centred: at 1360 offsetX is 168, so it starts at 84 and is 1192 wide, leaving 84
    // on the right.
    const double offsetX = (w - 1024) * 0.5;
    return {static_cast<double>(static_cast<int>(offsetX) / 2),
            static_cast<double>(static_cast<int>(w - offsetX))};
}

// A cursor point, as the drawn cursor shows it, in band units.
void CursorToBand(int size, double x, double y, double& u, double& v) {
    const int w = kSizes[size][0], h = kSizes[size][1];
    const double k = h / kViewUnits;
    // World y grows upwards and v downwards, hence the minus below. The point (512, 384) gives u =
    // v = 0.5 at all four sizes.
    const double sceneX = w / 2 + (x - 512.0) * k;
    const double sceneY = h / 2 - (y - 384.0) * k;
    const Band band = BandOf(w);
    u = (sceneX - band.left) / band.width;
    v = sceneY / h;
}

}  // namespace

// The loops bind by reference so that the pointers lead into the layout tables and not to loop
// copies.
std::vector<const ButtonLayout*> AllLayouts() {
    std::vector<const ButtonLayout*> all;
    for (const auto& b : kMainScreenButtons) {
        all.push_back(&b);
    }
    for (const SubScreenLayouts* menu : {&kMainSubScreens, &kPauseSubScreens}) {
        for (const auto& page : menu->tutorial) {
            for (const auto& b : page) {
                all.push_back(&b);
            }
        }
        all.push_back(&menu->optionsBack);
        all.push_back(&menu->creditsBack);
    }
    for (const auto& b : kOptionsButtons) {
        all.push_back(&b);
    }
    for (const auto& b : kPauseRootButtons) {
        all.push_back(&b);
    }
    for (const auto& b : kContinueButtons) {
        all.push_back(&b);
    }
    for (const auto& b : kDialogButtons) {
        all.push_back(&b);
    }
    return all;
}

ButtonPlacement PlaceButton(MenuButton button) {
    ButtonPlacement placement;
    double logAspect = 0.0;
    int count = 0;
    for (const ButtonLayout* layout : AllLayouts()) {
        if (layout->button != button) {
            continue;
        }
        placement.shownBy.push_back(layout);
        const QuadRect& q = layout->quad;
        for (int size = 0; size < 4; ++size) {
            const HitBox& box = layout->boxes[size];
            double u0, v0, u1, v1;
            // Because v runs down, yHi gives the top edge and yLo the bottom.
            CursorToBand(size, box.xLo, box.yHi, u0, v0);
            CursorToBand(size, box.xHi, box.yLo, u1, v1);
            Region& s = placement.safe;
            s.u0 = std::max(s.u0, static_cast<float>((u0 - q.left) / (q.right - q.left)));
            s.v0 = std::max(s.v0, static_cast<float>((v0 - q.top) / (q.bottom - q.top)));
            s.u1 = std::min(s.u1, static_cast<float>((u1 - q.left) / (q.right - q.left)));
            s.v1 = std::min(s.v1, static_cast<float>((v1 - q.top) / (q.bottom - q.top)));

            // The quad on the screen, through the lighting stretch.
            const int w = kSizes[size][0], h = kSizes[size][1];
            const double offsetX = (w - 1024) * 0.5, k = h / kViewUnits;
            const double pixelsWide =
                (q.right - q.left) * BandOf(w).width * (LightingWidth(w, h, offsetX) * k / w);
            const double pixelsHigh = (q.bottom - q.top) * h * (780.0 * k / h);
            // Averaging logarithms gives the geometric mean, in which 2 and 8 average to 4, so
            // wide and narrow showings weigh alike.
            logAspect += std::log(pixelsWide / pixelsHigh);
            ++count;
            placement.widestPixels =
                std::max(placement.widestPixels, static_cast<float>(pixelsWide));
            placement.tallestPixels =
                std::max(placement.tallestPixels, static_cast<float>(pixelsHigh));
        }
    }
    // A button no layout shows keeps the defaults: the whole texture as safe region and an aspect
    // of 1.
    if (count > 0) {
        placement.aspect = static_cast<float>(std::exp(logAspect / count));
    }
    return placement;
}

}  // namespace menu_art
