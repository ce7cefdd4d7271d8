#include "platform/net/Endpoint.h"

namespace platform::net {

std::optional<uint32_t> ParseIPv4(std::string_view text) {
    uint32_t address = 0;
    size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= text.size() || text[pos] != '.') {
                return std::nullopt;
            }
            ++pos;
        }
        size_t begin = pos;
        uint32_t value = 0;
        // Stopping at three digits keeps value at 999 or less, so it cannot overflow; in
        // "1234.0.0.1" the 4 is left over and fails the next part's dot check.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - begin < 3) {
            value = value * 10 + static_cast<uint32_t>(text[pos] - '0');
            ++pos;
        }
        size_t digits = pos - begin;
        if (digits == 0 || value > 255 || (digits > 1 && text[begin] == '0')) {
            return std::nullopt;
        }
        address = (address << 8) | value;
    }
    // Rejects trailing text, such as the last dot in "1.2.3.4.".
    if (pos != text.size()) {
        return std::nullopt;
    }
    return address;
}

std::string FormatIPv4(uint32_t address) {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

}  // namespace platform::net
