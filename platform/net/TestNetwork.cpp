/*
 * Carries datagrams between sockets in memory. Each send asks the rule for a fate, stamps a due
 * time on the copies and puts them straight into the queue of each open socket the address
 * reaches; a receive takes the earliest one that is due. One mutex in Shared guards the socket
 * list, the rule, the counters and the queues, and one condition variable wakes waiting receivers
 * after a send or a close. Sockets share ownership of Shared, so they may outlive the network.
 */
#include "platform/net/TestNetwork.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/Clock.h"

namespace platform::net {

namespace {

struct Queued {
    int64_t due = 0;  // platform counter reading
    uint64_t order = 0;
    Endpoint from;
    std::vector<uint8_t> bytes;
};

struct SocketState {
    Endpoint local;
    std::deque<Queued> queue;
    bool closed = false;
};

}  // namespace

struct TestNetwork::Shared {
    mutable std::mutex mutex;
    std::condition_variable arrived;
    std::vector<SocketState*> sockets;
    Rule rule;
    size_t sent = 0;
    uint64_t order = 0;

    bool Holds(const Endpoint& local) const {
        return std::any_of(sockets.begin(), sockets.end(),
                           [&](const SocketState* s) { return s->local == local; });
    }
    static bool Reaches(const SocketState& s, const Endpoint& to) {
        if (s.local.port != to.port) {
            return false;
        }
        return to.address == kBroadcastAddress || s.local.address == 0 ||
               s.local.address == to.address;
    }
};

namespace {

class TestSocket : public DatagramSocket {
public:
    // Call with the network's mutex held, as Open does: the socket list is changed here without
    // locking.
    TestSocket(std::shared_ptr<TestNetwork::Shared> shared, const Endpoint& local)
        : shared_(std::move(shared)) {
        state_.local = local;
        shared_->sockets.push_back(&state_);
    }
    ~TestSocket() override {
        std::lock_guard lock(shared_->mutex);
        auto& all = shared_->sockets;
        all.erase(std::remove(all.begin(), all.end(), &state_), all.end());
    }
    // The socket list holds the address of state_, so the object must stay where it was made.
    TestSocket(const TestSocket&) = delete;
    TestSocket& operator=(const TestSocket&) = delete;

    Endpoint LocalEndpoint() const override { return state_.local; }

    ReceiveResult Receive(std::span<uint8_t> buffer, int timeoutMs, bool peek) override {
        std::unique_lock lock(shared_->mutex);
        auto ready = FindReady();
        if (ready == state_.queue.end() && !state_.closed && timeoutMs > 0) {
            // The wait releases the mutex, so the queue can change meanwhile and the earlier
            // iterator may be stale; the search has to run again.
            shared_->arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs));
            ready = FindReady();
        }
        ReceiveResult result;
        // Checked after the wait, so a Close that woke the receiver is reported as Closed and not
        // as a time-out.
        if (state_.closed) {
            result.status = ReceiveStatus::Closed;
            return result;
        }
        if (ready == state_.queue.end()) {
            return result;  // timed out
        }
        // An oversized datagram is dropped even on a peek; left queued, it could fail the next
        // receive in the same way.
        if (ready->bytes.size() > buffer.size()) {
            state_.queue.erase(ready);
            result.status = ReceiveStatus::Failed;
            return result;
        }
        std::copy(ready->bytes.begin(), ready->bytes.end(), buffer.begin());
        result.status = ReceiveStatus::Datagram;
        result.size = ready->bytes.size();
        result.from = ready->from;
        if (!peek) {
            state_.queue.erase(ready);
        }
        return result;
    }

    bool SendTo(std::span<const uint8_t> bytes, const Endpoint& to) override {
        std::lock_guard lock(shared_->mutex);
        if (state_.closed) {
            return false;
        }
        ++shared_->sent;
        TestNetwork::Fate fate;
        if (shared_->rule) {
            fate = shared_->rule(state_.local, to, bytes);
        }
        // A delay of 0.5 s adds half of PerformanceFrequency() to the counter; all copies share
        // this due time.
        int64_t due =
            PerformanceCounter() + static_cast<int64_t>(fate.delaySeconds * PerformanceFrequency());
        for (SocketState* s : shared_->sockets) {
            if (s->closed || !TestNetwork::Shared::Reaches(*s, to)) {
                continue;
            }
            // The limit holds for each receiver separately, and a copy beyond it is lost silently:
            // the send still returns true.
            for (int c = 0; c < fate.copies && s->queue.size() < TestNetwork::kQueueLimit; ++c) {
                s->queue.push_back(
                    Queued{due, shared_->order++, state_.local, {bytes.begin(), bytes.end()}});
            }
        }
        shared_->arrived.notify_all();
        return true;
    }

    void Close() override {
        std::lock_guard lock(shared_->mutex);
        state_.closed = true;
        state_.queue.clear();
        shared_->arrived.notify_all();
    }

private:
    // The earliest-due datagram whose time has come; ties go in send order.
    std::deque<Queued>::iterator FindReady() {
        int64_t now = PerformanceCounter();
        auto best = state_.queue.end();
        // The queue is in send order, not due order, so all of it is scanned. At now = 200, of
        // datagrams due at 300, 100 and 100 the second is picked.
        for (auto it = state_.queue.begin(); it != state_.queue.end(); ++it) {
            if (it->due <= now && (best == state_.queue.end() || it->due < best->due ||
                                   (it->due == best->due && it->order < best->order))) {
                best = it;
            }
        }
        return best;
    }

    std::shared_ptr<TestNetwork::Shared> shared_;
    SocketState state_;
};

}  // namespace

TestNetwork::TestNetwork() : shared_(std::make_shared<Shared>()) {}
TestNetwork::~TestNetwork() = default;

std::unique_ptr<DatagramSocket> TestNetwork::Open(const Endpoint& local) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->Holds(local)) {
        return nullptr;
    }
    return std::make_unique<TestSocket>(shared_, local);
}

void TestNetwork::SetRule(Rule rule) {
    std::lock_guard lock(shared_->mutex);
    shared_->rule = std::move(rule);
}

size_t TestNetwork::DatagramsSent() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->sent;
}

}  // namespace platform::net
