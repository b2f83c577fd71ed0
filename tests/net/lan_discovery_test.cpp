// Finding hosts on the local network: the announcement's byte form against a table of hostile and
// malformed datagrams, the list of hosts heard (refreshed, bounded, expired), and two real sockets: a
// beacon heard by a listener over loopback and, where the system routes it, over broadcast.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "net/lan_discovery.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kProtocol = 3;

Bytes Announce(const net::Announcement& announcement) {
    net::AnnouncementBytes bytes{};
    const std::size_t size = net::WriteAnnouncement(announcement, bytes);
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

// Re-seals a changed announcement with a valid check, so the reader's other checks are what refuses it.
Bytes Resealed(Bytes bytes) {
    const std::size_t body = bytes.size() - 4;
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < body; ++i) {
        hash ^= bytes[i];
        hash *= 16777619u;
    }
    for (std::size_t i = 0; i < 4; ++i) bytes[body + i] = static_cast<std::uint8_t>(hash >> (8 * (3 - i)));
    return bytes;
}

TEST(LanDiscovery, AnAnnouncementReadsBackAndANameLosesWhatItMayNotHold) {
    const struct {
        std::string name;
        std::string read;
    } cases[] = {
        {"den-pc", "den-pc"},
        {"", ""},
        {"a\x1b[2Jb\xc3\xa9<c>", "a2Jbc"},  // control, markup and non-ASCII characters go
        {std::string(40, 'x'), std::string(net::MaxHostNameLength, 'x')},  // cut to the bound
    };
    for (const auto& c : cases) {
        const Bytes bytes = Announce({kProtocol, 7777, c.name});
        ASSERT_LE(bytes.size(), net::MaxAnnouncementSize);
        net::Announcement read;
        ASSERT_TRUE(net::ReadAnnouncement(bytes, read)) << c.name;
        EXPECT_EQ(read.protocol, kProtocol);
        EXPECT_EQ(read.port, 7777);
        EXPECT_EQ(read.name, c.read);
    }
}

TEST(LanDiscovery, HostileAndMalformedDatagramsAreDropped) {
    const Bytes good = Announce({kProtocol, 7777, "host"});
    auto changed = [&](std::size_t at, std::uint8_t value) {
        Bytes bytes = good;
        bytes[at] = value;
        return bytes;
    };
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"one byte", {'S'}},
        {"cut short", Bytes(good.begin(), good.end() - 1)},
        {"one byte more",
         [&] {
             Bytes b = good;
             b.push_back(0);
             return b;
         }()},
        {"too long", Bytes(net::MaxAnnouncementSize + 1, 0)},
        {"wrong magic", Resealed(changed(0, 'X'))},
        {"another version", Resealed(changed(4, net::DiscoveryVersion + 1))},
        {"port 0", Resealed([&] {
             Bytes b = changed(7, 0);
             b[8] = 0;
             return b;
         }())},
        {"name longer than it says", Resealed(changed(9, 3))},
        {"name length past the bound", Resealed(changed(9, 200))},
        {"a control character in the name", Resealed(changed(10, '\n'))},
        {"a changed byte under the check", changed(10, 'H')},
        {"a changed check", changed(good.size() - 1, static_cast<std::uint8_t>(good.back() ^ 1))},
    };
    net::LanHostList list;
    std::uint64_t dropped = 0;
    for (const auto& c : cases) {
        net::Announcement read;
        EXPECT_FALSE(net::ReadAnnouncement(c.bytes, read)) << c.what;
        net::HearAnnouncement(list, "192.168.1.20", c.bytes, kProtocol, 0);
        EXPECT_EQ(list.dropped, ++dropped) << c.what;
    }
    // Every length up to the bound, of every single byte value: never read, never a crash.
    for (std::size_t length = 0; length <= net::MaxAnnouncementSize + 1; ++length) {
        for (int value = 0; value < 256; ++value) {
            const Bytes bytes(length, static_cast<std::uint8_t>(value));
            net::Announcement read;
            EXPECT_FALSE(net::ReadAnnouncement(bytes, read));
        }
    }
    EXPECT_TRUE(list.hosts.empty());
}

