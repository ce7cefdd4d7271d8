// The kit end to end: start-up and shut-down through the AudioManager, bank
// loading from a content folder, and the game's real banks played through a
// manual output (no sound device, no audio thread).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioEvents.h"
#include "audio/AudioManager.h"
#include "platform/soundkit/SoundKit.h"
#include "platform/soundkit/SoundKitTesting.h"
#include "tests/support/TestContent.h"

namespace {

namespace kit = soundkit;
namespace seam = soundkit::testing;

// Indexed by the value of kit::Stage, so the order must match the enum. The names are also the
// ones in the recorded "Start" and "Stop" lines.
constexpr std::array<const char*, 6> kStages = {"Memory",      "Streaming",   "Device",
                                                "SoundEngine", "MusicEngine", "Codec"};

// The sound objects the game registers, in order: the ids and names the
// banks' events are posted on.
struct ObjectRow {
    std::uint64_t id;
    const char* name;
};
// The order matters: the expected call lists walk this table from the top both for registering and
// for unregistering.
constexpr ObjectRow kObjectTable[] = {
    {100, "GameMusic"}, {101, "Woodblock"}, {102, "Koto"},   {103, "Clap"},
    {104, "Flute"},     {105, "UI"},        {106, "Gong"},   {107, "Ink"},
    {108, "Harp"},      {109, "Moon"},      {110, "Square"},
};

// Every event the game posts: the id the banks define it under, the sound
// object it goes out on, and the game's own constant for it. A cue is heard;
// the others steer the music.
struct EventRow {
    const char* name;
    // The game's constant is compared with the number written out in id, so changing one without
    // the other makes SoundIds fail.
    kit::EventId inGame;
    std::uint32_t id;
    std::uint64_t object;
    // True for events that must be heard and then fall silent by themselves; false for those that
    // act on the music.
    bool cue;
};
// Clap is listed twice because it goes out on two objects, 103 and 105, and is tried on both.
constexpr EventRow kEventTable[] = {
    {"MusicStart", EventMusicStart, 0xDEBE5002, 100, false},
    {"MusicStop", EventMusicStop, 0x85D0E20C, 100, false},
    {"Pause", EventPause, 0xA89F763A, 100, false},
    {"Resume", EventResume, 0x65631B16, 100, false},
    {"Mute", EventMute, 0x1390DECF, 100, false},
    {"Unmute", EventUnmute, 0x1E2E23B4, 100, false},
    {"Shot", EventShot, 0xF29A2210, 101, true},
    {"EnemyCue1", EventEnemyCue1, 0x22E45862, 102, true},
    {"WaveBanner", EventWaveBanner, 0x3B5CBBAB, 102, true},
    {"Clap (hurt)", EventClap, 0xE1A595D8, 103, true},
    {"Clap (click)", EventClap, 0xE1A595D8, 105, true},
    {"EnemyCue2", EventEnemyCue2, 0x62941360, 104, true},
    {"MenuHover", EventMenuHover, 0x7F7FE312, 105, true},
    {"DeathGong", EventDeathGong, 0x0A01A9F9, 106, true},
    {"BombBurst", EventBombBurst, 0xEB5FD147, 107, true},
    {"EnemyCue4", EventEnemyCue4, 0x98439E39, 108, true},
    {"EnemyCue5", EventEnemyCue5, 0x5D03C5CF, 109, true},
    {"EnemyCue3", EventEnemyCue3, 0x2DAB728D, 110, true},
};

// The music's state group and states, with the game's constants for them.
struct StateRow {
    const char* name;
    std::uint32_t inGame;
    std::uint32_t id;
};
constexpr StateRow kStateTable[] = {
    {"MusicStateGroup", MusicStateGroup, 0xA5DCD485},
    {"MusicStatePlaying", MusicStatePlaying, 0x6E6F9C21},
    {"MusicStateWaveClear", MusicStateWaveClear, 0x73B15E72},
    {"MusicStateDeath", MusicStateDeath, 0xF7DA68A5},
    {"MusicStateMenu", MusicStateMenu, 0x9B6C25F0},
};

std::string Hex(std::uint32_t value) {
    char text[16];
    // Eight digits, so a failed comparison shows ids in the same form as the tables. Ten
    // characters and the terminator fit in the 16.
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

TEST(SoundIds, TheGameNamesEveryEventAndStateByTheIdTheBanksDefine) {
    for (const EventRow& row : kEventTable) {
        EXPECT_EQ(Hex(row.inGame), Hex(row.id)) << "event " << row.name;
    }
    for (const StateRow& row : kStateTable) {
        EXPECT_EQ(Hex(row.inGame), Hex(row.id)) << row.name;
    }
    // End of event, beat, bar, sync entry and sync exit.
    EXPECT_EQ(Hex(kMusicCallbackFlags), Hex(0xF01)) << "the music's callback flags";
}

// Base of the kit tests: records the kit's calls and replaces the SDL device with a manual output,
// so sound is rendered only when a test pulls it, on the test's own thread.
class KitTest : public ::testing::Test {
protected:
    // Faults, recording and the choice of output belong to the kit and not to this object, so they
    // are set afresh for each test. The manual output must be chosen before the Device stage
    // starts, as it applies to the next start.
    void SetUp() override {
        seam::ClearFaults();
        seam::UseManualOutput(true, 48000);
        seam::ClearCalls();
        seam::RecordCalls(true);
    }
    void TearDown() override {
        // Memory is the first stage, so stopping it stops whatever a test left running. The line
        // this records is thrown away below.
        kit::Stop(kit::Stage::Memory);
        seam::RecordCalls(false);
        seam::ClearCalls();
        seam::ClearFaults();
        seam::UseManualOutput(false);
    }

    // Renders `frames` frames; returns the largest absolute sample.
    static float Pull(int frames) {
        std::vector<float> stereo(2 * 4096);
        float peak = 0.0f;
        // Renders in pieces of at most 4096 frames, the size of the buffer: Pull(6000) takes 4096
        // and then 1904. Notifications that fall due in these frames are called before Pull
        // returns.
        while (frames > 0) {
            const int n = std::min(frames, 4096);
            EXPECT_TRUE(seam::PullOutput(stereo.data(), n));
            // Two values a frame, left and right, so the peak covers both channels.
            for (int i = 0; i < 2 * n; ++i) {
                peak = std::max(peak, std::abs(stereo[i]));
            }
            frames -= n;
        }
        return peak;
    }

    // The lines recorded when the first `count` stages start without failing.
    static std::vector<std::string> StartLines(std::size_t count) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < count; ++i) {
            lines.push_back(std::string("Start ") + kStages[i]);
        }
        return lines;
    }
    static std::vector<std::string> StopLines(std::size_t count) {
        std::vector<std::string> lines;
        // Counts down without letting the unsigned index wrap: 3 gives Device, Streaming, Memory,
        // and 0 gives no lines.
        for (std::size_t i = count; i-- > 0;) {
            lines.push_back(std::string("Stop ") + kStages[i]);
        }
        return lines;
    }

