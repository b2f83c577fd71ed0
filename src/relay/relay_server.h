// The rendezvous relay's rules, apart from any socket: pairing by match code, forwarding, and every bound.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "net/relay_protocol.h"

namespace relay {

struct RelayLimits {
    int maxMatches = 1000;                 // matches held at once, waiting or paired
    std::int64_t codeLifetimeMs = 120000;  // how long a code waits for its joiner
    std::int64_t matchIdleMs = 30000;  // a pair with no datagram from either side for this long is forgotten
    int maxCodesPerAddress = 4;        // codes waiting at once for one IP address
    // Messages to the relay itself, per IP address: a bucket of `controlBurst` refilled at this rate.
    int controlPerSecond = 20;
    int controlBurst = 40;
    // Forwarded datagrams, per side of a pair (a game sends about 60 a second).
    int forwardPerSecond = 250;
    int forwardBurst = 250;
    int maxSources = 16384;  // IP addresses whose rate is followed at once; new ones beyond are dropped
};

// What the relay has seen and done since it started.
struct RelayCounters {
    std::uint64_t datagrams = 0;  // every datagram received
    std::uint64_t forwarded = 0;  // game datagrams passed on to the other side
    std::uint64_t forwardedBytes = 0;
    std::uint64_t malformed = 0;  // not a relay message, and not from a relaying pair
    std::uint64_t rateLimited =
        0;                       // over an address's or a side's rate, or from an address beyond maxSources
    std::uint64_t oversize = 0;  // a game datagram larger than the relay forwards
    std::uint64_t unexpected =
        0;  // well formed, but not for this relay now (wrong token, an answer's type...)
    std::uint64_t refused = 0;
    std::uint64_t codesGranted = 0;
    std::uint64_t pairs = 0;
    std::uint64_t relays = 0;   // pairs whose both sides asked to be forwarded
    std::uint64_t expired = 0;  // codes and idle pairs forgotten
    std::uint64_t left = 0;     // pairs ended by a Leave
};

// A token bucket in thousandths of a datagram.
struct RateBucket {
    std::int64_t milliTokens = 0;
    std::int64_t lastMs = 0;
};

struct Match {
    bool used = false;
    net::MatchCode code;
    net::RelayAddress host;
    net::RelayAddress joiner;
    bool paired = false;
    bool hostAsked = false;  // each side's RelayRequest, with the token: forwarding needs both
    bool joinerAsked = false;
    std::uint32_t hostNonce = 0;
    std::uint32_t joinerNonce = 0;
    std::uint32_t token = 0;
    std::int64_t createdMs = 0;
    std::int64_t lastSeenMs = 0;
    RateBucket hostForward;
    RateBucket joinerForward;
};

// Sends `bytes` to `to` (the relay's socket); the bytes are valid only during the call.
using RelaySend = std::function<void(const net::RelayAddress& to, std::span<const std::uint8_t> bytes)>;
// One short line for the relay's log.
using RelayLog = std::function<void(std::string_view line)>;

struct RelayServer {
    RelayLimits limits;
    RelayCounters counters;
    std::function<std::uint32_t()> random;  // codes and tokens; the program's comes from the system
    RelayLog log;                           // may be empty
    std::vector<Match> matches;             // maxMatches slots, made once
    std::vector<int> freeSlots;
    std::unordered_map<std::uint64_t, int> bySource;  // host and joiner addresses to their match's slot
    std::unordered_map<std::uint64_t, int> byCode;
    std::unordered_map<std::uint32_t, int> codesPerIp;
    std::unordered_map<std::uint32_t, RateBucket> sources;
};

void StartRelayServer(RelayServer& server, const RelayLimits& limits, std::function<std::uint32_t()> random,
                      RelayLog log);

// One datagram that arrived from `from`: answered, forwarded or dropped (and counted) through `send`.
void ReceiveAtRelay(RelayServer& server, std::int64_t nowMs, const net::RelayAddress& from,
                    std::span<const std::uint8_t> datagram, const RelaySend& send);

// Forgets expired codes, idle pairs and the rates of quiet addresses. Call it a few times a second.
void ExpireAtRelay(RelayServer& server, std::int64_t nowMs);

int RelayMatchCount(const RelayServer& server);

}  // namespace relay
