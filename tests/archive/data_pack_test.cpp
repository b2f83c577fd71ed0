// Tests of the data pack reader and writer: the format's edge cases, damaged archives and block containers.
#include "archive/data_pack.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "archive/brieflz.h"
#include "test_support.h"

namespace archive {
namespace {

using archive_test::Bytes;
using archive_test::FromText;
using archive_test::StreamBuilder;
namespace fs = std::filesystem;

// Stands for 2^64 - 1, the largest value a 64-bit header field can hold. The damage tests use it
// as a size and as a buffer capacity.
constexpr std::uint64_t kMax64 = std::numeric_limits<std::uint64_t>::max();

// Writes the low byte first, as the size fields of the entry and container headers need. 300 =
// 0x012C comes out as 2C 01 followed by six zero bytes.
void Append64(Bytes& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Archives written byte by byte, so headers can say anything.
class RawArchive {
  public:
    // Version 1 gives the signature "1zlp", and every other number gives "2zlp". The version is
    // kept because Entry must pad version 1 headers.
    explicit RawArchive(int version = 2) : version_(version) {
        bytes_ = FromText(version == 1 ? "1zlp" : "2zlp");
    }

    // Appends one header, name and data without comparing them, so the sizes and the name length
    // may contradict the bytes that follow. The fixed part is 8 + 8 + 2 = 18 bytes in version 2
    // and 24 in version 1. Returning the archive lets calls be chained.
    RawArchive& Entry(std::string_view name, const Bytes& data, std::uint64_t unpacked, std::uint64_t stored,
                      std::uint16_t nameLength, std::uint8_t padding = 0) {
        Append64(bytes_, unpacked);
        Append64(bytes_, stored);
        bytes_.push_back(static_cast<std::uint8_t>(nameLength & 0xFF));
        bytes_.push_back(static_cast<std::uint8_t>(nameLength >> 8));
        // The six extra bytes widen the 2-byte name length to the 8-byte field of version 1. A
        // value other than zero shows whether a reader wrongly uses them.
        if (version_ == 1) bytes_.insert(bytes_.end(), 6, padding);
        bytes_.insert(bytes_.end(), name.begin(), name.end());
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        return *this;
    }

    // Equal unpacked and stored sizes are how an entry says that its bytes are kept unchanged, so
    // the reader copies them without looking for a container.
    RawArchive& Stored(std::string_view name, const Bytes& data) {
        return Entry(name, data, data.size(), data.size(), static_cast<std::uint16_t>(name.size()));
    }

    // The container must differ in length from `unpacked`. With equal sizes the entry would count
    // as stored unchanged and the container itself would be returned.
    RawArchive& Packed(std::string_view name, const Bytes& container, std::uint64_t unpacked) {
        return Entry(name, container, unpacked, container.size(), static_cast<std::uint16_t>(name.size()));
    }

    // Adds loose bytes after the last entry, for instance the start of a header that never
    // finishes.
    RawArchive& Tail(const Bytes& bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }

    const Bytes& Bytes_() const { return bytes_; }

  private:
    int version_;
    Bytes bytes_;
};

// Builds a 24-byte header (4 signature, 4 undefined, 8 unpacked size, 8 block size) and joins the
// blocks right behind it. No block length is written, so a reader learns where a block ends only
// by decoding it. The arguments are not checked, which lets tests declare sizes that do not match
// the blocks.
Bytes Container(std::uint64_t unpacked, std::uint64_t blockSize, const std::vector<Bytes>& blocks) {
    Bytes out = FromText("1zlb");
    out.insert(out.end(), {0xDE, 0xAD, 0xBE, 0xEF});  // undefined field: any value
    Append64(out, unpacked);
    Append64(out, blockSize);
    for (const Bytes& block : blocks) out.insert(out.end(), block.begin(), block.end());
    return out;
}

// Gives each test its own folder and helpers that turn bytes into archive files on disk, because
// OpenDataPack takes a path.
class DataPackTest : public ::testing::Test {
  protected:
    // Without a name, each call replaces the same pack.data. A test that keeps one archive open
    // while saving others has to pass a different name.
    std::string Save(const Bytes& bytes, std::string_view name = "pack.data") {
        const std::string path = folder_.File(name);
        archive_test::WriteFile(path, bytes);
        return path;
    }

    std::string Save(const RawArchive& archive) { return Save(archive.Bytes_()); }

    // Packs with the real writer, while RawArchive bypasses it. The counter gives every call a
    // fresh file name (built0.data, built1.data), so two built archives can be open at once. A
    // failed build is reported, but the test goes on with whatever is in `out`.
    std::string Build(const std::vector<std::pair<std::string, Bytes>>& files, PackSettings settings = {}) {
        std::vector<PackInput> inputs;
        for (const auto& [name, bytes] : files) inputs.push_back({name, bytes});
        Bytes out;
        EXPECT_TRUE(BuildDataPack(inputs, settings, out));
        return Save(out, "built" + std::to_string(built_++) + ".data");
    }

    // Reads an entry into a buffer of exactly its expected size.
    static Bytes Read(DataPack& pack, std::string_view name, std::size_t capacity) {
        // The buffer is cut to the count that ReadEntry returns, so a failed read comes back as an
        // empty vector. An entry of zero bytes looks the same here.
        Bytes buffer(capacity, 0xCC);
        const std::uint64_t n = ReadEntry(pack, name, buffer.data(), buffer.size());
        buffer.resize(static_cast<std::size_t>(n));
        return buffer;
    }

    // Restarts the scan and leaves it behind the last entry, so a caller that was in the middle of
    // a scan loses its place.
    static std::vector<std::string> Names(DataPack& pack) {
        std::vector<std::string> names;
        EXPECT_TRUE(BeginEntryScan(pack));
        while (NextEntry(pack)) names.push_back(CurrentEntryName(pack));
        return names;
    }

    // Holds every file a test writes, both archives and extracted entries.
    archive_test::TempFolder folder_;
    int built_ = 0;
};

TEST_F(DataPackTest, OnlyTheTwoSignaturesOpen) {
    DataPack pack;
    EXPECT_FALSE(OpenDataPack(pack, folder_.File("missing.data")));
    EXPECT_FALSE(OpenDataPack(pack, folder_.Path().string()));  // a folder
    // Covers files shorter than a signature, a wrong digit, a wrong letter case, a wrong order,
    // and "1zlb", which begins a block container and not an archive.
    for (const char* text : {"", "2", "2zl", "3zlp", "2zlP", "zlp2", "1zlb"}) {
        EXPECT_FALSE(OpenDataPack(pack, Save(FromText(text)))) << text;
    }
    // Four bytes are enough to open. The header size follows from the signature: 18 bytes for
    // version 2, and 24 for version 1 with its 8-byte name length.
    ASSERT_TRUE(OpenDataPack(pack, Save(FromText("2zlp"))));
    EXPECT_EQ(pack.signatureVersion, 2);
    EXPECT_EQ(pack.headerSize, 18u);
    ASSERT_TRUE(OpenDataPack(pack, Save(FromText("1zlp"))));
    EXPECT_EQ(pack.signatureVersion, 1);
    EXPECT_EQ(pack.headerSize, 24u);
    // A closed pack goes back to version 0, and scans and reads on it must fail quietly.
    CloseDataPack(pack);
    EXPECT_EQ(pack.signatureVersion, 0);
    EXPECT_FALSE(BeginEntryScan(pack));
    Bytes buffer(8);
    EXPECT_EQ(ReadEntry(pack, "x", buffer.data(), buffer.size()), 0u);
}

TEST_F(DataPackTest, SignatureOnlyArchiveHasNoEntries) {
    for (const char* signature : {"2zlp", "1zlp"}) {
        DataPack pack;
        ASSERT_TRUE(OpenDataPack(pack, Save(FromText(signature))));
        Bytes buffer(16);
        // An empty name is a legal name, so the lookup must fail because there is no entry and not
        // because the name is empty.
        EXPECT_EQ(ReadEntry(pack, "", buffer.data(), buffer.size()), 0u);
        EXPECT_EQ(ReadEntry(pack, "music1.ogg", buffer.data(), buffer.size()), 0u);
        EXPECT_TRUE(BeginEntryScan(pack));
        EXPECT_EQ(IndexEndOf(pack), IndexEnd::Complete);
        EXPECT_EQ(CurrentEntryName(pack), "");
        // Asking twice shows that the end of the scan is stable: a further call neither starts
        // over nor steps past the end.
        EXPECT_FALSE(NextEntry(pack));
        EXPECT_FALSE(NextEntry(pack));
    }
}

TEST_F(DataPackTest, LookupIsExactAndTheFirstOfTwoNamesWins) {
    // The two entries with the same name hold different bytes, so the result shows which one was
    // taken. The writer accepts duplicates and an empty name.
    const std::string path = Build({{"music1.ogg", FromText("first")},
                                    {"music1.ogg", FromText("second!")},
                                    {"Music1.ogg", FromText("capital")},
                                    {"", FromText("nameless")}});
    DataPack pack;
    ASSERT_TRUE(OpenDataPack(pack, path));
    EXPECT_EQ(Read(pack, "music1.ogg", 64), FromText("first"));
    EXPECT_EQ(Read(pack, "Music1.ogg", 64), FromText("capital"));
    EXPECT_EQ(Read(pack, "", 64), FromText("nameless"));
    // Three near misses: another letter case, a trailing space and a mere prefix. None may match.
    EXPECT_TRUE(Read(pack, "MUSIC1.OGG", 64).empty());
    EXPECT_TRUE(Read(pack, "music1.ogg ", 64).empty());
    EXPECT_TRUE(Read(pack, "music1", 64).empty());
    EXPECT_EQ(Names(pack), (std::vector<std::string>{"music1.ogg", "music1.ogg", "Music1.ogg", ""}));

    // Here the capital spelling is the only entry, so a lookup that fell back to ignoring case
    // would find it and fail the test.
    const std::string onlyCapital = Build({{"Music1.ogg", FromText("x")}});
    ASSERT_TRUE(OpenDataPack(pack, onlyCapital));
    EXPECT_TRUE(Read(pack, "music1.ogg", 64).empty());
}

TEST_F(DataPackTest, CapacityMustHoldTheWholeEntry) {
    // Text compresses and random bytes do not, so this one archive covers both the container path
    // and the plain copy path.
    const Bytes text = archive_test::TextBytes(50000, 7);
    const Bytes noise = archive_test::RandomBytes(3000, 8);
    const std::string path = Build({{"text.txt", text}, {"noise.bin", noise}});
    DataPack pack;
    ASSERT_TRUE(OpenDataPack(pack, path));
    ASSERT_TRUE(BeginEntryScan(pack));
    ASSERT_TRUE(NextEntry(pack));
    EXPECT_LT(CurrentEntry(pack)->storedSize, text.size());  // compressed
    ASSERT_TRUE(NextEntry(pack));
    EXPECT_EQ(CurrentEntry(pack)->storedSize, noise.size());  // kept as it is

    for (const auto& [name, bytes] : {std::pair{"text.txt", &text}, std::pair{"noise.bin", &noise}}) {
        // One byte too few must give 0 and leave the 0xCC filling alone. The size is therefore
        // compared before anything is written, for packed and unchanged entries alike.
        Bytes shortBuffer(bytes->size() - 1, 0xCC);
        EXPECT_EQ(ReadEntry(pack, name, shortBuffer.data(), shortBuffer.size()), 0u) << name;
        EXPECT_EQ(shortBuffer, Bytes(bytes->size() - 1, 0xCC)) << name << ": nothing may be copied";
        EXPECT_EQ(Read(pack, name, bytes->size()), *bytes) << name;
        EXPECT_EQ(Read(pack, name, bytes->size() + 100), *bytes) << name;
    }
}

TEST_F(DataPackTest, EmptyEntryReadsAsZero) {
    const std::string path = Build({{"empty.png", {}}, {"after.png", FromText("after")}});
    DataPack pack;
    ASSERT_TRUE(OpenDataPack(pack, path));
    Bytes buffer(16, 0xCC);
    // The return value 0 is the right length here, yet it is also the failure value. ReadEntry
    // alone cannot tell an empty entry from a missing one.
    EXPECT_EQ(ReadEntry(pack, "empty.png", buffer.data(), buffer.size()), 0u);
    EXPECT_EQ(Read(pack, "after.png", 16), FromText("after"));

    const std::string out = folder_.File("empty.out");
    // The old content makes the outcome visible. A successful read of an empty entry truncates the
    // file to 0 bytes, while a failed read leaves the destination as it was.
    archive_test::WriteFile(out, FromText("old content"));
    EXPECT_EQ(ReadEntryToFile(pack, "empty.png", out), 0u);
    EXPECT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(std::filesystem::file_size(out), 0u);
}

TEST_F(DataPackTest, StoredBytesAreCopiedEvenWhenTheyLookLikeAContainer) {
    // A well-formed container of 24 + 7 = 31 bytes whose block decodes to the 5 bytes "hi!!!".
    // Both header sizes say 31, so the reader must return the 31 bytes themselves and not unpack
    // them.
    const Bytes lookalike = Container(5, 8, {{'h', 0, 0, 'i', '!', '!', '!'}});
    DataPack pack;
    ASSERT_TRUE(OpenDataPack(pack, Save(RawArchive().Stored("fake.bin", lookalike))));
    EXPECT_EQ(Read(pack, "fake.bin", lookalike.size()), lookalike);
}

TEST_F(DataPackTest, VersionOneAndTwoHoldTheSameEntries) {
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"title_16x9.png", archive_test::RandomBytes(20000, 1)},
        {"help_back.png", archive_test::TextBytes(300000, 2)},
        {"empty", {}},
        {"score.png", archive_test::RunBytes(9000, 3)},
    };
    // Only the first archive uses version 1, and it also has its own level, so neither the header
    // layout nor the compression level may change what is read back.
    PackSettings v1;
    v1.formatVersion = 1;
    v1.level = 3;
    DataPack one;
    DataPack two;
    ASSERT_TRUE(OpenDataPack(one, Build(files, v1)));
    ASSERT_TRUE(OpenDataPack(two, Build(files)));
    EXPECT_EQ(one.signatureVersion, 1);
    EXPECT_EQ(Names(one), Names(two));
    for (const auto& [name, bytes] : files) {
        EXPECT_EQ(Read(one, name, bytes.size()), bytes) << name;
        EXPECT_EQ(Read(two, name, bytes.size()), bytes) << name;
    }

