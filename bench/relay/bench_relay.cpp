// Benchmarks of the relay on one core: forwarded datagrams a second, and so how many matches it carries at 60
// datagrams a second from each side (a match is 120 a second).
//
// RelayRules: the relay's rules alone (lookup, rate bucket, forward) over 1000 relaying pairs.
// RelayOverLoopback: the relay's receive, rules and send on a real UDP socket, the senders and receivers on
// loopback outside the timing (pairs of 64 datagrams per round). Yardstick: the same sockets with a bare
// receive and send, no rules, from the same run.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "net/relay_protocol.h"
#include "relay/relay_server.h"
#include "relay/udp_socket.h"

namespace bench_relay {
namespace {

constexpr int kPairs = 1000;
constexpr std::size_t kGameDatagram = 80;  // an input message with its redundancy and ENet's header
constexpr int kRound = 64;

// A relay whose pairs are relaying: pair p is addresses 2p (host) and 2p + 1; forwarding unlimited by rate.
void MakeRelaying(relay::RelayServer& server, const std::vector<net::RelayAddress>& addresses) {
    const int pairs = static_cast<int>(addresses.size() / 2);
    const auto side = [&addresses](int pair, int which) {
        return addresses[static_cast<std::size_t>(2 * pair + which)];
    };
    relay::RelayLimits limits;
    limits.maxMatches = pairs;
    limits.forwardPerSecond = 1000000;
    limits.forwardBurst = 1000000;
    limits.controlPerSecond = 1000;
    limits.controlBurst = 1000;
    std::uint32_t next = 1;
    relay::StartRelayServer(server, limits, [next]() mutable { return next++ * 2654435761u; }, {});
    std::vector<std::uint8_t> last;
    const relay::RelaySend keep = [&last](const net::RelayAddress&, std::span<const std::uint8_t> b) {
        last.assign(b.begin(), b.end());
    };
    for (int p = 0; p < pairs; ++p) {
        net::RelayMessage m;
        m.type = net::RelayMessageType::HostRequest;
        m.nonce = 1;
        std::array<std::uint8_t, net::kRelayMaxMessageSize> out{};
        relay::ReceiveAtRelay(server, 0, side(p, 0), std::span(out.data(), net::WriteRelayMessage(m, out)),
                              keep);
        m.type = net::RelayMessageType::JoinRequest;
        m.code = net::ReadRelayMessage(last)->code;
        relay::ReceiveAtRelay(server, 0, side(p, 1), std::span(out.data(), net::WriteRelayMessage(m, out)),
                              keep);
        m.type = net::RelayMessageType::RelayRequest;
        m.token = net::ReadRelayMessage(last)->token;
        // Both sides ask, so the relay forwards both ways.
        for (int which = 0; which < 2; ++which) {
            relay::ReceiveAtRelay(server, 0, side(p, which),
                                  std::span(out.data(), net::WriteRelayMessage(m, out)), keep);
        }
    }
}

void RelayRules(benchmark::State& state) {
    std::vector<net::RelayAddress> addresses;
    for (int p = 0; p < 2 * kPairs; ++p) {
        addresses.push_back(
            {0x0a000000u + static_cast<std::uint32_t>(p / 2), static_cast<std::uint16_t>(2000 + p % 2)});
    }
    relay::RelayServer server;
    MakeRelaying(server, addresses);
    std::vector<std::uint8_t> datagram(kGameDatagram, 0x5a);
    std::size_t bytes = 0;
    const relay::RelaySend send = [&bytes](const net::RelayAddress&, std::span<const std::uint8_t> b) {
        bytes += b.size();
    };
    int i = 0;
    std::int64_t now = 1;
    for (auto _ : state) {
        relay::ReceiveAtRelay(server, now, addresses[static_cast<std::size_t>(i % (2 * kPairs))], datagram,
                              send);
        if (++i % 4096 == 0) ++now;
    }
    benchmark::DoNotOptimize(bytes);
    if (server.counters.forwarded != static_cast<std::uint64_t>(state.iterations()))
        state.SkipWithError("not forwarded");
    state.SetItemsProcessed(state.iterations());
    state.counters["matches_at_60_per_side"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 120.0, benchmark::Counter::kIsRate);
}
BENCHMARK(RelayRules);

// Loopback sockets: the relay's, and one per side of a few pairs (their addresses are what the relay sees).
struct Loopback {
    relay::UdpSocket relaySocket;
    std::vector<relay::UdpSocket> sides;
    std::vector<net::RelayAddress> addresses;
    explicit Loopback(int count) {
        relay::OpenUdpSocket(relaySocket, net::RelayAddress{0x7f000001, 0});
        const int big = 8 << 20;
        setsockopt(relaySocket.fd, SOL_SOCKET, SO_RCVBUFFORCE, &big, sizeof big);
        setsockopt(relaySocket.fd, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
        for (int i = 0; i < count; ++i) {
            sides.emplace_back();
            relay::OpenUdpSocket(sides.back(), net::RelayAddress{0x7f000001, 0});
            addresses.push_back(relay::BoundAddress(sides.back()));
        }
    }
    ~Loopback() {
        relay::CloseUdpSocket(relaySocket);
        for (auto& s : sides) relay::CloseUdpSocket(s);
    }
    void SendRound(const std::vector<std::uint8_t>& datagram, int round) {
        const net::RelayAddress to = relay::BoundAddress(relaySocket);
        for (int i = 0; i < kRound; ++i) {
            relay::SendDatagram(sides[static_cast<std::size_t>((round + i) % static_cast<int>(sides.size()))],
                                to, datagram);
        }
    }
    void Drain() {
        std::array<std::uint8_t, 2048> buffer{};
        net::RelayAddress from;
        for (auto& s : sides) {
            while (relay::ReceiveDatagram(s, buffer, from, 0) >= 0) {
            }
        }
    }
};

constexpr int kLoopbackPairs = 16;

void OverLoopback(benchmark::State& state, bool rules) {
    Loopback net(2 * kLoopbackPairs);
    const std::vector<net::RelayAddress>& addresses = net.addresses;
    relay::RelayServer server;
    MakeRelaying(server, addresses);
    const std::vector<std::uint8_t> datagram(kGameDatagram, 0x5a);
    std::array<std::uint8_t, 2048> buffer{};
    const relay::RelaySend send = [&net](const net::RelayAddress& to, std::span<const std::uint8_t> b) {
        relay::SendDatagram(net.relaySocket, to, b);
    };
    std::int64_t handled = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        net.Drain();
        net.SendRound(datagram, round++);
        state.ResumeTiming();
        for (int i = 0; i < kRound; ++i) {
            net::RelayAddress from;
            const int got = relay::ReceiveDatagram(net.relaySocket, buffer, from, 100);
            if (got < 0) continue;
            ++handled;
            const std::span<const std::uint8_t> bytes(buffer.data(), static_cast<std::size_t>(got));
            if (rules) {
                relay::ReceiveAtRelay(server, 1, from, bytes, send);
            } else {
                // The yardstick: back to the sender's partner with no rules.
                const auto it = std::find(addresses.begin(), addresses.end(), from);
                relay::SendDatagram(net.relaySocket,
                                    addresses[static_cast<std::size_t>((it - addresses.begin()) ^ 1)], bytes);
            }
        }
    }
    if (handled != state.iterations() * kRound) state.SkipWithError("datagrams were lost on loopback");
    if (rules && server.counters.forwarded != static_cast<std::uint64_t>(handled))
        state.SkipWithError("not forwarded");
    state.SetItemsProcessed(handled);
    state.counters["matches_at_60_per_side"] =
        benchmark::Counter(static_cast<double>(handled) / 120.0, benchmark::Counter::kIsRate);
}
void RelayOverLoopback(benchmark::State& state) {
    OverLoopback(state, true);
}
void BareUdpForwardYardstick(benchmark::State& state) {
    OverLoopback(state, false);
}
BENCHMARK(RelayOverLoopback);
BENCHMARK(BareUdpForwardYardstick);

}  // namespace
}  // namespace bench_relay

BENCHMARK_MAIN();
