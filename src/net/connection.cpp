// Reading and checking datagrams, pings and pongs, and the figures of the link.
#include "net/connection.h"

#include <algorithm>

namespace net {

namespace {

// A sequence number of the inputs' datagrams: the loss figure counts the numbers that never came.
void CountSequence(Connection& connection, std::uint32_t sequence) {
    ConnectionFigures& figures = connection.figures;
    if (!connection.anySequence) {
        connection.anySequence = true;
        connection.firstSequence = sequence;
        connection.newestSequence = sequence;
        // Bit n of seenBits stands for the number newestSequence - n, so bit 0 is the newest
        // number itself.
        connection.seenBits = 1;
        figures.inputDatagrams = 1;
        figures.inputSequenceSpan = 1;
        return;
    }
    // The unsigned difference read as signed keeps the order across the wrap: with newest
    // 0xFFFFFFFF, number 1 is 2 ahead.
    const std::int32_t ahead = static_cast<std::int32_t>(sequence - connection.newestSequence);
    if (ahead > 0) {
        // Moves the older marks back by the distance gained. With newest 10 and bits 1, number 12
        // gives binary 101, and a late 11 then gives 111. A shift of 64 or more is undefined,
        // hence the separate case.
        connection.seenBits = ahead >= 64 ? 0 : connection.seenBits << ahead;
        connection.seenBits |= 1;
        connection.newestSequence = sequence;
        figures.inputSequenceSpan = static_cast<std::uint64_t>(sequence - connection.firstSequence) + 1;
        ++figures.inputDatagrams;
        return;
    }
    const std::int32_t behind = -ahead;
    // A number 64 or more behind has left the bits, so it can't be told from a repeat and counts
    // as one. A repeat of the newest has behind 0 and finds bit 0 set.
    if (behind >= 64 || (connection.seenBits >> behind & 1) != 0) {
        ++figures.duplicates;
        return;
    }
    connection.seenBits |= std::uint64_t{1} << behind;
    ++figures.inputDatagrams;
}

}  // namespace

void StartConnection(Connection& connection, Link& link, std::int64_t nowMs) {
    // Clears everything left from an earlier conversation. The link is kept as a plain pointer and
    // must outlive its use here.
    connection = Connection{};
    connection.link = &link;
    connection.lastHeardMs = nowMs;
    // Backdated by one interval so that the first poll sends a ping at once.
    connection.lastPingMs = nowMs - PingIntervalMs;
    connection.secondStartMs = nowMs;
    // The link may already have carried traffic, so the rates start from its present totals.
    connection.bytesInAtSecond = link.Counters().bytesReceived;
    connection.bytesOutAtSecond = link.Counters().bytesSent;
}

void PollConnection(Connection& connection, std::int64_t nowMs) {
    Link& link = *connection.link;
    Datagram datagram;
    Message message;
    while (link.Receive(datagram)) {
        if (!DecodeMessage(datagram.bytes, message)) {
            ++connection.figures.dropped;
            continue;
        }
        // Refreshed after decoding, so unreadable datagrams don't make a silent peer look alive.
        connection.lastHeardMs = nowMs;
        if (const Ping* ping = std::get_if<Ping>(&message)) {
            SendMessage(link, Channel::Unreliable, Pong{ping->id, ping->sentMs}, connection.scratch);
            continue;
        }
        if (const Pong* pong = std::get_if<Pong>(&message)) {
            const std::int64_t sample = static_cast<std::uint32_t>(nowMs) - pong->sentMs;
            // A pong that answers no ping of ours (or a very old one) says nothing of the round trip.
            if (pong->id >= connection.nextPingId || sample < 0 || sample > 60000) {
                ++connection.figures.dropped;
                continue;
            }
            int& roundTrip = connection.figures.roundTripMs;
            // The first sample is taken whole; later ones weigh one eighth. From 80 ms, a sample
            // of 160 gives (560 + 160) / 8 = 90.
            roundTrip =
                roundTrip < 0 ? static_cast<int>(sample) : static_cast<int>((7 * roundTrip + sample) / 8);
            continue;
        }
        // Counted before the inbox limit is tested, so inputs dropped for a full inbox don't show
        // up as network loss.
        if (const Inputs* inputs = std::get_if<Inputs>(&message)) CountSequence(connection, inputs->sequence);
        // A peer cannot make this machine hold more than a bounded inbox of what it has not read yet.
        if (connection.inbox.size() >= MaxInboxMessages) {
            ++connection.figures.dropped;
            continue;
        }
        connection.inbox.push_back(std::move(message));
    }
    if (nowMs - connection.lastPingMs >= PingIntervalMs) {
        connection.lastPingMs = nowMs;
        SendMessage(link, Channel::Unreliable,
                    Ping{connection.nextPingId++, static_cast<std::uint32_t>(nowMs)}, connection.scratch);
    }
    if (nowMs - connection.secondStartMs >= 1000) {
        const LinkCounters& counters = link.Counters();
        const std::int64_t elapsed = nowMs - connection.secondStartMs;
        // Polls are not exactly a second apart, so the count is scaled by the real time: 3000
        // bytes in 1500 ms give 2000. The test above keeps the divisor at 1000 or more.
        connection.figures.bytesInPerSecond = static_cast<int>(
            static_cast<std::int64_t>(counters.bytesReceived - connection.bytesInAtSecond) * 1000 / elapsed);
        connection.figures.bytesOutPerSecond = static_cast<int>(
            static_cast<std::int64_t>(counters.bytesSent - connection.bytesOutAtSecond) * 1000 / elapsed);
        connection.secondStartMs = nowMs;
        connection.bytesInAtSecond = counters.bytesReceived;
        connection.bytesOutAtSecond = counters.bytesSent;
    }
}

bool SendReliable(Connection& connection, const Message& message) {
    return SendMessage(*connection.link, Channel::Reliable, message, connection.scratch);
}

bool SendInputs(Connection& connection, Inputs inputs) {
    inputs.sequence = connection.nextSequence;
    if (!SendMessage(*connection.link, Channel::Unreliable, inputs, connection.scratch)) return false;
    // Advanced only after a successful send; a refused message would otherwise leave a gap that
    // the peer counts as loss.
    ++connection.nextSequence;
    return true;
}

int LossPerHundred(const ConnectionFigures& figures) {
    if (figures.inputSequenceSpan == 0) return 0;
    // A late number from before the first one seen raises the arrivals but not the span, so the
    // minimum keeps the unsigned subtraction from wrapping. A span of 10 with 9 arrivals gives 10.
    const std::uint64_t lost =
        figures.inputSequenceSpan - std::min(figures.inputDatagrams, figures.inputSequenceSpan);
    return static_cast<int>(lost * 100 / figures.inputSequenceSpan);
}

}  // namespace net
