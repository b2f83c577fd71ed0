// The in-process lossy link: datagrams kept in flight by their arrival time on the test's clock.
#include "net/link.h"

#include <algorithm>

namespace net {

// Sends encoded messages over any link, and imitates a bad network in process. What one LossyEnd
// sends goes to Carry, which settles loss, copies and arrival time at once; the datagram then
// waits in a map until the other end's Receive finds the clock has reached it. Both directions
// share one random state, so a repeatable run needs the same order of sends as well as the same
// seed.
bool SendMessage(Link& link, Channel channel, const Message& message, std::vector<std::uint8_t>& scratch) {
    if (!EncodeMessage(message, scratch)) return false;
    link.Send(channel, scratch);
    return true;
}

void LossyEnd::Send(Channel channel, std::span<const std::uint8_t> bytes) {
    if (bytes.size() > MaxMessageBytes) return;
    // Counted before the pair decides, so lost datagrams count as sent.
    ++counters_.datagramsSent;
    counters_.bytesSent += bytes.size();
    pair_->Carry(side_, channel, bytes);
}

bool LossyEnd::Receive(Datagram& datagram) {
    if (!pair_->Deliver(side_, datagram)) return false;
    ++counters_.datagramsReceived;
    counters_.bytesReceived += datagram.bytes.size();
    return true;
}

bool LossyEnd::Connected() const {
    return !pair_->cut_;
}

LossyLinkPair::LossyLinkPair(std::uint64_t seed, const Impairment& toB, const Impairment& toA) {
    simulation::SeedRandom(random_, seed);
    for (int side = 0; side < 2; ++side) {
        ends_[side].pair_ = this;
        ends_[side].side_ = side;
    }
    // Indexed by receiving end, hence the crossing: what A sends uses directions_[1].
    directions_[0].impairment = toA;
    directions_[1].impairment = toB;
}

bool LossyLinkPair::Chance(int percent) {
    // At 0 percent nothing is drawn, so turning an impairment on shifts every later draw.
    return percent > 0 && simulation::DrawRandom(random_, 99) < percent;
}

void LossyLinkPair::Carry(int from, Channel channel, std::span<const std::uint8_t> bytes) {
    if (cut_) return;
    Direction& way = directions_[1 - from];
    const Impairment& impairment = way.impairment;
    auto delay = [&] {
        const int jitter =
            impairment.jitterMs > 0
                ? simulation::DrawRandom(random_, 2 * impairment.jitterMs) - impairment.jitterMs
                : 0;
        return std::max(0, impairment.delayMs + jitter);
    };
    Datagram datagram{channel, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
    if (channel == Channel::Reliable) {
        std::int64_t arrival = now_ + delay();
        while (Chance(impairment.lossPercent)) arrival += impairment.resendMs;
        // Keeps the order: if one datagram is due at 250 after resends, a later one due at 60
        // waits until 250 too, and sent_ then breaks the tie.
        arrival = std::max(arrival, way.lastReliableArrival);
        way.lastReliableArrival = arrival;
        way.inFlight.emplace(std::make_pair(arrival, sent_++), std::move(datagram));
        return;
    }
    const int copies = Chance(impairment.duplicatePercent) ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
        // Each copy is lost or delayed on its own.
        if (Chance(impairment.lossPercent)) continue;
        std::int64_t arrival = now_ + delay();
        if (Chance(impairment.reorderPercent)) arrival += impairment.reorderMs;
        way.inFlight.emplace(std::make_pair(arrival, sent_++), datagram);
    }
}

bool LossyLinkPair::Deliver(int to, Datagram& datagram) {
    if (cut_) return false;
    auto& inFlight = directions_[to].inFlight;
    // The map is sorted by arrival, so if the first is not due, none is.
    if (inFlight.empty() || inFlight.begin()->first.first > now_) return false;
    datagram = std::move(inFlight.begin()->second);
    inFlight.erase(inFlight.begin());
    return true;
}

}  // namespace net
