// Generates the front end's art: the 17 menu buttons (an "Idle" and an
// "Over" look each, with their animation sets), the menu backgrounds and
// panels, the dialog and the two splash screens, all lettered
// in the game font; then adds their names to the asset lists.
//
// Build and run from the repository root:
//   cmake --build build --target menu_art && build/tools/art/menu/menu_art
// The output is committed; run it again only after changing this tool or the
// menus' hit boxes.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/art/menu/Canvas.h"
#include "tools/art/menu/LabelRegions.h"

namespace fs = std::filesystem;
using namespace menu_art;

namespace {

// Set once in main before anything is drawn; the output paths are all built on it.
fs::path gRoot;
TTF_Font* gRegular = nullptr;
TTF_Font* gBold = nullptr;

// The game font, or the fallback the game itself would use.
TTF_Font* OpenFont(std::initializer_list<const char*> paths) {
    // The first path that opens wins. 160 is only the size the glyphs are opened at, as each
    // drawing call gives its own height in logical units. The caller closes the font, and gets
    // null if no path opens.
    for (const char* path : paths) {
        if (TTF_Font* font = TTF_OpenFont(path, 160)) {
            std::printf("font %s\n", path);
            return font;
        }
    }
    return nullptr;
}

void Save(const Canvas& canvas, const std::string& name) {
    const fs::path path = gRoot / "Assets" / "Art" / name;
    // A failed image ends the whole run. The asset lists are written last, so they are still
    // untouched at that point.
    if (!canvas.SavePng(path.string())) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        std::exit(1);
    }
    std::printf("wrote Assets/Art/%s (%dx%d)\n", name.c_str(), canvas.Width(), canvas.Height());
}

// Replaces the whole file, so callers must pass its complete contents. Binary mode keeps the line
// ends as plain "\n" on every platform.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    std::printf("wrote %s\n", fs::relative(path, gRoot).c_str());
}

// Picks a power of two from 64 to 1024, stepping up when the wanted size passes about 1.414 times
// the current one. For 316 pixels it goes 64, 128, 256 and stops, since 256 * 1.414 is about 362;
// 400 pixels would give 512.
int PowerOfTwoNear(float pixels) {
    int size = 64;
    while (size < 1024 && size * 1.414f < pixels) {
        size *= 2;
    }
    return size;
}

// ---------------------------------------------------------------- buttons

struct ButtonArt {
    MenuButton button;
    const char* label;
};

// Menu_Back and Menu_Pause carry the same word but get separate textures, because each has its own
// layouts and so its own safe region. The order here is also the order in which new sets join the
// animation list.
const ButtonArt kButtons[] = {
    {MenuButton::yes, "Yes"},
    {MenuButton::no, "No"},
    {MenuButton::Main_Menu, "Main menu"},
    {MenuButton::Menu_Back, "Back"},
    {MenuButton::Menu_Next, "Next"},
    {MenuButton::Menu_Play, "Play"},
    {MenuButton::Menu_Tutorial, "Tutorial"},
    {MenuButton::Menu_Options, "Options"},
    {MenuButton::Menu_Credits, "Credits"},
    {MenuButton::Menu_Quit, "Quit"},
    {MenuButton::Toggle, "Window / full screen"},
    {MenuButton::Menu_1920x1080, "1920 x 1080"},
    {MenuButton::Menu_1680x1050, "1680 x 1050"},
    {MenuButton::Menu_1360x768, "1360 x 768"},
    {MenuButton::Mute, "Sound on / off"},
    {MenuButton::Menu_Pause, "Back"},
    {MenuButton::Pause_Resume, "Resume"},
};

