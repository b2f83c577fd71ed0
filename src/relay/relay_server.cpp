// The relay's rules: rate limits first, then the message checked whole, then one bounded table of matches.
#include "relay/relay_server.h"

#include <string>

namespace relay {

namespace {

// Keeps a fixed table of matches and moves each from a waiting code to a pair and, if both sides
// ask, to a forwarded pair. ReceiveAtRelay is the way in for datagrams and hands requests to Host
// and Join; ExpireAtRelay ends what has run out of time, and StartRelayServer must come before
// both. A slot is either in freeSlots or in use. In use, bySource leads to it from each side's
// address, packed here as IP and port in one number, while byCode and codesPerIp count it only
// until it is paired. Forget undoes these entries together.
std::uint64_t AddressKey(const net::RelayAddress& a) {
    return (std::uint64_t{a.ip} << 16) | a.port;
}

// Packs one letter into each byte, so "AB" gives 0x4142. Keys stay distinct for up to eight
// letters; a longer code would push its first ones out. The cast to unsigned keeps a negative char
// from setting the higher bits.
std::uint64_t CodeKey(const net::MatchCode& code) {
    std::uint64_t key = 0;
    for (char c : code.letters) key = (key << 8) | static_cast<std::uint8_t>(c);
    return key;
}

// Takes one datagram's worth from the bucket, refilled at `perSecond` (1 a second is 1 thousandth a
// millisecond).
bool Take(RateBucket& bucket, std::int64_t nowMs, int perSecond, int burst) {
    // Tokens are kept in thousandths so that short gaps refill exactly without fractions. At 20 a
    // second, 50 ms add 50 * 20 = 1000, which is one datagram.
    const std::int64_t full = std::int64_t{burst} * 1000;
    // A time equal to or before the last one adds nothing and leaves lastMs alone, so no stretch
    // of time is credited twice.
    if (nowMs > bucket.lastMs) {
        bucket.milliTokens += (nowMs - bucket.lastMs) * perSecond;
        if (bucket.milliTokens > full) bucket.milliTokens = full;
        bucket.lastMs = nowMs;
    }
    if (bucket.milliTokens < 1000) return false;
    bucket.milliTokens -= 1000;
    return true;
}

// A new bucket starts full, so a first burst passes before the rate begins to bind.
RateBucket FullBucket(std::int64_t nowMs, int burst) {
    return RateBucket{std::int64_t{burst} * 1000, nowMs};
}

// The log is optional: an empty one is skipped, since calling an empty std::function throws.
void Log(const RelayServer& server, const std::string& line) {
    if (server.log) server.log(line);
}

// The bytes live on this function's stack, so `send` must be done with them when it returns.
void Send(const net::RelayMessage& m, const net::RelayAddress& to, const RelaySend& send) {
    std::array<std::uint8_t, net::kRelayMaxMessageSize> bytes{};
    const std::size_t size = net::WriteRelayMessage(m, bytes);
    send(to, std::span<const std::uint8_t>(bytes.data(), size));
}

// Echoes the request's nonce so that the asker can tell which request was refused.
void SendRefusal(RelayServer& server, std::uint32_t nonce, net::RelayRefusal refusal,
                 const net::RelayAddress& to, const RelaySend& send) {
    ++server.counters.refused;
    net::RelayMessage m;
    m.type = net::RelayMessageType::Refused;
    m.nonce = nonce;
    m.refusal = refusal;
    Send(m, to, send);
}

// Tells the host its code and the whole seconds left, rounded down: 30.5 s into a lifetime of 120
// s leaves 89500 ms, sent as 89. A code past its time but not yet swept by ExpireAtRelay is sent
// with 0.
void SendCode(const RelayServer& server, const Match& match, std::int64_t nowMs, const RelaySend& send) {
    net::RelayMessage m;
    m.type = net::RelayMessageType::CodeGranted;
    m.nonce = match.hostNonce;
    m.code = match.code;
    const std::int64_t left = match.createdMs + server.limits.codeLifetimeMs - nowMs;
    m.lifetimeSeconds = static_cast<std::uint16_t>(left > 0 ? left / 1000 : 0);
    Send(m, match.host, send);
}

// Paired to one side of the match: the other's address, this side's own, its role, the token.
void SendPaired(const Match& match, net::RelayRole role, const RelaySend& send) {
    net::RelayMessage m;
    m.type = net::RelayMessageType::Paired;
    m.token = match.token;
    m.role = role;
    const bool host = role == net::RelayRole::Host;
    // Each side gets back the nonce of its own request, so the same match gives two different
    // messages.
    m.nonce = host ? match.hostNonce : match.joinerNonce;
    m.peer = host ? match.joiner : match.host;
    m.self = host ? match.host : match.joiner;
    Send(m, m.self, send);
}

// `forwarding` is true for a side that has asked for the relay and false for one being told that
// the other side has.
void SendRelayReady(const Match& match, const net::RelayAddress& to, bool forwarding, const RelaySend& send) {
    net::RelayMessage m;
    m.type = net::RelayMessageType::RelayReady;
    m.token = match.token;
    m.forwardingToYou = forwarding;
    Send(m, to, send);
}

// Draws again on zero, so a match's token is never 0 once it is paired.
std::uint32_t NonZeroRandom(RelayServer& server) {
    std::uint32_t value = 0;
    while (value == 0) value = server.random();
    return value;
}

// Frees a slot and removes each entry that leads to it. The slot number is taken by value because
// callers pass it from a bySource entry that is erased here.
void Forget(RelayServer& server, int slot) {
    Match& match = server.matches[static_cast<std::size_t>(slot)];
    server.bySource.erase(AddressKey(match.host));
    if (match.paired) {
        server.bySource.erase(AddressKey(match.joiner));
    } else {
        // Only an unpaired match is still listed by code and counted for its host's IP; Join has
        // already removed both for a pair. Doing it again could erase a newer match's code or
        // lower another code's count.
        server.byCode.erase(CodeKey(match.code));
        auto waiting = server.codesPerIp.find(match.host.ip);
        if (waiting != server.codesPerIp.end() && --waiting->second <= 0) server.codesPerIp.erase(waiting);
    }
    // Clears `used` too, so ExpireAtRelay passes over the slot until Host takes it again.
    match = Match{};
    server.freeSlots.push_back(slot);
}

// Answers a request for a code. A repeat from the same address with the same nonce gets the same
// match again; a different nonce ends whatever match that address was in, and then a new code is
// made if the limits allow.
void Host(RelayServer& server, std::int64_t nowMs, const net::RelayAddress& from, const net::RelayMessage& m,
          const RelaySend& send) {
    const auto known = server.bySource.find(AddressKey(from));
    if (known != server.bySource.end()) {
        Match& match = server.matches[static_cast<std::size_t>(known->second)];
        if (match.host == from && match.hostNonce == m.nonce) {
            // The same request again: its answer was lost, or the host is waiting and keeps asking.
            match.lastSeenMs = nowMs;
            if (match.paired) {
                SendPaired(match, net::RelayRole::Host, send);
            } else {
                // A repeat does not move createdMs, so asking again cannot lengthen the code's
                // life.
                SendCode(server, match, nowMs, send);
            }
            return;
        }
        // A new game on an address the relay still holds: the old match is over.
        Forget(server, known->second);
    }
    // Checked after the old match is forgotten, so a host starting over is not held back by its
    // own previous code. That old match is gone even if the new request is refused here.
    const auto waiting = server.codesPerIp.find(from.ip);
    if (waiting != server.codesPerIp.end() && waiting->second >= server.limits.maxCodesPerAddress) {
        SendRefusal(server, m.nonce, net::RelayRefusal::TooMany, from, send);
        return;
    }
    if (server.freeSlots.empty()) {
        SendRefusal(server, m.nonce, net::RelayRefusal::Full, from, send);
        return;
    }
    net::MatchCode code;
    bool unique = false;
    // Tries up to 16 random codes and keeps the first that no waiting match has. If all are taken
    // the host is told the relay is full, so the search always ends.
    for (int attempt = 0; attempt < 16 && !unique; ++attempt) {
        for (char& c : code.letters) {
            c = net::kMatchCodeAlphabet[server.random() % net::kMatchCodeAlphabet.size()];
        }
        unique = !server.byCode.contains(CodeKey(code));
    }
    if (!unique) {
        SendRefusal(server, m.nonce, net::RelayRefusal::Full, from, send);
        return;
    }
    // Taken only once nothing can be refused any more, so no path above has to give a slot back.
    const int slot = server.freeSlots.back();
    server.freeSlots.pop_back();
    Match& match = server.matches[static_cast<std::size_t>(slot)];
    match = Match{};
    match.used = true;
    match.code = code;
    match.host = from;
    match.hostNonce = m.nonce;
    match.createdMs = nowMs;
    match.lastSeenMs = nowMs;
    server.bySource[AddressKey(from)] = slot;
    server.byCode[CodeKey(code)] = slot;
    ++server.codesPerIp[from.ip];
    ++server.counters.codesGranted;
    Log(server, "code " + net::MatchCodeText(code) + " for " + net::RelayAddressText(from));
    SendCode(server, match, nowMs, send);
}

// Pairs the sender with the host waiting on the code. Both sides are told at once, each with the
// other's address, so that they can try the direct path together.
void Join(RelayServer& server, std::int64_t nowMs, const net::RelayAddress& from, const net::RelayMessage& m,
          const RelaySend& send) {
    const auto known = server.bySource.find(AddressKey(from));
    if (known != server.bySource.end()) {
        Match& match = server.matches[static_cast<std::size_t>(known->second)];
        if (match.paired && match.joiner == from && match.joinerNonce == m.nonce && match.code == m.code) {
            match.lastSeenMs = nowMs;
            SendPaired(match, net::RelayRole::Joiner, send);  // the first Paired was lost
            return;
        }
        // An address in another match (or the host joining its own code) may not pair twice.
        SendRefusal(server, m.nonce, net::RelayRefusal::CodeTaken, from, send);
        return;
    }
    const auto byCode = server.byCode.find(CodeKey(m.code));
    if (byCode == server.byCode.end()) {
        // A code that has its pair is no longer listed by code: the same answer as for one never given,
        // so codes cannot be probed for which ones are in use.
        SendRefusal(server, m.nonce, net::RelayRefusal::UnknownCode, from, send);
        return;
    }
    const int slot = byCode->second;
    Match& match = server.matches[static_cast<std::size_t>(slot)];
    // The code stops waiting here: it leaves byCode, so a second joiner cannot find it, and its
    // place in the host's allowance is given back.
    server.byCode.erase(byCode);
    auto waiting = server.codesPerIp.find(match.host.ip);
    if (waiting != server.codesPerIp.end() && --waiting->second <= 0) server.codesPerIp.erase(waiting);
    match.paired = true;
    match.joiner = from;
    match.joinerNonce = m.nonce;
    match.token = NonZeroRandom(server);
    match.lastSeenMs = nowMs;
    // Both sides start with a full allowance of their own, so one side's traffic never uses up the
    // other's.
    match.hostForward = FullBucket(nowMs, server.limits.forwardBurst);
    match.joinerForward = match.hostForward;
    server.bySource[AddressKey(from)] = slot;
    ++server.counters.pairs;
    Log(server, "pair " + net::MatchCodeText(match.code) + ": " + net::RelayAddressText(match.host) +
                    " and " + net::RelayAddressText(from));
    SendPaired(match, net::RelayRole::Host, send);
    SendPaired(match, net::RelayRole::Joiner, send);
}

}  // namespace

void StartRelayServer(RelayServer& server, const RelayLimits& limits, std::function<std::uint32_t()> random,
                      RelayLog log) {
    // Drops all matches, rate buckets and counters from an earlier start. `random` must be
    // callable, since Host and Join call it without a check.
    server = RelayServer{};
    server.limits = limits;
    server.random = std::move(random);
    server.log = std::move(log);
    const int count = limits.maxMatches > 0 ? limits.maxMatches : 0;
    server.matches.assign(static_cast<std::size_t>(count), Match{});
    server.freeSlots.reserve(static_cast<std::size_t>(count));
    // Pushed from the highest down because Host takes from the back: with three slots the list is
    // 2, 1, 0 and slot 0 is used first.
    for (int slot = count - 1; slot >= 0; --slot) server.freeSlots.push_back(slot);
    // Room for two addresses a match, host and joiner, so a full table does not have to rehash.
    server.bySource.reserve(static_cast<std::size_t>(count) * 2);
    server.byCode.reserve(static_cast<std::size_t>(count));
}

// Handles one datagram from `from`. It is forwarded to the sender's peer, acted on as a message,
// or dropped with one of the drop counters raised; answers go out through `send` before the call
// returns.
void ReceiveAtRelay(RelayServer& server, std::int64_t nowMs, const net::RelayAddress& from,
                    std::span<const std::uint8_t> datagram, const RelaySend& send) {
    ++server.counters.datagrams;
    const std::optional<net::RelayMessage> read = net::ReadRelayMessage(datagram);

    // A relaying pair's own datagrams go straight on, under the side's own rate.
    const auto known = server.bySource.find(AddressKey(from));
    // Only bytes that do not read as a relay message are forwarded, so a relaying side can still
    // send Leave or repeat its request.
    if (!read && known != server.bySource.end()) {
        Match& match = server.matches[static_cast<std::size_t>(known->second)];
        // Both sides must have asked. Until then such bytes fall through to the control rate and,
        // if that lets them pass, count as malformed.
        if (match.hostAsked && match.joinerAsked) {
            const bool fromHost = match.host == from;
            // An empty datagram is dropped under the same counter as one that is too large.
            if (datagram.size() > net::kRelayMaxForwardedSize || datagram.empty()) {
                ++server.counters.oversize;
                return;
            }
            if (!Take(fromHost ? match.hostForward : match.joinerForward, nowMs,
                      server.limits.forwardPerSecond, server.limits.forwardBurst)) {
                ++server.counters.rateLimited;
                return;
            }
            // Set only for datagrams that pass, so those dropped for size or rate do not keep a
            // pair from going idle.
            match.lastSeenMs = nowMs;
            ++server.counters.forwarded;
            server.counters.forwardedBytes += datagram.size();
            send(fromHost ? match.joiner : match.host, datagram);
            return;
        }
    }

    // Everything else is a message to the relay: counted against its address first, whatever it holds.
    auto source = server.sources.find(from.ip);
    if (source == server.sources.end()) {
        // Bounds the memory spent on addresses. When the table is full a new address is turned
        // away until ExpireAtRelay removes some, while addresses already listed carry on.
        if (server.sources.size() >= static_cast<std::size_t>(server.limits.maxSources)) {
            ++server.counters.rateLimited;
            return;
        }
        // Keyed by IP without the port, so all the ports of one address share a single allowance.
        source = server.sources.emplace(from.ip, FullBucket(nowMs, server.limits.controlBurst)).first;
    }
    if (!Take(source->second, nowMs, server.limits.controlPerSecond, server.limits.controlBurst)) {
        ++server.counters.rateLimited;
        return;
    }
    if (!read) {
        ++server.counters.malformed;
        return;
    }
    const net::RelayMessage& m = *read;
    switch (m.type) {
        case net::RelayMessageType::HostRequest:
            Host(server, nowMs, from, m, send);
            return;
        case net::RelayMessageType::JoinRequest:
            Join(server, nowMs, from, m, send);
            return;
        case net::RelayMessageType::RelayRequest:
        case net::RelayMessageType::Leave: {
            // From here a break leads to the `unexpected` counter after the switch, and the sender
            // gets no answer.
            if (known == server.bySource.end()) break;
            Match& match = server.matches[static_cast<std::size_t>(known->second)];
            // The sender must be in a pair and also give the token from its Paired message; the
            // address alone is not enough to end or relay a match.
            if (!match.paired || match.token != m.token) break;
            if (m.type == net::RelayMessageType::Leave) {
                ++server.counters.left;
                // Logged before Forget, which clears the code this line names.
                Log(server, "leave " + net::MatchCodeText(match.code) + " by " + net::RelayAddressText(from));
                Forget(server, known->second);
                return;
            }
            match.lastSeenMs = nowMs;
            const bool fromHost = match.host == from;
            bool& asked = fromHost ? match.hostAsked : match.joinerAsked;
            const bool otherAsked = fromHost ? match.joinerAsked : match.hostAsked;
            // Only a side's first request sets the flag and logs. `relays` goes up when the second
            // side joins in, so it counts once a pair. Repeats skip this but are still answered
            // below, in case an answer was lost.
            if (!asked) {
                asked = true;
                if (otherAsked) ++server.counters.relays;
                Log(server, std::string(otherAsked ? "relay " : "relay asked for ") +
                                net::MatchCodeText(match.code) + " by " + net::RelayAddressText(from));
            }
            // The asking side hears that it is served; the other, until it asks too, that it should.
            SendRelayReady(match, from, true, send);
            if (!otherAsked) SendRelayReady(match, fromHost ? match.joiner : match.host, false, send);
            return;
        }
        default:
            break;  // the relay's own answers, sent to it
    }
    ++server.counters.unexpected;
}

// Ends codes never joined and pairs gone quiet, then trims the address table. Nothing expires by
// itself, so it must be called regularly.
void ExpireAtRelay(RelayServer& server, std::int64_t nowMs) {
    for (std::size_t slot = 0; slot < server.matches.size(); ++slot) {
        const Match& match = server.matches[slot];
        if (!match.used) continue;
        // A waiting code is timed from its creation, a pair from the last message or forwarded
        // datagram the relay accepted from it. A pair playing over a direct path sends nothing
        // here and so ends as idle.
        const bool codeOver = !match.paired && nowMs - match.createdMs >= server.limits.codeLifetimeMs;
        const bool idle = match.paired && nowMs - match.lastSeenMs >= server.limits.matchIdleMs;
        if (codeOver || idle) {
            ++server.counters.expired;
            Log(server,
                std::string(codeOver ? "expired code " : "idle pair ") + net::MatchCodeText(match.code));
            // Forget resets the slot but does not resize `matches`, so the loop can go on; `match`
            // is blank afterwards, which is why the log line comes first.
            Forget(server, static_cast<int>(slot));
        }
    }
    // An address whose bucket has filled again carries nothing worth keeping.
    const std::int64_t refill =
        server.limits.controlPerSecond > 0
            ? std::int64_t{server.limits.controlBurst} * 1000 / server.limits.controlPerSecond
            : 0;
    // Once a whole refill has passed, a new full bucket equals the old one. With a burst of 40 at
    // 20 a second that takes 40 * 1000 / 20 = 2000 ms.
    std::erase_if(server.sources, [&](const auto& entry) { return nowMs - entry.second.lastMs >= refill; });
}

int RelayMatchCount(const RelayServer& server) {
    // Waiting and paired matches both count, as each holds a slot that is not in freeSlots.
    return static_cast<int>(server.matches.size() - server.freeSlots.size());
}

}  // namespace relay
