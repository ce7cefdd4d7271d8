/*
 * Each test posts events to a fresh MixerHarness, renders a known number of frames, and checks the
 * samples, the recorded notes or both. Several music tests also render an undisturbed reference
 * and compare against it, which shows whether a pause, resume or mute moved the music. Control
 * events are often posted with notify off, so that their own ends stay out of the notes being
 * compared. Expected positions are multiples of kBeat, which holds only for the default harness
 * rate and the default tempo of TestMusic.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/audio/MixerFixture.h"

namespace audio_test {
namespace {

constexpr std::int64_t kBeat = 24000;  // 120 beats a minute at 48 kHz
constexpr PlayingId kMusicId = 7;

const auto kStart = MakeEvent(1, {PlayMusic(TestMusic())});
const auto kStop = MakeEvent(2, {Plain(Action::Kind::Stop)});
const auto kPause = MakeEvent(3, {Plain(Action::Kind::Pause)});
const auto kResume = MakeEvent(4, {Plain(Action::Kind::Resume)});
const auto kMute = MakeEvent(5, {Plain(Action::Kind::Mute)});
const auto kUnmute = MakeEvent(6, {Plain(Action::Kind::Unmute)});

// The notifications of music that has played `beats` beats from the start.
std::vector<Note> ExpectedStart(int beats) {
    std::vector<Note> notes;
    for (int beat = 0; beat < beats; ++beat) {
        const std::int64_t at = beat * kBeat;
        // Order matters, since the lists are compared element by element: entry, then bar, then
        // beat on a shared frame. For 35 beats that gives one entry, bars at beats 0, 16 and 32,
        // and 35 beats.
        if (beat == 0) {
            notes.push_back({kMusicSyncEntry, kMusicId, at, 0});
        }
        if (beat % 16 == 0) {
            notes.push_back({kMusicBar, kMusicId, at, 0});
        }
        notes.push_back({kMusicBeat, kMusicId, at, 0});
    }
    return notes;
}

// Compares the notification kinds and music positions only.
void ExpectNotes(std::vector<Note> actual, std::vector<Note> expected) {
    // Both lists are taken by value, so the caller's notes keep their timing for later checks.
    for (Note& note : actual) {
        note.renderedBefore = 0;
    }
    for (Note& note : expected) {
        note.renderedBefore = 0;
    }
    EXPECT_EQ(actual, expected);
}

bool AllZero(const std::vector<float>& samples, std::size_t from = 0) {
    return std::all_of(samples.begin() + static_cast<std::ptrdiff_t>(from), samples.end(),
                       [](float v) { return v == 0.0f; });
}

// The parameter is the chunk size handed to Render.
class ChunkTest : public ::testing::TestWithParam<int> {};

TEST_P(ChunkTest, SameBeatsWhateverTheBufferSize) {
    MixerHarness h;
    h.Post(kStart, kMusicObject, kMusicId);
    // Past the 32-beat loop, which goes on with bar and beat but no entry.
    h.Render(34 * kBeat + 1, GetParam());
    ExpectNotes(h.sink.notes, ExpectedStart(35));
    // Only with one-frame chunks does the count before a call equal the exact frame. In larger
    // chunks, a beat in mid-chunk carries the count from the chunk's start.
    if (GetParam() == 1) {
        for (const Note& note : h.sink.notes) {
            EXPECT_EQ(note.renderedBefore, note.musicFrame);  // reported on its own frame
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Chunks, ChunkTest, ::testing::Values(1, 512, 4096));

TEST(MixerMusic, FramesPerBeatStayExactAtRatesThatDoNotDivide) {
    // 480 beats a minute at 44.1 kHz is 5512.5 frames a beat: the beats
    // alternate 5512 and 5513 frames and never drift.
    MixerHarness h(44100);
    auto music = std::make_shared<Music>(*TestMusic(480));
    h.Post(MakeEvent(1, {PlayMusic(music)}), kMusicObject, kMusicId);
    h.Render(44100 * 10 + 1, 4096);
    std::vector<std::int64_t> beats;
    for (const Note& note : h.sink.notes) {
        if (note.type == kMusicBeat) {
            beats.push_back(note.musicFrame);
        }
    }
    ASSERT_EQ(beats.size(), 81u);  // 8 a second for 10 s, and the one at 10 s
    // Beat 1 falls at 5512.5 and is reported at 5512, rounded down. Beat 2 is exact at 11025, and
    // beat 80 is 80 * 5512.5 = 441000, so the half frames are not lost along the way.
    EXPECT_EQ(beats[1], 5512);
    EXPECT_EQ(beats[2], 11025);
    EXPECT_EQ(beats[80], 441000);
}

TEST(MixerMusic, PauseIsSilentAndTimelessThenResumesInPhase) {
    MixerHarness reference;
    reference.Post(kStart, kMusicObject, kMusicId);
    const std::vector<float> straight = reference.Render(4 * kBeat);

    MixerHarness h;
    h.Post(kStart, kMusicObject, kMusicId);
    // Stops at frame 36000, halfway through beat 1, so the resume has to pick up in the middle of
    // a beat.
    std::vector<float> before = h.Render(kBeat + kBeat / 2);
    h.Post(kPause, kMusicObject, 20);
    h.Post(kPause, kMusicObject, 21);  // pausing twice is pausing once
    const std::size_t notesAtPause = h.sink.notes.size();
    const std::vector<float> paused = h.Render(3 * kBeat);
    EXPECT_TRUE(AllZero(paused));
    // Only the pause events' own ends, no music notifications.
    for (std::size_t i = notesAtPause; i < h.sink.notes.size(); ++i) {
        EXPECT_EQ(h.sink.notes[i].type, kEndOfEvent);
        EXPECT_NE(h.sink.notes[i].id, kMusicId);
    }
    h.Post(kResume, kMusicObject, 22);
    // Renders the remaining 60000 frames, making 96000 with those from before the pause, the
    // length of the reference. One-frame chunks make renderedBefore exact for the lateness check
    // below.
    const std::vector<float> after = h.Render(4 * kBeat - (kBeat + kBeat / 2), 1);
    before.insert(before.end(), after.begin(), after.end());
    EXPECT_EQ(before, straight);  // the same sound, just later

    std::vector<Note> music;
    for (const Note& note : h.sink.notes) {
        if (note.id == kMusicId) {
            music.push_back(note);
        }
    }
    ExpectNotes(music, ExpectedStart(4));
    // The last note is beat 3 at music frame 72000. It is reported after 36000 + 72000 + 36000 =
    // 144000 rendered frames, so the difference is the 72000 paused ones. Chunks of 512 would give
    // 71840 instead.
    EXPECT_EQ(music.back().renderedBefore - music.back().musicFrame, 3 * kBeat)
        << "the beats after the pause come late by exactly the paused time";
}

TEST(MixerMusic, ResumeWithoutPauseChangesNothing) {
    MixerHarness reference;
    reference.Post(kStart, kMusicObject, kMusicId);
    const std::vector<float> straight = reference.Render(3 * kBeat);

    MixerHarness h;
    h.Post(kStart, kMusicObject, kMusicId, true);
    std::vector<float> out = h.Render(kBeat);
    // With notify off the resume adds no end of its own, so the whole log can be compared with the
    // reference.
    h.Post(kResume, kMusicObject, 30, false);
    const std::vector<float> rest = h.Render(2 * kBeat);
    out.insert(out.end(), rest.begin(), rest.end());
    EXPECT_EQ(out, straight);
    ExpectNotes(h.sink.notes, reference.sink.notes);
}

TEST(MixerMusic, MuteSilencesButTheBeatGoesOn) {
    MixerHarness reference;
    reference.Post(kStart, kMusicObject, kMusicId);
    const std::vector<float> straight = reference.Render(6 * kBeat);

    MixerHarness h;
    h.Post(kStart, kMusicObject, kMusicId);
    h.Render(kBeat);
    h.Post(kMute, kMusicObject, 40, false);
    const std::vector<float> muted = h.Render(2 * kBeat);
    EXPECT_TRUE(AllZero(muted, 240)) << "silent once the 5 ms ramp is done";
    // Some sound must remain in the first 240 frames, which tells a ramp from a hard cut.
    EXPECT_FALSE(AllZero(std::vector<float>(muted.begin(), muted.begin() + 240)));
    h.Post(kUnmute, kMusicObject, 41, false);
    const std::vector<float> back = h.Render(3 * kBeat);
    // Sound returns at music frame 72000, one beat played and two muted, so it is matched with the
    // reference from there, after the 240 frames of the ramp back up. A mute that halted the music
    // would fail here.
    EXPECT_TRUE(std::equal(back.begin() + 240, back.end(), straight.begin() + 3 * kBeat + 240));
    ExpectNotes(h.sink.notes, reference.sink.notes);
}

TEST(MixerMusic, MuteBeforeTheMusicStartsStillHolds) {
    MixerHarness h;
    h.Post(kMute, kMusicObject, 40, false);
    h.Render(512);
    h.Post(kStart, kMusicObject, kMusicId);
    // Silence is required from the very first frame: with the mute already in place, no ramp may
    // let sound through.
    EXPECT_TRUE(AllZero(h.Render(2 * kBeat)));
    ExpectNotes(h.sink.notes, ExpectedStart(2));
}

// One way of stopping the music: whether it is paused first, and how many stop events are posted
// in a row.
struct StopCase {
    const char* name;
    bool pauseFirst;
    int stops;
};

class StopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopTest, OneEndOfEventAndNothingAfter) {
    MixerHarness h;
    h.Post(kStart, kMusicObject, kMusicId);
    // The extra 100 frames move the stop off the beat, so no beat is due on the frame where the
    // end is expected.
    h.Render(kBeat + 100);
    if (GetParam().pauseFirst) {
        h.Post(kPause, kMusicObject, 50, false);
        h.Render(kBeat);
    }
    const std::size_t before = h.sink.notes.size();
    for (int i = 0; i < GetParam().stops; ++i) {
        h.Post(kStop, kMusicObject, static_cast<PlayingId>(60 + i), false);
    }
    const std::vector<float> after = h.Render(3 * kBeat);
    // The stop events have notify off, so the single new note has to be the music's own end. Three
    // more beats are rendered, enough for music still running to betray itself by further notes.
    ASSERT_EQ(h.sink.notes.size(), before + 1);
    EXPECT_EQ(h.sink.notes.back().type, kEndOfEvent);
    EXPECT_EQ(h.sink.notes.back().id, kMusicId);
    // Checked from frame 0, so a stop is expected to cut at once, without a fade.
    EXPECT_TRUE(AllZero(after));
}

INSTANTIATE_TEST_SUITE_P(Stops, StopTest,
                         ::testing::Values(StopCase{"Playing", false, 1},
                                           StopCase{"Paused", true, 1},
                                           StopCase{"Twice", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MixerMusic, StateChoosesTheSegmentAndSwitchesAtTheNextBar) {
    // A copy of its own, so that segments can be changed without touching music used elsewhere.
    // The constant levels, 0.25 and 0.5, then tell from one sample which segment is heard.
    auto music = std::make_shared<Music>(*TestMusic());
    music->segments[0].media = ConstantMedia(8000, 32 * 4000, 0.25f);  // default
    music->segments.push_back({"battle", ConstantMedia(8000, 32 * 4000, 0.5f), 0x11, 32});
    const auto start = MakeEvent(1, {PlayMusic(music)});

    MixerHarness h;
    h.SetState(0x11);  // before the start: the start picks it up
    h.Post(start, kMusicObject, kMusicId);
    EXPECT_FLOAT_EQ(h.Render(kBeat).back(), 0.5f);
    h.SetState(0x99);  // no segment for it: the default one, at the next bar
    const std::vector<float> rest = h.Render(16 * kBeat);
    // The samples in rest begin at music frame 24000, so this index is music frame 359999, a beat
    // before the bar at 384000. The old segment must still be heard there, while the last sample
    // lies a beat past the switch.
    EXPECT_FLOAT_EQ(rest[15 * kBeat - kBeat - 1], 0.5f);
    EXPECT_FLOAT_EQ(rest.back(), 0.25f);

    std::vector<Note> atSwitch;
    for (const Note& note : h.sink.notes) {
        if (note.musicFrame == 16 * kBeat) {
            atSwitch.push_back(note);
        }
    }
    // Unlike a plain loop, a switch reports an exit and a new entry, both ahead of the bar and
    // beat on the same frame.
    ExpectNotes(atSwitch, {{kMusicSyncExit, kMusicId, 16 * kBeat, 0},
                           {kMusicSyncEntry, kMusicId, 16 * kBeat, 0},
                           {kMusicBar, kMusicId, 16 * kBeat, 0},
                           {kMusicBeat, kMusicId, 16 * kBeat, 0}});
}

TEST(MixerVoices, OneShotPlaysItsMediaThenEnds) {
    MixerHarness h;
    // Media at the mixer's own rate, so output frame i can be checked against sample i directly.
    // Its 3000 samples end 440 frames into the sixth chunk, so the rest of that chunk must be
    // silent too.
    auto media = RampMedia(48000, 3000);
    h.Post(MakeEvent(9, {PlaySound(media, 0.5f)}), 101, 70);
    const std::vector<float> out = h.Render(4096);
    for (std::size_t i = 0; i < 3000; ++i) {
        ASSERT_FLOAT_EQ(out[i], 0.5f * media->samples[i]) << i;
    }
    EXPECT_TRUE(AllZero(out, 3000));
    ASSERT_EQ(h.sink.notes.size(), 1u);
    EXPECT_EQ(h.sink.notes[0].type, kEndOfEvent);
    EXPECT_EQ(h.mixer.ActiveVoices(), 0);
}

TEST(MixerVoices, PausingTheMusicObjectLeavesOtherObjectsPlaying) {
    MixerHarness h;
    h.Post(kStart, kMusicObject, kMusicId);
    h.Render(512);
    h.Post(kPause, kMusicObject, 80, false);
    h.Post(MakeEvent(9, {PlaySound(ConstantMedia(48000, 1000, 0.3f))}), kUiObject, 81);
    const std::vector<float> out = h.Render(2000);
    // The paused music adds nothing, so the sound is heard at exactly its own level, and after its
    // 1000 frames there is silence.
    EXPECT_FLOAT_EQ(out[10], 0.3f);
    EXPECT_TRUE(AllZero(out, 1000));
}

TEST(MixerVoices, WhenAllVoicesAreBusyTheOldestGivesWay) {
    MixerHarness h;  // eight voices
    const auto longSound = MakeEvent(9, {PlaySound(ConstantMedia(48000, 48000, 0.01f))});
    for (PlayingId id = 1; id <= 9; ++id) {
        h.Post(longSound, 101, id);
    }
    // Far shorter than the 48000-frame sounds, so an end reported here can only come from a voice
    // being taken. The ninth post takes it from id 1, the first one posted.
    h.Render(16);
    ASSERT_EQ(h.sink.notes.size(), 1u);
    EXPECT_EQ(h.sink.notes[0].type, kEndOfEvent);
    EXPECT_EQ(h.sink.notes[0].id, 1u);
    EXPECT_EQ(h.mixer.ActiveVoices(), 8);
}

TEST(MixerVoices, EventsThatStartNothingEndAtOnce) {
    MixerHarness h;
    h.Post(kMute, kMusicObject, 90);
    h.Post(MakeEvent(10, {}), kMusicObject, 91);
    // One frame is enough for both ends, the mute's and that of the event with no actions, and
    // they must arrive in the order posted.
    h.Render(1);
    ASSERT_EQ(h.sink.notes.size(), 2u);
    EXPECT_EQ(h.sink.notes[0].id, 90u);
    EXPECT_EQ(h.sink.notes[1].id, 91u);
}

}  // namespace
}  // namespace audio_test
