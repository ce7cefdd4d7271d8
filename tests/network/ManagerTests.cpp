// The network manager, host and client on the in-memory network and a test
// clock: reading the other player's values, connect requests, announcements
// and the client's handshake.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NetTestSupport.h"
#include "network/NetworkClient.h"
#include "network/NetworkHost.h"
#include "network/NetworkManager.h"
#include "network/SocketLayer.h"
#include "platform/Clock.h"

namespace {

using namespace net_test;
using platform::net::TestNetwork;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// Drives a NetworkManager through its host or its client while a Probe, a bare socket on an
// in-memory network, plays the other machine. In the fixture tests a datagram moves only when the
// test says so: the probe sends it, Receive takes it into the peer, Update acts on the queued
// messages, and PumpOutgoing puts the answers on the network for the probe to drain. With a step
// left out or swapped, the later checks see nothing new. Time comes from a clock that the test
// moves by hand. The last two tests call the start functions themselves instead.
PeerConfig TestConfig(const char* ownAddress, uint16_t broadcastPort = 0) {
    PeerConfig config;
    config.ownAddress = ownAddress;
    config.broadcastPort = broadcastPort;
    config.firstSequence = 500;
    config.receiveTimeoutMs = 0;
    return config;
}

class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetClockSource(&clock); }
    // The manager goes first, while the clock it may ask for the time is still installed. The
    // source is then cleared because it points into this fixture, which is destroyed after the
    // test.
    void TearDown() override {
        manager.reset();
        platform::SetClockSource(nullptr);
    }

    // The side under test is real; a probe plays the other one.
    NetworkHost& MakeHost() {
        // An assignment from make_unique builds the new probe before it drops the old one, so the
        // resets are needed to close earlier sockets before a second call in the same test opens
        // the address again.
        hostProbe.reset();
        clientProbe.reset();
        clientProbe = std::make_unique<Probe>(network, clientAt);
        // Announcements go to the broadcast port, set here to the client's port 8002 so that
        // clientProbe hears them. The host is handed over as a raw pointer, and the fixture does
        // not delete it.
        manager->host = new NetworkHost(
            std::make_unique<Peer>(network.Open(hostAt), TestConfig("10.0.0.1", clientAt.port)),
            manager.get());
        manager->mode = NetworkMode::Host;
        return *manager->host;
    }
    NetworkClient& MakeClient(bool connected) {
        hostProbe.reset();
        clientProbe.reset();
        hostProbe = std::make_unique<Probe>(network, hostAt);
        manager->client = new NetworkClient(network.Open(clientAt), TestConfig("10.0.0.2"),
                                            hostAt.port, manager.get());
        manager->mode = NetworkMode::Client;
        // Puts the client straight into the connected state with the host as its peer, so that a
        // data test need not run the handshake. With false it is left searching for an
        // announcement.
        if (connected) {
            manager->client->connectionState = NetworkClient::kConnected;
            EXPECT_TRUE(manager->client->peer.SetPeerAddress(hostAt.port, "10.0.0.1"));
        }
        return *manager->client;
    }
    Peer& OwnPeer() { return manager->host ? *manager->host->peer : manager->client->peer; }
    // One ReceiveOnce takes one datagram, however many messages it holds. A failed ASSERT leaves
    // only this helper, so the test itself runs on and its later checks may fail too.
    void Receive(int datagrams = 1) {
        for (int i = 0; i < datagrams; ++i) {
            ASSERT_TRUE(OwnPeer().ReceiveOnce());
        }
    }
    // Connect messages (not acknowledgements) that reached a probe.
    static std::vector<Message> ConnectMessages(Probe& probe) {
        std::vector<Message> found;
        // Draining empties the probe, so a later call sees only what has arrived since, and
        // messages of other kinds found on the way are dropped.
        for (auto& datagram : probe.Drain()) {
            for (Message& m : datagram) {
                if (m.GetKind() == MessageKind::Connect) {
                    found.push_back(m);
                }
            }
        }
        return found;
    }
    static Message ConnectRequest(int32_t port, const char* address) {
        Message m("", 0, true, 5, 0.0f);
        m.SetKind(MessageKind::Connect);
        m.WriteInt(port);
        m.WriteString(address);
        return m;
    }

    platform::ManualClock clock;
    TestNetwork network;
    const Endpoint hostAt = At("10.0.0.1", 8001);
    const Endpoint clientAt = At("10.0.0.2", 8002);
    std::unique_ptr<Probe> hostProbe;
    std::unique_ptr<Probe> clientProbe;
    std::unique_ptr<NetworkManager> manager = std::make_unique<NetworkManager>();
    // Counts on through the rounds of a test, also when the manager is replaced, so that no two
    // messages numbered from it are alike.
    int32_t nextSeq = 1;
};

