// The relay's messages, its bounds (expiry, one pair per code, rates, matches) and the game's state machine
// against the real relay rules through an in-process network that can lose datagrams.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "net/relay_client.h"
#include "net/relay_protocol.h"
#include "relay/relay_server.h"

namespace {

using net::RelayAddress;
using net::RelayMessage;
using net::RelayMessageType;

constexpr RelayAddress kRelay{0x0a000003, 7778};
constexpr RelayAddress kHost{0xc0a80001, 40001};
constexpr RelayAddress kJoiner{0xc0a80002, 40002};
constexpr RelayAddress kStranger{0xc0a80009, 40009};

std::vector<std::uint8_t> Bytes(const RelayMessage& m) {
    std::array<std::uint8_t, net::kRelayMaxMessageSize> out{};
    const std::size_t size = net::WriteRelayMessage(m, out);
    return {out.begin(), out.begin() + static_cast<std::ptrdiff_t>(size)};
}

RelayMessage Message(RelayMessageType type, std::uint32_t nonce = 0, std::uint32_t token = 0) {
    RelayMessage m;
    m.type = type;
    m.nonce = nonce;
    m.token = token;
    return m;
}

net::MatchCode Code(const char* text) {
    return *net::ParseMatchCode(text);
}

// A relay whose datagrams are kept, with a counter for its random numbers (codes and tokens differ, and a
// test can make them collide).
struct Relay {
    relay::RelayServer server;
    struct Sent {
        RelayAddress to;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Sent> sent;
    std::uint32_t next = 1;
    std::int64_t now = 1000;

