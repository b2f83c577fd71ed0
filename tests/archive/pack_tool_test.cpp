// Tests of the skirmora-pack command: create, list, extract and its failure messages.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "archive/data_pack.h"
#include "test_support.h"

namespace archive {
namespace {

using archive_test::Bytes;

// Result of one run. The status stays -1 when the pipe cannot be opened or the shell does not exit
// normally, so neither case can pass for success.
struct Outcome {
    int status = -1;
    std::string output;  // standard output and standard error together
};

// Makes one shell word of any argument. Inside single quotes only a quote is special, so each one
// closes the word, adds an escaped quote and opens it again: a'b becomes 'a'\''b'. An empty
// argument becomes '' and still counts as an argument.
std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

Outcome RunTool(const std::vector<std::string>& args, bool withStderr = true) {
    // The launcher goes in unquoted, so the shell splits it into words and may find nothing in it.
    // The tool's path and the arguments are quoted and stay one word each.
    std::string command = SKIRMORA_TOOL_LAUNCHER;
    command += ' ';
    command += Quote(SKIRMORA_PACK_TOOL);
    for (const std::string& arg : args) {
        command += ' ';
        command += Quote(arg);
    }
    // Merged streams let a test look for messages. Dropping standard error leaves only standard
    // output, which the listing tests compare exactly.
    command += withStderr ? " 2>&1" : " 2>/dev/null";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    char chunk[4096];
    // The pipe is read until fread returns 0, before pclose waits for the command; a command with
    // more output than the pipe holds could not finish otherwise. Appending by count keeps zero
    // bytes.
    std::size_t n = 0;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) outcome.output.append(chunk, n);
    // pclose gives a wait status, not an exit code, so it has to be decoded first.
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

class PackToolTest : public ::testing::Test {
  protected:
    // Inputs go into their own subfolder, apart from the archives and extracted files. The tests
    // expect the last part of the path as the entry's name. Repeated calls are fine, since
    // create_directories accepts a folder that exists.
    std::string Input(const std::string& name, const Bytes& bytes) {
        std::filesystem::create_directories(folder_.Path() / "in");
        const std::string path = (folder_.Path() / "in" / name).string();
        archive_test::WriteFile(path, bytes);
        return path;
    }

