/*
 * Implements datagram endpoints on POSIX UDP sockets over IPv4. OpenUdpSocket makes, binds and
 * wraps a descriptor; Receive polls it for the time-out and then reads without blocking, and
 * SendTo makes a single sendto call. The descriptor is the only state that changes: Close swaps it
 * for -1, after which new receives report Closed and sends fail. Endpoints stay in host byte order
 * and are converted around the system calls.
 */
#include "platform/net/UdpSocket.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace platform::net {
namespace {

sockaddr_in ToSockaddr(const Endpoint& e) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(e.port);
    a.sin_addr.s_addr = htonl(e.address);
    return a;
}

Endpoint FromSockaddr(const sockaddr_in& a) {
    return Endpoint{ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)};
}

ReceiveStatus StatusOfError(int error) {
    switch (error) {
        // An empty or interrupted read counts as a time-out. EWOULDBLOCK gets a label only where
        // its value differs, since two equal case labels do not compile.
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
        case EINTR:
            return ReceiveStatus::TimedOut;
        case EBADF:
        case ENOTSOCK:
        case ESHUTDOWN:
        case ECONNABORTED:
            return ReceiveStatus::Closed;
        default:
            return ReceiveStatus::Failed;
    }
}

class UdpSocket : public DatagramSocket {
public:
    UdpSocket(int fd, Endpoint local) : fd_(fd), local_(local) {}
    ~UdpSocket() override { Close(); }
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    Endpoint LocalEndpoint() const override { return local_; }

    ReceiveResult Receive(std::span<uint8_t> buffer, int timeoutMs, bool peek) override {
        ReceiveResult result;
        int fd = fd_.load();
        if (fd < 0) {
            result.status = ReceiveStatus::Closed;
            return result;
        }
        pollfd p{fd, POLLIN, 0};
        // poll would wait forever on a negative time-out, so that becomes a mere look.
        int ready = poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
        if (ready < 0) {
            result.status = StatusOfError(errno);
            return result;
        }
        if (ready == 0) {
            return result;  // timed out
        }
        if (p.revents & POLLNVAL) {
            result.status = ReceiveStatus::Closed;
            return result;
        }
        sockaddr_in from{};
        socklen_t fromSize = sizeof(from);
        // MSG_TRUNC makes recvfrom report the datagram's real size, so an
        // oversized one is recognised instead of being read cut short.
        int flags = MSG_DONTWAIT | MSG_TRUNC | (peek ? MSG_PEEK : 0);
        ssize_t n = recvfrom(fd, buffer.data(), buffer.size(), flags,
                             reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (n < 0) {
            result.status = StatusOfError(errno);
            return result;
        }
        // For a 1500-byte datagram and a 1400-byte buffer n is 1500. Without peek the call above
        // has already removed the datagram; a peek leaves it queued, so a second read must drop it
        // or the next receive would meet it again.
        if (static_cast<size_t>(n) > buffer.size()) {
            if (peek) {
                recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);  // take it off
            }
            result.status = ReceiveStatus::Failed;
            return result;
        }
        result.status = ReceiveStatus::Datagram;
        result.size = static_cast<size_t>(n);
        result.from = FromSockaddr(from);
        return result;
    }

    bool SendTo(std::span<const uint8_t> bytes, const Endpoint& to) override {
        int fd = fd_.load();
        if (fd < 0) {
            return false;
        }
        sockaddr_in a = ToSockaddr(to);
        ssize_t n = sendto(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL,
                           reinterpret_cast<const sockaddr*>(&a), sizeof(a));
        return n == static_cast<ssize_t>(bytes.size());
    }

    void Close() override {
        // The exchange hands the descriptor to one caller only, so Close followed by the
        // destructor does not close the same number twice, when it may already belong to another
        // file.
        int fd = fd_.exchange(-1);
        if (fd >= 0) {
            close(fd);
        }
    }

private:
    std::atomic<int> fd_;
    Endpoint local_;
};

}  // namespace

// Finds out whether the system can make a datagram socket by making one and closing it; returns 0
// or the errno of the failure.
int StartUp() {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        return errno;
    }
    close(fd);
    return 0;
}

std::unique_ptr<DatagramSocket> OpenUdpSocket(const Endpoint& local, int* errorCode) {
    auto fail = [&](int fd) -> std::unique_ptr<DatagramSocket> {
        // errno is read before close, which may overwrite it.
        if (errorCode) {
            *errorCode = errno;
        }
        if (fd >= 0) {
            close(fd);
        }
        return nullptr;
    };
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return fail(fd);
    }
    // Without SO_BROADCAST the system refuses sends to the broadcast address.
    int on = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)) != 0) {
        return fail(fd);
    }
    sockaddr_in a = ToSockaddr(local);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) != 0) {
        return fail(fd);
    }
    // For port 0 the system picks a free port, so the endpoint really bound is read back.
    sockaddr_in bound{};
    socklen_t boundSize = sizeof(bound);
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundSize) != 0) {
        return fail(fd);
    }
    if (errorCode) {
        *errorCode = 0;
    }
    return std::make_unique<UdpSocket>(fd, FromSockaddr(bound));
}

std::string LocalIPv4Address() {
    std::string found = "127.0.0.1";
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return found;
    }
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // ifa_addr can be null for an interface without an address.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        Endpoint e = FromSockaddr(*reinterpret_cast<const sockaddr_in*>(i->ifa_addr));
        if ((e.address >> 24) != 127) {
            found = FormatIPv4(e.address);
            break;
        }
    }
    freeifaddrs(list);
    return found;
}

}  // namespace platform::net
