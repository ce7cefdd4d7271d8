// Texture pages on the real device: the GL storage a page takes (its size
// and its layers, which the software renderer keeps in host memory), that
// what loading frees does not stay resident, and that every texture of a
// page that grew keeps its own pixels, up to its edges.
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <stdio.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "platform/gl/GLTexture.h"
#include "tests/support/GraphicsTestSupport.h"

namespace {

using graphics_testing::GameWindow;
using Pixel = std::array<uint8_t, 4>;

struct Storage {
    int width = 0, height = 0, layers = 0;
};

const gl::detail::TexturePage* PageOf(const std::string& name) {
    const Texture* texture = gTextureManager.GetByName(name);
    const auto* t =
        texture ? dynamic_cast<const gl::detail::GLTexture*>(texture->texture) : nullptr;
    return t ? t->GetPage() : nullptr;
}

// What GL itself says the page's array holds.
Storage StorageOf(const gl::detail::TexturePage* page) {
    Storage s;
    if (!page) {
        return s;
    }
    glBindTexture(GL_TEXTURE_2D_ARRAY, page->Name());
    glGetTexLevelParameteriv(GL_TEXTURE_2D_ARRAY, 0, GL_TEXTURE_WIDTH, &s.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D_ARRAY, 0, GL_TEXTURE_HEIGHT, &s.height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D_ARRAY, 0, GL_TEXTURE_DEPTH, &s.layers);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return s;
}

TEST(TexturePageStorage, APageIsAsLargeAsItsTexturesNeedWithALayerForEach) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> sizes;  // loaded in this order
        const char* alreadyThere;                // a start-up texture of the same page, or null
        int pageWidth, pageHeight;
    };
    const Case cases[] = {
        {"sprites of 64 share the page of the 128 x 128 start-up images",
         {{64, 64}, {64, 64}, {64, 64}},
         "Load1.png",
         128,
         128},
        {"smaller sprites and strips join that page",
         {{32, 32}, {128, 32}, {16, 16}},
         "Load1.png",
         128,
         128},
        {"tall sheets keep their own width",
         {{128, 1024}, {128, 1024}, {128, 1024}},
         nullptr,
         128,
         1024},
        {"a strip is raised to the smallest page side", {{256, 64}, {256, 128}}, nullptr, 256, 128},
        {"five large squares take five layers",
         {{512, 512}, {512, 512}, {512, 512}, {512, 512}, {512, 512}},
         nullptr,
         512,
         512},
        {"no power of two: exactly its size", {{24, 16}, {24, 16}}, nullptr, 24, 16},
        {"screen pictures beside the loading screen's",
         {{1024, 768}, {1024, 768}},
         "Screen_Loading.png",
         1024,
         768},
    };
    GameWindow g;
    ASSERT_NE(g.created, nullptr) << g.window->lastError;
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = c.alreadyThere ? StorageOf(PageOf(c.alreadyThere)).layers : 0;
        std::vector<std::string> names;
        for (auto [w, h] : c.sizes) {
            names.push_back("page" + std::to_string(made++) + ".png");
            graphics_testing::WriteSolidPng(g.content, "Assets/Art/" + names.back(), w, h,
                                            0x808080FF);
            ASSERT_EQ(gTextureManager.Load("Assets/Art/" + names.back(), names.back(), true), 0);
        }
        const gl::detail::TexturePage* page = PageOf(names.front());
        ASSERT_NE(page, nullptr);
        for (const std::string& name : names) {
            EXPECT_EQ(PageOf(name), page) << name << " is in a page of its own";
        }
        if (c.alreadyThere) {
            EXPECT_EQ(PageOf(c.alreadyThere), page);
        }
        const Storage s = StorageOf(page);
        EXPECT_EQ(s.width, c.pageWidth);
        EXPECT_EQ(s.height, c.pageHeight);
        EXPECT_EQ(s.layers, before + static_cast<int>(c.sizes.size()))
            << "layers held beyond the page's textures";
    }
}

// The resident part of the C library's main heap, and what of it is in use.
size_t MainHeapResidentBytes() {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inHeap = false;
    while (std::getline(smaps, line)) {
        if (line.find("[heap]") != std::string::npos) {
            inHeap = true;
        } else if (inHeap && line.rfind("Rss:", 0) == 0) {
            return std::stoul(line.substr(4)) * 1024;
        }
    }
    return 0;
}

size_t XmlNumber(const std::string& text, size_t from, const std::string& key) {
    const size_t at = text.find(key + "=\"", from);
    return at == std::string::npos ? 0 : std::stoul(text.substr(at + key.size() + 2));
}

size_t MainHeapInUseBytes() {
    char* text = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&text, &length);
    malloc_info(0, out);
    fclose(out);
    const std::string info(text, length);
    free(text);
    // The first heap is the main one: its system memory less its free chunks.
    const size_t heap = info.find("<heap nr=\"0\">");
    const size_t end = info.find("</heap>", heap);
    if (heap == std::string::npos || end == std::string::npos) {
        return 0;
    }
    const std::string main = info.substr(heap, end - heap);
    const size_t system = XmlNumber(main, main.find("<system type=\"current\""), "size");
    const size_t fast = XmlNumber(main, main.find("<total type=\"fast\""), "size");
    const size_t rest = XmlNumber(main, main.find("<total type=\"rest\""), "size");
    return system - fast - rest;
}

