/*
 * Computes the centred rectangle that shows a picture in an area, and maps area points back
 * through that same rectangle.
 */
#include "platform/PictureFit.h"

#include <algorithm>
#include <cstdint>

namespace platform {

PictureFit FitPicture(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight) {
    if (areaWidth <= 0 || areaHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) {
        return {0, 0, std::max(areaWidth, 0), std::max(areaHeight, 0)};
    }
    int w = areaWidth, h = areaHeight;
    // Compares the two shapes by cross-multiplying, in 64 bits to avoid overflow. A 1024x768
    // picture in 1920x1080 gives 1474560 > 1105920, so the height fills the area, the width
    // becomes 1440 and x is 240.
    if (static_cast<int64_t>(areaWidth) * pictureHeight >
        static_cast<int64_t>(areaHeight) * pictureWidth) {
        w = static_cast<int>(static_cast<int64_t>(areaHeight) * pictureWidth / pictureHeight);
    } else {
        h = static_cast<int>(static_cast<int64_t>(areaWidth) * pictureHeight / pictureWidth);
    }
    return {(areaWidth - w) / 2, (areaHeight - h) / 2, w, h};
}

namespace {

int ToPicture(int a, int shownAt, int shown, int picture) {
    // Avoids dividing by zero when rounding shrinks a side to nothing; the coordinate passes
    // through unchanged.
    if (shown <= 0 || picture <= 0) {
        return a;
    }
    // Floor, so the first pixel of the picture is exactly where it is shown.
    const int64_t offset = static_cast<int64_t>(a) - shownAt;
    int64_t p = offset * picture;
    // Integer division truncates towards zero, so negative offsets are rounded down by hand before
    // the clamp.
    p = (p >= 0) ? p / shown : -((-p + shown - 1) / shown);
    return static_cast<int>(std::clamp<int64_t>(p, 0, picture - 1));
}

}  // namespace

void AreaToPicture(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight, int ax,
                   int ay, int& px, int& py) {
    const PictureFit fit = FitPicture(areaWidth, areaHeight, pictureWidth, pictureHeight);
    px = ToPicture(ax, fit.x, fit.width, pictureWidth);
    py = ToPicture(ay, fit.y, fit.height, pictureHeight);
}

}  // namespace platform
