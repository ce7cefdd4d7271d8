// Any text as a bank file: the reader may not crash, hang or read past it,
// and what it gives must hold together. A bank that fails leaves nothing
// behind and says why; a bank that loads keeps every count under its cap
// and every reference it resolved. Media files come from a stand-in loader
// (the decoders have targets of their own): a name starting with "missing"
// does not load, one starting with "silent" has no samples.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/soundkit/BankReader.h"
#include "tests/support/FuzzRequire.h"
#include "tests/support/FuzzTally.h"

namespace {

using namespace soundkit;

constexpr StateGroupId kMusicStateGroup = 0xA5DCD485;  // from the game's Init.bnk

bool StandInMedia(const std::string& file, Media& out) {
    if (file.rfind("missing", 0) == 0) {
        return false;
    }
    out.sampleRate = 32000;
    if (file.rfind("silent", 0) != 0) {
        out.samples.assign(4, 0.25f);
    }
    return true;
}

void CheckLoaded(const BankData& bank, const std::vector<StateGroupId>& known) {
    FUZZ_REQUIRE(!bank.name.empty());
    FUZZ_REQUIRE(bank.stateGroups.size() <= kMaxStateGroups && bank.media.size() <= kMaxBankMedia &&
                 bank.music.size() <= kMaxBankMusic && bank.events.size() <= kMaxBankEvents);
    for (const StateGroup& group : bank.stateGroups) {
        FUZZ_REQUIRE(group.id != 0 && group.states.size() <= kMaxStates &&
                     group.states.size() == group.stateNames.size());
    }
    for (const auto& media : bank.media) {
        FUZZ_REQUIRE(media && !media->samples.empty());
    }
    for (const auto& music : bank.music) {
        FUZZ_REQUIRE(music && music->tempo > 0 && music->beatsPerBar > 0);
        const bool groupKnown =
            std::find(known.begin(), known.end(), music->stateGroup) != known.end() ||
            std::any_of(bank.stateGroups.begin(), bank.stateGroups.end(),
                        [&](const StateGroup& g) { return g.id == music->stateGroup; });
        FUZZ_REQUIRE(groupKnown);
        FUZZ_REQUIRE(!music->segments.empty() && music->segments.size() <= kMaxSegments);
        for (const MusicSegment& segment : music->segments) {
            FUZZ_REQUIRE(segment.media && segment.beats > 0 &&
                         segment.beats % music->beatsPerBar == 0);
        }
    }
    for (const auto& event : bank.events) {
        FUZZ_REQUIRE(event && event->id != 0 && event->actions.size() <= kMaxActions);
        for (const Action& action : event->actions) {
            FUZZ_REQUIRE(action.volume >= 0.0f && action.volume <= 4.0f);
            FUZZ_REQUIRE((action.kind == Action::Kind::PlaySound) == (action.media != nullptr));
            FUZZ_REQUIRE((action.kind == Action::Kind::PlayMusic) == (action.music != nullptr));
        }
    }
}

// A bank that did not load is left empty.
void CheckFailed(const BankData& bank) {
    FUZZ_REQUIRE(bank.name.empty() && bank.stateGroups.empty() && bank.media.empty() &&
                 bank.music.empty() && bank.events.empty());
}

// The reader's faults before any element handler runs.
bool BeforeElements(const std::string& error) {
    return error == "not XML" || error == "not a format-1 SoundBank" ||
           error.rfind("unknown element ", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Declare({"XML read", "element handler ran", "bank loaded"});
    fuzz::Input();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // As the game's second bank, after Init.bnk, and as a first bank.
    for (const std::vector<StateGroupId>& known :
         {std::vector<StateGroupId>{kMusicStateGroup}, std::vector<StateGroupId>{}}) {
        BankData bank;
        bank.name = "stale";  // a reader must not leave this behind
        std::string error;
        const bool loaded = ReadBank(text, StandInMedia, known, bank, &error);
        if (loaded) {
            FUZZ_REQUIRE(error.empty());
            CheckLoaded(bank, known);
            fuzz::Reached("bank loaded");
        } else {
            FUZZ_REQUIRE(!error.empty());
            CheckFailed(bank);
        }
        if (loaded || error != "not XML") {
            fuzz::Reached("XML read");
        }
        if (loaded || !BeforeElements(error)) {
            fuzz::Reached("element handler ran");
        }
        // Without a place for the reason, the answer is the same.
        BankData again;
        FUZZ_REQUIRE(ReadBank(text, StandInMedia, known, again) == loaded);
    }
    return 0;
}
