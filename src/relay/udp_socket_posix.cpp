// The relay's socket on POSIX: one non-blocking IPv4 UDP socket, poll for the wait.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "relay/udp_socket.h"

namespace relay {

namespace {

// Carries the relay's datagrams between an IPv4 socket and net::RelayAddress, whose ip and port
// are in host byte order; the two conversions here swap the network order in and out. A socket has
// to be opened before it sends, receives or is asked for its address, and closing sets its fd back
// to -1. Receiving tries the queue first and waits in poll when nothing is there, while sending
// does not wait and ignores the result. The clock and the random numbers keep nothing between
// calls.
sockaddr_in ToSockaddr(const net::RelayAddress& address) {
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_addr.s_addr = htonl(address.ip);
    out.sin_port = htons(address.port);
    return out;
}

net::RelayAddress FromSockaddr(const sockaddr_in& in) {
    return net::RelayAddress{ntohl(in.sin_addr.s_addr), ntohs(in.sin_port)};
}

}  // namespace

bool OpenUdpSocket(UdpSocket& socket, const net::RelayAddress& address) {
    // Non-blocking, so that recvfrom returns at once and poll alone decides how long to wait, and
    // sendto drops rather than stalls.
    socket.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket.fd < 0) {
        std::fprintf(stderr, "skirmora-relay: no UDP socket: %s\n", std::strerror(errno));
        return false;
    }
    const sockaddr_in bind = ToSockaddr(address);
    if (::bind(socket.fd, reinterpret_cast<const sockaddr*>(&bind), sizeof bind) != 0) {
        std::fprintf(stderr, "skirmora-relay: cannot listen on %s: %s\n",
                     net::RelayAddressText(address).c_str(), std::strerror(errno));
        // Closed after the message is printed, because close may change errno.
        CloseUdpSocket(socket);
        return false;
    }
    return true;
}

void CloseUdpSocket(UdpSocket& socket) {
    if (socket.fd >= 0) ::close(socket.fd);
    // A second close then finds -1 and does nothing; a stale number might by now belong to another
    // open file.
    socket.fd = -1;
}

int ReceiveDatagram(UdpSocket& socket, std::span<std::uint8_t> buffer, net::RelayAddress& from,
                    int timeoutMs) {
    // The first round takes a datagram already queued without calling poll. If there is none it
    // waits up to timeoutMs, and the second round reads what poll announced; if that read finds
    // nothing either, the answer is -1 rather than another wait.
    for (int round = 0; round < 2; ++round) {
        sockaddr_in source{};
        socklen_t length = sizeof source;
        const ssize_t got = ::recvfrom(socket.fd, buffer.data(), buffer.size(), MSG_TRUNC,
                                       reinterpret_cast<sockaddr*>(&source), &length);
        if (got >= 0) {
            from = FromSockaddr(source);
            // A datagram larger than the buffer reports its whole size: the caller drops it as too large.
            return static_cast<int>(got);
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
        if (round == 1 || timeoutMs <= 0) return -1;
        pollfd wait{socket.fd, POLLIN, 0};
        if (::poll(&wait, 1, timeoutMs) <= 0) return -1;
    }
    return -1;
}

void SendDatagram(UdpSocket& socket, const net::RelayAddress& to, std::span<const std::uint8_t> bytes) {
    const sockaddr_in target = ToSockaddr(to);
    ::sendto(socket.fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&target),
             sizeof target);
}

net::RelayAddress BoundAddress(const UdpSocket& socket) {
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ::getsockname(socket.fd, reinterpret_cast<sockaddr*>(&bound), &length);
    return FromSockaddr(bound);
}

std::int64_t MonotonicMs() {
    // The steady clock does not jump when the system time is set, but its zero is arbitrary: use
    // differences between two readings.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::uint32_t SystemRandom() {
    std::random_device device;
    return device();
}

}  // namespace relay
