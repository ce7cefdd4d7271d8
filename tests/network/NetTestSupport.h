#pragma once
// Helpers for the network tests: building and reading datagrams, and a raw
// socket on the test network that plays the other side.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "network/Message.h"
#include "network/Packet.h"
#include "platform/net/Endpoint.h"
#include "platform/net/TestNetwork.h"

namespace net_test {

using platform::net::Endpoint;

inline Endpoint At(const char* address, uint16_t port) {
    return Endpoint{platform::net::ParseIPv4(address).value(), port};
}

inline Message Control(MessageKind kind, int32_t sequence = 0) {
    Message m("", 0, false, 5, 0.0f);
    m.SetKind(kind);
    m.SetSeq(sequence);
    return m;
}

inline Message FloatMessage(const char* name, float value, bool reliable = true) {
    Message m(name, 0, reliable, 5, 0.0f);
    m.WriteFloat(value);
    return m;
}

inline Message IntMessage(const char* name, int32_t value, bool reliable = true) {
    Message m(name, 0, reliable, 5, 0.0f);
    m.WriteInt(value);
    return m;
}

inline std::vector<uint8_t> DatagramOf(const std::vector<Message>& messages) {
    Packet p;
    for (const Message& m : messages) {
        p.Append(m);
    }
    return {p.Data(), p.Data() + p.WireSize()};
}

// The messages a datagram holds, read as the transport reads them.
inline std::vector<Message> MessagesOf(const std::vector<uint8_t>& bytes) {
    std::vector<Message> out;
    Packet p;
    if (!p.FromBuffer(bytes.data(), bytes.size())) {
        return out;
    }
    Message m;
    while (p.ReadNext(m)) {
        out.push_back(m);
    }
    return out;
}

// A bare socket on the test network: what it receives is what a peer sent.
class Probe {
public:
    Probe(platform::net::TestNetwork& network, const Endpoint& at) : socket_(network.Open(at)) {}

    void SendRaw(const Endpoint& to, const std::vector<uint8_t>& bytes) {
        socket_->SendTo(bytes, to);
    }
    void Send(const Endpoint& to, const std::vector<Message>& messages) {
        SendRaw(to, DatagramOf(messages));
    }
    // Every datagram that has arrived, oldest first.
    std::vector<std::vector<uint8_t>> DrainRaw() {
        std::vector<std::vector<uint8_t>> all;
        std::vector<uint8_t> buffer(70000);
        for (;;) {
            auto got = socket_->Receive(buffer, 0, false);
            if (got.status != platform::net::ReceiveStatus::Datagram) {
                return all;
            }
            all.emplace_back(buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(got.size));
        }
    }
    std::vector<std::vector<Message>> Drain() {
        std::vector<std::vector<Message>> all;
        for (const auto& bytes : DrainRaw()) {
            all.push_back(MessagesOf(bytes));
        }
        return all;
    }

private:
    std::unique_ptr<platform::net::DatagramSocket> socket_;
};

}  // namespace net_test
