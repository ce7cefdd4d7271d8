#pragma once
// The joining side: finds the host from its announcement, asks to connect,
// and once answered reads the host's values.
#include <cstdint>
#include <memory>
#include <string>

#include "network/Peer.h"

class NetworkManager;

class NetworkClient {
public:
    // Connection states; the client's update runs only when connected.
    static constexpr int32_t kSearching = 1;   // waiting for an announcement
    static constexpr int32_t kRequesting = 2;  // connect request sent
    static constexpr int32_t kConnected = 3;

    NetworkClient(std::unique_ptr<platform::net::DatagramSocket> socket, PeerConfig config,
                  uint16_t hostPort, NetworkManager* owner)
        : peer(std::move(socket), std::move(config)), manager(owner), hostPort_(hostPort) {}

    // Once per frame while connected: the host's data messages.
    void Update();
    // Once per frame before that: learns the host, asks, takes the reply.
    // Only connect replies are taken; other messages wait in the peer.
    void Handshake();

    int32_t connectionState = kSearching;
    Peer peer;
    NetworkManager* manager;
    // From the host's reply.
    std::string hostAddress;
    int32_t hostConnectionCount = 0;

private:
    uint16_t hostPort_;
};
