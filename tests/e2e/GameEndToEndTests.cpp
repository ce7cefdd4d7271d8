// The real game binary under the test X server.
#include <gtest/gtest.h>

#include <signal.h>

#include <thread>

#include "tests/e2e/GameProcess.h"
#include "tests/e2e/XDisplay.h"
#include "tests/support/TestContent.h"

namespace {

using namespace std::chrono_literals;

// Runs the game as a child process and judges it by its window, its pixels and its exit status.
// The fixture opens the X display first; where that fails, the skip in SetUp keeps the test body
// from running. A GameProcess starts the game as it is constructed, so each test builds one,
// brings about an ending or waits for one, and then expects status 255.
const std::string kRepository = testing_support::RepositoryRoot().string();

class GameBinary : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display.Open()) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
    }
    // Starts the game and waits until its window is up and the frames run.
    unsigned long StartAndWaitForWindow(e2e::GameProcess& game) {
        auto window = display.WaitForWindow("Quillfen", 20s);
        EXPECT_TRUE(window.has_value()) << "no game window appeared";
        // ASSERT macros need a void function, so a missing window is reported with EXPECT and
        // returned as 0, which the callers assert against.
        if (!window) {
            return 0;
        }
        std::this_thread::sleep_for(1500ms);  // the first frames, asset preloading
        EXPECT_TRUE(game.Running()) << "the game ended on its own";
        return *window;
    }
    void PressEscape(unsigned long window) {
        const std::string id = std::to_string(window);
        e2e::Shell("xdotool windowfocus --sync " + id + " >/dev/null 2>&1");
        e2e::Shell("xdotool key --window " + id + " Escape >/dev/null 2>&1");
        // The same key again as server input, which goes to whatever has the focus; the one above
        // is an event sent to the window itself, and programs may ignore such events.
        e2e::Shell("xdotool key Escape >/dev/null 2>&1");
    }

    e2e::XDisplay display;
};

TEST_F(GameBinary, EscapeEndsTheGameWithStatus255) {
    e2e::GameProcess game(kRepository, {"SDL_AUDIODRIVER=dummy"});
    unsigned long window = StartAndWaitForWindow(game);
    ASSERT_NE(window, 0u);
    PressEscape(window);
    auto status = game.WaitForExit(10s);
    ASSERT_TRUE(status.has_value()) << "the game did not end after Escape";
    EXPECT_EQ(*status, 255);
}

TEST_F(GameBinary, TerminationRequestEndsTheGameLikeAClosedWindow) {
    e2e::GameProcess game(kRepository, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_NE(StartAndWaitForWindow(game), 0u);
    game.Signal(SIGTERM);  // SDL turns it into a quit request
    auto status = game.WaitForExit(10s);
    ASSERT_TRUE(status.has_value()) << "the game did not end after the close request";
    // A game killed outright by the signal would read 128 + 15 = 143, so 255 shows it ended
    // through its own exit.
    EXPECT_EQ(*status, 255);
}

// An Intro whose load file is malformed has no systems and draws nothing.
// Its window still shows, black, and Escape or the close button end the game.
TEST_F(GameBinary, ALevelWithoutGraphicsShowsBlackAndEndsOnEscapeOrClose) {
    enum class Ending { Escape, CloseButton };
    const struct {
        const char* name;
        Ending ending;
    } cases[] = {{"Escape", Ending::Escape}, {"the close button", Ending::CloseButton}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScratchContent content;
        content.CopyGame();
        // The text breaks off inside the graphics tag, so it is not well-formed XML; it is written
        // after CopyGame so the copy cannot replace it.
        content.Write("Assets/Levels/loadintro.xml", "<level><physics/><graphics/");
        e2e::GameProcess game(content.Root().string(), {"SDL_AUDIODRIVER=dummy"});
        const unsigned long window = StartAndWaitForWindow(game);
        ASSERT_NE(window, 0u) << "the window never showed";
        const e2e::Screenshot shot = display.Capture();
        shot.SaveIfAsked("level-without-graphics");
        int lit = 0;
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                const uint32_t p = shot.At(x, y);
                // A pixel counts once if one channel or more exceeds 4: 0x040404 still passes as
                // black, 0x000500 is lit.
                lit += ((p >> 16) & 0xFF) > 4 || ((p >> 8) & 0xFF) > 4 || (p & 0xFF) > 4;
            }
        }
        EXPECT_EQ(lit, 0) << "the screen is not black";
        if (c.ending == Ending::Escape) {
            PressEscape(window);
        } else {
            ASSERT_TRUE(display.RequestClose(window));
        }
        auto status = game.WaitForExit(10s);
        ASSERT_TRUE(status.has_value()) << "the game did not end after " << c.name;
        EXPECT_EQ(*status, 255);
    }
}

TEST_F(GameBinary, MissingSoundBanksEndTheGameBeforeTheFirstLevel) {
    testing_support::ScratchContent content;
    content.CopyFromRepository("Assets/Levels");
    content.CopyFromRepository("Assets/Objects");
    content.CopyFromRepository("Graphics");
    e2e::GameProcess game(content.Root().string(), {"SDL_AUDIODRIVER=dummy"});
    // No wait for a window here, as the game should end by itself. A failed chdir or exec would
    // give 127, not 255.
    auto status = game.WaitForExit(20s);
    ASSERT_TRUE(status.has_value()) << "the game kept running without its banks";
    EXPECT_EQ(*status, 255);
}

}  // namespace
