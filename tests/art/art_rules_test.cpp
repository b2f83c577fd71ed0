// Tests of the content build's picture rules and PNG encoder on small made-up pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "art_rules.h"
#include "png_io.h"

namespace {

// Exercises manifest lines, size limits, option parsing, pixel rules and PNG encoding on data made
// up in memory, plus the manifest reader on two small files in a temporary folder. Entry turns a
// name, a size and an option text into a parsed manifest entry, while Body and SetAlpha supply
// RGBA pictures that a test then spoils in one chosen place. The checks return a message, and an
// empty one means the rule holds, so a test either expects no text or searches for the part that
// states the reason. The encoder tests decode their own output and compare it with the source
// pixels.
art::ManifestEntry Entry(const std::string& name, int width, int height, const std::string& options) {
    art::ManifestEntry entry;
    entry.entry = name;
    entry.width = width;
    entry.height = height;
    std::string error;
    // An ASSERT macro only compiles in a function returning void, so a bad option text is recorded
    // as a failure here and the entry is still returned.
    EXPECT_TRUE(art::ParseOptions(options, entry.options, error)) << error;
    return entry;
}

// A w × h picture: a disc-like body of alpha 255 with a one-pixel soft rim, clear outside.
art::Image Body(int width, int height) {
    art::Image image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0)};
    // The buffer starts as all zeros and the loops skip two pixels on every side, which leaves a
    // clear margin. For a 40-pixel width the body covers x = 2 to 37, and the columns 2 and 37
    // form the soft rim.
    for (int y = 2; y < height - 2; ++y) {
        for (int x = 2; x < width - 2; ++x) {
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
            const bool rim = x == 2 || y == 2 || x == width - 3 || y == height - 3;
            p[0] = 200;
            p[1] = 60;
            p[2] = 40;
            p[3] = rim ? 128 : 255;
        }
    }
    return image;
}

// Changes only the alpha byte and keeps the colour. Pixels lie row by row at four bytes each, so
// in a 40-wide picture (20, 20) has its alpha at (20 * 40 + 20) * 4 + 3 = 3283. The coordinates
// must lie inside the picture.
void SetAlpha(art::Image& image, int x, int y, uint8_t alpha) {
    image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] = alpha;
}

TEST(ArtRules, ManifestLinesAgainstTheGamesNeeds) {
    struct Case {
        const char* name;
        int width, height;
        const char* options;
        const char* problem;  // part of the message, or "" when the line is fine
    };
    // Several rows come in pairs that differ in one value, so the message can only be due to that
    // value. 800x1120 is 160 times 5:7, while 800x1100 is not. 300 pixels do not divide by 7
    // frames. A limit of 204800 equals the buffer and passes, and one byte more is refused. For
    // plane pictures the width is that of the whole strip: 14 frames of 315 make 4410.
    const Case cases[] = {
        {"menu_back.png", 800, 1120, "-", ""},
        {"menu_back.png", 800, 1100, "-", "proportion 5:7"},
        {"menu_bak.png", 800, 1120, "-", "not an entry the game reads"},
        {"button_red_big.png", 414, 128, "opaque", ""},
        {"button_red_big.png", 414, 128, "-", "must be marked 'opaque'"},
        {"button_green_small.png", 292, 128, "-", "the game needs 293x128"},
        {"plane_04_left.png", 315 * 14, 211, "frames=14,solid", ""},
        {"plane_04_right.png", 315 * 14, 211, "frames=14,solid,mirror", ""},
        {"plane_04_left.png", 315 * 14, 211, "frames=14", "must be marked 'solid'"},
        {"plane_04_left.png", 315 * 7, 211, "frames=7,solid", "frames=14 of 315x211"},
        {"plane_10_left.png", 288 * 14, 223, "frames=14,solid", "frames=14 of 288x222"},
        {"pilot_07_right.png", 256, 250, "-", "square"},
        {"background_06.png", 1920, 1080, "opaque", ""},
        {"background_07.png", 1920, 1080, "opaque", "not an entry"},
        {"enemy_02.png", 300, 200, "solid,frames=7", "does not split into 7"},
        {"shadow.png", 64, 36, "limit=204800", ""},
        {"shadow.png", 64, 36, "limit=204801", "above the game's buffer of 204800"},
        {"title_16x9.png", 1920, 1080, "opaque", ""},
        {"title_16x9.png", 3840, 2160, "opaque", "the game needs 1920x1080"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.options);
        const std::string problem = art::CheckManifestEntry(Entry(c.name, c.width, c.height, c.options));
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
            // Searching backwards from position 0 can only match at the very start, so this is a
            // "starts with" test: the entry name must open the message, not just appear somewhere
            // in it.
            EXPECT_EQ(problem.rfind(c.name, 0), 0u) << "the message names the entry: " << problem;
        }
    }
}