    explicit Relay(relay::RelayLimits limits = {}) {
        relay::StartRelayServer(server, limits, [this] { return next++ * 2654435761u; }, {});
    }
    void Receive(const RelayAddress& from, const std::vector<std::uint8_t>& bytes) {
        relay::ReceiveAtRelay(server, now, from, bytes,
                              [this](const RelayAddress& to, std::span<const std::uint8_t> b) {
                                  sent.push_back({to, {b.begin(), b.end()}});
                              });
    }
    void Receive(const RelayAddress& from, const RelayMessage& m) { Receive(from, Bytes(m)); }
    // The messages sent to `to` since the last call, read back.
    std::vector<RelayMessage> To(const RelayAddress& to) {
        std::vector<RelayMessage> out;
        std::erase_if(sent, [&](const Sent& s) {
            if (!(s.to == to)) return false;
            const auto m = net::ReadRelayMessage(s.bytes);
            EXPECT_TRUE(m.has_value());
            if (m) out.push_back(*m);
            return true;
        });
        return out;
    }
    std::vector<std::vector<std::uint8_t>> RawTo(const RelayAddress& to) {
        std::vector<std::vector<std::uint8_t>> out;
        std::erase_if(sent, [&](const Sent& s) {
            if (!(s.to == to)) return false;
            out.push_back(s.bytes);
            return true;
        });
        return out;
    }
    // Asks for a code from `host` and returns it.
    net::MatchCode Host(const RelayAddress& host, std::uint32_t nonce) {
        Receive(host, Message(RelayMessageType::HostRequest, nonce));
        const auto got = To(host);
        EXPECT_EQ(got.size(), 1u);
        EXPECT_EQ(got.at(0).type, RelayMessageType::CodeGranted);
        return got.at(0).code;
    }
    void Join(const RelayAddress& joiner, std::uint32_t nonce, const net::MatchCode& code) {
        RelayMessage m = Message(RelayMessageType::JoinRequest, nonce);
        m.code = code;
        Receive(joiner, m);
    }
    void Advance(std::int64_t ms) {
        now += ms;
        relay::ExpireAtRelay(server, now);
    }
};

TEST(RelayProtocol, EveryMessageReadsBackAsWritten) {
    RelayMessage paired = Message(RelayMessageType::Paired, 7, 99);
    paired.role = net::RelayRole::Joiner;
    paired.peer = kHost;
    paired.self = kJoiner;
    RelayMessage granted = Message(RelayMessageType::CodeGranted, 7);
    granted.code = Code("AB2C9Z");
    granted.lifetimeSeconds = 120;
    RelayMessage join = Message(RelayMessageType::JoinRequest, 5);
    join.code = Code("zz-zz 22");
    RelayMessage refused = Message(RelayMessageType::Refused, 3);
    refused.refusal = net::RelayRefusal::TooMany;
    const std::vector<RelayMessage> all = {
        Message(RelayMessageType::HostRequest, 1),   join,    Message(RelayMessageType::RelayRequest, 0, 4),
        Message(RelayMessageType::Leave, 0, 4),      granted, paired,
        Message(RelayMessageType::RelayReady, 0, 4), refused};
    for (const RelayMessage& m : all) {
        const auto bytes = Bytes(m);
        ASSERT_LE(bytes.size(), net::kRelayMaxMessageSize);
        const auto read = net::ReadRelayMessage(bytes);
        ASSERT_TRUE(read.has_value()) << static_cast<int>(m.type);
        EXPECT_EQ(Bytes(*read), bytes);
        EXPECT_TRUE(net::LooksLikeRelayMessage(bytes));
    }
    // A request is at least as large as any answer: a forged sender gains nothing in bytes.
    for (const RelayMessage& answer : {granted, paired, refused}) {
        EXPECT_LE(Bytes(answer).size(), Bytes(Message(RelayMessageType::HostRequest, 1)).size());
        EXPECT_LE(Bytes(answer).size(), Bytes(join).size());
    }
}

TEST(RelayProtocol, HostilePacketsReadAsNothing) {
    RelayMessage join = Message(RelayMessageType::JoinRequest, 5);
    join.code = Code("ABCDEF");
    const auto good = Bytes(join);
    RelayMessage paired = Message(RelayMessageType::Paired, 7, 99);
    paired.peer = kHost;
    paired.self = kJoiner;
    const auto goodPaired = Bytes(paired);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {{"empty", {}}, {"header only", {good.begin(), good.begin() + 6}}};
    const auto changed = [](std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
        bytes.at(at) = value;
        return bytes;
    };
    cases.push_back({"cut short", {good.begin(), good.end() - 1}});
    auto longer = good;
    longer.push_back(0);
    cases.push_back({"one byte more", longer});
    cases.push_back({"wrong magic", changed(good, 0, 's')});
    cases.push_back({"other version", changed(good, 4, 2)});
    cases.push_back({"unknown type", changed(good, 5, 99)});
    cases.push_back({"code with a look-alike", changed(good, 10, 'O')});
    cases.push_back({"code with a zero byte", changed(good, 11, 0)});
    cases.push_back({"padding not zero", changed(good, good.size() - 1, 1)});
    cases.push_back({"zero nonce", changed(changed(good, 9, 0), 6, 0)});
    cases.push_back({"unknown role", changed(goodPaired, 14, 3)});
    cases.push_back({"peer port zero", changed(changed(goodPaired, 19, 0), 20, 0)});
    cases.push_back({"zero token", Bytes(Message(RelayMessageType::RelayRequest, 0, 0))});
    cases.push_back(
        {"forwarding neither 0 nor 1", changed(Bytes(Message(RelayMessageType::RelayReady, 0, 4)), 10, 2)});
    auto refused = Bytes(Message(RelayMessageType::Refused, 3));
    cases.push_back({"unknown refusal", changed(refused, 10, 9)});
    for (const Case& c : cases) EXPECT_FALSE(net::ReadRelayMessage(c.bytes).has_value()) << c.what;
}

TEST(RelayProtocol, CodesAndAddressesAsTyped) {
    EXPECT_EQ(net::MatchCodeText(Code("abc-def")), "ABCDEF");
    EXPECT_EQ(net::MatchCodeText(Code(" 23 45 67 ")), "234567");
    for (const char* bad : {"", "ABCDE", "ABCDEFG", "ABCDE0", "ABCDEI", "ABC.EF", "ÄBCDEF"}) {
        EXPECT_FALSE(net::ParseMatchCode(bad).has_value()) << bad;
    }
    EXPECT_EQ(net::ParseRelayAddress("10.0.0.3", 7778), (RelayAddress{0x0a000003, 7778}));
    EXPECT_EQ(net::ParseRelayAddress("255.1.0.9:65535", 7778), (RelayAddress{0xff010009, 65535}));
    EXPECT_EQ(net::RelayAddressText(RelayAddress{0xc0a80102, 7}), "192.168.1.2:7");
    for (const char* bad :
         {"", "10.0.0", "10.0.0.3.4", "256.0.0.1", "10.0.0.01", "10.0.0.3:", "10.0.0.3:0", "10.0.0.3:65536",
          "10.0.0.3:+5", "10.0.0.3:5x", " 10.0.0.3", "a.b.c.d", "1000.0.0.1"}) {
        EXPECT_FALSE(net::ParseRelayAddress(bad, 7778).has_value()) << bad;
    }
}

TEST(RelayServer, PairsByCodeTellsAddressesAndForwardsWhenAsked) {
    Relay relay;
    const net::MatchCode code = relay.Host(kHost, 11);
    EXPECT_EQ(relay.server.counters.codesGranted, 1u);
    // The host asking again (its answer lost) gets the same code.
    EXPECT_EQ(relay.Host(kHost, 11), code);

    relay.Join(kJoiner, 22, code);
    const auto toHost = relay.To(kHost);
    const auto toJoiner = relay.To(kJoiner);
    ASSERT_EQ(toHost.size(), 1u);
    ASSERT_EQ(toJoiner.size(), 1u);
    EXPECT_EQ(toHost[0].type, RelayMessageType::Paired);
    EXPECT_EQ(toHost[0].nonce, 11u);
    EXPECT_EQ(toHost[0].peer, kJoiner);
    EXPECT_EQ(toHost[0].self, kHost);
    EXPECT_EQ(toHost[0].role, net::RelayRole::Host);
    EXPECT_EQ(toJoiner[0].nonce, 22u);
    EXPECT_EQ(toJoiner[0].peer, kHost);
    EXPECT_EQ(toJoiner[0].role, net::RelayRole::Joiner);
    EXPECT_EQ(toJoiner[0].token, toHost[0].token);
    const std::uint32_t token = toHost[0].token;

    // Before anyone asks, the relay forwards nothing.
    const std::vector<std::uint8_t> game = {1, 2, 3, 4, 5};
    relay.Receive(kHost, game);
    EXPECT_TRUE(relay.RawTo(kJoiner).empty());
    // A stranger cannot switch the pair to relaying, even with the right token.
    relay.Receive(kStranger, Message(RelayMessageType::RelayRequest, 0, token));
    relay.Receive(kJoiner, Message(RelayMessageType::RelayRequest, 0, token + 1));
    EXPECT_TRUE(relay.sent.empty());
    EXPECT_EQ(relay.server.counters.unexpected, 2u);

    // The joiner asks: it hears that it is served, the host that it should ask too. Until the host asks
    // (with the token that reached its address), nothing is forwarded either way.
    relay.Receive(kJoiner, Message(RelayMessageType::RelayRequest, 0, token));
    const auto invitation = relay.To(kHost);
    const auto served = relay.To(kJoiner);
    ASSERT_EQ(invitation.size(), 1u);
    ASSERT_EQ(served.size(), 1u);
    EXPECT_EQ(invitation[0].type, RelayMessageType::RelayReady);
    EXPECT_FALSE(invitation[0].forwardingToYou);
    EXPECT_TRUE(served[0].forwardingToYou);
    relay.Receive(kJoiner, game);
    EXPECT_TRUE(relay.RawTo(kHost).empty());
    relay.Receive(kHost, Message(RelayMessageType::RelayRequest, 0, token));
    EXPECT_TRUE(relay.To(kHost).at(0).forwardingToYou);
    EXPECT_TRUE(relay.To(kJoiner).empty());
    EXPECT_EQ(relay.server.counters.relays, 1u);
    relay.Receive(kHost, game);
    relay.Receive(kJoiner, std::vector<std::uint8_t>{9});
    EXPECT_EQ(relay.RawTo(kJoiner), std::vector<std::vector<std::uint8_t>>{game});
    EXPECT_EQ(relay.RawTo(kHost), std::vector<std::vector<std::uint8_t>>{{9}});
    EXPECT_EQ(relay.server.counters.forwarded, 2u);
    // Too large to forward: dropped and counted.
    relay.Receive(kHost, std::vector<std::uint8_t>(net::kRelayMaxForwardedSize + 1, 7));
    EXPECT_TRUE(relay.RawTo(kJoiner).empty());
    EXPECT_EQ(relay.server.counters.oversize, 1u);

    relay.Receive(kHost, Message(RelayMessageType::Leave, 0, token));
    EXPECT_EQ(relay::RelayMatchCount(relay.server), 0);
    relay.Receive(kHost, game);
    EXPECT_TRUE(relay.RawTo(kJoiner).empty());
}

TEST(RelayServer, OnePairPerCodeAndCodesExpire) {
    relay::RelayLimits limits;
    limits.codeLifetimeMs = 5000;
    limits.matchIdleMs = 8000;
    Relay relay(limits);
    const net::MatchCode code = relay.Host(kHost, 11);
    relay.Join(kJoiner, 22, code);
    relay.To(kHost);
    relay.To(kJoiner);
    // The joiner again (its Paired lost): Paired again. Anyone else: the code is spent.
    relay.Join(kJoiner, 22, code);
    EXPECT_EQ(relay.To(kJoiner).at(0).type, RelayMessageType::Paired);
    relay.Join(kStranger, 33, code);
    const auto refused = relay.To(kStranger);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].type, RelayMessageType::Refused);
    EXPECT_EQ(refused[0].refusal, net::RelayRefusal::UnknownCode);
    EXPECT_TRUE(relay.To(kHost).empty());
    // The host may not join its own code either.
    const net::MatchCode other = relay.Host(kStranger, 44);
    relay.Join(kHost, 55, other);
    EXPECT_EQ(relay.To(kHost).at(0).refusal, net::RelayRefusal::CodeTaken);

