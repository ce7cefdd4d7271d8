/*
 * Feeds hand-made callbacks straight into AudioManager::MusicCallback and checks the beat and bar
 * counters it leaves behind, so no music has to play. The function is static and finds the manager
 * to change through the cookie in CallbackInfo. One table covers single callbacks, and a last test
 * covers the order in which they come at the start of a segment.
 */
#include <gtest/gtest.h>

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

// A bar clears the beat and adds one to the bar. An entry takes one bar back but stops at 0: bar 4
// becomes 3, and a bar callback after it brings the count to 4 again.
INSTANTIATE_TEST_SUITE_P(
    Table, MusicCallbackTest,
    ::testing::Values(CallbackCase{"Bar", soundkit::kMusicBar, 16, 3, 0, 4},
                      CallbackCase{"BeatAfterBar", soundkit::kMusicBeat, 0, 4, 1, 4},
                      CallbackCase{"Beat", soundkit::kMusicBeat, 7, 4, 8, 4},
                      CallbackCase{"EntryAtBar0", soundkit::kMusicSyncEntry, 0, 0, 0, 0},
                      CallbackCase{"EntryAtBar4", soundkit::kMusicSyncEntry, 2, 4, 2, 3},
                      CallbackCase{"EndOfEvent", soundkit::kEndOfEvent, 9, 7, 0, 0},
                      CallbackCase{"Exit", soundkit::kMusicSyncExit, 9, 7, 9, 7},
                      CallbackCase{"Unknown", 0x2, 9, 7, 9, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MusicCallback, WithoutACookieDoesNothing) {
    CallbackInfo info;
    AudioManager::MusicCallback(soundkit::kMusicBar, info);  // must not crash
    SUCCEED();
}

TEST(MusicCallback, SegmentStartCountsTheFirstBarAsOne) {
    // Music start: entry, bar, beat in that order.
    AudioManager manager;
    CallbackInfo info;
    info.cookie = &manager;
    // From bar 0 the entry has nothing to take back, the bar callback then gives bar 1 and beat 0,
    // and the beat callback gives beat 1.
    for (auto type : {soundkit::kMusicSyncEntry, soundkit::kMusicBar, soundkit::kMusicBeat}) {
        AudioManager::MusicCallback(type, info);
    }
    EXPECT_EQ(manager.beatCount.load(), 1);
    EXPECT_EQ(manager.barCount.load(), 1);
}

}  // namespace
