/*
 * Rejects addresses and ports that cannot belong to one peer machine.
 */
#include "network/PeerAddress.h"

#include "platform/net/Endpoint.h"

bool IsUsablePeerAddress(std::string_view text) {
    auto address = platform::net::ParseIPv4(text);
    if (!address) {
        return false;
    }
    // The first octet is the top byte: 224 (0xE0) to 239 (0xEF) all shift down to 0xE.
    const bool multicast = (*address >> 28) == 0xE;  // 224.0.0.0/4
    return *address != 0 && *address != platform::net::kBroadcastAddress && !multicast;
}

bool IsUsablePeerPort(int port) {
    return port >= 1 && port <= 65535;
}
