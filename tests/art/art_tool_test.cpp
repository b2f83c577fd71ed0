// Runs skirmora-art in a temporary folder on small SVGs and altered font copies: its output and refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "png_io.h"

namespace {

// Runs the real tool as a child process and judges it by exit status, error text and the files it
// leaves. Each test gets its own empty folder: Write puts a source there, Render builds the shell
// command and runs it, and Load decodes the result. message_ holds the error output of the latest
// Render only, so it has to be read before the next call. The font test works on altered copies of
// the built font and assembles its own command, as Render only covers the "render" form.
class ArtTool : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together give a path no other test uses at the same time, even
        // when tests run in parallel.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("art_tool_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left, so the checks for
        // files that must not exist start from nothing.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the tool starts.
        std::ofstream(path) << text;
        return path;
    }

    // Runs "skirmora-art render ..." and gives its exit status; its error line lands in message_.
    int Render(const std::string& entry, const std::string& svg, int width, int height,
               const std::string& options, const std::string& out) {
        const std::string log = (dir_ / "stderr.txt").string();
        // The launcher macro has to be a string literal, since it is joined to the next one at
        // compile time. Single quotes keep the shell from splitting paths with spaces, so no
        // argument may contain a single quote itself. Error output goes to the log, which the
        // shell empties on every run.
        const std::string command = SKIRMORA_TOOL_LAUNCHER " '" + std::string(SKIRMORA_ART_TOOL) +
                                    "' render '" + entry + "' '" + svg + "' " + std::to_string(width) + " " +
                                    std::to_string(height) + " '" + options + "' '" + out + "' 2>'" + log +
                                    "'";
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        message_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // system returns a wait status, not the exit code, so it has to be unpacked. A tool ended
        // by a signal gives -1, which matches neither the 0 of success nor the 1 of a refusal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    art::Image Load(const std::string& path) {
        std::vector<uint8_t> bytes;
        art::Image image;
        std::string error;
        // Load returns a value, which rules out ASSERT macros; on failure the caller gets whatever
        // the image holds and the test is already marked as failed.
        EXPECT_TRUE(art::ReadFile(path, bytes));
        EXPECT_TRUE(art::DecodePng(bytes, image, error)) << error;
        return image;
    }

    std::filesystem::path dir_;
    std::string message_;
};

// Two frames of 8 × 4, each with a red left half and a clear right half.
constexpr const char* kTwoFrames =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='4' viewBox='0 0 16 4'>"
    "<rect x='0' y='0' width='4' height='4' fill='#FF0000'/><rect x='8' y='0' width='4' height='4' "
    "fill='#FF0000'/>"
    "</svg>";

TEST_F(ArtTool, MirrorFlipsEachFrameInPlace) {
    const std::string svg = Write("frames.svg", kTwoFrames);
    const std::string out = (dir_ / "enemy_02.png").string();
    ASSERT_EQ(Render("enemy_02.png", svg, 16, 4, "frames=2,mirror,solid", out), 0) << message_;
    const art::Image image = Load(out);
    ASSERT_EQ(image.width, 16);
    for (int frame = 0; frame < 2; ++frame) {
        // All indexes lie in the top row, where adding frame * 8 selects the frame. In the source
        // each frame is red at x = 0 to 3, so after mirroring within the frame it is red at 4 to
        // 7: pixel 1 has become clear and pixel 6 solid.
        EXPECT_EQ(image.rgba[(frame * 8 + 1) * 4 + 3], 0) << "frame " << frame << " left half is clear";
        EXPECT_EQ(image.rgba[(frame * 8 + 6) * 4 + 3], 255) << "frame " << frame << " right half is solid";
        EXPECT_EQ(image.rgba[(frame * 8 + 6) * 4 + 0], 255);
    }
    // The clear pixels next to the shape carry its colour, so zooming adds no dark fringe.
    EXPECT_EQ(image.rgba[(8 + 3) * 4 + 0], 255);
}

