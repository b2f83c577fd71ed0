// The LAN announcement's byte form and the list of hosts heard.
#include "net/lan_discovery.h"

#include <algorithm>

namespace net {

namespace {

// Turns an announcement into checked bytes and back, and keeps the list of hosts that such
// datagrams fill. HearAnnouncement reads the bytes in full before it touches a host, then
// refreshes or adds one. Hearing removes nobody, so ExpireLanHosts has to be called as well, with
// times from the same clock. Writer and reader share fixed offsets: version at 4, protocol at 5,
// port at 7, name length at 9, name from 10, then the check.
constexpr std::array<std::uint8_t, 4> kMagic = {'S', 'K', 'L', 'N'};
constexpr std::size_t kHeaderSize = 4 + 1 + 2 + 2 + 1;
constexpr std::size_t kCheckSize = 4;

// FNV-1a over the bytes before the check: catches a datagram cut or changed on the way.
std::uint32_t Check(std::span<const std::uint8_t> bytes) {
    std::uint32_t hash = 2166136261u;
    for (std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 16777619u;
    }
    return hash;
}

bool NameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '.' || c == '_' || c == '-';
}

// High byte first, whatever the machine's own order: port 7777 is 0x1E61 and goes out as 1E 61.
void PutU16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value & 0xff);
}
std::uint16_t GetU16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] << 8 | at[1]);
}

}  // namespace

std::string AnnouncedName(const std::string& machineName) {
    std::string name;
    for (char c : machineName) {
        if (name.size() == MaxHostNameLength) break;
        if (NameCharacter(c)) name += c;
    }
    return name;
}

std::size_t WriteAnnouncement(const Announcement& announcement, AnnouncementBytes& out) {
    // Filtered here whatever the caller passed, which keeps the datagram within the 46 bytes of
    // `out`: 10 + 32 + 4.
    const std::string name = AnnouncedName(announcement.name);
    std::copy(kMagic.begin(), kMagic.end(), out.begin());
    out[4] = DiscoveryVersion;
    PutU16(&out[5], announcement.protocol);
    PutU16(&out[7], announcement.port);
    out[9] = static_cast<std::uint8_t>(name.size());
    std::copy(name.begin(), name.end(), out.begin() + kHeaderSize);
    const std::size_t body = kHeaderSize + name.size();
    const std::uint32_t check = Check(std::span<const std::uint8_t>(out.data(), body));
    for (std::size_t i = 0; i < kCheckSize; ++i)
        out[body + i] = static_cast<std::uint8_t>(check >> (8 * (kCheckSize - 1 - i)));
    return body + kCheckSize;
}

bool ReadAnnouncement(std::span<const std::uint8_t> bytes, Announcement& announcement) {
    // Comes before any indexing: 14 bytes are the least that hold a header and a check.
    if (bytes.size() < kHeaderSize + kCheckSize || bytes.size() > MaxAnnouncementSize) return false;
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) return false;
    if (bytes[4] != DiscoveryVersion) return false;
    const std::size_t nameLength = bytes[9];
    // The length must match exactly: a name of 5 characters needs 10 + 5 + 4 = 19 bytes, no more.
    if (nameLength > MaxHostNameLength || bytes.size() != kHeaderSize + nameLength + kCheckSize) return false;
    const std::size_t body = kHeaderSize + nameLength;
    std::uint32_t check = 0;
    for (std::size_t i = 0; i < kCheckSize; ++i) check = check << 8 | bytes[body + i];
    if (check != Check(bytes.first(body))) return false;
    const std::uint16_t port = GetU16(&bytes[7]);
    if (port == 0) return false;
    std::string name(bytes.begin() + kHeaderSize, bytes.begin() + static_cast<std::ptrdiff_t>(body));
    if (!std::all_of(name.begin(), name.end(), NameCharacter)) return false;
    // Written only once every check has passed, so a false return leaves the caller's announcement
    // as it was.
    announcement = Announcement{GetU16(&bytes[5]), port, std::move(name)};
    return true;
}

void HearAnnouncement(LanHostList& list, const std::string& address, std::span<const std::uint8_t> bytes,
                      std::uint16_t protocol, std::int64_t nowMs) {
    Announcement heard;
    if (!ReadAnnouncement(bytes, heard) || heard.protocol != protocol) {
        ++list.dropped;
        return;
    }
    const auto known = std::find_if(list.hosts.begin(), list.hosts.end(), [&](const LanHost& host) {
        return host.address == address && host.port == heard.port;
    });
    if (known != list.hosts.end()) {
        known->name = std::move(heard.name);
        known->lastHeardMs = nowMs;
        return;
    }
    // Tested after the search, so a full list still refreshes the hosts it knows.
    if (list.hosts.size() >= MaxLanHosts) {
        ++list.dropped;
        return;
    }
    list.hosts.push_back(LanHost{address, heard.port, std::move(heard.name), nowMs});
}

bool ExpireLanHosts(LanHostList& list, std::int64_t nowMs) {
    // A host last heard exactly 3500 ms ago stays; at 3501 ms it goes.
    return std::erase_if(list.hosts, [&](const LanHost& host) {
               return nowMs - host.lastHeardMs > LanHostExpiresMs;
           }) > 0;
}

}  // namespace net
