// The in-process lossy link: each direction delays, loses, duplicates and reorders as told and no more,
// the reliable channel delivers everything once and in order, the same seed gives the same run, and a cut
// link carries nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "net/connection.h"
#include "net/link.h"

namespace {

using net::Channel;
using net::Datagram;
using net::Impairment;
using net::LossyLinkPair;

// What arrived at one end when 10 000 numbered datagrams were sent, one a millisecond.
struct Arrivals {
    std::vector<std::uint32_t> numbers;  // in the order they arrived
    std::vector<std::int64_t> delays;
};

std::vector<std::uint8_t> Numbered(std::uint32_t number) {
    return {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
            static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)};
}

std::uint32_t NumberOf(const Datagram& datagram) {
    std::uint32_t number = 0;
    for (int i = 0; i < 4; ++i) number |= static_cast<std::uint32_t>(datagram.bytes.at(i)) << (8 * i);
    return number;
}

Arrivals SendMany(LossyLinkPair& pair, Channel channel, int count) {
    Arrivals arrivals;
    Datagram datagram;
    for (std::int64_t now = 0; now < count + 2000; ++now) {
        pair.SetNow(now);
        if (now < count) pair.A().Send(channel, Numbered(static_cast<std::uint32_t>(now)));
        while (pair.B().Receive(datagram)) {
            EXPECT_EQ(datagram.channel, channel);
            arrivals.numbers.push_back(NumberOf(datagram));
            arrivals.delays.push_back(now - NumberOf(datagram));
        }
    }
    return arrivals;
}

TEST(LossyLink, EachDirectionImpairsAsTold) {
    const Impairment toB{
        .delayMs = 50, .jitterMs = 10, .lossPercent = 10, .duplicatePercent = 5, .reorderPercent = 3};
    LossyLinkPair pair(7, toB, Impairment{});
    const int count = 10000;
    const Arrivals arrivals = SendMany(pair, Channel::Unreliable, count);
    std::set<std::uint32_t> distinct(arrivals.numbers.begin(), arrivals.numbers.end());
    const int lost = count - static_cast<int>(distinct.size());
    const int duplicates = static_cast<int>(arrivals.numbers.size() - distinct.size());
    int overtaken = 0;
    for (std::size_t i = 1; i < arrivals.numbers.size(); ++i)
        overtaken += arrivals.numbers[i] < arrivals.numbers[i - 1];
    // 10 % of each copy is lost (a datagram is lost only when every copy is), 5 % come twice.
    EXPECT_NEAR(lost, count * 10 / 100, count / 100);
    EXPECT_NEAR(duplicates, count * 5 * 90 / 100 / 100, count / 100);
    EXPECT_GT(overtaken, count / 20);
    for (std::int64_t delay : arrivals.delays) {
        ASSERT_GE(delay, 40);
        ASSERT_LE(delay, 60 + toB.reorderMs);
    }
    // The other direction was told nothing: it delivers everything at once, in order.
    Datagram datagram;
    for (std::uint32_t n = 0; n < 100; ++n) pair.B().Send(Channel::Unreliable, Numbered(n));
    for (std::uint32_t n = 0; n < 100; ++n) {
        ASSERT_TRUE(pair.A().Receive(datagram));
        EXPECT_EQ(NumberOf(datagram), n);
    }
    EXPECT_FALSE(pair.A().Receive(datagram));
    EXPECT_EQ(pair.A().Counters().datagramsReceived, 100u);
    EXPECT_EQ(pair.B().Counters().datagramsSent, 100u);
    EXPECT_EQ(pair.B().Counters().bytesSent, 400u);
}

TEST(LossyLink, TheReliableChannelDeliversEverythingOnceInOrder) {
    const Impairment bad{
        .delayMs = 75, .jitterMs = 20, .lossPercent = 20, .duplicatePercent = 10, .reorderPercent = 10};
    LossyLinkPair pair(11, bad, bad);
    const Arrivals arrivals = SendMany(pair, Channel::Reliable, 2000);
    ASSERT_EQ(arrivals.numbers.size(), 2000u);
    for (std::uint32_t n = 0; n < 2000; ++n) ASSERT_EQ(arrivals.numbers[n], n);
}

TEST(LossyLink, TheSameSeedGivesTheSameRunAndACutLinkCarriesNothing) {
    const Impairment bad{
        .delayMs = 30, .jitterMs = 30, .lossPercent = 30, .duplicatePercent = 30, .reorderPercent = 30};
    LossyLinkPair first(5, bad, bad);
    LossyLinkPair second(5, bad, bad);
    LossyLinkPair other(6, bad, bad);
    const Arrivals a = SendMany(first, Channel::Unreliable, 1000);
    EXPECT_EQ(a.numbers, SendMany(second, Channel::Unreliable, 1000).numbers);
    EXPECT_NE(a.numbers, SendMany(other, Channel::Unreliable, 1000).numbers);

    LossyLinkPair pair(1, Impairment{.delayMs = 10}, Impairment{});
    pair.A().Send(Channel::Reliable, Numbered(1));
    EXPECT_TRUE(pair.A().Connected());
    pair.Cut();
    pair.SetNow(100);
    Datagram datagram;
    EXPECT_FALSE(pair.B().Receive(datagram));
    EXPECT_FALSE(pair.A().Connected());
    EXPECT_FALSE(pair.B().Connected());
}

}  // namespace

namespace {

// The connection over the link: pings measure the round trip, the inputs' sequence numbers the loss, a
// datagram that does not parse is dropped and counted, and a flood of unread messages is bounded.
TEST(Connection, RoundTripLossAndWhatIsDropped) {
    const net::Impairment toB{.delayMs = 40, .lossPercent = 20};
    const net::Impairment toA{.delayMs = 60};
    LossyLinkPair pair(3, toB, toA);
    net::Connection a;
    net::Connection b;
    net::StartConnection(a, pair.A(), 0);
    net::StartConnection(b, pair.B(), 0);
    for (std::int64_t now = 0; now < 20000; now += 16) {
        pair.SetNow(now);
        net::SendInputs(a, net::Inputs{1, 0, 0, {0}, -1, 0, 0});
        net::PollConnection(a, now);
        net::PollConnection(b, now);
        b.inbox.clear();
        a.inbox.clear();
    }
    // The pings that a lost datagram took with it are simply not answered.
    EXPECT_NEAR(a.figures.roundTripMs, 100, 20);
    EXPECT_NEAR(net::LossPerHundred(b.figures), 20, 3);
    EXPECT_EQ(net::LossPerHundred(a.figures), 0);
    EXPECT_GT(b.lastHeardMs, 19900);

    pair.A().Send(Channel::Unreliable, std::vector<std::uint8_t>{0xEE, 1, 2});
    for (int i = 0; i < 1000; ++i) net::SendReliable(a, net::Pause{});
    pair.SetNow(30000);
    net::PollConnection(b, 30000);
    EXPECT_GE(b.figures.dropped, 1u + 1000u - net::MaxInboxMessages);
    EXPECT_EQ(b.inbox.size(), net::MaxInboxMessages);
}

}  // namespace