TEST_F(ArtTool, OpaquePicturesKeepNoAlpha) {
    const std::string svg =
        Write("medal.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8'><rect width='8' height='8' "
              "fill='#272736'/></svg>");
    const std::string out = (dir_ / "medal.png").string();
    ASSERT_EQ(Render("medal.png", svg, 32, 32, "opaque", out), 0) << message_;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(art::ReadFile(out, bytes));
    // Byte 25 of a PNG is the colour type: 8 bytes of signature, 4 of length, 4 of chunk name, 4
    // of width, 4 of height and 1 of bit depth come before it. Types 4 and 6 are the grey and
    // truecolour forms with an alpha channel.
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_NE(bytes[25], 4) << "colour type with alpha";
    EXPECT_NE(bytes[25], 6) << "colour type with alpha";
    const art::Image image = Load(out);
    // The fill #272736 in decimal: 0x27 is 39 and 0x36 is 54. The colour has to come through
    // rendering and encoding unchanged.
    EXPECT_EQ(image.rgba[0], 39);
    EXPECT_EQ(image.rgba[1], 39);
    EXPECT_EQ(image.rgba[2], 54);
}

TEST_F(ArtTool, BrokenRulesFailWithOneLineNamingTheEntryAndWriteNothing) {
    const std::string frames = Write("frames.svg", kTwoFrames);
    const std::string soft =
        Write("soft.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 64'><rect width='64' height='64' "
              "fill='#888' fill-opacity='0.5'/></svg>");
    struct Case {
        const char* entry;
        std::string svg;
        int width, height;
        const char* options;
        const char* says;
    };
    // The cases fail at different stages: the entry name, the size rules, the proportion of the
    // SVG (16x4 against a requested 16x8), the rendered pixels, the size of the file and reading
    // the source. Half opacity leaves no pixel at 255. A limit of 20 bytes can't be met by any
    // PNG, as signature and header chunk alone take 33.
    const Case cases[] = {
        {"enemy_03.png", frames, 16, 4, "solid", "not an entry the game reads"},
        {"medal.png", frames, 16, 4, "opaque", "square"},
        {"shadow.png", frames, 16, 8, "-", "not in the proportion"},
        {"object_01.png", soft, 64, 64, "solid", "no solid pixel"},
        {"medal.png", soft, 64, 64, "opaque", "marked opaque, but the pixel at (0, 0) has alpha"},
        {"shadow.png", frames, 16, 4, "limit=20", "over the limit of 20 bytes"},
        {"shadow.png", (dir_ / "missing.svg").string(), 16, 4, "-", "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry + std::string(" ") + c.options);
        const std::string out = (dir_ / "out.png").string();
        // Exactly 1 is required, so a crash, which Render reports as -1, does not pass as a
        // refusal.
        EXPECT_EQ(Render(c.entry, c.svg, c.width, c.height, c.options, out), 1);
        EXPECT_EQ(message_.rfind("skirmora-art: " + std::string(c.entry) + ": ", 0), 0u) << message_;
        EXPECT_NE(message_.find(c.says), std::string::npos) << message_;
        // Counting line ends makes sure that the whole message is a single finished line.
        EXPECT_EQ(std::count(message_.begin(), message_.end(), '\n'), 1) << message_;
        // All cases use the same output path, so a file left by one of them would show here. The
        // ".part" name is checked too, so no half-written result may stay behind.
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_FALSE(std::filesystem::exists(out + ".part"));
    }
}

TEST_F(ArtTool, SameSourceGivesTheSameBytes) {
    const std::string svg = Write("frames.svg", kTwoFrames);
    const std::string a = (dir_ / "a.png").string();
    const std::string b = (dir_ / "b.png").string();
    // The two runs differ only in the output path, so equal bytes mean that neither the path nor
    // the time of the run gets into the file.
    ASSERT_EQ(Render("enemy_02.png", svg, 160, 40, "frames=2,solid", a), 0) << message_;
    ASSERT_EQ(Render("enemy_02.png", svg, 160, 40, "frames=2,solid", b), 0) << message_;
    std::vector<uint8_t> first, second;
    ASSERT_TRUE(art::ReadFile(a, first));
    ASSERT_TRUE(art::ReadFile(b, second));
    EXPECT_EQ(first, second);
}

// Reads the built font, overwrites 16-bit fields of its tables (table tag, offset, value) and runs
// "skirmora-art font" on the copy: a font whose letters leave its line box must stop the build.
TEST_F(ArtTool, FontRefusesLettersOutsideItsAscentOrDescent) {
    std::vector<uint8_t> font;
    ASSERT_TRUE(art::ReadFile(SKIRMORA_FONT_FILE, font));
    // Finds a table by its four-letter tag in the font's directory. The count is a big-endian
    // 16-bit number at byte 4, and records of 16 bytes follow from byte 12, each with the table's
    // offset in its bytes 8 to 11. The result 0 means "not found", which can't be mistaken for a
    // table because the font header lies there.
    const auto tableOffset = [&font](const char* tag) -> size_t {
        const size_t tables = size_t{font[4]} << 8 | font[5];
        for (size_t i = 0; i < tables; ++i) {
            const uint8_t* record = font.data() + 12 + 16 * i;
            if (std::equal(tag, tag + 4, record)) {
                return size_t{record[8]} << 24 | size_t{record[9]} << 16 | size_t{record[10]} << 8 |
                       record[11];
            }
        }
        return 0;
    };
    struct Field {
        const char* table;
        size_t offset;
        int value;
    };
    struct Case {
        std::vector<Field> fields;
        const char* expected;  // part of the error line; "" when the font passes
    };
    // hhea: ascender at 4, descender at 6; OS/2: typo ascender 68, typo descender 70, win ascent 74.
    const Case cases[] = {
        {{}, ""},
        {{{"hhea", 4, 750}}, "above the hhea ascender/descender of 750"},
        {{{"hhea", 6, -100}}, "below the hhea ascender/descender of 100"},
        {{{"OS/2", 68, 750}}, "above the OS/2 typo ascender/descender of 750"},
        {{{"OS/2", 70, -100}}, "below the OS/2 typo ascender/descender of 100"},
        {{{"OS/2", 74, 750}}, "above the OS/2 win ascent/descent of 750"},
        // Inside in font units, yet a rounded pixel above the line at some size.
        {{{"hhea", 4, 848}, {"OS/2", 68, 848}, {"OS/2", 74, 848}}, "so SDL_ttf would lower every caption"},
    };
    const std::string log = (dir_ / "stderr.txt").string();
    int index = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(index);
        // Each case starts from a new copy of the font, so changes do not add up from one case to
        // the next.
        std::vector<uint8_t> bytes = font;
        for (const Field& field : test.fields) {
            const size_t at = tableOffset(field.table);
            // Offset 0 would make the two writes below land in the font header instead of the
            // table.
            ASSERT_NE(at, 0u) << field.table;
            // Font fields are big-endian, so the high byte goes first: 750 is 0x02EE and is
            // written as 02 EE. Masking gives a negative value its two's complement form, so -100
            // becomes FF 9C.
            bytes[at + field.offset] = static_cast<uint8_t>((field.value >> 8) & 0xFF);
            bytes[at + field.offset + 1] = static_cast<uint8_t>(field.value & 0xFF);
        }
        // The index in the name gives every case its own file. It is raised only after use, so the
        // number in the trace and in the file name agree.
        const std::string path = (dir_ / ("BebasNeue-Regular." + std::to_string(index++) + ".ttf")).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const std::string command = SKIRMORA_TOOL_LAUNCHER " '" + std::string(SKIRMORA_ART_TOOL) +
                                    "' font '" + path + "' 'Bebas Neue' 2>'" + log + "'";
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (*test.expected == 0) {
            // Here the raw wait status is compared: it is 0 only when the tool ended normally with
            // exit code 0.
            EXPECT_EQ(status, 0) << message;
        } else {
            EXPECT_NE(status, 0);
            EXPECT_NE(message.find(test.expected), std::string::npos) << message;
            EXPECT_NE(message.find(": U+"), std::string::npos) << "names the letter: " << message;
        }
    }
}

}  // namespace