TEST(ArtRules, LimitsFollowTheGamesBuffers) {
    // The limit is looked up by entry name alone, and the families differ: the menu back gets
    // 204800 bytes, planes and enemies 614400, backgrounds 1024000.
    EXPECT_EQ(art::GameBufferLimit("menu_back.png"), 204800);
    EXPECT_EQ(art::GameBufferLimit("plane_01_right.png"), 614400);
    EXPECT_EQ(art::GameBufferLimit("enemy_02.png"), 614400);
    EXPECT_EQ(art::GameBufferLimit("background_03.png"), 1024000);
    EXPECT_EQ(art::GameBufferLimit("vtl_16x9.png"), 4194304);
    // A name that is not a picture gets 0, so callers can take 0 as "no picture buffer" and must
    // not treat it as a usable size.
    EXPECT_EQ(art::GameBufferLimit("music1.ogg"), 0);
    // A limit option in the manifest takes the place of the game's buffer size as the effective
    // limit.
    EXPECT_EQ(art::EffectiveLimit(Entry("medal.png", 64, 64, "opaque,limit=5000")), 5000);
    // Pins the size of the list of pictures the game reads; adding or dropping an entry there
    // means changing this number too.
    EXPECT_EQ(art::GamePictureEntries().size(), 75u);
}

