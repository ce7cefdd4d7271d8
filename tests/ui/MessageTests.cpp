// The message queue: fades by drawn frame, the rectangles of the wide
// screen sizes, pauses, the Menu level and device loss.
#include <gtest/gtest.h>

#include <memory>

#include "graphics/dxWindow.h"
#include "tests/support/TestEngine.h"

namespace {

// A font that records what it is asked to draw.
class RecordingFont : public gl::Font {
public:
    struct Draw {
        std::string text;
        gl::TextRect rect;
        uint32_t format;
        uint32_t argb;
    };
    // The base class needs a resource pool, so each font gets one of its own. The draws go to the
    // caller's vector, which must still exist whenever DrawText runs.
    explicit RecordingFont(std::vector<Draw>& draws)
        : gl::Font(std::make_shared<gl::ResourcePool>()), draws_(draws) {}
    int DrawText(const std::string& text, const gl::TextRect& rect, uint32_t format,
                 uint32_t argb) override {
        draws_.push_back({text, rect, format, argb});
        return 1;
    }
    int CellHeight() const override { return 10; }

private:
    std::vector<Draw>& draws_;
};

// Differs from each rectangle that the wide sizes set, so a message left where its producer put it
// can be told from one that was moved.
constexpr platform::Rect kProducerRect{100, 200, 300, 400};

class MessageTest : public ::testing::Test {
protected:
    // The fonts record into separate vectors, so a test can tell which font a message used. The
    // level must not be Menu, as that would empty the queue on the first frame.
    MessageTest() : window(*test.engine.window) {
        window.font = new RecordingFont(smallDraws);
        window.largeFont = new RecordingFont(largeDraws);
        test.engine.currentLevel = LevelIndex::Playing;
    }

    // Runs `frames` frames and returns the alpha drawn in each (-1: none).
    std::vector<int> Run(int frames) {
        std::vector<int> alphas;
        for (int i = 0; i < frames; ++i) {
            // A draw is noticed by its vector growing during the call. The alpha is the top byte
            // of the colour, so 0 means drawn but invisible, while -1 means DrawText was not
            // called.
            const size_t large = largeDraws.size();
            const size_t small = smallDraws.size();
            window.UpdateMessages();
            if (largeDraws.size() > large) {
                alphas.push_back(static_cast<int>(largeDraws.back().argb >> 24));
            } else if (smallDraws.size() > small) {
                alphas.push_back(static_cast<int>(smallDraws.back().argb >> 24));
            } else {
                alphas.push_back(-1);
            }
        }
        return alphas;
    }

    // Must stay declared before `window`, which is bound to this engine's window when the fixture
    // is built.
    testing_support::TestEngine test;
    dxWindow& window;
    std::vector<RecordingFont::Draw> smallDraws, largeDraws;
};

// Alpha `i` frames into a fade-in of `n`, and `c` frames into a fade-out.
int FadeInAlpha(int i, int n) {
    // Rounds to the nearest whole alpha. For n = 45, frame 1 gives 5.67 + 0.5, cut to 6, and frame
    // 44 gives 249.33 + 0.5, cut to 249; full 255 is first reached in the hold.
    return static_cast<int>(static_cast<float>(i) * (1.0f / n) * 255.0f + 0.5f);
}
int FadeOutAlpha(int c, int n) {
    // The share of the fade still left. For n = 45, c = 10 leaves 35/45, which is 198.33 and gives
    // 198; c = 0 gives 255.
    const float t = static_cast<float>(n - c) / static_cast<float>(n);
    return t >= 1.0f ? 255 : static_cast<int>(t * 255.0f + 0.5f);
}

TEST_F(MessageTest, TheWaveBannerFadesInHoldsAndFadesOutWhenTold) {
    // The fields are text, fade length, hold length, rectangle and large font. A hold of -1 lasts
    // until FadeOutMessage is called with the handle returned here.
    const uint32_t banner = window.QueueMessage({"Alacrity ", 45, -1, kProducerRect, true});
    window.QueueMessage({"Next", 45, -1, kProducerRect, true});

    std::vector<int> fadeIn;
    for (int i = 0; i < 45; ++i) {
        fadeIn.push_back(FadeInAlpha(i, 45));
    }
    // Each frame draws with the count it starts with and then advances it, so the first of the 45
    // frames has alpha 0.
    EXPECT_EQ(Run(45), fadeIn);
    EXPECT_EQ(fadeIn.front(), 0);
    EXPECT_EQ(fadeIn[1], 6);
    EXPECT_EQ(fadeIn[2], 11);
    EXPECT_EQ(fadeIn.back(), 249);
    EXPECT_EQ(Run(100), std::vector<int>(100, 255));
    // The one behind waits in its fade-in with its count at 0.
    ASSERT_EQ(window.messages.size(), 2u);
    EXPECT_EQ(window.messages[1].phase, FadeIn);
    EXPECT_EQ(window.messages[1].counter, 0.0f);

    ASSERT_TRUE(window.FadeOutMessage(banner));
    std::vector<int> fadeOut;
    for (int c = 0; c < 45; ++c) {
        fadeOut.push_back(FadeOutAlpha(c, 45));
    }
    EXPECT_EQ(Run(45), fadeOut);
    EXPECT_EQ(fadeOut.front(), 255);
    EXPECT_EQ(fadeOut.back(), 6);
    // Gone the frame it ended; the next one starts on the following frame.
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages.front().text, "Next");
    EXPECT_EQ(Run(1), std::vector<int>{0});
    EXPECT_FALSE(window.FadeOutMessage(banner));
}

