// Resolutions, windowed and full-screen switching, and the start-up size.
#include <gtest/gtest.h>

#include "graphics/ResourceManager.h"
#include "graphics/Texture.h"
#include "platform/gl/testing/ReadBack.h"
#include "tests/support/GraphicsTestSupport.h"

namespace {

using graphics_testing::GameWindow;

// One window goes through all four sizes in turn, so each case also starts from what the last one
// left. The offsets centre the 1024 x 768 design area: 1680 x 1050 gives (1680 - 1024) / 2 = 328
// and (1050 - 768) / 2 = 141.
TEST(DisplayModes, SetResolutionTable) {
    struct Case {
        bool windowed;
        int width, height;
        float offsetX, offsetY;
        int is;  // which of the four tests answers true: 0 1920, 1 1680, 2 1360, 3 1024
    };
    GameWindow g;
    ASSERT_NE(g.created, nullptr);
    dxWindow& w = *g.window;
    for (const Case& c : {Case{true, 1360, 768, 168, 0, 2}, Case{false, 1680, 1050, 328, 141, 1},
                          Case{false, 1920, 1080, 448, 156, 0}, Case{true, 1024, 768, 0, 0, 3}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Set by hand, as the flag would otherwise be false already and the check further down
        // would say nothing about the reset.
        w.deviceLost = true;
        w.SetResolution(c.windowed, static_cast<float>(c.width), static_cast<float>(c.height));
        EXPECT_EQ(w.presentParams.Windowed, c.windowed);
        EXPECT_EQ(w.resolutionWidth, c.width);
        EXPECT_EQ(w.resolutionHeight, c.height);
        EXPECT_EQ(w.presentParams.BackBufferWidth, c.width);
        EXPECT_EQ(w.offsetX, c.offsetX);
        EXPECT_EQ(w.offsetY, c.offsetY);
        const bool answers[4] = {w.Is1920x1080(), w.Is1680x1050(), w.Is1360x768(), w.Is1024x768()};
        for (int i = 0; i < 4; ++i) {
            // Checks all four answers, so a size that matched two of the tests would fail as well
            // as one that matched none.
            EXPECT_EQ(answers[i], i == c.is) << i;
        }
        EXPECT_FALSE(w.deviceLost);  // a successful reset ends a loss
        EXPECT_FALSE(w.hwnd->IsMaximizable());
        gl::Viewport v = w.device->GetViewport();
        EXPECT_EQ(v.width, c.width);
        EXPECT_EQ(v.height, c.height);
        gl::Image scene = g.SceneTarget();
        EXPECT_EQ(scene.width, c.width);
        EXPECT_EQ(scene.height, c.height);
        EXPECT_FALSE(g.Manager().Draw());
        EXPECT_EQ(g.BackBuffer().width, c.width);
        if (c.windowed) {
            // The outer rectangle equals the resolution exactly, so in this mode no border or
            // title bar may add to it. A full-screen window is not held to this.
            platform::Rect r = w.hwnd->GetWindowRect();
            EXPECT_EQ(r.right - r.left, c.width);
            EXPECT_EQ(r.bottom - r.top, c.height);
        }
    }
}

// A GL drawable keeps the size it had when it was first used after a swap
// (here: read back) until the next swap. The first frame after a switch
// must still be drawn whole, at the new size.
TEST(DisplayModes, TheFirstFrameAfterASwitchIsDrawnWhole) {
    GameWindow g;  // windowed at 1024 x 768
    ASSERT_NE(g.created, nullptr);
    graphics_testing::WriteSolidPng(g.content, "Assets/Art/white.png", 16, 16, 0xFFFFFFFF);
    gTextureManager.Load("Assets/Art/white.png", "white.png", true);
    struct Case {
        bool windowed;
        int width, height;
    };
    // Starts with the size the window already has, then grows, shrinks and shrinks again. A frame
    // drawn at the previous size would be cut off in one direction and leave pixels unwritten in
    // the other.
    for (const Case& c : {Case{true, 1024, 768}, Case{false, 1920, 1080}, Case{true, 1360, 768},
                          Case{true, 1024, 768}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        g.window->SetResolution(c.windowed, static_cast<float>(c.width),
                                static_cast<float>(c.height));
        g.window->uiQueue.emplace_back(nullptr, 0.0f, 0.0f, 1.0f, 1.0f,
                                       gTextureManager.GetHandle("white.png"));
        ASSERT_FALSE(g.Manager().Draw());
        const gl::Image shown = g.BackBuffer();
        gl::Image afterSwap;
        // The result is not looked at. The read itself is the first use after the swap, which pins
        // the drawable to this size just before the next case changes it.
        gl::ReadPixels(*g.window->device, nullptr, afterSwap);
        // Stops here on a wrong size, because the centre pixel below is looked up with the
        // expected width and height.
        ASSERT_EQ(shown.width, c.width);
        // Under the light at the centre the white band stays white; every
        // pixel is opaque, the corners included.
        EXPECT_EQ(shown.At(c.width / 2, c.height / 2),
                  (std::array<uint8_t, 4>{255, 255, 255, 255}));
        int unwritten = 0;
        // Index 3 is the first alpha byte and each pixel has four bytes, so this visits alpha
        // only. Misses are counted and checked once; at 1920 x 1080 a check per pixel could report
        // over two million failures.
        for (size_t i = 3; i < shown.rgba.size(); i += 4) {
            unwritten += shown.rgba[i] != 255;
        }
        EXPECT_EQ(unwritten, 0);
    }
}

TEST(DisplayModes, ToggleFullScreenReturnsToTheDesignSizeAtTheRememberedPlace) {
    GameWindow g;
    ASSERT_NE(g.created, nullptr);
    dxWindow& w = *g.window;
    // Starts from a full-screen size other than the design size, so that 1024 x 768 afterwards
    // must come from the toggle and not from the size in use.
    w.SetResolution(false, 1680, 1050);
    w.windowX = 40;
    w.windowY = 60;
    w.deviceLost = true;
    w.ToggleFullScreen();
    EXPECT_FALSE(w.deviceLost);  // a successful reset ends a loss
    EXPECT_TRUE(w.presentParams.Windowed);
    EXPECT_EQ(w.resolutionWidth, 1024);
    EXPECT_EQ(w.resolutionHeight, 768);
    EXPECT_EQ(w.offsetX, 0.0f);
    EXPECT_TRUE(w.hwnd->IsMaximizable());  // the creation style again
    EXPECT_EQ(g.SceneTarget().width, 1024);

    // Maximising switches only while the window has its maximise box.
    w.HandleMessage({platform::MessageKind::Maximized});
    // The message acts as a toggle in the other direction: from the window to 1920 x 1080, with
    // (1080 - 768) / 2 = 156 as the vertical offset.
    EXPECT_FALSE(w.presentParams.Windowed);
    EXPECT_EQ(w.resolutionWidth, 1920);
    EXPECT_EQ(w.offsetY, 156.0f);
    // SetResolution takes the maximise box away, so the next Maximized message must change
    // nothing, and 1360 stays.
    w.SetResolution(true, 1360, 768);
    w.HandleMessage({platform::MessageKind::Maximized});
    EXPECT_TRUE(w.presentParams.Windowed);
    EXPECT_EQ(w.resolutionWidth, 1360);
}

TEST(DisplayModes, OnlyAWindowedFrameRemembersTheWindowsPlace) {
    GameWindow g;  // windowed at 1024 x 768
    ASSERT_NE(g.created, nullptr);
    dxWindow& w = *g.window;
    // A marker that differs from the window's real place, so equality below shows that Draw has
    // written both values.
    w.windowX = w.windowY = -77;
    EXPECT_FALSE(g.Manager().Draw());
    EXPECT_EQ(w.windowX, w.windowRect.left);
    EXPECT_EQ(w.windowY, w.windowRect.top);

    w.SetResolution(false, 1920, 1080);
    // Set after the switch, so that only the full-screen Draw could overwrite it.
    w.windowX = w.windowY = -77;
    EXPECT_FALSE(g.Manager().Draw());
    EXPECT_EQ(w.windowX, -77);  // the full-screen place is not where to return to
    EXPECT_EQ(w.windowY, -77);
}

// The quit flag is set by the toggle itself, with no Draw in between. The prefix in the message
// tells this reset from the one made after a lost device.
TEST(DisplayModes, FailedFullScreenResetEndsTheGame) {
    GameWindow g;
    ASSERT_NE(g.created, nullptr);
    g.Device().reset = {gl::kDriverInternalError};
    g.window->ToggleFullScreen();
    EXPECT_EQ(g.window->lastError, "(Full Screen) Device Reset failed");
    EXPECT_TRUE(g.window->quitRequested);
}

TEST(DisplayModes, AResolutionTheScreenLacksIsScaledNotFatal) {
    GameWindow g;
    ASSERT_NE(g.created, nullptr);
    // Larger than the four sizes the game tests for. The back buffer still gets the size asked
    // for, and drawing goes on.
    g.window->SetResolution(false, 2560, 1440);
    EXPECT_FALSE(g.Manager().Draw());
    EXPECT_FALSE(g.window->quitRequested);
    EXPECT_EQ(g.BackBuffer().width, 2560);
}

TEST(DisplayModes, StartUpSizeForADesktop) {
    struct Case {
        uint32_t desktopWidth, desktopHeight;
        int width, height;
    };
    // The result is the largest known size that fits both ways. 1600 x 1200 is tall enough for
    // 1680 x 1050 but too narrow, so it drops to 1360 x 768; 1280 x 1024 is too narrow even for
    // that and gets 1024 x 768.
    for (const Case& c :
         {Case{1920, 1080, 1920, 1080}, Case{1680, 1050, 1680, 1050}, Case{1360, 768, 1360, 768},
          Case{1024, 768, 1024, 768}, Case{1280, 1024, 1024, 768}, Case{1366, 768, 1360, 768},
          Case{2560, 1440, 1920, 1080}, Case{1600, 1200, 1360, 768}}) {
        int width = 0, height = 0;
        FullScreenSize(c.desktopWidth, c.desktopHeight, width, height);
        EXPECT_EQ(width, c.width) << c.desktopWidth << "x" << c.desktopHeight;
        EXPECT_EQ(height, c.height) << c.desktopWidth << "x" << c.desktopHeight;
    }
}

TEST(DisplayModes, EscapeAndDestroySetTheQuitFlagForGood) {
    GameWindow g;
    ASSERT_NE(g.created, nullptr);
    dxWindow& w = *g.window;
    // Another key comes first, to show that a key press alone does not end the game. Losing
    // activation does not end it either; it only clears the active flag.
    w.HandleMessage({platform::MessageKind::KeyDown, 0x1E});
    EXPECT_FALSE(w.quitRequested);
    w.HandleMessage({platform::MessageKind::Activate, 0, false});
    EXPECT_FALSE(w.active);
    w.HandleMessage({platform::MessageKind::KeyDown, 0x01});  // Escape
    EXPECT_TRUE(w.quitRequested);
    EXPECT_TRUE(g.Manager().Draw());
}

}  // namespace
