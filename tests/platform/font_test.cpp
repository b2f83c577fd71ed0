// Tests of fonts by number: loading from memory, points to pixels, measuring, and text drawn into sprites.
#include <gtest/gtest.h>

#include "video_fixture.h"

namespace platform {
namespace {

// The game's font family as Debian ships it (a dependency of the content build).
const char* const FontFile = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf";

class FontFixture : public VideoFixture {
  protected:
    void SetUp() override {
        VideoFixture::SetUp();
        bytes = ReadFile(FontFile);
        if (bytes.empty()) GTEST_SKIP() << "no font at " << FontFile;
    }
    bool Load(int id, int points) { return LoadFont(video, id, bytes.data(), bytes.size(), points); }

    std::vector<std::uint8_t> bytes;
};

TEST_F(FontFixture, PointsBecomePixelsAtNinetySixDpiTimesTheScale) {
    ASSERT_TRUE(Load(0, 30));
    ASSERT_TRUE(Load(1, 60));
    bytes.assign(bytes.size(), 0);  // the font keeps its own copy of the bytes
    const Size small = MeasureText(video, 0, "SKIRMORA 1:23");
    const Size large = MeasureText(video, 1, "SKIRMORA 1:23");
    ASSERT_GT(small.width, 0);
    // 30 points at 96 dpi is a 40-pixel em; the line height of this face is a little more.
    EXPECT_GE(small.height, 40);
    EXPECT_LE(small.height, 52);
    EXPECT_NEAR(large.width, 2 * small.width, 3);
    EXPECT_EQ(MeasureText(video, 0, "").width, 0);
    EXPECT_EQ(MeasureText(video, 0, "").height, small.height);

    // On a desktop scaled by 2 the same points give twice the pixels (as 60 points at scale 1).
    OverrideDesktopScale(video, 2.0, 2.0);
    bytes = ReadFile(FontFile);
    ASSERT_TRUE(Load(2, 30));
    EXPECT_EQ(MeasureText(video, 2, "SKIRMORA 1:23").width, large.width);
    EXPECT_EQ(MeasureText(video, 7, "x").width, 0);  // no such font
}

TEST_F(FontFixture, BadFontBytesAndSizesFail) {
    const std::vector<std::uint8_t> garbage(2000, 0x33);
    EXPECT_FALSE(LoadFont(video, 0, garbage.data(), garbage.size(), 20));
    EXPECT_FALSE(Load(0, 0));
    EXPECT_FALSE(LoadFont(video, 0, bytes.data(), 0, 20));
    EXPECT_FALSE(FontExists(video, 0));
    ASSERT_TRUE(Load(0, 20));
    FreeFont(video, 0);
    EXPECT_FALSE(FontExists(video, 0));
}

TEST_F(FontFixture, TextDrawsIntoASpriteInEachStyle) {
    ASSERT_TRUE(Load(0, 24));
    const Size box = MeasureText(video, 0, "HIT 7");
    ASSERT_TRUE(CreateSprite(video, 1, 120, 60, true));
    ASSERT_TRUE(CreateSprite(video, 2, 120, 60, true));
    ASSERT_TRUE(CreateSprite(video, 3, 120, 60, true));
    const Colour white{255, 255, 255, 255};
    const Colour panel{39, 39, 54, 255};
    ASSERT_TRUE(DrawTextIntoSprite(video, 1, 0, 10, 5, "HIT 7", TextStyle{white, true, {}, true}));
    ASSERT_TRUE(DrawTextIntoSprite(video, 2, 0, 10, 5, "HIT 7", TextStyle{white, true, {}, false}));
    ASSERT_TRUE(DrawTextIntoSprite(video, 3, 0, 10, 5, "HIT 7", TextStyle{white, false, panel, true}));

    struct Count {
        int clear = 0, solid = 0, partial = 0, outside = 0, panelled = 0;
    };
    auto count = [&](int id) {
        Count c;
        const std::vector<std::uint32_t> px = SpritePixels(id);
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 120; ++x) {
                const std::uint32_t p = px[static_cast<std::size_t>(y) * 120 + x];
                const bool inside = x >= 10 && y >= 5 && x < 10 + box.width && y < 5 + box.height;
                if (!inside && p != 0) ++c.outside;
                const std::uint32_t a = p >> 24;
                (a == 0 ? c.clear : a == 255 ? c.solid : c.partial) += 1;
                if (p == 0xFF272736u) ++c.panelled;
                if (a == 255 && (p & 0xFFFFFFu) != 0xFFFFFFu && p != 0xFF272736u && id != 3) ++c.outside;
            }
        }
        return c;
    };
    const Count blended = count(1), hard = count(2), boxed = count(3);
    EXPECT_GT(blended.solid, 50);    // glyph cores are opaque white
    EXPECT_GT(blended.partial, 20);  // anti-aliased edges
    EXPECT_EQ(blended.outside, 0);   // nothing beyond the measured box, nothing but white
    EXPECT_GT(hard.solid, 50);
    EXPECT_EQ(hard.partial, 0);  // hard-edged: every pixel fully on or off
    EXPECT_EQ(hard.outside, 0);
    EXPECT_EQ(boxed.clear, 120 * 60 - box.width * box.height);  // the whole box is filled
    EXPECT_GT(boxed.panelled, 100);

