// What the real game binary shows: the loading screen while its asset lists
// load, then the Intro level's first splash screen.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <thread>

#include "tests/e2e/GameProcess.h"
#include "tests/e2e/XDisplay.h"
#include "tests/support/TestContent.h"

namespace {

using namespace std::chrono_literals;

int Red(uint32_t c) {
    return (c >> 16) & 0xFF;
}
int Green(uint32_t c) {
    return (c >> 8) & 0xFF;
}
int Blue(uint32_t c) {
    return c & 0xFF;
}

class GameScreens : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display.Open()) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        content.CopyGame();
    }
    e2e::XDisplay display;
    testing_support::ScratchContent content;
};

TEST_F(GameScreens, LoadingScreenThenTheFirstSplash) {
    // A long texture list keeps the loading screen up for a few seconds: each
    // name costs one loading-screen frame.
    std::string list;
    for (int i = 0; i < 120; ++i) {
        list += "Load1.png Load2.png\n";
    }
    content.Write("Assets/Assets.txt", list);

    e2e::GameProcess game(content.Root().string(), {"SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(display.WaitForWindow("Quillfen", 20s).has_value());
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(game.Running());
    e2e::Screenshot loading = display.Capture();
    loading.SaveIfAsked("loading");
    ASSERT_EQ(loading.width, 1920);
    ASSERT_EQ(loading.height, 1080);

    // Full screen at the desktop's 1920 x 1080. The screen quads fill the
    // centred band of the scene target and the lighting pass stretches it
    // (1482 units across, 1.39 pixels a unit), so the navy loading background
    // spans x 169 to 1751, with black either side; the cream LOADING letters
    // cross the middle and the progress image sits right of centre.
    for (auto [x, y] : {std::pair{500, 300}, {1400, 300}, {500, 850}, {1400, 850}, {960, 200}}) {
        uint32_t c = loading.At(x, y);
        EXPECT_GT(Blue(c), Red(c) + 8) << x << "," << y << " " << std::hex << c;
        EXPECT_GE(Blue(c), 30) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{50, 540}, {1870, 540}}) {
        EXPECT_LT(loading.At(x, y), 0x080808u) << x << "," << y;
    }
    auto creamBetween = [&](int from, int to) {
        int count = 0;
        for (int x = from; x < to; x += 2) {
            uint32_t c = loading.At(x, 540);
            count += Red(c) > 150 && Green(c) > 140 && Blue(c) > 100;
        }
        return count;
    };
    EXPECT_GT(creamBetween(500, 1100), 20) << "no letters across the middle";
    EXPECT_GT(creamBetween(1160, 1550), 5) << "no progress image right of centre";

    // Once the lists have loaded the Intro level runs; its first splash
    // screen is dark nearly everywhere.
    std::optional<e2e::Screenshot> intro;
    for (int tries = 0; tries < 60 && !intro; ++tries) {
        std::this_thread::sleep_for(250ms);
        e2e::Screenshot shot = display.Capture();
        int dark = 0, all = 0;
        for (int y = 100; y < 1080; y += 200) {
            for (int x = 100; x < 1920; x += 200) {
                uint32_t c = shot.At(x, y);
                dark += Red(c) < 40 && Green(c) < 40 && Blue(c) < 40;
                ++all;
            }
        }
        if (dark * 10 >= all * 7) {
            intro = shot;
        }
    }
    ASSERT_TRUE(intro.has_value()) << "the loading screen never gave way to the first splash";
    intro->SaveIfAsked("intro");
    EXPECT_TRUE(game.Running());
    game.Signal(SIGTERM);
    auto status = game.WaitForExit(10s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 255);
}

}  // namespace
