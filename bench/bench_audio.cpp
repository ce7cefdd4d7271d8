// The mixer's cost per 512-frame buffer at 48 kHz with the game's music and
// 16 voices playing. "realtime_percent" is the share of the buffer's own
// length (10.7 ms) that rendering it takes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "audio/AudioEvents.h"
#include "audio/AudioManager.h"
#include "platform/soundkit/BankReader.h"
#include "platform/soundkit/CallbackRegistry.h"
#include "platform/soundkit/Codec.h"
#include "platform/soundkit/Mixer.h"
#include "platform/soundkit/Music.h"

namespace {

using namespace soundkit;

// A file that cannot be opened yields an empty string, because the stream iterator then starts at
// its end.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Load failures are not reported here; the benchmark notices them when FindEvent returns null for
// an event it needs.
BankData LoadGameBank() {
    const std::filesystem::path folder = std::filesystem::path(QUILLFEN_SOURCE_DIR) / kBankFolder;
    // Media names are resolved against the bank's own folder and decoded as the bank is read,
    // before any timing starts.
    auto loader = [&](const std::string& file, Media& out) {
        return DecodeVorbis(ReadAll(folder / file), out);
    };
    BankData bank;
    ReadBank(ReadAll(folder / kGameBank), loader, {MusicStateGroup}, bank);
    return bank;
}

std::shared_ptr<const Event> FindEvent(const BankData& bank, EventId id) {
    for (const auto& event : bank.events) {
        if (event->id == id) {
            return event;
        }
    }
    return nullptr;
}

// Submits a batch of one command; the event is shared with the bank, so posting it again copies no
// sound data.
void Post(Mixer& mixer, std::shared_ptr<const Event> event, GameObjectId object, PlayingId id) {
    std::vector<Command> commands(1);
    commands[0].event = std::move(event);
    commands[0].object = object;
    commands[0].playingId = id;
    commands[0].notify = true;
    mixer.Submit(commands);
}

// Times one 512-frame buffer per iteration, with loading and set-up outside the loop. If a buffer
// takes 1 ms, the counter shows about 9.4, since 1 / 10.67 ms is 9.4 percent.
void BM_MixMusicAnd16Voices(benchmark::State& state) {
    constexpr int kRate = 48000;
    constexpr int kFrames = 512;
    const BankData bank = LoadGameBank();
    const auto start = FindEvent(bank, EventMusicStart);
    const auto gong = FindEvent(bank, EventDeathGong);  // 3.6 s: long enough to overlap
    if (!start || !gong) {
        state.SkipWithError("game bank did not load");
        return;
    }
    CallbackRegistry sink;
    MixerPools pools;
    Mixer mixer(kRate, pools, sink);
    MusicEngine music(pools.music, kRate);
    mixer.AttachMusic(&music);
    music.SetState(MusicStateGroup, MusicStatePlaying);
    // Starts at 1 because 0 stands for no playing id.
    PlayingId next = 1;
    Post(mixer, start, SoundObjectGameMusic, next++);
    // Two floats per frame, one for each channel: 1024 in all.
    std::vector<float> out(2 * kFrames);
    for (auto _ : state) {
        // Replaces gongs as they end, so the load stays at 16 voices or more. A gong of 3.6 s
        // spans about 338 buffers, so most iterations post nothing.
        while (mixer.ActiveVoices() < 16) {
            Post(mixer, gong, SoundObjectGong, next++);
            // Rendering zero frames lets the new voice show in ActiveVoices without advancing the
            // sound; otherwise the loop would test an unchanged count and post again.
            mixer.Render(out.data(), 0);  // takes the command
        }
        mixer.Render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    // Inverted rate: elapsed time over (iterations x buffer length / 100).
    state.counters["realtime_percent"] = benchmark::Counter(
        static_cast<double>(kFrames) / kRate / 100.0,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_MixMusicAnd16Voices);

}  // namespace
