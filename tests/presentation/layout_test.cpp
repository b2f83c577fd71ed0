// Layout metrics against worked values at the common display sizes.
#include "presentation/layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace presentation {
namespace {

// The getter is a plain function pointer, which a lambda converts to only while it captures
// nothing. The name goes along because the pointer itself would tell nothing in a failure message.
struct MetricCase {
    const char* name;
    std::int32_t (*get)(const LayoutMetrics&);
    std::int32_t expected;
};

// The layout is computed once and each getter reads from that same result.
void ExpectMetrics(std::int32_t width, std::int32_t height, std::initializer_list<MetricCase> cases) {
    const LayoutMetrics layout = ComputeLayout(width, height);
    for (const MetricCase& metric : cases) {
        EXPECT_EQ(metric.get(layout), metric.expected) << metric.name << " at " << width << "x" << height;
    }
}

// Many of these numbers depend on each other, so a change to one metric usually moves several. The
// five menu buttons with four gaps take 5 * 98 + 4 * 24 = 586, and centred on 540 they start at
// 540 - 293 = 247. Their x is 960 - 316 / 2 = 802. The pilot grid is centred too: five boxes of
// 140 with four spaces of 49 take 896, which leaves 512 on the left.
TEST(ComputeLayout, WorkedValuesAt1920x1080) {
    ExpectMetrics(
        1920, 1080,
        {
            {"ArenaUnit", [](const LayoutMetrics& m) { return m.ArenaUnit; }, 128},
            {"ButtonHeight", [](const LayoutMetrics& m) { return m.ButtonHeight; }, 98},
            {"ButtonWidth", [](const LayoutMetrics& m) { return m.ButtonWidth; }, 316},
            {"ButtonGap", [](const LayoutMetrics& m) { return m.ButtonGap; }, 24},
            {"PlateWidth", [](const LayoutMetrics& m) { return m.PlateWidth; }, 210},
            {"PlateHeight", [](const LayoutMetrics& m) { return m.PlateHeight; }, 49},
            {"MenuPanel.x", [](const LayoutMetrics& m) { return m.MenuPanel.x; }, 715},
            {"MenuPanel.y", [](const LayoutMetrics& m) { return m.MenuPanel.y; }, 197},
            {"MenuSlots[0].x", [](const LayoutMetrics& m) { return m.MenuSlots[0].x; }, 802},
            {"MenuSlots[0].y", [](const LayoutMetrics& m) { return m.MenuSlots[0].y; }, 247},
            {"QuitPanel.x", [](const LayoutMetrics& m) { return m.QuitPanel.x; }, 715},
            {"QuitPanel.y", [](const LayoutMetrics& m) { return m.QuitPanel.y; }, 344},
            {"QuitSlots[0].y", [](const LayoutMetrics& m) { return m.QuitSlots[0].y; }, 430},
            {"BriefingPanel.x", [](const LayoutMetrics& m) { return m.BriefingPanel.x; }, 470},
            {"BriefingPanel.y", [](const LayoutMetrics& m) { return m.BriefingPanel.y; }, 99},
            {"RoundLabel.y", [](const LayoutMetrics& m) { return m.RoundLabel.y; }, 442},
            {"DebriefPanel.x", [](const LayoutMetrics& m) { return m.DebriefPanel.x; }, 470},
            {"DebriefPanel.y", [](const LayoutMetrics& m) { return m.DebriefPanel.y; }, 148},
            {"DebriefWinnerLabel.y", [](const LayoutMetrics& m) { return m.DebriefWinnerLabel.y; }, 491},
            {"ScoreBoxWidth", [](const LayoutMetrics& m) { return m.ScoreBoxWidth; }, 256},
            {"ScoreBoxHeight", [](const LayoutMetrics& m) { return m.ScoreBoxHeight; }, 64},
            {"RightScoreBox.x", [](const LayoutMetrics& m) { return m.RightScoreBox.x; }, 1632},
            {"ClockBox.x", [](const LayoutMetrics& m) { return m.ClockBox.x; }, 832},
            {"PilotBoxWidth", [](const LayoutMetrics& m) { return m.PilotBoxWidth; }, 140},
            {"PilotBoxHeight", [](const LayoutMetrics& m) { return m.PilotBoxHeight; }, 225},
            {"SmallButtonHeight", [](const LayoutMetrics& m) { return m.SmallButtonHeight; }, 55},
            {"PilotGridLeft", [](const LayoutMetrics& m) { return m.PilotGridLeft; }, 512},
            {"PilotGridTop", [](const LayoutMetrics& m) { return m.PilotGridTop; }, 246},
        });
}

// At 1280 x 720 both label rows fall on exact halves: 295.5 rounds to 296 and 327.5 to 328.
TEST(ComputeLayout, WorkedValuesAt1280x720) {
    // These values are not simply two thirds of those at 1920x1080, because fractions are lost on
    // the way: 128 * 2 / 3 is 85.33 and becomes 85, and 316 * 2 / 3 is 210.67 and becomes 210.
    ExpectMetrics(
        1280, 720,
        {
            {"ArenaUnit", [](const LayoutMetrics& m) { return m.ArenaUnit; }, 85},
            {"ButtonHeight", [](const LayoutMetrics& m) { return m.ButtonHeight; }, 65},
            {"ButtonWidth", [](const LayoutMetrics& m) { return m.ButtonWidth; }, 210},
            {"ButtonGap", [](const LayoutMetrics& m) { return m.ButtonGap; }, 16},
            {"PlateWidth", [](const LayoutMetrics& m) { return m.PlateWidth; }, 140},
            {"MenuPanel.x", [](const LayoutMetrics& m) { return m.MenuPanel.x; }, 478},
            {"MenuPanel.y", [](const LayoutMetrics& m) { return m.MenuPanel.y; }, 133},
            {"RoundLabel.y", [](const LayoutMetrics& m) { return m.RoundLabel.y; }, 296},
            {"DebriefWinnerLabel.y", [](const LayoutMetrics& m) { return m.DebriefWinnerLabel.y; }, 328},
            {"MatchWinsLabel.y", [](const LayoutMetrics& m) { return m.MatchWinsLabel.y; }, 328},
        });
}

struct RoundCase {
    std::int32_t width, height;
    std::int32_t arenaUnit, blockSize, gridLeft, gridTop, bulletHeight;
    // The plane's speed keeps its fraction, unlike the bullet's; in the four cases it is the
    // height divided by 80, such as 576 / 80 = 7.2.
    double planeSpeed;
    std::int32_t bulletSpeed;
};

// The grid's corner is measured in arena units from the middle of the screen, four to the left and
// three up. At 1280x720 that is 640 - 4 * 85 = 300 and 360 - 3 * 85 = 105. Counting eight blocks
// of 42 instead would give 304, since half of 85 loses its fraction; 1280x720 is the one case here
// that tells the two apart.
TEST(ComputeLayout, RoundMetrics) {
    const RoundCase cases[] = {
        {1024, 576, 68, 34, 240, 84, 6, 7.2, 10},
        {1280, 720, 85, 42, 300, 105, 8, 9.0, 13},
        {1920, 1080, 128, 64, 448, 156, 12, 13.5, 20},
        {3840, 2160, 256, 128, 896, 312, 24, 27.0, 40},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const LayoutMetrics m = ComputeLayout(c.width, c.height);
        EXPECT_EQ(m.ArenaUnit, c.arenaUnit);
        EXPECT_EQ(m.PlayfieldTop, c.arenaUnit);
        EXPECT_EQ(m.PlaneHeight, c.arenaUnit);
        EXPECT_EQ(m.BlockSize, c.blockSize);
        EXPECT_EQ(m.GridLeft, c.gridLeft);
        EXPECT_EQ(m.GridTop, c.gridTop);
        EXPECT_EQ(m.BulletHeight, c.bulletHeight);
        // 7.2 has no exact binary form, so the comparison allows for the last few bits.
        EXPECT_DOUBLE_EQ(m.PlaneSpeed, c.planeSpeed);
        EXPECT_EQ(m.BulletSpeed, c.bulletSpeed);
    }
}

// The lists for the menu, the round length and the round count share the same rows, one button and
// one gap apart. The first slot of a list opens with its highlighted sprite, so the sprite numbers
// do not simply rise: slot 0 of the menu has 68 while slot 4 has 67.
TEST(ComputeLayout, SlotListsStackAndStartHighlighted) {
    const LayoutMetrics m = ComputeLayout(1920, 1080);
    const std::int32_t step = 98 + 24;
    for (std::size_t i = 0; i < m.MenuSlots.size(); ++i) {
        EXPECT_EQ(m.MenuSlots[i].x, 802);
        EXPECT_EQ(m.MenuSlots[i].y, 247 + static_cast<std::int32_t>(i) * step);
        EXPECT_EQ(m.RoundLengthSlots[i].y, m.MenuSlots[i].y);
        EXPECT_EQ(m.RoundCountSlots[i].y, m.MenuSlots[i].y);
    }
    EXPECT_EQ(m.MenuSlots[0].sprite, 68);
    EXPECT_EQ(m.MenuSlots[4].sprite, 67);
    EXPECT_EQ(m.RoundLengthSlots[0].sprite, 137);
    EXPECT_EQ(m.RoundCountSlots[4].sprite, 148);
    EXPECT_EQ(m.QuitSlots[1], (ButtonSlot{802, 430 + step, 79}));
    // Two buttons and a gap take 220, and 540 - 110 = 430, so the two-button pause list starts at
    // the same height as the quit list.
    EXPECT_EQ(m.PauseSlots[0], (ButtonSlot{802, 430, 119}));
    // Two slots above the debriefing panel's foot: 148 + 784 - 98 - 48 - 98 - 24.
    EXPECT_EQ(m.DebriefSlots[0], (ButtonSlot{802, 664, 181}));
    EXPECT_EQ(m.DebriefSlots[1], (ButtonSlot{802, 664 + step, 182}));
}

// The settings slots are the exception among the slot lists: ComputeLayout places them but leaves
// their sprites to the caller. The sprites are therefore filled in first, each with a number of
// its own, so that an overwritten or swapped slot shows up.
TEST(ComputeLayout, SettingsSlotsKeepTheirSprites) {
    LayoutMetrics m;
    for (std::size_t i = 0; i < m.SettingsSlots.size(); ++i)
        m.SettingsSlots[i].sprite = 96 + static_cast<int>(i);
    // This form writes into an existing object; the one that returns a fresh object could not show
    // what is kept.
    ComputeLayout(1920, 1080, m);
    // Rows start one BH below the plate (99 - 24 + 98) and are BH - G apart.
    const std::int32_t rowY[] = {173, 247, 321, 395, 469};
    // Slots come in pairs, even indices on the left and odd ones on the right. The columns meet at
    // the middle of the screen: 960 - 316 = 644.
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(m.SettingsSlots[2 * row], (ButtonSlot{644, rowY[row], 96 + 2 * row}));
        EXPECT_EQ(m.SettingsSlots[2 * row + 1], (ButtonSlot{960, rowY[row], 97 + 2 * row}));
    }
    // The last two slots leave the pairs and stand centred one above the other, slot 11 a full
    // step of 122 below slot 10.
    EXPECT_EQ(m.SettingsSlots[11], (ButtonSlot{802, 835, 107}));
    EXPECT_EQ(m.SettingsSlots[10], (ButtonSlot{802, 713, 106}));
}