// Draws both looks of one button at the size and shape PlaceButton reports, keeping the lettering
// inside the safe region, then writes the animation set that names the two images.
void MakeButton(const ButtonArt& art) {
    const std::string name = ButtonName(art.button);
    const ButtonPlacement place = PlaceButton(art.button);
    // The hit boxes of the button's various showings have no area in common, so no label position
    // would work everywhere. Stopping here makes a layout change that causes this visible at once.
    if (place.safe.Empty()) {
        std::fprintf(stderr, "%s: no place is clickable everywhere\n", name.c_str());
        std::exit(1);
    }
    const int width = PowerOfTwoNear(place.widestPixels);
    const int height = PowerOfTwoNear(place.tallestPixels);
    // Logical units keep the letters' shape on a typical screen.
    const float lh = 100.0f, lw = 100.0f * place.aspect;
    const Region& s = place.safe;
    // The margins are a share of the safe region, not of the texture. With an aspect of 3 and u
    // from 0.1 to 0.9, the region is 240 units wide, mx is 16.8 and the label runs from 46.8 to
    // 253.2.
    const float mx = (s.u1 - s.u0) * lw * 0.07f, my = (s.v1 - s.v0) * lh * 0.08f;
    const Canvas::Box label{s.u0 * lw + mx, s.v0 * lh + my, s.u1 * lw - mx, s.v1 * lh - my};
    // The top of the label for the letters, the rest for the "Over" stroke.
    const float split = label.top + (label.bottom - label.top) * 0.76f;
    const Canvas::Box letters{label.left, label.top, label.right, split};
    const float maxHeight = (label.bottom - label.top) * 0.76f;

    // Both looks use the same letter box and height limit, so the word keeps its place and size
    // when the button changes look. The strip for the stroke is left free in the idle image too.
    for (bool over : {false, true}) {
        Canvas c(width, height, lw, lh);
        const Canvas::Box ink =
            c.TextInBox(gBold, art.label, letters, maxHeight, over ? kRed : kInk);
        if (over) {
            const float y = split + (label.bottom - split) * 0.5f;
            // The stroke takes half the strip at most, and less under small lettering: with a
            // strip of 19.2 and ink 60 high it is min(9.6, 8.4) = 8.4.
            const float stroke =
                std::min((label.bottom - split) * 0.5f, (ink.bottom - ink.top) * 0.14f);
            // The seed depends on the button, so strokes differ between buttons but come out the
            // same on each run.
            c.Stroke(ink.left, y, ink.right, y, stroke, kInk, 17 + static_cast<int>(art.button));
        }
        Save(c, "Button_" + name + (over ? "_Over.png" : "_Idle.png"));
    }
    std::ostringstream set;
    // The looks and file names must match those passed to Save above, and the width and height are
    // those of the saved textures.
    for (const char* look : {"Idle", "Over"}) {
        set << look << " 1 1000 1 " << width << " " << height << " 1 1 Assets/Art/Button_" << name
            << "_" << look << ".png\n";
    }
    WriteText(gRoot / "Assets" / "Animations" / (name + ".txt"), name + " 2\n" + set.str());
}

// ------------------------------------------------------------ backgrounds

// Full-screen images fill the band, about 1.43 times as wide as high on
// the screen; 1430 x 1000 units across the texture.
constexpr float kW = 1430.0f, kH = 1000.0f;

// The texture is square but the units are not: a texel is about 1.4 units wide and 0.98 high.
// Shapes drawn in units regain their proportions when the image is stretched over the band.
Canvas Screen(uint32_t seed, Colour base = kPaper) {
    Canvas c(1024, 1024, kW, kH);
    c.Paper(base, seed);
    return c;
}

// A band across the top in a colour of its own, with the screen's title.
void Header(Canvas& c, Colour band, const std::string& title, uint32_t seed) {
    c.Rect(0, 0, kW, 170, band);
    // Drawn after the band and slightly tilted, so that ink covers the band's straight lower edge
    // at 170.
    c.Stroke(0, 172, kW, 168, 9, kInk, seed);
    c.TextInBox(gBold, title, {80, 28, kW - 80, 140}, 110, kPaper);
}

