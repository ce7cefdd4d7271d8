// The picture shown in a window of another size, and the window's points
// read back in the picture's pixels.
#include <gtest/gtest.h>

#include "platform/PictureFit.h"

namespace {

// The area is the window's size; x, y, w and h are the expected rectangle inside it, in window
// pixels.
struct FitCase {
    const char* what;
    int areaW, areaH, pictureW, pictureH;
    int x, y, w, h;
};

TEST(PictureFit, LargestCentredRectangleOfThePicturesShape) {
    // The smaller of the two ratios sets the scale. For 1360x768 in 1920x1080 the height decides:
    // 1360 * 1080 / 768 = 1912.5, cut to 1912, and the 8 columns left over give a bar of 4 on each
    // side. A picture of size zero fills the area, with no division by zero.
    const FitCase cases[] = {
        {"same size", 1920, 1080, 1920, 1080, 0, 0, 1920, 1080},
        {"narrower picture: bars left and right", 1920, 1080, 1360, 768, 4, 0, 1912, 1080},
        {"wider picture: bars above and below", 1024, 768, 1920, 1080, 0, 96, 1024, 576},
        {"smaller, same shape", 2560, 1440, 1920, 1080, 0, 0, 2560, 1440},
        {"no picture yet", 800, 600, 0, 0, 0, 0, 800, 600},
    };
    for (const FitCase& c : cases) {
        const platform::PictureFit fit =
            platform::FitPicture(c.areaW, c.areaH, c.pictureW, c.pictureH);
        EXPECT_EQ(fit.x, c.x) << c.what;
        EXPECT_EQ(fit.y, c.y) << c.what;
        EXPECT_EQ(fit.width, c.w) << c.what;
        EXPECT_EQ(fit.height, c.h) << c.what;
    }
}

struct PointCase {
    const char* what;
    int areaW, areaH, pictureW, pictureH;
    int ax, ay, px, py;
};

TEST(PictureFit, WindowPointsReadInThePicturesPixels) {
    // A point loses the bar's offset, is scaled and cut to a whole pixel, then held inside the
    // picture. In the first scaled row, (960 - 4) * 1360 / 1912 = 680. Holding comes after
    // scaling: for y = 767 below the scaled-down picture, 671 * 1080 / 576 is past the end and
    // becomes 1079, while holding the window point at row 575 first would give 1078.
    const PointCase cases[] = {
        {"same size is the same point", 1360, 768, 1360, 768, 17, 700, 17, 700},
        {"centre of a scaled-up picture", 1920, 1080, 1360, 768, 960, 540, 680, 384},
        {"first shown pixel is the picture's first", 1920, 1080, 1360, 768, 4, 0, 0, 0},
        {"last shown pixel is the picture's last", 1920, 1080, 1360, 768, 1915, 1079, 1359, 767},
        {"left bar holds to the edge", 1920, 1080, 1360, 768, 1, 500, 0, 355},
        {"right bar holds to the edge", 1920, 1080, 1360, 768, 1919, 0, 1359, 0},
        {"scaled-down picture", 1024, 768, 1920, 1080, 512, 96, 960, 0},
        {"bar below a scaled-down picture", 1024, 768, 1920, 1080, 1023, 767, 1918, 1079},
        {"bar above a scaled-down picture", 1024, 768, 1920, 1080, 0, 50, 0, 0},
    };
    for (const PointCase& c : cases) {
        // No expected pixel is -1, so an output left unwritten fails.
        int px = -1, py = -1;
        platform::AreaToPicture(c.areaW, c.areaH, c.pictureW, c.pictureH, c.ax, c.ay, px, py);
        EXPECT_EQ(px, c.px) << c.what;
        EXPECT_EQ(py, c.py) << c.what;
    }
}

}  // namespace
