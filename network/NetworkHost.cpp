#include "network/NetworkHost.h"

#include <cstdio>

#include "network/DataMessages.h"
#include "network/Message.h"
#include "network/NetworkManager.h"
#include "network/PeerAddress.h"

void NetworkHost::Update() {
    for (const Message& message : peer->TakeIncoming()) {
        switch (message.GetKind()) {
            case MessageKind::Connect:
                AnswerConnectRequest(message);
                break;
            case MessageKind::Data:
            case MessageKind::ReliableData:
                ReadDataMessage(message, *manager);
                break;
            default:
                break;
        }
    }
    if (announceTimer.GetSecondsSinceStart() > kAnnounceSeconds && connectionCount == 0) {
        Announce();
    }
}

void NetworkHost::AnswerConnectRequest(Message request) {
    // Both items, a real port and a strict address of one machine, or the
    // request is not answered at all: it would point the peer nowhere.
    auto port = request.ReadInt();
    auto address = request.ReadString();
    if (!port || !address || !IsUsablePeerPort(*port) || !IsUsablePeerAddress(*address) ||
        !peer->SetPeerAddress(*port, *address)) {
        return;
    }
    // Connected: from now on only this client is heard, so nobody else on
    // the network can set its values or take its place.
    peer->SetAcceptAny(false);
    std::printf("Recived Connect Request From: %s:%d\n", address->c_str(),
                static_cast<int>(static_cast<uint16_t>(*port)));
    std::fflush(stdout);
    ++connectionCount;
    Message reply("", 0, true, 5, 0.0f);
    reply.SetKind(MessageKind::Connect);
    reply.WriteInt(kHostPort);
    reply.WriteString(peer->GetOwnAddress());
    reply.WriteInt(connectionCount);
    peer->QueueOutgoing(reply);
    manager->peerConnected = true;
}

void NetworkHost::Announce() {
    Message announcement("", 0, false, 5, 0.0f);
    announcement.SetKind(MessageKind::Announce);
    announcement.WriteString(peer->GetOwnAddress());
    peer->QueueOutgoing(announcement);
    announceTimer.Start();
    std::printf("Announcing...\n");
    std::fflush(stdout);
}
