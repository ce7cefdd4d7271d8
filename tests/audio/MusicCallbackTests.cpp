#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/AudioManager.h"

namespace {

using soundkit::CallbackInfo;
using soundkit::CallbackType;

struct CallbackCase {
    const char* name;
    // Kept as a plain number so that the table can also hold 0x2; the test casts it to
    // CallbackType at the call.
    std::uint32_t type;
    int beat, bar;                  // before
    int expectedBeat, expectedBar;  // after
};

class MusicCallbackTest : public ::testing::TestWithParam<CallbackCase> {};

TEST_P(MusicCallbackTest, MovesTheCounters) {
    const CallbackCase& c = GetParam();
    AudioManager manager;
    AudioManager bystander;
    manager.beatCount = c.beat;
    manager.barCount = c.bar;
    bystander.beatCount = 3;
    bystander.barCount = 3;
    CallbackInfo info;
    info.cookie = &manager;
    AudioManager::MusicCallback(static_cast<CallbackType>(c.type), info);
    EXPECT_EQ(manager.beatCount.load(), c.expectedBeat);
    EXPECT_EQ(manager.barCount.load(), c.expectedBar);
    // The cookie picks the manager: no other one moves.
    EXPECT_EQ(bystander.beatCount.load(), 3);
    EXPECT_EQ(bystander.barCount.load(), 3);
}

// The kit's callback kinds by value: end of event 0x1, beat 0x100, bar 0x200,
// sync entry 0x400, sync exit 0x800.
INSTANTIATE_TEST_SUITE_P(Table, MusicCallbackTest,
                         ::testing::Values(CallbackCase{"Bar", 0x200, 16, 3, 0, 4},
                                           CallbackCase{"BeatAfterBar", 0x100, 0, 4, 1, 4},
                                           CallbackCase{"Beat", 0x100, 7, 4, 8, 4},
                                           CallbackCase{"EntryAtBar0", 0x400, 0, 0, 0, 0},
                                           CallbackCase{"EntryAtBar4", 0x400, 2, 4, 2, 3},
                                           CallbackCase{"EndOfEvent", 0x1, 9, 7, 0, 0},
                                           CallbackCase{"Exit", 0x800, 9, 7, 9, 7},
                                           CallbackCase{"Unknown", 0x2, 9, 7, 9, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// A notification that carries no manager has nowhere to go: it must not
// bring the audio thread down.
TEST(MusicCallbackDeathTest, WithoutACookieEveryKindIsIgnored) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (std::uint32_t type : {0x1u, 0x100u, 0x200u, 0x400u, 0x800u}) {
        SCOPED_TRACE(type);
        EXPECT_EXIT(
            {
                CallbackInfo info;  // no cookie
                AudioManager::MusicCallback(static_cast<CallbackType>(type), info);
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "")
            << "a callback without a cookie crashed";
    }
}

TEST(MusicCallback, SegmentStartCountsTheFirstBarAsOne) {
    // Music start: entry, bar, beat in that order.
    AudioManager manager;
    CallbackInfo info;
    info.cookie = &manager;
    for (std::uint32_t type : {0x400u, 0x200u, 0x100u}) {
        AudioManager::MusicCallback(static_cast<CallbackType>(type), info);
    }
    EXPECT_EQ(manager.beatCount.load(), 1);
    EXPECT_EQ(manager.barCount.load(), 1);
}

}  // namespace
