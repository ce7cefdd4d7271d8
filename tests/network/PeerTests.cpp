// The peer transport on the in-memory network and a test clock: packing,
// numbering, acknowledgements, duplicates, resends, expiry, filtering,
// closing and the queue limits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "NetTestSupport.h"
#include "network/Peer.h"
#include "platform/Clock.h"

namespace {

using namespace net_test;
using platform::net::TestNetwork;

// A fixed start makes numbering predictable: the first reliable message sent carries 1000, the
// second 1001, so tests can name a sequence as kFirst plus an offset.
constexpr uint32_t kFirst = 1000;

// Runs one Peer with no threads and no real time. A test puts datagrams on the in-memory network
// through a probe, calls ReceiveOnce once per datagram, calls PumpOutgoing for each send tick, and
// then drains the probes to see what left. Time moves only through the manual clock, so a resend
// or expiry happens only where a test advances it.
class PeerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetClockSource(&clock); }
    // The peer goes first, while the manual clock is still installed. The clock source is then
    // cleared because the clock is a member of this fixture and is about to be destroyed.
    void TearDown() override {
        peer.reset();
        platform::SetClockSource(nullptr);
    }

    // Replaces the current peer, so a reference or a count from an earlier call must not be used
    // afterwards. Tests that loop over cases call it once per case to start with empty queues.
    Peer& MakePeer(bool acceptAny = true, bool withRemote = true,
                   std::optional<uint32_t> first = kFirst) {
        PeerConfig config;
        config.ownAddress = "10.0.0.1";
        config.broadcastPort = kBroadcastPort;
        config.acceptAny = acceptAny;
        config.firstSequence = first;
        config.receiveTimeoutMs = 0;
        peer.reset();  // frees its endpoint; its farewell close is not part of the case
        // The old peer's close is already waiting at the remote probe and would be counted as the
        // new peer's first datagram. Only this probe is emptied here; a test that reuses the
        // others drains them itself.
        remoteProbe.Drain();
        peer = std::make_unique<Peer>(network.Open(self), config);
        if (withRemote) {
            // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
            // that returns void.
            EXPECT_TRUE(peer->SetPeerAddress(remote.port, "10.0.0.2"));
        }
        return *peer;
    }
    // Lets the peer take in everything that has arrived.
    void ReceiveAll(int datagrams) {
        // One call takes one datagram, so the count must match what the test has sent. A failed
        // ASSERT leaves this helper only, and the calling test carries on.
        for (int i = 0; i < datagrams; ++i) {
            ASSERT_TRUE(peer->ReceiveOnce());
        }
    }
    std::vector<int32_t> SequencesOf(const std::vector<Message>& messages) {
        std::vector<int32_t> seqs;
        for (const Message& m : messages) {
            seqs.push_back(m.GetSeq());
        }
        return seqs;
    }

    static constexpr uint16_t kBroadcastPort = 7000;
    platform::ManualClock clock;
    TestNetwork network;
    const Endpoint self = At("10.0.0.1", 8001);
    const Endpoint remote = At("10.0.0.2", 8002);
    // Shares the remote's port and differs only in address, so a check that compared ports alone
    // would mistake it for the remote.
    const Endpoint stranger = At("10.0.0.3", 8002);
    // The probes open their sockets on the network as they are constructed, so the network and the
    // endpoints must be declared above them. The peer is declared last and is therefore destroyed
    // before the network.
    Probe remoteProbe{network, remote};
    Probe strangerProbe{network, stranger};
    Probe broadcastProbe{network, At("10.0.0.4", kBroadcastPort)};
    std::unique_ptr<Peer> peer;
};

TEST_F(PeerTest, TwoReliableMessagesTravelInOneDatagramWithConsecutiveSequences) {
    // With 0xFFFFFFFF as the first number, first + 1 wraps to 0 in 32-bit unsigned arithmetic.
    // GetSeq returns a signed value, hence the casts before comparing.
    for (uint32_t first : {kFirst, 0xFFFFFFFFu}) {  // numbering wraps
        MakePeer(true, true, first);
        Message hp = FloatMessage("HP", 50.0f);
        ASSERT_TRUE(peer->QueueOutgoing(hp));
        ASSERT_TRUE(peer->QueueOutgoing(IntMessage("Score", 10)));
        EXPECT_TRUE(peer->PumpOutgoing());

        auto sent = remoteProbe.Drain();
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0].size(), 2u);
        EXPECT_EQ(sent[0][0].GetName(), "HP");
        EXPECT_EQ(static_cast<uint32_t>(sent[0][0].GetSeq()), first);
        EXPECT_EQ(static_cast<uint32_t>(sent[0][1].GetSeq()), first + 1);
        // Sending moves a reliable message from the outgoing queue to the unacknowledged list,
        // where it stays until it is answered or given up.
        EXPECT_EQ(peer->Counts().unacked, 2u);
        EXPECT_EQ(peer->Counts().outgoing, 0u);
        EXPECT_EQ(hp.GetSeq(), 0);  // the caller's message is left alone
    }
}