    // The waiting code runs out; the pair lives on while it is not idle.
    relay.Advance(4999);
    EXPECT_EQ(relay::RelayMatchCount(relay.server), 2);
    relay.Advance(1);
    EXPECT_EQ(relay::RelayMatchCount(relay.server), 1);
    RelayAddress late{0xc0a80077, 1};
    relay.Join(late, 66, other);
    EXPECT_EQ(relay.To(late).at(0).refusal, net::RelayRefusal::UnknownCode);
    relay.Advance(3000);
    EXPECT_EQ(relay::RelayMatchCount(relay.server), 0);
    EXPECT_EQ(relay.server.counters.expired, 2u);
}

TEST(RelayServer, AtMostMaxMatchesAndFewCodesPerAddress) {
    relay::RelayLimits limits;
    limits.maxMatches = 3;
    limits.maxCodesPerAddress = 2;
    Relay relay(limits);
    // Two codes for one IP address (any ports), a third refused.
    relay.Host(RelayAddress{kHost.ip, 1}, 1);
    relay.Host(RelayAddress{kHost.ip, 2}, 2);
    relay.Receive(RelayAddress{kHost.ip, 3}, Message(RelayMessageType::HostRequest, 3));
    EXPECT_EQ(relay.To(RelayAddress{kHost.ip, 3}).at(0).refusal, net::RelayRefusal::TooMany);
    const net::MatchCode third = relay.Host(kStranger, 4);
    // Full: a fourth match is refused until one ends.
    relay.Receive(kJoiner, Message(RelayMessageType::HostRequest, 5));
    EXPECT_EQ(relay.To(kJoiner).at(0).refusal, net::RelayRefusal::Full);
    relay.Join(RelayAddress{0x01020304, 9}, 6, third);
    const std::uint32_t token = relay.To(kStranger).at(0).token;
    relay.Receive(kStranger, Message(RelayMessageType::Leave, 0, token));
    EXPECT_EQ(relay.Host(kJoiner, 5).letters.size(), net::kMatchCodeLength);
    EXPECT_EQ(relay::RelayMatchCount(relay.server), 3);
    EXPECT_EQ(relay.server.counters.refused, 2u);
}