TEST_F(ManagerTest, DataMessagesSetTheRemoteValuesOnBothSides) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The defaults are the values a fresh manager holds, so an empty Expect means that the message
    // changed nothing.
    struct Expect {
        float hp = 100.0f;
        int32_t score = 0;
        int32_t status = 0;
    };
    struct Case {
        const char* what;
        Message message;
        Expect expect;
        // A Connect message is a connect request to the host, so the row with that kind tests only
        // the client, which must not read it as a value.
        bool clientOnly = false;
    };
    auto withKind = [](Message m, MessageKind kind) {
        m.SetKind(kind);
        return m;
    };
    Message shortScore("Score", 0, true, 5, 0.0f);
    shortScore.WriteString("");  // one byte where four are needed
    // HP that is far out of range is brought to a limit: -1e30 gives -100, while -6.25 passes
    // unchanged. The upper limit of 100 and the 0 for a negative score equal the starting values,
    // so those rows look the same as an unchanged manager. Names must match in case, and a message
    // whose item is absent or too short is skipped rather than read as zero.
    const std::vector<Case> cases = {
        {"HP", FloatMessage("HP", 42.5f), {42.5f}},
        {"unreliable HP", FloatMessage("HP", 42.5f, false), {42.5f}},
        {"Score", IntMessage("Score", 1200), {100.0f, 1200}},
        {"Status", IntMessage("Status", 3), {100.0f, 0, 3}},
        {"lower-case name", FloatMessage("hp", 42.5f), {}},
        {"unknown name", IntMessage("Health", 7), {}},
        {"HP without its item", Message("HP", 0, true, 5, 0.0f), {}},
        {"Score with a short item", shortScore, {}},
        {"Status without its item", Message("Status", 0, true, 5, 0.0f), {}},
        {"HP not a number", FloatMessage("HP", nan), {}},
        {"HP infinite", FloatMessage("HP", inf), {}},
        {"HP far too high", FloatMessage("HP", 1e30f), {100.0f}},
        {"HP far too low", FloatMessage("HP", -1e30f), {-100.0f}},
        {"HP below zero", FloatMessage("HP", -6.25f), {-6.25f}},
        {"negative score", IntMessage("Score", -5), {100.0f, 0}},
        {"reliable kind 4", withKind(FloatMessage("HP", 1.0f), MessageKind::Reliable), {}},
        {"kind 2 on the client",
         withKind(FloatMessage("HP", 1.0f), MessageKind::Connect),
         {},
         true},
    };
    for (bool onHost : {true, false}) {
        for (const Case& c : cases) {
            if (onHost && c.clientOnly) {
                continue;
            }
            manager = std::make_unique<NetworkManager>();
            // The two functions return different types; casting both to void lets them stand in
            // one conditional expression.
            onHost ? (void)MakeHost() : (void)MakeClient(true);
            Message m = c.message;
            m.SetSeq(nextSeq++);
            (onHost ? *clientProbe : *hostProbe).Send(onHost ? hostAt : clientAt, {m});
            Receive();
            CaptureStdout();
            manager->Update();
            GetCapturedStdout();
            const char* side = onHost ? " (host)" : " (client)";
            EXPECT_EQ(manager->remoteHP, c.expect.hp) << c.what << side;
            EXPECT_EQ(manager->remoteScore, c.expect.score) << c.what << side;
            EXPECT_EQ(manager->remoteStatus, c.expect.status) << c.what << side;
            EXPECT_FALSE(manager->peerConnected) << c.what << side;
        }
    }
}

