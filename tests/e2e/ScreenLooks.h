#pragma once
// What each screen of the game looks like, told from a screenshot by the
// colours of its art (tools/art) at a few places: the loading screen, the
// splash screens, the menus, the arena and the game-over image. The light
// darkens the picture away from its centre, so colours are told apart by
// their proportions.
#include <string>
#include <vector>

#include "tests/e2e/ArenaSight.h"
#include "tests/e2e/ScreenGeometry.h"
#include "tests/e2e/XDisplay.h"

namespace e2e {

bool Navy(Rgb c);
bool Paper(Rgb c);
bool Red(Rgb c);
bool Dark(Rgb c);
bool Cream(Rgb c);

class ScreenLooks {
public:
    ScreenLooks(const Screenshot& shot, const ScreenGeometry& geometry)
        : shot_(shot), geometry_(geometry) {}

    bool Loading() const;
    bool FirstSplash() const;
    bool SecondSplash() const;
    bool MainMenu() const;
    // The tutorial page shown (1 to 3), or 0 when none is.
    int TutorialPage() const;
    bool Options() const;
    bool Credits() const;
    bool Pause() const;
    // The screen after the last wave: carry on, or back to the main menu.
    bool Continue() const;
    bool Dialog() const;
    // The Playing level's frame: the moss panel, the parchment, the inked border.
    bool Arena() const;
    bool GameOver() const;

    // The mean colour around a point of the band (0..1 across, 0..1 down).
    Rgb Band(double u, double v) const;
    Rgb Design(float x, float y) const;
    // The share of sampled points of a band rectangle that pass `test`.
    template <typename Test>
    double BandShare(double u0, double u1, double v0, double v1, Test test) const {
        int n = 0, hits = 0;
        for (int i = 0; i < 40; ++i) {
            for (int j = 0; j < 8; ++j) {
                const Pixel p = geometry_.FromBand(u0 + (u1 - u0) * i / 39, v0 + (v1 - v0) * j / 7);
                hits += test(ColourAt(shot_, p));
                ++n;
            }
        }
        return static_cast<double>(hits) / n;
    }
    // The share of a band rectangle's sampled points that are letters or
    // strokes: much darker than the paper around them (the light falls off
    // across the screen, so no fixed level would do).
    double BandInkShare(double u0, double u1, double v0, double v1) const;
    // The same for a rectangle of design units.
    template <typename Test>
    double DesignShare(float x0, float x1, float y0, float y1, Test test) const {
        int n = 0, hits = 0;
        for (int i = 0; i < 40; ++i) {
            for (int j = 0; j < 10; ++j) {
                const Pixel p =
                    geometry_.FromDesign({x0 + (x1 - x0) * i / 39, y0 + (y1 - y0) * j / 9});
                hits += test(ColourAt(shot_, p));
                ++n;
            }
        }
        return static_cast<double>(hits) / n;
    }
    // The share of every pixel of a rectangle of design units that passes
    // `test` (for thin strokes the samples above could miss).
    template <typename Test>
    double DesignPixelShare(float x0, float x1, float y0, float y1, Test test) const {
        const Pixel a = geometry_.FromDesign({x0, y1}), b = geometry_.FromDesign({x1, y0});
        int n = 0, hits = 0;
        for (int y = a.y; y <= b.y; ++y) {
            for (int x = a.x; x <= b.x; ++x) {
                hits += test(ColourAt(shot_, {x, y}));
                ++n;
            }
        }
        return n ? static_cast<double>(hits) / n : 0.0;
    }
    // The share of a rectangle of the drawing target's pixels (the on-screen
    // messages' place) that is letters: much darker than the brightest tenth
    // of it, the paper under the letters however the light falls.
    double TargetInkShare(int x0, int x1, int y0, int y1) const;
    // The right end of the letters in such a rectangle: the last column of
    // it with letters, or x0 when none has.
    int TargetInkRightEnd(int x0, int x1, int y0, int y1) const;
    // What the colours are at the places the checks look at, for messages.
    std::string Describe() const;

private:
    // Which of every other pixel, row by row, of a rectangle of the drawing
    // target are letters by the measure above; `columns` per row.
    std::vector<bool> TargetLetters(int x0, int x1, int y0, int y1, int& columns) const;

    const Screenshot& shot_;
    const ScreenGeometry& geometry_;
};

}  // namespace e2e