TEST(ArtRules, OptionsParseOrFailWithTheReason) {
    art::Options options;
    std::string error;
    // The blank after the first comma is deliberate input: spaces around an option must not make
    // it unknown.
    ASSERT_TRUE(art::ParseOptions("mirror, frames=14,solid,palette,limit=1000", options, error)) << error;
    EXPECT_TRUE(options.mirror && options.solid && options.palette && !options.opaque);
    EXPECT_EQ(options.frames, 14);
    EXPECT_EQ(options.limit, 1000);
    // Covers a zero count, a value that is no number, a missing value, an unknown word, and two
    // options that exclude each other: opaque promises alpha 255 everywhere, while solid is for
    // bodies with clear surroundings.
    for (const char* bad : {"frames=0", "frames=x", "limit=", "shiny", "opaque,solid"}) {
        EXPECT_FALSE(art::ParseOptions(bad, options, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(ArtRules, SolidBodiesAllowSoftPixelsOnlyAtTheRim) {
    const art::ManifestEntry entry = Entry("object_01.png", 40, 40, "solid");
    art::Image image = Body(40, 40);
    // The untouched body is the control: its rim of alpha 128 touches the clear margin, so the
    // solid rule accepts it. The copies below differ from it only in the alpha bytes they change.
    EXPECT_EQ(art::CheckPixels(entry, image.rgba.data(), 40, 40), "");

    art::Image hole = image;  // a half-transparent window in the middle of the body
    // All neighbours of (20, 20) have alpha 255, so this pixel is not next to anything clear and
    // counts as a fault. The message has to give both its alpha and its position.
    SetAlpha(hole, 20, 20, 200);
    const std::string problem = art::CheckPixels(entry, hole.rgba.data(), 40, 40);
    EXPECT_NE(problem.find("soft pixel (alpha 200) at (20, 20)"), std::string::npos) << problem;

    art::Image clearHole = image;  // a clear hole is a new rim: its soft neighbours are fine
    SetAlpha(clearHole, 20, 20, 0);
    SetAlpha(clearHole, 21, 20, 90);
    EXPECT_EQ(art::CheckPixels(entry, clearHole.rgba.data(), 40, 40), "");

    art::Image ghost = image;  // a glow: most covered pixels soft
    // Starting at 3 and stepping by 4 visits the alpha bytes only. Covered pixels all become 100
    // and clear ones stay 0, so the shape is kept but no pixel reaches 255.
    for (size_t i = 3; i < ghost.rgba.size(); i += 4) ghost.rgba[i] = ghost.rgba[i] ? 100 : 0;
    EXPECT_NE(art::CheckPixels(entry, ghost.rgba.data(), 40, 40).find("no solid pixel"), std::string::npos);
}

TEST(ArtRules, FramesAreCheckedOneByOne) {
    // The entry's width is that of the whole sheet: 80 pixels in 2 frames gives frames 40 wide,
    // the size of one Body picture.
    const art::ManifestEntry entry = Entry("enemy_02.png", 80, 40, "solid,frames=2");
    art::Image left = Body(40, 40);
    art::Image sheet{80, 40, std::vector<uint8_t>(80 * 40 * 4, 0)};
    for (int y = 0; y < 40; ++y) {
        // Copies one row of 160 bytes at a time, because a sheet row is 320 bytes long and the
        // rows of the two pictures do not line up in memory. This fills x = 0 to 39.
        std::copy_n(&left.rgba[static_cast<size_t>(y) * 40 * 4], 40 * 4,
                    &sheet.rgba[static_cast<size_t>(y) * 80 * 4]);
    }
    // Frames count from 0, so frame 1 is the right half, still clear. A sheet with one good frame
    // must not hide an empty one.
    EXPECT_NE(art::CheckPixels(entry, sheet.rgba.data(), 80, 40).find("frame 1 is empty"), std::string::npos);
    for (int y = 0; y < 40; ++y) {
        // The extra 40 pixels in the target move each row into the right half, x = 40 to 79.
        std::copy_n(&left.rgba[static_cast<size_t>(y) * 40 * 4], 40 * 4,
                    &sheet.rgba[(static_cast<size_t>(y) * 80 + 40) * 4]);
    }
    EXPECT_EQ(art::CheckPixels(entry, sheet.rgba.data(), 80, 40), "");
}

TEST(ArtRules, OpaqueMeansEveryPixel) {
    const art::ManifestEntry entry = Entry("medal.png", 8, 8, "opaque");
    art::Image image{8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)};
    EXPECT_EQ(art::CheckPixels(entry, image.rgba.data(), 8, 8), "");
    // 254 is the closest value to full cover, so this shows that the opaque rule has no tolerance.
    SetAlpha(image, 7, 0, 254);
    EXPECT_NE(art::CheckPixels(entry, image.rgba.data(), 8, 8).find("(7, 0) has alpha 254"),
              std::string::npos);
    // The size is passed apart from the pixels. The buffer still holds 8 rows, so claiming 7 stays
    // within it, and the mismatch with the manifest has to be reported even though (7, 0) is also
    // wrong.
    EXPECT_NE(art::CheckPixels(entry, image.rgba.data(), 8, 7).find("the manifest says 8x8"),
              std::string::npos);
}

TEST(ArtPng, LosslessFormsDecodeToTheSamePixels) {
    art::Image opaque{96, 64, {}};
    art::Image few{96, 64, {}};
    art::Image many{96, 64, {}};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) {
            const int i = y * 96 + x;
            // The cast keeps the low 8 bits. As 7 is odd, 96 neighbouring values of i give 96
            // different results, so together with y each pixel of the opaque picture has its own
            // colour, 6144 in all and far beyond a palette of 256.
            const uint8_t v = static_cast<uint8_t>(i * 7);
            // Tiles of 8x8 pixels cycle through the values 0 to 4, which gives the few picture
            // exactly five colours with alpha 0, 60, 120, 180 and 240.
            const int tile = (x / 8 + y / 8) % 5;
            opaque.rgba.insert(opaque.rgba.end(),
                               {v, static_cast<uint8_t>(v ^ 0x55), static_cast<uint8_t>(y), 255});
            few.rgba.insert(few.rgba.end(),
                            {static_cast<uint8_t>(tile * 40), 10, 20, static_cast<uint8_t>(tile * 60)});
            many.rgba.insert(many.rgba.end(),
                             {v, static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(i)});
        }
    }
    struct Case {
        const art::Image* image;
        const char* format;
    };
    for (const Case& c : {Case{&opaque, "RGB"}, Case{&few, "palette 5"}, Case{&many, "RGBA"}}) {
        SCOPED_TRACE(c.format);
        art::EncodeReport report;
        // With false the encoder may not reduce colours, so it has to pick a form that holds the
        // picture exactly: RGB without alpha, a palette of 5, or RGBA.
        const std::vector<uint8_t> png = art::EncodePng(*c.image, false, report);
        EXPECT_EQ(report.format, c.format);
        art::Image decoded;
        std::string error;
        ASSERT_TRUE(art::DecodePng(png, decoded, error)) << error;
        EXPECT_EQ(decoded.width, 96);
        EXPECT_EQ(decoded.height, 64);
        // Compares every byte, so the colour stored under fully clear pixels has to survive as
        // well.
        EXPECT_EQ(decoded.rgba, c.image->rgba);
    }
}

TEST(ArtPng, ReducedPaletteKeepsAlphaRulesAndSmallErrors) {
    // A scatter of 512 nearby colours with a soft left edge: too many for an exact palette, close
    // enough together for a reduced one, and too irregular for row filters to make truecolour smaller.
    art::Image image{64, 64, {}};
    uint32_t random = 12345;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The four left columns get alpha 0, 60, 120 and 180, and the rest is solid, so clear,
            // soft and solid pixels all occur.
            const uint8_t alpha = x < 4 ? static_cast<uint8_t>(x * 60) : 255;
            // Unsigned arithmetic wraps at 32 bits by definition, and the seed is fixed, so every
            // run and platform builds the same picture.
            random = random * 1664525u + 1013904223u;
            const int scatter = static_cast<int>(random >> 23);  // 0 to 511
            // Splits the 9-bit scatter into two channels: 64 reds from 100 to 163 and 8 greens
            // from 40 to 47. A scatter of 130 gives red 102 and green 42.
            image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(100 + scatter % 64),
                                                 static_cast<uint8_t>(40 + scatter / 64), 90, alpha});
        }
    }
    art::EncodeReport report;
    const std::vector<uint8_t> png = art::EncodePng(image, true, report);
    EXPECT_EQ(report.format, "palette 256 (reduced)");
    art::Image decoded;
    std::string error;
    ASSERT_TRUE(art::DecodePng(png, decoded, error)) << error;
    for (size_t i = 0; i < image.rgba.size(); ++i) {
        if (i % 4 == 3) {
            // Comparing the two conditions checks both directions: solid stays solid and clear
            // stays clear, and no soft pixel may turn into either.
            ASSERT_EQ(decoded.rgba[i] == 255, image.rgba[i] == 255) << "pixel " << i / 4;
            ASSERT_EQ(decoded.rgba[i] == 0, image.rgba[i] == 0) << "pixel " << i / 4;
        }
        // Both bytes are promoted to int before the subtraction, so a negative difference is kept
        // and abs sees its true size. The bound of 4 holds for alpha as well as colour.
        ASSERT_LE(std::abs(decoded.rgba[i] - image.rgba[i]), 4)
            << "byte " << i << " (" << report.format << ")";
    }
}

