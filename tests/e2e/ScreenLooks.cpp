#include "tests/e2e/ScreenLooks.h"

#include <algorithm>
#include <string>
#include <vector>

namespace e2e {

bool Navy(Rgb c) {
    return c.b >= c.r + 5 && c.b * 10 >= c.r * 13 && c.r < 100;
}
bool Paper(Rgb c) {
    return c.r > 45 && c.g > 40 && c.r >= c.b + 5 && c.r < 2 * c.g;
}
bool Red(Rgb c) {
    return c.r >= 30 && c.r >= 2 * c.g && c.r >= 2 * c.b;
}
bool Dark(Rgb c) {
    return c.r < 35 && c.g < 35 && c.b < 40;
}
bool Cream(Rgb c) {
    return c.r > 150 && c.g > 140 && c.b > 100;
}

namespace {
// The health bar's panel, moss green however dim, with its green leaves.
bool Moss(Rgb c) {
    return c.g > c.r && c.g > c.b;
}
bool NavyOrDark(Rgb c) {
    return Navy(c) || Dark(c);
}
bool LitPaper(Rgb c) {
    return Paper(c) && c.r + c.g + c.b > 300;
}
}  // namespace

double ScreenLooks::BandInkShare(double u0, double u1, double v0, double v1) const {
    std::vector<int> brightness;
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 8; ++j) {
            const Rgb c = ColourAt(
                shot_, geometry_.FromBand(u0 + (u1 - u0) * i / 39, v0 + (v1 - v0) * j / 7));
            brightness.push_back(c.r + c.g + c.b);
        }
    }
    std::vector<int> sorted = brightness;
    std::sort(sorted.begin(), sorted.end());
    const int paper = sorted[sorted.size() * 8 / 10];
    const auto dark = std::count_if(brightness.begin(), brightness.end(),
                                    [&](int b) { return b * 10 < paper * 6; });
    return static_cast<double>(dark) / static_cast<double>(brightness.size());
}

std::vector<bool> ScreenLooks::TargetLetters(int x0, int x1, int y0, int y1, int& columns) const {
    columns = x1 >= x0 ? (x1 - x0) / 2 + 1 : 0;
    std::vector<int> brightness;
    for (int y = y0; y <= y1; y += 2) {
        for (int x = x0; x <= x1; x += 2) {
            const Rgb c = ColourAt(shot_, geometry_.FromTarget(x, y));
            brightness.push_back(c.r + c.g + c.b);
        }
    }
    std::vector<bool> letters(brightness.size());
    if (brightness.empty()) {
        return letters;
    }
    std::vector<int> sorted = brightness;
    std::sort(sorted.begin(), sorted.end());
    const int paper = sorted[sorted.size() * 9 / 10];
    for (size_t i = 0; i < brightness.size(); ++i) {
        letters[i] = brightness[i] * 10 < paper * 6;
    }
    return letters;
}

double ScreenLooks::TargetInkShare(int x0, int x1, int y0, int y1) const {
    int columns = 0;
    const std::vector<bool> letters = TargetLetters(x0, x1, y0, y1, columns);
    if (letters.empty()) {
        return 0.0;
    }
    return static_cast<double>(std::count(letters.begin(), letters.end(), true)) /
           static_cast<double>(letters.size());
}

int ScreenLooks::TargetInkRightEnd(int x0, int x1, int y0, int y1) const {
    int columns = 0;
    const std::vector<bool> letters = TargetLetters(x0, x1, y0, y1, columns);
    const size_t rows = columns ? letters.size() / static_cast<size_t>(columns) : 0;
    int end = x0;
    for (int i = 0; i < columns; ++i) {
        int dark = 0;
        for (size_t j = 0; j < rows; ++j) {
            dark += letters[j * static_cast<size_t>(columns) + static_cast<size_t>(i)];
        }
        // A stroke, not a speck of the paper's grain.
        if (dark >= 2) {
            end = x0 + 2 * i;
        }
    }
    return end;
}

Rgb ScreenLooks::Band(double u, double v) const {
    return MeanAround(shot_, geometry_.FromBand(u, v), 3);
}

Rgb ScreenLooks::Design(float x, float y) const {
    return MeanAround(shot_, geometry_.FromDesign({x, y}), 3);
}