TEST(TexturePageMemory, WhatLoadingFreesDoesNotStayResident) {
    GameWindow g;
    ASSERT_NE(g.created, nullptr) << g.window->lastError;
    // As the loading screen does: a texture, then a whole frame. Each
    // texture's decoded pixels and its page's old array are freed.
    for (int i = 0; i < 32; ++i) {
        const std::string name = "large" + std::to_string(i) + ".png";
        graphics_testing::WriteSolidPng(g.content, "Assets/Art/" + name, 512, 512, 0x204060FF);
        gTextureManager.Load("Assets/Art/" + name, name, true);
        g.Manager().Draw();
    }
    ASSERT_EQ(StorageOf(PageOf("large0.png")).layers, 32);
    const double resident = MainHeapResidentBytes() / 1048576.0;
    const double inUse = MainHeapInUseBytes() / 1048576.0;
    EXPECT_LE(resident, inUse + 4.0) << "MiB of the heap resident, of which in use " << inUse;
}

// Patterned textures, each loaded into a page that then grows, keep their
// own pixels: each quadrant its colour, and the last column and row read to
// the quad's edge as the texture alone would (clamped).
class GrownPagePixelTest : public ::testing::Test {
protected:
    static Pixel Colour(int texture, int quadrant) {
        return {static_cast<uint8_t>(20 + 40 * texture), static_cast<uint8_t>(30 + 60 * quadrant),
                static_cast<uint8_t>(230 - 35 * texture), 255};
    }
    // 8 x 8: quadrants top left, top right, bottom left, bottom right.
    void WriteQuadrants(int texture, const std::string& name) {
        std::vector<uint8_t> pixels(8 * 8 * 4);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const Pixel c = Colour(texture, (y / 4) * 2 + x / 4);
                std::copy(c.begin(), c.end(), pixels.begin() + (y * 8 + x) * 4);
            }
        }
        graphics_testing::WritePng(g.content, "Assets/Art/" + name, 8, 8, pixels);
    }
    // The scene target at a design position (1024 x 768 windowed).
    static Pixel At(const gl::Image& scene, double x, double y) {
        const double k = 768 / (2 * 672 * std::tan(M_PI / 6));
        Pixel p = scene.At(static_cast<int>(std::lround(512 + (x - 512) * k)),
                           static_cast<int>(std::lround(384 - (y - 384) * k)));
        p[3] = 255;  // blending leaves the target's alpha as it likes
        return p;
    }

    GameWindow g;
};

TEST_F(GrownPagePixelTest, EveryTextureKeepsItsQuadrantsAndItsEdges) {
    ASSERT_NE(g.created, nullptr) << g.window->lastError;
    constexpr int kTextures = 6;
    constexpr float kHalf = 60;  // 120 units for 8 texels: 15 units a texel
    for (int t = 0; t < kTextures; ++t) {
        const std::string name = "quad" + std::to_string(t) + ".png";
        WriteQuadrants(t, name);
        ASSERT_EQ(gTextureManager.Load("Assets/Art/" + name, name, true), 0);
    }
    ASSERT_EQ(PageOf("quad0.png"), PageOf("quad5.png"));
    for (int t = 0; t < kTextures; ++t) {
        g.AddObject("quad" + std::to_string(t) + ".png", 100 + 160 * (t % 3), 250 + 250 * (t / 3),
                    kHalf, kHalf);
    }
    ASSERT_FALSE(g.Manager().Draw());
    const gl::Image scene = g.SceneTarget();
    const double inside = 2 / (768 / (2 * 672 * std::tan(M_PI / 6)));  // two pixels in
    for (int t = 0; t < kTextures; ++t) {
        SCOPED_TRACE("texture " + std::to_string(t));
        const double x = 100 + 160 * (t % 3), y = 250 + 250 * (t / 3);
        EXPECT_EQ(At(scene, x - kHalf / 2, y + kHalf / 2), Colour(t, 0));
        EXPECT_EQ(At(scene, x + kHalf / 2, y + kHalf / 2), Colour(t, 1));
        EXPECT_EQ(At(scene, x - kHalf / 2, y - kHalf / 2), Colour(t, 2));
        EXPECT_EQ(At(scene, x + kHalf / 2, y - kHalf / 2), Colour(t, 3));
        // Within the last half texel of the right and bottom edges.
        EXPECT_EQ(At(scene, x + kHalf - inside, y + kHalf / 2), Colour(t, 1)) << "right edge";
        EXPECT_EQ(At(scene, x - kHalf / 2, y - kHalf + inside), Colour(t, 2)) << "bottom edge";
        EXPECT_EQ(At(scene, x + kHalf - inside, y - kHalf + inside), Colour(t, 3)) << "corner";
    }
}

}  // namespace
