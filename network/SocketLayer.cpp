/*
 * Starts the platform's sockets, or calls the given startUp instead, and turns error code 0 into
 * 1.
 */
#include "network/SocketLayer.h"

#include <cstdio>

#include "platform/net/UdpSocket.h"

int StartSockets(int (*startUp)()) {
    int error = startUp ? startUp() : platform::net::StartUp();
    if (error != 0) {
        std::printf("Error initializing winsock!  Error was: %d\n", error);
        std::fflush(stdout);
        return 0;
    }
    return 1;
}