// A navy sheet with a cream stroke and a red one under the middle.
bool ScreenLooks::Loading() const {
    return Navy(Band(0.1, 0.1)) && Navy(Band(0.9, 0.12)) && Navy(Band(0.1, 0.9)) &&
           BandShare(0.47, 0.53, 0.66, 0.72, Cream) > 0.05 &&
           BandShare(0.47, 0.53, 0.755, 0.805, Red) > 0.04;
}

// A red sun on a dark sky.
bool ScreenLooks::FirstSplash() const {
    return Red(Design(512, 368)) && Dark(Design(100, 120)) && Dark(Design(930, 700));
}

// Paper, with a thick ink stroke over the title.
bool ScreenLooks::SecondSplash() const {
    return Paper(Design(100, 120)) && Paper(Design(930, 700)) &&
           DesignShare(490, 530, 522, 544, [](Rgb c) { return c.r + c.g + c.b < 200; }) > 0.3;
}

// Paper, and the red beat left of the middle.
bool ScreenLooks::MainMenu() const {
    return Red(Band(0.258, 0.62)) && Paper(Band(0.03, 0.05));
}

// A navy title band over paper. The pages differ in the length of their
// second row: page 2's red "Power-ups", page 3's long grey note ("Skip the
// splash screens: ..."), page 1's short "Aim" and "Pad: right stick".
int ScreenLooks::TutorialPage() const {
    if (!Navy(Band(0.03, 0.05)) || !Paper(Band(0.03, 0.5))) {
        return 0;
    }
    const bool redWord = BandShare(0.19, 0.25, 0.40, 0.425, Red) > 0.04;
    const bool middleNote = BandInkShare(0.62, 0.75, 0.455, 0.485) > 0.04;
    const bool longNote = BandInkShare(0.83, 0.93, 0.455, 0.485) > 0.04;
    if (redWord && middleNote && !longNote) {
        return 2;
    }
    if (!redWord && longNote) {
        return 3;
    }
    if (!redWord && !middleNote) {
        return 1;
    }
    return 0;
}

// A red title band over paper.
bool ScreenLooks::Options() const {
    return Red(Band(0.03, 0.05)) && Paper(Band(0.03, 0.5));
}

// Paper with a navy band down the left side.
bool ScreenLooks::Credits() const {
    return Paper(Band(0.03, 0.05)) && Navy(Band(0.03, 0.5));
}

// A paper sheet on navy.
bool ScreenLooks::Pause() const {
    return Navy(Band(0.03, 0.05)) && Navy(Band(0.03, 0.5)) && Paper(Band(0.24, 0.45));
}

// A paper sheet on red.
bool ScreenLooks::Continue() const {
    return Red(Band(0.03, 0.05)) && Red(Band(0.03, 0.5)) && Red(Band(0.97, 0.5)) &&
           Paper(Band(0.25, 0.35));
}

// The dialog's red strip across its top.
bool ScreenLooks::Dialog() const {
    return Red(Band(0.5, 0.30));
}

// The moss panel of the health bar and the parchment of the arena (most
// of five places: an enemy may stand on one).
bool ScreenLooks::Arena() const {
    int paper = 0;
    for (auto [x, y] :
         {std::pair{300.0f, 650.0f}, {800, 650}, {300, 150}, {800, 150}, {550, 400}}) {
        paper += Paper(Design(x, y));
    }
    return paper >= 3 && DesignShare(30, 150, 60, 700, Moss) > 0.5;
}

// Night over the whole arena, a crimson stroke and pale letters.
bool ScreenLooks::GameOver() const {
    int dark = 0;
    for (auto [x, y] : {std::pair{250.0f, 650.0f}, {800, 650}, {800, 150}, {250, 150}}) {
        dark += NavyOrDark(Design(x, y));
    }
    return dark >= 3 && DesignShare(470, 560, 460, 500, Red) > 0.1 &&
           DesignShare(300, 720, 370, 400, LitPaper) > 0.05;
}

std::string ScreenLooks::Describe() const {
    std::string out;
    auto add = [&](const char* name, Rgb c) {
        out += std::string(" ") + name + "(" + std::to_string(c.r) + "," + std::to_string(c.g) +
               "," + std::to_string(c.b) + ")";
    };
    add("band top left", Band(0.03, 0.05));
    add("band left", Band(0.03, 0.5));
    add("band beat", Band(0.258, 0.62));
    add("band dialog strip", Band(0.5, 0.30));
    add("design middle", Design(512, 384));
    add("design lower left", Design(100, 120));
    return out;
}

}  // namespace e2e