TEST(RelayServer, CodesStayUniqueWhenTheRandomNumbersRepeat) {
    relay::RelayLimits limits;
    Relay relay(limits);
    relay.server.random = [] { return 12345u; };
    const net::MatchCode first = relay.Host(kHost, 1);
    relay.Receive(kJoiner, Message(RelayMessageType::HostRequest, 2));
    const auto answer = relay.To(kJoiner);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].type, RelayMessageType::Refused);
    relay.Join(kStranger, 3, first);
    EXPECT_EQ(relay.To(kHost).at(0).peer, kStranger);
}

TEST(RelayServer, RatesAreLimitedPerAddressAndPerSide) {
    relay::RelayLimits limits;
    limits.controlPerSecond = 10;
    limits.controlBurst = 5;
    limits.forwardPerSecond = 100;
    limits.forwardBurst = 10;
    Relay relay(limits);
    // Garbage and good requests alike spend the address's bucket; over it, no answer at all.
    for (int i = 0; i < 3; ++i) relay.Receive(kHost, std::vector<std::uint8_t>{0xde, 0xad});
    for (int i = 0; i < 4; ++i) relay.Receive(kHost, Message(RelayMessageType::HostRequest, 11));
    EXPECT_EQ(relay.To(kHost).size(), 2u);
    EXPECT_EQ(relay.server.counters.malformed, 3u);
    EXPECT_EQ(relay.server.counters.rateLimited, 2u);
    // Another address is not held back by it; the first gets one message per 100 ms again.
    const net::MatchCode code = relay.Host(kJoiner, 12);
    relay.Advance(99);
    relay.Receive(kHost, Message(RelayMessageType::HostRequest, 11));
    EXPECT_TRUE(relay.To(kHost).empty());
    relay.Advance(1);
    relay.Receive(kHost, Message(RelayMessageType::HostRequest, 11));
    EXPECT_EQ(relay.To(kHost).size(), 1u);

    relay.Join(kStranger, 13, code);
    const std::uint32_t token = relay.To(kJoiner).at(0).token;
    relay.Receive(kStranger, Message(RelayMessageType::RelayRequest, 0, token));
    relay.Receive(kJoiner, Message(RelayMessageType::RelayRequest, 0, token));
    relay.sent.clear();
    // A side may burst 10 datagrams, then 100 a second; the other side has its own bucket.
    for (int i = 0; i < 15; ++i) relay.Receive(kJoiner, std::vector<std::uint8_t>{1});
    relay.Receive(kStranger, std::vector<std::uint8_t>{2});
    EXPECT_EQ(relay.RawTo(kStranger).size(), 10u);
    EXPECT_EQ(relay.RawTo(kJoiner).size(), 1u);
    relay.Advance(50);
    for (int i = 0; i < 15; ++i) relay.Receive(kJoiner, std::vector<std::uint8_t>{1});
    EXPECT_EQ(relay.RawTo(kStranger).size(), 5u);
}

