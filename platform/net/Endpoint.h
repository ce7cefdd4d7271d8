#pragma once
// An IPv4 address and port, both in host byte order, and the dotted-text
// conversions the network code needs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

struct Endpoint {
    uint32_t address = 0;  // 127.0.0.1 is 0x7F000001
    uint16_t port = 0;

    friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

// Strict dotted quad: exactly four decimal parts 0-255, no signs, spaces,
// leading zeros, octal or hex forms (unlike inet_addr).
std::optional<uint32_t> ParseIPv4(std::string_view text);
std::string FormatIPv4(uint32_t address);

inline constexpr uint32_t kBroadcastAddress = 0xFFFFFFFFu;
inline constexpr uint32_t kLoopbackAddress = 0x7F000001u;

}  // namespace platform::net
