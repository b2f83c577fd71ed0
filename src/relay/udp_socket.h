// The relay program's one UDP socket, its clock and its random numbers: the seam to the operating system.
#pragma once

#include <cstdint>
#include <span>

#include "net/relay_protocol.h"

namespace relay {

struct UdpSocket {
    int fd = -1;
};

// Binds a UDP socket to `address` (ip 0: every interface). False, with the reason on stderr, when it cannot.
bool OpenUdpSocket(UdpSocket& socket, const net::RelayAddress& address);
void CloseUdpSocket(UdpSocket& socket);
// Waits at most `timeoutMs` for one datagram. Its size (0 for an empty one), or -1 when none came.
int ReceiveDatagram(UdpSocket& socket, std::span<std::uint8_t> buffer, net::RelayAddress& from,
                    int timeoutMs);
// Sends without waiting; a datagram the system cannot take now is dropped, as the network might.
void SendDatagram(UdpSocket& socket, const net::RelayAddress& to, std::span<const std::uint8_t> bytes);
// The address the socket is bound to (its port when 0 was asked for).
net::RelayAddress BoundAddress(const UdpSocket& socket);

std::int64_t MonotonicMs();
std::uint32_t SystemRandom();

}  // namespace relay
