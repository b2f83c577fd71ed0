// Aspect classes, the resolution list and the choice of the display size.
#include "presentation/display_modes.h"

#include <gtest/gtest.h>

#include <limits>

namespace presentation {
namespace {

// The class follows from the ratio written with two decimals, not from the exact fraction. 1366 /
// 768 is 1.7786 and 1920 / 1080 is 1.7778, yet both read 1.78 and share class 3. One class can
// hold several texts: 1.77 is also class 3, and 2.37 and 2.39 are both class 6. The text is
// rounded, not cut: 2048 / 1080 = 1.896 reads 1.90.
TEST(AspectClass, TwoDecimalTextDecides) {
    const struct {
        std::int32_t width, height;
        const char* text;
        // A size gets 7 when its text belongs to no other class, as with 1.00 and 1.12.
        std::int32_t aspectClass;
    } cases[] = {
        {1360, 768, "1.77", 3},  {2560, 1080, "2.37", 6}, {1920, 1080, "1.78", 3}, {1366, 768, "1.78", 3},
        {1920, 1200, "1.60", 4}, {1280, 1024, "1.25", 2}, {1024, 768, "1.33", 1},  {1440, 960, "1.50", 0},
        {2048, 1080, "1.90", 5}, {3440, 1440, "2.39", 6}, {1000, 1000, "1.00", 7}, {9, 8, "1.12", 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AspectText(c.width, c.height), c.text) << c.width << "x" << c.height;
        EXPECT_EQ(AspectClass(c.width, c.height), c.aspectClass) << c.width << "x" << c.height;
    }
}

// A height of 0 gives no ratio to write, so it has to end in class 7 before any text is compared.
// A negative width keeps its sign and must not pass for 1.78.
TEST(AspectClass, DegenerateSizesAreOther) {
    EXPECT_EQ(AspectClass(1920, 0), 7);
    EXPECT_EQ(AspectClass(0, 0), 7);
    EXPECT_EQ(AspectClass(-1920, 1080), 7);
}

// LastResolutionIndex is itself a valid index, hence the <= in the loop. Entry 2, 1366x768, counts
// as class 3 only through the rounding to two decimals; a test for exactly 16:9 would reject it.
TEST(ResolutionList, EveryEntryIsWideScreen) {
    for (std::int32_t index = 0; index <= LastResolutionIndex; ++index) {
        const Size size = ResolutionSize(index);
        EXPECT_EQ(AspectClass(size.width, size.height), 3) << ResolutionList[static_cast<std::size_t>(index)];
    }
    EXPECT_EQ(ResolutionSize(0), (Size{1024, 576}));
    EXPECT_EQ(ResolutionSize(2), (Size{1366, 768}));
    EXPECT_EQ(ResolutionSize(9), (Size{3840, 2160}));
}

// A bad index falls back to entry 1, not to the nearer end of the list: 10 gives 1280x720, not the
// 3840x2160 of entry 9.
TEST(ResolutionList, OutOfRangeIndexReadsTheDefault) {
    for (const std::int32_t index :
         {-1, 10, 42, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        EXPECT_EQ(ValidResolution(index), 1) << index;
        EXPECT_EQ(ResolutionSize(index), (Size{1280, 720})) << index;
    }
}

// On a desktop that is not 16:9, a borderless request turns into a window with the largest entry
// strictly smaller than the desktop. On 1920x1200 the entry 1920x1080 is just as wide, so 1600x900
// is taken and mode 1 with index 3 comes back. If no entry fits, the window gets the desktop's own
// size and index 1. Full screen keeps its mode and index and only shrinks the area.
TEST(ChooseDisplaySize, DesktopsAndPreferences) {
    const struct {
        const char* what;
        Size desktop;
        std::int32_t gameScreen, resolution;
        Size size;
        // The mode and index that come back can differ from the two passed in, so both are checked
        // along with the size.
        std::int32_t chosenScreen, chosenResolution;
    } cases[] = {
        {"16:10 desktop, defaults: largest strictly smaller window", {1920, 1200}, 2, 1, {1600, 900}, 1, 3},
        {"5:4 desktop", {1280, 1024}, 2, 1, {1024, 576}, 1, 0},
        {"4:3 desktop fits no entry", {1024, 768}, 2, 1, {1024, 768}, 1, 1},
        {"4:3 desktop, full screen: letterboxed", {1024, 768}, 0, 5, {1024, 576}, 0, 5},
        {"16:10 desktop, full screen: letterboxed", {1280, 800}, 0, 1, {1280, 720}, 0, 1},
        {"16:10 desktop, defaults: still a window", {1280, 800}, 2, 1, {1024, 576}, 1, 0},
        {"21:9 desktop, full screen: bars at the sides", {2560, 1080}, 0, 1, {1920, 1080}, 0, 1},
        {"5:4 desktop, full screen: letterboxed", {1280, 1024}, 0, 1, {1280, 720}, 0, 1},
        {"window on a non-16:9 desktop is not compared", {1920, 1200}, 1, 6, {2560, 1440}, 1, 6},
        {"16:9 borderless", {1920, 1080}, 2, 1, {1920, 1080}, 2, 1},
        {"16:9 full screen", {2560, 1440}, 0, 3, {2560, 1440}, 0, 3},
        {"16:9 window", {1920, 1080}, 1, 4, {1920, 1080}, 1, 4},
        {"window larger than the desktop", {1366, 768}, 1, 9, {3840, 2160}, 1, 9},
        {"unknown mode opens borderless", {1920, 1080}, 7, 3, {1920, 1080}, 2, 3},
        {"negative mode opens borderless", {1920, 1080}, -1, 3, {1920, 1080}, 2, 3},
        {"unknown mode on a 16:10 desktop", {1920, 1200}, 9, 1, {1600, 900}, 1, 3},
        {"window with an index past the list", {1920, 1080}, 1, 10, {1280, 720}, 1, 1},
        {"window with a negative index", {1920, 1200}, 1, -4, {1280, 720}, 1, 1},
        {"bad index, no entry fits", {1024, 768}, 2, 99, {1024, 768}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DisplayChoice choice = ChooseDisplaySize(c.desktop, c.gameScreen, c.resolution);
        EXPECT_EQ(choice.size, c.size);
        EXPECT_EQ(choice.gameScreen, c.chosenScreen);
        EXPECT_EQ(choice.resolution, c.chosenResolution);
    }
}

// The tighter side decides. 1280 * 9 / 16 = 720 fits into 800, so the width stays whole; 2560 * 9
// / 16 = 1440 does not fit into 1080, so the height stays and the width becomes 1080 * 16 / 9 =
// 1920.
TEST(LetterboxSize, TheLargest16By9AreaThatFits) {
    const struct {
        Size desktop, area;
    } cases[] = {{{1280, 800}, {1280, 720}},   {{2560, 1080}, {1920, 1080}}, {{1280, 1024}, {1280, 720}},
                 {{1920, 1200}, {1920, 1080}}, {{3440, 1440}, {2560, 1440}}, {{1024, 768}, {1024, 576}},
                 {{1920, 1080}, {1920, 1080}}, {{1366, 1024}, {1366, 768}}};
    for (const auto& c : cases) {
        const Size area = LetterboxSize(c.desktop);
        EXPECT_EQ(area, c.area) << c.desktop.width << "x" << c.desktop.height;
        // This holds for 1366x1024 too: 768.375 loses its fraction, and 1366x768 still reads 1.78.
        EXPECT_EQ(AspectClass(area.width, area.height), WideScreenAspectClass);
    }
    // Index 4 plays no part in these two modes. Only full screen is cut to 16:9; borderless covers
    // the whole desktop.
    EXPECT_EQ(DisplaySizeForMode(FullscreenMode, 4, {1280, 800}), (Size{1280, 720}));
    EXPECT_EQ(DisplaySizeForMode(BorderlessMode, 4, {1280, 800}), (Size{1280, 800}));
}

TEST(DisplaySizeForMode, WindowUsesTheListOthersTheDesktop) {
    const Size desktop{2560, 1440};
    EXPECT_EQ(DisplaySizeForMode(WindowedMode, 4, desktop), (Size{1920, 1080}));
    EXPECT_EQ(DisplaySizeForMode(WindowedMode, 12, desktop), (Size{1280, 720}));
    EXPECT_EQ(DisplaySizeForMode(FullscreenMode, 4, desktop), desktop);
    EXPECT_EQ(DisplaySizeForMode(BorderlessMode, 4, desktop), desktop);
    // A mode outside 0 to 2 is treated like borderless here, in line with ValidGameScreen, which
    // turns 3 into 2.
    EXPECT_EQ(DisplaySizeForMode(3, 4, desktop), desktop);
}

TEST(GameScreenName, LogWords) {
    EXPECT_EQ(GameScreenName(0), "Fullscreen");
    EXPECT_EQ(GameScreenName(1), "Windowed");
    EXPECT_EQ(GameScreenName(2), "Borderless");
    // The name lookup does not correct its argument: an unknown mode has no word, so a caller that
    // wants one must pass it through ValidGameScreen first.
    EXPECT_EQ(GameScreenName(3), "");
    EXPECT_EQ(OpeningScreenLabel(1), "Opening screen (Windowed):");
    EXPECT_EQ(ValidGameScreen(3), 2);
    EXPECT_EQ(ValidGameScreen(0), 0);
    EXPECT_EQ(WindowCaption, "Skirmora 1.1.0.0 - Quellmark (" + std::string(MakerWebAddress) + ")");
}

}  // namespace
}  // namespace presentation
