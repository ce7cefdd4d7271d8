// What reaches the pixels: placement through the camera and the lighting
// stretch, the alpha test, screen quads and their band, the lighting pass
// and text. Renders are exact on this Mesa, so colours are compared exactly
// where the picture is flat.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "graphics/AnimationInstance.h"
#include "graphics/LightParams.h"
#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "tests/support/GraphicsTestSupport.h"

namespace {

using graphics_testing::GameWindow;
using graphics_testing::WriteSolidPng;
using Pixel = std::array<uint8_t, 4>;

constexpr Pixel kBlack = {0, 0, 0, 255};

// Colour without alpha: a target with an alpha channel keeps what blending left there.
Pixel Rgb(Pixel p) {
    return {p[0], p[1], p[2], 0};
}

// Pixels per world unit for a back buffer of this height (60 degrees of view
// from 672 units away).
double PixelsPerUnit(int height) {
    return height / 2.0 / (672.0 * std::tan(M_PI / 6.0));
}

// The fallback texture these tests draw with: a colour no other texture
// here has, so a quad that shows it drew the fallback and nothing else.
constexpr Pixel kFallback = {255, 128, 0, 0};

class PixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteSolidPng(g.content, "Assets/Art/Default_Texture.png", 64, 64, 0xFF8000FFu);
        g.Create();
        ASSERT_NE(g.created, nullptr) << g.window->lastError;
        for (auto [name, rgba] : {std::pair{"red.png", 0xFF0000FFu},
                                  {"green.png", 0x00FF00FFu},
                                  {"blue.png", 0x0000FFFFu},
                                  {"white.png", 0xFFFFFFFFu},
                                  {"a142.png", 0xFFFFFF8Eu},
                                  {"a143.png", 0xFFFFFF8Fu}}) {
            WriteSolidPng(g.content, std::string("Assets/Art/") + name, 16, 16, rgba);
            gTextureManager.Load(std::string("Assets/Art/") + name, name, true);
        }
    }
    int Handle(const char* name) { return gTextureManager.GetHandle(name); }

    GameWindow g{GameWindow::Options{.create = false}};
};

