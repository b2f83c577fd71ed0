// Layout metrics: every position, drawn size, slot list and grid of the game, derived from the display size.
#pragma once

#include <array>
#include <cstdint>

#include "simulation/geometry.h"

namespace presentation {

// A screen position (top-left corner of a sprite) in pixels.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A size in pixels.
struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// One drawable menu entry; only the sprite field changes at run time (highlights).
struct ButtonSlot {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t sprite = 0;
    friend bool operator==(const ButtonSlot&, const ButtonSlot&) = default;
};

// One cell of the pilot choice grid, its ten values in their customary order.
struct PilotCell {
    std::int32_t pilotNumber = 0;
    std::int32_t portraitX = 0;
    std::int32_t portraitY = 0;
    std::int32_t portraitSprite = 0;
    std::int32_t frameX = 0;
    std::int32_t frameY = 0;
    std::int32_t frameSprite = 0;
    std::int32_t buttonX = 0;
    std::int32_t buttonY = 0;
    std::int32_t buttonSprite = 0;
    friend bool operator==(const PilotCell&, const PilotCell&) = default;
};

// One place of a match result medal grid.
struct MedalPlace {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t shown = 0;
    friend bool operator==(const MedalPlace&, const MedalPlace&) = default;
};

inline constexpr int PilotGridColumns = 5;
inline constexpr int PilotGridRows = 2;
inline constexpr int MedalGridColumns = 3;
inline constexpr int MedalGridRows = 3;
inline constexpr int SettingsSlotCount = 12;

// Grids are indexed [column][row], the way the screens address them.
using PilotGridCells = std::array<std::array<PilotCell, PilotGridRows>, PilotGridColumns>;
using MedalGrid = std::array<std::array<MedalPlace, MedalGridRows>, MedalGridColumns>;

// Every metric is a signed 32-bit integer computed with truncating division, left to right; see
// ComputeLayout.
struct LayoutMetrics {
    std::int32_t ScreenWidth = 0;   // W
    std::int32_t ScreenHeight = 0;  // H

    // Base units.
    std::int32_t ArenaUnit = 0;     // W / 15
    std::int32_t ButtonHeight = 0;  // BH = H / 11
    std::int32_t ButtonWidth = 0;   // BW
    std::int32_t ButtonGap = 0;     // G
    std::int32_t PlateWidth = 0;    // PW
    std::int32_t PlateHeight = 0;
    std::int32_t SmallButtonWidth = 0;
    std::int32_t SmallButtonHeight = 0;
    std::int32_t PilotBoxWidth = 0;
    std::int32_t PilotBoxHeight = 0;
    std::int32_t ScoreBoxWidth = 0;
    std::int32_t ScoreBoxHeight = 0;

    // Round screen.
    std::int32_t PlayfieldTop = 0;
    std::int32_t PlaneHeight = 0;
    std::int32_t BlockSize = 0;
    std::int32_t GridLeft = 0;
    std::int32_t GridTop = 0;
    std::int32_t BulletHeight = 0;
    double PlaneSpeed = 0.0;       // pixels per frame
    std::int32_t BulletSpeed = 0;  // pixels per frame
    Point LeftScoreBox;
    Point RightScoreBox;
    Point ClockBox;

    // Panels and their title plates.
    Point MenuPanel;
    Point MenuPlate;
    Point SetupPanel;
    Point SetupPlate;
    Point QuitPanel;
    Point QuitPlate;
    Point PausePanel;
    Point PausePlate;
    Point CreditsPanel;
    Point CreditsPlate;
    Point SettingsPanel;
    Point SettingsPlate;
    Point HelpPanel;
    Point HelpPlate;
    Point BriefingPanel;
    Point BriefingPlate;
    Point SelectPanel;
    Point SelectPlate;
    Point DebriefPanel;
    Point DebriefPlate;
    Point MatchPanel;
    Point MatchPlate;

    // Other points.
    Point CreditsText;
    Point CreditsButton;
    Point HelpText;
    Point HelpButton;
    Point SelectBackButton;
    std::int32_t PilotGridLeft = 0;
    std::int32_t PilotGridTop = 0;
    Point ColonelPortrait;
    Point RoundLabel;
    Point BriefingText;
    Point BriefingStartButton;
    Point DebriefLeftPortrait;
    Point DebriefRightPortrait;
    Point DebriefRoundLabel;
    Point DebriefScoreLabel;
    Point DebriefLeftScore;
    Point DebriefRightScore;
    Point DebriefWinnerLabel;
    Point DebriefLeftMedal;
    Point DebriefRightMedal;
    Point MatchLeftPortrait;
    Point MatchRightPortrait;
    Point MatchWinsLabel;
    Point MatchMenuButton;

    // Slot lists.
    std::array<ButtonSlot, 5> MenuSlots{};
    std::array<ButtonSlot, 5> RoundLengthSlots{};
    std::array<ButtonSlot, 5> RoundCountSlots{};
    std::array<ButtonSlot, 2> QuitSlots{};
    std::array<ButtonSlot, 2> PauseSlots{};
    std::array<ButtonSlot, 2> DebriefSlots{};
    std::array<ButtonSlot, SettingsSlotCount> SettingsSlots{};  // sprites belong to the settings screen

    // Pilot choice grid and its BACK button's sprite (drawn at SelectBackButton).
    PilotGridCells PilotGrid{};
    std::int32_t SelectBackSprite = 0;

    // Medal grids of the match result.
    MedalGrid LeftMedalGrid{};
    MedalGrid RightMedalGrid{};

    friend bool operator==(const LayoutMetrics&, const LayoutMetrics&) = default;
};

// Fills every metric, point, slot list and grid for a display of width x height pixels. The sprites of
// SettingsSlots are left as they are (the settings screen owns them); every other field is replaced.
void ComputeLayout(std::int32_t width, std::int32_t height, LayoutMetrics& layout);

// The same, into a fresh record.
LayoutMetrics ComputeLayout(std::int32_t width, std::int32_t height);

// The nearest integer to value, a value exactly halfway going to the even neighbour; saturates at the
// 32-bit bounds and gives 0 for NaN. The layout rounds as the round's rules do.
using simulation::NearestInteger;

}  // namespace presentation
