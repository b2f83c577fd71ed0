// Finding hosts on the local network: the announcement a hosting game broadcasts every second on the
// discovery port, its bounded and checked byte form, the list a joining game keeps of the hosts it heard
// (each forgotten a few seconds after its last announcement), and the UDP socket that sends and hears them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace net {

// A port of its own, beside the game's default 7777: a joining game listens on it while its JOIN page is
// open, whatever port the host plays on (the announcement names that one).
inline constexpr std::uint16_t DiscoveryPort = 7778;
inline constexpr std::uint8_t DiscoveryVersion = 1;
inline constexpr std::size_t MaxHostNameLength = 32;
// Magic, version, protocol, port, name length, name, check.
inline constexpr std::size_t MaxAnnouncementSize = 4 + 1 + 2 + 2 + 1 + MaxHostNameLength + 4;
inline constexpr std::int64_t AnnounceEveryMs = 1000;
// Three announcements missed: the host is gone.
inline constexpr std::int64_t LanHostExpiresMs = 3500;
inline constexpr std::size_t MaxLanHosts = 8;
// Datagrams read per look, so a flood costs a bounded time per frame.
inline constexpr int MaxDatagramsPerLook = 32;

struct Announcement {
    std::uint16_t protocol = 0;  // the game's protocol version
    std::uint16_t port = 0;      // the UDP port the host listens on
    std::string name;            // the host machine's name: letters, digits, " ._-" only
};

using AnnouncementBytes = std::array<std::uint8_t, MaxAnnouncementSize>;

// The announcement's bytes into `out`; returns how many. A name is cut to MaxHostNameLength and loses
// characters it may not hold.
std::size_t WriteAnnouncement(const Announcement& announcement, AnnouncementBytes& out);
// False for anything that is not exactly an announcement of this version: wrong size, magic, version or
// check, a port of 0, a name with characters it may not hold.
bool ReadAnnouncement(std::span<const std::uint8_t> bytes, Announcement& announcement);
// The name a host announces: the machine's name kept to the characters an announcement may hold.
std::string AnnouncedName(const std::string& machineName);

struct LanHost {
    std::string address;  // where the announcement came from (never an address it claims)
    std::uint16_t port = 0;
    std::string name;
    std::int64_t lastHeardMs = 0;
};

struct LanHostList {
    std::vector<LanHost> hosts;  // in the order first heard
    std::uint64_t dropped = 0;   // datagrams that were not announcements of this game, or one host too many
};

// An announcement heard from `address`: the host is added or refreshed (a full list takes no new host).
// Announcements of another protocol version are dropped as well: the handshake would refuse them.
void HearAnnouncement(LanHostList& list, const std::string& address, std::span<const std::uint8_t> bytes,
                      std::uint16_t protocol, std::int64_t nowMs);
// Forgets the hosts not heard for LanHostExpiresMs. True when the list changed.
bool ExpireLanHosts(LanHostList& list, std::int64_t nowMs);

// This machine's IPv4 addresses other than loopback, each with its network's broadcast address (empty
// when the system names none).
struct LocalAddress {
    std::string address;
    std::string broadcast;
};
std::vector<LocalAddress> LocalAddresses();
// The machine's name, empty when the system gives none.
std::string MachineName();

// A non-blocking UDP socket for announcements, over ENet's portable sockets. A broadcaster is bound to
// a port the system chooses; a listener to the discovery port, shared with other listeners on the machine.
class LanSocket {
  public:
    ~LanSocket();
    LanSocket(const LanSocket&) = delete;
    LanSocket& operator=(const LanSocket&) = delete;

    // Null when the socket cannot be made or bound (`port` 0: any port).
    static std::unique_ptr<LanSocket> Open(std::uint16_t port);
    // Sends to `address` ("a.b.c.d", "255.255.255.255" for every machine of the network); false on failure.
    bool SendTo(const std::string& address, std::uint16_t port, std::span<const std::uint8_t> bytes);
    // Up to MaxDatagramsPerLook waiting datagrams heard into `list`.
    void Listen(LanHostList& list, std::uint16_t protocol, std::int64_t nowMs);
    std::uint16_t LocalPort() const;

  private:
    LanSocket() = default;
    std::intptr_t socket_ = -1;
    bool open_ = false;
};

// What a hosting game does every frame: an announcement to every network, once a second.
struct LanBeacon {
    std::unique_ptr<LanSocket> socket;
    Announcement announcement;
    std::int64_t nextMs = 0;
    std::uint16_t targetPort = DiscoveryPort;
    std::uint64_t sent = 0;
};
// Starts announcing `port` (false when no socket could be made: hosting goes on without it).
bool StartLanBeacon(LanBeacon& beacon, std::uint16_t port, std::uint16_t protocol, std::int64_t nowMs);
void RunLanBeacon(LanBeacon& beacon, std::int64_t nowMs);

}  // namespace net
