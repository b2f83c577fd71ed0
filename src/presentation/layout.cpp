// Computes the layout metrics from the display size in the game's signed 32-bit integer arithmetic.
#include "presentation/layout.h"

#include <cmath>
#include <limits>
#include <span>

namespace presentation {

namespace {

// A panel centred on the screen, a whole number of button heights wide and high, and its title plate.
struct PanelRule {
    // Pointers to members let one loop in ComputeLayout fill every panel and plate pair.
    Point LayoutMetrics::*panel;
    Point LayoutMetrics::*plate;
    std::int32_t columns;
    std::int32_t rows;
};

// The column and row counts appear again as plain factors in ComputeLayout, such as BH * 9 for the
// credits foot button, so a panel resized here needs those formulas changed too.
constexpr auto Panels = std::to_array<PanelRule>({
    {&LayoutMetrics::MenuPanel, &LayoutMetrics::MenuPlate, 5, 7},
    {&LayoutMetrics::SetupPanel, &LayoutMetrics::SetupPlate, 5, 7},
    {&LayoutMetrics::QuitPanel, &LayoutMetrics::QuitPlate, 5, 4},
    {&LayoutMetrics::PausePanel, &LayoutMetrics::PausePlate, 5, 4},
    {&LayoutMetrics::CreditsPanel, &LayoutMetrics::CreditsPlate, 8, 9},
    {&LayoutMetrics::SettingsPanel, &LayoutMetrics::SettingsPlate, 8, 9},
    {&LayoutMetrics::HelpPanel, &LayoutMetrics::HelpPlate, 10, 9},
    {&LayoutMetrics::BriefingPanel, &LayoutMetrics::BriefingPlate, 10, 9},
    {&LayoutMetrics::SelectPanel, &LayoutMetrics::SelectPlate, 10, 8},
    {&LayoutMetrics::DebriefPanel, &LayoutMetrics::DebriefPlate, 10, 8},
    {&LayoutMetrics::MatchPanel, &LayoutMetrics::MatchPlate, 10, 8},
});

// The sprites run from the top slot down. The first is the highlighted picture, which is why 68
// stands before 64 to 67.
constexpr std::array<std::int32_t, 5> MenuSprites{68, 64, 65, 66, 67};
constexpr std::array<std::int32_t, 5> RoundLengthSprites{137, 133, 134, 135, 136};
constexpr std::array<std::int32_t, 5> RoundCountSprites{149, 145, 146, 147, 148};
constexpr std::array<std::int32_t, 2> QuitSprites{78, 79};
constexpr std::array<std::int32_t, 2> PauseSprites{119, 120};
constexpr std::array<std::int32_t, 2> DebriefSprites{181, 182};

constexpr std::int32_t PilotBoxSprite = 122;
constexpr std::int32_t FirstLeftPortrait = 25;
constexpr std::int32_t SelectSprite = 130;
constexpr std::int32_t SelectHighlightedSprite = 131;
constexpr std::int32_t BackSprite = 128;

// A vertical stack of slots at one x, each step pixels below the previous one.
void StackSlots(std::span<ButtonSlot> slots, std::int32_t x, std::int32_t firstY, std::int32_t step,
                std::span<const std::int32_t> sprites) {
    std::int32_t y = firstY;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // The whole slot is replaced, so a highlight moved at run time returns to the first entry.
        // `sprites` is read without a check and must hold at least as many entries as `slots`.
        slots[i] = ButtonSlot{x, y, sprites[i]};
        y = y + step;
    }
}

void FillMedalGrid(MedalGrid& grid, Point origin, std::int32_t arenaUnit) {
    for (std::int32_t column = 0; column < MedalGridColumns; ++column) {
        for (std::int32_t row = 0; row < MedalGridRows; ++row) {
            // Multiplying before dividing spreads the rounding: an arena unit of 128 gives offsets
            // 0, 42 and 85, where 128 / 3 taken first would give 84. The final 0 marks the place
            // as not shown.
            grid[column][row] =
                MedalPlace{origin.x + column * arenaUnit / 3, origin.y + row * arenaUnit / 3, 0};
        }
    }
}

}  // namespace