// The first index is the column and the second the row, while pilots are numbered along the rows:
// number = row * 5 + column + 1. So [2][1] is 5 + 2 + 1 = 8.
TEST(ComputeLayout, PilotGridCells) {
    const LayoutMetrics m = ComputeLayout(1920, 1080);
    const PilotCell& first = m.PilotGrid[0][0];
    EXPECT_EQ(first.pilotNumber, 1);
    EXPECT_EQ(first.frameX, 512);
    EXPECT_EQ(first.frameY, 246);
    EXPECT_EQ(first.frameSprite, 122);
    EXPECT_EQ(first.portraitX, 518);  // 512 + 140 / 2 - 128 / 2
    // The division comes first and drops the fraction: 225 / 100 * 5 is 10, where 225 * 5 / 100
    // would be 11 and shift the portrait by a pixel.
    EXPECT_EQ(first.portraitY, 256);  // 246 + 225 / 100 * 5
    EXPECT_EQ(first.portraitSprite, 25);
    EXPECT_EQ(first.buttonX, 518);
    EXPECT_EQ(first.buttonY, 410);  // 246 + 225 - 55 - 225 / 100 * 3
    EXPECT_EQ(first.buttonSprite, 131);

    const PilotCell& last = m.PilotGrid[4][1];
    EXPECT_EQ(last.pilotNumber, 10);
    EXPECT_EQ(last.frameX, 1268);  // 512 + 4 * 140 + 4 * 98 / 2
    EXPECT_EQ(last.frameY, 520);   // 246 + 225 + 98 / 2
    // Portrait sprites advance by two for each pilot: 25 + 2 * 9 = 43.
    EXPECT_EQ(last.portraitSprite, 43);
    // Only the first cell starts with the highlighted button, 131; the others have 130.
    EXPECT_EQ(last.buttonSprite, 130);
    EXPECT_EQ(m.PilotGrid[2][1].pilotNumber, 8);
    EXPECT_EQ(m.SelectBackSprite, 128);
}

