#pragma once
// Which addresses a peer may be pointed at from what arrives off the network.
#include <string_view>

// A strict dotted IPv4 address that names one machine: not 0.0.0.0, not the
// broadcast address and not a multicast group.
bool IsUsablePeerAddress(std::string_view text);
// 1-65535.
bool IsUsablePeerPort(int port);
