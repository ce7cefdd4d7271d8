#pragma once
// The game's one entry point to networking: the mode, the other player's
// latest values and the host or client that owns the transport. Built off;
// nothing in the game switches it on.
#include <cstdint>
#include <memory>

#include "network/NetworkMode.h"
#include "network/Peer.h"

class Message;
class NetworkHost;
class NetworkClient;

class NetworkManager {
public:
    // Starts the socket layer; a failure is printed and the game goes on.
    NetworkManager();
    // Stops the transport threads, closes the sockets and frees the host or client.
    ~NetworkManager();
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    // Queues a copy for the other player; nothing while off.
    void Send(const Message& message);
    // Once per frame: the host's or the client's update for the mode.
    void Update();

    // Mode selection. Each takes a bound socket, starts the transport's
    // threads and switches the mode; false (and still off) when a mode is
    // already set or there is no socket. An empty own address means this
    // machine's address.
    bool StartHost(std::unique_ptr<platform::net::DatagramSocket> socket, PeerConfig config);
    bool StartClient(std::unique_ptr<platform::net::DatagramSocket> socket, PeerConfig config,
                     uint16_t hostPort);

    NetworkMode mode = NetworkMode::Off;
    float remoteHP = 100.0f;
    int32_t remoteScore = 0;
    int32_t remoteStatus = 0;
    bool peerConnected = false;
    NetworkHost* host = nullptr;      // owned
    NetworkClient* client = nullptr;  // owned
};