TEST_F(PeerTest, AnAcknowledgementRemovesOnlyItsOwnEntryAndOnlyFromThePeerItWentTo) {
    MakePeer();
    peer->QueueOutgoing(FloatMessage("HP", 50.0f));
    peer->QueueOutgoing(IntMessage("Score", 10));
    peer->PumpOutgoing();
    remoteProbe.Drain();

    // Each of these two is wrong in one way only. 1001 is a number in use but comes from the wrong
    // endpoint, and 1007 comes from the right endpoint but was never given out. Both entries must
    // survive.
    strangerProbe.Send(self, {Control(MessageKind::Ack, kFirst + 1)});  // not who it went to
    remoteProbe.Send(self, {Control(MessageKind::Ack, kFirst + 7)});    // nothing by that number
    ReceiveAll(2);
    EXPECT_EQ(peer->Counts().unacked, 2u);

    // 1001 belongs to Score, the second message. The count alone can't show which entry went, so
    // the resend below has to turn out to be HP with 1000.
    remoteProbe.Send(self, {Control(MessageKind::Ack, kFirst + 1)});
    ReceiveAll(1);
    EXPECT_EQ(peer->Counts().unacked, 1u);
    EXPECT_TRUE(peer->TakeIncoming().empty());  // acknowledgements are not delivered

    clock.AdvanceSeconds(3.1);
    peer->PumpOutgoing();  // queues the resend
    peer->PumpOutgoing();  // sends it
    auto sent = remoteProbe.Drain();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 1u);
    EXPECT_EQ(sent[0][0].GetName(), "HP");
    EXPECT_EQ(static_cast<uint32_t>(sent[0][0].GetSeq()), kFirst);
}

TEST_F(PeerTest, ADuplicateIsDeliveredOnceAndAcknowledgedTwice) {
    MakePeer();
    Message hp = FloatMessage("HP", 42.5f);
    hp.SetSeq(900);
    remoteProbe.Send(self, {hp});
    remoteProbe.Send(self, {hp});
    ReceiveAll(2);

    auto delivered = peer->TakeIncoming();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].ReadFloat(), 42.5f);

    peer->PumpOutgoing();
    auto sent = remoteProbe.Drain();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 2u);
    // Each copy earns its own acknowledgement, since the sender repeats a message when the first
    // answer did not reach it and would go on repeating it without another.
    for (const Message& ack : sent[0]) {
        EXPECT_EQ(ack.GetKind(), MessageKind::Ack);
        EXPECT_EQ(ack.GetSeq(), 900);
    }
}

// Copies are recognised by sender and number together. Each side numbers its own messages, so two
// senders can both use 5, and matching on the number alone would lose the second message.
TEST_F(PeerTest, TheSameNumberFromAnotherSenderIsANewMessage) {
    MakePeer();
    Message hp = FloatMessage("HP", 1.0f);
    hp.SetSeq(5);
    remoteProbe.Send(self, {hp});
    strangerProbe.Send(self, {hp});
    ReceiveAll(2);
    EXPECT_EQ(peer->TakeIncoming().size(), 2u);
}

TEST_F(PeerTest, AnUnacknowledgedMessageIsResentAfterMoreThanThreeSecondsWithItsNumber) {
    MakePeer();
    peer->QueueOutgoing(FloatMessage("HP", 50.0f));
    peer->PumpOutgoing();
    ASSERT_EQ(remoteProbe.Drain().size(), 1u);

    // The limit is strict: at exactly 3.0 s nothing is due. Two pumps are needed to prove it,
    // because the first would only queue a resend and the second would send it.
    clock.AdvanceSeconds(3.0);
    peer->PumpOutgoing();
    peer->PumpOutgoing();
    EXPECT_TRUE(remoteProbe.Drain().empty()) << "not yet at exactly 3 s";

    int resends = 0;
    // Three rounds more than the retry limit, so the loop also sees the entry being dropped and
    // nothing being sent after that.
    for (int round = 0; round < Peer::kMaxRetries + 3; ++round) {
        // The clock already stands at 3.0 s after the first send, so 0.001 s more passes the limit
        // in round 0. Later rounds count from the previous resend and need the full 3.001 s.
        clock.AdvanceSeconds(round == 0 ? 0.001 : 3.001);
        peer->PumpOutgoing();
        peer->PumpOutgoing();
        for (const auto& datagram : remoteProbe.Drain()) {
            ASSERT_EQ(datagram.size(), 1u);
            EXPECT_EQ(static_cast<uint32_t>(datagram[0].GetSeq()), kFirst);
            ++resends;
        }
        // A resend reuses its existing entry. If it were listed as a new message, the count would
        // grow to 2 and the retries would never run out.
        EXPECT_LE(peer->Counts().unacked, 1u);
    }
    EXPECT_EQ(resends, Peer::kMaxRetries);
    EXPECT_EQ(peer->Counts().unacked, 0u) << "given up after the last retry";
}

