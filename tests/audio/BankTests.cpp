/*
 * Feeds bank text and audio bytes to ReadBank, DecodeWav and DecodeVorbis, then reads the game's
 * own banks from the repository. The reader tests take their media from a stub and start from one
 * good bank text, which the failure cases change in a single place, so a refusal can be put down
 * to that change. WAV files are built in memory, while the Vorbis tests read theirs from disk. The
 * last test loads the Init bank first, passes its state group on to the game bank, and compares
 * both with the constants the game is compiled with.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "audio/AudioEvents.h"
#include "audio/AudioManager.h"
#include "platform/soundkit/BankReader.h"
#include "platform/soundkit/Codec.h"
#include "platform/soundkit/Music.h"
#include "tests/support/TestContent.h"

namespace {

using namespace soundkit;

// A loader that knows two media names and fails for everything else.
bool StubLoader(const std::string& file, Media& out) {
    if (file != "a.wav" && file != "b.ogg") {
        return false;
    }
    // Each clip lasts 16000 / 8000 = 2 seconds, while the good bank's eight beats at tempo 120
    // take four. So its loading also shows that ReadBank does not insist on media as long as the
    // segment.
    out.sampleRate = 8000;
    out.samples.assign(16000, 0.1f);
    return true;
}

// Stands for the groups that banks loaded earlier have defined. The good bank's music names this
// group without defining it, and a bank that defines it a second time must fail
// (RepeatedKnownGroup).
const std::vector<StateGroupId> kKnownGroups = {0xA5DCD485};

// The failure cases search this text for exact pieces, spaces and line breaks included, so a
// change of layout here can break them. Ids are written both in decimal and in hex to cover the
// two forms.
const char* kGoodBank = R"(<SoundBank format="1" name="Test">
  <StateGroup id="0x10" name="Other"><State id="1"/><State id="0x2"/></StateGroup>
  <Media name="a" file="a.wav"/>
  <Media name="b" file="b.ogg"/>
  <Music name="m" tempo="120" beatsPerBar="4" stateGroup="0xA5DCD485">
    <Segment name="s" media="a" beats="8"/>
    <Segment media="b" beats="4" state="0x6E6F9C21"/>
  </Music>
  <Event id="0xDEBE5002" name="Start"><PlayMusic music="m" volume="0.5"/></Event>
  <Event id="42"><Play media="a"/><Stop/><Pause/><Resume/><Mute/><Unmute/></Event>
</SoundBank>)";

TEST(BankReader, ReadsEveryPartOfAGoodBank) {
    BankData bank;
    std::string error;
    ASSERT_TRUE(ReadBank(kGoodBank, StubLoader, kKnownGroups, bank, &error)) << error;
    EXPECT_EQ(bank.name, "Test");
    ASSERT_EQ(bank.stateGroups.size(), 1u);
    // The ids "1" and "0x2" must come out as plain numbers, in file order.
    EXPECT_EQ(bank.stateGroups[0].states, (std::vector<StateId>{1, 2}));
    ASSERT_EQ(bank.music.size(), 1u);
    EXPECT_EQ(bank.music[0]->segments[1].state, 0x6E6F9C21u);
    ASSERT_EQ(bank.events.size(), 2u);
    EXPECT_EQ(bank.events[0]->actions[0].kind, Action::Kind::PlayMusic);
    EXPECT_FLOAT_EQ(bank.events[0]->actions[0].volume, 0.5f);
    EXPECT_EQ(bank.events[1]->id, 42u);
    // One action for each kind other than PlayMusic, which the first event covers.
    EXPECT_EQ(bank.events[1]->actions.size(), 6u);
}

struct BadBank {
    const char* name;
    // Only the first match is replaced, so the piece must be long enough to hit the intended
    // element: media="a" with " beats" after it picks the segment and not the Play action.
    std::string from;  // replaced in the good bank...
    std::string to;    // ...by this
};

class BadBankTest : public ::testing::TestWithParam<BadBank> {};

TEST_P(BadBankTest, FailsWhole) {
    std::string text = kGoodBank;
    const std::size_t at = text.find(GetParam().from);
    // Without this check, a case whose piece is no longer in the good bank would test the
    // unchanged text.
    ASSERT_NE(at, std::string::npos) << GetParam().from;
    text.replace(at, GetParam().from.size(), GetParam().to);
    BankData bank;
    EXPECT_FALSE(ReadBank(text, StubLoader, kKnownGroups, bank));
    // The bad element may come after media and events that were read without trouble; those must
    // not be left in the result either.
    EXPECT_TRUE(bank.events.empty());
    EXPECT_TRUE(bank.media.empty());
}

// Numbers sit just past a rule where they can: 0x100000000 is one more than 32 bits hold, and 6
// beats leave 6 % 4 = 2 over in a bar of 4. The function at the end turns each name into part of
// the test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBankTest,
    ::testing::Values(
        BadBank{"NotXml", "<SoundBank", "SoundBank"},
        BadBank{"WrongRoot", "<SoundBank format=\"1\" name=\"Test\">",
                "<Bank format=\"1\" name=\"Test\">"},
        BadBank{"UnknownFormat", "format=\"1\"", "format=\"2\""},
        BadBank{"UnknownElement", "<Media name=\"a\"", "<Sample name=\"x\"/><Media name=\"a\""},
        BadBank{"UnknownAttribute", "<Event id=\"42\">", "<Event id=\"42\" loud=\"1\">"},
        BadBank{"ZeroId", "<Event id=\"42\">", "<Event id=\"0\">"},
        BadBank{"IdTooLarge", "<Event id=\"42\">", "<Event id=\"0x100000000\">"},
        BadBank{"IdNotANumber", "<Event id=\"42\">", "<Event id=\"42a\">"},
        BadBank{"NegativeId", "<Event id=\"42\">", "<Event id=\"-42\">"},
        BadBank{"RepeatedEvent", "<Event id=\"42\">", "<Event id=\"0xDEBE5002\">"},
        BadBank{"RepeatedState", "<State id=\"0x2\"/>", "<State id=\"1\"/>"},
        BadBank{"RepeatedKnownGroup", "id=\"0x10\"", "id=\"0xA5DCD485\""},
        BadBank{"MediaDoesNotLoad", "file=\"a.wav\"", "file=\"c.wav\""},
        BadBank{"MediaPathLeavesFolder", "file=\"a.wav\"", "file=\"../a.wav\""},
        BadBank{"MediaPathAbsolute", "file=\"a.wav\"", "file=\"/a.wav\""},
        BadBank{"MediaNotAudio", "file=\"a.wav\"", "file=\"a.txt\""},
        BadBank{"RepeatedMediaName", "<Media name=\"b\"", "<Media name=\"a\""},
        BadBank{"SegmentNotWholeBars", "beats=\"8\"", "beats=\"6\""},
        BadBank{"ZeroTempo", "tempo=\"120\"", "tempo=\"0\""},
        BadBank{"TempoTooHigh", "tempo=\"120\"", "tempo=\"6001\""},
        BadBank{"UnknownStateGroup", "stateGroup=\"0xA5DCD485\"", "stateGroup=\"0x99\""},
        BadBank{"SegmentUnknownMedia", "media=\"a\" beats", "media=\"z\" beats"},
        BadBank{"MusicWithoutSegments",
                "<Segment name=\"s\" media=\"a\" beats=\"8\"/>\n    "
                "<Segment media=\"b\" beats=\"4\" state=\"0x6E6F9C21\"/>",
                ""},
        BadBank{"PlayUnknownMedia", "<Play media=\"a\"/>", "<Play media=\"q\"/>"},
        BadBank{"PlayUnknownMusic", "music=\"m\" volume", "music=\"n\" volume"},
        BadBank{"StopWithAttribute", "<Stop/>", "<Stop now=\"1\"/>"},
        BadBank{"UnknownAction", "<Stop/>", "<Explode/>"},
        BadBank{"NegativeVolume", "volume=\"0.5\"", "volume=\"-0.5\""},
        BadBank{"NanVolume", "volume=\"0.5\"", "volume=\"nan\""},
        BadBank{"VolumeWithJunk", "volume=\"0.5\"", "volume=\"0.5x\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BankReader, CapsCountsAndSize) {
    std::string many = R"(<SoundBank format="1" name="Many">)";
    // Ids run from 1, since 0 is refused, and differ from each other, so that the number of events
    // is what goes over the cap.
    for (std::size_t i = 1; i <= kMaxBankEvents + 1; ++i) {
        many += "<Event id=\"" + std::to_string(i) + "\"/>";
    }
    many += "</SoundBank>";
    BankData bank;
    EXPECT_FALSE(ReadBank(many, StubLoader, {}, bank));

    std::string huge = R"(<SoundBank format="1" name="Huge"><!--)";
    // The filler alone is kMaxBankBytes long, so the tags around it push the text over the limit.
    // It sits in an XML comment to keep the document well formed.
    huge += std::string(kMaxBankBytes, 'x') + "--></SoundBank>";
    EXPECT_FALSE(ReadBank(huge, StubLoader, {}, bank));
}

// --- WAV ---------------------------------------------------------------

std::string Wav(int channels, int rate, int bits, const std::vector<std::int16_t>& samples,
                std::uint32_t claimedDataBytes = 0xFFFFFFFF, bool oddChunk = false) {
    // Both helpers copy the value's bytes as they lie in memory, which gives the little-endian
    // fields of a WAV file on a little-endian machine.
    auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    std::string data(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
    std::string body = "WAVE";
    if (oddChunk) {
        // The size says 3 but the chunk takes 4 bytes after its header, as RIFF pads odd chunks. A
        // decoder that skips only 3 bytes looks for the next chunk one byte too early.
        body += "LIST" + u32(3) + "abc" + '\0';  // padded to even
    }
    body += "fmt " + u32(16) + u16(1) + u16(static_cast<std::uint16_t>(channels)) +
            u32(static_cast<std::uint32_t>(rate)) + u32(static_cast<std::uint32_t>(rate * 2)) +
            u16(static_cast<std::uint16_t>(2 * channels)) + u16(static_cast<std::uint16_t>(bits));
    // The default 0xFFFFFFFF means the true size. Any other value goes into the header as given
    // while the data stays the same, which makes a header that lies.
    body += "data" +
            u32(claimedDataBytes == 0xFFFFFFFF ? static_cast<std::uint32_t>(data.size())
                                               : claimedDataBytes) +
            data;
    // The RIFF size counts everything after its own eight bytes, so "WAVE" is included.
    return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

TEST(WavDecoder, DecodesMonoAndMixesStereoDown) {
    Media mono;
    // Samples are divided by 32768: 16384 gives 0.5 and -32768 gives -1. These are exact as
    // floats, so plain equality works. The odd chunk ahead of the format must be stepped over.
    ASSERT_TRUE(DecodeWav(Wav(1, 22050, 16, {16384, -32768, 0}, 0xFFFFFFFF, true), mono));
    EXPECT_EQ(mono.sampleRate, 22050);
    EXPECT_EQ(mono.samples, (std::vector<float>{0.5f, -1.0f, 0.0f}));

    Media stereo;
    ASSERT_TRUE(DecodeWav(Wav(2, 8000, 16, {16384, 0, -16384, -16384}), stereo));
    // Each pair is averaged: (16384 + 0) / 2 = 8192 gives 0.25, and two times -16384 gives -0.5.
    EXPECT_EQ(stereo.samples, (std::vector<float>{0.25f, -0.5f}));
}

TEST(WavDecoder, RefusesWhatItCannotPlay) {
    Media media;
    const std::string good = Wav(1, 8000, 16, {1, 2, 3, 4});
    // The header still claims 8 data bytes, but only 5 are left.
    EXPECT_FALSE(DecodeWav(good.substr(0, good.size() - 3), media)) << "data cut short";
    EXPECT_FALSE(DecodeWav(Wav(1, 8000, 16, {1, 2}, 0x7FFFFFF0), media)) << "data size lies";
    EXPECT_FALSE(DecodeWav(Wav(1, 8000, 8, {1, 2}), media)) << "8-bit";
    EXPECT_FALSE(DecodeWav(Wav(3, 8000, 16, {1, 2, 3}), media)) << "three channels";
    EXPECT_FALSE(DecodeWav(Wav(1, 4000, 16, {1, 2}), media)) << "rate too low";
    EXPECT_FALSE(DecodeWav(Wav(1, 8000, 16, {}), media)) << "no samples";
    // Twelve bytes are just "RIFF", the size and "WAVE".
    EXPECT_FALSE(DecodeWav(good.substr(0, 12), media)) << "no chunks";
    EXPECT_FALSE(DecodeWav("RIFF", media));
    EXPECT_FALSE(DecodeVorbis(good, media)) << "not Vorbis";
    EXPECT_FALSE(DecodeVorbis("", media));
}

std::string ReadRepositoryFile(const std::string& path) {
    // Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string
    // and no error, so callers check the size themselves.
    std::ifstream in(testing_support::RepositoryRoot() / path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(VorbisDecoder, DecodesIntactFilesAndRefusesDamagedOnesWithoutCrashing) {
    const std::string intact = ReadRepositoryFile("tests/audio/seeds/vorbis/mono.ogg");
    ASSERT_GT(intact.size(), 200u);
    Media media;
    ASSERT_TRUE(DecodeVorbis(intact, media));
    EXPECT_EQ(media.sampleRate, 32000);
    EXPECT_EQ(media.samples.size(), 1600u);

    // A letter of the encoder's name, which nothing reads: only the page's
    // checksum tells that the file is damaged.
    std::string flipped = intact;
    const size_t vendor = flipped.find("Xiph");
    ASSERT_NE(vendor, std::string::npos);
    // Flips the ASCII case bit, turning "X" into "x", so the length and layout of the page stay as
    // they were.
    flipped[vendor] ^= 0x20;
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The first Ogg page is 58 bytes: 27 of fixed header, one segment length and the 30-byte
    // Vorbis identification header.
    const Case cases[] = {
        {"one bit changed in its comment page", flipped},
        {"cut inside its last page", intact.substr(0, intact.size() - 1)},
        {"a byte after its last page", intact + '\0'},
        {"only its first page", intact.substr(0, 58)},
        // Found by fuzzing: the decoder freed pointers it never set (the
        // pages' checksums are right).
        {"setup header that made the decoder free wild pointers",
         ReadRepositoryFile("tests/audio/found/vorbis/bad_free_in_setup.ogg")},
        // Found by fuzzing: the decoder read far outside the file.
        {"damaged setup header that made the decoder read wild",
         ReadRepositoryFile("tests/audio/found/vorbis/wild_access_in_setup.ogg")},
    };
    for (const Case& c : cases) {
        // A seed file that is not found would be refused for being empty, and the case would pass
        // without testing anything.
        ASSERT_FALSE(c.bytes.empty()) << c.what;
        Media refused;
        EXPECT_FALSE(DecodeVorbis(c.bytes, refused)) << c.what;
        EXPECT_TRUE(refused.samples.empty()) << c.what;
    }
}

// --- the game's own banks ------------------------------------------------

std::filesystem::path BankFolder() {
    return testing_support::RepositoryRoot() / kBankFolder;
}

bool LoadRepositoryMedia(const std::string& file, Media& out) {
    std::ifstream in(BankFolder() / file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open leaves the stream neither good nor at its end, so the loader reports failure
    // without decoding. Everything else goes to the Vorbis decoder, which means the game's media
    // must be Ogg Vorbis.
    return in.good() || in.eof() ? DecodeVorbis(bytes, out) : false;
}

bool ReadRepositoryBank(const char* name, const std::vector<StateGroupId>& groups, BankData& bank) {
    std::ifstream in(BankFolder() / name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const bool ok = ReadBank(text, LoadRepositoryMedia, groups, bank, &error);
    // Reports the reader's reason here and also returns the result, so that the caller can stop on
    // it.
    EXPECT_TRUE(ok) << name << ": " << error;
    return ok;
}

TEST(GameBanks, DefineEveryEventStateAndALoopingBeat) {
    BankData init;
    BankData game;
    // Init goes first because the game bank's music refers to the state group defined there.
    ASSERT_TRUE(ReadRepositoryBank(kInitBank, {}, init));
    ASSERT_TRUE(ReadRepositoryBank(kGameBank, {init.stateGroups[0].id}, game));

    ASSERT_EQ(init.stateGroups.size(), 1u);
    EXPECT_EQ(init.stateGroups[0].id, MusicStateGroup);
    std::vector<StateId> states = init.stateGroups[0].states;
    std::sort(states.begin(), states.end());
    std::vector<StateId> wanted(kAllMusicStates.begin(), kAllMusicStates.end());
    std::sort(wanted.begin(), wanted.end());
    // Both lists are sorted, so their order does not matter, but a missing or an extra state does.
    EXPECT_EQ(states, wanted);

    using Kind = Action::Kind;
    // Events that steer the music and the action each must carry. An event not listed here has to
    // be a PlaySound.
    const std::map<EventId, Kind> controls = {{EventMusicStart, Kind::PlayMusic},
                                              {EventMusicStop, Kind::Stop},
                                              {EventPause, Kind::Pause},
                                              {EventResume, Kind::Resume},
                                              {EventMute, Kind::Mute},
                                              {EventUnmute, Kind::Unmute}};
    for (EventId id : kAllEvents) {
        auto found = std::find_if(game.events.begin(), game.events.end(),
                                  [id](const auto& event) { return event->id == id; });
        ASSERT_NE(found, game.events.end()) << std::hex << id;
        ASSERT_EQ((*found)->actions.size(), 1u) << (*found)->name;
        const auto control = controls.find(id);
        EXPECT_EQ((*found)->actions[0].kind,
                  control != controls.end() ? control->second : Kind::PlaySound)
            << (*found)->name;
    }

    ASSERT_EQ(game.music.size(), 1u);
    const Music& music = *game.music[0];
    EXPECT_EQ(music.beatsPerBar, 16);
    EXPECT_EQ(music.stateGroup, MusicStateGroup);
    // The tempo counts sixteenths, four to a quarter note: 480 / 4 = 120. The tolerance lets it
    // lie between 400 and 560.
    EXPECT_NEAR(music.tempo / 4.0, 120.0, 20.0) << "about 120 quarter notes a minute";
    for (const MusicSegment& segment : music.segments) {
        EXPECT_EQ(segment.beats % 16, 0) << segment.name;
        // The media is exactly the loop, so the sound and the beat agree.
        const std::int64_t frames =
            std::int64_t{segment.beats} * segment.media->sampleRate * 60 / music.tempo;
        // At tempo 480, a 16-beat segment with 32000 Hz media needs 16 * 32000 * 60 / 480 = 64000
        // samples.
        EXPECT_EQ(static_cast<std::int64_t>(segment.media->samples.size()), frames) << segment.name;
    }
    // The playing state must have a segment tagged with it, not just fall back to another one.
    EXPECT_EQ(music.segments[ChooseSegment(music, MusicStatePlaying)].state, MusicStatePlaying);

    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(BankFolder())) {
        bytes += entry.file_size();
    }
    // The limit is 1 MiB for all files in the bank folder together.
    EXPECT_LT(bytes, 1u << 20) << "keep the committed media small";
}

}  // namespace
