/*
 * Moves messages between four mutex-guarded queues and the UDP socket. Incoming datagrams pass
 * through ReceiveOnce and Handle into incoming_, which the game empties with TakeIncoming;
 * reliable messages are also remembered in received_ so that copies can be told apart. Outgoing
 * messages wait in outgoing_ until PumpOutgoing packs them, numbering the reliable ones and
 * keeping a copy in unacked_. There an Ack removes the copy, or QueueResends puts it back into
 * outgoing_ still bearing its number. Both directions stop through the flags closed_ and
 * stopping_, and Shutdown joins the threads before it touches the socket.
 */
#include "network/Peer.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "network/Packet.h"
#include "network/PeerAddress.h"
#include "platform/Clock.h"
#include "platform/net/Endpoint.h"

using platform::net::Endpoint;
using platform::net::ReceiveResult;
using platform::net::ReceiveStatus;

namespace {

// The receiver knows copies by sender and number, so a peer restarted on the same port with the
// same first number could have its new messages taken for duplicates while the old entries live. A
// random start makes that unlikely.
uint32_t FirstSequence(const PeerConfig& config) {
    if (config.firstSequence) {
        return *config.firstSequence;
    }
    return std::random_device{}();
}

// Text that does not parse falls back to kBroadcastAddress without any report.
Endpoint BroadcastEndpoint(const PeerConfig& config) {
    auto address = platform::net::ParseIPv4(config.broadcastAddress);
    return Endpoint{address.value_or(platform::net::kBroadcastAddress), config.broadcastPort};
}

Message ControlMessage(MessageKind kind) {
    Message m("", 0, false, 5, 0.0f);
    m.SetKind(kind);
    return m;
}

}  // namespace

// No thread starts here, so the loops can also be stepped by hand through ReceiveOnce and
// PaceSend. A negative time-out becomes 0.
Peer::Peer(std::unique_ptr<platform::net::DatagramSocket> socket, PeerConfig config)
    : receiveBuffer_(kReceiveSize),
      socket_(std::move(socket)),
      acceptAny_(config.acceptAny),
      nextSequence_(FirstSequence(config)),
      broadcast_(BroadcastEndpoint(config)),
      ownAddress_(config.ownAddress),
      receiveTimeoutMs_(std::max(0, config.receiveTimeoutMs)) {}

Peer::~Peer() {
    // Both threads hold a raw pointer to this object, and destroying a std::thread that is still
    // joinable ends the program, so they must be joined before any member goes.
    Shutdown();
}

// False as long as no remote address is set; with acceptAny_ clear, every datagram is then
// discarded.
bool Peer::FromRemote(const Endpoint& sender) const {
    std::lock_guard lock(outgoingMutex_);
    return remote_ && *remote_ == sender;
}

bool Peer::ReceiveOnce() {
    if (closed_ || stopping_) {
        return false;
    }
    std::span<uint8_t> buffer(receiveBuffer_);
    ReceiveResult got;
    if (acceptAny_) {
        got = socket_->Receive(buffer, receiveTimeoutMs_, false);
    } else {
        // Look at the sender first; a stranger's datagram is taken off unread.
        got = socket_->Receive(buffer, receiveTimeoutMs_, true);
        if (got.status == ReceiveStatus::Datagram) {
            bool stranger = !FromRemote(got.from);
            // The first call only peeked, so this one removes the waiting datagram and needs no
            // time-out. The sender is checked again below because SetPeerAddress may have changed
            // the remote in between.
            got = socket_->Receive(buffer, 0, false);
            if (stranger || (got.status == ReceiveStatus::Datagram && !FromRemote(got.from))) {
                return true;
            }
        }
    }
    switch (got.status) {
        // A time-out counts as success: the loop comes round again and looks at stopping_.
        case ReceiveStatus::TimedOut:
            return true;
        case ReceiveStatus::Closed:
            return false;
        case ReceiveStatus::Failed: {
            // Back off while the errors persist instead of spinning on them.
            int backoffMs = 1 << std::min(consecutiveFailures_, 7);
            // The first failure in a row does not sleep, the second waits 1 << 1 = 2 ms, the third
            // 4 ms, and from the eighth on the wait stays at 1 << 7 = 128 ms.
            ++consecutiveFailures_;
            if (consecutiveFailures_ > 1) {
                std::this_thread::sleep_for(std::chrono::milliseconds(backoffMs));
            }
            return true;
        }
        case ReceiveStatus::Datagram:
            break;
    }
    consecutiveFailures_ = 0;
    Packet packet;
    if (!packet.FromBuffer(buffer.data(), got.size)) {
        return true;  // empty, short or not ours
    }
    Message message;
    while (packet.ReadNext(message)) {
        Handle(message, got.from);
    }
    return true;
}