// A producer may fade a message out in any phase: the fade-out goes on from
// the count the message had reached in its phase.
TEST_F(MessageTest, AFadeOutSetInAnyPhaseGoesOnFromItsCount) {
    struct Case {
        const char* name;
        float fade, hold;
        int framesBefore;  // drawn before the producer fades it out
        int count;         // the count it has then
        int firstAlpha;
        int frames;  // drawn in the fade-out
    };
    // In the last row, 4 of the 7 frames go to the fade-in and 3 to the hold. The fade-out starts
    // at count 3 of 4: alpha 255 / 4 rounds to 64, and one frame is left. A hold without end keeps
    // its count at 0, so the third row gets the full 45 frames.
    const Case cases[] = {
        {"ten frames into the fade-in", 45, -1, 10, 10, 198, 35},
        {"before its first frame", 45, -1, 0, 0, 255, 45},
        {"held until told", 45, -1, 60, 0, 255, 45},
        {"three frames into a hold of five", 4, 5, 7, 3, 64, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.messages.clear();
        const uint32_t handle = window.QueueMessage({"x", c.fade, c.hold, kProducerRect, true});
        Run(c.framesBefore);
        ASSERT_TRUE(window.FadeOutMessage(handle));
        std::vector<int> expected;
        for (int n = c.count; n < static_cast<int>(c.fade); ++n) {
            expected.push_back(FadeOutAlpha(n, static_cast<int>(c.fade)));
        }
        ASSERT_EQ(expected.size(), static_cast<size_t>(c.frames));
        EXPECT_EQ(expected.front(), c.firstAlpha);
        EXPECT_EQ(Run(c.frames), expected);
        EXPECT_TRUE(window.messages.empty()) << "not gone after its fade-out";
    }
}

TEST_F(MessageTest, AFiniteHoldEndsByItself) {
    window.QueueMessage({"x", 3, 2, kProducerRect, false});
    // Three frames of fade-in, two of hold and three of fade-out. 255 shows three times because
    // the fade-out's first frame is still at full alpha.
    EXPECT_EQ(Run(8), (std::vector<int>{0, 85, 170, 255, 255, 255, 170, 85}));
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(MessageTest, FadesOfNoLengthAreInstantAndOddCountsStillEnd) {
    struct Case {
        float fade, hold;
        std::vector<int> alphas;
    };
    // Each phase draws at least one frame, even with a length of 0 or less, and ends once its
    // count reaches or passes the length. A fade of 2.5 therefore takes three frames each way: 0,
    // 1/2.5 and 2/2.5 of 255 going in, then 1, 1.5/2.5 and 0.5/2.5 going out. A hold of 1.5 takes
    // two frames.
    const Case cases[] = {
        {0, 1, {255, 255, 0}},
        {-4, 0, {255, 255, 0}},
        {2.5f, 0.5f, {0, 102, 204, 255, 255, 153, 51}},
        {1, 1.5f, {0, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        window.messages.clear();
        window.QueueMessage({"x", c.fade, c.hold, kProducerRect, true});
        EXPECT_EQ(Run(static_cast<int>(c.alphas.size())), c.alphas) << c.fade << " " << c.hold;
        EXPECT_TRUE(window.messages.empty()) << c.fade << " " << c.hold;
    }
}

TEST_F(MessageTest, TheWideSizesMoveTheFrontMessage) {
    struct Case {
        int width, height;
        bool large;
        platform::Rect rect;
    };
    // The large and the small font have their own rectangle at each wide size. At 1024 x 768 and
    // 1280 x 1024 the producer's rectangle is kept.
    const Case cases[] = {
        {1024, 768, true, kProducerRect},         {1024, 768, false, kProducerRect},
        {1360, 768, true, {330, 530, 830, 330}},  {1360, 768, false, {940, 20, 1140, 120}},
        {1680, 1050, true, {380, 700, 880, 500}}, {1680, 1050, false, {1260, 35, 1460, 135}},
        {1920, 1080, true, {430, 730, 930, 530}}, {1920, 1080, false, {1410, 50, 1610, 150}},
        {1280, 1024, false, kProducerRect},
    };
    for (const Case& c : cases) {
        window.messages.clear();
        window.resolutionWidth = c.width;
        window.resolutionHeight = c.height;
        window.QueueMessage({"x", 45, -1, kProducerRect, c.large});
        window.UpdateMessages();
        const RecordingFont::Draw& d = c.large ? largeDraws.back() : smallDraws.back();
        EXPECT_EQ(d.rect.left, c.rect.left) << c.width;
        EXPECT_EQ(d.rect.top, c.rect.top) << c.width;
        EXPECT_EQ(d.rect.right, c.rect.right) << c.width;
        EXPECT_EQ(d.rect.bottom, c.rect.bottom) << c.width;
        // Small text is aligned to the right edge of its rectangle, large text to the left.
        // Neither is clipped, so text may run past the rectangle.
        EXPECT_EQ(d.format, c.large ? gl::text::NoClip : gl::text::Right | gl::text::NoClip);
        EXPECT_EQ(d.argb & 0x00FFFFFFu, 0u);  // black
    }
}

TEST_F(MessageTest, APauseFreezesTheQueueUndrawn) {
    window.resolutionWidth = 1920;
    window.resolutionHeight = 1080;
    window.QueueMessage({"x", 45, -1, kProducerRect, true});
    window.QueueMessage({"gone", 1, 1, kProducerRect, true});
    Run(10);
    // Marks the second message as finished by hand, to show that a pause also holds back the
    // removal that a running frame would do.
    window.messages[1].phase = Done;
    test.engine.gameState = GameState::Paused;
    EXPECT_EQ(Run(5), std::vector<int>(5, -1));
    EXPECT_EQ(window.messages.size(), 2u);  // nothing removed either
    EXPECT_EQ(window.messages[0].counter, 10.0f);
    EXPECT_EQ(window.messages[0].rect.left, 430);  // the rectangle is still set
    test.engine.gameState = GameState::Running;
    // The fade goes on at count 10, as if the five paused frames had not happened, and the same
    // frame removes the finished message.
    EXPECT_EQ(Run(1), std::vector<int>{FadeInAlpha(10, 45)});
    EXPECT_EQ(window.messages.size(), 1u);
}

TEST_F(MessageTest, TheMenuLevelEmptiesTheQueue) {
    const uint32_t held = window.QueueMessage({"x", 45, -1, kProducerRect, true});
    // 45 frames of fade-in and 5 of the endless hold: the message would not leave by itself, so
    // only the change of level can empty the queue.
    Run(50);
    test.engine.currentLevel = LevelIndex::Menu;
    EXPECT_EQ(Run(1), std::vector<int>{-1});
    EXPECT_TRUE(window.messages.empty());
    // A producer that fades a message that has gone touches nothing.
    EXPECT_FALSE(window.FadeOutMessage(held));
    EXPECT_FALSE(window.FadeOutMessage(0));
}

// Unlike a pause, a lost device does not stop the removal of finished messages. The waiting
// message keeps its count at 0, so none of its fade-in is used up unseen.
TEST_F(MessageTest, ALostDeviceDrawsAndAdvancesNothingButStillRemovesFinished) {
    window.QueueMessage({"x", 45, -1, kProducerRect, true});
    window.QueueMessage({"done", 1, 1, kProducerRect, true});
    window.messages[1].phase = Done;
    window.deviceLost = true;
    EXPECT_EQ(Run(3), std::vector<int>(3, -1));
    EXPECT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].counter, 0.0f);
}

}  // namespace