    // Version 1 readers look only at the first two bytes of the 8-byte name length.
    RawArchive padded(1);
    // The first entry's name length is 5 followed by six 0xFF bytes. Read as one 8-byte number it
    // would be enormous, and the second entry would never be reached.
    padded.Entry("a.txt", FromText("alpha"), 5, 5, 5, 0xFF).Entry("b.txt", FromText("beta"), 4, 4, 5, 0x7F);
    DataPack pack;
    ASSERT_TRUE(OpenDataPack(pack, Save(padded)));
    EXPECT_EQ(Read(pack, "a.txt", 5), FromText("alpha"));
    EXPECT_EQ(Read(pack, "b.txt", 5), FromText("beta"));
}

TEST_F(DataPackTest, EveryLevelRoundTripsAcrossBlockBoundaries) {
    for (int level = kFastestLevel; level <= kBestLevel; ++level) {
        // The block size depends on the level, so the boundary sizes below are worked out anew for
        // each one.
        const std::size_t block = static_cast<std::size_t>(BlockSizeForLevel(level));
        std::vector<std::pair<std::string, Bytes>> files;
        // One byte is a block with nothing but its first literal. The sizes around `block` give a
        // block one short of full, a full one, and a full one followed by a block of a single
        // byte.
        for (std::size_t size : {std::size_t{1}, std::size_t{2}, block - 1, block, block + 1}) {
            files.push_back({"text" + std::to_string(size), archive_test::TextBytes(size, 20 + level)});
        }
        // These inputs span several blocks: 2 * block + 3 bytes need three with only 3 bytes in
        // the last, and 3 * block bytes end exactly on a boundary.
        files.push_back({"runs", archive_test::RunBytes(2 * block + 3, 40)});
        files.push_back({"zeros", Bytes(3 * block, 0)});
        PackSettings settings;
        settings.level = level;
        DataPack pack;
        ASSERT_TRUE(OpenDataPack(pack, Build(files, settings)));
        for (const auto& [name, bytes] : files) {
            EXPECT_EQ(Read(pack, name, bytes.size()), bytes) << name << " at level " << level;
        }
    }
}

TEST_F(DataPackTest, BlocksFromPackersWithAndWithoutDelimiterWords) {
    // Block 0: 17 literals, so its tag word is full when it ends.
    StreamBuilder first(1);
    // The first literal is stored without a tag bit and each later one uses one bit. Literals 2 to
    // 17 thus fill the 16 bits of the tag word, and only such a block makes the next two bytes
    // ambiguous.
    for (int i = 2; i <= 17; ++i) first.Literal(static_cast<std::uint8_t>(i));
    ASSERT_EQ(first.FreeBits(), 0u);
    const Bytes firstOutput = first.Output();
    const Bytes withDelimiter = first.Finish(true);
    // Removing the last two bytes, 0x00 0x80, turns the block into one from a packer that writes
    // no delimiter word.
    const Bytes withoutDelimiter(withDelimiter.begin(), withDelimiter.end() - 2);

    // Block 1 of an older packer that happens to begin 0x00 0x80: literal 0, eight literals, a match.
    StreamBuilder second(0);
    // The eight literals put eight zero bits in the high byte of the tag word. The match opens the
    // low byte with a 1 bit and four zeros, which makes it 0x80. Stored low byte first behind the
    // literal 0, the word makes the stream begin 0x00 0x80.
    for (int i = 1; i <= 8; ++i) second.Literal(static_cast<std::uint8_t>(i));
    second.Match(4, 9);
    const Bytes secondBlock = second.Finish();
    ASSERT_EQ(secondBlock[0], 0x00);
    ASSERT_EQ(secondBlock[1], 0x80);

    // Block 1 that does not begin that way.
    StreamBuilder third(0x41);
    // The match repeats the two literals three times, so the block yields 2 + 6 = 8 bytes.
    third.Literal(0x42).Match(6, 2);
    const Bytes thirdBlock = third.Finish(true);

    Bytes expectedSecond = firstOutput;
    expectedSecond.insert(expectedSecond.end(), second.Output().begin(), second.Output().end());
    Bytes expectedThird = firstOutput;
    expectedThird.insert(expectedThird.end(), third.Output().begin(), third.Output().end());
    // Two copies of the 17 bytes plus the 8 of the last block, 42 bytes in total.
    Bytes expectedThree = firstOutput;
    expectedThree.insert(expectedThree.end(), expectedThird.begin(), expectedThird.end());

    // The block size is 17, the exact output of the first block, so every block but the last is
    // full as the container format requires.
    const std::size_t n = firstOutput.size();
    // In "new" and "three" the two bytes after a full tag word must be skipped. In "old" the same
    // two bytes are the start of the next block and must be kept. In "old-plain" they do not look
    // like a delimiter word, so there is nothing to decide.
    const RawArchive archive =
        RawArchive()
            .Packed("new", Container(expectedThird.size(), n, {withDelimiter, thirdBlock}),
                    expectedThird.size())
            .Packed("old", Container(expectedSecond.size(), n, {withoutDelimiter, secondBlock}),
                    expectedSecond.size())
            .Packed("old-plain", Container(expectedThird.size(), n, {withoutDelimiter, thirdBlock}),
                    expectedThird.size())
            .Packed("three", Container(expectedThree.size(), n, {withDelimiter, withDelimiter, thirdBlock}),
                    expectedThree.size());
    DataPack pack;
    ASSERT_TRUE(OpenDataPack(pack, Save(archive)));
    EXPECT_EQ(Read(pack, "new", expectedThird.size()), expectedThird);
    EXPECT_EQ(Read(pack, "old", expectedSecond.size()), expectedSecond);
    EXPECT_EQ(Read(pack, "old-plain", expectedThird.size()), expectedThird);
    EXPECT_EQ(Read(pack, "three", expectedThree.size()), expectedThree);
}

// A block from a packer that writes no delimiter word, beginning 0x00 0x80: a literal 0, then a tag word
// whose low byte is 0x80 (eight literals, a match, three literals). Read from its third byte it is a block
// too: literal 0, then a match of `size` - 1 bytes at offset 1, so a reader that takes its first two bytes
// for a delimiter word gets `size` zero bytes from its first six bytes.
struct LookalikeBlock {
    Bytes stream;
    // The bytes of the intended reading, which starts at the first byte of the stream.
    Bytes output;
};

// Only 16 and 17 work as `size`, because `tagHigh` encodes the match length of the other reading
// for just these two: 15 bytes for 16 and 16 bytes for 17.
LookalikeBlock MakeLookalikeBlock(std::size_t size) {
    StreamBuilder b(0x00);
    // Literals 1 and 2 are the tag word of the other reading (a 1 bit, the gamma codes of length and offset),
    // literal 3 its offset byte.
    const std::uint8_t tagHigh = size == 16 ? 0xEC : 0xF8;  // gamma(14) or gamma(15) for the length
    for (std::uint8_t literal : Bytes{0x00, tagHigh, 0x00, 0x44, 0x45, 0x46, 0x47, 0x48}) b.Literal(literal);
    // Copies four bytes from the start of the block. Its five tag bits, 1 and four zeros, give the
    // low byte of the first tag word its 0x80.
    b.Match(4, 9);
    // Output so far is 1 + 8 + 4 = 13 bytes. The next three literals use the last three bits of
    // the first tag word, so the 16-byte block ends with a full one and the 17-byte block needs a
    // second.
    for (std::size_t i = 13; i < size; ++i) b.Literal(static_cast<std::uint8_t>(0x60 + i));
    return {b.Finish(), b.Output()};
}

TEST_F(DataPackTest, TheWholeEntryDecidesWhereABlockAfterAFullTagWordStarts) {
    // Block 0 of a packer without delimiter words: 17 literals that use up their tag word.
    StreamBuilder first(1);
    for (int i = 2; i <= 17; ++i) first.Literal(static_cast<std::uint8_t>(i));
    ASSERT_EQ(first.FreeBits(), 0u);
    const Bytes firstOutput = first.Output();
    const Bytes newFirst = first.Finish(true);
    const Bytes oldFirst(newFirst.begin(), newFirst.end() - 2);
    const std::size_t n = firstOutput.size();

    const LookalikeBlock lastBlock = MakeLookalikeBlock(16);
    const LookalikeBlock middleBlock = MakeLookalikeBlock(17);
    // A block in the middle must fill the block size, which is why this lookalike is 17 bytes long
    // while the last one may be 16.
    ASSERT_EQ(middleBlock.output.size(), n);
    for (const LookalikeBlock* block : {&lastBlock, &middleBlock}) {
        ASSERT_EQ(block->stream[0], 0x00);
        ASSERT_EQ(block->stream[1], 0x80);
        // Skips two bytes, as a reader would that took them for a delimiter word. It must succeed,
        // or the cases below could be settled by looking at this block alone. The 4 bytes consumed
        // are a literal, a tag word and an offset byte.
        const DepackResult other = MeasureBlock(std::span(block->stream).subspan(2), block->output.size());
        ASSERT_TRUE(other.ok);  // the other reading decodes completely, to other bytes
        ASSERT_EQ(other.consumed, 4u);
    }
    StreamBuilder third(0x41);
    third.Literal(0x42).Match(6, 2);
    const Bytes thirdBlock = third.Finish();

    auto join = [](std::initializer_list<const Bytes*> parts) {
        Bytes out;
        for (const Bytes* part : parts) out.insert(out.end(), part->begin(), part->end());
        return out;
    };
    // One byte that belongs to no block. With it behind the last block, neither reading ends where
    // the container ends.
    const Bytes junk = {0x00};
    const Bytes cutThird(thirdBlock.begin(), thirdBlock.end() - 1);
    const Bytes newTwice = join({&firstOutput, &firstOutput});
    struct Case {
        const char* what;
        std::vector<Bytes> blocks;
        Bytes expected;      // empty: damaged
        std::uint64_t size;  // the unpacked size in the headers
    };
    // In the first two cases the reading after the supposed delimiter word succeeds for the
    // ambiguous block but does not lead to the end of the container, so the reader must go back
    // and start at the two bytes. The next two have no valid reading. In the last one, two spare
    // bytes at the end are accepted because they are a delimiter word.
    const Case cases[] = {
        {"in the last block",
         {oldFirst, lastBlock.stream},
         join({&firstOutput, &lastBlock.output}),
         n + lastBlock.output.size()},
        {"in a middle block",
         {oldFirst, middleBlock.stream, thirdBlock},
         join({&firstOutput, &middleBlock.output, &third.Output()}),
         2 * n + third.Output().size()},
        {"neither ends the container", {oldFirst, lastBlock.stream, junk}, {}, n + lastBlock.output.size()},
        {"neither decodes the last block",
         {oldFirst, middleBlock.stream, cutThird},
         {},
         2 * n + third.Output().size()},
        {"a delimiter word after the last block", {newFirst, newFirst}, newTwice, 2 * n},
    };
    RawArchive archive;
    // The description of a case doubles as its entry name.
    for (const Case& c : cases) archive.Packed(c.what, Container(c.size, n, c.blocks), c.size);
    DataPack pack;
    ASSERT_TRUE(OpenDataPack(pack, Save(archive)));
    for (const Case& c : cases) {
        // 64 bytes hold the largest result, 2 * 17 + 8 = 42, so a refusal is never due to the
        // buffer. Damaged cases expect an empty result.
        EXPECT_EQ(Read(pack, c.what, 64), c.expected) << c.what;
        const std::string out = folder_.File("out");
        EXPECT_EQ(ReadEntryToFile(pack, c.what, out), c.expected.size()) << c.what;
        EXPECT_EQ(archive_test::ReadFile(out), c.expected) << c.what;
        // A failed read leaves the destination alone, so a file from an earlier case would
        // otherwise be taken for output of the next damaged one.
        std::filesystem::remove(out);
    }
}

// The reading rule written the plain way: at each ambiguous boundary try after the delimiter word first,
// then at it, recursively; once there was a choice, the last block must end the container.
bool ReferenceRead(const Bytes& stored, std::size_t blockSize, std::size_t total, std::size_t block,
                   std::size_t start, bool choiceSeen, Bytes& out) {
    const std::size_t at = block * blockSize;
    // Every block is full except perhaps the last. With 40 bytes in blocks of 17 the parts are 17,
    // 17 and 6.
    const std::size_t n = std::min(blockSize, total - at);
    // Each attempt writes to the place of its own block, so a later attempt overwrites what a
    // rejected one left behind. After a false result `out` may hold partial data.
    const DepackResult r = DepackBlock(std::span(stored).subspan(start), std::span(out).subspan(at, n));
    if (!r.ok) return false;
    const std::size_t end = start + r.consumed;
    // Two bytes count as a possible delimiter word only after a block that used its last tag bit.
    // The size test comes before the two bytes are read, so nothing is read past the end.
    const bool delimiter =
        r.unusedTagBits == 0 && stored.size() - end >= 2 && stored[end] == 0x00 && stored[end + 1] == 0x80;
    // Where no boundary was ambiguous, bytes after the last block are tolerated. Once there was a
    // choice they decide it: the last block must end the container, or be followed by nothing but
    // a delimiter word.
    if (at + n == total)
        return !choiceSeen || end == stored.size() || (delimiter && end + 2 == stored.size());
    if (!delimiter) return ReferenceRead(stored, blockSize, total, block + 1, end, choiceSeen, out);
    // The order matters when both readings would succeed, since the first success wins and ||
    // skips the other. Each ambiguous boundary can double the work, which suits only the few
    // blocks used here.
    return ReferenceRead(stored, blockSize, total, block + 1, end + 2, true, out) ||
           ReferenceRead(stored, blockSize, total, block + 1, end, true, out);
}

TEST_F(DataPackTest, ContainersWithManyAmbiguousBlocksReadAsThePlainRuleSays) {
    // A block of 17 literals exactly uses up its tag word, so ambiguous boundaries are common at
    // this size.
    constexpr std::size_t kBlock = 17;
    // The fixed seed repeats the same containers on every run. Adding or removing a single call of
    // `random` changes the cases after it and can shift the counts checked at the end.
    std::mt19937 random(2026);
    auto randomBlock = [&random](std::size_t size) {
        StreamBuilder b(static_cast<std::uint8_t>(random()));
        while (b.Output().size() < size) {
            const std::size_t produced = b.Output().size();
            const std::size_t length = 4 + random() % 5;  // matches are at least 4 long
            // A match that would overshoot the block size is replaced by a literal, so the loop
            // ends at exactly `size` bytes.
            if (random() % 2 == 0 || produced + length > size) {
                // Extra zeros make a block more likely to begin like a delimiter word.
                b.Literal(static_cast<std::uint8_t>(random() % 3 == 0 ? 0 : random()));
            } else {
                // The offset lies between 1 and the number of bytes produced so far, so a match
                // never reaches back before the block.
                b.Match(length, 1 + random() % produced);
            }
        }
        return b.Finish(random() % 2 == 0);
    };
    int cases = 0;
    int sound = 0;
    int ambiguous = 0;
    RawArchive archive;
    std::vector<std::pair<std::string, Bytes>> expected;
    for (int i = 0; i < 400; ++i) {
        const std::size_t blocks = 2 + random() % 5;
        // Gives the last block 1 to 17 bytes. Three blocks hold 34 + 1 to 34 + 17 bytes, and the
        // maximum of six holds 102.
        const std::size_t total = (blocks - 1) * kBlock + 1 + random() % kBlock;
        Bytes stored = Container(total, kBlock, {});
        for (std::size_t k = 0; k < blocks; ++k) {
            const std::size_t n = std::min(kBlock, total - k * kBlock);
            Bytes block;
            switch (random() % 3) {
                case 0: {  // literals only: with 17 of them the tag word is used up
                    StreamBuilder b(static_cast<std::uint8_t>(random()));
                    while (b.Output().size() < n)
                        b.Literal(static_cast<std::uint8_t>(random() % 2 ? 0 : random()));
                    block = b.Finish(random() % 2 == 0);
                    break;
                }
                case 1:
                    // The lookalike can be built for 16 or 17 bytes only, so a shorter last block
                    // gets random content.
                    block = n >= 16 ? MakeLookalikeBlock(n).stream : randomBlock(n);
                    break;
                default:
                    block = randomBlock(n);
                    break;
            }
            stored.insert(stored.end(), block.begin(), block.end());
        }
        // About one container in four has a byte changed. The position is at least 24, so the
        // header stays intact, and the value XORed in is 1 to 255, so the byte really changes.
        if (random() % 4 == 0)
            stored[24 + random() % (stored.size() - 24)] ^= static_cast<std::uint8_t>(1 + random() % 255);
        if (stored.size() == total) continue;  // would be read as bytes stored unchanged
        Bytes reference(total);
        const bool ok = ReferenceRead(stored, kBlock, total, 0, kContainerHeaderSize, false, reference);
        // A separate buffer for the count below, so the reference output is not disturbed. There
        // are at least two blocks, so the first one is always a full 17 bytes.
        Bytes plain(total);
        // Counts containers whose first block boundary already offers a choice.
        const DepackResult first =
            DepackBlock(std::span(stored).subspan(24), std::span(plain).subspan(0, kBlock));
        const std::size_t end = 24 + first.consumed;
        // Adds 1 when the condition holds. `first.ok` is tested before the rest because `end`
        // means nothing after a failed decode.
        ambiguous += first.ok && first.unusedTagBits == 0 && stored.size() - end >= 2 && stored[end] == 0 &&
                     stored[end + 1] == 0x80;
        ++cases;
        sound += ok;
        const std::string name = std::to_string(i);
        archive.Packed(name, stored, total);
        // When the reference rejects a container, its partial output is dropped and the reader is
        // expected to return nothing.
        expected.push_back({name, ok ? reference : Bytes{}});
    }
    DataPack pack;
    ASSERT_TRUE(OpenDataPack(pack, Save(archive)));
    for (const auto& [name, bytes] : expected) {
        // 200 bytes exceed the largest total of 102, so capacity never causes a refusal.
        EXPECT_EQ(Read(pack, name, 200), bytes) << name;
        const std::string out = folder_.File("out");
        EXPECT_EQ(ReadEntryToFile(pack, name, out), bytes.size()) << name;
        std::filesystem::remove(out);
    }
    // The cases are mixed: sound and damaged containers, many with a choice.
    EXPECT_GT(sound, 100);
    // These bounds keep the comparison meaningful: if a change to the generator made nearly
    // everything sound, or left hardly any choices, the loop above would still pass but prove
    // little.
    EXPECT_GT(cases - sound, 10);
    EXPECT_GT(ambiguous, 50);
}

// Splits a container's blocks by the plain rule alone (each block starts where the last one's decoding
// ended) and checks that no block boundary could be taken for a delimiter word.
bool DecodesUnambiguously(const Bytes& container, const Bytes& expected) {
    std::uint64_t blockSize = 0;
    // The block size sits at bytes 16 to 23 of the header, low byte first, so the loop goes from
    // the highest byte down.
    for (int i = 7; i >= 0; --i) blockSize = (blockSize << 8) | container[16 + static_cast<std::size_t>(i)];
    Bytes out(expected.size());
    std::size_t at = 24;
    for (std::size_t done = 0; done < out.size();) {
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(blockSize), out.size() - done);
        const DepackResult r = DepackBlock(std::span(container).subspan(at), std::span(out).subspan(done, n));
        if (!r.ok) return false;
        at += r.consumed;
        done += n;
        const bool looksDelimited = r.unusedTagBits == 0 && container.size() - at >= 2 &&
                                    container[at] == 0x00 && container[at + 1] == 0x80;
        // Two such bytes after the last block cannot mislead anyone about the start of another
        // block, so only inner boundaries are checked here.
        if (done < out.size() && looksDelimited) return false;
    }
    // The blocks must also use up the container to the last byte, so a trailing delimiter word
    // fails this check.
    return at == container.size() && out == expected;
}

