/*
 * Turns the bytes of a WAV or Ogg Vorbis file into mono float samples and a sample rate in a
 * Media. Both decoders share one rate and channel check and average two channels into one.
 * DecodeWav walks the file's chunks itself, while DecodeVorbis first has every Ogg page checked
 * and then hands the bytes to stb_vorbis. Each writes to `out` only once it is sure to succeed, so
 * a false return leaves it as it was.
 */
#include "platform/soundkit/Codec.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace soundkit {
namespace {

// Little-endian whatever the host's byte order, with no alignment needed. The caller must have
// checked that four bytes are there.
std::uint32_t ReadU32(const unsigned char* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

std::uint16_t ReadU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Passing this also guarantees that channels is not 0, which the later divisions rely on.
bool RateAndChannelsOk(long rate, long channels) {
    return rate >= kMinMediaRate && rate <= kMaxMediaRate && (channels == 1 || channels == 2);
}

// Ogg's page checksum: CRC-32, polynomial 0x04C11DB7, most significant bit
// first, no reflection, starting from 0.
constexpr std::array<std::uint32_t, 256> kOggCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit) {
            // For entry 1, r starts as 0x01000000; seven shifts bring its bit to the top, and the
            // eighth drops it and leaves 0x04C11DB7.
            r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
        }
        table[i] = r;
    }
    return table;
}();

// True when the bytes are whole Ogg pages, one after another to the end,
// each with its checksum right. The decoder trusts what it reads and some
// damaged files crash it, so damaged files go no further.
bool OggPagesIntact(const unsigned char* data, std::size_t size) {
    constexpr std::size_t kHeader = 27;  // up to the segment table
    constexpr std::size_t kCrcAt = 22;
    std::size_t at = 0;
    while (at < size) {
        const std::size_t left = size - at;
        const unsigned char* page = data + at;
        // The length test comes first because the fixed header, including the segment count at
        // byte 26, is read on the strength of it.
        if (left < kHeader || std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) {
            return false;
        }
        const std::size_t segments = page[26];
        if (left - kHeader < segments) {
            return false;
        }
        // The body length is the sum of the segment table's bytes: two segments of 255 and 10 give
        // 265, and a page of 27 + 2 + 265 = 294 bytes.
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) {
            body += page[kHeader + i];
        }
        const std::size_t length = kHeader + segments + body;
        if (length > left) {
            return false;
        }
        std::uint32_t crc = 0;
        for (std::size_t i = 0; i < length; ++i) {
            // The checksum was computed with its own four bytes set to zero, so they count as zero
            // here too.
            const bool inCrcField = i >= kCrcAt && i < kCrcAt + 4;
            const unsigned char byte = inCrcField ? 0 : page[i];
            crc = (crc << 8) ^ kOggCrcTable[((crc >> 24) ^ byte) & 0xFF];
        }
        if (crc != ReadU32(page + kCrcAt)) {
            return false;
        }
        at += length;
    }
    // Empty input never enters the loop and must not pass as intact.
    return size > 0;
}

}  // namespace

