/*
 * Paints menu art into a floating-point RGBA buffer and writes it out as a PNG. Callers give
 * positions in logical units, which sx_ and sy_ turn into texels, so the same drawing works at
 * different output sizes. Shapes, strokes and text end in Blend, which clips and composites one
 * texel, while Fill and Paper overwrite texels and so belong beneath the rest. Text is first
 * rendered to a coverage mask and then resampled at the wanted scale. Random detail comes from
 * seeds passed in, and alpha is made hard only on saving.
 */
#include "tools/art/menu/Canvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace menu_art {

namespace {

float Clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

// Eases 0..1 with zero slope at both ends, so the noise shows no creases where two cells meet:
// 0.25 becomes 0.156 and 0.5 stays 0.5.
float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Value noise on a grid of `cells` across, wrapping; 0..1.
class Noise {
public:
    Noise(int cells, uint32_t seed) : cells_(cells), values_(cells * cells) {
        Rng rng(seed);
        for (float& v : values_) {
            v = rng.Uniform(0.0f, 1.0f);
        }
    }
    // Blends the four grid values around the point. With 6 cells, u = 0.95 gives fx = 5.7, so
    // column 5 is mixed with column 6, which wraps to column 0 and makes the pattern tile.
    float At(float u, float v) const {
        const float fx = u * cells_, fy = v * cells_;
        const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
        const float tx = Smooth(fx - ix), ty = Smooth(fy - iy);
        auto g = [&](int x, int y) {
            // The remainder is taken twice because % keeps the sign in C++: with 6 cells, -1 % 6
            // is -1, and adding 6 brings it to 5.
            return values_[((y % cells_ + cells_) % cells_) * cells_ +
                           (x % cells_ + cells_) % cells_];
        };
        const float top = g(ix, iy) * (1 - tx) + g(ix + 1, iy) * tx;
        const float bottom = g(ix, iy + 1) * (1 - tx) + g(ix + 1, iy + 1) * tx;
        return top * (1 - ty) + bottom * ty;
    }

private:
    int cells_;
    std::vector<float> values_;
};

}  // namespace

// Returns an empty mask when rendering or conversion fails, so callers must handle zero height
// before dividing by it. Only the alpha of the white text is kept; the colour is chosen when the
// mask is drawn.
Mask RenderText(TTF_Font* font, const std::string& text) {
    Mask mask;
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        return mask;
    }
    // RGBA32 fixes the byte order in memory as R, G, B, A on every platform, which is why the loop
    // below can read alpha at byte 3.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) {
        return mask;
    }
    mask.width = surface->w;
    mask.height = surface->h;
    mask.alpha.resize(static_cast<size_t>(mask.width) * mask.height);
    for (int y = 0; y < mask.height; ++y) {
        // Rows are found by pitch, because a surface may pad its rows beyond width * 4 bytes.
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < mask.width; ++x) {
            mask.alpha[static_cast<size_t>(y) * mask.width + x] = row[x * 4 + 3] / 255.0f;
        }
    }
    SDL_FreeSurface(surface);
    return mask;
}

// sx_ and sy_ are texels per logical unit, so a width of 1024 over 512 units gives 2. The logical
// sizes must not be zero. The buffer starts fully transparent.
Canvas::Canvas(int width, int height, float logicalWidth, float logicalHeight)
    : width_(width),
      height_(height),
      lw_(logicalWidth),
      lh_(logicalHeight),
      sx_(width / logicalWidth),
      sy_(height / logicalHeight),
      rgba_(static_cast<size_t>(width) * height * 4, 0.0f) {}

// Composites the colour over the texel with alpha kept separate from colour. Positions outside the
// canvas are ignored, so callers need not clip.
void Canvas::Blend(int x, int y, Colour c, float a) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || a <= 0.0f) {
        return;
    }
    float* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
    const float outA = a + p[3] * (1.0f - a);
    if (outA <= 0.0f) {
        return;
    }
    // The weight of what was there before. On an empty texel it is 0 and the result is exactly c,
    // without darkening from the black beneath; at a = 0.5 over an opaque texel the two colours
    // mix evenly.
    const float keep = p[3] * (1.0f - a);
    p[0] = (c.r * a + p[0] * keep) / outA;
    p[1] = (c.g * a + p[1] * keep) / outA;
    p[2] = (c.b * a + p[2] * keep) / outA;
    p[3] = outA;
}