TEST_F(PeerTest, AReceivedEntryLastsTenSecondsAfterItsLastCopy) {
    MakePeer();
    Message hp = FloatMessage("HP", 3.0f);
    hp.SetSeq(7);
    // Returns how many messages this arrival delivered: 1 when it is taken as new, 0 when it is
    // recognised as a copy.
    auto arrive = [&] {
        remoteProbe.Send(self, {hp});
        ReceiveAll(1);
        return peer->TakeIncoming().size();
    };
    EXPECT_EQ(arrive(), 1u);
    clock.AdvanceSeconds(9.9);
    peer->PumpOutgoing();
    EXPECT_EQ(arrive(), 0u);  // a copy: its entry's clock starts again
    clock.AdvanceSeconds(9.9);
    peer->PumpOutgoing();
    // At 19.8 s the entry is still there only because the copy at 9.9 s restarted its ten seconds.
    // The copy on the next line restarts them again, so it expires after 29.8 s.
    EXPECT_EQ(peer->Counts().received, 1u);
    EXPECT_EQ(arrive(), 0u);
    clock.AdvanceSeconds(10.01);
    peer->PumpOutgoing();
    EXPECT_EQ(peer->Counts().received, 0u);
    EXPECT_EQ(arrive(), 1u);  // too late to be recognised
}

TEST_F(PeerTest, EveryExpiredReceivedEntryGoesInOneTick) {
    MakePeer();
    // Five entries with the same arrival time expire together. Removal that skipped the neighbour
    // of an erased entry, or stopped after one, would leave some behind after the single pump.
    for (int32_t seq = 1; seq <= 5; ++seq) {
        Message m = IntMessage("Score", seq);
        m.SetSeq(seq);
        remoteProbe.Send(self, {m});
    }
    ReceiveAll(5);
    EXPECT_EQ(peer->Counts().received, 5u);
    clock.AdvanceSeconds(10.01);
    peer->PumpOutgoing();
    EXPECT_EQ(peer->Counts().received, 0u);
}

TEST_F(PeerTest, WithoutARemoteAddressMessagesWaitUnnumbered) {
    MakePeer(true, false);
    peer->QueueOutgoing(FloatMessage("HP", 50.0f));
    // Repeated pumps must not use up numbers. The message gets its sequence only when it is sent,
    // so it still leaves as 1000 once the address is known.
    for (int i = 0; i < 3; ++i) {
        peer->PumpOutgoing();
    }
    EXPECT_TRUE(remoteProbe.Drain().empty());
    EXPECT_EQ(peer->Counts().outgoing, 1u);
    EXPECT_EQ(peer->Counts().unacked, 0u);

    // A zero port and an address with three parts are both refused, and a refusal leaves the peer
    // without a remote, so the next pump still sends nothing.
    EXPECT_FALSE(peer->SetPeerAddress(0, "10.0.0.2"));
    EXPECT_FALSE(peer->SetPeerAddress(8002, "10.0.0"));
    peer->PumpOutgoing();
    EXPECT_TRUE(remoteProbe.Drain().empty());

    ASSERT_TRUE(peer->SetPeerAddress(remote.port, "10.0.0.2"));
    peer->PumpOutgoing();
    auto sent = remoteProbe.Drain();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(sent[0][0].GetSeq()), kFirst);
    EXPECT_EQ(peer->Counts().outgoing, 0u);
}

