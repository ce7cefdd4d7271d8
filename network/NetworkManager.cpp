/*
 * Routes sending and the per-frame update to the host or client that the mode selects. A
 * successful start call creates that one object, starts its peer and sets the mode last, and the
 * destructor frees it.
 */
#include "network/NetworkManager.h"

#include "network/Message.h"
#include "network/NetworkClient.h"
#include "network/NetworkHost.h"
#include "network/SocketLayer.h"
#include "platform/net/UdpSocket.h"

NetworkManager::NetworkManager() {
    StartSockets();
}

NetworkManager::~NetworkManager() {
    delete host;  // each peer joins its threads before its socket closes
    delete client;
}

void NetworkManager::Send(const Message& message) {
    if (mode == NetworkMode::Client && client) {
        // A client can queue messages before its handshake is finished; the connection state is
        // not checked here.
        client->peer.QueueOutgoing(message);
    } else if (mode == NetworkMode::Host && host && host->peer) {
        host->peer->QueueOutgoing(message);
    }
}

void NetworkManager::Update() {
    if (mode == NetworkMode::Client && client) {
        if (client->connectionState == NetworkClient::kConnected) {
            client->Update();
        } else {
            // The call that completes the handshake reads no data messages; client->Update takes
            // over on the next one.
            client->Handshake();
        }
    } else if (mode == NetworkMode::Host && host && host->peer) {
        host->Update();
    }
}

namespace {
void FillOwnAddress(PeerConfig& config) {
    if (config.ownAddress.empty()) {
        config.ownAddress = platform::net::LocalIPv4Address();
    }
}
}  // namespace

bool NetworkManager::StartHost(std::unique_ptr<platform::net::DatagramSocket> socket,
                               PeerConfig config) {
    // A refused call still destroys the socket passed to it, because the parameter owns it.
    if (mode != NetworkMode::Off || host || client || !socket) {
        return false;
    }
    // Has to run before the config is moved into the peer. An address the caller has set is kept.
    FillOwnAddress(config);
    host = new NetworkHost(std::make_unique<Peer>(std::move(socket), std::move(config)), this);
    host->peer->Start();
    mode = NetworkMode::Host;
    return true;
}

bool NetworkManager::StartClient(std::unique_ptr<platform::net::DatagramSocket> socket,
                                 PeerConfig config, uint16_t hostPort) {
    if (mode != NetworkMode::Off || host || client || !socket) {
        return false;
    }
    FillOwnAddress(config);
    client = new NetworkClient(std::move(socket), std::move(config), hostPort, this);
    client->peer.Start();
    mode = NetworkMode::Client;
    return true;
}
