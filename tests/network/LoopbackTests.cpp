// Real peers over 127.0.0.1, each side's game loop and transport on threads
// of their own: the whole handshake and the values, and exactly-once delivery
// through a relay that drops and duplicates datagrams.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "NetTestSupport.h"
#include "network/NetworkClient.h"
#include "network/NetworkHost.h"
#include "network/NetworkManager.h"
#include "platform/net/UdpSocket.h"

namespace {

using namespace net_test;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Generous: the handshake alone waits for the first announcement (3 s) and a
// lost datagram for a resend (3 s). Reaching it is a failure, not a timing.
constexpr auto kDeadline = 90s;

std::unique_ptr<platform::net::DatagramSocket> LoopbackSocket() {
    auto socket = platform::net::OpenUdpSocket({platform::net::kLoopbackAddress, 0});
    EXPECT_NE(socket, nullptr);
    return socket;
}

TEST(Loopback, HostAndClientConnectAndExchangeTheirValues) {
    auto hostSocket = LoopbackSocket();
    auto clientSocket = LoopbackSocket();
    ASSERT_TRUE(hostSocket && clientSocket);
    const uint16_t hostPort = hostSocket->LocalEndpoint().port;

    PeerConfig hostConfig;
    hostConfig.ownAddress = "127.0.0.1";
    hostConfig.broadcastAddress = "127.0.0.1";  // the client's port stands in for the broadcast
    hostConfig.broadcastPort = clientSocket->LocalEndpoint().port;
    PeerConfig clientConfig;
    clientConfig.ownAddress = "127.0.0.1";

    NetworkManager hostSide;
    NetworkManager clientSide;
    ASSERT_TRUE(hostSide.StartHost(std::move(hostSocket), hostConfig));
    ASSERT_TRUE(clientSide.StartClient(std::move(clientSocket), clientConfig, hostPort));

    // Each game loop runs frames until it has what it waits for.
    std::thread hostGame([&] {
        bool sent = false;
        for (auto end = Clock::now() + kDeadline; Clock::now() < end;) {
            hostSide.Update();
            if (hostSide.peerConnected && !sent) {
                hostSide.Send(FloatMessage("HP", 42.5f));
                sent = true;
            }
            if (sent && hostSide.remoteScore == 1200) {
                return;
            }
            std::this_thread::sleep_for(1ms);
        }
    });
    std::thread clientGame([&] {
        bool sent = false;
        for (auto end = Clock::now() + kDeadline; Clock::now() < end;) {
            clientSide.Update();
            if (clientSide.client->connectionState == NetworkClient::kConnected && !sent) {
                clientSide.Send(IntMessage("Score", 1200));
                sent = true;
            }
            if (sent && clientSide.remoteHP == 42.5f) {
                return;
            }
            std::this_thread::sleep_for(1ms);
        }
    });
    hostGame.join();
    clientGame.join();

    EXPECT_TRUE(hostSide.peerConnected);
    EXPECT_EQ(hostSide.host->connectionCount, 1);
    EXPECT_EQ(hostSide.remoteScore, 1200);
    EXPECT_EQ(clientSide.client->connectionState, NetworkClient::kConnected);
    EXPECT_EQ(clientSide.client->hostAddress, "127.0.0.1");
    EXPECT_EQ(clientSide.client->hostConnectionCount, 1);
    EXPECT_EQ(clientSide.remoteHP, 42.5f);
}

// Forwards datagrams between two peers, dropping every third one that carries
// messages and sending every third one after that twice, for the first
// kLossyDatagrams of each direction; after those it forwards everything. A
// fixed pattern kept up for ever can fall into step with the resends and drop
// every copy of one message for longer than a receiver remembers what it
// took (10 s), and then a late copy is new to it: that is the protocol's
// window, not a fault of the transport.
class LossyRelay {
public:
    LossyRelay() : towardA_(LoopbackSocket()), towardB_(LoopbackSocket()) {}
    ~LossyRelay() { Stop(); }

