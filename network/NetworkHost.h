#pragma once
// The hosting side: answers connect requests, announces itself until the
// first one is answered, and reads the client's values. Once it has answered
// a request it hears only that client (a repeated request from it is
// answered again).
#include <cstdint>
#include <memory>

#include "core/Timer.h"
#include "network/Peer.h"

class Message;
class NetworkManager;

class NetworkHost {
public:
    static constexpr double kAnnounceSeconds = 3.0;
    // The host's port, the first item of every connect reply.
    static constexpr int32_t kHostPort = 8001;

    NetworkHost(std::unique_ptr<Peer> hostPeer, NetworkManager* owner)
        : peer(std::move(hostPeer)), manager(owner) {}

    // Once per frame in host mode.
    void Update();

    std::unique_ptr<Peer> peer;
    int32_t connectionCount = 0;  // connect requests answered
    Timer announceTimer;          // since the last announcement
    NetworkManager* manager;

private:
    void AnswerConnectRequest(Message request);
    void Announce();
};