bool DecodeWav(std::string_view bytes, Media& out) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        return false;
    }
    bool haveFormat = false;
    int channels = 0;
    long rate = 0;
    std::size_t offset = 12;
    // The subtraction cannot wrap, because offset never exceeds size when the loop comes round.
    while (size - offset >= 8) {
        const unsigned char* chunk = data + offset;
        const std::size_t chunkSize = ReadU32(chunk + 4);
        const std::size_t bodyStart = offset + 8;
        // Compared with what is left rather than added to bodyStart, so a huge claimed size cannot
        // overflow the sum.
        if (chunkSize > size - bodyStart) {
            return false;
        }
        const unsigned char* body = data + bodyStart;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16) {
                return false;
            }
            const int format = ReadU16(body);
            channels = ReadU16(body + 2);
            rate = static_cast<long>(ReadU32(body + 4));
            const int bits = ReadU16(body + 14);
            if (format != 1 || bits != 16 || !RateAndChannelsOk(rate, channels)) {
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The frame size depends on the channel count, so a format chunk has to come before
            // the samples.
            if (!haveFormat) {
                return false;
            }
            const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels);
            // An incomplete last frame is dropped: 10 bytes of stereo, at 4 bytes a frame, give 2
            // frames.
            const std::size_t frames = chunkSize / frameBytes;
            if (frames == 0 || frames > kMaxMediaSamples) {
                return false;
            }
            out.sampleRate = static_cast<int>(rate);
            out.samples.resize(frames);
            for (std::size_t i = 0; i < frames; ++i) {
                float sum = 0.0f;
                for (int c = 0; c < channels; ++c) {
                    const auto raw =
                        static_cast<std::int16_t>(ReadU16(body + i * frameBytes + 2 * c));
                    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1, so
                    // the average stays in range as well.
                    sum += static_cast<float>(raw) / 32768.0f;
                }
                out.samples[i] = sum / static_cast<float>(channels);
            }
            return true;
        }
        // Chunks are padded to an even length.
        offset = bodyStart + chunkSize + (chunkSize & 1);
        // An odd-sized last chunk without its pad byte puts offset one past the end, where size -
        // offset would wrap.
        if (offset > size) {
            return false;
        }
    }
    return false;
}

bool DecodeVorbis(std::string_view bytes, Media& out) {
    // The size limit is there because the decoder takes the length as an int.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX) ||
        !OggPagesIntact(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
        return false;
    }
    // On its own, the decoder asks malloc for any size a damaged header
    // claims and, when that fails, frees pointers it never set. Given a
    // buffer, it takes all its memory from there, fails cleanly when a header
    // asks for more, and frees nothing.
    const auto arena = std::make_unique_for_overwrite<char[]>(kVorbisDecoderBytes);
    const stb_vorbis_alloc alloc{arena.get(), static_cast<int>(kVorbisDecoderBytes)};
    int error = 0;
    stb_vorbis* vorbis =
        stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<int>(bytes.size()), &error, &alloc);
    if (vorbis == nullptr) {
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const unsigned int frames = stb_vorbis_stream_length_in_samples(vorbis);
    bool ok = RateAndChannelsOk(static_cast<long>(info.sample_rate), info.channels) && frames > 0 &&
              frames <= kMaxMediaSamples;
    if (ok) {
        const int channels = info.channels;
        // The cap on frames bounds this buffer: 4194304 stereo frames take 32 MiB.
        std::vector<float> interleaved(static_cast<std::size_t>(frames) * channels);
        std::size_t decoded = 0;
        while (decoded < frames) {
            // The decoder is given room in floats but returns frames per channel, so decoded
            // counts frames and is multiplied by channels for the position.
            const int got = stb_vorbis_get_samples_float_interleaved(
                vorbis, channels, interleaved.data() + decoded * channels,
                static_cast<int>((frames - decoded) * channels));
            if (got <= 0) {
                break;
            }
            decoded += static_cast<std::size_t>(got);
        }
        // A stream that ends before its stated length is still accepted, with the frames that did
        // decode.
        ok = decoded > 0;
        if (ok) {
            out.sampleRate = static_cast<int>(info.sample_rate);
            out.samples.resize(decoded);
            for (std::size_t i = 0; i < decoded; ++i) {
                float sum = 0.0f;
                for (int c = 0; c < channels; ++c) {
                    sum += interleaved[i * channels + c];
                }
                float v = sum / static_cast<float>(channels);
                // The decoder may overshoot a little; never pass NaN on.
                v = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
                // NaN fails both comparisons of the clamp and arrives here unchanged; it is the
                // one value not equal to itself, and becomes silence.
                out.samples[i] = (v == v) ? v : 0.0f;
            }
        }
    }
    // Reached for refused streams too, and while the arena that holds the decoder's state still
    // exists.
    stb_vorbis_close(vorbis);
    return ok;
}

}  // namespace soundkit