// The flags are set before the call because a reused layout still holds the medals of an earlier
// debriefing, and these must not stay visible.
TEST(ComputeLayout, MedalGridsMultiplyBeforeDividingAndClearFlags) {
    LayoutMetrics m;
    m.LeftMedalGrid[1][1].shown = 1;
    m.RightMedalGrid[2][2].shown = 1;
    ComputeLayout(1920, 1080, m);
    EXPECT_EQ(m.DebriefLeftMedal, (Point{568, 442}));
    EXPECT_EQ(m.DebriefRightMedal, (Point{1224, 442}));
    // 2 * 128 / 3 is 85, not 2 * (128 / 3) = 84.
    EXPECT_EQ(m.LeftMedalGrid[2][1].x, 568 + 85);
    // The first index moves along x and the second along y, so [2][1] lies two thirds of 128 to
    // the right but only one third, 42, down.
    EXPECT_EQ(m.LeftMedalGrid[2][1].y, 442 + 42);
    EXPECT_EQ(m.RightMedalGrid[2][2].x, 1224 + 85);
    EXPECT_EQ(m.RightMedalGrid[2][2].y, 442 + 85);
    EXPECT_EQ(m.LeftMedalGrid[1][1].shown, 0);
    EXPECT_EQ(m.RightMedalGrid[2][2].shown, 0);
}

