// skirmora-relay: pairs two players by a match code on one UDP port and forwards their datagrams when asked.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "relay/relay_server.h"
#include "relay/udp_socket.h"

namespace {

// Reads the command line into an address and a set of limits, opens one UDP socket, then serves it
// in a loop that runs until the process is ended. Each datagram goes to ReceiveAtRelay, which
// answers through the `send` callback, so the match rules never touch the socket themselves. The
// same loop calls ExpireAtRelay about four times a second and logs the counters once a minute. All
// state lives in the RelayServer held by main, and StartRelayServer must have filled it before the
// first datagram is handed over.
constexpr const char* kHelpText =
    "Usage: skirmora-relay [OPTION]...\n"
    "The rendezvous and relay of Skirmora's online duel: the host's game asks it for a match code, the\n"
    "joiner's game gives that code, and the relay tells each the other's public address so that both can\n"
    "try a direct path at once; when that fails it forwards their datagrams. One UDP port, nothing on disk.\n"
    "\n"
    "  --listen ADDRESS[:PORT]  the IPv4 address and UDP port to listen on (default 0.0.0.0:7778)\n"
    "  --port PORT              the UDP port on every address\n"
    "  --max-matches N          matches held at once, waiting or paired (default 1000)\n"
    "  --code-lifetime SECONDS  how long a code waits for its joiner (default 120)\n"
    "  --idle SECONDS           a pair silent this long is forgotten (default 30)\n"
    "  --codes-per-address N    codes waiting at once for one IP address (default 4)\n"
    "  --rate N                 messages a second to the relay from one IP address (default 20)\n"
    "  --forward-rate N         forwarded datagrams a second from one side of a pair (default 250)\n"
    "  --help                   show this help and exit\n"
    "  --version                show the version and exit\n"
    "\n"
    "It logs briefly to standard error: each code, pair, relay, leave and expiry, and its counters every\n"
    "minute in which it received anything.\n";

// A whole number from `text` within [low, high].
bool ParseCount(std::string_view text, long long low, long long high, long long& out) {
    // from_chars skips no blanks and takes no plus sign, and `end` must reach the end of the text,
    // so "12x" fails because parsing stops at the x. A number too large for long long fails
    // through `error`.
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
        value > high)
        return false;
    // Written only on success: after a failure the caller still has its old value.
    out = value;
    return true;
}

// Given to the server as its log. The length goes along as the precision because a string_view
// need not end in a zero byte.
void LogLine(std::string_view line) {
    std::fprintf(stderr, "skirmora-relay: %.*s\n", static_cast<int>(line.size()), line.data());
}

// The figures are totals since the server started, as nothing here sets them back. The casts make
// each counter match %llu whatever its own integer type.
void LogCounters(const relay::RelayServer& server) {
    const relay::RelayCounters& c = server.counters;
    std::fprintf(
        stderr,
        "skirmora-relay: %d matches; datagrams %llu, forwarded %llu (%llu bytes), codes %llu, pairs %llu, "
        "relayed %llu, left %llu, expired %llu, refused %llu; dropped: malformed %llu, rate %llu, "
        "oversize %llu, unexpected %llu\n",
        relay::RelayMatchCount(server), static_cast<unsigned long long>(c.datagrams),
        static_cast<unsigned long long>(c.forwarded), static_cast<unsigned long long>(c.forwardedBytes),
        static_cast<unsigned long long>(c.codesGranted), static_cast<unsigned long long>(c.pairs),
        static_cast<unsigned long long>(c.relays), static_cast<unsigned long long>(c.left),
        static_cast<unsigned long long>(c.expired), static_cast<unsigned long long>(c.refused),
        static_cast<unsigned long long>(c.malformed), static_cast<unsigned long long>(c.rateLimited),
        static_cast<unsigned long long>(c.oversize), static_cast<unsigned long long>(c.unexpected));
}

}  // namespace

