// The asset catalogue: drawn sizes at the worked display sizes, and the tables' consistency.
#include "presentation/catalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace presentation {
namespace {

// Each case gives a source size and the size it must be drawn at on one display. Where the width
// follows the ratio it is cut, not rounded: plane 7 gives 128 * 228 / 186 = 156.9 and is drawn 156
// wide.
TEST(SpriteDrawnSize, At1920x1080) {
    const LayoutMetrics layout = ComputeLayout(1920, 1080);
    const struct {
        const char* what;
        SpriteId sprite;
        // For a plane this is the whole sheet of 14 frames side by side, while the drawn width
        // comes from one frame: 4410 / 14 = 315, and 128 * 315 / 211 gives 191. Taking the ratio
        // of the sheet itself would give a width of over 2600.
        Size shown;
        Size drawn;
    } cases[] = {
        {"plane 4, left (frame 315 x 211)", PlaneSprite(4, false), {4410, 211}, {191, 128}},
        {"plane 4, right", PlaneSprite(4, true), {4410, 211}, {191, 128}},
        {"plane 1 (247 x 267)", 5, {3458, 267}, {118, 128}},
        {"plane 7 (228 x 186)", 18, {3192, 186}, {156, 128}},
        {"left bullet", 45, {96, 16}, {72, 12}},
        {"right bullet", 46, {40, 12}, {40, 12}},
        {"block", 58, {100, 100}, {64, 64}},
        {"small medal", 198, {200, 200}, {42, 42}},
        {"round medal", 197, {200, 200}, {128, 128}},
        {"colonel portrait", 177, {400, 400}, {245, 245}},
        {"pilot portrait", PortraitSprite(3, true), {256, 256}, {128, 128}},
        {"enemy craft by its ratio", 203, {300, 200}, {192, 128}},
        {"asteroid", 204, {180, 150}, {128, 128}},
        {"menu background", MenuBackgroundSprite, {1920, 1080}, {1920, 1080}},
        {"full-screen shade", ShadeSprite, {64, 64}, {1920, 1080}},
        {"screenshot", ScreenshotSprite, {1920, 1080}, {1920, 1080}},
        {"title picture keeps its made height", TitleSprite, {1920, 1200}, {1920, 1200}},
        {"menu panel", 73, {500, 700}, {490, 686}},
        {"quit panel", 81, {500, 400}, {490, 392}},
        {"help panel", 87, {1000, 900}, {980, 882}},
        {"settings panel", 90, {800, 900}, {784, 882}},
        {"pilot panel", 127, {1000, 800}, {980, 784}},
        {"pilot box", 122, {280, 450}, {140, 225}},
        {"main menu label", 63, {414, 128}, {316, 98}},
        {"YES highlighted", 78, {414, 128}, {316, 98}},
        {"title plate", 74, {246, 64}, {210, 49}},
        {"SELECT", 130, {293, 128}, {128, 55}},
        {"shadow source keeps its size", ShadowSprite, {64, 64}, {64, 64}},
        {"score base keeps its size", 56, {256, 64}, {256, 64}},
        {"score box copy is sized by the HUD", 54, {256, 64}, {256, 64}},
        {"wide button base keeps its size", 60, {414, 128}, {414, 128}},
        {"label page is sized by its builder", 82, {588, 686}, {588, 686}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpriteDrawnSize(c.sprite, layout, c.shown), c.drawn) << c.what;
    }
}

// The side is 2.5 times BH: at 1920 x 1080 BH is 98, which gives exactly 245. At 1280 x 720 the
// result lies halfway between two integers, and rounding half up would give 163 instead of the
// even 162.
TEST(SpriteDrawnSize, ColonelRoundsHalfToEven) {
    EXPECT_EQ(SpriteDrawnSize(177, ComputeLayout(1280, 720), {400, 400}), (Size{162, 162}));  // 162.5
    EXPECT_EQ(SpriteDrawnSize(177, ComputeLayout(1920, 1080), {400, 400}), (Size{245, 245}));
}

// A source height of 0 can't be divided by, so the width becomes 0 while the height still follows
// the rule, 128 or 12 here. The second case shows that a non-zero width doesn't change this.
TEST(DrawnSize, RatioOfAnEmptySpriteIsZeroWide) {
    const LayoutMetrics layout = ComputeLayout(1920, 1080);
    EXPECT_EQ(DrawnSize(SizeRule::ArenaHeight, layout, {0, 0}), (Size{0, 128}));
    EXPECT_EQ(DrawnSize(SizeRule::Bullet, layout, {10, 0}), (Size{0, 12}));
}

// Every slot a menu draws shows a wide button label, drawn at BW x BH.
TEST(SpriteDrawnSize, SlotSpritesAreWideButtons) {
    const LayoutMetrics layout = ComputeLayout(2560, 1440);
    const Size button{layout.ButtonWidth, layout.ButtonHeight};
    // The lambda is generic, so one check serves slot lists of different lengths or container
    // types.
    auto check = [&](const auto& slots) {
        for (const ButtonSlot& slot : slots) {
            EXPECT_EQ(SpriteDrawnSize(slot.sprite, layout, {414, 128}), button) << slot.sprite;
        }
    };
    check(layout.MenuSlots);
    check(layout.RoundLengthSlots);
    check(layout.RoundCountSlots);
    check(layout.QuitSlots);
    check(layout.PauseSlots);
    check(layout.DebriefSlots);
    EXPECT_EQ(SpriteDrawnSize(layout.SelectBackSprite, layout, {414, 128}), button);
}

// The height is scaled by display width / picture width and rounded to nearest, so the ratio is
// kept and the display's own height plays no part. The 853.75 case tells rounding from cutting,
// and the 2.5 case tells half to even from half up.
TEST(ScreenPictureSize, ScaledToTheDisplayWidth) {
    EXPECT_EQ(ScreenPictureSize({1920, 1080}, 2560), (Size{2560, 1440}));
    EXPECT_EQ(ScreenPictureSize({1920, 1080}, 1024), (Size{1024, 576}));
    EXPECT_EQ(ScreenPictureSize({1920, 1080}, 1920), (Size{1920, 1080}));
    EXPECT_EQ(ScreenPictureSize({1920, 1080}, 1366), (Size{1366, 768}));  // 768.375
    EXPECT_EQ(ScreenPictureSize({1920, 1200}, 1366), (Size{1366, 854}));  // 853.75
    EXPECT_EQ(ScreenPictureSize({4, 2}, 5), (Size{5, 2}));                // 2.5 goes to even
}

TEST(FontPointSize, DividedByTheVerticalScale) {
    // BH 98: BH / 3 = 32, BH / 5 = 19, BH / 4 = 24
    const LayoutMetrics layout = ComputeLayout(1920, 1080);
    const struct {
        double scale;
        std::int32_t sizes[6];
    } cases[] = {
        {1.0, {45, 60, 30, 32, 19, 24}}, {1.25, {36, 48, 24, 26, 15, 19}},
        {1.5, {30, 40, 20, 21, 13, 16}}, {2.0, {22, 30, 15, 16, 10, 12}},  // 22.5 and 9.5 go to even
        {0.0, {45, 60, 30, 32, 19, 24}},
    };
    const auto fonts = FontCatalogue();
    // Stops the test on another count, since the loops below index `ids` and `sizes` by the
    // position in the catalogue.
    ASSERT_EQ(fonts.size(), 6u);
    // Font ids are not positions: 3 is left out, so the fourth entry has id 4.
    const FontId ids[] = {0, 1, 2, 4, 5, 6};
    for (std::size_t i = 0; i < fonts.size(); ++i) EXPECT_EQ(fonts[i].font, ids[i]);
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            EXPECT_EQ(FontPointSize(fonts[i], layout, c.scale), c.sizes[i])
                << "font " << ids[i] << " at " << c.scale;
        }
    }
}