TEST_F(DataPackTest, OwnBlocksNeverLookLikeDelimiterWords) {
    // Find a first block whose tag bits end exactly at a word boundary, then follow it with a block that
    // begins 0x00 0x80; the writer must recode the first one so both rules find the second block.
    const std::size_t block = static_cast<std::size_t>(BlockSizeForLevel(0));
    // Chosen so the packer emits literal 0, eight literals, a match of 4 at offset 9 and three
    // literals. That fills one tag word whose low byte is 0x80, and the check below confirms it.
    Bytes secondInput = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 0xF1, 0xF2, 0xF3};
    const Bytes text = archive_test::TextBytes(3000, 77);
    secondInput.insert(secondInput.end(), text.begin(), text.end());
    ASSERT_EQ(PackBlock(secondInput, 0).bytes[1], 0x80);

    Bytes firstInput;
    // Whether a block ends with a full tag word depends on its content, so seeds are tried until
    // one does. The check after the loop stops the test if none of the 399 fits.
    for (std::uint32_t seed = 1; seed < 400 && firstInput.empty(); ++seed) {
        Bytes candidate = archive_test::TextBytes(block, seed);
        // The candidate is exactly one block long, so in the joined input the second block begins
        // with `secondInput`.
        if (PackBlock(candidate, 0).unusedTagBits == 0) firstInput = candidate;
    }
    ASSERT_FALSE(firstInput.empty());

    Bytes input = firstInput;
    input.insert(input.end(), secondInput.begin(), secondInput.end());
    const Bytes stored = PackEntryData(input, 0);
    // A smaller result shows that the data was packed into a container, which is what the next
    // check takes apart.
    ASSERT_LT(stored.size(), input.size());
    EXPECT_TRUE(DecodesUnambiguously(stored, input));

    const std::string path = Build({{"tricky", input}}, PackSettings{2, 0});
    DataPack pack;
    ASSERT_TRUE(OpenDataPack(pack, path));
    EXPECT_EQ(Read(pack, "tricky", input.size()), input);
}