// The player's moves change sprites in the layout itself. Computing into the same object must
// bring back the opening state and also take over the new display size, or a screen would open
// with an old highlight.
TEST(ComputeLayout, ReopeningReplacesHighlights) {
    LayoutMetrics m = ComputeLayout(1920, 1080);
    m.MenuSlots[0].sprite = 63;
    m.MenuSlots[1].sprite = 69;
    m.PilotGrid[0][0].buttonSprite = 130;
    m.SelectBackSprite = 129;
    ComputeLayout(1280, 720, m);
    // Five buttons of 65 make 325 and four gaps of 16 make 64; half of that above the middle, 360,
    // gives 166.
    EXPECT_EQ(m.MenuSlots[0], (ButtonSlot{535, 360 - (325 + 64) / 2, 68}));
    EXPECT_EQ(m.MenuSlots[1].sprite, 64);
    EXPECT_EQ(m.PilotGrid[0][0].buttonSprite, 131);
    EXPECT_EQ(m.SelectBackSprite, 128);
}

// An exact half goes to the even neighbour, so 0.5 gives 0 and 2.5 gives 2, while 1.5 gives 2.
// Adding 0.5 and cutting would turn 162.5 into 163. Values beyond 32 bits stop at the nearest
// limit and NaN gives 0, because converting either straight to an integer is undefined in C++.
TEST(NearestInteger, HalvesGoToEven) {
    const struct {
        double value;
        std::int32_t expected;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {162.5, 162},
        {295.5, 296},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {2.5001, 3},
        {-2.6, -3},
        {7.0, 7},
        {1e12, std::numeric_limits<std::int32_t>::max()},
        {-1e12, std::numeric_limits<std::int32_t>::min()},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(NearestInteger(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace presentation