TEST(RelayServer, TheTableOfAddressesIsBounded) {
    relay::RelayLimits limits;
    limits.maxSources = 3;
    limits.controlPerSecond = 10;
    limits.controlBurst = 10;
    Relay relay(limits);
    for (std::uint32_t ip = 1; ip <= 5; ++ip)
        relay.Receive(RelayAddress{ip, 1}, std::vector<std::uint8_t>{0});
    EXPECT_EQ(relay.server.sources.size(), 3u);
    EXPECT_EQ(relay.server.counters.rateLimited, 2u);
    // Quiet addresses are forgotten once their bucket would be full again (1 s here).
    relay.Advance(999);
    EXPECT_EQ(relay.server.sources.size(), 3u);
    relay.Advance(1);
    EXPECT_TRUE(relay.server.sources.empty());
}

TEST(RelayServer, HostilePacketsChangeNothing) {
    Relay relay;
    const net::MatchCode code = relay.Host(kHost, 11);
    std::uint32_t seed = 7;
    for (int i = 0; i < 2000; ++i) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(i % 40));
        for (auto& b : bytes) b = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
        // Half of them open like a relay message, so the reader's later checks are reached.
        if (i % 2 == 0 && bytes.size() >= 6)
            std::copy(net::kRelayMagic.begin(), net::kRelayMagic.end(), bytes.begin());
        if (i % 2 == 0 && bytes.size() >= 6) bytes[4] = net::kRelayProtocolVersion;
        relay.Receive(RelayAddress{0x0b000000u + static_cast<std::uint32_t>(i), 5}, bytes);
    }
    // The answers relay messages' types: a forged CodeGranted, Paired or RelayReady sent to the relay.
    RelayMessage granted = Message(RelayMessageType::CodeGranted, 11);
    granted.code = code;
    relay.Receive(kStranger, granted);
    EXPECT_EQ(relay::RelayMatchCount(relay.server), 1);
    EXPECT_GE(relay.server.counters.malformed, 1900u);
    EXPECT_EQ(relay.server.counters.pairs, 0u);
    relay.Join(kJoiner, 22, code);
    EXPECT_EQ(relay.To(kJoiner).at(0).type, RelayMessageType::Paired);
}