    uint16_t PortForA() const { return towardA_->LocalEndpoint().port; }
    uint16_t PortForB() const { return towardB_->LocalEndpoint().port; }
    void Start(uint16_t portA, uint16_t portB) {
        a_ = {platform::net::kLoopbackAddress, portA};
        b_ = {platform::net::kLoopbackAddress, portB};
        thread_ = std::thread([this] { Run(); });
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    int dropped = 0;  // read after Stop
    int duplicated = 0;

private:
    void Run() {
        std::vector<uint8_t> buffer(65536);
        int carrying[2] = {0, 0};
        while (!stop_) {
            for (int direction = 0; direction < 2; ++direction) {
                auto& from = direction == 0 ? towardA_ : towardB_;
                auto& to = direction == 0 ? towardB_ : towardA_;
                const auto& destination = direction == 0 ? b_ : a_;
                auto got = from->Receive(buffer, 2, false);
                if (got.status != platform::net::ReceiveStatus::Datagram) {
                    continue;
                }
                std::span<const uint8_t> bytes(buffer.data(), got.size);
                int copies = 1;
                if (got.size > 7 && carrying[direction] < kLossyDatagrams) {
                    switch (carrying[direction]++ % 3) {
                        case 0:
                            copies = 0;
                            ++dropped;
                            break;
                        case 1:
                            copies = 2;
                            ++duplicated;
                            break;
                        default:
                            break;
                    }
                }
                for (int c = 0; c < copies; ++c) {
                    to->SendTo(bytes, destination);
                }
            }
        }
    }

    static constexpr int kLossyDatagrams = 9;

    std::unique_ptr<platform::net::DatagramSocket> towardA_;
    std::unique_ptr<platform::net::DatagramSocket> towardB_;
    platform::net::Endpoint a_;
    platform::net::Endpoint b_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(Loopback, AReliableMessageArrivesExactlyOnceThroughALossyRelay) {
    constexpr int kMessages = 24;
    LossyRelay relay;
    PeerConfig config;
    config.ownAddress = "127.0.0.1";
    config.acceptAny = false;  // each hears only the relay
    auto socketA = LoopbackSocket();
    auto socketB = LoopbackSocket();
    ASSERT_TRUE(socketA && socketB);
    relay.Start(socketA->LocalEndpoint().port, socketB->LocalEndpoint().port);
    Peer a(std::move(socketA), config);
    Peer b(std::move(socketB), config);
    ASSERT_TRUE(a.SetPeerAddress(relay.PortForA(), "127.0.0.1"));
    ASSERT_TRUE(b.SetPeerAddress(relay.PortForB(), "127.0.0.1"));
    a.Start();
    b.Start();

    std::map<int32_t, int> arrivedAtA;
    std::map<int32_t, int> arrivedAtB;
    auto take = [](Peer& peer, std::map<int32_t, int>& arrived) {
        for (Message& m : peer.TakeIncoming()) {
            if (auto value = m.ReadInt()) {
                ++arrived[*value];
            }
        }
    };
    for (int i = 0; i < kMessages; ++i) {  // a few per frame
        a.QueueOutgoing(IntMessage("Score", i));
        b.QueueOutgoing(IntMessage("Score", 1000 + i));
        if (i % 4 == 3) {
            std::this_thread::sleep_for(20ms);
        }
    }
    for (auto end = Clock::now() + kDeadline; Clock::now() < end;) {
        take(a, arrivedAtA);
        take(b, arrivedAtB);
        PeerCounts ca = a.Counts();
        PeerCounts cb = b.Counts();
        bool allThere = arrivedAtA.size() == kMessages && arrivedAtB.size() == kMessages;
        if (allThere && ca.unacked == 0 && cb.unacked == 0) {
            break;  // nothing is left to resend
        }
        std::this_thread::sleep_for(5ms);
    }
    std::this_thread::sleep_for(100ms);  // let stray copies in flight land
    relay.Stop();
    take(a, arrivedAtA);
    take(b, arrivedAtB);

    EXPECT_GT(relay.dropped, 0);
    EXPECT_GT(relay.duplicated, 0);
    ASSERT_EQ(arrivedAtB.size(), static_cast<size_t>(kMessages));
    ASSERT_EQ(arrivedAtA.size(), static_cast<size_t>(kMessages));
    for (int i = 0; i < kMessages; ++i) {
        EXPECT_EQ(arrivedAtB[i], 1) << "message " << i;
        EXPECT_EQ(arrivedAtA[1000 + i], 1) << "message " << 1000 + i;
    }
    EXPECT_EQ(a.Counts().unacked, 0u);
    EXPECT_EQ(b.Counts().unacked, 0u);
}

}  // namespace
