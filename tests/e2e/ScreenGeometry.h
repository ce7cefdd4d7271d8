#pragma once
// Where the game's picture lands on an X screen, and where the mouse must go
// to put the game's cursor on a point. In full screen the picture (the back
// buffer) has the screen's size or is scaled to fit it, centred, and the game
// reads the mouse back through the same fit; in a window it is shown as it is,
// at the window's place, and the game reads the mouse in the window's pixels.
// Either way the cursor is measured from the design area, centred in the
// picture.
//
// Three kinds of coordinates:
//   design units: the arena, 0..1024 across and 0..768 up from the bottom;
//   the band: the screen quads' 0..1 across and 0..1 down (menus, splashes);
//   screen pixels: x right, y down from the top left of the X screen.
// Both the scene and the band are drawn into the scene target and stretched
// onto the screen by the lighting pass, so a design unit is not a pixel.
namespace e2e {

struct Pixel {
    int x = 0;
    int y = 0;
};

struct DesignPoint {
    float x = 0;
    float y = 0;
};

class ScreenGeometry {
public:
    // A picture of the screen's own size.
    ScreenGeometry(int width, int height) : ScreenGeometry(width, height, width, height) {}
    ScreenGeometry(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight);
    // A picture shown unscaled in a window whose top left is at `topLeft`.
    static ScreenGeometry Windowed(int width, int height, Pixel topLeft);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Pixel FromDesign(DesignPoint p) const;
    DesignPoint ToDesign(Pixel p) const;
    Pixel FromBand(double u, double v) const;
    // A pixel of the drawing target (the picture's size, from its top left),
    // where the on-screen messages are placed.
    Pixel FromTarget(double x, double y) const;
    // The mouse position at which the game puts its cursor on `p` (the game
    // reads the mouse in pixels less the centring offsets, not through the
    // picture's stretch; aiming at the cursor's point aims at `p`). In a
    // window it takes the window's pixels as they are, so at any size but
    // 1024 x 768 the menus' boxes stand away from the buttons drawn.
    Pixel MouseFor(DesignPoint p) const;

private:
    // A point of the scene target, in fractions of its size from the top left.
    Pixel FromSceneTarget(double u, double v) const;
    // A picture pixel where the screen shows it, and back.
    Pixel Shown(double x, double y) const;
    void InPicture(Pixel p, double& x, double& y) const;

    int width_, height_;  // the picture's
    double scale_ = 1, shownX_ = 0, shownY_ = 0;
    double offsetX_, offsetY_;
    double unit_;     // scene-target pixels per design unit
    double stretch_;  // the lighting quad's width, in world units
};

}  // namespace e2e