TEST(Catalogue, LoadOrderAndNumbering) {
    const auto pictures = PictureCatalogue();
    ASSERT_EQ(pictures.size(), 67u);
    for (std::int32_t plane = 1; plane <= PlaneCount; ++plane) {
        for (const bool right : {false, true}) {
            // Sheets come first, in left and right pairs per plane: plane 4 facing right is at 2 *
            // 3 + 1 = 7. The portraits repeat this order from index 20, so the same one is at 27.
            const PictureEntry& sheet = pictures[static_cast<std::size_t>(2 * (plane - 1) + (right ? 1 : 0))];
            EXPECT_EQ(sheet.sprite, PlaneSprite(plane, right));
            EXPECT_EQ(sheet.plane, plane);
            EXPECT_NE(sheet.entry.find(right ? "_right" : "_left"), std::string_view::npos) << sheet.entry;
            const PictureEntry& portrait =
                pictures[static_cast<std::size_t>(20 + 2 * (plane - 1) + (right ? 1 : 0))];
            EXPECT_EQ(portrait.sprite, PortraitSprite(plane, right));
            // A plane number of 0 marks a picture that is not a sheet of plane frames, which the
            // buffer and mask rules tested below depend on.
            EXPECT_EQ(portrait.plane, 0);
        }
    }
    EXPECT_EQ(pictures[40].entry, "bullet_left.png");
    EXPECT_EQ(pictures.back().entry, "medal_small.png");
    EXPECT_EQ(FindPicture(52)->entry, "background_05.png");
    // Sprite 82 is the label page, which its builder makes, so the lookup finds no picture file
    // for it and returns null.
    EXPECT_EQ(FindPicture(82), nullptr);

    const auto screens = ScreenPictures();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].sprite, TitleSprite);
    EXPECT_EQ(screens[1].logName, "vtl");

    const auto sounds = SoundCatalogue();
    ASSERT_EQ(sounds.size(), 7u);
    // A sound's id equals its position in the catalogue, so reordering the entries would change
    // which file an id plays.
    for (std::size_t i = 0; i < sounds.size(); ++i) EXPECT_EQ(sounds[i].sound, static_cast<SoundId>(i));
    EXPECT_EQ(sounds[1].entry, "music2.ogg");
}