TEST_F(PeerTest, AnAnnouncementIsBroadcastAloneAndTheRestGoToThePeer) {
    Message announce = Control(MessageKind::Announce);
    announce.WriteString("10.0.0.1");
    struct Case {
        const char* name;
        bool withRemote;
        std::vector<Message> queued;
        std::vector<size_t> toRemote;  // messages per datagram the peer receives
        size_t waiting;
    };
    // The announcement goes out by broadcast wherever it stands in the queue and does not split
    // what surrounds it: HP, announcement, Score gives one broadcast and one datagram of two to
    // the remote. It also needs no remote address, while HP in the last case has to wait for one.
    const std::vector<Case> cases = {
        {"announcement, A, B",
         true,
         {announce, FloatMessage("HP", 1), IntMessage("Score", 2)},
         {2},
         0},
        {"A, announcement, B",
         true,
         {FloatMessage("HP", 1), announce, IntMessage("Score", 2)},
         {2},
         0},
        {"only an announcement: nothing for the peer", true, {announce}, {}, 0},
        {"no remote address", false, {announce, FloatMessage("HP", 1)}, {}, 1},
    };
    for (const Case& c : cases) {
        MakePeer(true, c.withRemote);
        for (const Message& m : c.queued) {
            peer->QueueOutgoing(m);
        }
        peer->PumpOutgoing();
        auto broadcast = broadcastProbe.Drain();
        ASSERT_EQ(broadcast.size(), 1u) << c.name;
        ASSERT_EQ(broadcast[0].size(), 1u) << c.name;
        EXPECT_EQ(broadcast[0][0].GetKind(), MessageKind::Announce) << c.name;
        EXPECT_EQ(broadcast[0][0].ReadString(), "10.0.0.1") << c.name;
        std::vector<size_t> counts;
        for (const auto& datagram : remoteProbe.Drain()) {
            counts.push_back(datagram.size());
        }
        EXPECT_EQ(counts, c.toRemote) << c.name;
        EXPECT_EQ(peer->Counts().outgoing, c.waiting) << c.name;
    }
}

TEST_F(PeerTest, ATickWithNothingToSendSendsNothing) {
    MakePeer();
    for (int tick = 0; tick < 3; ++tick) {
        peer->PumpOutgoing();
    }
    EXPECT_EQ(network.DatagramsSent(), 0u) << "nothing queued";

    // A full unacknowledged list: what waits behind it is not sendable yet.
    for (size_t i = 0; i < Peer::kMaxUnacked + 5; ++i) {
        ASSERT_TRUE(peer->QueueOutgoing(FloatMessage("HP", 1.0f)));
    }
    // The clock stands still here, so no entry becomes due for a resend or is given up, and the
    // list can only fill.
    while (peer->Counts().unacked < Peer::kMaxUnacked) {
        peer->PumpOutgoing();
    }
    peer->PumpOutgoing();
    remoteProbe.Drain();
    // Taken as a baseline once the list is full. Ten more ticks must not add even an empty
    // datagram for the five messages that cannot be numbered yet.
    const size_t sent = network.DatagramsSent();
    for (int tick = 0; tick < 10; ++tick) {
        peer->PumpOutgoing();
    }
    EXPECT_EQ(network.DatagramsSent(), sent) << "only waiting messages queued";
    EXPECT_EQ(peer->Counts().outgoing, 5u);
}

TEST_F(PeerTest, AnAcknowledgementGoesToTheEndpointThatSentTheMessage) {
    for (bool withRemote : {true, false}) {
        MakePeer(true, withRemote);
        // MakePeer empties only the remote's probe, so this one is cleared here before the second
        // pass.
        strangerProbe.Drain();
        Message fromStranger = IntMessage("Score", 1);
        fromStranger.SetSeq(40);
        Message fromRemote = IntMessage("Score", 2);
        fromRemote.SetSeq(41);
        strangerProbe.Send(self, {fromStranger});
        remoteProbe.Send(self, {fromRemote});
        ReceiveAll(2);
        peer->QueueOutgoing(FloatMessage("HP", 3.0f));
        peer->PumpOutgoing();

        // Turns each datagram into a list with the sequence of each acknowledgement and -1 for
        // anything else. {{41, -1}} therefore means one datagram holding acknowledgement 41
        // followed by the HP message.
        auto acks = [](const std::vector<std::vector<Message>>& datagrams) {
            std::vector<std::vector<int32_t>> seqs;
            for (const auto& datagram : datagrams) {
                seqs.emplace_back();
                for (const Message& m : datagram) {
                    seqs.back().push_back(m.GetKind() == MessageKind::Ack ? m.GetSeq() : -1);
                }
            }
            return seqs;
        };
        using Seqs = std::vector<std::vector<int32_t>>;
        EXPECT_EQ(acks(strangerProbe.Drain()), (Seqs{{40}})) << "its own datagram";
        if (withRemote) {
            EXPECT_EQ(acks(remoteProbe.Drain()), (Seqs{{41, -1}})) << "with the rest";
        } else {
            // The acknowledgement is sent to the endpoint its message came from, so it needs no
            // configured remote. The HP message does, and stays queued.
            EXPECT_EQ(acks(remoteProbe.Drain()), (Seqs{{41}})) << "before any remote is known";
            EXPECT_EQ(peer->Counts().outgoing, 1u) << "the HP waits for a remote";
        }
    }
}