void Canvas::Fill(Colour c) {
    for (size_t i = 0; i < rgba_.size(); i += 4) {
        rgba_[i] = c.r;
        rgba_[i + 1] = c.g;
        rgba_[i + 2] = c.b;
        rgba_[i + 3] = 1.0f;
    }
}

void Canvas::Paper(Colour base, uint32_t seed, float mottle) {
    Paper(base, seed, mottle, {0, 0, lw_, lh_});
}

void Canvas::Paper(Colour base, uint32_t seed, float mottle, Box area) {
    const Noise coarse(6, seed), fine(24, seed + 1);
    // Clipped here because the loop writes to the buffer directly instead of going through Blend.
    const int x0 = std::max(0, static_cast<int>(area.left * sx_));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(area.right * sx_)));
    const int y0 = std::max(0, static_cast<int>(area.top * sy_));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(area.bottom * sy_)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Measured across the whole canvas and not the area, so two areas painted with the
            // same seed continue one pattern.
            const float u = static_cast<float>(x) / width_, v = static_cast<float>(y) / height_;
            // The weights add up to 1, so n lies between -0.5 and 0.5. With n = 0.5 and mottle =
            // 0.1, the next line rounds 6.375 to 6 and shifts the colour by 12/255.
            const float n = 0.65f * coarse.At(u, v) + 0.35f * fine.At(u, v) - 0.5f;
            // Steps of 2/255 keep the file small: the mottling is soft.
            const float k = std::round(n * mottle * 127.5f) * 2.0f / 255.0f;
            float* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
            p[0] = Clamp01(base.r + k);
            p[1] = Clamp01(base.g + k);
            // Blue shifts less than red and green, so lighter patches lean slightly warm.
            p[2] = Clamp01(base.b + k * 0.8f);
            p[3] = 1.0f;
        }
    }
    // Fibres: short faint curls a little darker than the paper.
    Rng rng(seed + 7);
    const Colour fibre{base.r * 0.82f, base.g * 0.8f, base.b * 0.78f};
    // 90 fibres for a full canvas, in proportion to the area: a quarter of it gets 22.
    const int fibres =
        static_cast<int>(90 * (area.right - area.left) * (area.bottom - area.top) / (lw_ * lh_));
    for (int i = 0; i < fibres; ++i) {
        // The margin of 30 exceeds the longest fibre, 26, so a fibre does not run out of the area.
        // The order of the draws from rng is part of the result; changing it changes the paper for
        // a given seed.
        const float x = rng.Uniform(area.left + 30, area.right - 30);
        const float y = rng.Uniform(area.top + 30, area.bottom - 30);
        const float a = rng.Uniform(0, 6.2832f), len = rng.Uniform(8, 26);
        Stroke(x, y, x + len * std::cos(a), y + len * std::sin(a), 1.2f, fibre, rng.Next(), 0.35f);
    }
}

void Canvas::Rect(float x0, float y0, float x1, float y1, Colour c, float alpha) {
    // Rounded outwards, and a partly covered texel gets the full alpha. At one texel per unit,
    // 10.2 to 12.1 fills texels 10, 11 and 12, and two translucent rectangles meeting at 10.5 both
    // paint texel 10.
    const int tx0 = static_cast<int>(std::floor(x0 * sx_)),
              tx1 = static_cast<int>(std::ceil(x1 * sx_));
    const int ty0 = static_cast<int>(std::floor(y0 * sy_)),
              ty1 = static_cast<int>(std::ceil(y1 * sy_));
    for (int y = ty0; y < ty1; ++y) {
        for (int x = tx0; x < tx1; ++x) {
            Blend(x, y, c, alpha);
        }
    }
}

void Canvas::Ring(float cx, float cy, float r0, float r1, Colour c, float alpha) {
    const int tx0 = static_cast<int>((cx - r1) * sx_) - 1,
              tx1 = static_cast<int>((cx + r1) * sx_) + 2;
    const int ty0 = static_cast<int>((cy - r1) * sy_) - 1,
              ty1 = static_cast<int>((cy + r1) * sy_) + 2;
    // The size of one texel in logical units on the coarser axis; edges fade over this distance.
    const float soft = 1.0f / std::min(sx_, sy_);
    for (int y = ty0; y < ty1; ++y) {
        for (int x = tx0; x < tx1; ++x) {
            const float lx = (x + 0.5f) / sx_, ly = (y + 0.5f) / sy_;
            const float d = std::hypot(lx - cx, ly - cy);
            // Coverage is 0.5 exactly on a radius and reaches 1 half a texel inside it. The first
            // factor fades the outer edge and the second the inner one.
            const float cover = Clamp01((r1 - d) / soft + 0.5f) * Clamp01((d - r0) / soft + 0.5f);
            Blend(x, y, c, alpha * cover);
        }
    }
}