TEST_F(DataPackTest, ContainerFaultsGiveZero) {
    // Yields 7 bytes: two literals and a match of five.
    StreamBuilder b('x');
    b.Literal('y').Match(5, 2);
    const Bytes block = b.Finish();
    const Bytes good = b.Output();
    const std::uint64_t n = good.size();
    Bytes badSignature = Container(n, n, {block});
    badSignature[3] = 'B';
    struct Case {
        const char* name;
        Bytes stored;
        std::uint64_t unpacked;
    };
    // The block size cases declare 0, 2^40 and 4. With 4, the 7 bytes would need two blocks while
    // only one is there. The container size must equal the entry's unpacked size, so one more and
    // one less are both refused.
    const Case cases[] = {
        {"bad signature", badSignature, n},
        {"block size 0", Container(n, 0, {block}), n},
        {"block size beyond any packer's", Container(n, std::uint64_t{1} << 40, {block}), n},
        {"container size differs", Container(n + 1, n, {block}), n},
        {"container size smaller", Container(n - 1, n, {block}), n},
        {"blocks missing", Container(n, 4, {block}), n},
        {"header cut short", Bytes(badSignature.begin(), badSignature.begin() + 20), n},
        {"data cut short", Container(n, n, {Bytes(block.begin(), block.end() - 1)}), n},
    };
    RawArchive archive;
    // The control: the same block in a correct container must read, so the failures below come
    // from the changes and not from the block.
    archive.Packed("good", Container(n, n, {block}), n);
    for (const Case& c : cases) archive.Packed(c.name, c.stored, c.unpacked);
    DataPack pack;
    ASSERT_TRUE(OpenDataPack(pack, Save(archive)));
    EXPECT_EQ(Read(pack, "good", good.size()), good);
    for (const Case& c : cases) {
        EXPECT_TRUE(Read(pack, c.name, 64).empty()) << c.name;
        EXPECT_EQ(ReadEntryToFile(pack, c.name, folder_.File("out")), 0u) << c.name;
        // A failed extraction must not leave an empty or partial file behind.
        EXPECT_FALSE(std::filesystem::exists(folder_.File("out"))) << c.name;
    }
}

