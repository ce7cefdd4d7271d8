#include "tests/e2e/ScreenGeometry.h"

#include <algorithm>
#include <cmath>

namespace e2e {
namespace {
// The camera stands 672 units before the scene with a 60 degree view.
constexpr double kViewHeight = 2 * 672 * 0.57735026918962573;  // 2 * 672 * tan(30 degrees)
constexpr double kLightingQuadHeight = 780;
}  // namespace

ScreenGeometry::ScreenGeometry(int width, int height, int screenWidth, int screenHeight)
    : width_(width),
      height_(height),
      scale_(std::min(static_cast<double>(screenWidth) / width,
                      static_cast<double>(screenHeight) / height)),
      shownX_((screenWidth - width * scale_) / 2),
      shownY_((screenHeight - height * scale_) / 2),
      offsetX_((width - 1024) / 2.0),
      offsetY_((height - 768) / 2.0),
      unit_(height / kViewHeight) {
    stretch_ = 2 * offsetX_ + 1034;
    if (width == 1680 && height == 1050) {
        stretch_ = 1690 - offsetX_;
    } else if (width == 1920 && height == 1080) {
        stretch_ = offsetX_ + 1034;
    }
}

ScreenGeometry ScreenGeometry::Windowed(int width, int height, Pixel topLeft) {
    ScreenGeometry g(width, height);
    g.shownX_ = topLeft.x;
    g.shownY_ = topLeft.y;
    return g;
}

// A scene-target pixel (x, y from the top) lands at W/2 + (x/W - 1/2) *
// stretch * unit across and H/2 + (y/H - 1/2) * 780 * unit down.
Pixel ScreenGeometry::FromDesign(DesignPoint p) const {
    const double sceneX = width_ / 2.0 + (p.x - 512) * unit_;
    const double sceneY = height_ / 2.0 - (p.y - 384) * unit_;
    return FromSceneTarget(sceneX / width_, sceneY / height_);
}

DesignPoint ScreenGeometry::ToDesign(Pixel p) const {
    double x = 0, y = 0;
    InPicture(p, x, y);
    const double u = (x - width_ / 2.0) / (stretch_ * unit_) + 0.5;
    const double v = (y - height_ / 2.0) / (kLightingQuadHeight * unit_) + 0.5;
    return {static_cast<float>(512 + (u * width_ - width_ / 2.0) / unit_),
            static_cast<float>(384 - (v * height_ - height_ / 2.0) / unit_)};
}

// The band is the viewport of the screen quads: centred, the full height,
// (width - offsetX) pixels wide.
Pixel ScreenGeometry::FromBand(double u, double v) const {
    const double left = static_cast<int>(offsetX_) / 2;
    const double width = static_cast<int>(width_ - offsetX_);
    return FromSceneTarget((left + u * width) / width_, v);
}

Pixel ScreenGeometry::FromTarget(double x, double y) const {
    return FromSceneTarget(x / width_, y / height_);
}

Pixel ScreenGeometry::FromSceneTarget(double u, double v) const {
    return Shown(width_ / 2.0 + (u - 0.5) * stretch_ * unit_,
                 height_ / 2.0 + (v - 0.5) * kLightingQuadHeight * unit_);
}

// In a window as in full screen the cursor is measured from the design area,
// centred in the picture.
Pixel ScreenGeometry::MouseFor(DesignPoint p) const {
    return Shown(p.x + offsetX_, height_ - offsetY_ - p.y);
}

Pixel ScreenGeometry::Shown(double x, double y) const {
    return {static_cast<int>(std::lround(shownX_ + x * scale_)),
            static_cast<int>(std::lround(shownY_ + y * scale_))};
}

void ScreenGeometry::InPicture(Pixel p, double& x, double& y) const {
    x = (p.x - shownX_) / scale_;
    y = (p.y - shownY_) / scale_;
}

}  // namespace e2e