    // The content folder for this test. Banks are found only after a test has copied them here.
    testing_support::ScratchContent content;
};

class StageFailureTest : public KitTest, public ::testing::WithParamInterface<int> {};

// The parameter is the index of the stage that fails. With 2, the calls are Start Memory, Start
// Streaming and Start Device failed, and Term then stops Streaming and Memory.
TEST_P(StageFailureTest, InitStopsThereAndTermUndoesWhatStarted) {
    const int failing = GetParam();
    seam::FailStage(static_cast<kit::Stage>(failing));
    AudioManager manager;
    EXPECT_FALSE(manager.Init());
    std::vector<std::string> expected = StartLines(static_cast<std::size_t>(failing));
    expected.push_back(std::string("Start ") + kStages[failing] + " failed");
    EXPECT_EQ(seam::Calls(), expected) << "no later stage runs, no object is registered";

    seam::ClearCalls();
    // Term must work after an Init that failed halfway, and stop just the stages that did start.
    manager.Term();
    expected.clear();
    if (failing > static_cast<int>(kit::Stage::SoundEngine)) {
        // The sound engine ran: its objects and banks are let go first.
        for (const ObjectRow& object : kObjectTable) {
            // These calls are expected although Init failed before it registered any object: Term
            // goes by the sound engine having run, not by what was registered.
            expected.push_back("UnregisterGameObject " + std::to_string(object.id));
        }
        // The game bank goes before Init, the reverse of loading, since its music uses the state
        // group from Init.
        expected.push_back("UnloadBank Quillfen.bnk");
        expected.push_back("UnloadBank Init.bnk");
    }
    const auto stops = StopLines(static_cast<std::size_t>(failing));
    expected.insert(expected.end(), stops.begin(), stops.end());
    EXPECT_EQ(seam::Calls(), expected);
    for (int stage = 0; stage < kit::kStageCount; ++stage) {
        EXPECT_FALSE(kit::IsStarted(static_cast<kit::Stage>(stage))) << kStages[stage];
    }
}

