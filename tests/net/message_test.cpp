// The online messages' byte form: every kind comes back as it was sent, and a datagram that is cut short,
// too long, of no kind or out of range is refused whole; the handshake's answers and what they tell.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "net/handshake.h"
#include "net/message.h"
#include "simulation/computer_pilot.h"

namespace {

using namespace net;

std::vector<Message> EveryKind() {
    return {
        Hello{ProtocolVersion, "1.1.0.0", 0x0123456789abcdefull},
        Welcome{0xfeedfacecafebeefull, 9, 4},
        Refusal{RefusalReason::DataPack, "00000000deadbeef"},
        Inputs{7, 0xfffffff0u, 1234, {0x00, 0x3f, 0x15, 0x2a}, 1230, 1240, -3},
        StateChecksum{2, 3600, 0x8000000000000001ull},
        net::Setup{5, 2},
        Pilot{10, simulation::PilotKindCount - 1},
        Ready{9},
        Rematch{},
        Pause{},
        Resume{},
        Pause{0xffffffffu},
        Resume{0xfffffffeu},
        Quit{},
        Ping{42, 1000},
        Pong{42, 1000},
    };
}

std::vector<std::uint8_t> Encode(const Message& message) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(EncodeMessage(message, bytes));
    return bytes;
}

TEST(NetMessage, EveryKindComesBackAsSentAndNothingShorterOrLongerParses) {
    for (const Message& sent : EveryKind()) {
        SCOPED_TRACE(sent.index());
        std::vector<std::uint8_t> bytes = Encode(sent);
        ASSERT_FALSE(bytes.empty());
        EXPECT_LE(bytes.size(), MaxMessageBytes);
        Message read;
        ASSERT_TRUE(DecodeMessage(bytes, read));
        ASSERT_EQ(read.index(), sent.index());
        std::vector<std::uint8_t> again;
        ASSERT_TRUE(EncodeMessage(read, again));
        EXPECT_EQ(again, bytes);
        // Every cut is refused, and so is one byte too many; the message read before stays as it was.
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            Message untouched = Quit{};
            EXPECT_FALSE(DecodeMessage(std::span(bytes.data(), size), untouched)) << size;
            EXPECT_TRUE(std::holds_alternative<Quit>(untouched));
        }
        bytes.push_back(0);
        EXPECT_FALSE(DecodeMessage(bytes, read));
    }
}

TEST(NetMessage, FieldsOutOfRangeAreNeitherWrittenNorRead) {
    const std::vector<Message> bad = {
        Hello{ProtocolVersion, std::string(MaxVersionText + 1, '1'), 0},
        Hello{ProtocolVersion, "1.1\n", 0},
        Welcome{1, 4, 1},
        Welcome{1, 3, 5},
        Welcome{1, 3, 0},
        Refusal{static_cast<RefusalReason>(9), ""},
        Inputs{0, 0, 0, {}, -1, 0, 0},
        Inputs{0, 0, 0, std::vector<PackedInput>(MaxInputsPerMessage + 1, 0), -1, 0, 0},
        Inputs{0, 0, 0, {0x40}, -1, 0, 0},
        Inputs{0, 0, -1, {0}, -1, 0, 0},
        Inputs{0, 0, 0, {0}, -2, 0, 0},
        StateChecksum{0, -1, 0},
        net::Setup{2, 1},
        Pilot{0, 0},
        Pilot{11, 0},
        Pause{2},
        Resume{1},
        Resume{0},
        Pilot{1, simulation::PilotKindCount},
    };
    for (const Message& message : bad) {
        SCOPED_TRACE(message.index());
        std::vector<std::uint8_t> bytes = {1, 2, 3};
        EXPECT_FALSE(EncodeMessage(message, bytes));
        EXPECT_TRUE(bytes.empty());
    }
    // The same faults made by hand in the bytes of good messages are refused on reading.
    auto patched = [](const Message& good, std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> bytes = Encode(good);
        bytes.at(at) = value;
        Message read;
        return DecodeMessage(bytes, read);
    };
    EXPECT_FALSE(patched(Welcome{1, 3, 1}, 9, 4));                    // rounds
    EXPECT_FALSE(patched(Welcome{1, 3, 1}, 10, 0));                   // minutes
    EXPECT_FALSE(patched(Hello{1, "abc", 0}, 4, 0x7f));               // a version text not printable
    EXPECT_FALSE(patched(Hello{1, "abc", 0}, 3, 200));                // a text longer than its bytes
    EXPECT_FALSE(patched(Inputs{0, 0, 0, {1}, -1, 0, 0}, 10, 0));     // no inputs
    EXPECT_FALSE(patched(Inputs{0, 0, 0, {1}, -1, 0, 0}, 10, 65));    // more inputs than allowed
    EXPECT_FALSE(patched(Inputs{0, 0, 0, {1}, -1, 0, 0}, 11, 0x80));  // an input bit that is no control
    EXPECT_FALSE(patched(Pilot{1, 0}, 1, 0));
    EXPECT_FALSE(patched(Refusal{RefusalReason::Busy, ""}, 1, 0));
    EXPECT_TRUE(patched(Welcome{1, 3, 1}, 9, 9));
    // No kind 0 and none past the last; nothing longer than the limit even before its kind is read.
    Message read;
    EXPECT_FALSE(DecodeMessage(std::vector<std::uint8_t>{0}, read));
    EXPECT_FALSE(DecodeMessage(std::vector<std::uint8_t>{15}, read));
    EXPECT_FALSE(DecodeMessage(std::vector<std::uint8_t>{255}, read));
    std::vector<std::uint8_t> huge(MaxMessageBytes + 1, 0);
    huge[0] = 12;
    EXPECT_FALSE(DecodeMessage(huge, read));
}

TEST(NetHandshake, TheHostRefusesWhatDiffersAndNamesBothSides) {
    const Hello host{ProtocolVersion, "1.1.0.0", 0xabc};
    const Welcome settings{77, 5, 2};
    struct Case {
        Hello peer;
        bool busy;
        bool welcomed;
        const char* told;
    };
    const Case cases[] = {
        {host, false, true, ""},
        {host, true, false, "the host is already playing with someone else"},
        {Hello{3, "1.1.0.0", 0xabc}, false, false, "network protocol differs: host 2, here 3"},
        {Hello{ProtocolVersion, "1.2.0.0", 0xabc}, false, false,
         "game version differs: host 1.1.0.0, here 1.2.0.0"},
        {Hello{ProtocolVersion, "1.1.0.0", 0xabd}, false, false,
         "data pack differs: host 0000000000000abc, here 0000000000000abd"},
        // Busy comes before any other difference: the busy host tells nobody about its own versions.
        {Hello{3, "9", 1}, true, false, "the host is already playing with someone else"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        // The answer goes through its bytes, as it would across the network.
        Message answer;
        ASSERT_TRUE(DecodeMessage(Encode(AnswerHello(host, c.peer, c.busy, settings)), answer));
        JoinAnswer joined;
        ASSERT_TRUE(ReadAnswer(answer, c.peer, joined));
        EXPECT_EQ(joined.welcomed, c.welcomed);
        EXPECT_EQ(joined.refusal, c.told);
        if (c.welcomed) {
            EXPECT_EQ(joined.welcome.seed, 77u);
            EXPECT_EQ(joined.welcome.rounds, 5);
            EXPECT_EQ(joined.welcome.minutes, 2);
        }
    }
    JoinAnswer joined;
    EXPECT_FALSE(ReadAnswer(Ping{}, host, joined));
}

}  // namespace
