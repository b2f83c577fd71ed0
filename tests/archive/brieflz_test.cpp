// Tests of the BriefLZ block codec: hand-made streams, round trips at every level and damaged streams.
#include "archive/brieflz.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "test_support.h"

namespace archive {
namespace {

using archive_test::Bytes;
using archive_test::StreamBuilder;

// Checks the packer and the decoder against hand-made streams, against a slow reference decoder
// and against each other. Most tests go through Decode, which runs DepackBlock and MeasureBlock on
// the same stream and demands that they agree. StreamBuilder writes a stream together with the
// output it stands for, so decoder tests do not depend on the packer. Random data and damage come
// from fixed seeds, so a failure can be repeated.
struct Decoded {
    DepackResult result;
    Bytes output;
};

Decoded Decode(const Bytes& stream, std::size_t size) {
    Decoded d;
    // The filler makes bytes the decoder failed to write show up; a zeroed buffer would hide them
    // in the all-zero samples.
    d.output.assign(size, 0xEE);
    d.result = DepackBlock(stream, d.output);
    // Checking without output must reach the same verdict at the same place.
    const DepackResult measured = MeasureBlock(stream, size);
    EXPECT_EQ(measured.ok, d.result.ok);
    if (measured.ok && d.result.ok) {
        EXPECT_EQ(measured.consumed, d.result.consumed);
        EXPECT_EQ(measured.unusedTagBits, d.result.unusedTagBits);
    }
    return d;
}

TEST(BriefLzDepack, FixedStreams) {
    // "aaaaaaaaaa": one literal, then a match of length 9 at offset 1: tag bits 1 1110 00.
    const Bytes runStream = {0x61, 0x00, 0xF0, 0x00};
    // The tag word is stored low byte first, so 00 F0 reads as 0xF000. Its first 1 says match,
    // 1110 is the gamma code 7 for length 7 + 2 = 9, and 00 is the code 2 for a high offset part
    // of 0. The last byte 0 makes the offset 0 + 1. Seven of 16 bits are used, which leaves 9.
    Decoded run = Decode(runStream, 10);
    ASSERT_TRUE(run.result.ok);
    EXPECT_EQ(run.output, Bytes(10, 0x61));
    EXPECT_EQ(run.result.consumed, 4u);
    EXPECT_EQ(run.result.unusedTagBits, 9u);

    // "abc": three literals; the tag word sits between the first and the second.
    const Bytes literalStream = {0x61, 0x00, 0x00, 0x62, 0x63};
    Decoded literals = Decode(literalStream, 3);
    ASSERT_TRUE(literals.result.ok);
    EXPECT_EQ(literals.output, archive_test::FromText("abc"));
    EXPECT_EQ(literals.result.consumed, 5u);

    // A single byte needs no tag word at all.
    Decoded single = Decode({0x7F}, 1);
    ASSERT_TRUE(single.result.ok);
    EXPECT_EQ(single.output, Bytes{0x7F});
    EXPECT_EQ(single.result.consumed, 1u);
    EXPECT_EQ(single.result.unusedTagBits, 0u);

    // Trailing bytes after the block are not touched.
    Bytes withTail = runStream;
    withTail.insert(withTail.end(), {0x12, 0x34});
    EXPECT_EQ(Decode(withTail, 10).result.consumed, 4u);
}

TEST(BriefLzDepack, HandMadeCorners) {
    struct Case {
        const char* what;
        std::function<void(StreamBuilder&)> build;
    };
    const Case cases[] = {
        {"literals only, several tag words",
         [](StreamBuilder& b) {
             // The first literal of a block has no flag, and the builder's constructor has already
             // written it. These 70 therefore need 70 flag bits, which spread over five tag words.
             for (int i = 0; i < 70; ++i) b.Literal(static_cast<std::uint8_t>(i * 7));
         }},
        {"offset 1 runs of many lengths",
         [](StreamBuilder& b) {
             // The lengths start at 4, the shortest a match can have, and go on around powers of
             // two, where the gamma code grows. The literal before each match changes the byte
             // being repeated.
             for (std::uint64_t length : {4u, 5u, 6u, 7u, 8u, 9u, 15u, 16u, 17u, 255u, 256u, 257u, 4099u}) {
                 b.Literal(static_cast<std::uint8_t>(length)).Match(length, 1);
             }
         }},
        {"overlapping copies with short periods",
         [](StreamBuilder& b) {
             b.Literal(2).Literal(3);
             // Each length is more than three times its offset, so the copy reads bytes it has
             // just written: offset 4 with length 13 gives three full periods and one byte more.
             for (std::uint64_t offset = 2; offset <= 9; ++offset) b.Match(3 * offset + 1, offset).Literal(9);
         }},
        {"matches whose codes cross tag words at every bit position",
         [](StreamBuilder& b) {
             // Puts 41 bytes in place first, so the offsets up to 32 below are all valid.
             for (int i = 0; i < 40; ++i) b.Literal(static_cast<std::uint8_t>(i));
             for (int shift = 0; shift < 32; ++shift) {
                 // The changing number of literals, 0 to 4, moves the bit at which the next match
                 // starts, while the match codes grow with `shift`.
                 for (int i = 0; i < shift % 5; ++i) b.Literal(static_cast<std::uint8_t>(shift + i));
                 b.Match(4 + static_cast<std::uint64_t>(shift) * 37, 1 + static_cast<std::uint64_t>(shift));
             }
         }},
        {"long gamma codes for length and offset",
         [](StreamBuilder& b) {
             for (int i = 0; i < 300; ++i) b.Literal(static_cast<std::uint8_t>(i * 13 + 1));
             b.Match(70000, 300);       // a 16-bit length code: 32 tag bits
             // The output holds 1 + 300 + 70000 = 70301 bytes here, so this offset reaches back to
             // the second byte. The next match does the same from a point 1048576 bytes further
             // on.
             b.Match(1u << 20, 70300);  // offset code 276
             b.Match(40, 300 + 70000 + (1u << 20));
         }},
    };
    for (const Case& c : cases) {
        StreamBuilder builder(0xA5);
        c.build(builder);
        const Bytes stream = builder.Finish();
        const Bytes& expected = builder.Output();
        Decoded d = Decode(stream, expected.size());
        ASSERT_TRUE(d.result.ok) << c.what;
        EXPECT_EQ(d.output, expected) << c.what;
        EXPECT_EQ(d.result.consumed, stream.size()) << c.what;
    }
}

TEST(BriefLzDepack, DelimiterOfNewerPackersIsNotConsumed) {
    // 17 literals fill the first tag word exactly; the delimiter bit then needs a fresh word 0x00 0x80.
    StreamBuilder full(1);
    for (int i = 2; i <= 17; ++i) full.Literal(static_cast<std::uint8_t>(i));
    ASSERT_EQ(full.FreeBits(), 0u);
    const Bytes stream = full.Finish(true);
    ASSERT_EQ(stream.size(), 21u);
    EXPECT_EQ(stream[19], 0x00);
    EXPECT_EQ(stream[20], 0x80);
    Decoded d = Decode(stream, 17);
    ASSERT_TRUE(d.result.ok);
    // 17 literal bytes and one tag word make 19. The decoder stops when the output is full and
    // does not ask for the delimiter bit.
    EXPECT_EQ(d.result.consumed, 19u);
    EXPECT_EQ(d.result.unusedTagBits, 0u);

    // With room left in the tag word the delimiter costs nothing.
    StreamBuilder room(1);
    room.Literal(2).Literal(3);
    const Bytes short_ = room.Finish(true);
    Decoded s = Decode(short_, 3);
    ASSERT_TRUE(s.result.ok);
    EXPECT_EQ(s.result.consumed, short_.size());
}

TEST(BriefLzDepack, BrokenStreamsFail) {
    StreamBuilder good(0x10);
    for (int i = 0; i < 20; ++i) good.Literal(static_cast<std::uint8_t>(i));
    // Ending on a literal makes the stream's last byte one the decoder needs, so even a cut of a
    // single byte has to fail.
    good.Match(30, 7).Match(5, 21).Literal(1);
    const Bytes stream = good.Finish();
    const std::size_t size = good.Output().size();

    // Every cut short version is missing a byte the decoder must read.
    for (std::size_t cut = 0; cut < stream.size(); ++cut) {
        const Bytes prefix(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(Decode(prefix, size).result.ok) << "cut at " << cut;
    }

    struct Case {
        const char* what;
        Bytes stream;
        std::size_t size;
    };
    // In the first case offset 3 points before the two bytes written, while length 4 would still
    // fit into 7. In the second the offset is valid, but 2 + 8 = 10 passes the size of 9.
    const Case cases[] = {
        {"offset before the block start", StreamBuilder(1).Literal(2).Match(4, 3).Finish(), 7},
        {"match longer than the block", StreamBuilder(1).Literal(2).Match(8, 1).Finish(), 9},
        {"all ones: an endless gamma code", Bytes(64, 0xFF), 100},
        {"huge offset code", StreamBuilder(1).Literal(2).Match(4, std::uint64_t{1} << 40).Finish(), 7},
        {"huge length code", StreamBuilder(1).Literal(2).Match(std::uint64_t{1} << 61, 1).Finish(), 1000},
        {"empty source", Bytes{}, 1},
    };
    for (const Case& c : cases) EXPECT_FALSE(Decode(c.stream, c.size).result.ok) << c.what;

    // Nothing to produce: nothing read, whatever the source.
    EXPECT_TRUE(Decode(Bytes{}, 0).result.ok);
}

TEST(BriefLzDepack, FlippedBitsNeverEscapeTheBuffers) {
    const Bytes input = archive_test::TextBytes(3000, 5);
    const Bytes stream = PackBlock(input, 8).bytes;
    for (std::size_t i = 0; i < stream.size(); ++i) {
        for (unsigned bit : {0u, 3u, 7u}) {
            Bytes damaged = stream;
            damaged[i] ^= static_cast<std::uint8_t>(1u << bit);
            const Decoded d = Decode(damaged, input.size());
            // A damaged stream may still decode, for example when the flip only changed a literal,
            // so success is allowed and only the reading position is checked. Decode still
            // requires both decoders to agree.
            if (d.result.ok) {
                EXPECT_LE(d.result.consumed, damaged.size());
            }
        }
    }
}

// The decoder as the format describes it, one bit at a time, with every bound checked: the yardstick for
// the fast decoder on streams of any shape.
Decoded ReferenceDecode(const Bytes& stream, std::size_t size) {
    Decoded d;
    d.output.reserve(size);
    // Must come before the first literal, which is read without a flag and would fail on an empty
    // stream.
    if (size == 0) {
        d.result.ok = true;
        return d;
    }
    std::size_t in = 0;
    unsigned tag = 0;
    unsigned bitsLeft = 0;
    bool broken = false;
    auto bit = [&]() -> unsigned {
        if (bitsLeft == 0) {
            // `in` never passes the stream's size, because both readers test before they advance,
            // so the subtraction cannot wrap.
            if (stream.size() - in < 2) {
                broken = true;
                return 0;
            }
            tag = stream[in] | stream[in + 1] << 8;
            in += 2;
            bitsLeft = 16;
        }
        --bitsLeft;
        // Bits are taken from the top of the word downwards.
        return (tag >> bitsLeft) & 1u;
    };
    // Starts from an implied 1, then reads pairs of a value bit and a bit that says whether
    // another pair follows: 1 1 1 0 gives 3, then 7, and stops. The smallest result is 2.
    auto gamma = [&]() -> std::uint64_t {
        std::uint64_t v = 1;
        do {
            v = (v << 1) | bit();
            // Ends a code that goes on and on well before the shift could push bits out of 64.
            if (v > (std::uint64_t{1} << 40)) broken = true;
        } while (!broken && bit());
        return v;
    };
    auto byte = [&]() -> std::uint8_t {
        if (in >= stream.size()) {
            broken = true;
            return 0;
        }
        return stream[in++];
    };
    d.output.push_back(byte());
    while (!broken && d.output.size() < size) {
        if (bit() == 0) {
            const std::uint8_t b = byte();
            if (!broken) d.output.push_back(b);
            continue;
        }
        const std::uint64_t length = gamma() + 2;
        // The code is at least 2, even when the stream has run out, so this cannot wrap below
        // zero.
        const std::uint64_t high = gamma() - 2;
        // The low byte follows both codes in the stream, so the reads must keep this order. Code
        // 276 with low byte 155 gives 274 * 256 + 155 + 1 = 70300.
        const std::uint64_t offset = (high << 8) + byte() + 1;
        if (broken || offset > d.output.size() || length > size - d.output.size()) {
            broken = true;
            break;
        }
        // The output grows with each byte, so the source moves along with it and may run into
        // bytes this same match wrote; offset 1 repeats the last byte.
        for (std::uint64_t i = 0; i < length; ++i) d.output.push_back(d.output[d.output.size() - offset]);
    }
    d.result.ok = !broken;
    d.result.consumed = in;
    d.result.unusedTagBits = bitsLeft;
    return d;
}

TEST(BriefLzDepack, AgreesWithABitByBitDecoder) {
    std::mt19937 random(99);
    std::vector<Bytes> streams;
    for (int level : {0, 4, 8}) {
        for (std::uint32_t seed = 0; seed < 4; ++seed) {
            streams.push_back(PackBlock(archive_test::TextBytes(4000 + seed * 999, seed), level).bytes);
            streams.push_back(PackBlock(archive_test::RunBytes(3000 + seed * 77, seed), level).bytes);
        }
    }
    // Taken before the loop below appends to the same vector; testing against streams.size() would
    // never end.
    const std::size_t packedCount = streams.size();
    for (std::size_t i = 0; i < packedCount; ++i) {
        for (int flips = 0; flips < 30; ++flips) {
            Bytes damaged = streams[i];
            damaged[random() % damaged.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
            streams.push_back(damaged);
        }
    }
    for (int i = 0; i < 300; ++i) streams.push_back(archive_test::RandomBytes(1 + random() % 200, random()));

    for (const Bytes& stream : streams) {
        // The sizes are chosen without regard to what a stream was packed from, so decoding also
        // stops in the middle of a block. It then succeeds only if a literal or match ends exactly
        // at that size.
        for (std::size_t size : {std::size_t{1}, std::size_t{37}, std::size_t{3500}, std::size_t{6000}}) {
            const Decoded expected = ReferenceDecode(stream, size);
            const Decoded got = Decode(stream, size);
            ASSERT_EQ(got.result.ok, expected.result.ok) << "size " << size;
            // For a stream both reject, only the verdict has to match, not the partial output or
            // the position.
            if (!expected.result.ok) continue;
            ASSERT_EQ(got.output, expected.output);
            ASSERT_EQ(got.result.consumed, expected.result.consumed);
            ASSERT_EQ(got.result.unusedTagBits, expected.result.unusedTagBits);
        }
    }
}

struct Sample {
    const char* kind;
    Bytes bytes;
};

std::vector<Sample> Samples(std::size_t size) {
    Bytes mixed = archive_test::TextBytes(size / 2, 3);
    // Takes what the halving leaves over, so the sample has the full size for odd sizes too: size
    // 1 is no text and one byte of noise.
    const Bytes noise = archive_test::RandomBytes(size - size / 2, 4);
    mixed.insert(mixed.end(), noise.begin(), noise.end());
    return {
        {"random", archive_test::RandomBytes(size, 1)},
        {"runs", archive_test::RunBytes(size, 2)},
        {"text", archive_test::TextBytes(size, 3)},
        {"zeros", Bytes(size, 0)},
        {"text then noise", mixed},
    };
}

TEST(BriefLzPack, RoundTripsAtEveryLevel) {
    // The small sizes lie around the shortest match of 4, and 8191 to 8193 lie around the block
    // size of level 0.
    for (std::size_t size : {1u, 2u, 3u, 4u, 5u, 17u, 100u, 8191u, 8192u, 8193u, 70000u}) {
        for (const Sample& sample : Samples(size)) {
            for (int level = kFastestLevel; level <= kBestLevel; ++level) {
                const PackedBlock packed = PackBlock(sample.bytes, level);
                const Decoded d = Decode(packed.bytes, sample.bytes.size());
                ASSERT_TRUE(d.result.ok) << sample.kind << " size " << size << " level " << level;
                EXPECT_EQ(d.output, sample.bytes) << sample.kind << " size " << size << " level " << level;
                // No delimiter: decoding consumes the whole block, and the reported tag state is the
                // packer's.
                EXPECT_EQ(d.result.consumed, packed.bytes.size());
                EXPECT_EQ(d.result.unusedTagBits, packed.unusedTagBits);
            }
        }
    }
    EXPECT_TRUE(PackBlock({}, 8).bytes.empty());
}

TEST(BriefLzPack, LiteralTailRoundTrips) {
    const Bytes input = archive_test::TextBytes(5000, 9);
    // 4999 leaves one byte before the tail and 6000 is longer than the whole input of 5000; both
    // must still decode to the input.
    for (std::size_t tail : {1u, 2u, 3u, 5u, 16u, 4999u, 6000u}) {
        const PackedBlock packed = PackBlockWithLiteralTail(input, 6, tail);
        const Decoded d = Decode(packed.bytes, input.size());
        ASSERT_TRUE(d.result.ok) << tail;
        EXPECT_EQ(d.output, input) << tail;
    }
}

TEST(BriefLzPack, HigherLevelsPackSmaller) {
    Bytes text = archive_test::TextBytes(200000, 11);
    const std::size_t fast = PackBlock(text, 0).bytes.size();
    const std::size_t lazy = PackBlock(text, 4).bytes.size();
    const std::size_t best = PackBlock(text, 8).bytes.size();
    EXPECT_LT(best, lazy);
    EXPECT_LT(lazy, fast);
    EXPECT_LT(fast, text.size() / 2);
    // Incompressible input grows by a tag bit per byte at most.
    const Bytes noise = archive_test::RandomBytes(100000, 12);
    // One flag bit per literal adds an eighth, and the 2 allows for a last tag word that is only
    // partly used: 100000 + 12500 + 2 = 112502.
    EXPECT_LE(PackBlock(noise, 8).bytes.size(), noise.size() + noise.size() / 8 + 2);
}

TEST(BriefLzPack, BlockSizesFollowTheLevelTable) {
    const std::uint64_t expected[] = {8192, 32768, 65536, 98304, 131072, 262144, 524288, 786432, 1048576};
    for (int level = 0; level <= 8; ++level) EXPECT_EQ(BlockSizeForLevel(level), expected[level]);
    // A level above 8 gets the size of level 8.
    EXPECT_EQ(BlockSizeForLevel(12), 1048576u);
}

}  // namespace
}  // namespace archive
