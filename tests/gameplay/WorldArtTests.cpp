// The arena's content as the game reads it: the enemy and item animation
// sets and their sheets, the HUD frame, the game-over image and the cursor.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graphics/Animation.h"
#include "graphics/ResourceManager.h"
#include "platform/Files.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/TestContent.h"

namespace {

// Owns the decoded pixels, four bytes each in rows from the top, and frees them with the image
// library's own function. At does no bounds check and needs loaded pixels, so callers test rgba
// for null first.
struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> rgba{nullptr, stbi_image_free};
    const unsigned char* At(int x, int y) const { return rgba.get() + 4 * (y * width + x); }
};

// Asking for 4 channels gives every image an alpha byte, and one without alpha, such as a JPEG,
// reads as 255. A file that can't be decoded leaves rgba null.
Picture Read(const std::string& path) {
    Picture p;
    int channels = 0;
    const std::string file = (testing_support::RepositoryRoot() / path).string();
    p.rgba.reset(stbi_load(file.c_str(), &p.width, &p.height, &channels, 4));
    return p;
}

// A power of two has a single bit set, which n - 1 clears: 64 & 63 is 0, while 96 & 95 is 64. Zero
// would pass the bit test, hence n > 0.
bool PowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// Splits on white space, and repeated words collapse, so count gives 0 or 1. A file that can't be
// opened gives an empty set, and each lookup then fails as not preloaded.
std::set<std::string> Words(const std::string& gamePath) {
    std::ifstream in(testing_support::RepositoryRoot() / gamePath);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The mean colour of a sheet's first cell, ink and highlights left out, as a
// hue in degrees.
float HueOf(const Picture& p, int cell) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) {
            const unsigned char* c = p.At(x, y);
            const int lo = std::min({c[0], c[1], c[2]}), hi = std::max({c[0], c[1], c[2]});
            if (c[3] == 0 || hi - lo < 60) {
                continue;  // ink, paper and eyes carry no hue
            }
            r += c[0], g += c[1], b += c[2];
            ++n;
        }
    }
    // No coloured pixel was found. The value lies so far off the circle that the pair test must
    // fail: against hue 200 the difference is 1200, and 360 - 1200 is negative, below the 30
    // degrees asked for.
    if (n == 0) {
        return -1000.0f;
    }
    r /= n, g /= n, b /= n;
    // Places the colour on the hue circle: pure red gives 0, green 120, and blue -120, which the
    // next line turns into 240. The factor converts radians to degrees.
    float hue = std::atan2(std::sqrt(3.0) * (g - b), 2 * r - g - b) * 57.29578f;
    return hue < 0 ? hue + 360.0f : hue;
}

TEST(WorldArt, EnemyAndItemSetsHaveTheirSequencesOnHardEdgedPowerOfTwoSheets) {
    struct Set {
        const char* file;
        std::vector<std::pair<const char*, bool>> sequences;  // name, loops
    };
    const Set sets[] = {
        {"Enemy.txt", {{"Spawn", false}, {"Default", true}, {"Death", false}}},
        {"Enemy2.txt", {{"Spawn", false}, {"Default", true}, {"Death", false}}},
        {"Enemy3.txt", {{"Spawn", false}, {"Default", true}, {"Death", false}}},
        {"Enemy5.txt", {{"Spawn", false}, {"Default", true}, {"Death", false}}},
        {"Enemy6.txt", {{"Spawn", false}, {"Default", true}, {"Death", false}}},
        {"Item.txt", {{"Red", true}, {"Green", true}, {"Blue", true}}},
    };
    const std::set<std::string> textures = Words("Assets/Assets.txt");
    const std::set<std::string> setList = Words("Assets/Animations.txt");
    platform::SetContentRoot(testing_support::RepositoryRoot());
    graphics_testing::ResetGraphicsGlobals();
    for (const Set& s : sets) {
        SCOPED_TRACE(s.file);
        EXPECT_EQ(setList.count(s.file), 1u) << "not preloaded";
        // The sheets' real sizes stand behind the set's frame maths.
        std::ifstream in(testing_support::RepositoryRoot() / "Assets/Animations" / s.file);
        // Any word that starts with the art folder is taken as a sheet path. The sheets must be
        // registered before set.Load below, which works out texture coordinates from their sizes.
        for (std::string word; in >> word;) {
            if (word.rfind("Assets/Art/", 0) == 0) {
                Picture p = Read(word);
                ASSERT_NE(p.rgba, nullptr) << word;
                graphics_testing::AddSizedTexture(word, p.width, p.height);
                // The texture list names files without the "Assets/Art/" prefix, which is 11
                // characters long.
                EXPECT_EQ(textures.count(word.substr(11)), 1u) << word << " not preloaded";
                EXPECT_TRUE(PowerOfTwo(p.width) && PowerOfTwo(p.height)) << word;
                for (int i = 0; i < p.width * p.height; ++i) {
                    const int alpha = p.rgba.get()[4 * i + 3];
                    // A pixel is either fully clear or has alpha 143 or more; nothing from 1 to
                    // 142 may occur. ASSERT stops at the first bad pixel instead of reporting
                    // thousands.
                    ASSERT_TRUE(alpha == 0 || alpha >= 143) << word << " alpha " << alpha;
                }
            }
        }
        Animation set;
        ASSERT_EQ(set.Load((std::string("Assets/Animations/") + s.file)), 0);
        ASSERT_EQ(set.sequences.size(), s.sequences.size());
        for (auto [name, loops] : s.sequences) {
            SCOPED_TRACE(name);
            ASSERT_EQ(set.sequences.count(name), 1u);
            const AnimationSequence& q = set.sequences.at(name);
            EXPECT_EQ(q.loop, loops);
            EXPECT_GE(q.frameCount, 2u);
            // The time per frame is the duration divided by the frame count in whole numbers, so 0
            // here would mean a duration shorter than the number of frames.
            EXPECT_GE(q.msPerFrame, 1u);
            // Every frame's cell lies on the sheet.
            EXPECT_LE(q.frames.back().corners[2].u, 1.0f);
            EXPECT_LE(q.frames.back().corners[2].v, 1.0f);
        }
    }
    // The texture tables and the content root are global, so both are put back for the tests that
    // follow.
    graphics_testing::ResetGraphicsGlobals();
    platform::SetContentRoot({});
}