TEST_F(ManagerTest, OnceConnectedTheHostHearsOnlyItsClient) {
    NetworkHost& host = MakeHost();
    Probe first(network, At("10.0.0.9", 5000));
    Probe second(network, At("10.0.0.8", 6000));
    // Runs one request through the whole trip and returns what the host printed. Receive must
    // succeed for the stranger too: its datagram is taken off the socket even though nothing comes
    // of it.
    auto request = [&](Probe& from, int32_t port, const char* address) {
        Message m = ConnectRequest(port, address);
        m.SetSeq(nextSeq++);
        from.Send(hostAt, {m});
        Receive();
        CaptureStdout();
        manager->Update();
        host.peer->PumpOutgoing();
        return GetCapturedStdout();
    };

    EXPECT_EQ(request(first, 5000, "10.0.0.9"), "Recived Connect Request From: 10.0.0.9:5000\n");
    EXPECT_EQ(host.connectionCount, 1);
    EXPECT_TRUE(manager->peerConnected);
    auto replies = ConnectMessages(first);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].ReadInt(), 8001);
    EXPECT_EQ(replies[0].ReadString(), "10.0.0.1");
    EXPECT_EQ(replies[0].ReadInt(), 1);

    // Someone else asks, and sends values: nothing of it is heard or answered.
    EXPECT_EQ(request(second, 6000, "10.0.0.8"), "");
    second.Send(hostAt, {FloatMessage("HP", 1.0f), IntMessage("Score", 999)});
    Receive();
    manager->Update();
    host.peer->PumpOutgoing();
    EXPECT_EQ(host.connectionCount, 1);
    EXPECT_EQ(manager->remoteHP, 100.0f);
    EXPECT_EQ(manager->remoteScore, 0);
    EXPECT_TRUE(second.Drain().empty()) << "not even an acknowledgement";

    // The client asking again is answered again.
    EXPECT_EQ(request(first, 5000, "10.0.0.9"), "Recived Connect Request From: 10.0.0.9:5000\n");
    replies = ConnectMessages(first);
    ASSERT_EQ(replies.size(), 1u);
    // The first two reads only move the read position on to the count. It is 2 although the same
    // client asked both times, since it counts answered requests and not different clients.
    replies[0].ReadInt();
    replies[0].ReadString();
    EXPECT_EQ(replies[0].ReadInt(), 2);

    // Its values are read, and the host's go to it.
    Message hp = FloatMessage("HP", 61.0f);
    hp.SetSeq(nextSeq++);
    first.Send(hostAt, {hp});
    Receive();
    manager->Update();
    EXPECT_EQ(manager->remoteHP, 61.0f);
    manager->Send(FloatMessage("HP", 77.0f));
    host.peer->PumpOutgoing();
    bool heard = false;
    for (auto& datagram : first.Drain()) {
        for (Message& m : datagram) {
            if (m.GetName() == "HP") {
                heard = m.ReadFloat() == 77.0f;
            }
        }
    }
    EXPECT_TRUE(heard);
    EXPECT_TRUE(second.Drain().empty());
}

TEST_F(ManagerTest, AConnectRequestThatCannotBeFollowedIsIgnored) {
    struct Case {
        const char* what;
        Message request;
    };
    Message portOnly("", 0, true, 5, 0.0f);
    portOnly.SetKind(MessageKind::Connect);
    portOnly.WriteInt(5000);
    Message nothing("", 0, true, 5, 0.0f);
    nothing.SetKind(MessageKind::Connect);
    // The port travels as a 32-bit item, so numbers outside 16 bits can arrive. Cut down to 16
    // bits, 65536 would be 0 and -8002 would be 57534, which looks like a usable port.
    const std::vector<Case> cases = {
        {"port 0", ConnectRequest(0, "10.0.0.9")},
        {"port 65536", ConnectRequest(65536, "10.0.0.9")},
        {"negative port", ConnectRequest(-8002, "10.0.0.9")},
        {"0.0.0.0", ConnectRequest(5000, "0.0.0.0")},
        {"broadcast", ConnectRequest(5000, "255.255.255.255")},
        {"multicast", ConnectRequest(5000, "224.0.0.1")},
        {"three parts", ConnectRequest(5000, "10.0.0")},
        {"leading zero", ConnectRequest(5000, "10.0.0.09")},
        {"part above 255", ConnectRequest(5000, "10.0.0.300")},
        {"trailing text", ConnectRequest(5000, "10.0.0.9\n\x1b[2J")},
        {"a name", ConnectRequest(5000, "host.example")},
        {"no address item", portOnly},
        {"no items", nothing},
    };
    for (const Case& c : cases) {
        manager = std::make_unique<NetworkManager>();
        NetworkHost& host = MakeHost();
        Probe requester(network, At("10.0.0.9", 5000));
        Message m = c.request;
        m.SetSeq(nextSeq++);
        requester.Send(hostAt, {m});
        Receive();
        CaptureStdout();
        manager->Update();
        // The clock stands still in this test, so no announcement is due and the output must be
        // empty. That also covers the trailing text row, whose line break and escape sequence must
        // not be printed.
        EXPECT_EQ(GetCapturedStdout(), "") << c.what;
        EXPECT_EQ(host.connectionCount, 0) << c.what;
        EXPECT_FALSE(manager->peerConnected) << c.what;
        host.peer->PumpOutgoing();
        EXPECT_TRUE(ConnectMessages(requester).empty()) << c.what;
        EXPECT_TRUE(ConnectMessages(*clientProbe).empty()) << c.what;
    }
}

