// Bank files and PCM media are content: neither reader may crash or read
// past its input, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/soundkit/BankReader.h"
#include "platform/soundkit/Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace soundkit;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Media media;
    DecodeWav(bytes, media);

    // As the body of a bank, whose media are the same bytes read as WAV.
    const std::string text =
        "<SoundBank format=\"1\" name=\"f\">" + std::string(bytes) + "</SoundBank>";
    const MediaLoader loader = [&](const std::string&, Media& out) {
        return DecodeWav(bytes, out);
    };
    BankData bank;
    ReadBank(text, loader, {0xA5DCD485}, bank);
    ReadBank(bytes, loader, {}, bank);
    return 0;
}
