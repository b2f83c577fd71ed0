// One machine's end of the conversation with the other: every datagram read and checked (one that does
// not parse is dropped and counted), round trips measured by pings, loss measured from the sequence
// numbers of the inputs' datagrams, and every other message queued for whoever handles it.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "net/link.h"
#include "net/message.h"

namespace net {

inline constexpr std::int64_t PingIntervalMs = 250;
inline constexpr std::size_t MaxInboxMessages = 256;  // more unread messages than this are dropped

struct ConnectionFigures {
    int roundTripMs = -1;                 // smoothed; -1 until the first answer
    std::uint64_t dropped = 0;            // datagrams that did not parse or made no sense where they came
    std::uint64_t inputDatagrams = 0;     // distinct input datagrams that arrived
    std::uint64_t inputSequenceSpan = 0;  // sequence numbers from the first to the newest seen
    std::uint64_t duplicates = 0;
    int bytesInPerSecond = 0;  // over the last whole second
    int bytesOutPerSecond = 0;
};

struct Connection {
    Link* link = nullptr;
    std::int64_t lastHeardMs = 0;  // any valid datagram
    std::deque<Message> inbox;     // every message but pings and pongs, in arrival order
    ConnectionFigures figures;
    // The round trip's probes.
    std::uint32_t nextPingId = 0;
    std::int64_t lastPingMs = -PingIntervalMs;
    // Loss: the newest input sequence number seen, and which of the 64 before it arrived.
    bool anySequence = false;
    std::uint32_t firstSequence = 0;
    std::uint32_t newestSequence = 0;
    std::uint64_t seenBits = 0;
    std::uint32_t nextSequence = 0;  // of the input datagrams sent
    // The bytes per second: the counters at the start of the current second.
    std::int64_t secondStartMs = 0;
    std::uint64_t bytesInAtSecond = 0;
    std::uint64_t bytesOutAtSecond = 0;
    std::vector<std::uint8_t> scratch;
};

// A connection over `link`, heard from at `nowMs` (when it was made).
void StartConnection(Connection& connection, Link& link, std::int64_t nowMs);

// Reads every datagram that arrived, answers pings, probes the round trip every PingIntervalMs, and queues
// the rest in `inbox`.
void PollConnection(Connection& connection, std::int64_t nowMs);

// Sends on the reliable channel; false when the message is out of range (nothing sent).
bool SendReliable(Connection& connection, const Message& message);
// Sends inputs on the unreliable channel, numbered with the connection's next sequence number.
bool SendInputs(Connection& connection, Inputs inputs);

// Datagrams lost per hundred of the inputs' datagrams sent to us so far.
int LossPerHundred(const ConnectionFigures& figures);

// The first queued message of type T, taken out of the inbox; false when there is none.
template <typename T>
bool TakeMessage(Connection& connection, T& message) {
    for (auto it = connection.inbox.begin(); it != connection.inbox.end(); ++it) {
        if (const T* found = std::get_if<T>(&*it)) {
            message = *found;
            connection.inbox.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace net
