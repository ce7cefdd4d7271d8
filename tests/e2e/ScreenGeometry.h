#pragma once
// Where the game's picture lands on an X screen, and where the mouse must go
// to put the game's cursor on a point. The game runs full screen at the
// screen's size (one of the sizes its menus know).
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
    ScreenGeometry(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Pixel FromDesign(DesignPoint p) const;
    DesignPoint ToDesign(Pixel p) const;
    Pixel FromBand(double u, double v) const;
    // The mouse position at which the game puts its cursor on `p` (the game
    // reads the mouse in pixels less the centring offsets, not through the
    // picture's stretch; aiming at the cursor's point aims at `p`).
    Pixel MouseFor(DesignPoint p) const;

private:
    // A point of the scene target, in fractions of its size from the top left.
    Pixel FromSceneTarget(double u, double v) const;

    int width_, height_;
    double offsetX_, offsetY_;
    double unit_;     // scene-target pixels per design unit
    double stretch_;  // the lighting quad's width, in world units
};

}  // namespace e2e
