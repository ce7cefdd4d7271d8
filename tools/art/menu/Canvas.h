#pragma once
// A small RGBA canvas for generated art: paper, ink strokes, discs and text
// in the game font, drawn in a logical space that is stretched onto the
// texture the way the game stretches the texture onto the screen, and saved
// as PNG with hard alpha (0, or 143 and above).
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <string>
#include <vector>

namespace menu_art {

struct Colour {
    float r = 0, g = 0, b = 0;
};

inline constexpr Colour kInk{24 / 255.0f, 30 / 255.0f, 48 / 255.0f};
inline constexpr Colour kPaper{236 / 255.0f, 226 / 255.0f, 200 / 255.0f};
inline constexpr Colour kRed{200 / 255.0f, 60 / 255.0f, 64 / 255.0f};
inline constexpr Colour kNavy{40 / 255.0f, 46 / 255.0f, 70 / 255.0f};

// A repeatable generator: the art is the same on every machine.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    float Uniform(float lo, float hi) { return lo + (hi - lo) * (Next() % 100000) / 100000.0f; }

private:
    uint32_t state_;
};

// Coverage of rendered text, 0..1 per pixel.
struct Mask {
    int width = 0, height = 0;
    std::vector<float> alpha;
};

Mask RenderText(TTF_Font* font, const std::string& text);

class Canvas {
public:
    // `width` x `height` texels showing `logicalWidth` x `logicalHeight` units.
    Canvas(int width, int height, float logicalWidth, float logicalHeight);

    int Width() const { return width_; }
    int Height() const { return height_; }
    float LogicalWidth() const { return lw_; }
    float LogicalHeight() const { return lh_; }

    struct Box {
        float left, top, right, bottom;
    };

    void Fill(Colour c);
    // Paper with soft mottling and a few fibres, over the whole canvas or a box.
    void Paper(Colour base, uint32_t seed, float mottle = 0.035f);
    void Paper(Colour base, uint32_t seed, float mottle, Box area);
    void Rect(float x0, float y0, float x1, float y1, Colour c, float alpha = 1.0f);
    // An ellipse that looks round on the screen.
    void Disc(float cx, float cy, float r, Colour c, float alpha = 1.0f);
    void Ring(float cx, float cy, float r0, float r1, Colour c, float alpha = 1.0f);
    // A brush stroke whose width swells in the middle.
    void Stroke(float x0, float y0, float x1, float y1, float width, Colour c, uint32_t seed,
                float alpha = 1.0f);
    // Text centred on (cx, cy), `height` units tall for the font's full cell;
    // returns the logical box it covers.
    Box Text(TTF_Font* font, const std::string& text, float cx, float cy, float height, Colour c,
             float alpha = 1.0f);
    // Text whose inked part fits inside the box, as large as it can be up to
    // `maxHeight`, centred there; returns the inked box.
    Box TextInBox(TTF_Font* font, const std::string& text, Box box, float maxHeight, Colour c);
    // Left-aligned text starting at (x, top).
    Box TextAt(TTF_Font* font, const std::string& text, float x, float top, float height, Colour c);

    // 8-bit RGBA with alpha pushed to 0 or at least 143.
    bool SavePng(const std::string& path) const;

private:
    void Blend(int x, int y, Colour c, float a);
    Box DrawMask(const Mask& mask, float left, float top, float scale, Colour c, float alpha);

    int width_, height_;
    float lw_, lh_;
    float sx_, sy_;  // texels per unit
    std::vector<float> rgba_;
};

}  // namespace menu_art
