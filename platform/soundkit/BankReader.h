#pragma once
// Our bank format: one XML document per bank file.
//
//   <SoundBank format="1" name="Init">
//     <StateGroup id="0xA5DCD485" name="MusicStateGroup">
//       <State id="0x6E6F9C21" name="playing"/>
//     </StateGroup>
//   </SoundBank>
//
//   <SoundBank format="1" name="Quillfen">
//     <Media name="woodblock" file="woodblock.ogg"/>        .ogg (Vorbis) or .wav (PCM)
//     <Music name="theme" tempo="480" beatsPerBar="16" stateGroup="0xA5DCD485">
//       <Segment name="battle" media="battle" beats="64" state="0x6E6F9C21"/>
//       <Segment name="calm" media="calm" beats="64"/>      no state: the default
//     </Music>
//     <Event id="0xDEBE5002" name="MusicStart"><PlayMusic music="theme" volume="0.9"/></Event>
//     <Event id="0xF29A2210" name="Shot"><Play media="woodblock" volume="0.5"/></Event>
//     <Event id="0x85D0E20C" name="MusicStop"><Stop/></Event>
//   </SoundBank>
//
// Actions: Play, PlayMusic, Stop, Pause, Resume (all on the posting object),
// Mute and Unmute (the master gain). Ids are decimal or 0x-hex, never 0.
// Tempo is in beats per minute; a segment loops after `beats` beats, a whole
// number of bars. A music's state group must come from a bank loaded before.
// Bank files are content: anything unknown, out of range, duplicated or
// dangling makes the whole bank fail, and every count is capped.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/soundkit/Bank.h"

namespace soundkit {

constexpr std::size_t kMaxBankBytes = std::size_t{1} << 20;
constexpr std::size_t kMaxBankEvents = 1024;
constexpr std::size_t kMaxBankMedia = 256;
constexpr std::size_t kMaxBankMusic = 16;
constexpr std::size_t kMaxSegments = 16;
constexpr std::size_t kMaxActions = 16;
constexpr std::size_t kMaxStateGroups = 64;
constexpr std::size_t kMaxStates = 64;

// Loads and decodes one media file named by a bank (a plain file name).
using MediaLoader = std::function<bool(const std::string& fileName, Media& out)>;

// True when the name is a plain file name: letters, digits, '_', '-', '.',
// not starting with '.', ending in ".ogg" or ".wav".
bool IsPlainMediaFileName(std::string_view name);

// Parses one bank. knownGroups are the state groups of banks already loaded.
// On failure returns false, leaves out empty and says why in *error.
bool ReadBank(std::string_view text, const MediaLoader& loadMedia,
              const std::vector<StateGroupId>& knownGroups, BankData& out,
              std::string* error = nullptr);

}  // namespace soundkit