// The steps depend on each other: base units, then panels, then whatever hangs on a panel, then
// the grids. A field read before its step still holds the value of the previous layout.
void ComputeLayout(std::int32_t width, std::int32_t height, LayoutMetrics& m) {
    const std::int32_t W = width;
    const std::int32_t H = height;
    m.ScreenWidth = W;
    m.ScreenHeight = H;

    // Base units, first: every later formula uses them.
    const std::int32_t AU = W / 15;
    const std::int32_t BH = H / 11;
    // The product comes first to keep the ratio: at 1920 x 1080, BH is 98 and 98 * 414 / 128 gives
    // 316, while 414 / 128 alone would truncate to 3 and give 294.
    const std::int32_t BW = BH * 414 / 128;
    const std::int32_t G = BH / 4;
    // Each third is truncated by itself, so this can be one less than BW * 2 / 3: a BW of 317
    // gives 105 + 105 = 210, not 211.
    const std::int32_t PW = BW / 3 + BW / 3;
    m.ArenaUnit = AU;
    m.ButtonHeight = BH;
    m.ButtonWidth = BW;
    m.ButtonGap = G;
    m.PlateWidth = PW;
    m.PlateHeight = BH / 2;
    m.SmallButtonWidth = AU;
    m.SmallButtonHeight = AU * 128 / 293;
    m.PilotBoxWidth = AU * 280 / 256;
    // Built on the width already truncated: an arena unit of 128 gives a width of 140 and a height
    // of 225.
    m.PilotBoxHeight = m.PilotBoxWidth * 450 / 280;
    // Halving first keeps the width exactly four times the box height, also for an odd unit: 91
    // gives 45 * 4 = 180, not 182.
    m.ScoreBoxWidth = AU / 2 * 4;
    m.ScoreBoxHeight = AU / 2;

    // Round screen.
    m.PlayfieldTop = AU;
    m.PlaneHeight = AU;
    m.BlockSize = AU / 2;
    m.GridLeft = W / 2 - AU * 4;
    // Centres a height of seven half units in the space below the top strip of one AU: at 1920 x
    // 1080 this is 128 + 476 - 448 = 156.
    m.GridTop = AU + (H - AU) / 2 - AU * 7 / 2;
    m.BulletHeight = AU / 8 - AU / 8 / 4;
    // The divisor 80.0 keeps the fraction, 13.5 for a height of 1080; the bullet speed below is
    // truncated to whole pixels.
    m.PlaneSpeed = H / 80.0;
    m.BulletSpeed = W / 96;
    m.LeftScoreBox = {AU / 4, AU / 4};
    m.RightScoreBox = {W - m.ScoreBoxWidth - AU / 4, AU / 4};
    m.ClockBox = {W / 2 - m.ScoreBoxWidth / 2, AU / 4};

    // Panels: centred, a whole number of BH; the plate's top G above the panel's top.
    for (const PanelRule& rule : Panels) {
        const Point panel{W / 2 - BH * rule.columns / 2, H / 2 - BH * rule.rows / 2};
        m.*rule.panel = panel;
        // Inside `m.*rule.plate` the plain dot binds first, so the member pointer is taken from
        // the rule and then applied to `m`.
        m.*rule.plate = Point{W / 2 - PW / 2, panel.y - G};
    }

    // A foot button's top lies BH + 2 G above its panel's bottom.
    const std::int32_t centredButtonX = W / 2 - BW / 2;
    m.CreditsText = {m.CreditsPanel.x + BH, m.CreditsPanel.y + BH};
    m.CreditsButton = {centredButtonX, m.CreditsPanel.y + BH * 9 - BH - (G + G)};
    m.HelpText = {m.HelpPanel.x + BH, m.HelpPanel.y + BH};
    m.HelpButton = {centredButtonX, m.HelpPanel.y + BH * 9 - BH - (G + G)};
    m.SelectBackButton = {centredButtonX, m.SelectPanel.y + BH * 8 - BH - (G + G)};
    // Five boxes and four gaps of BH / 2 are centred, so half of the gaps' total is one BH. At
    // 1920 x 1080 the grid starts at 960 - 350 - 98 = 512.
    m.PilotGridLeft = W / 2 - m.PilotBoxWidth * 5 / 2 - BH;
    m.PilotGridTop = H / 2 - BH * 8 / 2 + BH;
    m.ColonelPortrait = {m.BriefingPanel.x + BH, m.BriefingPanel.y + BH};
    // An odd BH puts the sum on a half, which goes to the even neighbour: at a height of 720, BH
    // is 65 and 162.5 + 133 = 295.5 becomes 296.
    m.RoundLabel = {m.BriefingPanel.x + BH, NearestInteger(BH * 2.5 + (m.BriefingPanel.y + BH))};
    m.BriefingText = {m.BriefingPanel.x + BH * 4, m.BriefingPanel.y + BH};
    m.BriefingStartButton = {centredButtonX, m.BriefingPanel.y + BH * 9 - BH - (G + G)};

    const std::int32_t debriefLeftX = m.DebriefPanel.x + BH;
    // BH * 10 is the panel's width; taking off BH and AU leaves an AU wide item the same margin on
    // the right as on the left.
    const std::int32_t debriefRightX = m.DebriefPanel.x + BH * 10 - BH - AU;
    m.DebriefLeftPortrait = {debriefLeftX, m.DebriefPanel.y + BH};
    m.DebriefRightPortrait = {debriefRightX, m.DebriefPanel.y + BH};
    m.DebriefRoundLabel = {centredButtonX, m.DebriefPanel.y + BH};
    m.DebriefScoreLabel = {centredButtonX, m.DebriefPanel.y + BH + AU};
    m.DebriefLeftScore = {debriefLeftX, m.DebriefPanel.y + BH + AU};
    m.DebriefRightScore = {debriefRightX, m.DebriefPanel.y + BH + AU};
    m.DebriefWinnerLabel = {centredButtonX, NearestInteger(BH * 3.5 + m.DebriefPanel.y)};
    m.DebriefLeftMedal = {debriefLeftX, m.DebriefPanel.y + BH * 3};
    m.DebriefRightMedal = {debriefRightX, m.DebriefPanel.y + BH * 3};
    m.MatchLeftPortrait = {m.MatchPanel.x + BH, m.MatchPanel.y + BH};
    m.MatchRightPortrait = {m.MatchPanel.x + BH * 10 - BH - AU, m.MatchPanel.y + BH};
    m.MatchWinsLabel = {centredButtonX, NearestInteger(BH * 3.5 + m.MatchPanel.y)};
    m.MatchMenuButton = {centredButtonX, m.MatchPanel.y + BH * 8 - BH - (G + G)};

    // Slot lists, first slot highlighted.
    const std::int32_t fiveSlotsTop = H / 2 - (BH * 5 + G * 4) / 2;
    const std::int32_t twoSlotsTop = H / 2 - (BH + BH + G) / 2;
    StackSlots(m.MenuSlots, centredButtonX, fiveSlotsTop, BH + G, MenuSprites);
    StackSlots(m.RoundLengthSlots, centredButtonX, fiveSlotsTop, BH + G, RoundLengthSprites);
    StackSlots(m.RoundCountSlots, centredButtonX, fiveSlotsTop, BH + G, RoundCountSprites);
    StackSlots(m.QuitSlots, centredButtonX, twoSlotsTop, BH + G, QuitSprites);
    StackSlots(m.PauseSlots, centredButtonX, twoSlotsTop, BH + G, PauseSprites);
    // Starts one step above the foot button's place, so the second slot lands exactly there: at a
    // height of 1080 the slots are at 664 and 786.
    StackSlots(m.DebriefSlots, centredButtonX, m.DebriefPanel.y + BH * 8 - BH - (G + G) - BH - G, BH + G,
               DebriefSprites);

    // Settings: two columns of five rows, then two centred buttons at the panel's foot.
    std::int32_t rowY = m.SettingsPlate.y + BH;
    for (int row = 0; row < 5; ++row) {
        // Even indices form the left column and odd ones the right, so row 2 fills slots 4 and 5.
        // Just x and y are written, because the sprites must survive a new layout.
        m.SettingsSlots[2 * row].x = W / 2 - BW;
        m.SettingsSlots[2 * row].y = rowY;
        m.SettingsSlots[2 * row + 1].x = W / 2;
        m.SettingsSlots[2 * row + 1].y = rowY;
        rowY = rowY + BH - G;
    }
    m.SettingsSlots[11].x = centredButtonX;
    m.SettingsSlots[11].y = m.SettingsPanel.y + BH * 9 - BH - (G + G);
    m.SettingsSlots[10].x = centredButtonX;
    // Slot 10 stands above slot 11 and is derived from it, so slot 11 has to be placed first.
    m.SettingsSlots[10].y = m.SettingsSlots[11].y - G - BH;

    // Pilot grid: cell width and height are the pilot box, the spacing half a BH.
    const std::int32_t cellWidth = m.PilotBoxWidth;
    const std::int32_t cellHeight = m.PilotBoxHeight;
    for (std::int32_t row = 0; row < PilotGridRows; ++row) {
        for (std::int32_t column = 0; column < PilotGridColumns; ++column) {
            PilotCell& cell = m.PilotGrid[column][row];
            // Numbers run along the rows from 1: column 2 of row 1 is pilot 8. The factor 5 has to
            // equal PilotGridColumns.
            cell.pilotNumber = row * 5 + column + 1;
            cell.frameX = m.PilotGridLeft + column * cellWidth + column * BH / 2;
            cell.frameY = m.PilotGridTop + row * cellHeight + row * BH / 2;
            cell.frameSprite = PilotBoxSprite;
            cell.portraitX = cell.frameX + cellWidth / 2 - AU / 2;
            // Dividing by 100 first makes the inset move in steps: a height of 225 gives 2 * 5 =
            // 10, and a height below 100 gives 0.
            cell.portraitY = cell.frameY + cellHeight / 100 * 5;
            // Portraits of this side take every second sprite number: pilot 8 gets 25 + 2 * 7 =
            // 39.
            cell.portraitSprite = FirstLeftPortrait + 2 * (cell.pilotNumber - 1);
            cell.buttonX = cell.frameX + cellWidth / 2 - AU / 2;
            cell.buttonY = cell.frameY + cellHeight - m.SmallButtonHeight - cellHeight / 100 * 3;
            cell.buttonSprite = (column == 0 && row == 0) ? SelectHighlightedSprite : SelectSprite;
        }
    }
    m.SelectBackSprite = BackSprite;

    // Needs the medal points set above, as they are the grids' origins.
    FillMedalGrid(m.LeftMedalGrid, m.DebriefLeftMedal, AU);
    FillMedalGrid(m.RightMedalGrid, m.DebriefRightMedal, AU);
}

LayoutMetrics ComputeLayout(std::int32_t width, std::int32_t height) {
    LayoutMetrics layout;
    ComputeLayout(width, height, layout);
    return layout;
}

}  // namespace presentation
