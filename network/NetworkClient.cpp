/*
 * Drives the joining side from finding the host to reading its values. Handshake first aims the
 * peer at the announced host and queues one connect request, then on later calls looks for a valid
 * reply. Once connected, Update passes each incoming message to ReadDataMessage.
 */
#include "network/NetworkClient.h"

#include "network/DataMessages.h"
#include "network/Message.h"
#include "network/PeerAddress.h"

void NetworkClient::Update() {
    for (const Message& message : peer.TakeIncoming()) {
        ReadDataMessage(message, *manager);  // other kinds are ignored there
    }
}

void NetworkClient::Handshake() {
    if (connectionState == kSearching) {
        const std::string server = peer.GetServerAddress();  // validated on arrival
        // Either failure leaves the state at searching, so the next call tries again.
        if (server.empty() || !peer.SetPeerAddress(hostPort_, server)) {
            return;
        }
        peer.SetAcceptAny(false);  // from now on only the host is heard
        Message request("", 0, true, 5, 0.0f);
        request.SetKind(MessageKind::Connect);
        request.WriteInt(peer.LocalPort());
        request.WriteString(peer.GetOwnAddress());
        peer.QueueOutgoing(request);
        connectionState = kRequesting;
        return;
    }
    if (connectionState != kRequesting) {
        return;
    }
    for (Message reply : peer.TakeIncoming(MessageKind::Connect)) {
        // These reads must follow the order in which the host writes its reply: port, address,
        // count.
        auto port = reply.ReadInt();
        auto address = reply.ReadString();
        auto count = reply.ReadInt();
        if (!port || !address || !count || !IsUsablePeerAddress(*address)) {
            continue;
        }
        hostAddress = *address;
        hostConnectionCount = *count;
        connectionState = kConnected;
        return;
    }
}