    archive_test::TempFolder folder_;
};

TEST_F(PackToolTest, CreateListExtract) {
    // The two inputs cover both ways of storing: repeated words shrink, while random bytes are
    // expected to keep their 4000 bytes. Fixed seeds give the same data in every run.
    const Bytes text = archive_test::TextBytes(150000, 1);
    const Bytes noise = archive_test::RandomBytes(4000, 2);
    const std::string first = Input("menu_back.png", text);
    const std::string second = Input("music1.ogg", noise);
    const std::string empty = Input("empty.txt", {});
    for (const char* format : {"1", "2"}) {
        const std::string pack = folder_.File(std::string("v") + format + ".data");
        const Outcome created =
            RunTool({"create", "--format", format, "--level", "8", pack, first, second, empty});
        ASSERT_EQ(created.status, 0) << created.output;
        EXPECT_EQ(created.output, "");

        DataPack opened;
        ASSERT_TRUE(OpenDataPack(opened, pack));
        // The format's digit becomes a number: '2' - '0' is 2.
        EXPECT_EQ(opened.signatureVersion, format[0] - '0');
        // Asserted because the next line dereferences the current entry. One step reaches the
        // first entry, which is the text, as entries keep the order of the command line.
        ASSERT_TRUE(BeginEntryScan(opened) && NextEntry(opened));
        const std::uint64_t stored = CurrentEntry(opened)->storedSize;
        EXPECT_LT(stored, text.size());

        // Each line holds name, unpacked size and stored size, split by tabs. The text's stored
        // size depends on the compressor, so it is taken from the opened archive instead of being
        // written here.
        const Outcome listed = RunTool({"list", pack}, false);
        ASSERT_EQ(listed.status, 0);
        EXPECT_EQ(listed.output, "menu_back.png\t150000\t" + std::to_string(stored) +
                                     "\nmusic1.ogg\t4000\t4000\nempty.txt\t0\t0\n");

        const std::vector<std::pair<std::string, const Bytes*>> entries = {{"menu_back.png", &text},
                                                                           {"music1.ogg", &noise}};
        for (const auto& [name, bytes] : entries) {
            const std::string out = folder_.File(name + ".out");
            const Outcome extracted = RunTool({"extract", pack, name, out});
            ASSERT_EQ(extracted.status, 0) << extracted.output;
            EXPECT_EQ(archive_test::ReadFile(out), *bytes) << name;
        }
        // The empty entry is checked apart from the others because ReadFile returns no bytes for a
        // missing file too; comparing contents would not show that the file was created.
        const std::string emptyOut = folder_.File("empty.out");
        ASSERT_EQ(RunTool({"extract", pack, "empty.txt", emptyOut}).status, 0);
        EXPECT_TRUE(std::filesystem::exists(emptyOut));
        EXPECT_EQ(std::filesystem::file_size(emptyOut), 0u);
    }

    // Defaults are format 2 at level 8: the same bytes as asking for them.
    const std::string defaults = folder_.File("defaults.data");
    ASSERT_EQ(RunTool({"create", defaults, first, second, empty}).status, 0);
    // v2.data is left from the loop's second pass and was made from the same inputs in the same
    // order, so whole files can be compared.
    EXPECT_EQ(archive_test::ReadFile(defaults), archive_test::ReadFile(folder_.File("v2.data")));
}

TEST_F(PackToolTest, FailuresNameTheArchiveAndTheCause) {
    const std::string input = Input("a.png", archive_test::FromText("picture"));
    const std::string pack = folder_.File("out.data");
    // This archive has to exist before the cases run: the extract cases read it, and the
    // bad-option cases name it as their target.
    ASSERT_EQ(RunTool({"create", pack, input}).status, 0);
    const std::string notPack = Input("plain.txt", archive_test::FromText("hello there"));

    struct Case {
        std::vector<std::string> args;
        std::string archive;  // named in the message; empty for usage errors
        std::string cause;
    };
    // Each case breaks one thing. The folder "nowhere" is never created, and 'A.png' differs from
    // the stored name only in case, so a lookup that ignored case would fail the test.
    const std::vector<Case> cases = {
        {{"create", folder_.File("new.data"), input, folder_.File("in/missing.png")},
         folder_.File("new.data"),
         "cannot read input"},
        {{"create", folder_.File("dup.data"), input, input},
         folder_.File("dup.data"),
         "two inputs are named 'a.png'"},
        {{"create", folder_.File("nowhere/x.data"), input}, folder_.File("nowhere/x.data"), "cannot create"},
        {{"list", folder_.File("missing.data")}, folder_.File("missing.data"), "no such file"},
        {{"list", notPack}, notPack, "not a data pack"},
        {{"extract", pack, "A.png", folder_.File("x")}, pack, "no entry named 'A.png'"},
        {{"extract", pack, "a.png", folder_.File("nowhere/x")}, pack, "cannot extract 'a.png'"},
        {{"create", "--level", "9", pack, input}, "", "bad value for --level"},
        {{"create", "--format", "3", pack, input}, "", "bad value for --format"},
        {{"frobnicate"}, "", "unknown command"},
        {{}, "", "no command"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunTool(c.args);
        EXPECT_NE(outcome.status, 0) << outcome.output;
        // Without a newline find gives npos, and substr then takes the whole output.
        const std::string firstLine = outcome.output.substr(0, outcome.output.find('\n'));
        const std::string prefix = "skirmora-pack: " + (c.archive.empty() ? "" : c.archive + ": ");
        // rfind with position 0 can match only at the start, so this is a "starts with" check. For
        // usage errors the prefix is just the program's name.
        EXPECT_EQ(firstLine.rfind(prefix, 0), 0u) << firstLine;
        EXPECT_NE(firstLine.find(c.cause), std::string::npos) << firstLine;
        if (!c.archive.empty()) {
            EXPECT_EQ(outcome.output.back(), '\n');
        }
    }
    // A failed create leaves no archive behind, and the existing one is untouched.
    EXPECT_FALSE(std::filesystem::exists(folder_.File("new.data")));
    EXPECT_FALSE(std::filesystem::exists(folder_.File("dup.data")));
    DataPack opened;
    ASSERT_TRUE(OpenDataPack(opened, pack));
    // Larger than the entry, so the 7 is the length of "picture" and not the size of the buffer.
    Bytes buffer(16);
    EXPECT_EQ(ReadEntry(opened, "a.png", buffer.data(), buffer.size()), 7u);
}

// An archive written byte by byte: entries as "unpacked size, stored size, name, data", then any tail.
struct RawEntry {
    std::string name;
    std::uint64_t unpacked;
    Bytes data;
    // Kept apart from the name so that an entry can claim a length its name does not have. The
    // stored size has no such freedom: it is always the size of the data.
    std::uint16_t nameLength;
};

// Lays out 4 signature bytes, then for each entry an 18-byte header (8 + 8 + 2), the name and the
// data, with no padding. An entry "junk" with 5 bytes of data takes 18 + 4 + 5 = 27 bytes. Nothing
// is validated, so broken archives can be built.
Bytes RawArchiveBytes(const std::vector<RawEntry>& entries, const Bytes& tail = {}) {
    Bytes out = archive_test::FromText("2zlp");
    // Lowest byte first: 5 is written as 05 and seven zero bytes.
    auto put64 = [&out](std::uint64_t v) {
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    for (const RawEntry& e : entries) {
        put64(e.unpacked);
        put64(e.data.size());
        out.push_back(static_cast<std::uint8_t>(e.nameLength & 0xFF));
        out.push_back(static_cast<std::uint8_t>(e.nameLength >> 8));
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

TEST_F(PackToolTest, ExtractNeverWritesOverTheArchive) {
    const std::string pack = folder_.File("game.data");
    // One entry without data and one with data, so the refusal is tested for both.
    ASSERT_EQ(
        RunTool({"create", pack, Input("empty.txt", {}), Input("a.png", archive_test::TextBytes(5000, 3))})
            .status,
        0);
    const Bytes before = archive_test::ReadFile(pack);
    const std::string hardLink = folder_.File("hard.data");
    const std::string softLink = folder_.File("soft.data");
    // Neither link can be recognised by comparing path text, and "./game.data" below spells the
    // same file another way. The refusal must hold for the file itself.
    std::filesystem::create_hard_link(pack, hardLink);
    std::filesystem::create_symlink(pack, softLink);
    for (const std::string name : {"empty.txt", "a.png"}) {
        for (const std::string& out : {pack, folder_.File("./game.data"), hardLink, softLink}) {
            const Outcome outcome = RunTool({"extract", pack, name, out});
            EXPECT_NE(outcome.status, 0) << name << " onto " << out;
            EXPECT_NE(outcome.output.find("over the archive itself"), std::string::npos) << outcome.output;
            // Compared after every attempt, so a changed archive is reported with the entry and
            // path that caused it.
            EXPECT_EQ(archive_test::ReadFile(pack), before) << name << " onto " << out;
        }
    }
}

TEST_F(PackToolTest, AnEmptyEntryWithStoredBytesIsExtractedOnlyWhenTheyAreAnEmptyContainer) {
    Bytes emptyContainer = archive_test::FromText("1zlb");
    emptyContainer.resize(24, 0);
    emptyContainer[16] = 0x00;
    emptyContainer[17] = 0x20;  // blocks of 8 KiB, none of them there
    Bytes wrongSize = emptyContainer;
    // Differs from the accepted container in this single byte, so only that byte can explain the
    // different result.
    wrongSize[8] = 1;
    const std::string pack = folder_.File("raw.data");
    // All four claim an unpacked size of 0 and give the true length of their names; only the
    // stored bytes differ.
    archive_test::WriteFile(pack, RawArchiveBytes({{"junk", 0, archive_test::FromText("junk!"), 4},
                                                   {"wrong-size", 0, wrongSize, 10},
                                                   {"container", 0, emptyContainer, 9},
                                                   {"nothing", 0, {}, 7}}));
    for (const std::string name : {"junk", "wrong-size"}) {
        // Nothing has created this path before, so its absence afterwards shows that the failed
        // extraction left no file.
        const std::string out = folder_.File(name + ".out");
        const Outcome outcome = RunTool({"extract", pack, name, out});
        EXPECT_NE(outcome.status, 0) << name;
        EXPECT_NE(outcome.output.find("'" + name + "': the entry is damaged"), std::string::npos)
            << outcome.output;
        EXPECT_FALSE(std::filesystem::exists(out)) << name;
    }
    for (const std::string name : {"container", "nothing"}) {
        const std::string out = folder_.File(name + ".out");
        // Old contents are put there first: a size of 0 then proves that the extraction replaced
        // the file, even with nothing to write.
        archive_test::WriteFile(out, archive_test::FromText("old"));
        const Outcome outcome = RunTool({"extract", pack, name, out});
        EXPECT_EQ(outcome.status, 0) << name << ": " << outcome.output;
        EXPECT_TRUE(std::filesystem::exists(out)) << name;
        EXPECT_EQ(std::filesystem::file_size(out), 0u) << name;
    }
}

TEST_F(PackToolTest, ListOfAnIndexStoppedByDamageShowsTheEntriesBeforeAndWhereItStops) {
    const Bytes alpha = archive_test::FromText("alpha");
    const std::string firstLine = "a.png\t5\t5\n";  // its header and name end at 4 + 18 + 5 + 5 = 32
    // Each archive has the same sound first entry, and the damaged one starts at byte 32. A name
    // of 40 bytes has only 5 left, 17 bytes are one short of a header, and 0x8001 is 32769.
    const struct {
        const char* what;
        Bytes archive;
        const char* cause;
    } cases[] = {
        {"name past the end", RawArchiveBytes({{"a.png", 5, alpha, 5}, {"b.png", 3, {}, 40}}),
         "a name running past the end"},
        {"header cut short", RawArchiveBytes({{"a.png", 5, alpha, 5}}, Bytes(17, 0)), "an entry header cut short"},
        {"name length above 32767", RawArchiveBytes({{"a.png", 5, alpha, 5}, {"b", 0, {}, 0x8001}}),
         "a name length above 32767"},
    };
    for (const auto& c : cases) {
        const std::string pack = folder_.File("damaged.data");
        // The file is reused and truncated on writing, so no bytes of a longer archive from an
        // earlier pass remain.
        archive_test::WriteFile(pack, c.archive);
        const Outcome listed = RunTool({"list", pack}, false);
        EXPECT_NE(listed.status, 0) << c.what;
        EXPECT_EQ(listed.output, firstLine) << c.what;
        // Run again with both streams: the first run proves that the listing alone is on standard
        // output, this one finds the message.
        const Outcome all = RunTool({"list", pack});
        const std::string message =
            "skirmora-pack: " + pack + ": the index is damaged at byte 32: " + c.cause;
        EXPECT_NE(all.output.find(message), std::string::npos) << all.output;
    }
    // A clean end stays a success.
    const std::string clean = folder_.File("clean.data");
    // Ends at byte 32 as well, but with nothing after it, which is a normal end and not damage.
    archive_test::WriteFile(clean, RawArchiveBytes({{"a.png", 5, alpha, 5}}));
    const Outcome listed = RunTool({"list", clean});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.output, firstLine);
}

}  // namespace
}  // namespace archive