TEST_F(DataPackTest, DamagedHeadersEndTheIndexAndKeepEarlierEntries) {
    const Bytes alpha = FromText("alpha bytes");
    const std::string huge(40, 'n');
    struct Case {
        const char* what;
        RawArchive archive;
        std::vector<std::string> names;
        IndexEnd end;  // where the second header starts, at 4 + 18 + 1 + 11 = 34, unless complete
    };
    std::vector<Case> cases;
    cases.push_back({"header cut short",
                     RawArchive().Stored("a", alpha).Tail(Bytes(17, 0)),
                     {"a"},
                     IndexEnd::HeaderCutShort});
    cases.push_back({"name past the end",
                     RawArchive().Stored("a", alpha).Entry("bc", {}, 1, 1, 40),
                     {"a"},
                     IndexEnd::NamePastEnd});
    // 0x8001 is 32769, just above the limit. The header itself is refused, so "b" is not listed.
    cases.push_back({"name length above 32767",
                     RawArchive().Stored("a", alpha).Entry("b", {}, 0, 0, 0x8001),
                     {"a"},
                     IndexEnd::BadNameLength});
    // The name lies within the file, so "b" is still listed, but the index ends there because the
    // next header cannot be found.
    cases.push_back({"stored size past the end",
                     RawArchive().Stored("a", alpha).Entry("b", FromText("xyz"), 3, 99, 1),
                     {"a", "b"},
                     IndexEnd::DataPastEnd});
    // The data of "b" starts at 34 + 18 + 1 = 53. Adding 2^64 - 1 wraps around to 52, which is
    // inside the 56-byte file, so a plain sum would accept this size.
    cases.push_back({"stored size 2^64 - 1",
                     RawArchive().Stored("a", alpha).Entry("b", FromText("xyz"), 3, kMax64, 1),
                     {"a", "b"},
                     IndexEnd::DataPastEnd});
    // Only the stored size is needed to find the next header, so an absurd unpacked size does not
    // end the index and "c" stays reachable.
    cases.push_back(
        {"unpacked size 2^64 - 1",
         RawArchive().Stored("a", alpha).Entry("b", FromText("xyz"), kMax64, 3, 1).Stored("c", alpha),
         {"a", "b", "c"},
         IndexEnd::Complete});
    cases.push_back({"both sizes 2^64 - 1",
                     RawArchive().Stored("a", alpha).Entry("b", FromText("xyz"), kMax64, kMax64, 1),
                     {"a", "b"},
                     IndexEnd::DataPastEnd});
    for (Case& c : cases) {
        DataPack pack;
        ASSERT_TRUE(OpenDataPack(pack, Save(c.archive))) << c.what;
        EXPECT_EQ(Names(pack), c.names) << c.what;
        EXPECT_EQ(IndexEndOf(pack), c.end) << c.what;
        if (c.end != IndexEnd::Complete) {
            EXPECT_EQ(pack.index.endPosition, 34u) << c.what;
        }
        EXPECT_EQ(Read(pack, "a", alpha.size()), alpha) << c.what;
        Bytes buffer(64, 0xCC);
        // The capacity claims 2^64 - 1 although the buffer has 64 bytes, so no size in the header
        // exceeds it. The read must be refused because of the entry itself, before anything is
        // written.
        EXPECT_EQ(ReadEntry(pack, "b", buffer.data(), kMax64), 0u) << c.what;
        EXPECT_EQ(ReadEntryToFile(pack, "b", folder_.File("b.out")), 0u) << c.what;
        EXPECT_FALSE(std::filesystem::exists(folder_.File("b.out"))) << c.what;
    }

    // A file cut anywhere: no crash, and every entry wholly before the cut still reads.
    const std::vector<std::pair<std::string, Bytes>> files = {{"one", archive_test::TextBytes(20000, 1)},
                                                              {"two", archive_test::RandomBytes(300, 2)},
                                                              {"three", archive_test::TextBytes(9000, 3)}};
    const Bytes whole = archive_test::ReadFile(Build(files, PackSettings{2, 0}));
    // Only a cut between entries leaves an index that ends cleanly.
    std::vector<std::uint64_t> boundaries = {4};
    DataPack wholePack;
    // Saved under its own name because the loop below keeps rewriting pack.data while this pack is
    // open.
    ASSERT_TRUE(OpenDataPack(wholePack, Save(whole, "whole.data")));
    ASSERT_TRUE(BeginEntryScan(wholePack));
    while (NextEntry(wholePack))
        boundaries.push_back(CurrentEntry(wholePack)->dataOffset + CurrentEntry(wholePack)->storedSize);
    // The first cut leaves only the signature, which is a clean boundary. The step of 97 then
    // lands in headers, names and data.
    for (std::size_t cut = 4; cut < whole.size(); cut += 97) {
        DataPack pack;
        ASSERT_TRUE(
            OpenDataPack(pack, Save(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)))));
        ASSERT_TRUE(BeginEntryScan(pack));
        const bool between = std::find(boundaries.begin(), boundaries.end(), cut) != boundaries.end();
        EXPECT_EQ(IndexEndOf(pack) == IndexEnd::Complete, between) << cut;
        std::vector<std::pair<std::string, std::uint64_t>> complete;
        while (NextEntry(pack)) {
            const PackEntry& e = *CurrentEntry(pack);
            // The scan also lists an entry whose data runs past the cut, so its end has to be
            // compared before it counts as whole.
            if (e.dataOffset + e.storedSize <= cut) complete.push_back({e.name, e.unpackedSize});
        }
        for (const auto& [name, size] : complete) {
            EXPECT_EQ(Read(pack, name, static_cast<std::size_t>(size)).size(), size)
                << name << " cut " << cut;
        }
        for (const auto& [name, bytes] : files) {
            const Bytes got = Read(pack, name, bytes.size());
            // An entry comes back entire or not at all, never as a partial result.
            EXPECT_TRUE(got.empty() || got == bytes) << name << " cut " << cut;
        }
    }
}

