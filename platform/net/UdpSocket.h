#pragma once
// The POSIX UDP implementation of DatagramSocket.
#include <memory>
#include <string>

#include "platform/net/DatagramSocket.h"

namespace platform::net {

// Checks that the socket layer is usable; 0 on success, else the error code.
int StartUp();

// A UDP socket bound to `local` (address 0 binds every interface, port 0 any
// free port), allowed to broadcast. Null on failure, with errorCode set.
std::unique_ptr<DatagramSocket> OpenUdpSocket(const Endpoint& local, int* errorCode = nullptr);

// This machine's first non-loopback IPv4 address as dotted text, or
// "127.0.0.1" when it has none.
std::string LocalIPv4Address();

}  // namespace platform::net