void MainMenuImage() {
    Canvas c = Screen(101);
    // The column the buttons stand in.
    c.Rect(922, 0, kW, kH, {kPaper.r * 0.93f, kPaper.g * 0.92f, kPaper.b * 0.9f});
    // Covers the left edge of the darker column, so it has to follow the rectangle.
    c.Stroke(922, 20, 926, 980, 10, kInk, 102);
    c.TextInBox(gBold, "Quillfen", {60, 90, 860, 300}, 240, kInk);
    c.Stroke(120, 330, 800, 318, 14, kRed, 103);
    c.TextInBox(gRegular, "Every shot lands on the beat", {90, 350, 830, 420}, 60, kInk);
    // Rings of sound around a red beat, crossed by a quill.
    const float cx = 0.30f * kW, cy = 680;
    for (int i = 0; i < 3; ++i) {
        // The radii are 150, 205 and 260, while the rings thin from 10 units to 8 and 6 and fade
        // from 0.9 to 0.7 and 0.5.
        const float r = 150 + 55 * i;
        c.Ring(cx, cy, r - 5 + i, r + 5 - i, kInk, 0.9f - 0.2f * i);
    }
    c.Disc(cx, cy, 110, kRed);
    c.Stroke(cx - 250, cy + 250, cx + 230, cy - 260, 16, kInk, 104);
    for (int i = 0; i < 12; ++i) {
        const float t = 0.35f + 0.05f * i;
        // A point on the quill's shaft: 480 and 510 are the shaft's full extents (250 + 230 and
        // 250 + 260), so t = 0 is its lower end and t = 1 its tip. The barbs sit from t = 0.35 to
        // 0.9 and shorten sideways from 55 units to 33.
        const float sx = cx - 250 + 480 * t, sy = cy + 250 - 510 * t;
        c.Stroke(sx, sy, sx + 55 - 2 * i, sy + 20 + i, 6, kInk, 110 + i);
    }
    Save(c, "UI_Main-Menu.png");
}

struct TutorialRow {
    const char* action;
    const char* keys;
    const char* pad;
};

// Draws and saves one page. `page` counts from 0, while the file name and the counter show page +
// 1; the total of 3 is fixed in the counter's text.
void TutorialPage(int page, const char* title, const std::vector<TutorialRow>& rows,
                  const char* note) {
    Canvas c = Screen(120 + page);
    c.Rect(0, 0, kW, 170, kNavy);
    c.Stroke(0, 172, kW, 168, 9, kInk, 130 + page);
    // The title stops at kW - 300 to leave room for the page counter, which starts at kW - 260.
    // That is why Header, whose title spans the full width, is not used here.
    c.TextInBox(gBold, title, {80, 28, kW - 300, 140}, 110, kPaper);
    c.TextInBox(gBold, std::to_string(page + 1) + " / 3", {kW - 260, 40, kW - 60, 130}, 80, kPaper);
    float y = 230;
    for (const TutorialRow& row : rows) {
        c.TextAt(gBold, row.action, 110, y, 64, kRed);
        c.TextAt(gRegular, row.keys, 520, y, 58, kInk);
        c.TextAt(gRegular, row.pad, 520, y + 66, 50, {0.3f, 0.33f, 0.42f});
        // A row's second line ends 116 units down (66 + 50), which leaves 34 before the next row.
        y += 150;
    }
    // After the loop y is just below the last row: with two rows the note starts at 530. A null
    // note is skipped.
    if (note) {
        c.TextInBox(gRegular, note, {110, y, kW - 110, y + 60}, 52, kInk);
    }
    Save(c, "UI_tutorial_screen_" + std::to_string(page + 1) + ".png");
}

