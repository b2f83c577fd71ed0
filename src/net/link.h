// A datagram link between two machines, with an unreliable channel (inputs: any datagram may be lost,
// duplicated or come out of order) and a reliable one (setup and checksums: each arrives once, in order);
// and an in-process pair of links that delays, loses, duplicates and reorders like a real network, on a
// clock the test sets, for tests that must be fast and the same every run.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "net/message.h"
#include "simulation/random.h"

namespace net {

enum class Channel : std::uint8_t { Unreliable = 0, Reliable = 1 };

struct Datagram {
    Channel channel = Channel::Unreliable;
    std::vector<std::uint8_t> bytes;
};

// What went through a link, for the network panel and the run log.
struct LinkCounters {
    std::uint64_t datagramsSent = 0;
    std::uint64_t bytesSent = 0;
    std::uint64_t datagramsReceived = 0;
    std::uint64_t bytesReceived = 0;
};

class Link {
  public:
    virtual ~Link() = default;
    // Sends one datagram of at most MaxMessageBytes; a longer one is not sent.
    virtual void Send(Channel channel, std::span<const std::uint8_t> bytes) = 0;
    // The next datagram that has arrived from the peer; false when none is waiting.
    virtual bool Receive(Datagram& datagram) = 0;
    // False once the peer is gone (it quit or the transport gave up on it).
    virtual bool Connected() const = 0;
    virtual const LinkCounters& Counters() const = 0;
    // Puts what was sent on the wire now rather than at the next receive (a transport that gathers).
    virtual void Flush() {}
};

// Writes `message` and sends it; false when it cannot be written (out of range) and so was not sent.
bool SendMessage(Link& link, Channel channel, const Message& message, std::vector<std::uint8_t>& scratch);

// What one direction of the in-process link does to the datagrams it carries. Percentages are per
// datagram; a reliable datagram is never lost, but each loss it would have had delays it (and every
// reliable datagram after it) by a resend, as a reliable transport does.
struct Impairment {
    int delayMs = 0;
    int jitterMs = 0;  // each datagram's delay is delayMs ± jitterMs, so datagrams may overtake each other
    int lossPercent = 0;
    int duplicatePercent = 0;
    int reorderPercent = 0;  // held back by an extra reorderMs, so later ones overtake it
    int reorderMs = 30;
    int resendMs = 100;  // what each loss costs a reliable datagram
};

class LossyLinkPair;

// One end of a LossyLinkPair.
class LossyEnd final : public Link {
  public:
    void Send(Channel channel, std::span<const std::uint8_t> bytes) override;
    bool Receive(Datagram& datagram) override;
    bool Connected() const override;
    const LinkCounters& Counters() const override { return counters_; }

  private:
    friend class LossyLinkPair;
    LossyLinkPair* pair_ = nullptr;
    int side_ = 0;
    LinkCounters counters_;
};

// Two ends, A and B, joined in process; `toB` impairs what A sends, `toA` what B sends. Datagrams arrive
// when the pair's clock, which only SetNow moves, reaches their time.
class LossyLinkPair {
  public:
    LossyLinkPair(std::uint64_t seed, const Impairment& toB, const Impairment& toA);
    LossyLinkPair(const LossyLinkPair&) = delete;
    LossyLinkPair& operator=(const LossyLinkPair&) = delete;

    Link& A() { return ends_[0]; }
    Link& B() { return ends_[1]; }
    void SetNow(std::int64_t ms) { now_ = ms; }
    std::int64_t Now() const { return now_; }
    // Cuts the link both ways, as when one machine goes away: nothing more arrives, and neither end is
    // connected.
    void Cut() { cut_ = true; }

  private:
    friend class LossyEnd;
    // The datagrams in flight towards one end, by arrival time and then by the order they were sent.
    struct Direction {
        Impairment impairment;
        std::map<std::pair<std::int64_t, std::uint64_t>, Datagram> inFlight;
        std::int64_t lastReliableArrival = 0;
    };
    void Carry(int from, Channel channel, std::span<const std::uint8_t> bytes);
    bool Deliver(int to, Datagram& datagram);
    bool Chance(int percent);

    LossyEnd ends_[2];
    Direction directions_[2];  // [0] towards A, [1] towards B
    simulation::Random random_;
    std::int64_t now_ = 0;
    std::uint64_t sent_ = 0;
    bool cut_ = false;
};

}  // namespace net