TEST_F(DataPackTest, FlippedBytesInsideBlocksNeverCrash) {
    const Bytes text = archive_test::TextBytes(40000, 4);
    const Bytes before = FromText("stays readable");
    const std::string path = Build({{"before", before}, {"text", text}}, PackSettings{2, 0});
    const Bytes whole = archive_test::ReadFile(path);
    DataPack original;
    ASSERT_TRUE(OpenDataPack(original, path));
    ASSERT_TRUE(BeginEntryScan(original) && NextEntry(original) && NextEntry(original));
    const PackEntry textEntry = *CurrentEntry(original);
    ASSERT_LT(textEntry.storedSize, text.size());
    // Starts behind the 24-byte container header, so only block data is hit. "text" is the last
    // entry, which is why the loop may run to the end of the file.
    for (std::size_t at = static_cast<std::size_t>(textEntry.dataOffset) + 24; at < whole.size(); at += 13) {
        Bytes damaged = whole;
        damaged[at] ^= 0x5A;
        DataPack pack;
        ASSERT_TRUE(OpenDataPack(pack, Save(damaged)));
        EXPECT_EQ(Read(pack, "before", before.size()), before);
        const Bytes got = Read(pack, "text", text.size());
        // A changed literal still decodes, to wrong bytes of the right number. The content is
        // therefore not compared, only that the length is zero or complete.
        EXPECT_TRUE(got.empty() || got.size() == text.size());
    }
}