void Peer::Handle(const Message& message, const Endpoint& sender) {
    const MessageKind kind = message.GetKind();
    if (IsReliableKind(kind)) {
        HandleReliable(message, sender);
        return;
    }
    switch (kind) {
        case MessageKind::Ack: {
            // Number and endpoint must both match, so an acknowledgement from another endpoint
            // leaves the entry waiting. One for an entry already gone, as after a resend, finds
            // nothing and is ignored.
            std::lock_guard lock(unackedMutex_);
            auto match =
                std::find_if(unacked_.begin(), unacked_.end(), [&](const PendingMessage& p) {
                    return p.message.GetSeq() == message.GetSeq() && p.endpoint == sender;
                });
            if (match != unacked_.end()) {
                unacked_.erase(match);
            }
            return;
        }
        // An announcement is used up here and not queued for the game.
        case MessageKind::Announce: {
            Message copy(message);
            auto address = copy.ReadString();
            if (address && IsUsablePeerAddress(*address)) {
                std::lock_guard lock(incomingMutex_);
                if (serverAddress_.empty()) {
                    serverAddress_ = *address;
                }
            }
            return;
        }
        case MessageKind::Close:
            // Anyone may reach an accept-any socket; only the peer we talk to
            // may end the link.
            if (FromRemote(sender)) {
                // The flag is set first and holds even when incoming_ is full and the Close
                // message itself is dropped. Messages left in this datagram are still handled; the
                // next ReceiveOnce returns false.
                closed_ = true;
                Deliver(message);
            }
            return;
        default:
            Deliver(message);
            return;
    }
}

void Peer::HandleReliable(const Message& message, const Endpoint& sender) {
    const int32_t sequence = message.GetSeq();
    bool duplicate = false;
    bool room = false;
    {
        std::lock_guard lock(receivedMutex_);
        auto match = std::find_if(received_.begin(), received_.end(), [&](const ReceivedEntry& r) {
            return r.sequence == sequence && r.sender == sender;
        });
        if (match != received_.end()) {
            // A copy means the sender is still resending, so the entry must live on. Copies come
            // about 3 s apart and the lifetime is 10 s, so two lost in a row (a gap of about 9 s)
            // still leave the next one recognised.
            match->timer.Start();
            duplicate = true;
        }
        room = received_.size() < kMaxReceived;
    }
    if (duplicate) {
        // The earlier acknowledgement may have been lost; without a new one the sender would go on
        // resending until it gave up.
        QueueAck(sequence, sender);
        return;
    }
    // Unacknowledged, a message that finds no room is sent again later.
    if (!room || !Deliver(message)) {
        return;
    }
    {
        // Only this thread adds entries, so none for this key appeared meanwhile.
        std::lock_guard lock(receivedMutex_);
        // Recorded only after delivery succeeded. The other way round, a message refused by a full
        // incoming_ would have its next copy acknowledged as a duplicate and never reach the game.
        received_.emplace_back(sender, sequence);
    }
    QueueAck(sequence, sender);
}

// False when incoming_ is full. HandleReliable then withholds the acknowledgement so the message
// comes again; an unreliable message is simply lost.
bool Peer::Deliver(const Message& message) {
    std::lock_guard lock(incomingMutex_);
    if (incoming_.size() >= kMaxIncoming) {
        return false;
    }
    incoming_.push_back(message);
    return true;
}

void Peer::QueueAck(int32_t sequence, const Endpoint& sender) {
    Message ack = ControlMessage(MessageKind::Ack);
    ack.SetSeq(sequence);
    std::lock_guard lock(outgoingMutex_);
    // An acknowledgement dropped by a full queue is made up for later: the sender's next copy is
    // found in received_ and queues another.
    if (outgoing_.size() < kMaxOutgoing) {
        outgoing_.push_back({std::move(ack), sender});
    }
}

