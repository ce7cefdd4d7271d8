#include "tests/e2e/ScreenGeometry.h"

#include <cmath>

namespace e2e {
namespace {
// The camera stands 672 units before the scene with a 60 degree view.
constexpr double kViewHeight = 2 * 672 * 0.57735026918962573;  // 2 * 672 * tan(30 degrees)
constexpr double kLightingQuadHeight = 780;
}  // namespace

ScreenGeometry::ScreenGeometry(int width, int height)
    : width_(width),
      height_(height),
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

// A scene-target pixel (x, y from the top) lands at W/2 + (x/W - 1/2) *
// stretch * unit across and H/2 + (y/H - 1/2) * 780 * unit down.
Pixel ScreenGeometry::FromDesign(DesignPoint p) const {
    const double sceneX = width_ / 2.0 + (p.x - 512) * unit_;
    const double sceneY = height_ / 2.0 - (p.y - 384) * unit_;
    return FromSceneTarget(sceneX / width_, sceneY / height_);
}

DesignPoint ScreenGeometry::ToDesign(Pixel p) const {
    const double u = (p.x - width_ / 2.0) / (stretch_ * unit_) + 0.5;
    const double v = (p.y - height_ / 2.0) / (kLightingQuadHeight * unit_) + 0.5;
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

Pixel ScreenGeometry::FromSceneTarget(double u, double v) const {
    return {static_cast<int>(std::lround(width_ / 2.0 + (u - 0.5) * stretch_ * unit_)),
            static_cast<int>(std::lround(height_ / 2.0 + (v - 0.5) * kLightingQuadHeight * unit_))};
}

Pixel ScreenGeometry::MouseFor(DesignPoint p) const {
    return {static_cast<int>(std::lround(p.x + offsetX_)),
            static_cast<int>(std::lround(height_ - offsetY_ - p.y))};
}

}  // namespace e2e
