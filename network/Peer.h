#pragma once
// One UDP endpoint of the two-player link. A receive loop takes datagrams
// apart, acknowledges reliable messages and drops their duplicates; a send
// pump, about sixty times a second, packs the queued messages into one
// datagram for the remote peer, broadcasts announcements and resends what
// went unacknowledged. The game thread only queues, takes delivered messages
// and sets the remote address.
//
// An acknowledgement goes to the endpoint that sent the message it answers,
// in a datagram of its own unless that is the remote peer; announcements go
// to the broadcast address and everything else to the remote address. A tick
// with nothing to send sends nothing.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Timer.h"
#include "network/Message.h"
#include "platform/net/DatagramSocket.h"

struct PeerConfig {
    std::string ownAddress;  // dotted text sent in announcements and connect replies
    uint16_t broadcastPort = 0;
    std::string broadcastAddress = "255.255.255.255";
    // Take datagrams from any sender; when clear, only from the remote address.
    bool acceptAny = true;
    std::optional<uint32_t> firstSequence;  // drawn at random when unset
    // How long one receive waits before the loop looks at its stop flag.
    int receiveTimeoutMs = 50;
};

// A reliable message kept until acknowledged, with the endpoint it went to.
struct PendingMessage {
    explicit PendingMessage(const Message& m, const platform::net::Endpoint& peer = {})
        : message(m), endpoint(peer) {}

    Message message;
    Timer timer;  // started when the entry is made
    int32_t retries = 0;
    platform::net::Endpoint endpoint;
};

// A reliable message received recently: only what recognising its copies
// needs, never the message itself.
struct ReceivedEntry {
    ReceivedEntry(const platform::net::Endpoint& from, int32_t seq) : sender(from), sequence(seq) {}

    platform::net::Endpoint sender;
    int32_t sequence;
    Timer timer;  // restarted by every copy
};

// A message waiting for the send pump. `to` is set on acknowledgements only:
// the endpoint that sent what they answer.
struct OutgoingMessage {
    Message message;
    std::optional<platform::net::Endpoint> to;
};

struct PeerCounts {
    size_t outgoing = 0;
    size_t incoming = 0;
    size_t unacked = 0;
    size_t received = 0;
};

class Peer {
public:
    static constexpr size_t kReceiveSize = 65536;
    static constexpr int32_t kPackingLimit = 1518;
    static constexpr double kResendSeconds = 3.0;
    static constexpr double kReceivedLifetimeSeconds = 10.0;
    static constexpr double kPumpIntervalSeconds = 0.01666;
    static constexpr uint32_t kPumpIdleSleepMs = 1;
    // A message unanswered after this many resends (about 30 s) is given up.
    static constexpr int32_t kMaxRetries = 10;
    // Every queue is bounded, whatever the other side sends or fails to answer.
    static constexpr size_t kMaxOutgoing = 1024;
    static constexpr size_t kMaxIncoming = 1024;
    static constexpr size_t kMaxUnacked = 512;
    static constexpr size_t kMaxReceived = 4096;

    Peer(std::unique_ptr<platform::net::DatagramSocket> socket, PeerConfig config);
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // Receives and handles at most one datagram; false once the peer is
    // closed, stopping, or its socket is gone.
    bool ReceiveOnce();
    // One send tick; false once the peer is closed.
    bool PumpOutgoing();
    // One pass of the send loop: pumps when more than kPumpIntervalSeconds
    // have passed since the last pump ended, else sleeps 1 ms on the platform
    // clock. False when the loop should end.
    bool PaceSend(Timer& sinceLastPump);
    static int ReceiveThread(Peer* peer);
    static int SendThread(Peer* peer);

    // False when the peer is closed or the outgoing queue is full.
    bool QueueOutgoing(const Message& message);
    std::deque<Message> TakeIncoming();
    // Takes only the delivered messages of one kind; the rest stay in order.
    std::deque<Message> TakeIncoming(MessageKind kind);
    // False, and the remote address unchanged, for a port outside 1-65535 or
    // an address that is not strict dotted IPv4.
    bool SetPeerAddress(int32_t port, const std::string& address);
    std::string GetOwnAddress() const { return ownAddress_; }
    // The address from the first usable announcement; empty until then.
    std::string GetServerAddress() const;
    void SetAcceptAny(bool acceptAny) { acceptAny_ = acceptAny; }
    bool IsClosed() const { return closed_; }
    uint16_t LocalPort() const { return socket_->LocalEndpoint().port; }
    PeerCounts Counts() const;

    // Runs ReceiveThread and SendThread on threads of their own.
    void Start();
    // Stops and joins both threads, tells the remote peer it is closing and
    // closes the socket. The destructor does this too.
    void Shutdown();

private:
    bool FromRemote(const platform::net::Endpoint& sender) const;
    void Handle(const Message& message, const platform::net::Endpoint& sender);
    void HandleReliable(const Message& message, const platform::net::Endpoint& sender);
    bool Deliver(const Message& message);
    void QueueAck(int32_t sequence, const platform::net::Endpoint& sender);
    void QueueResends();
    void ExpireReceived();

    // Lock order: none. Each mutex is taken alone, so no two can deadlock.
    std::list<PendingMessage> unacked_;   // unackedMutex_
    std::list<ReceivedEntry> received_;   // receivedMutex_
    std::vector<uint8_t> receiveBuffer_;  // receive thread only
    mutable std::mutex outgoingMutex_;
    mutable std::mutex incomingMutex_;
    mutable std::mutex unackedMutex_;
    mutable std::mutex receivedMutex_;
    std::unique_ptr<platform::net::DatagramSocket> socket_;
    std::optional<platform::net::Endpoint> remote_;  // outgoingMutex_
    std::atomic<bool> acceptAny_;
    std::atomic<bool> closed_{false};
    std::atomic<bool> stopping_{false};
    std::deque<Message> incoming_;          // incomingMutex_
    std::deque<OutgoingMessage> outgoing_;  // outgoingMutex_
    uint32_t nextSequence_;                 // send thread only; wraps
    platform::net::Endpoint broadcast_;
    const std::string ownAddress_;
    std::string serverAddress_;  // incomingMutex_
    const int receiveTimeoutMs_;
    int consecutiveFailures_ = 0;  // receive thread only
    std::thread receiveThread_;
    std::thread sendThread_;
    bool shutDown_ = false;  // owner's thread only
};
