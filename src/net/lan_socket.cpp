// The announcements' UDP socket over ENet's portable sockets, the beacon of a hosting game, and this
// machine's IPv4 addresses and name. A build without ENet has none of them: no socket opens.
#include "net/lan_discovery.h"

#ifdef SKIRMORA_ENET
#include <enet/enet.h>

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>
#endif
#endif

namespace net {

#ifdef SKIRMORA_ENET

namespace {

// Carries announcements over UDP: a hosting game's beacon sends them and a listening socket feeds
// them to HearAnnouncement. StartLanBeacon opens the socket and fixes the announcement's content;
// RunLanBeacon, called every frame, sends nothing until the next time is due, then looks up the
// local networks afresh and broadcasts to them. Each open socket holds one ENet initialisation,
// which its destructor gives back. Without ENet the same functions exist but do nothing, so
// callers need no separate path.
ENetSocket SocketOf(std::intptr_t value) {
    return static_cast<ENetSocket>(value);
}

std::string TextOf(const ENetAddress& address) {
    char text[64] = {};
    if (enet_address_get_host_ip(&address, text, sizeof text) != 0) return {};
    return text;
}

#ifndef _WIN32
std::string TextOf(const sockaddr* address) {
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) == nullptr) return {};
    return text;
}
#endif

}  // namespace

LanSocket::~LanSocket() {
    if (!open_) return;
    enet_socket_destroy(SocketOf(socket_));
    enet_deinitialize();
}

std::unique_ptr<LanSocket> LanSocket::Open(std::uint16_t port) {
    if (enet_initialize() != 0) return nullptr;
    const ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    // No LanSocket exists yet to undo the initialisation, so it is undone by hand here.
    if (socket == ENET_SOCKET_NULL) {
        enet_deinitialize();
        return nullptr;
    }
    std::unique_ptr<LanSocket> lan(new LanSocket);
    lan->socket_ = static_cast<std::intptr_t>(socket);
    // From here on the destructor releases both the socket and the initialisation, which is why a
    // failed bind below can simply return null.
    lan->open_ = true;
    // Without this, Listen would stall the frame whenever no datagram is waiting. The options come
    // before the bind because sharing a port has to be asked for by then.
    enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
    // The system refuses to send to a broadcast address from a socket that has not asked for this.
    enet_socket_set_option(socket, ENET_SOCKOPT_BROADCAST, 1);
    // Two games on one machine may both have their JOIN page open.
    enet_socket_set_option(socket, ENET_SOCKOPT_REUSEADDR, 1);
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (enet_socket_bind(socket, &address) != 0) return nullptr;
    return lan;
}

bool LanSocket::SendTo(const std::string& address, std::uint16_t port, std::span<const std::uint8_t> bytes) {
    ENetAddress to{};
    // Takes dotted numbers only and looks up no name, so a send never waits for a name server.
    if (enet_address_set_host_ip(&to, address.c_str()) != 0) return false;
    to.port = port;
    ENetBuffer buffer{};
    // ENetBuffer serves sending and receiving alike and so has no const pointer; sending only
    // reads the bytes.
    buffer.data = const_cast<std::uint8_t*>(bytes.data());
    buffer.dataLength = bytes.size();
    return enet_socket_send(SocketOf(socket_), &to, &buffer, 1) == static_cast<int>(bytes.size());
}

void LanSocket::Listen(LanHostList& list, std::uint16_t protocol, std::int64_t nowMs) {
    // One byte more than an announcement can be, so a longer datagram reads as too long, not as cut.
    std::array<std::uint8_t, MaxAnnouncementSize + 1> bytes{};
    for (int i = 0; i < MaxDatagramsPerLook; ++i) {
        ENetAddress from{};
        ENetBuffer buffer{};
        buffer.data = bytes.data();
        buffer.dataLength = bytes.size();
        const int length = enet_socket_receive(SocketOf(socket_), &from, &buffer, 1);
        // Zero means nothing is waiting, which ends the look early.
        if (length == 0) return;
        if (length < 0) {
            // Windows reports a datagram larger than the buffer as an error; others cut it.
            ++list.dropped;
            // The failed read still counts towards MaxDatagramsPerLook, so an error that repeats
            // cannot hold up the frame.
            continue;
        }
        HearAnnouncement(list, TextOf(from),
                         std::span<const std::uint8_t>(bytes.data(), static_cast<std::size_t>(length)),
                         protocol, nowMs);
    }
}