// A further page would also need its file name in main's texture list and a new total in
// TutorialPage.
void TutorialImages() {
    TutorialPage(0, "How to play: moving",
                 {{"Move", "W A S D or the arrow keys", "Pad: left stick"},
                  {"Aim", "Mouse", "Pad: right stick"}},
                 "The arena is one screen: keep moving and keep your aim on them.");
    TutorialPage(1, "How to play: the beat",
                 {{"Shoot", "Left mouse button or Space", "Pad: right trigger"},
                  {"Power-ups", "Pick up the coloured drops", "Two colours make a shot pattern"}},
                 "Shots land on the beat of the music: fire in time with it.");
    TutorialPage(2, "How to play: the waves",
                 {{"Pause", "P (press again to resume)", "Pad: START"},
                  {"Quit", "Escape, or close the window",
                   "Skip the splash screens: Space, Return or a click"}},
                 "Survive the named waves of enemies, twenty-six in all.");
}

void OptionsImages() {
    Canvas c = Screen(140);
    Header(c, kRed, "Options", 141);
    c.Stroke(760, 240, 764, 940, 6, kInk, 142, 0.6f);
    Save(c, "UI_Options-Menu.png");

    // The heading over the screen sizes; the panel is drawn over the buttons,
    // so everything below the heading stays clear.
    Canvas panel(512, 256, 0.4f * kW, 0.3f * kH);
    const float w = panel.LogicalWidth();
    // The panel gets no Paper or Fill, which would hide the buttons beneath it.
    panel.TextInBox(gBold, "Screen size", {20, 14, w - 20, 88}, 74, kInk);
    panel.Stroke(60, 104, w - 60, 100, 8, kRed, 143);
    Save(panel, "UI_resolutions_0.png");
}

void CreditsImage() {
    Canvas c = Screen(150);
    c.Rect(0, 200, 70, kH, kNavy);
    c.TextInBox(gBold, "Quillfen", {110, 40, 900, 190}, 150, kInk);
    c.TextAt(gRegular, "Made by the Quillfen team", 120, 200, 62, kRed);
    // Each line carries its own y, so inserting one means moving those below it by hand.
    const std::pair<const char*, float> lines[] = {
        {"Font", 285},
        {"Cabin Sketch: SIL Open Font License 1.1", 340},
        {"(DejaVu Sans where it is missing: DejaVu Fonts License)", 385},
        {"Built with", 445},
        {"SDL2 and SDL2_ttf: zlib License", 500},
        {"FreeType (FreeType License) and HarfBuzz (MIT License), in SDL2_ttf", 545},
        {"libepoxy and GLM: MIT License", 590},
        {"TinyXML-2: zlib License", 635},
        {"stb_image and stb_vorbis: public domain (or MIT License)", 680},
    };
    for (const auto& [text, y] : lines) {
        // Headings are recognised by their text, so renaming one in the table means renaming it
        // here, or it is drawn as an ordinary entry. The std::string makes this compare characters
        // instead of pointers.
        const bool heading = std::string(text) == "Font" || std::string(text) == "Built with";
        c.TextAt(heading ? gBold : gRegular, text, heading ? 120 : 150, y, heading ? 56 : 46,
                 heading ? kRed : kInk);
    }
    Save(c, "UI_Credits.png");
}

void PauseImage() {
    // This image reaches a tenth past every edge: 1.2 bands each way.
    Canvas c(1024, 1024, 1.2f * kW, 1.2f * kH);
    c.Paper(kNavy, 160, 0.05f);
    // These turn band fractions into canvas units, allowing for the tenth that lies outside: x(0)
    // is 143, x(1) is 1573, and the sheet's left edge x(0.22) is 457.6.
    auto x = [](float u) { return (u + 0.1f) * kW; };
    auto y = [](float v) { return (v + 0.1f) * kH; };
    c.Paper(kPaper, 163, 0.035f, {x(0.22f), y(0.12f), x(0.78f), y(0.9f)});
    c.Stroke(x(0.22f), y(0.12f), x(0.78f), y(0.12f), 10, kInk, 161);
    c.Stroke(x(0.22f), y(0.9f), x(0.78f), y(0.9f), 10, kInk, 162);
    c.TextInBox(gBold, "Paused", {x(0.3f), y(0.15f), x(0.7f), y(0.3f)}, 120, kInk);
    Save(c, "UI_Pause.png");
}