TEST_F(ManagerTest, TheHostAnnouncesEveryThreeSecondsUntilARequestIsAnswered) {
    NetworkHost& host = MakeHost();
    auto updateAfter = [&](double seconds) {
        clock.AdvanceSeconds(seconds);
        CaptureStdout();
        manager->Update();
        host.peer->PumpOutgoing();
        std::string printed = GetCapturedStdout();
        int announcements = 0;
        for (auto& datagram : clientProbe->Drain()) {  // the broadcast port
            for (Message& m : datagram) {
                if (m.GetKind() == MessageKind::Announce) {
                    EXPECT_EQ(m.ReadString(), "10.0.0.1");
                    ++announcements;
                }
            }
        }
        EXPECT_EQ(printed, announcements ? "Announcing...\n" : "");
        return announcements;
    };
    // The wait has to be longer than three seconds: at exactly 3.0 nothing is sent, at 3.001 one
    // announcement is.
    EXPECT_EQ(updateAfter(3.0), 0);
    EXPECT_EQ(updateAfter(0.001), 1);
    // The time counts from the last announcement, not from a fixed beat. That one was at 3.001, so
    // at 6.001 exactly three seconds have passed and nothing is due, though 6.0 is behind; at
    // 6.002 the next one goes out.
    EXPECT_EQ(updateAfter(2.0), 0);
    EXPECT_EQ(updateAfter(1.0), 0);
    EXPECT_EQ(updateAfter(0.001), 1);

    Message request = ConnectRequest(8002, "10.0.0.2");
    request.SetSeq(nextSeq++);
    clientProbe->Send(hostAt, {request});
    Receive();
    CaptureStdout();
    manager->Update();
    GetCapturedStdout();
    host.peer->PumpOutgoing();
    clientProbe->Drain();
    // Both steps are longer than the interval, so the silence comes from the answered request and
    // not from the clock.
    EXPECT_EQ(updateAfter(3.1), 0);
    EXPECT_EQ(updateAfter(10.0), 0);
}

TEST_F(ManagerTest, TheClientFindsTheHostAsksAndReadsOnlyOnceAnswered) {
    NetworkClient& client = MakeClient(false);
    auto announce = [&](const char* address) {
        Message m = Control(MessageKind::Announce);
        m.WriteString(address);
        hostProbe->Send(At("255.255.255.255", clientAt.port), {m});
        Receive();
        manager->Update();
    };
    manager->Update();
    EXPECT_EQ(client.connectionState, NetworkClient::kSearching);
    announce("0.0.0.0");
    EXPECT_EQ(client.connectionState, NetworkClient::kSearching);
    announce("10.0.0.1");
    ASSERT_EQ(client.connectionState, NetworkClient::kRequesting);

    client.peer.PumpOutgoing();
    auto requests = ConnectMessages(*hostProbe);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].ReadInt(), 8002);
    EXPECT_EQ(requests[0].ReadString(), "10.0.0.2");

    // Before the answer a value waits in the peer, and strangers are not heard.
    Message hp = FloatMessage("HP", 55.0f);
    hp.SetSeq(nextSeq++);
    hostProbe->Send(clientAt, {hp});
    // The stranger uses the host's port and sends an answer with all three items, so it is not the
    // form of the message that gets it ignored.
    Probe stranger(network, At("10.0.0.66", 8001));
    Message fake("", 0, true, 5, 0.0f);
    fake.SetKind(MessageKind::Connect);
    fake.WriteInt(8001);
    fake.WriteString("10.0.0.66");
    fake.WriteInt(1);
    fake.SetSeq(nextSeq++);
    stranger.Send(clientAt, {fake});
    Receive(2);
    manager->Update();
    EXPECT_EQ(client.connectionState, NetworkClient::kRequesting);
    EXPECT_EQ(manager->remoteHP, 100.0f);
    EXPECT_EQ(client.peer.Counts().incoming, 1u);

    Message badReply("", 0, true, 5, 0.0f);  // missing its count
    badReply.SetKind(MessageKind::Connect);
    badReply.WriteInt(8001);
    badReply.WriteString("10.0.0.1");
    badReply.SetSeq(nextSeq++);
    Message reply("", 0, true, 5, 0.0f);
    reply.SetKind(MessageKind::Connect);
    reply.WriteInt(8001);
    reply.WriteString("10.0.0.1");
    reply.WriteInt(1);
    reply.SetSeq(nextSeq++);
    // Both answers come from the right machine. The one without its count leaves the client
    // requesting, and the complete one after it is still accepted, so a bad answer does not end
    // the handshake.
    hostProbe->Send(clientAt, {badReply});
    Receive();
    manager->Update();
    EXPECT_EQ(client.connectionState, NetworkClient::kRequesting);
    hostProbe->Send(clientAt, {reply});
    Receive();
    manager->Update();
    EXPECT_EQ(client.connectionState, NetworkClient::kConnected);
    EXPECT_EQ(client.hostAddress, "10.0.0.1");
    EXPECT_EQ(client.hostConnectionCount, 1);
    EXPECT_EQ(manager->remoteHP, 100.0f);

    // The update that finishes the handshake reads no values: HP is still 100 after it, although
    // 55 had been waiting since before the answer. This next update reads it.
    manager->Update();
    EXPECT_EQ(manager->remoteHP, 55.0f);
    EXPECT_FALSE(manager->peerConnected) << "set by the host only";
}