TEST_F(PeerTest, MessagesBeyondThePackingLimitWaitForTheNextTick) {
    MakePeer();
    for (int i = 0; i < 3; ++i) {
        Message bulk("Bulk", 0, true, 5, 0.0f);
        bulk.WriteInt(i);
        // The text length brings each message to exactly 600 bytes, which the assertion below pins
        // down. Two of them, 1200 bytes, share a datagram; a third would make 1800 and has to
        // wait.
        bulk.WriteString(std::string(574, 'b'));
        ASSERT_EQ(bulk.GetSize(), 600);
        peer->QueueOutgoing(bulk);
    }
    std::vector<std::vector<int32_t>> ticks;
    for (int tick = 0; tick < 3; ++tick) {
        peer->PumpOutgoing();
        for (auto& datagram : remoteProbe.Drain()) {
            std::vector<int32_t> items;
            for (Message& m : datagram) {
                items.push_back(m.ReadInt().value());
            }
            ticks.push_back(items);
        }
    }
    // Two entries for three ticks: the third tick finds the queue empty and sends nothing, so the
    // drain adds no list for it.
    EXPECT_EQ(ticks, (std::vector<std::vector<int32_t>>{{0, 1}, {2}}));
    EXPECT_EQ(peer->Counts().unacked, 3u);
}

TEST_F(PeerTest, AStrangerIsHeardOnlyWhenAnySenderIsAccepted) {
    for (bool acceptAny : {false, true}) {
        MakePeer(acceptAny);
        // Sent as unreliable, so acknowledgements and copy detection play no part and only the
        // sender filter decides. The values 1, 2, 3 show which sender was heard and in what order.
        strangerProbe.Send(self, {FloatMessage("HP", 1.0f, false)});
        remoteProbe.Send(self, {FloatMessage("HP", 2.0f, false)});
        strangerProbe.Send(self, {FloatMessage("HP", 3.0f, false)});
        // A datagram dropped by the filter still counts as a successful receive, so three calls
        // are right in both modes.
        ReceiveAll(3);
        std::vector<float> heard;
        for (Message& m : peer->TakeIncoming()) {
            heard.push_back(m.ReadFloat().value());
        }
        const std::vector<float> expected =
            acceptAny ? std::vector<float>{1, 2, 3} : std::vector<float>{2};
        EXPECT_EQ(heard, expected) << "accept any " << acceptAny;
    }
}

TEST_F(PeerTest, DatagramsThatAreNotOursAreDroppedAndTheLoopGoesOn) {
    MakePeer();
    const std::vector<std::vector<uint8_t>> junk = {
        {},                                 // empty: not the end of the loop
        {'m', 'o', 'r', 'v', 'u', 0},       // no room for the end byte
        {'x', 'o', 'r', 'v', 'u', 0, 'Q'},  // wrong magic
        std::vector<uint8_t>(70000, 'm'),   // larger than the receive buffer
    };
    for (const auto& bytes : junk) {
        remoteProbe.SendRaw(self, bytes);
        // True means the receive loop should go on, not that anything was accepted. An empty
        // datagram in particular must not be read as the end of the connection.
        EXPECT_TRUE(peer->ReceiveOnce()) << bytes.size() << " bytes";
    }
    remoteProbe.Send(self, {FloatMessage("HP", 9.0f, false)});
    ReceiveAll(1);
    EXPECT_FALSE(peer->IsClosed());
    EXPECT_EQ(peer->TakeIncoming().size(), 1u);
}

TEST_F(PeerTest, OnlyTheFirstUsableAnnouncedAddressIsKept) {
    MakePeer(true, false);
    auto announce = [&](const char* address) {
        Message m = Control(MessageKind::Announce);
        m.WriteString(address);
        strangerProbe.Send(self, {m});
        ReceiveAll(1);
    };
    strangerProbe.Send(self, {Control(MessageKind::Announce)});  // no address at all
    ReceiveAll(1);
    // The unspecified address, a multicast address, the broadcast address, one with a part missing
    // and one with a leading zero. None may take the single slot, or the usable address that
    // follows would be ignored.
    for (const char* unusable :
         {"0.0.0.0", "224.0.0.9", "255.255.255.255", "10.0.0", "10.0.0.07"}) {
        announce(unusable);
    }
    EXPECT_EQ(peer->GetServerAddress(), "");
    announce("10.0.0.7");
    announce("10.0.0.8");
    EXPECT_EQ(peer->GetServerAddress(), "10.0.0.7");
    EXPECT_TRUE(peer->TakeIncoming().empty());
}