// The range leaves out its end, so this gives one test for each of the indexes 0 to 5.
INSTANTIATE_TEST_SUITE_P(EachStage, StageFailureTest, ::testing::Range(0, kit::kStageCount),
                         [](const auto& info) { return std::string(kStages[info.param]); });

TEST_F(KitTest, FullStartAndShutDownInOrder) {
    {
        // The inner scope makes the destructor run before the last check.
        AudioManager manager;
        ASSERT_TRUE(manager.Init());
        std::vector<std::string> expected = StartLines(kit::kStageCount);
        for (const ObjectRow& object : kObjectTable) {
            expected.push_back("RegisterGameObject " + std::to_string(object.id) + " " +
                               object.name);
        }
        EXPECT_EQ(seam::Calls(), expected);

        seam::ClearCalls();
        manager.Term();
        expected.clear();
        for (const ObjectRow& object : kObjectTable) {
            expected.push_back("UnregisterGameObject " + std::to_string(object.id));
        }
        // No bank was loaded in this test; Term lets both go all the same.
        expected.push_back("UnloadBank Quillfen.bnk");
        expected.push_back("UnloadBank Init.bnk");
        const auto stops = StopLines(kit::kStageCount);
        expected.insert(expected.end(), stops.begin(), stops.end());
        EXPECT_EQ(seam::Calls(), expected);
        // Emptied after the explicit Term, so a line found after the scope could only come from
        // the destructor.
        seam::ClearCalls();
    }
    EXPECT_TRUE(seam::Calls().empty()) << "Term twice (the destructor) stops nothing more";
}

TEST_F(KitTest, LoadBanksReadsInitThenTheGameBank) {
    content.CopyFromRepository("Assets/Audio");
    AudioManager manager;
    ASSERT_TRUE(manager.Init());
    // Drops the lines from Init so that only the bank calls are compared.
    seam::ClearCalls();
    EXPECT_TRUE(manager.LoadBanks());
    EXPECT_EQ(seam::Calls(),
              (std::vector<std::string>{"LoadBank Init.bnk", "LoadBank Quillfen.bnk"}));
}

struct BankFailure {
    const char* name;
    bool copyBanks;
    const char* brokenFile;   // written over the copied bank
    const char* failingLoad;  // through the seam
    // The calls expected from LoadBanks, up to the first failure: when Init.bnk fails, the game
    // bank is not tried.
    std::vector<std::string> calls;
};

class BankFailureTest : public KitTest, public ::testing::WithParamInterface<BankFailure> {};