// After Open(0) this tells which port the system chose; 0 means that it could not be read.
std::uint16_t LanSocket::LocalPort() const {
    ENetAddress address{};
    if (enet_socket_get_address(SocketOf(socket_), &address) != 0) return 0;
    return address.port;
}

bool StartLanBeacon(LanBeacon& beacon, std::uint16_t port, std::uint16_t protocol, std::int64_t nowMs) {
    beacon.socket = LanSocket::Open(0);
    beacon.announcement = Announcement{protocol, port, AnnouncedName(MachineName())};
    // Due at once, so the first RunLanBeacon announces without waiting a second.
    beacon.nextMs = nowMs;
    beacon.sent = 0;
    return beacon.socket != nullptr;
}

void RunLanBeacon(LanBeacon& beacon, std::int64_t nowMs) {
    if (beacon.socket == nullptr || nowMs < beacon.nextMs) return;
    // Counted from now and not from the time missed, so a stall brings one announcement and no
    // burst: due at 1000 but run at 4200, the next is due at 5200. Set before sending, so a failed
    // round also waits.
    beacon.nextMs = nowMs + AnnounceEveryMs;
    AnnouncementBytes bytes{};
    const std::size_t size = WriteAnnouncement(beacon.announcement, bytes);
    const std::span<const std::uint8_t> datagram(bytes.data(), size);
    // Each network's own broadcast address reaches it whichever way the default route goes; the limited
    // broadcast covers a system that names none.
    bool any = false;
    for (const LocalAddress& local : LocalAddresses()) {
        // SendTo stands left of the ||; the other way round, the first success would skip the
        // remaining networks.
        if (!local.broadcast.empty())
            any = beacon.socket->SendTo(local.broadcast, beacon.targetPort, datagram) || any;
    }
    // Also reached when every network's own broadcast failed, not only when there was none.
    if (!any) any = beacon.socket->SendTo("255.255.255.255", beacon.targetPort, datagram);
    // Counts rounds, not datagrams: three networks reached add one.
    if (any) ++beacon.sent;
}

std::vector<LocalAddress> LocalAddresses() {
    std::vector<LocalAddress> found;
#ifdef _WIN32
    char name[256] = {};
    if (gethostname(name, sizeof name) != 0) return found;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* list = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &list) != 0) return found;
    for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) == nullptr) continue;
        if (std::string(text).rfind("127.", 0) == 0) continue;
        // The broadcast stays empty on Windows, which leads RunLanBeacon to its limited broadcast.
        found.push_back(LocalAddress{text, {}});
    }
    freeaddrinfo(list);
#else
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return found;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An interface may have no address at all, and the family must be IPv4 before TextOf reads
        // it as a sockaddr_in.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        if ((entry->ifa_flags & IFF_LOOPBACK) != 0 || (entry->ifa_flags & IFF_UP) == 0) continue;
        LocalAddress local{TextOf(entry->ifa_addr), {}};
        // The flag has to be checked first: on a point-to-point interface the same field can hold
        // the other end's address.
        if ((entry->ifa_flags & IFF_BROADCAST) != 0 && entry->ifa_broadaddr != nullptr)
            local.broadcast = TextOf(entry->ifa_broadaddr);
        if (!local.address.empty()) found.push_back(local);
    }
    freeifaddrs(list);
#endif
    return found;
}

std::string MachineName() {
    char name[256] = {};
    // One byte is held back so that the zeroed last byte still ends a name that was cut without a
    // terminator.
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

#else

LanSocket::~LanSocket() = default;
std::unique_ptr<LanSocket> LanSocket::Open(std::uint16_t /*port*/) {
    return nullptr;
}
bool LanSocket::SendTo(const std::string& /*address*/, std::uint16_t /*port*/,
                       std::span<const std::uint8_t> /*bytes*/) {
    return false;
}
void LanSocket::Listen(LanHostList& /*list*/, std::uint16_t /*protocol*/, std::int64_t /*nowMs*/) {}
std::uint16_t LanSocket::LocalPort() const {
    return 0;
}
bool StartLanBeacon(LanBeacon& beacon, std::uint16_t /*port*/, std::uint16_t /*protocol*/,
                    std::int64_t /*nowMs*/) {
    // Leaves the beacon as a failed start would, with no socket.
    beacon.socket.reset();
    return false;
}
void RunLanBeacon(LanBeacon& /*beacon*/, std::int64_t /*nowMs*/) {}
std::vector<LocalAddress> LocalAddresses() {
    return {};
}
std::string MachineName() {
    return {};
}

#endif

}  // namespace net