TEST_F(PeerTest, ACloseFromThePeerIsDeliveredAndEndsBothLoops) {
    MakePeer();
    strangerProbe.Send(self, {Control(MessageKind::Close)});
    ReceiveAll(1);
    EXPECT_FALSE(peer->IsClosed()) << "only the remote peer may close the link";
    EXPECT_TRUE(peer->TakeIncoming().empty());

    // The close and a data message share a datagram. The test requires the close to be delivered
    // first and leaves open whether the message behind it is delivered too.
    remoteProbe.Send(self, {Control(MessageKind::Close), FloatMessage("HP", 1.0f, false)});
    EXPECT_TRUE(peer->ReceiveOnce());
    EXPECT_TRUE(peer->IsClosed());
    auto delivered = peer->TakeIncoming();
    ASSERT_GE(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].GetKind(), MessageKind::Close);
    EXPECT_FALSE(peer->ReceiveOnce());
    EXPECT_FALSE(peer->PumpOutgoing());
    EXPECT_FALSE(peer->QueueOutgoing(FloatMessage("HP", 1.0f)));
    Timer pace;
    clock.AdvanceSeconds(1.0);  // a pump is due: the send loop ends instead
    EXPECT_FALSE(peer->PaceSend(pace));
}

TEST_F(PeerTest, TheSendLoopPumpsEverySeventeenMillisecondsOnTheClock) {
    MakePeer();
    Timer sinceLastPump;
    std::vector<uint32_t> pumpTimes;
    size_t sent = 0;
    while (clock.ms < 200) {
        // Keeps a message waiting so that each pump sends a datagram and shows up in the network's
        // count. It is unreliable, so no unacknowledged entries build up and no resends disturb
        // the count.
        if (peer->Counts().outgoing == 0) {
            peer->QueueOutgoing(FloatMessage("HP", 1.0f, false));
        }
        ASSERT_TRUE(peer->PaceSend(sinceLastPump));
        if (network.DatagramsSent() != sent) {
            sent = network.DatagramsSent();
            pumpTimes.push_back(clock.ms);
        }
    }
    // More than 0.01666 s after the previous pump ended, in 1 ms sleeps.
    std::vector<uint32_t> expected;
    // 16 ms is 0.016 s, not yet more than 0.01666 s, so the pump falls at 17 ms. The timer then
    // restarts, which gives 17, 34 and so on up to 187, the last multiple below 200.
    for (uint32_t t = 17; t < 200; t += 17) {
        expected.push_back(t);
    }
    EXPECT_EQ(pumpTimes, expected);
}

TEST_F(PeerTest, TheQueueLimitsHoldUnderAFlood) {
    MakePeer(true, false);  // no remote: acknowledgements pile up unsent
    size_t delivered = 0;
    int32_t seq = 0;
    for (int datagram = 0; datagram < 60; ++datagram) {
        std::vector<Message> batch;
        for (int i = 0; i < Packet::kMaxMessagesPerDatagram; ++i) {
            Message m = IntMessage("Score", 1);
            // Each message has a number of its own, so none is dropped as a copy. Those not
            // delivered are refused because the received list is full.
            m.SetSeq(++seq);
            batch.push_back(m);
        }
        strangerProbe.Send(self, batch);
        ReceiveAll(1);
        // Taking the messages after each datagram keeps the incoming queue short, so its own limit
        // can't hide the limit on the received list.
        delivered += peer->TakeIncoming().size();
        PeerCounts counts = peer->Counts();
        ASSERT_LE(counts.received, Peer::kMaxReceived);
        ASSERT_LE(counts.outgoing, Peer::kMaxOutgoing);
    }
    EXPECT_EQ(delivered, Peer::kMaxReceived) << "no room to recognise copies: not taken";
    EXPECT_EQ(peer->Counts().outgoing, Peer::kMaxOutgoing);
    EXPECT_FALSE(peer->QueueOutgoing(FloatMessage("HP", 1.0f)));

    // Nobody takes the delivered messages.
    clock.AdvanceSeconds(11.0);
    peer->PumpOutgoing();
    for (int datagram = 0; datagram < 20; ++datagram) {
        std::vector<Message> batch(Packet::kMaxMessagesPerDatagram,
                                   FloatMessage("HP", 1.0f, false));
        strangerProbe.Send(self, batch);
        ReceiveAll(1);
    }
    EXPECT_EQ(peer->Counts().incoming, Peer::kMaxIncoming);
}