// Gathers the ids from all the tables in one set, where an insert that reports false means two
// sources would fill the same sprite.
TEST(Catalogue, EverySpriteIsMadeOnce) {
    // These two are in none of the tables walked below, so they are entered first to catch a table
    // entry that reuses their ids.
    std::set<SpriteId> made{ScreenshotSprite, ShadeCopy.target};
    for (const ScreenPicture& screen : ScreenPictures()) EXPECT_TRUE(made.insert(screen.sprite).second);
    // Holds only sprites read from picture files, so a copy whose source is itself a copy, or a
    // screen picture, fails the check below.
    std::set<SpriteId> loaded;
    for (const PictureEntry& picture : PictureCatalogue()) {
        EXPECT_TRUE(made.insert(picture.sprite).second) << picture.sprite;
        loaded.insert(picture.sprite);
    }
    for (const SpriteCopy& copy : SpriteCopies()) {
        EXPECT_TRUE(made.insert(copy.target).second) << copy.target;
        EXPECT_TRUE(loaded.contains(copy.source)) << copy.source;
    }
    EXPECT_TRUE(loaded.contains(ShadeCopy.source));
}

TEST(Catalogue, OptionsAndBufferLimits) {
    // Pictures loaded without alpha. The bases 59 and 60 are among them, and their copies are
    // expected without alpha too in CopiesPerBase.
    const std::set<SpriteId> opaque{48, 49, 50, 51, 52, 53, 59, 60, 177, 197, 198};
    for (const PictureEntry& picture : PictureCatalogue()) {
        // Sprite 203 has no plane number but is still treated as a sheet, with the sheet buffer
        // and a mask.
        const bool sheet = picture.plane != 0 || picture.sprite == 203;
        const bool background = picture.sprite >= 48 && picture.sprite <= 53;
        const bool masked = sheet || picture.sprite == 45 || picture.sprite == 46 || picture.sprite == 58 ||
                            picture.sprite == 204;
        // The buffer size goes by the kind of picture: sheets first, then the backgrounds 48 to
        // 53, and everything else gets the general limit.
        const std::int32_t buffer = sheet        ? SheetBufferSize
                                    : background ? BackgroundBufferSize
                                                 : PictureBufferSize;
        EXPECT_EQ(picture.bufferSize, buffer) << picture.entry;
        EXPECT_EQ(picture.mask, masked) << picture.entry;
        EXPECT_EQ(picture.alpha, !opaque.contains(picture.sprite)) << picture.entry;
    }
}

TEST(Catalogue, CopiesPerBase) {
    const struct {
        SpriteId source;
        std::size_t count;
        bool alpha;
    } cases[] = {{56, 3, true},   {75, 13, true}, {60, 24, false},
                 {59, 28, false}, {62, 1, true},  {61, 1, true}};
    // The counts add up to 3 + 13 + 24 + 28 + 1 + 1 = 70. Comparing that with the full table shows
    // that no copy has a source outside the cases, so a new base must be added here as well.
    std::size_t total = 0;
    for (const auto& c : cases) {
        const auto copies = CopiesOf(c.source);
        EXPECT_EQ(copies.size(), c.count) << c.source;
        for (const SpriteCopy& copy : copies) EXPECT_EQ(copy.alpha, c.alpha) << copy.target;
        total += copies.size();
    }
    EXPECT_EQ(total, SpriteCopies().size());
    // A sprite that is nobody's source gives an empty range.
    EXPECT_TRUE(CopiesOf(122).empty());
    EXPECT_EQ(CopiesOf(62)[0].target, 130);
    EXPECT_EQ(CopiesOf(61)[0].target, 131);
}

// Planes count from 1 but table rows from 0, so plane 4 is row 3. Numbers on either side of 1 to
// 10 give a zero size.
TEST(PlaneFrames, TableAndSizes) {
    EXPECT_EQ(PlaneFrameSize(4), (Size{315, 211}));
    EXPECT_EQ(PlaneFrameSize(10), (Size{288, 222}));
    EXPECT_EQ(PlaneFrameSize(0), (Size{}));
    EXPECT_EQ(PlaneFrameSize(11), (Size{}));
    const auto& table = PlaneFrameTable();
    EXPECT_EQ(table[0][0], 0);
    EXPECT_EQ(table[3][1], 315);
    // An entry is the frame's left edge in the sheet, frame * width. The last frame of plane 4
    // starts at 4095 and ends at 4410, the sheet width used in the drawn size cases.
    EXPECT_EQ(table[3][13], 13 * 315);
    EXPECT_EQ(table[9][7], 7 * 288);
}

// The entry name goes between the parentheses unchanged, extension included.
TEST(Catalogue, LogLabels) {
    EXPECT_EQ(LoadAssetLabel("music2.ogg"), "Load asset (music2.ogg):");
    EXPECT_EQ(LoadAssetLabel(""), "Load asset ():");
}

}  // namespace
}  // namespace presentation
