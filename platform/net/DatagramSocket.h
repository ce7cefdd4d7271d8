#pragma once
// One bound datagram endpoint. The network transport sends from one thread
// and receives on another through the same socket, so implementations allow
// one concurrent sender and one concurrent receiver.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/net/Endpoint.h"

namespace platform::net {

enum class ReceiveStatus {
    Datagram,  // size bytes from `from` are in the buffer (size may be 0)
    TimedOut,  // nothing arrived within the time-out
    Closed,    // the socket is closed or shut down: no more datagrams
    Failed,    // a transient error; the attempt is lost
};

struct ReceiveResult {
    ReceiveStatus status = ReceiveStatus::TimedOut;
    size_t size = 0;
    Endpoint from;
};

class DatagramSocket {
public:
    virtual ~DatagramSocket() = default;

    virtual Endpoint LocalEndpoint() const = 0;
    // Waits at most timeoutMs (0: just looks) for the next datagram. With peek
    // the datagram stays queued for the next call. A datagram larger than the
    // buffer is reported as Failed and dropped.
    virtual ReceiveResult Receive(std::span<uint8_t> buffer, int timeoutMs, bool peek) = 0;
    // False when the datagram could not be handed to the network.
    virtual bool SendTo(std::span<const uint8_t> bytes, const Endpoint& to) = 0;
    // Further receives report Closed and sends fail.
    virtual void Close() = 0;
};

}  // namespace platform::net
