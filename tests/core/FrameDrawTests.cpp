// A frame is drawn and presented unless its level update asked for another
// level; the frame time is stored either way.
#include <gtest/gtest.h>

#include "graphics/GraphicsManager.h"
#include "platform/Clock.h"
#include "tests/support/GraphicsTestSupport.h"

namespace {

class TimedLevel : public Vyk::Core::Level {
public:
    TimedLevel(platform::ManualClock& clock, int switchOnFrame)
        : clock_(clock), switchOnFrame_(switchOnFrame) {
        name = "timed";
        graphicsManager = new GraphicsManager();
    }
    void Update() override {
        clock_.Advance(static_cast<uint32_t>(5 + frames_));
        if (++frames_ == switchOnFrame_) {
            gEngine->nextLevel = LevelIndex::Menu;
        }
    }

private:
    platform::ManualClock& clock_;
    int switchOnFrame_;
    int frames_ = 0;
};

TEST(FrameDraw, ASwitchingFrameIsNotDrawnButItsTimeIsStored) {
    graphics_testing::GameWindow game;
    ASSERT_NE(game.created, nullptr);
    platform::ManualClock clock;
    TimedLevel level(clock, 3);
    game.engine.levels[LevelIndex::Intro] = &level;
    platform::SetClockSource(&clock);

    const int before = game.window->hwnd->presentCount;
    std::vector<int> presents;
    std::vector<int> frameTimes;
    while (game.engine.nextLevel == game.engine.currentLevel) {
        RunFrame(game.engine);
        presents.push_back(game.window->hwnd->presentCount - before);
        frameTimes.push_back(gFrameTimeMs);
    }
    platform::SetClockSource(nullptr);
    game.engine.levels[LevelIndex::Intro] = game.level.get();
    level.Unload();

    EXPECT_EQ(presents, (std::vector<int>{1, 2, 2}));
    // Frame times include the update's cost; the paced presents of the
    // drawn frames sleep on the manual clock too, so only the last is exact.
    ASSERT_EQ(frameTimes.size(), 3u);
    EXPECT_EQ(frameTimes.back(), 7);
}

}  // namespace