// An in-process network between two game clients and the relay that can drop the next datagrams on a path.
struct Network {
    Relay relay;
    net::RelayClient host;
    net::RelayClient joiner;
    int dropToRelay = 0;
    int dropFromRelay = 0;
    std::vector<std::vector<std::uint8_t>> gameAtHost;
    std::vector<std::vector<std::uint8_t>> gameAtJoiner;

    void Deliver(net::RelayClient& client, const RelayAddress& self,
                 std::vector<std::vector<std::uint8_t>>& game) {
        for (auto& bytes : relay.RawTo(self)) {
            if (dropFromRelay > 0) {
                --dropFromRelay;
                continue;
            }
            if (!net::ReceiveAtRelayClient(client, kRelay, bytes, relay.now)) game.push_back(bytes);
        }
    }
    void Poll(net::RelayClient& client, const RelayAddress& self) {
        std::array<std::uint8_t, net::kRelayMaxMessageSize> out{};
        const std::size_t size = net::PollRelayClient(client, relay.now, out);
        if (size == 0) return;
        if (dropToRelay > 0) {
            --dropToRelay;
            return;
        }
        relay.Receive(
            self, std::vector<std::uint8_t>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(size)));
    }
    // Runs the clients and the relay for `ms`, a frame at a time.
    void Run(std::int64_t ms) {
        for (std::int64_t t = 0; t < ms; t += 16) {
            Poll(host, kHost);
            Poll(joiner, kJoiner);
            Deliver(host, kHost, gameAtHost);
            Deliver(joiner, kJoiner, gameAtJoiner);
            relay.Advance(16);
        }
    }
};

TEST(RelayClient, PairsThroughLostMessagesAndSwitchesBothSidesToTheRelay) {
    Network network;
    net::StartRelayHosting(network.host, kRelay, 0x1111, network.relay.now);
    network.dropToRelay = 2;  // the first two requests are lost
    network.Run(2000);
    ASSERT_EQ(network.host.state, net::RelayClientState::WaitingForJoiner);
    EXPECT_GT(network.host.codeExpiresMs, network.relay.now + 100000);

    net::StartRelayJoining(network.joiner, kRelay, network.host.code, 0x2222, network.relay.now);
    network.dropFromRelay = 2;  // both Paired messages are lost: each side asks again
    network.Run(1500);
    ASSERT_EQ(network.host.state, net::RelayClientState::Paired);
    ASSERT_EQ(network.joiner.state, net::RelayClientState::Paired);
    EXPECT_EQ(network.host.peer, kJoiner);
    EXPECT_EQ(network.joiner.peer, kHost);
    EXPECT_EQ(network.joiner.self, kJoiner);
    EXPECT_EQ(net::RelayClientSendAddress(network.joiner), kHost);
    const auto sentWhilePaired = network.relay.server.counters.datagrams;
    network.Run(1000);
    EXPECT_EQ(network.relay.server.counters.datagrams, sentWhilePaired)
        << "a pair trying the direct path is quiet";

    // Only the joiner asks; both switch.
    net::AskRelayToForward(network.joiner, network.relay.now);
    network.Run(100);
    EXPECT_EQ(network.joiner.state, net::RelayClientState::Relaying);
    EXPECT_EQ(network.host.state, net::RelayClientState::Relaying);
    EXPECT_EQ(net::RelayClientSendAddress(network.host), kRelay);
    // A game datagram through the relay reaches the other side as the game's own.
    network.relay.Receive(kHost, std::vector<std::uint8_t>{42, 43});
    network.Run(16);
    EXPECT_EQ(network.gameAtJoiner, (std::vector<std::vector<std::uint8_t>>{{42, 43}}));

    std::array<std::uint8_t, net::kRelayMaxMessageSize> out{};
    const std::size_t size = net::WriteRelayLeave(network.host, out);
    network.relay.Receive(
        kHost, std::vector<std::uint8_t>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(size)));
    EXPECT_EQ(relay::RelayMatchCount(network.relay.server), 0);
}

