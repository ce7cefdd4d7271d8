#pragma once
// Where a picture of one size is shown inside an area of another: as large
// as fits with its shape kept, centred, the rest left to black bars. The
// device shows the back buffer this way, and the cursor is read back
// through the same rectangle, so a click lands where it is seen.
namespace platform {

struct PictureFit {
    int x = 0, y = 0;           // the shown picture's top-left corner in the area
    int width = 0, height = 0;  // its shown size
};

// The shown rectangle; the whole area when either size is not positive.
PictureFit FitPicture(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight);

// A point of the area in the picture's own pixels, held to the picture (a
// point over a bar reads as the picture's nearest edge).
void AreaToPicture(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight, int ax,
                   int ay, int& px, int& py);

}  // namespace platform
