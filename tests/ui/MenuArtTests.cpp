// The front end's content as the game reads it: every button set with its
// two looks, every image the screens name, listed and on disk, in powers of
// two with hard alpha; each label inside what the player can click wherever
// the button shows.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tests/support/TestContent.h"
#include "ui/MenuLayout.h"

namespace {

const std::filesystem::path kRoot = testing_support::RepositoryRoot();

// Rows run from the top, four bytes to a pixel. An empty rgba is the sign of a failed load, and
// callers check it before they use the pixels.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Unchecked index, so x and y must lie inside the picture. For width 4, the pixel (2, 1) is
    // number 6 and its alpha is byte 6 * 4 + 3 = 27.
    uint8_t Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

Picture Load(const std::string& gamePath) {
    Picture p;
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, which Alpha and the
    // strides of 4 rely on; a file without alpha comes back fully opaque.
    stbi_uc* data = stbi_load((kRoot / gamePath).c_str(), &p.width, &p.height, &channels, 4);
    if (data) {
        p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
        stbi_image_free(data);
    }
    return p;
}

// Splits on whitespace, line breaks included, so a name with a space would become two words. A
// file that can't be opened gives an empty list, not an error.
std::vector<std::string> Words(const std::string& gamePath) {
    std::ifstream in(kRoot / gamePath);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

// n & (n - 1) clears the lowest set bit: 8 & 7 is 0, but 12 & 11 leaves 8. The first test keeps
// out 0, which the bit test would accept.
bool PowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// A button set file: its name, then "Idle" and "Over" with one texture each.
struct ButtonSet {
    std::string name;
    std::vector<std::string> sequences;
    std::vector<std::string> textures;
};

// Each sequence is its name, six words that are skipped, its texture count, then its textures.
// With one texture in each of two sequences, the names sit at words 2 and 11, the textures at 10
// and 19, and the file has 20 words. stoi throws if a count is not a number.
ButtonSet ReadSet(const std::string& file) {
    const std::vector<std::string> w = Words("Assets/Animations/" + file);
    ButtonSet set;
    if (w.size() < 2) {
        return set;
    }
    set.name = w[0];
    size_t i = 2;
    // The bound ensures that the count at i + 7 and one word after it exist, so a file cut short
    // gives a smaller set instead of a read past the end.
    for (int s = 0; s < std::stoi(w[1]) && i + 8 < w.size(); ++s) {
        set.sequences.push_back(w[i]);
        const int textures = std::stoi(w[i + 7]);
        for (int t = 0; t < textures && i + 8 + t < w.size(); ++t) {
            set.textures.push_back(w[i + 8 + t]);
        }
        i += 8 + textures;
    }
    return set;
}

// Relies on the enum running from 0 to kCount - 1 without gaps.
std::vector<MenuButton> AllButtons() {
    std::vector<MenuButton> all;
    for (int i = 0; i < MenuButtons::kCount; ++i) {
        all.push_back(static_cast<MenuButton>(i));
    }
    return all;
}

TEST(MenuArt, EveryButtonHasItsSetListedWithIdleFirstThenOver) {
    const std::vector<std::string> list = Words("Assets/Animations.txt");
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(std::stoul(list[0]), list.size() - 1) << "the count heads the list";
    for (MenuButton button : AllButtons()) {
        const std::string name = ButtonName(button);
        SCOPED_TRACE(name);
        EXPECT_NE(std::find(list.begin(), list.end(), name + ".txt"), list.end());
        const ButtonSet set = ReadSet(name + ".txt");
        EXPECT_EQ(set.name, name);
        EXPECT_EQ(set.sequences, (std::vector<std::string>{"Idle", "Over"}));
        ASSERT_EQ(set.textures.size(), 2u);
        for (const std::string& texture : set.textures) {
            EXPECT_TRUE(std::filesystem::exists(kRoot / texture)) << texture;
        }
    }
}

TEST(MenuArt, TheScreensImagesAreListedAndOnDisk) {
    const std::vector<std::string> list = Words("Assets/Assets.txt");
    for (const char* image :
         {"UI_Main-Menu.png", "UI_tutorial_screen_1.png", "UI_tutorial_screen_2.png",
          "UI_tutorial_screen_3.png", "UI_resolutions_0.png", "UI_Options-Menu.png",
          "UI_Credits.png", "UI_Pause.png", "UI_continue_menu.png", "are_you_sure.png",
          "OstraSplash.png", "TeamSplash.png"}) {
        EXPECT_NE(std::find(list.begin(), list.end(), image), list.end()) << image;
        EXPECT_TRUE(std::filesystem::exists(kRoot / "Assets/Art" / image)) << image;
    }
    // The other direction: an entry that no screen above names must still have its file. This list
    // has no count at its head, so each word is taken as a file name.
    for (const std::string& name : list) {
        EXPECT_TRUE(std::filesystem::exists(kRoot / "Assets/Art" / name)) << name;
    }
}

TEST(MenuArt, ImagesArePowersOfTwoWithHardAlpha) {
    std::vector<std::string> files = {"UI_Main-Menu.png",         "UI_tutorial_screen_1.png",
                                      "UI_tutorial_screen_2.png", "UI_tutorial_screen_3.png",
                                      "UI_resolutions_0.png",     "UI_Options-Menu.png",
                                      "UI_Credits.png",           "UI_Pause.png",
                                      "UI_continue_menu.png",     "are_you_sure.png",
                                      "OstraSplash.png",          "TeamSplash.png"};
    for (MenuButton button : AllButtons()) {
        for (const char* look : {"_Idle.png", "_Over.png"}) {
            files.push_back(std::string("Button_") + ButtonName(button) + look);
        }
    }
    for (const std::string& file : files) {
        const Picture p = Load("Assets/Art/" + file);
        ASSERT_FALSE(p.rgba.empty()) << file;
        EXPECT_TRUE(PowerOfTwo(p.width) && PowerOfTwo(p.height))
            << file << " " << p.width << "x" << p.height;
        int soft = 0;
        for (size_t i = 3; i < p.rgba.size(); i += 4) {
            // An alpha of 0 or of 143 and up passes; 1 to 142 counts as soft.
            soft += p.rgba[i] != 0 && p.rgba[i] < 143;
        }
        EXPECT_EQ(soft, 0) << file;
    }
}

// Cursor units to scene-target pixels: the cursor is drawn as a world object
// centred on the design area. Quads fill the centred band. The lighting pass
// stretches both alike, so the scene target is where they are compared.
struct Size {
    int width, height;
};
// Must keep the order of ButtonLayout::boxes, since the label test uses one index for both.
constexpr Size kSizes[] = {{1024, 768}, {1360, 768}, {1680, 1050}, {1920, 1080}};

struct SceneRect {
    double left, top, right, bottom;
};

// Cursor y grows upward and scene y downward, so yHi gives the top edge. The point (512, 384)
// lands on the scene's centre. The scene's height spans 2 * 672 * tan(30 degrees), about 776
// cursor units, so k is about 0.99 at 768 and 1.39 at 1080.
SceneRect BoxInScene(const HitBox& box, Size s) {
    const double k = s.height / (2.0 * 672.0 * std::tan(M_PI / 6.0));
    return {s.width / 2 + (box.xLo - 512.0) * k, s.height / 2 - (box.yHi - 384.0) * k,
            s.width / 2 + (box.xHi - 512.0) * k, s.height / 2 - (box.yLo - 384.0) * k};
}

SceneRect QuadInScene(const QuadRect& q, Size s) {
    // At 1920 wide offsetX is 448, so the band starts at 224 and is 1472 wide, ending at 1696 with
    // equal margins. At 1024 it is the full width. A quad's fractions are taken of this band
    // across and of the full height down.
    const double offsetX = (s.width - 1024) * 0.5;
    const double left = static_cast<int>(offsetX) / 2;
    const double width = static_cast<int>(s.width - offsetX);
    return {left + q.left * width, q.top * s.height, left + q.right * width, q.bottom * s.height};
}

struct Shown {
    const char* screen;
    const ButtonLayout* layout;
};

// Lists placements, so a button on several screens appears several times. The loops go by
// reference because the addresses kept must be those of the layout tables, not of copies that die
// with the loop.
std::vector<Shown> Everywhere() {
    std::vector<Shown> all;
    for (const auto& b : kMainScreenButtons) {
        all.push_back({"main", &b});
    }
    for (const auto& [menu, name] :
         {std::pair{&kMainSubScreens, "main"}, std::pair{&kPauseSubScreens, "pause"}}) {
        for (const auto& page : menu->tutorial) {
            for (const auto& b : page) {
                all.push_back({name, &b});
            }
        }
        all.push_back({name, &menu->optionsBack});
        all.push_back({name, &menu->creditsBack});
    }
    for (const auto& b : kOptionsButtons) {
        all.push_back({"options", &b});
    }
    for (const auto& b : kPauseRootButtons) {
        all.push_back({"pause root", &b});
    }
    for (const auto& b : kContinueButtons) {
        all.push_back({"continue", &b});
    }
    for (const auto& b : kDialogButtons) {
        all.push_back({"dialog", &b});
    }
    return all;
}

TEST(MenuArt, EveryLabelLiesWhereItCanBeClickedOnEveryScreenAtEverySize) {
    for (MenuButton button : AllButtons()) {
        const std::string name = ButtonName(button);
        for (const char* look : {"_Idle.png", "_Over.png"}) {
            const Picture p = Load("Assets/Art/Button_" + name + look);
            ASSERT_FALSE(p.rgba.empty()) << name << look;
            // The inked part of the texture.
            int x0 = p.width, y0 = p.height, x1 = -1, y1 = -1;
            // x1 and y1 end one past the last inked pixel. The bounds start inside out, so a fully
            // transparent texture leaves x1 at -1 and fails the check below.
            for (int y = 0; y < p.height; ++y) {
                for (int x = 0; x < p.width; ++x) {
                    if (p.Alpha(x, y) != 0) {
                        x0 = std::min(x0, x);
                        y0 = std::min(y0, y);
                        x1 = std::max(x1, x + 1);
                        y1 = std::max(y1, y + 1);
                    }
                }
            }
            ASSERT_GT(x1, x0) << name << look << " has no label";
            int places = 0;
            for (const Shown& shown : Everywhere()) {
                if (shown.layout->button != button) {
                    continue;
                }
                for (int size = 0; size < 4; ++size) {
                    const SceneRect box = BoxInScene(shown.layout->boxes[size], kSizes[size]);
                    const SceneRect quad = QuadInScene(shown.layout->quad, kSizes[size]);
                    auto sceneX = [&](double tx) {
                        return quad.left + (quad.right - quad.left) * tx / p.width;
                    };
                    auto sceneY = [&](double ty) {
                        return quad.top + (quad.bottom - quad.top) * ty / p.height;
                    };
                    EXPECT_TRUE(box.left <= sceneX(x0) && sceneX(x1) <= box.right &&
                                box.top <= sceneY(y0) && sceneY(y1) <= box.bottom)
                        << name << look << " on the " << shown.screen << " screen at "
                        << kSizes[size].width << "x" << kSizes[size].height;
                    // Counted so that a button missing from the layouts fails rather than passes
                    // with nothing compared.
                    ++places;
                }
            }
            EXPECT_GT(places, 0) << name << " is shown nowhere";
        }
    }
}

}  // namespace
