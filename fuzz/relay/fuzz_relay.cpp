// Fuzzes the relay's message reader, then the relay's rules and the game's state machine with the same bytes
// cut into datagrams from a handful of senders.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "net/relay_client.h"
#include "net/relay_protocol.h"
#include "relay/relay_server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    // A message that reads must write back to the very same bytes: nothing is lost or made up.
    if (const auto message = net::ReadRelayMessage(input)) {
        std::array<std::uint8_t, net::kRelayMaxMessageSize> out{};
        const std::size_t written = net::WriteRelayMessage(*message, out);
        if (written != size ||
            !std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(written), data))
            std::abort();
    }

    // Datagrams: a length byte, a sender byte (one of eight addresses, and a time step), then the bytes.
    relay::RelayLimits limits;
    limits.maxMatches = 4;
    limits.maxSources = 6;
    limits.codeLifetimeMs = 2000;
    limits.matchIdleMs = 3000;
    relay::RelayServer server;
    std::uint32_t next = 1;
    relay::StartRelayServer(server, limits, [&next] { return next++ * 2246822519u; }, {});
    net::RelayClient client;
    const net::RelayAddress relayAddress{0x0a000003, 7778};
    net::StartRelayHosting(client, relayAddress, 0x1234, 0);
    std::int64_t now = 0;
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::size_t length = data[at];
        const std::uint8_t sender = data[at + 1];
        at += 2;
        const std::size_t take = length < size - at ? length : size - at;
        const std::span<const std::uint8_t> datagram(data + at, take);
        at += take;
        now += (sender >> 3) * 97;
        const net::RelayAddress from{0xc0a80000u + (sender & 7u),
                                     static_cast<std::uint16_t>(1000 + (sender & 3))};
        relay::ReceiveAtRelay(server, now, from, datagram,
                              [](const net::RelayAddress&, std::span<const std::uint8_t> bytes) {
                                  if (bytes.size() > net::kRelayMaxForwardedSize) std::abort();
                              });
        relay::ExpireAtRelay(server, now);
        net::ReceiveAtRelayClient(client, (sender & 1) ? relayAddress : from, datagram, now);
        std::array<std::uint8_t, net::kRelayMaxMessageSize> out{};
        net::PollRelayClient(client, now, out);
        if (relay::RelayMatchCount(server) > limits.maxMatches ||
            server.bySource.size() > 2u * limits.maxMatches ||
            server.byCode.size() > static_cast<std::size_t>(limits.maxMatches) ||
            server.sources.size() > static_cast<std::size_t>(limits.maxSources))
            std::abort();
    }
    return 0;
}