// Works in stages so that no lock is held during a send: pack under outgoingMutex_, record in
// unacked_, send, then look after the timers.
bool Peer::PumpOutgoing() {
    if (closed_) {
        return false;
    }
    size_t unackedRoom = 0;
    {
        std::lock_guard lock(unackedMutex_);
        // With 500 entries waiting, 12 more may be numbered; the min keeps the unsigned
        // subtraction from wrapping. Only this method adds entries, so the real room can only grow
        // before the figure is used.
        unackedRoom = kMaxUnacked - std::min(unacked_.size(), kMaxUnacked);
    }

    Packet packet;
    std::vector<Packet> announcements;
    // Acknowledgements for senders other than the remote peer, one packet
    // per sender and packing limit.
    std::vector<std::pair<Endpoint, Packet>> answers;
    std::vector<PendingMessage> numbered;
    std::vector<int32_t> resent;
    std::optional<Endpoint> remote;
    {
        std::lock_guard lock(outgoingMutex_);
        remote = remote_;
        for (auto it = outgoing_.begin(); it != outgoing_.end();) {
            Message& m = it->message;
            if (m.GetKind() == MessageKind::Announce) {
                // Each announcement gets a datagram of its own and does not wait for a remote
                // address.
                announcements.emplace_back().Append(m);
                it = outgoing_.erase(it);
                continue;
            }
            // With no remote set the two optionals differ, so an acknowledgement can leave before
            // the remote address is known.
            if (it->to && it->to != remote) {
                // Searched from the back because only the newest packet for a sender may still
                // have room. emplace_back can invalidate the iterator, hence the fresh rbegin
                // below.
                auto answer = std::find_if(answers.rbegin(), answers.rend(),
                                           [&](const auto& a) { return a.first == *it->to; });
                if (answer == answers.rend() ||
                    answer->second.Length() + m.GetSize() > kPackingLimit) {
                    answers.emplace_back(*it->to, Packet());
                    answer = answers.rbegin();
                }
                answer->second.Append(m);
                it = outgoing_.erase(it);
                continue;
            }
            if (!remote) {
                ++it;  // waits, unnumbered, for a remote address
                continue;
            }
            // The limit applies only once the packet holds something, so a single oversized
            // message goes out alone instead of blocking the queue. At length 1500, a message of
            // size 20 gives 1520 > 1518: it and all behind it wait for the next tick.
            if (!packet.IsEmpty() && packet.Length() + m.GetSize() > kPackingLimit) {
                packet.full = true;
                break;
            }
            if (IsReliableKind(m.GetKind())) {
                if (m.IsSequenced()) {
                    resent.push_back(m.GetSeq());
                } else if (unackedRoom == 0) {
                    // Waits, unnumbered, for acknowledgements; the acks and
                    // resends behind it still go, or both sides would stall.
                    ++it;
                    continue;
                } else {
                    // The counter wraps from 4294967295, sent as -1, to 0. Numbers are compared
                    // only for equality, so the sign does not matter. The copy kept on the next
                    // line must be made after this, or no acknowledgement would match it.
                    m.SetSeq(static_cast<int32_t>(nextSequence_++));
                    numbered.emplace_back(m, *remote);
                    --unackedRoom;
                }
            }
            packet.Append(m);
            it = outgoing_.erase(it);
        }
    }

    if (!numbered.empty() || !resent.empty()) {
        // Entries must be in unacked_ before the datagram leaves; a fast acknowledgement would
        // otherwise find nothing to remove, and the message would be resent for no reason.
        std::lock_guard lock(unackedMutex_);
        for (auto& entry : numbered) {
            unacked_.push_back(std::move(entry));
        }
        // A resent copy goes to the current remote, so its answer comes from there.
        for (int32_t sequence : resent) {
            // remote is set here, since a number enters resent only past the check for a remote.
            // An entry acknowledged meanwhile is no longer found, and its copy goes out harmlessly
            // as a duplicate.
            for (auto& entry : unacked_) {
                if (entry.message.GetSeq() == sequence) {
                    entry.endpoint = *remote;
                }
            }
        }
    }
    // Send failures are left to the resend timer.
    for (const Packet& a : announcements) {
        socket_->SendTo({a.Data(), a.WireSize()}, broadcast_);
    }
    for (const auto& [to, answer] : answers) {
        socket_->SendTo({answer.Data(), answer.WireSize()}, to);
    }
    if (remote && !packet.IsEmpty()) {
        socket_->SendTo({packet.Data(), packet.WireSize()}, *remote);
    }

    // Resends queued here leave with the next tick.
    QueueResends();
    ExpireReceived();
    return true;
}

void Peer::QueueResends() {
    std::vector<Message> resends;
    {
        std::lock_guard lock(unackedMutex_);
        for (auto it = unacked_.begin(); it != unacked_.end();) {
            if (it->timer.GetSecondsSinceStart() > kResendSeconds) {
                // Resends go out roughly 3, 6 and so on to 30 s after the first sending; the entry
                // is dropped at the next expiry, about 33 s in.
                if (it->retries >= kMaxRetries) {
                    it = unacked_.erase(it);
                    continue;
                }
                // The mark tells PumpOutgoing to keep the number. Given a new one, the copy would
                // be delivered a second time and tracked twice.
                it->message.SetSequenced(true);
                resends.push_back(it->message);
                it->timer.Start();
                ++it->retries;
            }
            ++it;
        }
    }
    if (!resends.empty()) {
        std::lock_guard lock(outgoingMutex_);
        for (Message& m : resends) {
            // A resend that finds the queue full still counts as a retry, and its turn comes again
            // after another interval.
            if (outgoing_.size() < kMaxOutgoing) {
                outgoing_.push_back({std::move(m), std::nullopt});
            }
        }
    }
}

