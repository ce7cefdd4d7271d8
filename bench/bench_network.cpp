// Datagram build and parse throughput, and the time a reliable message takes
// from one peer's queue to the other peer and its acknowledgement back, over
// real loopback sockets with both transports on their own threads.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "network/Message.h"
#include "network/Packet.h"
#include "network/Peer.h"
#include "platform/net/UdpSocket.h"

namespace {

constexpr int kMessagesPerDatagram = 50;  // "HP" and "Score", about 1.3 kB

Packet BuildDatagram() {
    Packet packet;
    for (int i = 0; i < kMessagesPerDatagram; ++i) {
        if (i % 2 == 0) {
            Message hp("HP", 0, true, 5, 0.0f);
            hp.WriteFloat(static_cast<float>(i));
            packet.Append(hp);
        } else {
            Message score("Score", 0, true, 5, 0.0f);
            score.WriteInt(i);
            packet.Append(score);
        }
    }
    return packet;
}

void BM_BuildDatagram(benchmark::State& state) {
    for (auto _ : state) {
        Packet packet = BuildDatagram();
        benchmark::DoNotOptimize(packet.Data());
    }
    state.SetItemsProcessed(state.iterations() * kMessagesPerDatagram);
}
BENCHMARK(BM_BuildDatagram);

void BM_ParseDatagram(benchmark::State& state) {
    const Packet built = BuildDatagram();
    const std::vector<uint8_t> bytes(built.Data(), built.Data() + built.WireSize());
    int64_t messages = 0;
    for (auto _ : state) {
        Packet packet;
        packet.FromBuffer(bytes.data(), bytes.size());
        Message m;
        while (packet.ReadNext(m)) {
            if (m.GetName() == "HP") {
                benchmark::DoNotOptimize(m.ReadFloat());
            } else {
                benchmark::DoNotOptimize(m.ReadInt());
            }
            ++messages;
        }
    }
    state.SetItemsProcessed(messages);
}
BENCHMARK(BM_ParseDatagram);

// A reliable "HP" queued on A until B has delivered it and A has its
// acknowledgement: two send-pump ticks (about 60 a second each) plus the wire.
void BM_LoopbackReliableRoundTrip(benchmark::State& state) {
    auto socketA = platform::net::OpenUdpSocket({platform::net::kLoopbackAddress, 0});
    auto socketB = platform::net::OpenUdpSocket({platform::net::kLoopbackAddress, 0});
    if (!socketA || !socketB) {
        state.SkipWithError("no loopback sockets");
        return;
    }
    const uint16_t portA = socketA->LocalEndpoint().port;
    const uint16_t portB = socketB->LocalEndpoint().port;
    PeerConfig config;
    config.ownAddress = "127.0.0.1";
    config.acceptAny = false;
    Peer a(std::move(socketA), config);
    Peer b(std::move(socketB), config);
    a.SetPeerAddress(portB, "127.0.0.1");
    b.SetPeerAddress(portA, "127.0.0.1");
    a.Start();
    b.Start();

    double deliveredSeconds = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Message hp("HP", 0, true, 5, 0.0f);
        hp.WriteFloat(50.0f);
        a.QueueOutgoing(hp);
        while (b.TakeIncoming().empty()) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        deliveredSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        while (a.Counts().unacked != 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    state.counters["delivered_ms"] =
        benchmark::Counter(1000.0 * deliveredSeconds / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LoopbackReliableRoundTrip)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