TEST_F(ManagerTest, OffSendsAndReadsNothing) {
    manager->Send(FloatMessage("HP", 1.0f));
    manager->Update();
    EXPECT_EQ(manager->mode, NetworkMode::Off);
    EXPECT_EQ(manager->remoteHP, 100.0f);
    EXPECT_EQ(manager->remoteScore, 0);
    EXPECT_EQ(manager->remoteStatus, 0);
    EXPECT_FALSE(manager->peerConnected);
    EXPECT_EQ(network.DatagramsSent(), 0u);

    // A mode without its object does nothing either.
    for (NetworkMode mode : {NetworkMode::Host, NetworkMode::Client}) {
        // The mode now names a host or client while both pointers are null, so Send and Update
        // have to check the pointer as well as the mode.
        manager->mode = mode;
        manager->Send(FloatMessage("HP", 1.0f));
        manager->Update();
    }
    EXPECT_EQ(manager->remoteHP, 100.0f);
}

TEST_F(ManagerTest, InOffModeAnExistingPeerGetsNothing) {
    NetworkHost& host = MakeHost();
    // The host exists, so only the mode can keep Send from queueing the message in its peer.
    manager->mode = NetworkMode::Off;
    manager->Send(FloatMessage("HP", 1.0f));
    EXPECT_EQ(host.peer->Counts().outgoing, 0u);
}

TEST(NetworkManagerStart, AModeStartsOnceWithItsThreadsAndStopsWithTheManager) {
    TestNetwork network;
    PeerConfig config;
    config.ownAddress = "10.0.0.1";
    config.receiveTimeoutMs = 5;
    auto manager = std::make_unique<NetworkManager>();
    // A null socket is refused without using up the one start, as the next call succeeds.
    EXPECT_FALSE(manager->StartHost(nullptr, config));
    ASSERT_TRUE(manager->StartHost(network.Open(At("10.0.0.1", 8001)), config));
    EXPECT_EQ(manager->mode, NetworkMode::Host);
    // Each refused start opens a port of its own, so the refusal comes from the mode already
    // running and not from an address in use.
    EXPECT_FALSE(manager->StartClient(network.Open(At("10.0.0.1", 8002)), config, 8001));
    EXPECT_FALSE(manager->StartHost(network.Open(At("10.0.0.1", 8003)), config));
    ASSERT_NE(manager->host, nullptr);
    EXPECT_EQ(manager->client, nullptr);
    manager.reset();  // joins the transport's threads
}

TEST(SocketLayerStart, AFailureIsReportedWithItsCodeAndTheGameGoesOn) {
    CaptureStdout();
    // The function passed in takes the place of the system's socket startup; a non-zero result is
    // the error code to print. StartSockets itself returns the opposite way round, 0 for failure
    // and 1 for success.
    EXPECT_EQ(StartSockets([] { return 97; }), 0);
    EXPECT_EQ(GetCapturedStdout(), "Error initializing winsock!  Error was: 97\n");
    CaptureStdout();
    EXPECT_EQ(StartSockets([] { return 0; }), 1);
    EXPECT_EQ(StartSockets(), 1);
    EXPECT_EQ(GetCapturedStdout(), "");
}

}  // namespace