TEST_F(PeerTest, UnacknowledgedMessagesAreBoundedAndTheRestWait) {
    MakePeer();
    size_t queued = 0;
    while (peer->QueueOutgoing(FloatMessage("HP", 1.0f))) {
        ++queued;
    }
    EXPECT_EQ(queued, Peer::kMaxOutgoing);
    // More ticks than the list needs to fill. The clock does not move, so no resend is mixed in
    // and the counts settle.
    for (int tick = 0; tick < 100; ++tick) {
        peer->PumpOutgoing();
    }
    EXPECT_EQ(peer->Counts().unacked, Peer::kMaxUnacked);
    EXPECT_EQ(peer->Counts().outgoing, Peer::kMaxOutgoing - Peer::kMaxUnacked);
    remoteProbe.Drain();

    remoteProbe.Send(self, {Control(MessageKind::Ack, kFirst)});  // one answer makes room for one
    ReceiveAll(1);
    peer->PumpOutgoing();
    auto sent = remoteProbe.Drain();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 1u);
    // The full list holds kFirst to kFirst + kMaxUnacked - 1, so the message that takes the freed
    // place carries the next number. Waiting has not used up or skipped any.
    EXPECT_EQ(static_cast<uint32_t>(sent[0][0].GetSeq()), kFirst + Peer::kMaxUnacked);
}

TEST_F(PeerTest, AFullUnacknowledgedListStillLetsAcknowledgementsAndResendsThrough) {
    MakePeer();
    for (size_t i = 0; i < Peer::kMaxUnacked + 40; ++i) {
        ASSERT_TRUE(peer->QueueOutgoing(FloatMessage("HP", 1.0f)));
    }
    for (int tick = 0; tick < 30; ++tick) {
        peer->PumpOutgoing();
    }
    ASSERT_EQ(peer->Counts().unacked, Peer::kMaxUnacked);
    remoteProbe.Drain();

    Message score = IntMessage("Score", 8);
    score.SetSeq(900);
    remoteProbe.Send(self, {score});
    ReceiveAll(1);
    // The acknowledgement is queued behind 40 messages that can't be sent yet. If those blocked
    // the queue, the remote would keep resending Score for want of an answer.
    peer->PumpOutgoing();
    auto kindsAndSeqs = [&] {
        std::vector<std::pair<MessageKind, uint32_t>> seen;
        for (const auto& datagram : remoteProbe.Drain()) {
            for (const Message& m : datagram) {
                seen.emplace_back(m.GetKind(), static_cast<uint32_t>(m.GetSeq()));
            }
        }
        return seen;
    };
    using Seen = std::vector<std::pair<MessageKind, uint32_t>>;
    EXPECT_EQ(kindsAndSeqs(), (Seen{{MessageKind::Ack, 900}}));

    clock.AdvanceSeconds(3.1);
    peer->PumpOutgoing();  // queues the resends behind the waiting messages
    peer->PumpOutgoing();
    size_t resent = 0;
    for (auto [kind, seq] : kindsAndSeqs()) {
        EXPECT_EQ(kind, MessageKind::ReliableData);
        // The subtraction is unsigned, so this one comparison checks both ends. A message sent
        // without a number has sequence 0, and 0 - 1000 wraps to 4294966296, far above the limit.
        EXPECT_LT(seq - kFirst, Peer::kMaxUnacked) << "only numbered messages go";
        ++resent;
    }
    // The packing limit decides how many resends fit in this tick, so only their presence is
    // checked. The count below shows that resending neither adds nor removes entries.
    EXPECT_GT(resent, 0u);
    EXPECT_EQ(peer->Counts().unacked, Peer::kMaxUnacked);
}

TEST_F(PeerTest, ShuttingDownTellsTheRemotePeer) {
    MakePeer();
    // No pump runs in this test, so Shutdown has to send the close itself before it returns.
    peer->Shutdown();
    auto sent = remoteProbe.Drain();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 1u);
    EXPECT_EQ(sent[0][0].GetKind(), MessageKind::Close);
    EXPECT_FALSE(peer->QueueOutgoing(FloatMessage("HP", 1.0f)));
}