void ContinueImage() {
    Canvas c = Screen(170, kRed);
    // The sheet goes over the red background, from 286 to 1144 across and 120 to 920 down. The
    // lettering has to come after it and stay within it.
    c.Paper(kPaper, 172, 0.035f, {0.2f * kW, 0.12f * kH, 0.8f * kW, 0.92f * kH});
    c.Stroke(0.2f * kW, 0.12f * kH, 0.8f * kW, 0.12f * kH, 10, kInk, 171);
    c.TextInBox(gBold, "All twenty-six waves cleared!",
                {0.24f * kW, 0.17f * kH, 0.76f * kW, 0.3f * kH}, 110, kInk);
    // The two lines are centred 70 units apart and are 64 high, so their cells do not touch.
    c.Text(gRegular, "Play on into the next cycle of waves,", 0.5f * kW, 0.41f * kH, 64, kInk);
    c.Text(gRegular, "or go back to the main menu.", 0.5f * kW, 0.48f * kH, 64, kInk);
    Save(c, "UI_continue_menu.png");
}

void DialogImage() {
    // The panel spans half the band each way.
    Canvas c(512, 512, 0.5f * kW, 0.5f * kH);
    // The canvas is 715 x 500 units. The answers have button textures of their own, so only the
    // question is lettered here.
    const float w = c.LogicalWidth(), h = c.LogicalHeight();
    c.Paper(kPaper, 180);
    c.Rect(0, 20, w, 80, kRed);
    c.Stroke(8, 8, w - 8, 8, 12, kInk, 181);
    c.Stroke(8, h - 8, w - 8, h - 8, 12, kInk, 182);
    c.Rect(0, 0, 10, h, kInk);
    c.Rect(w - 10, 0, w, h, kInk);
    c.TextInBox(gBold, "Are you sure?", {60, 130, w - 60, 250}, 110, kInk);
    Save(c, "are_you_sure.png");
}

void SplashImages() {
    // The splash objects are 1024 x 768 units on the screen.
    Canvas ostra(1024, 1024, 1024, 768);
    ostra.Fill({10 / 255.0f, 10 / 255.0f, 16 / 255.0f});
    for (int k = 0; k < 9; ++k) {
        // Nine rays fan out from 27 to 153 degrees in steps of 15.75; k = 4 points straight up.
        // The sine is subtracted below because y runs down.
        const float a = 3.14159265f * (0.15f + 0.7f * k / 8);
        ostra.Stroke(512, 400, 512 + 200 * std::cos(a), 400 - 200 * std::sin(a), 20, kPaper,
                     20 + k);
    }
    ostra.Ring(512, 400, 200, 214, kPaper);
    // Hides the lower half of the ring, so it must use the same colour as the Fill. It must also
    // come before the disc, which reaches down to 426 and would be cut off.
    ostra.Rect(0, 402, 1024, 768, {10 / 255.0f, 10 / 255.0f, 16 / 255.0f});
    ostra.Disc(512, 400, 26, kRed);
    ostra.TextInBox(gBold, "Ostra", {300, 470, 724, 620}, 150, kPaper);
    Save(ostra, "OstraSplash.png");

    Canvas team(1024, 1024, 1024, 768);
    team.Paper(kPaper, 12);
    team.Stroke(160, 250, 860, 220, 30, kInk, 5);
    team.TextInBox(gBold, "Quillfen", {180, 270, 844, 470}, 200, kInk);
    team.Stroke(300, 490, 720, 500, 10, kRed, 6);
    team.TextInBox(gRegular, "made by the Quillfen team", {260, 520, 764, 590}, 60, kInk);
    Save(team, "TeamSplash.png");
}

// ------------------------------------------------------------ asset lists