TEST(LanDiscovery, TheListIsRefreshedBoundedAndForgetsHostsNotHeard) {
    net::LanHostList list;
    const Bytes host = Announce({kProtocol, 7777, "one"});
    net::HearAnnouncement(list, "10.0.0.1", host, kProtocol, 0);
    net::HearAnnouncement(list, "10.0.0.1", Announce({kProtocol, 7777, "renamed"}), kProtocol, 1000);
    ASSERT_EQ(list.hosts.size(), 1u);
    EXPECT_EQ(list.hosts[0].name, "renamed");
    EXPECT_EQ(list.hosts[0].lastHeardMs, 1000);
    // The same machine on another port is another host; another protocol version is dropped.
    net::HearAnnouncement(list, "10.0.0.1", Announce({kProtocol, 7800, "two"}), kProtocol, 1000);
    net::HearAnnouncement(list, "10.0.0.9", Announce({kProtocol + 1, 7777, "old"}), kProtocol, 1000);
    EXPECT_EQ(list.hosts.size(), 2u);
    EXPECT_EQ(list.dropped, 1u);
    // A flood of hosts fills the list to its bound and no further.
    for (int i = 0; i < 50; ++i)
        net::HearAnnouncement(list, "10.0.1." + std::to_string(i), host, kProtocol, 1000);
    EXPECT_EQ(list.hosts.size(), net::MaxLanHosts);
    // Heard at 1000 ms: still there 3.5 s later, gone after that.
    EXPECT_FALSE(net::ExpireLanHosts(list, 1000 + net::LanHostExpiresMs));
    net::HearAnnouncement(list, "10.0.0.1", host, kProtocol, 2000);
    EXPECT_TRUE(net::ExpireLanHosts(list, 1001 + net::LanHostExpiresMs));
    ASSERT_EQ(list.hosts.size(), 1u);
    EXPECT_EQ(list.hosts[0].port, 7777);
    EXPECT_TRUE(net::ExpireLanHosts(list, 2001 + net::LanHostExpiresMs));
    EXPECT_TRUE(list.hosts.empty());
}

// Waits up to a second for the listener to hear something.
void ListenAWhile(net::LanSocket& socket, net::LanHostList& list) {
    for (int i = 0; i < 100 && list.hosts.empty(); ++i) {
        socket.Listen(list, kProtocol, 0);
        std::this_thread::sleep_for(10ms);
    }
}

TEST(LanDiscovery, ABeaconIsHeardOnceASecondByAListenerAndNotBeforeItsTime) {
    std::unique_ptr<net::LanSocket> listener = net::LanSocket::Open(0);
    ASSERT_NE(listener, nullptr);
    net::LanBeacon beacon;
    ASSERT_TRUE(net::StartLanBeacon(beacon, 7790, kProtocol, 0));
    // Loopback stands for the network here: the beacon's datagram itself, sent where the listener is.
    net::AnnouncementBytes bytes{};
    const std::size_t size = net::WriteAnnouncement(beacon.announcement, bytes);
    ASSERT_TRUE(beacon.socket->SendTo("127.0.0.1", listener->LocalPort(),
                                      std::span<const std::uint8_t>(bytes.data(), size)));
    // A hostile datagram beside it is dropped and does not stop the good one being heard.
    const std::uint8_t junk[] = {'S', 'K', 'L', 'N', 1, 0};
    ASSERT_TRUE(beacon.socket->SendTo("127.0.0.1", listener->LocalPort(), junk));
    net::LanHostList list;
    ListenAWhile(*listener, list);
    ASSERT_EQ(list.hosts.size(), 1u);
    EXPECT_EQ(list.hosts[0].address, "127.0.0.1");
    EXPECT_EQ(list.hosts[0].port, 7790);
    EXPECT_EQ(list.hosts[0].name, beacon.announcement.name);
    EXPECT_EQ(list.dropped, 1u);

    // The beacon's own pace and path: one broadcast now, heard by the listener on this machine, the next
    // a second later.
    beacon.targetPort = listener->LocalPort();
    net::RunLanBeacon(beacon, 0);
    net::RunLanBeacon(beacon, 999);
    const std::uint64_t first = beacon.sent;
    if (first == 0) GTEST_SKIP() << "this system routes no broadcast";
    EXPECT_EQ(first, 1u);
    net::LanHostList heard;
    ListenAWhile(*listener, heard);
    ASSERT_FALSE(heard.hosts.empty());
    EXPECT_EQ(heard.hosts[0].port, 7790);
    net::RunLanBeacon(beacon, 1000);
    EXPECT_EQ(beacon.sent, 2u);
}

}  // namespace