TEST_F(PixelTest, QuadLandsWhereTheCameraAndTheLightingStretchPutIt) {
    struct Case {
        int width, height;
        double stretch;  // lighting quad width over the visible width
    };
    for (const Case& c : {Case{1024, 768, 1034.0}, Case{1920, 1080, 1482.0}}) {
        SCOPED_TRACE(c.width);
        g.window->SetResolution(c.width != 1024 ? false : true, c.width, c.height);
        g.ClearObjects();
        g.AddObject("red.png", 512, 384, 100, 100);  // the design centre
        g.AddObject("green.png", 200, 600, 30, 30);  // left and up of it
        ASSERT_FALSE(g.Manager().Draw());
        const double k = PixelsPerUnit(c.height);
        const double cx = c.width / 2.0, cy = c.height / 2.0;
        gl::Image scene = g.SceneTarget();
        auto at = [&](const gl::Image& im, double x, double y) {
            return im.At(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
        };
        const double half = 100 * k;
        EXPECT_EQ(at(scene, cx, cy), (Pixel{255, 0, 0, 255}));
        EXPECT_EQ(at(scene, cx + half - 2, cy - half + 2), (Pixel{255, 0, 0, 255}));
        EXPECT_EQ(at(scene, cx + half + 2, cy), kBlack);
        EXPECT_EQ(at(scene, cx, cy - half - 2), kBlack);
        // (200, 600) is 312 units left of and 216 above the centre.
        EXPECT_EQ(at(scene, cx - 312 * k, cy - 216 * k), (Pixel{0, 255, 0, 255}));
        EXPECT_EQ(at(scene, cx - 312 * k + 32 * k, cy - 216 * k), kBlack);

        // The lighting quad spreads the scene over its width and 780 units high.
        gl::Image back = g.BackBuffer();
        const double sx = c.stretch * k / c.width, sy = 780.0 * k / c.height;
        EXPECT_EQ(at(back, cx, cy), (Pixel{255, 0, 0, 255}));  // under the light
        const Pixel inside = at(back, cx + half * sx - 2, cy);
        EXPECT_GT(inside[0], 100);
        EXPECT_EQ(inside[1], 0);
        EXPECT_EQ(at(back, cx + half * sx + 2, cy), kBlack);
        EXPECT_GT(at(back, cx, cy + half * sy - 2)[0], 100);
        EXPECT_EQ(at(back, cx, cy + half * sy + 2), kBlack);
        EXPECT_GT(at(back, cx - 312 * k * sx, cy - 216 * k * sy)[1], 40);
    }
}

TEST_F(PixelTest, AlphaTestKeeps143AndCuts142) {
    g.AddObject("a142.png", 300, 384, 50, 50);
    g.AddObject("a143.png", 700, 384, 50, 50);
    g.window->uiQueue.emplace_back(nullptr, 0.0f, 0.0f, 0.1f, 0.1f, Handle("a142.png"));
    g.window->uiQueue.emplace_back(nullptr, 0.9f, 0.0f, 1.0f, 0.1f, Handle("a143.png"));
    ASSERT_FALSE(g.Manager().Draw());
    gl::Image scene = g.SceneTarget();
    const double k = PixelsPerUnit(768);
    const int y = 384;
    EXPECT_EQ(scene.At(static_cast<int>(512 - 212 * k), y), kBlack);
    EXPECT_EQ(Rgb(scene.At(static_cast<int>(512 + 188 * k), y)), (Pixel{143, 143, 143, 0}));
    EXPECT_EQ(scene.At(50, 30), kBlack);
    EXPECT_EQ(Rgb(scene.At(980, 30)), (Pixel{143, 143, 143, 0}));
}

TEST_F(PixelTest, ScreenQuadsDrawBackToFrontInTheCentredBand) {
    g.window->SetResolution(false, 1920, 1080);
    auto& queue = g.window->uiQueue;
    auto pixel = [](const gl::Image& im, float u, float v) {  // band units at 1920 x 1080
        return im.At(static_cast<int>(224 + u * 1472), static_cast<int>(v * 1080));
    };
    queue.emplace_back(nullptr, 0.0f, 0.0f, 1.0f, 1.0f, Handle("red.png"));
    queue.emplace_back(nullptr, 0.25f, 0.25f, 0.75f, 0.75f, Handle("green.png"));
    queue.emplace_back(nullptr, 0.0f, 0.0f, 0.5f, 0.5f, Handle("blue.png"));
    ASSERT_FALSE(g.Manager().Draw());
    gl::Image scene = g.SceneTarget();
    EXPECT_EQ(pixel(scene, 0.1f, 0.1f), (Pixel{255, 0, 0, 255}));  // queued first: on top
    EXPECT_EQ(pixel(scene, 0.6f, 0.6f), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(scene.At(226, 5), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(scene.At(221, 5), kBlack);
    EXPECT_EQ(scene.At(1693, 1075), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(scene.At(1699, 5), kBlack);
    EXPECT_TRUE(queue.empty());

    queue.emplace_back(nullptr, 0.0f, 0.0f, 0.5f, 0.5f, Handle("blue.png"));
    queue.emplace_back(nullptr, 0.25f, 0.25f, 0.75f, 0.75f, Handle("green.png"));
    queue.emplace_back(nullptr, 0.0f, 0.0f, 1.0f, 1.0f, Handle("red.png"));
    queue.emplace_front(nullptr, 0.9f, 0.9f, 1.0f, 1.0f, -1);  // no such texture: the fallback
    ASSERT_FALSE(g.Manager().Draw());
    scene = g.SceneTarget();
    EXPECT_EQ(pixel(scene, 0.1f, 0.1f), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(pixel(scene, 0.6f, 0.6f), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(pixel(scene, 0.8f, 0.8f), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(Rgb(pixel(scene, 0.95f, 0.95f)), kFallback) << "queued at the front: on top";
}

// Every way a drawn quad can miss its texture ends on the fallback, drawn
// over the black of the cleared target where the texture was due.
TEST_F(PixelTest, EveryMissedTextureDrawsTheFallback) {
    struct Case {
        const char* what;
        std::function<void()> queue;
    };
    auto animated = [&](const char* setName) {
        Vyk::Object::GameObject* object = g.AddObject("red.png", 512, 384, 100, 100);
        auto* graphics =
            static_cast<Vyk::Graphics::GraphicsComponent*>(object->GetComponent("graphics"));
        graphics->animation = new AnimationInstance();
        graphics->animation->SetAnimation(setName);
    };
    g.content.Write("Assets/Animations/lost.txt",
                    "Lost 1 Walk 1 400 2 16 16 2 1 Assets/Art/not_there.png");
    gAnimationManager.Load("Assets/Animations/lost.txt", "lost.txt");
    const Case cases[] = {
        {"a screen quad of handle -1",
         [&] { g.window->uiQueue.emplace_back(nullptr, 0.0f, 0.0f, 1.0f, 1.0f, -1); }},
        {"a screen quad of a handle past the last entry",
         [&] {
             const int past = static_cast<int>(gTextureManager.entries.size());
             g.window->uiQueue.emplace_back(nullptr, 0.0f, 0.0f, 1.0f, 1.0f, past);
         }},
        {"a sprite whose texture name is bound to nothing",
         [&] { g.AddObject("no_such_texture.png", 512, 384, 100, 100); }},
        {"a sprite playing an animation set that was never loaded", [&] { animated("NoSuchSet"); }},
        {"a sprite playing a sequence whose texture did not load", [&] { animated("Lost"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.ClearObjects();
        c.queue();
        ASSERT_FALSE(g.Manager().Draw());
        EXPECT_EQ(Rgb(g.SceneTarget().At(512, 384)), kFallback);
    }
}

TEST_F(PixelTest, LightingLeavesThePixelUnderTheLightAndDimsWithDistance) {
    g.window->uiQueue.emplace_back(nullptr, 0.0f, 0.0f, 1.0f, 1.0f, Handle("white.png"));
    ASSERT_FALSE(g.Manager().Draw());
    gl::Image back = g.BackBuffer();
    EXPECT_EQ(back.At(512, 384), (Pixel{255, 255, 255, 255}));
    const Pixel corner = back.At(40, 40);
    EXPECT_LT(corner[0], 200);
    EXPECT_GT(corner[0], 51);  // never below the global ambient
    EXPECT_EQ(corner[3], 255);

    // Hurt: the light turns reddish, and the next pass eases it back a little.
    ResetLightColour();
    g.window->uiQueue.emplace_back(nullptr, 0.0f, 0.0f, 1.0f, 1.0f, Handle("white.png"));
    ASSERT_FALSE(g.Manager().Draw());
    back = g.BackBuffer();
    const Pixel hurt = back.At(512, 384);
    EXPECT_GT(hurt[0], hurt[1]);
    EXPECT_EQ(hurt[0], static_cast<uint8_t>(std::lround((0.2 + 0.51875) * 255)));
}

// The light type picks the lighting's code: a directional light lights
// everything alike, a spot light only its cone, and the point light comes back.
TEST_F(PixelTest, EachLightTypeLightsItsOwnWay) {
    auto frame = [&](int lightType) {
        gLightParams.lightType = lightType;
        g.window->uiQueue.emplace_back(nullptr, 0.0f, 0.0f, 1.0f, 1.0f, Handle("white.png"));
        EXPECT_FALSE(g.Manager().Draw());
        return g.BackBuffer();
    };
    gl::Image point = frame(0);
    gl::Image directional = frame(1);
    EXPECT_EQ(directional.At(512, 384), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(directional.At(40, 40), (Pixel{255, 255, 255, 255}));
    gl::Image spot = frame(2);
    EXPECT_EQ(spot.At(512, 384), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(spot.At(40, 40), (Pixel{51, 51, 51, 255}));  // the ambient light alone
    EXPECT_EQ(frame(0).rgba, point.rgba);
    EXPECT_LT(point.At(40, 40)[0], 200);
    // Many other values (unknown types light as the point light) leave the
    // known ones working.
    for (int type = 3; type < 20; ++type) {
        frame(type);
    }
    EXPECT_EQ(frame(1).rgba, directional.rgba);
    EXPECT_EQ(frame(19).rgba, point.rgba);
}

// Sprites go out a draw per run of quads whose textures share a texture
// page; the list order must hold across runs and within them.
class BatchedPixelTest : public PixelTest {
protected:
    // The colour of the scene target at a design position (1024 x 768 windowed).
    Pixel At(const gl::Image& scene, double x, double y) const {
        const double k = PixelsPerUnit(768);
        return Rgb(scene.At(static_cast<int>(std::lround(512 + (x - 512) * k)),
                            static_cast<int>(std::lround(384 - (y - 384) * k))));
    }
    static constexpr Pixel kRed = {255, 0, 0, 0};
    static constexpr Pixel kBlue = {0, 0, 255, 0};
    static constexpr Pixel kYellow = {255, 255, 0, 0};
    static constexpr Pixel kWhite = {255, 255, 255, 0};
};

TEST_F(BatchedPixelTest, RunsBrokenByAPageChangeKeepTheListOrder) {
    // 24 x 16 is no power of two: a page of its own breaks the run.
    WriteSolidPng(g.content, "Assets/Art/wide.png", 24, 16, 0xFFFF00FF);
    gTextureManager.Load("Assets/Art/wide.png", "wide.png", true);
    ASSERT_NE(gTextureManager.GetByName("wide.png")->texture->Page(),
              gTextureManager.GetByName("red.png")->texture->Page());
    // A staircase, each step over the one before it.
    g.AddObject("red.png", 400, 384, 40, 40);
    g.AddObject("wide.png", 440, 384, 40, 40);
    g.AddObject("blue.png", 480, 384, 40, 40);
    g.AddObject("white.png", 520, 384, 40, 40);
    ASSERT_FALSE(g.Manager().Draw());
    const gl::Image scene = g.SceneTarget();
    EXPECT_EQ(At(scene, 380, 384), kRed);
    EXPECT_EQ(At(scene, 420, 384), kYellow);
    EXPECT_EQ(At(scene, 460, 384), kBlue);
    EXPECT_EQ(At(scene, 500, 384), kWhite);
    EXPECT_EQ(At(scene, 540, 384), kWhite);
}

TEST_F(BatchedPixelTest, AnAnimatedSpriteBetweenTwoStaticOnesShowsItsFrame) {
    // A sheet of four 16 x 16 cells; the sequence plays the top two.
    std::vector<uint8_t> sheet(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const uint32_t colours[4] = {0x00FF00FF, 0xFF00FFFF, 0x00FFFFFF, 0x808080FF};
            const uint32_t c = colours[(y / 16) * 2 + x / 16];
            for (int b = 0; b < 4; ++b) {
                sheet[(y * 32 + x) * 4 + b] = static_cast<uint8_t>(c >> (24 - 8 * b));
            }
        }
    }
    graphics_testing::WritePng(g.content, "Assets/Art/sheet.png", 32, 32, sheet);
    g.content.Write("Assets/Animations/sheet.txt",
                    "Sheet 1 Walk 1 400 2 16 16 2 1 Assets/Art/sheet.png");
    gAnimationManager.Load("Assets/Animations/sheet.txt", "sheet.txt");
    g.AddObject("red.png", 400, 384, 40, 40);
    Vyk::Object::GameObject* animated = g.AddObject("red.png", 440, 384, 40, 40);
    auto* graphics =
        static_cast<Vyk::Graphics::GraphicsComponent*>(animated->GetComponent("graphics"));
    graphics->animation = new AnimationInstance();
    graphics->animation->SetAnimation("Sheet");
    g.AddObject("blue.png", 480, 384, 40, 40);
    gFrameTimeMs = 250;  // 200 ms a frame: the first pass moves to the second cell
    ASSERT_FALSE(g.Manager().Draw());
    const gl::Image scene = g.SceneTarget();
    EXPECT_EQ(At(scene, 380, 384), kRed);
    EXPECT_EQ(At(scene, 430, 384), (Pixel{255, 0, 255, 0}));  // the top-right cell
    EXPECT_EQ(At(scene, 500, 384), kBlue);
}

TEST_F(BatchedPixelTest, TallSheetsOfTwoWidthsShowEveryBandWhereItBelongs) {
    // Taller than the smallest page, so their page is taller than it is
    // wide: four bands down the left half, yellow down the right.
    const uint32_t bands[4] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF};
    auto sheet = [&](const char* name, int width) {
        const int height = 512;
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t c = x < width / 2 ? bands[y * 4 / height] : 0xFFFF00FF;
                for (int b = 0; b < 4; ++b) {
                    pixels[(y * width + x) * 4 + b] = static_cast<uint8_t>(c >> (24 - 8 * b));
                }
            }
        }
        graphics_testing::WritePng(g.content, std::string("Assets/Art/") + name, width, height,
                                   pixels);
        gTextureManager.Load(std::string("Assets/Art/") + name, name, true);
    };
    sheet("narrow.png", 32);
    sheet("broad.png", 128);
    g.AddObject("narrow.png", 400, 384, 20, 80);
    g.AddObject("red.png", 500, 384, 10, 10);
    g.AddObject("broad.png", 600, 384, 20, 80);
    ASSERT_FALSE(g.Manager().Draw());
    const gl::Image scene = g.SceneTarget();
    const Pixel expected[4] = {kRed, {0, 255, 0, 0}, kBlue, kWhite};
    for (double x : {400.0, 600.0}) {
        for (int band = 0; band < 4; ++band) {
            EXPECT_EQ(At(scene, x - 10, 384 + 60 - 40 * band), expected[band])
                << "band " << band << " of the sheet at " << x;
        }
        EXPECT_EQ(At(scene, x + 10, 384), kYellow) << "the sheet at " << x;
        EXPECT_EQ(At(scene, x, 384 + 90), Rgb(kBlack)) << "above the sheet at " << x;
    }
    EXPECT_EQ(At(scene, 500, 384), kRed);
}

TEST_F(BatchedPixelTest, FadedSpritesBlendAndEscapeTheAlphaTest) {
    auto fade = [](Vyk::Object::GameObject* o, float percent) {
        auto* graphics =
            static_cast<Vyk::Graphics::GraphicsComponent*>(o->GetComponent("graphics"));
        graphics->fade = true;
        graphics->percent = percent;
    };
    g.AddObject("red.png", 512, 384, 100, 100);
    fade(g.AddObject("white.png", 512, 384, 50, 50), 0.5f);
    g.AddObject("blue.png", 560, 384, 20, 20);  // unfaded again: opaque on top
    fade(g.AddObject("a142.png", 250, 384, 30, 30), 1.0f);
    g.AddObject("a142.png", 750, 384, 30, 30);
    ASSERT_FALSE(g.Manager().Draw());
    const gl::Image scene = g.SceneTarget();
    const Pixel half = At(scene, 512, 384);
    EXPECT_EQ(half[0], 255);
    EXPECT_NEAR(half[1], 128, 1);
    EXPECT_NEAR(half[2], 128, 1);
    EXPECT_EQ(At(scene, 430, 384), kRed);
    EXPECT_EQ(At(scene, 560, 384), kBlue);
    // Faded, alpha 142 is blended over black; unfaded, the alpha test cuts it.
    EXPECT_NEAR(At(scene, 250, 384)[0], 142, 1);
    EXPECT_EQ(At(scene, 750, 384), Rgb(kBlack));
}

TEST_F(BatchedPixelTest, TheCursorIsDrawnOverEverything) {
    // First in the list, under a later sprite and the screen quads.
    g.AddObject("white.png", 512, 384, 20, 20, ObjectType::Mouse);
    g.AddObject("red.png", 512, 384, 80, 80);
    g.window->uiQueue.emplace_back(nullptr, 0.0f, 0.45f, 1.0f, 0.55f, Handle("blue.png"));
    ASSERT_FALSE(g.Manager().Draw());
    const gl::Image scene = g.SceneTarget();
    EXPECT_EQ(At(scene, 512, 384), kWhite);
    EXPECT_EQ(At(scene, 560, 384), kBlue);
    EXPECT_EQ(At(scene, 512, 440), kRed);
}

TEST_F(PixelTest, TextAppearsAtItsRectangleUnclippedAndFades) {
    dxWindow& w = *g.window;
    ASSERT_TRUE(w.RenderScene(&g.Manager()));
    w.uiQueue.emplace_back(nullptr, 0.0f, 0.0f, 1.0f, 1.0f, Handle("white.png"));
    w.DrawUIQuads();
    EXPECT_TRUE(w.DrawText("", {0, 0, 0, 0}));
    EXPECT_TRUE(w.DrawText("Wave 12", {100, 200, 50, 150}));  // an inverted rectangle
    w.font->DrawText("Wave", {0, 500, 900, 600}, gl::text::Right | gl::text::NoClip, 0x40000000);
    gl::Image scene = g.SceneTarget();
    w.EndScene();
    w.RestoreBackBuffer();

    auto darkIn = [&](int x0, int y0, int x1, int y1, int below) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                n += scene.At(x, y)[0] < below;
            }
        }
        return n;
    };
    const int cell = w.font->CellHeight();
    EXPECT_NEAR(cell, 65, 2);
    EXPECT_GT(darkIn(100, 200, 400, 200 + cell, 60), 200);
    EXPECT_EQ(darkIn(0, 150, 99, 300, 250), 0);     // starts at the left edge
    EXPECT_EQ(darkIn(100, 150, 400, 199, 250), 0);  // and at the top
    // Right-aligned text ends at the right edge, and a faint colour blends.
    EXPECT_GT(darkIn(700, 500, 900, 500 + cell, 250), 100);
    EXPECT_EQ(darkIn(901, 480, 1024, 600, 250), 0);
    EXPECT_EQ(darkIn(700, 500, 900, 500 + cell, 150), 0);

    w.deviceLost = true;
    EXPECT_TRUE(w.DrawText("anything", {0, 0, 0, 0}));
    w.deviceLost = false;
}

}  // namespace