// Adds the names the list lacks, keeping what other parts of the game put there.
void AddToTextureList(const std::vector<std::string>& names) {
    const fs::path path = gRoot / "Assets" / "Assets.txt";
    std::ifstream in(path);
    std::vector<std::string> list;
    // Names are split at white space, so none may contain a space. The list is read to the end
    // before WriteText replaces the same file.
    for (std::string name; in >> name;) {
        list.push_back(name);
    }
    std::string text;
    for (const std::string& name : list) {
        text += name + "\n";
    }
    for (const std::string& name : names) {
        // Only names absent from the file are appended, so a second run adds nothing. The check
        // does not look at names added in this call, so the caller must pass each name once.
        if (std::find(list.begin(), list.end(), name) == list.end()) {
            text += name + "\n";
        }
    }
    WriteText(path, text);
}

void AddToAnimationList(const std::vector<std::string>& names) {
    const fs::path path = gRoot / "Assets" / "Animations.txt";
    std::ifstream in(path);
    // Stays 0 if the file cannot be opened, which gives an empty list.
    int count = 0;
    in >> count;
    std::vector<std::string> list;
    // Reads no more names than the first line promises, and fewer if the file ends early. Text
    // after the counted names is not carried over.
    for (std::string name; static_cast<int>(list.size()) < count && in >> name;) {
        list.push_back(name);
    }
    for (const std::string& name : names) {
        if (std::find(list.begin(), list.end(), name) == list.end()) {
            list.push_back(name);
        }
    }
    // The count has to be taken after the additions: three old names and two new ones give 5.
    std::string text = std::to_string(list.size()) + "\n";
    for (const std::string& name : list) {
        text += name + "\n";
    }
    WriteText(path, text);
}

}  // namespace

int main(int argc, char** argv) {
    // stb's global setting, which must be in place before the first Save. A higher level costs
    // time and gives smaller files; the pixels are the same.
    stbi_write_png_compression_level = 9;
    gRoot = argc > 1 ? fs::path(argv[1]) : fs::current_path();
    // The existing texture list serves as the sign that this is the right folder, so the tool will
    // not start in a tree without one.
    if (!fs::exists(gRoot / "Assets" / "Assets.txt")) {
        std::fprintf(stderr, "run from the repository root (or give it as the argument)\n");
        return 1;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "SDL_ttf: %s\n", TTF_GetError());
        return 1;
    }
    gRegular = OpenFont({"/usr/share/fonts/truetype/cabinsketch/CabinSketch-Regular.ttf",
                         "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
    gBold = OpenFont({"/usr/share/fonts/truetype/cabinsketch/CabinSketch-Bold.ttf",
                      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
    if (!gRegular || !gBold) {
        std::fprintf(stderr, "no font\n");
        return 1;
    }

    std::vector<std::string> sets;
    for (const ButtonArt& art : kButtons) {
        MakeButton(art);
        // Must be the same file name that MakeButton gives the set.
        sets.push_back(std::string(ButtonName(art.button)) + ".txt");
    }
    MainMenuImage();
    TutorialImages();
    OptionsImages();
    CreditsImage();
    PauseImage();
    ContinueImage();
    DialogImage();
    SplashImages();

    // Button textures are not listed here; their paths stand in the animation sets that the next
    // call registers.
    AddToTextureList({"OstraSplash.png", "TeamSplash.png", "UI_Main-Menu.png",
                      "UI_tutorial_screen_1.png", "UI_tutorial_screen_2.png",
                      "UI_tutorial_screen_3.png", "UI_resolutions_0.png", "UI_Options-Menu.png",
                      "UI_Credits.png", "UI_Pause.png", "UI_continue_menu.png",
                      "are_you_sure.png"});
    AddToAnimationList(sets);

    // Fonts must be closed while SDL_ttf is still initialised, so before TTF_Quit.
    TTF_CloseFont(gRegular);
    TTF_CloseFont(gBold);
    TTF_Quit();
    return 0;
}