TEST(WorldArt, FiveEnemiesAPlayerTellsApartByColour) {
    struct Look {
        const char* sheet;
        int cell;
    };
    // The cell size bounds the square that HueOf averages, so it must match the sheet's own cells:
    // too large a value would mix in neighbouring frames or run past the pixels.
    const Look looks[] = {{"Assets/Art/Enemy.png", 64},
                          {"Assets/Art/Enemy_2.png", 64},
                          {"Assets/Art/Enemy_3.png", 64},
                          {"Assets/Art/Enemy_6.png", 128},
                          {"Assets/Art/Enemy_5.png", 256}};
    std::vector<float> hues;
    for (const Look& l : looks) {
        Picture p = Read(l.sheet);
        ASSERT_NE(p.rgba, nullptr) << l.sheet;
        hues.push_back(HueOf(p, l.cell));
    }
    // Compares each pair once, ten pairs for five sheets.
    for (size_t a = 0; a < hues.size(); ++a) {
        for (size_t b = a + 1; b < hues.size(); ++b) {
            float d = std::fabs(hues[a] - hues[b]);
            // Hue wraps at 360, so the shorter way round counts: 350 and 10 are 340 apart on paper
            // but 20 on the circle, too close to pass.
            d = std::min(d, 360.0f - d);
            EXPECT_GE(d, 30.0f) << looks[a].sheet << " and " << looks[b].sheet;
        }
    }
}

TEST(WorldArt, HudFrameGameOverAndCursor) {
    struct Image {
        const char* path;
        int width, height;
        bool opaque;
    };
    const Image images[] = {
        {"Assets/Art/HUD.png", 1024, 768, true},
        {"Assets/Art/HUD-Multiplayer.jpg", 1024, 768, true},
        {"Assets/Art/UI_Game-Over.png", 1024, 768, true},
        {"Assets/Art/Cursor.png", 64, 64, false},
    };
    const std::set<std::string> textures = Words("Assets/Assets.txt");
    for (const Image& i : images) {
        SCOPED_TRACE(i.path);
        Picture p = Read(i.path);
        ASSERT_NE(p.rgba, nullptr);
        EXPECT_EQ(p.width, i.width);
        EXPECT_EQ(p.height, i.height);
        EXPECT_EQ(textures.count(std::string(i.path).substr(11)), 1u) << "not preloaded";
        if (i.opaque) {
            // Opacity is sampled at one corner and the centre, not over the whole image.
            EXPECT_EQ(p.At(0, 0)[3], 255);
            EXPECT_EQ(p.At(i.width / 2, i.height / 2)[3], 255);
        }
    }
    // A real JPEG, not a PNG under another name.
    std::ifstream jpeg(testing_support::RepositoryRoot() / "Assets/Art/HUD-Multiplayer.jpg",
                       std::ios::binary);
    // A JPEG begins with the bytes FF D8. The decoder goes by content and not by file ending, so
    // the size checks above would accept a PNG here. The zeros make an unreadable file fail too.
    unsigned char magic[2] = {};
    jpeg.read(reinterpret_cast<char*>(magic), 2);
    EXPECT_EQ(magic[0], 0xFF);
    EXPECT_EQ(magic[1], 0xD8);
    // The cursor points with its centre: an opaque dot there, clear corners.
    Picture cursor = Read("Assets/Art/Cursor.png");
    // With 64 pixels a side the centre falls between pixels 31 and 32, so the dot has to cover
    // both.
    EXPECT_EQ(cursor.At(32, 32)[3], 255);
    EXPECT_EQ(cursor.At(31, 31)[3], 255);
    EXPECT_EQ(cursor.At(0, 0)[3], 0);
    EXPECT_EQ(cursor.At(63, 63)[3], 0);
}

}  // namespace
