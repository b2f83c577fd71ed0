// The match set-up screens: the two pilot choices on the pilot grid, the round length and the round count,
// their labels, the pilot screens' picture and the match values they leave for the round.
#pragma once

#include <cstdint>
#include <span>

#include "duel/round.h"
#include "platform/system.h"
#include "presentation/labels.h"
#include "simulation/state.h"

namespace duel {

// The first portrait sprite of each pilot screen: pilot n's portrait is first + 2 × (n − 1).
inline constexpr int LeftPortraits = 25;   // left-facing, screen 3
inline constexpr int RightPortraits = 26;  // right-facing, screen 4

// Sprites of the pilot screens.
inline constexpr int PilotBoxSprite = 122;
inline constexpr int SelectPanelSprite = 127;
inline constexpr int LeftTitleSprite = 125;
inline constexpr int RightTitleSprite = 126;
inline constexpr int GridBackSprite = 128;
inline constexpr int GridBackHighlightedSprite = 129;
inline constexpr int SelectSprite = 130;
inline constexpr int SelectHighlightedSprite = 131;

// The cursor's row on the BACK button below the grid.
inline constexpr int GridBackRow = 2;

// The grid for a screen entered afresh: the portraits from `firstPortrait` (25 or 26) cell by cell, row by
// row, the cursor on the first cell with its SELECT highlighted and BACK normal.
void ResetPilotGrid(presentation::LayoutMetrics& layout, int& gridColumn, int& gridRow, int firstPortrait);
// Shows the cursor (gridColumn, gridRow): that cell's SELECT highlighted, or BACK when the row is 2.
void HighlightPilotGrid(presentation::LayoutMetrics& layout, int gridColumn, int gridRow);

// `LeftPilot` or `RightPilot` (the pilot of the world's left or right player) becomes `pilot`; a number
// outside 1 to 10 is ignored.
void ChoosePilot(simulation::RoundWorld& world, bool rightPlayer, int pilot);

// The round length and round count of the entries 0 to 3 of their screens; 0 for any other index.
std::int64_t RoundDurationOfChoice(int index);
std::int32_t RoundsInMatchOfChoice(int index);

// `RoundDuration` from the highlighted round length; nothing on BACK.
void ChooseRoundDuration(RoundState& round, int roundLengthIndex);
// The match from the highlighted round count: `RoundsInMatch`, `RoundNumber` 1, no round won by either
// player, and the rules' random numbers seeded afresh. Nothing on BACK. The briefing of round 1 is the
// caller's next step.
void SetUpMatch(RoundState& round, simulation::RoundSimulation& sim, platform::System& system,
                int roundCountIndex);

// A match's seed for the rules' random numbers, from the platform's random source (so a replay, which
// records what that source gave, plays the match again).
std::uint64_t DrawMatchSeed(platform::System& system);

// Draws the pilot grid of states 3 and 4 over their panel and title: cell by cell, row by row, the box,
// the portrait and the SELECT button with their transparency, then the BACK button opaque.
void DrawPilotGrid(platform::Video& video, const presentation::LayoutMetrics& layout);

// The builder tables, in build order, normal before highlighted.
std::span<const presentation::LabelEntry> PilotScreenLabels();
std::span<const presentation::LabelEntry> RoundLengthLabels();
std::span<const presentation::LabelEntry> RoundCountLabels();

// The builders: each rebuilds its labels in the current language and layout.
void BuildPilotScreenLabels(platform::Video& video, const localisation::Localisation& localisation,
                            const presentation::LayoutMetrics& layout);
void BuildRoundLengthLabels(platform::Video& video, const localisation::Localisation& localisation,
                            const presentation::LayoutMetrics& layout);
void BuildRoundCountLabels(platform::Video& video, const localisation::Localisation& localisation,
                           const presentation::LayoutMetrics& layout);
// The three above, in start-up order.
void BuildMatchSetupLabels(platform::Video& video, const localisation::Localisation& localisation,
                           const presentation::LayoutMetrics& layout);

}  // namespace duel
