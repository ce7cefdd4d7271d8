#pragma once
// An in-memory datagram network for tests. Sockets opened on it exchange
// datagrams without the operating system; a rule chosen by the test may drop,
// duplicate or delay each one, and delays run on the platform clock, so a
// test clock (platform::ManualClock) decides when delayed datagrams arrive.
// A datagram to 255.255.255.255 reaches every socket bound to its port.
#include <cstddef>
#include <functional>
#include <memory>
#include <span>

#include "platform/net/DatagramSocket.h"

namespace platform::net {

class TestNetwork {
public:
    // What becomes of one datagram: copies 0 drops it, 2 duplicates it; the
    // copies arrive delaySeconds after the send.
    struct Fate {
        int copies = 1;
        double delaySeconds = 0.0;
    };
    // Called once per send, under the network's lock: it must not use the network.
    using Rule =
        std::function<Fate(const Endpoint& from, const Endpoint& to, std::span<const uint8_t>)>;

    TestNetwork();
    ~TestNetwork();
    TestNetwork(const TestNetwork&) = delete;
    TestNetwork& operator=(const TestNetwork&) = delete;

    // A socket bound to `local` (address 0: every address of that port); null
    // when an open socket already holds that endpoint.
    std::unique_ptr<DatagramSocket> Open(const Endpoint& local);
    void SetRule(Rule rule);
    // Datagrams handed to SendTo on this network so far, before the rule.
    size_t DatagramsSent() const;

    // Like a socket's receive buffer: datagrams beyond it are lost.
    static constexpr size_t kQueueLimit = 4096;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform::net
