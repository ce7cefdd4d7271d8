#pragma once
// Media decoders. Media files are content, so both decoders bound every size
// they read and refuse what they cannot play instead of guessing.
#include <cstddef>
#include <string_view>

#include "platform/soundkit/Bank.h"

namespace soundkit {

// Longest media we decode (about 87 s at 48 kHz), and the rates we accept.
constexpr std::size_t kMaxMediaSamples = std::size_t{1} << 22;
constexpr int kMinMediaRate = 8000;
constexpr int kMaxMediaRate = 96000;
// All the memory the Vorbis decoder may take for one file: several times
// what a stereo file at any of those rates needs (about 220 KB).
constexpr std::size_t kVorbisDecoderBytes = std::size_t{1} << 20;

// RIFF/WAVE, 16-bit PCM, one or two channels (two are mixed down to one).
bool DecodeWav(std::string_view bytes, Media& out);
// Ogg Vorbis, one or two channels (mixed down to one).
bool DecodeVorbis(std::string_view bytes, Media& out);

}  // namespace soundkit
