// A click on a real window is read as the devices are when the frame starts:
// a button let go while the last frame slept reads as up, so one press is
// one click on the menus; the events still reach the message pump.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "input/InputDevices.h"
#include "platform/InputState.h"
#include "platform/KeyCodes.h"
#include "tests/support/GraphicsTestSupport.h"

namespace {

class ClickSampling : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(g.created, nullptr) << g.window->lastError;
        devices.Init(g.window);
        id = g.window->hwnd->Id();
        platform::PumpMessages();
    }
    // The focus as the window manager would give it; other tests' windows on
    // the same display may take the real one at any time.
    void Poll() {
        platform::LiveInput().focusWindowId = id;
        devices.Poll();
    }
    void TearDown() override { devices.Shutdown(); }

    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void Button(bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 100;
        e.button.y = 50;
        Push(e);
    }
    bool LeftDown() const { return (devices.mouseState.rgbButtons[0] & 0x80) != 0; }

    graphics_testing::GameWindow g;
    InputDevices devices;
    uint32_t id = 0;
};

TEST_F(ClickSampling, AButtonLetGoDuringTheFrameReadsAsUpAtTheNextOne) {
    // The press arrives; the next frame's read sees it.
    Button(true);
    Poll();
    EXPECT_TRUE(LeftDown());
    platform::PumpMessages();  // the frame's own pump, before the click's sleep
    // Let go while the frame sleeps: the next frame starts with it up.
    Button(false);
    Poll();
    EXPECT_FALSE(LeftDown());
    // The pump still gets the release, and nothing changes.
    EXPECT_GE(platform::PumpMessages(), 1);
    Poll();
    EXPECT_FALSE(LeftDown());
}

TEST_F(ClickSampling, KeysAreReadAtTheFrameStartAndStillReachTheWindow) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = id;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    Push(e);
    Poll();
    EXPECT_EQ(devices.keys[platform::key::Escape], 0x80);
    EXPECT_FALSE(g.window->quitRequested);
    platform::PumpMessages();
    EXPECT_TRUE(g.window->quitRequested);
}

}  // namespace