void Canvas::Disc(float cx, float cy, float r, Colour c, float alpha) {
    // An inner radius of -1 removes the hole: at the centre the inner factor is 1 / soft + 0.5,
    // which is full coverage from half a texel per unit upwards.
    Ring(cx, cy, -1.0f, r, c, alpha);
}

void Canvas::Stroke(float x0, float y0, float x1, float y1, float width, Colour c, uint32_t seed,
                    float alpha) {
    Rng rng(seed);
    // Discs along the line make the stroke; they are drawn into a coverage
    // layer first so overlaps do not darken it.
    const float length = std::hypot(x1 - x0, y1 - y0);
    // Discs sit at most 1.5 texels apart on the finer axis. The added 1 keeps the division by
    // steps valid when both ends are the same point.
    const int steps = static_cast<int>(length * std::max(sx_, sy_) / 1.5f) + 1;
    // Room for the largest disc radius, half the width, plus the jitter of 0.15 of the width.
    const float pad = width + 2.0f;
    const int tx0 = static_cast<int>((std::min(x0, x1) - pad) * sx_);
    const int ty0 = static_cast<int>((std::min(y0, y1) - pad) * sy_);
    const int tw = static_cast<int>((std::fabs(x1 - x0) + 2 * pad) * sx_) + 2;
    const int th = static_cast<int>((std::fabs(y1 - y0) + 2 * pad) * sy_) + 2;
    std::vector<float> cover(static_cast<size_t>(tw) * th, 0.0f);
    const float soft = 1.0f / std::min(sx_, sy_);
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        // The radius swells towards the middle: a width of 10 gives 2 at the ends and 5 halfway.
        const float w = width * (0.4f + 0.6f * std::sin(3.14159265f * t)) * 0.5f;
        const float cx = x0 + (x1 - x0) * t + rng.Uniform(-0.15f, 0.15f) * width;
        const float cy = y0 + (y1 - y0) * t + rng.Uniform(-0.15f, 0.15f) * width;
        const int bx0 = static_cast<int>((cx - w) * sx_) - 1,
                  bx1 = static_cast<int>((cx + w) * sx_) + 2;
        const int by0 = static_cast<int>((cy - w) * sy_) - 1,
                  by1 = static_cast<int>((cy + w) * sy_) + 2;
        for (int y = by0; y < by1; ++y) {
            for (int x = bx0; x < bx1; ++x) {
                const int lx = x - tx0, ly = y - ty0;
                if (lx < 0 || ly < 0 || lx >= tw || ly >= th) {
                    continue;
                }
                const float d = std::hypot((x + 0.5f) / sx_ - cx, (y + 0.5f) / sy_ - cy);
                float& k = cover[static_cast<size_t>(ly) * tw + lx];
                // Taking the maximum keeps overlapping discs from adding up, and the layer is
                // blended only once below, so a translucent stroke stays even.
                k = std::max(k, Clamp01((w - d) / soft + 0.5f));
            }
        }
    }
    for (int y = 0; y < th; ++y) {
        for (int x = 0; x < tw; ++x) {
            Blend(tx0 + x, ty0 + y, c, alpha * cover[static_cast<size_t>(y) * tw + x]);
        }
    }
}

// scale is logical units per mask pixel and must not be zero. The returned box has the exact,
// unrounded edges of the whole mask, including any empty margin around the letters.
Canvas::Box Canvas::DrawMask(const Mask& mask, float left, float top, float scale, Colour c,
                             float alpha) {
    const float right = left + mask.width * scale, bottom = top + mask.height * scale;
    const int tx0 = static_cast<int>(std::floor(left * sx_)),
              tx1 = static_cast<int>(std::ceil(right * sx_));
    const int ty0 = static_cast<int>(std::floor(top * sy_)),
              ty1 = static_cast<int>(std::ceil(bottom * sy_));
    // Each texel averages 4 x 4 samples of the mask, so shrunk text stays smooth.
    constexpr int kSamples = 4;
    for (int y = ty0; y < ty1; ++y) {
        for (int x = tx0; x < tx1; ++x) {
            float sum = 0.0f;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float lx = (x + (sx + 0.5f) / kSamples) / sx_;
                    const float ly = (y + (sy + 0.5f) / kSamples) / sy_;
                    // floor matters left of the mask: -0.3 becomes -1 and is rejected, where a
                    // plain cast would give 0 and smear the first column outwards.
                    const int mx = static_cast<int>(std::floor((lx - left) / scale));
                    const int my = static_cast<int>(std::floor((ly - top) / scale));
                    if (mx >= 0 && my >= 0 && mx < mask.width && my < mask.height) {
                        sum += mask.alpha[static_cast<size_t>(my) * mask.width + mx];
                    }
                }
            }
            // Samples that missed the mask still count in the 16, so edges fade: 4 full samples
            // give a quarter of alpha.
            Blend(x, y, c, alpha * sum / (kSamples * kSamples));
        }
    }
    return {left, top, right, bottom};
}