void Peer::ExpireReceived() {
    // An entry lives 10 s after its last copy arrived; every expired one goes.
    std::lock_guard lock(receivedMutex_);
    received_.remove_if([](const ReceivedEntry& r) {
        return r.timer.GetSecondsSinceStart() > kReceivedLifetimeSeconds;
    });
}

bool Peer::PaceSend(Timer& sinceLastPump) {
    if (stopping_) {
        return false;
    }
    if (sinceLastPump.GetSecondsSinceStart() > kPumpIntervalSeconds) {
        if (!PumpOutgoing()) {
            return false;
        }
        sinceLastPump.Start();
        return true;
    }
    platform::SleepMs(kPumpIdleSleepMs);
    return true;
}

int Peer::ReceiveThread(Peer* peer) {
    while (peer->ReceiveOnce()) {
    }
    return 1;
}

int Peer::SendThread(Peer* peer) {
    Timer sinceLastPump;
    while (peer->PaceSend(sinceLastPump)) {
    }
    return 1;
}

// True means queued, not sent: without a remote address the message stays in outgoing_, and a
// reliable one gets its number only when it is packed.
bool Peer::QueueOutgoing(const Message& message) {
    if (closed_ || stopping_) {
        return false;
    }
    std::lock_guard lock(outgoingMutex_);
    if (outgoing_.size() >= kMaxOutgoing) {
        return false;
    }
    outgoing_.push_back({message, std::nullopt});
    return true;
}

std::deque<Message> Peer::TakeIncoming() {
    std::deque<Message> taken;
    std::lock_guard lock(incomingMutex_);
    taken.swap(incoming_);
    return taken;
}

std::deque<Message> Peer::TakeIncoming(MessageKind kind) {
    std::deque<Message> taken;
    std::deque<Message> kept;
    std::lock_guard lock(incomingMutex_);
    for (const Message& m : incoming_) {
        (m.GetKind() == kind ? taken : kept).push_back(m);
    }
    incoming_.swap(kept);
    return taken;
}

bool Peer::SetPeerAddress(int32_t port, const std::string& address) {
    auto parsed = platform::net::ParseIPv4(address);
    if (!parsed || !IsUsablePeerPort(port)) {
        return false;
    }
    std::lock_guard lock(outgoingMutex_);
    // The cast loses nothing because the port was checked above. The next tick sends to the new
    // address, messages already queued included.
    remote_ = Endpoint{*parsed, static_cast<uint16_t>(port)};
    return true;
}

std::string Peer::GetServerAddress() const {
    std::lock_guard lock(incomingMutex_);
    return serverAddress_;
}

// Each count is taken under its own lock, so together they need not describe a single moment.
PeerCounts Peer::Counts() const {
    PeerCounts counts;
    {
        std::lock_guard lock(outgoingMutex_);
        counts.outgoing = outgoing_.size();
    }
    {
        std::lock_guard lock(incomingMutex_);
        counts.incoming = incoming_.size();
    }
    {
        std::lock_guard lock(unackedMutex_);
        counts.unacked = unacked_.size();
    }
    {
        std::lock_guard lock(receivedMutex_);
        counts.received = received_.size();
    }
    return counts;
}

void Peer::Start() {
    // Does nothing while the threads run, and nothing after Shutdown: a peer cannot be started
    // twice.
    if (shutDown_ || receiveThread_.joinable() || sendThread_.joinable()) {
        return;
    }
    receiveThread_ = std::thread(&Peer::ReceiveThread, this);
    sendThread_ = std::thread(&Peer::SendThread, this);
}

// What still waits in outgoing_ is not sent, because the send loop ends without a last pump. The
// joins come first so that neither thread uses the socket while it is being closed.
void Peer::Shutdown() {
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    stopping_ = true;  // both loops see it within one receive time-out
    if (receiveThread_.joinable()) {
        receiveThread_.join();
    }
    if (sendThread_.joinable()) {
        sendThread_.join();
    }
    std::optional<Endpoint> remote;
    {
        std::lock_guard lock(outgoingMutex_);
        remote = remote_;
    }
    if (!socket_) {
        return;
    }
    // If the other side closed first, it gets no Close in return. closed_ may be set only after
    // this test, or the message would never go out.
    if (remote && !closed_) {
        Packet packet;
        packet.Append(ControlMessage(MessageKind::Close));
        socket_->SendTo({packet.Data(), packet.WireSize()}, *remote);
    }
    closed_ = true;
    socket_->Close();
}