TEST(RelayClient, EndsOnRefusalSilenceAndExpiry) {
    Network network;
    net::StartRelayJoining(network.joiner, kRelay, Code("ZZZZZZ"), 0x3333, network.relay.now);
    network.Run(200);
    EXPECT_EQ(network.joiner.state, net::RelayClientState::Refused);
    EXPECT_EQ(network.joiner.refusal, net::RelayRefusal::UnknownCode);

    network.dropToRelay = 1000;
    net::StartRelayHosting(network.host, kRelay, 0x4444, network.relay.now);
    network.Run(net::kRelayAnswerTimeoutMs - 100);
    EXPECT_EQ(network.host.state, net::RelayClientState::AskingForCode);
    network.Run(200);
    EXPECT_EQ(network.host.state, net::RelayClientState::NoAnswer);
    const int tries = 1000 - network.dropToRelay;
    EXPECT_EQ(tries, static_cast<int>(net::kRelayAnswerTimeoutMs / net::kRelayRetryMs));

    network.dropToRelay = 0;
    net::StartRelayHosting(network.host, kRelay, 0x5555, network.relay.now);
    network.Run(121000);
    EXPECT_EQ(network.host.state, net::RelayClientState::CodeExpired);
}

TEST(RelayClient, BelievesOnlyTheRelayAndItsOwnAnswers) {
    net::RelayClient client;
    net::StartRelayHosting(client, kRelay, 0x1111, 0);
    RelayMessage granted = Message(RelayMessageType::CodeGranted, 0x1111);
    granted.code = Code("ABCDEF");
    granted.lifetimeSeconds = 60;
    // From another address: not the relay's, so the game's own datagram.
    EXPECT_FALSE(net::ReceiveAtRelayClient(client, kStranger, Bytes(granted), 0));
    EXPECT_EQ(client.state, net::RelayClientState::AskingForCode);
    // Another client's answer (an older nonce) is used up but changes nothing.
    RelayMessage stale = granted;
    stale.nonce = 0x9999;
    EXPECT_TRUE(net::ReceiveAtRelayClient(client, kRelay, Bytes(stale), 0));
    EXPECT_EQ(client.state, net::RelayClientState::AskingForCode);
    EXPECT_TRUE(net::ReceiveAtRelayClient(client, kRelay, Bytes(granted), 0));
    EXPECT_EQ(client.state, net::RelayClientState::WaitingForJoiner);
    // Noise from the relay before relaying is dropped, not passed to the game.
    EXPECT_TRUE(net::ReceiveAtRelayClient(client, kRelay, std::vector<std::uint8_t>{1, 2, 3}, 0));
    // A RelayReady with a forged token does not switch a pair, nor one saying "served" before it asked.
    RelayMessage paired = Message(RelayMessageType::Paired, 0x1111, 77);
    paired.peer = kJoiner;
    paired.self = kHost;
    // Paired for another request, or for the other role, is not this client's pair.
    RelayMessage otherPaired = paired;
    otherPaired.nonce = 0x9999;
    RelayMessage otherRole = paired;
    otherRole.role = net::RelayRole::Joiner;
    for (const RelayMessage& wrong : {otherPaired, otherRole}) {
        EXPECT_TRUE(net::ReceiveAtRelayClient(client, kRelay, Bytes(wrong), 0));
        EXPECT_EQ(client.state, net::RelayClientState::WaitingForJoiner);
    }
    EXPECT_TRUE(net::ReceiveAtRelayClient(client, kRelay, Bytes(paired), 0));
    EXPECT_EQ(client.state, net::RelayClientState::Paired);
    EXPECT_TRUE(
        net::ReceiveAtRelayClient(client, kRelay, Bytes(Message(RelayMessageType::RelayReady, 0, 78)), 0));
    EXPECT_EQ(client.state, net::RelayClientState::Paired);
    RelayMessage served = Message(RelayMessageType::RelayReady, 0, 77);
    served.forwardingToYou = true;
    EXPECT_TRUE(net::ReceiveAtRelayClient(client, kRelay, Bytes(served), 0));
    EXPECT_EQ(client.state, net::RelayClientState::Paired);
    // The relay's invitation (the other side asked first) makes it ask; the relay's answer, relay.
    EXPECT_TRUE(
        net::ReceiveAtRelayClient(client, kRelay, Bytes(Message(RelayMessageType::RelayReady, 0, 77)), 0));
    EXPECT_EQ(client.state, net::RelayClientState::AskingForRelay);
    EXPECT_TRUE(net::ReceiveAtRelayClient(client, kRelay, Bytes(served), 0));
    EXPECT_EQ(client.state, net::RelayClientState::Relaying);
}

}  // namespace