TEST(ArtManifest, ReadsLinesAndNamesTheBadOne) {
    // The process id keeps test runs that share the temporary folder out of each other's files.
    const std::string dir = ::testing::TempDir() + "art_manifest_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string good = dir + "/good.tsv";
    art::WriteFile(good, std::vector<uint8_t>{});
    {
        // One text holds several forms a manifest may take: a comment line, an empty line, a
        // Windows line end and a comment after the options.
        const std::string text =
            "# comment\n\nmenu_back.png\tui/menu_back.svg\t800\t1120\t-\r\n"
            "medal.png\tui/medal.svg\t256\t256\topaque # trailing comment\n";
        art::WriteFile(good, std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::vector<art::ManifestEntry> entries;
    std::string error;
    ASSERT_TRUE(art::ReadManifest(good, entries, error)) << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].entry, "medal.png");
    EXPECT_EQ(entries[1].where, "good.tsv:4");
    EXPECT_TRUE(entries[1].options.opaque);

    const std::string bad = dir + "/bad.tsv";
    // The line has four fields and lacks the options column. An entry without options needs "-"
    // there, as in the good file.
    const std::string text = "medal.png\tui/medal.svg\t256\t256\n";
    art::WriteFile(bad, std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_FALSE(art::ReadManifest(bad, entries, error));
    EXPECT_NE(error.find("bad.tsv:1"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