TEST_P(BankFailureTest, LoadBanksFails) {
    const BankFailure& c = GetParam();
    if (c.copyBanks) {
        content.CopyFromRepository("Assets/Audio");
    }
    if (c.brokenFile != nullptr) {
        // The root element is not closed, so the text is not well-formed XML.
        content.Write(std::string(kBankFolder) + c.brokenFile, "<SoundBank format=\"1\">");
    }
    if (c.failingLoad != nullptr) {
        // Here the file itself is intact and the kit is told to fail, unlike the broken file
        // above.
        seam::FailBankLoad(c.failingLoad);
    }
    AudioManager manager;
    ASSERT_TRUE(manager.Init());
    seam::ClearCalls();
    EXPECT_FALSE(manager.LoadBanks());
    EXPECT_EQ(seam::Calls(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BankFailureTest,
    ::testing::Values(
        BankFailure{"FolderMissing", false, nullptr, nullptr, {"LoadBank Init.bnk failed"}},
        BankFailure{"InitMalformed", true, "Init.bnk", nullptr, {"LoadBank Init.bnk failed"}},
        BankFailure{"GameBankMalformed",
                    true,
                    "Quillfen.bnk",
                    nullptr,
                    {"LoadBank Init.bnk", "LoadBank Quillfen.bnk failed"}},
        BankFailure{"GameBankFailsToLoad",
                    true,
                    nullptr,
                    "Quillfen.bnk",
                    {"LoadBank Init.bnk", "LoadBank Quillfen.bnk failed"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls the kit directly, because AudioManager::LoadBanks would load the banks in the right order.
// The base path therefore has to be set here. The failed attempt must leave nothing in the way of
// loading the same bank again after Init.
TEST_F(KitTest, GameBankNeedsInitForItsStateGroup) {
    content.CopyFromRepository("Assets/Audio");
    AudioManager manager;
    ASSERT_TRUE(manager.Init());
    kit::SetBankBasePath(kBankFolder);
    EXPECT_FALSE(kit::LoadBank(kGameBank));
    EXPECT_TRUE(kit::LoadBank(kInitBank));
    EXPECT_TRUE(kit::LoadBank(kGameBank));
}

TEST_F(KitTest, NothingPlaysWhileTheKitIsDown) {
    EXPECT_EQ(kit::PostEvent(EventShot, SoundObjectWoodblock), kit::kInvalidPlayingId);
    EXPECT_FALSE(kit::SetState(MusicStateGroup, MusicStatePlaying));
    kit::CancelEventCallback(5);
    kit::RenderAudio();  // harmless: frames run without the kit in tests
    // With no output running the answer is false, and zero frames need no buffer.
    EXPECT_FALSE(seam::PullOutput(nullptr, 0));
    // Calls are recorded even when they have no effect. RenderAudio is not among the recorded
    // ones.
    EXPECT_EQ(seam::Calls(), (std::vector<std::string>{"PostEvent 0xF29A2210 101",
                                                       "SetState 0xA5DCD485 0x6E6F9C21",
                                                       "CancelEventCallback 5"}));
}

// Adds a started manager and the game's real banks. Playback tests post an event, hand it over
// with RenderAudio and then pull frames, so that they know the exact frame at which something
// happens.
class GameBanksTest : public KitTest {
protected:
    void SetUp() override {
        // The base goes first, as it selects the manual output that Init then opens.
        KitTest::SetUp();
        content.CopyFromRepository("Assets/Audio");
        ASSERT_TRUE(manager.Init());
        ASSERT_TRUE(manager.LoadBanks());
        seam::ClearCalls();
    }
    void TearDown() override {
        // The kit must be down before the manager is destroyed, since the music callback holds a
        // pointer to it as its cookie.
        manager.Term();
        KitTest::TearDown();
    }

    void Post(kit::EventId event, kit::GameObjectId object = SoundObjectGameMusic) {
        EXPECT_NE(kit::PostEvent(event, object), kit::kInvalidPlayingId);
        // Without this the command would stay queued, and the next Pull would render as if nothing
        // had been posted.
        kit::RenderAudio();
    }
    void StartMusic() {
        // The state is set before the music starts, because the starting music picks its segment
        // from it.
        kit::SetState(MusicStateGroup, MusicStatePlaying);
        manager.musicPlayingId =
            kit::PostEvent(EventMusicStart, SoundObjectGameMusic, kMusicCallbackFlags,
                           &AudioManager::MusicCallback, &manager);
        ASSERT_NE(manager.musicPlayingId, kit::kInvalidPlayingId);
        kit::RenderAudio();
    }
    std::pair<int, int> Counters() const {
        // Beat first, then bar, as in the pairs the tests expect. The beat counts from 1 within
        // the current bar.
        return {manager.beatCount.load(), manager.barCount.load()};
    }

    // 48000 * 60 / 480 = 6000 frames, which holds only for the rate set in KitTest::SetUp. A bar
    // is 16 * 6000 = 96000 frames, or two seconds.
    static constexpr int kBeat = 6000;  // 480 sixteenths a minute at 48 kHz
    AudioManager manager;
};

TEST_F(GameBanksTest, MusicDrivesTheBeatAndBarCounters) {
    StartMusic();
    EXPECT_EQ(Counters(), std::make_pair(0, 0)) << "RenderAudio itself calls back nothing";
    // The first beat falls on frame 0, so one frame is enough. Many tests below pull one frame
    // more than whole beats for this reason.
    Pull(1);
    EXPECT_EQ(Counters(), std::make_pair(1, 1)) << "entry, bar, beat on the first frame";
    // Brings the total to 96001 frames, so the last one is the first frame of the second bar. The
    // beat count starts again at 1 there.
    EXPECT_GT(Pull(16 * kBeat), 0.05f) << "the music is audible";
    EXPECT_EQ(Counters(), std::make_pair(1, 2));
    Pull(15 * kBeat);
    EXPECT_EQ(Counters(), std::make_pair(16, 2)) << "sixteen beats to the bar";
}

TEST_F(GameBanksTest, PauseHoldsTheBeatAndMuteDoesNot) {
    StartMusic();
    // 18001 frames hold the beats at 0, 6000, 12000 and 18000.
    Pull(3 * kBeat + 1);
    ASSERT_EQ(Counters(), std::make_pair(4, 1));

    Post(EventPause);
    EXPECT_EQ(Pull(10 * kBeat), 0.0f);
    EXPECT_EQ(Counters(), std::make_pair(4, 1));
    Post(EventPause);  // twice is once
    Post(EventResume);
    // One resume must undo both pauses. The music goes on from frame 18001 and reaches 24001,
    // passing the fifth beat at 24000; the ten paused beats leave no trace.
    Pull(kBeat);
    EXPECT_EQ(Counters(), std::make_pair(5, 1));

    Post(EventMute);
    // The level of this first beat after muting is not checked; silence is demanded only from the
    // next one on. The unmute below is treated the same way.
    Pull(kBeat);
    EXPECT_EQ(Pull(4 * kBeat), 0.0f);
    // Five beats before the mute, one in the unchecked stretch and four in the silent one make
    // ten.
    EXPECT_EQ(Counters(), std::make_pair(10, 1)) << "beats keep coming while muted";
    Post(EventUnmute);
    Pull(kBeat);
    EXPECT_GT(Pull(4 * kBeat), 0.0f);
}

TEST_F(GameBanksTest, MenuSoundsStillPlayWhileTheMusicIsPaused) {
    StartMusic();
    Pull(kBeat);
    Post(EventPause);
    // Gives the pause time to take effect before the cue, so that what is measured next is the cue
    // and not the music.
    Pull(512);
    Post(EventMenuHover, SoundObjectUI);
    EXPECT_GT(Pull(2048), 0.01f);
}

TEST_F(GameBanksTest, EveryEventIsDefinedForItsObject) {
    for (const EventRow& row : kEventTable) {
        if (!row.cue) {
            continue;
        }
        SCOPED_TRACE(row.name);
        Post(row.id, row.object);
        // Each cue must be heard within 0.1 seconds and be over after four more. No music is
        // playing yet, so the silence after it can be compared with exactly zero.
        EXPECT_GT(Pull(4800), 0.02f) << "not heard";
        Pull(48000 * 4);  // let it ring out
        EXPECT_EQ(Pull(512), 0.0f) << "does not end";
    }
    // The music's own events, last: they start and steer it.
    for (const EventRow& row : kEventTable) {
        if (!row.cue) {
            SCOPED_TRACE(row.name);
            // For these only the posting is checked: Post demands a valid playing id.
            Post(row.id, row.object);
        }
    }
}

TEST_F(GameBanksTest, ShutDownOfAGameCancelsThenStopsAndTheNextGameCountsFromZero) {
    StartMusic();
    Pull(20 * kBeat + 1);
    // 21 beats have passed: 16 fill the first bar and 5 belong to the second.
    ASSERT_EQ(Counters(), std::make_pair(5, 2));

    // The Playing level's shut-down.
    kit::CancelEventCallback(manager.musicPlayingId);
    // The counters are cleared after the cancel. In the other order a beat could still come in
    // between and leave them above zero.
    manager.beatCount = 0;
    manager.barCount = 0;
    Post(EventMusicStop);
    EXPECT_EQ(Pull(10 * kBeat), 0.0f);
    EXPECT_EQ(Counters(), std::make_pair(0, 0));
    // The cancel already removed the registration, so the end of the event finds nobody to tell.
    EXPECT_EQ(seam::RegisteredCallbacks(), 0u);

    StartMusic();
    Pull(1);
    EXPECT_EQ(Counters(), std::make_pair(1, 1));
}

// A music notification as a callback hears it.
struct Notice {
    kit::CallbackType type;
    std::int64_t musicFrame;
    // Compares kind and position, which lets whole runs be compared as vectors.
    bool operator==(const Notice&) const = default;
};

void RecordNotice(kit::CallbackType type, const kit::CallbackInfo& info) {
    // Runs inside PullOutput on the thread that called it, so the vector needs no lock.
    static_cast<std::vector<Notice>*>(info.cookie)->push_back({type, info.musicFrame});
}

TEST_F(GameBanksTest, TheOutputsBufferSizeNeverChangesTheNotifications) {
    // 512 frames is what the device is held to; the rest are sizes a sound
    // server might grant if it could choose, down to single frames.
    constexpr int kFrames = 40 * kBeat + 77;
    auto notices = [&](int bufferFrames) {
        manager.Term();  // every run from a fresh kit
        EXPECT_TRUE(manager.Init());
        EXPECT_TRUE(manager.LoadBanks());
        // The callback writes into this local through its cookie, which is why the kit is shut
        // down before the function returns.
        std::vector<Notice> seen;
        kit::SetState(MusicStateGroup, MusicStatePlaying);
        EXPECT_NE(kit::PostEvent(EventMusicStart, SoundObjectGameMusic, kMusicCallbackFlags,
                                 &RecordNotice, &seen),
                  kit::kInvalidPlayingId);
        kit::RenderAudio();
        std::vector<float> stereo(2 * static_cast<std::size_t>(bufferFrames));
        for (int done = 0; done < kFrames; done += bufferFrames) {
            // The last buffer is cut to what is left, so every run renders the same 240077 frames:
            // at 512 a buffer, 468 full ones and then 461.
            EXPECT_TRUE(seam::PullOutput(stereo.data(), std::min(bufferFrames, kFrames - done)));
        }
        manager.Term();  // no callback outlives `seen`
        return seen;
    };
    const std::vector<Notice> reference = notices(512);
    int beats = 0, bars = 0;
    for (const Notice& n : reference) {
        beats += n.type == kit::kMusicBeat;
        bars += n.type == kit::kMusicBar;
    }
    // Beats fall on frames 0 to 240000 in steps of 6000, which makes 41, and bars on 0, 96000 and
    // 192000. This also rules out that empty lists are compared below.
    ASSERT_EQ(beats, 41);
    ASSERT_EQ(bars, 3);
    // 6000 is exactly one beat, 333 does not divide a beat, and 16384 is longer than two beats, so
    // several notifications have to come out of a single buffer.
    for (int bufferFrames : {1, 333, 4096, 6000, 16384}) {
        EXPECT_EQ(notices(bufferFrames), reference) << bufferFrames << " frames a buffer";
    }
}

TEST_F(GameBanksTest, StopWithTheCallbackStillOnResetsThroughEndOfEvent) {
    StartMusic();
    Pull(20 * kBeat + 1);
    Post(EventMusicStop);
    Pull(1);
    // Nobody sets the counters here as the shut-down test does: the end-of-event callback has to
    // do it, within the one frame pulled after the stop.
    EXPECT_EQ(Counters(), std::make_pair(0, 0));
}

TEST_F(GameBanksTest, ACancelledCallbackGetsNothingMore) {
    std::vector<kit::CallbackType> seen;
    // The lambda captures nothing, as it has to convert to the plain function pointer the kit
    // takes. The vector reaches it through the cookie.
    auto record = [](kit::CallbackType type, const kit::CallbackInfo& info) {
        static_cast<std::vector<kit::CallbackType>*>(info.cookie)->push_back(type);
    };
    const kit::PlayingId id =
        kit::PostEvent(EventMusicStart, SoundObjectGameMusic, kMusicCallbackFlags, record, &seen);
    kit::RenderAudio();
    Pull(2 * kBeat + 1);
    // 12001 frames hold three beats. The first comes with the segment's entry and its bar, in that
    // order.
    EXPECT_EQ(seen,
              (std::vector<kit::CallbackType>{kit::kMusicSyncEntry, kit::kMusicBar, kit::kMusicBeat,
                                              kit::kMusicBeat, kit::kMusicBeat}));
    kit::CancelEventCallback(id);
    Pull(20 * kBeat);
    Post(EventMusicStop);
    Pull(kBeat);
    EXPECT_EQ(seen.size(), 5u) << "no beat, bar or end of event after the cancel";
}

TEST_F(GameBanksTest, PlayingIdsAreNeverZeroOrTheMusicObject) {
    std::set<kit::PlayingId> ids;
    // Enough posts for the ids to get past 100, which is the music object's id and must not be
    // handed out as a playing id.
    for (int i = 0; i < 150; ++i) {
        const kit::PlayingId id = kit::PostEvent(EventShot, SoundObjectWoodblock);
        EXPECT_NE(id, kit::kInvalidPlayingId);
        EXPECT_NE(id, 100u);
        ids.insert(id);
        // Handing over the commands every 20 posts keeps the queue from filling up, which would
        // also make PostEvent return 0.
        if (i % 20 == 0) {
            kit::RenderAudio();
            Pull(512);
        }
    }
    EXPECT_EQ(ids.size(), 150u);
}

TEST_F(GameBanksTest, UnknownEventsAndObjectsPlayNothing) {
    int calls = 0;
    auto count = [](kit::CallbackType, const kit::CallbackInfo& info) {
        ++*static_cast<int*>(info.cookie);
    };
    EXPECT_EQ(kit::PostEvent(0x12345678, SoundObjectWoodblock, kit::kEndOfEvent, count, &calls),
              kit::kInvalidPlayingId);
    // The registered objects run from 100 to 110, so 999 is unknown.
    EXPECT_EQ(kit::PostEvent(EventShot, 999, kit::kEndOfEvent, count, &calls),
              kit::kInvalidPlayingId);
    kit::RenderAudio();
    EXPECT_EQ(Pull(4800), 0.0f);
    // The refused posts asked for the end of the event, but a post that returns 0 registers no
    // callback and so does not report an end either.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(seam::RegisteredCallbacks(), 0u);
}

TEST_F(GameBanksTest, MusicFollowsTheStateAtTheNextBar) {
    // The wave-clear state has no segment of its own: the calm default
    // takes over at the next bar, as a new segment (exit, entry, bar, beat).
    StartMusic();
    Pull(kBeat + 1);
    // Set on the second beat of the bar, so there are 14 more beats to come before the switch is
    // allowed.
    kit::SetState(MusicStateGroup, MusicStateWaveClear);
    kit::RenderAudio();
    Pull(15 * kBeat - 1);
    // 6001 + 89999 = 96000 frames, the last frame before the bar line: the sixteenth beat has
    // passed and the old segment still plays.
    EXPECT_EQ(Counters(), std::make_pair(16, 1));
    Pull(1);
    // Without a switch the same frame would give bar 2, as in MusicDrivesTheBeatAndBarCounters.
    EXPECT_EQ(Counters(), std::make_pair(1, 1)) << "the entry takes back the bar it opens";
}

TEST_F(GameBanksTest, NoCallbackAfterTerm) {
    StartMusic();
    Pull(kBeat);
    manager.Term();
    EXPECT_EQ(seam::RegisteredCallbacks(), 0u);
    EXPECT_FALSE(seam::PullOutput(nullptr, 0));
}

// What a file descriptor receives while it lives.
class CapturedOutput {
public:
    // Works on the descriptor and not on a C++ stream, so it also catches what libraries write.
    // The flush sends text already buffered to the real output before the descriptor is turned to
    // the file.
    explicit CapturedOutput(int fd) : fd_(fd), file_(std::tmpfile()) {
        std::fflush(nullptr);
        saved_ = dup(fd_);
        dup2(fileno(file_), fd_);
    }
    // Puts the descriptor back if the test did not call Release itself.
    ~CapturedOutput() { Release(); }
    // Restores the descriptor and returns the captured text. A second call finds both members
    // reset, does nothing and returns an empty string.
    std::string Release() {
        if (saved_ >= 0) {
            // Text still sitting in a buffer belongs to the capture, so it must reach the file
            // before the descriptor is restored.
            std::fflush(nullptr);
            dup2(saved_, fd_);
            close(saved_);
            saved_ = -1;
        }
        std::string text;
        if (file_ != nullptr) {
            // The redirected descriptor shares its position with this file, so after the writes it
            // stands at the end.
            std::rewind(file_);
            // An int, so that a byte of 0xFF is not taken for the end of the file.
            for (int c; (c = std::fgetc(file_)) != EOF;) {
                text.push_back(static_cast<char>(c));
            }
            std::fclose(file_);
            file_ = nullptr;
        }
        return text;
    }

private:
    int fd_;
    std::FILE* file_;
    int saved_ = -1;
};

TEST_F(KitTest, OpeningTheSoundOutputSaysNothingWithOrWithoutASoundCard) {
    // This test is about SDL itself, so the manual output from SetUp is switched off again.
    seam::UseManualOutput(false);
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // A copy, because the pointer from getenv may no longer be valid once the environment changes.
    const std::string saved = driver != nullptr ? driver : "";
    unsetenv("SDL_AUDIODRIVER");  // as the player starts the game
    ASSERT_TRUE(kit::Start(kit::Stage::Memory));
    ASSERT_TRUE(kit::Start(kit::Stage::Streaming));
    std::string said;
    {
        CapturedOutput out(STDOUT_FILENO);
        CapturedOutput err(STDERR_FILENO);
        EXPECT_TRUE(kit::Start(kit::Stage::Device));
        // Restores both outputs at once, so only the start of the device is captured.
        said = err.Release() + out.Release();
    }
    EXPECT_EQ(said, "");
    EXPECT_GT(kit::OutputSampleRate(), 0);
    kit::Stop(kit::Stage::Device);
    // If the variable was not set before, leaving it unset is already the earlier state.
    if (driver != nullptr) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    }
}

TEST_F(KitTest, WithoutASoundCardTheDeviceFallsBackToSilentOutput) {
    seam::UseManualOutput(false);
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = driver != nullptr ? driver : "";
    // Makes the first attempt fail on any machine, so the fallback is tested even where there is a
    // sound card.
    seam::SimulateMissingDefaultDevice(true);

    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(kit::Start(kit::Stage::Memory));
    ASSERT_TRUE(kit::Start(kit::Stage::Streaming));
    EXPECT_TRUE(kit::Start(kit::Stage::Device));
    EXPECT_TRUE(seam::DeviceUsedFallback());
    EXPECT_GT(kit::OutputSampleRate(), 0);
    // Stops the device alone. Memory and Streaming keep running, so the Device stage can be
    // started again below.
    kit::Stop(kit::Stage::Device);

    // A driver the player named is not second-guessed.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The first attempt is still made to fail. Since a driver is named this time, there is no
    // second attempt, and Start fails even though the name is that of the fallback driver.
    EXPECT_FALSE(kit::Start(kit::Stage::Device));

    seam::SimulateMissingDefaultDevice(false);
    // The variable is set at this point, so it must either get its old value back or be removed.
    if (driver != nullptr) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

}  // namespace