    // Text past the picture's edges is cut; empty text draws nothing; a missing font fails.
    ASSERT_TRUE(DrawTextIntoSprite(video, 1, 0, 100, -10, "HIT 7", TextStyle{}));
    EXPECT_TRUE(DrawTextIntoSprite(video, 1, 0, 0, 0, "", TextStyle{}));
    EXPECT_FALSE(DrawTextIntoSprite(video, 1, 9, 0, 0, "x", TextStyle{}));
    EXPECT_FALSE(DrawTextIntoSprite(video, 9, 0, 0, 0, "x", TextStyle{}));
}

// Text pages draw word by word. At small sizes an umlaut's dots over a capital reach above the font's
// ascent; such a word must still sit on the same baseline as the same word without the marks.
TEST_F(FontFixture, WordsWithMarksAboveCapitalsKeepTheBaseline) {
    auto lowestInk = [&](const char* word) {
        EXPECT_TRUE(CreateSprite(video, 1, 200, 80, true));
        EXPECT_TRUE(DrawTextIntoSprite(video, 1, 0, 4, 20, word, TextStyle{}));
        const std::vector<std::uint32_t> px = SpritePixels(1);
        FreeSprite(video, 1);
        int lowest = -1;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 200; ++x) {
                if ((px[static_cast<std::size_t>(y) * 200 + x] >> 24) >= 128) lowest = y;
            }
        }
        return lowest;
    };
    const std::pair<const char*, const char*> pairs[] = {
        {"WÄHLEN", "WAHLEN"}, {"ÄÖÜ", "AOU"}, {"ÉCRAN", "ECRAN"}, {"MENÜS:", "MENUS:"}};
    for (const int points : {10, 13, 19, 30}) {
        SCOPED_TRACE(points);
        ASSERT_TRUE(Load(0, points));
        for (const auto& [marked, plain] : pairs) {
            const int expected = lowestInk(plain);
            ASSERT_GE(expected, 0);
            EXPECT_EQ(lowestInk(marked), expected) << marked;
        }
    }
}

TEST_F(FontFixture, LabelOnACopiedPictureShowsWhenDrawn) {
    // The label mechanism: copy a loaded picture, draw centred text into the copy, give it a size.
    ASSERT_TRUE(Load(0, 20));
    ASSERT_TRUE(LoadPicture(60, SolidPicture(100, 40, 0xFF800000u), 0));
    ASSERT_TRUE(CopySprite(video, 63, 60, false));
    const Size text = MeasureText(video, 0, "START");
    ASSERT_TRUE(
        DrawTextIntoSprite(video, 63, 0, 50 - text.width / 2, 20 - text.height / 2, "START", TextStyle{}));
    ZoomSprite(video, 63, 200, 80);
    DrawSpriteOpaque(video, 63, 0, 0);
    std::vector<std::uint32_t> frame;
    ASSERT_TRUE(ReadFramePixels(video, frame));
    int white = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 200; ++x) {
            const std::uint32_t p = frame[static_cast<std::size_t>(y) * 320 + x];
            white += ((p >> 8) & 255) > 0xE0 && (p & 255) > 0xE0;  // white, allowing for the filtering
        }
    }
    EXPECT_GT(white, 100) << white;
    EXPECT_EQ(frame[0] & 0xFFFFFFu, 0x800000u);
    EXPECT_EQ(SpritePixels(60)[50 * 0 + 20 * 100 + 50], 0xFF800000u);  // the base picture is untouched
}

}  // namespace
}  // namespace platform