// Returns 0 after --help or --version, 2 for a bad command line and 1 when the socket cannot be
// opened. Options are applied from left to right, so the last one given wins.
int main(int argc, char** argv) {
    net::RelayAddress listen{0, net::kRelayDefaultPort};
    relay::RelayLimits limits;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view option = args[i];
        if (option == "--help") {
            std::fputs(kHelpText, stdout);
            return 0;
        }
        if (option == "--version") {
            std::puts("skirmora-relay " SKIRMORA_VERSION_TEXT);
            return 0;
        }
        // The two options without a value are dealt with above, so from here on the next argument
        // must exist before it is read.
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "skirmora-relay: %.*s needs a value (see --help)\n",
                         static_cast<int>(option.size()), option.data());
            return 2;
        }
        // Advancing i here keeps the loop from reading the value as the next option.
        const std::string_view value = args[++i];
        // Stays 0 when ParseCount fails. The branches below may then store that 0, but the `good`
        // check ends the program before any limit is used.
        long long number = 0;
        bool good = true;
        if (option == "--listen") {
            const auto address = net::ParseRelayAddress(value, net::kRelayDefaultPort);
            good = address.has_value();
            // Replaces address and port together, while --port changes the port alone.
            if (good) listen = *address;
        } else if (option == "--port") {
            good = ParseCount(value, 1, 65535, number);
            // The range check keeps the number within 16 bits, so the cast loses nothing.
            listen.port = static_cast<std::uint16_t>(number);
        } else if (option == "--max-matches") {
            good = ParseCount(value, 1, 1000000, number);
            limits.maxMatches = static_cast<int>(number);
        } else if (option == "--code-lifetime") {
            good = ParseCount(value, 5, 3600, number);
            // Seconds on the command line, milliseconds in the limits: 120 becomes 120000.
            limits.codeLifetimeMs = number * 1000;
        } else if (option == "--idle") {
            good = ParseCount(value, 5, 3600, number);
            limits.matchIdleMs = number * 1000;
        } else if (option == "--codes-per-address") {
            good = ParseCount(value, 1, 1000, number);
            limits.maxCodesPerAddress = static_cast<int>(number);
        } else if (option == "--rate") {
            good = ParseCount(value, 1, 10000, number);
            limits.controlPerSecond = static_cast<int>(number);
            // The burst follows the rate at two seconds' worth: --rate 20 lets 40 messages through
            // at once from a full bucket.
            limits.controlBurst = static_cast<int>(number) * 2;
        } else if (option == "--forward-rate") {
            good = ParseCount(value, 1, 100000, number);
            limits.forwardPerSecond = static_cast<int>(number);
            // Here the burst is one second's worth, so --forward-rate 250 allows 250 datagrams at
            // once.
            limits.forwardBurst = static_cast<int>(number);
        } else {
            std::fprintf(stderr, "skirmora-relay: unknown option %.*s (see --help)\n",
                         static_cast<int>(option.size()), option.data());
            return 2;
        }
        if (!good) {
            std::fprintf(stderr, "skirmora-relay: bad value for %.*s: %.*s\n",
                         static_cast<int>(option.size()), option.data(), static_cast<int>(value.size()),
                         value.data());
            return 2;
        }
    }

    relay::UdpSocket socket;
    if (!relay::OpenUdpSocket(socket, listen)) return 1;
    relay::RelayServer server;
    relay::StartRelayServer(server, limits, relay::SystemRandom, LogLine);
    std::fprintf(stderr, "skirmora-relay: listening on %s, at most %d matches\n",
                 net::RelayAddressText(relay::BoundAddress(socket)).c_str(), limits.maxMatches);

    // Holds the socket by reference, so the socket must outlive it; both live in main for as long
    // as the loop runs.
    const relay::RelaySend send = [&socket](const net::RelayAddress& to,
                                            std::span<const std::uint8_t> bytes) {
        relay::SendDatagram(socket, to, bytes);
    };
    // One byte more than anything forwarded, so a larger datagram shows as too large instead of cut short.
    std::vector<std::uint8_t> buffer(net::kRelayMaxForwardedSize + 1);
    std::int64_t nextExpiry = relay::MonotonicMs() + 250;
    std::int64_t nextSummary = relay::MonotonicMs() + 60000;
    // The datagram count at the last summary. While it is unchanged, the minute passes without a
    // line.
    std::uint64_t summarised = 0;
    for (;;) {
        net::RelayAddress from;
        // A negative result skips only the handling of a datagram; the timers below are still
        // checked on that pass.
        const int got = relay::ReceiveDatagram(socket, buffer, from, 250);
        // Read after the receive, so time spent waiting counts, and used for the whole pass so
        // that all its steps agree on the time.
        const std::int64_t now = relay::MonotonicMs();
        if (got >= 0) {
            // Never lets the span reach past the buffer, even if the reported length is greater.
            const std::size_t size =
                static_cast<std::size_t>(got) < buffer.size() ? static_cast<std::size_t>(got) : buffer.size();
            relay::ReceiveAtRelay(server, now, from, std::span<const std::uint8_t>(buffer.data(), size),
                                  send);
        }
        if (now >= nextExpiry) {
            relay::ExpireAtRelay(server, now);
            // Counted from now, not from the missed deadline, so a late pass is followed by one
            // expiry and not by several to catch up.
            nextExpiry = now + 250;
        }
        if (now >= nextSummary) {
            if (server.counters.datagrams != summarised) LogCounters(server);
            summarised = server.counters.datagrams;
            nextSummary = now + 60000;
        }
    }
}