// Both loops on threads of their own, on the real clock.
TEST(PeerThreads, ACloseEndsBothLoopsOnTheirOwn) {
    TestNetwork network;
    const Endpoint self = At("10.0.0.1", 8001);
    const Endpoint remote = At("10.0.0.2", 8002);
    Probe remoteProbe(network, remote);
    PeerConfig config;
    config.receiveTimeoutMs = 5;
    Peer peer(network.Open(self), config);
    ASSERT_TRUE(peer.SetPeerAddress(remote.port, "10.0.0.2"));
    // The loops run on threads the test owns instead of through Start, so it can join them without
    // calling Shutdown. If a close did not end both loops, the joins would hang.
    std::thread receiving(&Peer::ReceiveThread, &peer);
    std::thread sending(&Peer::SendThread, &peer);
    peer.QueueOutgoing(FloatMessage("HP", 1.0f));
    remoteProbe.Send(self, {Control(MessageKind::Close)});
    receiving.join();  // returns only because the close arrived
    sending.join();
    EXPECT_TRUE(peer.IsClosed());
    auto delivered = peer.TakeIncoming();
    // The HP queued above may or may not have left before the close arrived, so nothing is
    // asserted about it. What this side received is exactly the one close.
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].GetKind(), MessageKind::Close);
}

// The game thread's calls land while both loops run: it queues before the
// remote is known, points the peer at it, takes what was delivered and
// queues again, and each exchange completes. The remote side answers from a
// thread of its own, so the game thread never touches the network and only
// the peer's own locks order its calls against the loops: under
// ThreadSanitizer this is where a queue or the address touched outside its
// lock shows.
TEST(PeerThreads, TheGameThreadQueuesRetargetsAndTakesWhileBothLoopsRun) {
    TestNetwork network;
    const Endpoint self = At("10.0.0.1", 8001);
    const Endpoint remote = At("10.0.0.2", 8002);
    PeerConfig config;
    config.receiveTimeoutMs = 5;
    config.firstSequence = 100;
    Peer peer(network.Open(self), config);

    // The remote acknowledges every reliable message and answers the first
    // HP with a reliable Score.
    std::atomic<bool> stop{false};
    std::atomic<int> hpSeen{0};
    std::atomic<bool> scoreAcked{false};
    std::thread remoteSide([&] {
        Probe probe(network, remote);
        while (!stop) {
            for (const auto& datagram : probe.Drain()) {
                for (const Message& m : datagram) {
                    // 7 is the number this thread gives its Score below, so the acknowledgement
                    // shows that the peer took that message in.
                    if (m.GetKind() == MessageKind::Ack && m.GetSeq() == 7) {
                        scoreAcked = true;
                    }
                    if (m.GetKind() != MessageKind::ReliableData) {
                        continue;
                    }
                    // Repeated copies are acknowledged too. Otherwise a lost answer would leave
                    // the entry in the peer's list and the final wait for zero unacknowledged
                    // messages would depend on retries running out.
                    std::vector<Message> answer = {Control(MessageKind::Ack, m.GetSeq())};
                    // The post-increment counts each HP but is 0 only for the first, so Score is
                    // sent once and the test can expect exactly one delivery.
                    if (m.GetName() == "HP" && hpSeen++ == 0) {
                        Message score = IntMessage("Score", 1200);
                        score.SetSeq(7);
                        answer.push_back(score);
                    }
                    probe.Send(self, answer);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    // Generous: reaching it is a failure, not a timing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls every millisecond until the condition holds and returns false once the deadline has
    // passed. The deadline is shared, so the waits together get 60 seconds, not each of them.
    auto until = [&](const std::function<bool()>& done) {
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    };

    peer.Start();
    ASSERT_TRUE(peer.QueueOutgoing(FloatMessage("HP", 42.5f)));  // waits for an address
    ASSERT_TRUE(peer.SetPeerAddress(remote.port, "10.0.0.2"));
    std::vector<Message> delivered;
    EXPECT_TRUE(until([&] {
        // TakeIncoming empties the queue, so each poll adds what it took to the list outside.
        // Otherwise messages seen in one round would be gone by the next.
        for (Message& m : peer.TakeIncoming()) {
            delivered.push_back(m);
        }
        return !delivered.empty();
    })) << "the remote's Score was never delivered";
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].GetName(), "Score");

    ASSERT_TRUE(peer.QueueOutgoing(FloatMessage("HP", 40.0f)));
    EXPECT_TRUE(until([&] { return hpSeen >= 2 && scoreAcked; }))
        << "HP messages the remote saw: " << hpSeen << ", Score acknowledged: " << scoreAcked;
    // Polled because the remote counts an HP before it sends the acknowledgement, and the receive
    // loop then still has to take that in.
    EXPECT_TRUE(until([&] { return peer.Counts().unacked == 0; }))
        << "the acknowledgements of HP were never taken";
    // The remote thread uses this function's locals by reference and ends only when it sees the
    // flag, so it is stopped and joined before the peer is shut down and those locals go away.
    stop = true;
    remoteSide.join();
    peer.Shutdown();
}

}  // namespace