Canvas::Box Canvas::Text(TTF_Font* font, const std::string& text, float cx, float cy, float height,
                         Colour c, float alpha) {
    const Mask mask = RenderText(font, text);
    if (mask.height == 0) {
        return {cx, cy, cx, cy};
    }
    // height is that of the whole rendered line and not of its visible letters; TextInBox is the
    // one that measures the ink.
    const float scale = height / mask.height;
    return DrawMask(mask, cx - mask.width * scale * 0.5f, cy - height * 0.5f, scale, c, alpha);
}

Canvas::Box Canvas::TextAt(TTF_Font* font, const std::string& text, float x, float top,
                           float height, Colour c) {
    const Mask mask = RenderText(font, text);
    if (mask.height == 0) {
        return {x, top, x, top};
    }
    return DrawMask(mask, x, top, height / mask.height, c, 1.0f);
}

Canvas::Box Canvas::TextInBox(TTF_Font* font, const std::string& text, Box box, float maxHeight,
                              Colour c) {
    const Mask mask = RenderText(font, text);
    // The inked part of the rendered text.
    int x0 = mask.width, y0 = mask.height, x1 = -1, y1 = -1;
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            // The threshold skips nearly invisible edge pixels: an 8-bit alpha of 5 is ignored and
            // 6 counts.
            if (mask.alpha[static_cast<size_t>(y) * mask.width + x] > 0.02f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    // True when no pixel counted, which includes a failed render with an empty mask. Nothing is
    // drawn then, and the box comes back unchanged.
    if (x1 < x0) {
        return box;
    }
    const float inkW = static_cast<float>(x1 - x0 + 1), inkH = static_cast<float>(y1 - y0 + 1);
    // The tightest limit wins: ink of 200 x 40 in a box of 100 x 30 with maxHeight 24 gives 0.5,
    // 0.75 and 0.6, so the scale is 0.5.
    const float scale =
        std::min({(box.right - box.left) / inkW, (box.bottom - box.top) / inkH, maxHeight / inkH});
    const float cx = (box.left + box.right) * 0.5f, cy = (box.top + box.bottom) * 0.5f;
    // Shifts the mask so that the centre of the ink, not of the mask, falls on the centre of the
    // box. With x0 = 10, inkW = 200, scale 0.5 and cx = 50, left is -5 and the ink covers 0 to
    // 100.
    const float left = cx - (x0 + inkW * 0.5f) * scale;
    const float top = cy - (y0 + inkH * 0.5f) * scale;
    DrawMask(mask, left, top, scale, c, 1.0f);
    return {cx - inkW * scale * 0.5f, cy - inkH * scale * 0.5f, cx + inkW * scale * 0.5f,
            cy + inkH * scale * 0.5f};
}

bool Canvas::SavePng(const std::string& path) const {
    std::vector<uint8_t> out(static_cast<size_t>(width_) * height_ * 4);
    for (size_t i = 0; i < out.size(); i += 4) {
        float a = rgba_[i + 3];
        // Hard alpha: the renderer keeps a pixel only from 143 up.
        if (a < 0.4f) {
            // Colour is zeroed along with alpha, so dropped texels leave no stray colour in the
            // file.
            out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
            continue;
        }
        // Kept texels are lifted to the renderer's limit: an alpha of 0.5 would be saved as 128
        // and vanish, so it becomes 143, while 0.8 stays at 204.
        a = std::max(a, 143.0f / 255.0f);
        for (int k = 0; k < 3; ++k) {
            out[i + k] = static_cast<uint8_t>(std::lround(Clamp01(rgba_[i + k]) * 255.0f));
        }
        out[i + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
    }
    return stbi_write_png(path.c_str(), width_, height_, 4, out.data(), width_ * 4) != 0;
}

}  // namespace menu_art