TEST_F(DataPackTest, EntryScanWalksInFileOrder) {
    DataPack pack;
    ASSERT_TRUE(
        OpenDataPack(pack, Build({{"b", FromText("1")}, {"a", FromText("22")}, {"c", FromText("333")}})));
    ASSERT_TRUE(BeginEntryScan(pack));
    // Starting a scan places it before the first entry, so there is no current name until
    // NextEntry has been called.
    EXPECT_EQ(CurrentEntryName(pack), "");
    EXPECT_EQ(Names(pack), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(IndexEndOf(pack), IndexEnd::Complete);
    EXPECT_EQ(CurrentEntryName(pack), "");
    EXPECT_FALSE(NextEntry(pack));
    // A scan can start again, and lookups in between do not disturb it.
    ASSERT_TRUE(BeginEntryScan(pack));
    ASSERT_TRUE(NextEntry(pack));
    // "c" lies two entries ahead, so a lookup that shared its position with the scan would make
    // the next line fail.
    EXPECT_EQ(Read(pack, "c", 3), FromText("333"));
    EXPECT_EQ(CurrentEntryName(pack), "b");
    ASSERT_TRUE(NextEntry(pack));
    EXPECT_EQ(CurrentEntry(pack)->unpackedSize, 2u);
}

TEST_F(DataPackTest, ReadEntryToFileWritesOrLeavesTheDestination) {
    const Bytes text = archive_test::TextBytes(70000, 6);
    const Bytes noise = archive_test::RandomBytes(5000, 6);
    DataPack pack;
    ASSERT_TRUE(OpenDataPack(pack, Build({{"text", text}, {"noise", noise}})));
    const std::string out = folder_.File("out.bin");
    // Longer than the 70000 bytes to be written, so a write that did not truncate the file would
    // leave an old tail and fail the comparison.
    archive_test::WriteFile(out, Bytes(200000, 1));
    EXPECT_EQ(ReadEntryToFile(pack, "text", out), text.size());
    EXPECT_EQ(archive_test::ReadFile(out), text);
    EXPECT_EQ(ReadEntryToFile(pack, "noise", out), noise.size());
    EXPECT_EQ(archive_test::ReadFile(out), noise);

    // A name that is not found must be noticed before the destination is opened, or the earlier
    // file would be lost.
    EXPECT_EQ(ReadEntryToFile(pack, "missing", out), 0u);
    EXPECT_EQ(archive_test::ReadFile(out), noise);
    // A destination in a folder that does not exist, and then one that is itself a folder, must
    // both give 0.
    EXPECT_EQ(ReadEntryToFile(pack, "text", folder_.File("no/such/folder/x")), 0u);
    EXPECT_EQ(ReadEntryToFile(pack, "text", folder_.Path().string()), 0u);
    // Never over the archive itself, by any name.
    const std::string self = pack.path;
    const Bytes before = archive_test::ReadFile(self);
    EXPECT_EQ(ReadEntryToFile(pack, "noise", self), 0u);
    // The "./" spells the same file differently, so comparing the two path strings would not be
    // enough to protect the archive.
    EXPECT_EQ(ReadEntryToFile(pack, "text", folder_.File("./" + fs::path(self).filename().string())), 0u);
    EXPECT_EQ(archive_test::ReadFile(self), before);
    EXPECT_TRUE(std::filesystem::is_directory(folder_.Path()));
}

TEST_F(DataPackTest, WriterRejectsWhatTheFormatCannotHold) {
    // One character beyond the limit. The same limit is used below for a name that must be
    // accepted.
    const std::string longName(kMaxNameLength + 1, 'x');
    const Bytes bytes = FromText("data");
    std::vector<PackInput> inputs = {{longName, bytes}};
    std::string error;
    Bytes out;
    EXPECT_FALSE(BuildDataPack(inputs, {}, out, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(WriteDataPack(folder_.File("long.data"), inputs, {}, &error));
    // The inputs are refused without leaving a file at the destination.
    EXPECT_FALSE(std::filesystem::exists(folder_.File("long.data")));
    inputs = {{"ok", bytes}};
    // Signatures exist for versions 1 and 2 only, so version 3 cannot be written.
    EXPECT_FALSE(BuildDataPack(inputs, PackSettings{3, 8}, out, &error));
    EXPECT_FALSE(WriteDataPack(folder_.File("no/folder/x.data"), inputs, {}, &error));

    // The longest allowed name works, and the file matches the in-memory archive.
    inputs = {{std::string(kMaxNameLength, 'y'), bytes}};
    ASSERT_TRUE(WriteDataPack(folder_.File("max.data"), inputs, {}, &error));
    ASSERT_TRUE(BuildDataPack(inputs, {}, out, &error));
    // Both writers must give identical bytes, so what the tests establish with BuildDataPack also
    // holds for files written directly.
    EXPECT_EQ(archive_test::ReadFile(folder_.File("max.data")), out);
    DataPack pack;
    ASSERT_TRUE(OpenDataPack(pack, folder_.File("max.data")));
    EXPECT_EQ(Read(pack, inputs[0].name, 4), bytes);
}

}  // namespace
}  // namespace archive
