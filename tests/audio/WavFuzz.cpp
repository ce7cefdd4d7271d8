// Any bytes as a WAV media file: the decoder may not crash or read past
// them, and what it takes is playable: a rate in the accepted range, at
// least one sample and no more than the cap, every sample in [-1, 1].
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/soundkit/Codec.h"
#include "tests/audio/PlayableMedia.h"
#include "tests/support/FuzzTally.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace soundkit;
    fuzz::Declare({"decoded"});
    fuzz::Input();
    Media media;
    if (!DecodeWav(std::string_view(reinterpret_cast<const char*>(data), size), media)) {
        return 0;
    }
    fuzz::Reached("decoded");
    RequirePlayable(media);
    // A sample takes at least two bytes of the file.
    FUZZ_REQUIRE(media.samples.size() * 2 <= size);
    return 0;
}
