// The match set-up screens: pilot grid cursor and highlight, the match values, the pilot grid's drawing
// and the labels of the four screens.
#include "duel/match_setup.h"

#include <array>

#include "duel/round_world.h"

namespace duel {

namespace {

using presentation::ButtonFont;
using presentation::LabelEntry;
using presentation::PlateFont;

// Turns the choices made on the set-up screens into match values, and keeps the sprite numbers
// that show those choices. The cursor belongs to the caller: ResetPilotGrid and HighlightPilotGrid
// take its column and row and write sprite numbers into the layout, and DrawPilotGrid later reads
// them, so a moved cursor shows only once one of the two has run. Two small functions turn a
// screen's index into a duration or a round count and answer 0 for BACK, which ChooseRoundDuration
// and SetUpMatch take as "change nothing". Labels come from constant tables passed to a shared
// builder.
constexpr presentation::SpriteId PlateBase = 75;
// Red is the normal look and green the highlighted one in all the tables below.
constexpr presentation::SpriteId RedButton = 60;
constexpr presentation::SpriteId GreenButton = 59;
constexpr presentation::SpriteId RedSmallButton = 62;
constexpr presentation::SpriteId GreenSmallButton = 61;

// Pilots are numbered from 1, so this is the highest valid number and not a count used as an
// index.
constexpr int LastPilot = 10;
constexpr int ChoiceCount = 4;  // the entries above BACK on the round length and count screens
constexpr std::int64_t MinuteMs = 60000;

constexpr std::array<LabelEntry, 6> PilotScreen = {{
    {LeftTitleSprite, "tStartPLAYER1", {}, PlateFont, PlateBase},
    {RightTitleSprite, "tStartPLAYER2", {}, PlateFont, PlateBase},
    {GridBackSprite, "tStartBACK", {}, ButtonFont, RedButton},
    {GridBackHighlightedSprite, "tStartBACK", {}, ButtonFont, GreenButton},
    {SelectSprite, "tStartSELECT", {}, ButtonFont, RedSmallButton},
    {SelectHighlightedSprite, "tStartSELECT", {}, ButtonFont, GreenSmallButton},
}};

// The times and counts read the same in every language; only the titles and BACK are looked up.
constexpr std::array<LabelEntry, 11> RoundLength = {{
    {142, "tStartTIME", {}, PlateFont, PlateBase},
    {132, {}, "00:01:00", ButtonFont, RedButton},
    {137, {}, "00:01:00", ButtonFont, GreenButton},
    {133, {}, "00:02:00", ButtonFont, RedButton},
    {138, {}, "00:02:00", ButtonFont, GreenButton},
    {134, {}, "00:03:00", ButtonFont, RedButton},
    {139, {}, "00:03:00", ButtonFont, GreenButton},
    {135, {}, "00:04:00", ButtonFont, RedButton},
    {140, {}, "00:04:00", ButtonFont, GreenButton},
    {136, "tStartBACK", {}, ButtonFont, RedButton},
    {141, "tStartBACK", {}, ButtonFont, GreenButton},
}};

// A highlighted sprite is its normal one plus five, 144 and 149 for instance, as in the table
// above. The texts are not tied to RoundsInMatchOfChoice, so a changed count must be changed in
// both places.
constexpr std::array<LabelEntry, 11> RoundCount = {{
    {154, "tStartROUNDS", {}, PlateFont, PlateBase},
    {144, {}, "3", ButtonFont, RedButton},
    {149, {}, "3", ButtonFont, GreenButton},
    {145, {}, "5", ButtonFont, RedButton},
    {150, {}, "5", ButtonFont, GreenButton},
    {146, {}, "7", ButtonFont, RedButton},
    {151, {}, "7", ButtonFont, GreenButton},
    {147, {}, "9", ButtonFont, RedButton},
    {152, {}, "9", ButtonFont, GreenButton},
    {148, "tStartBACK", {}, ButtonFont, RedButton},
    {153, "tStartBACK", {}, ButtonFont, GreenButton},
}};

// Every cell's SELECT normal, then the cursor's place highlighted: a cell, or BACK on row 2.
void ShowCursor(presentation::LayoutMetrics& layout, int gridColumn, int gridRow) {
    // Resetting every cell first means the place the cursor came from need not be known.
    for (auto& column : layout.PilotGrid) {
        for (presentation::PilotCell& cell : column) cell.buttonSprite = SelectSprite;
    }
    // Both coordinates are checked before they index the array, so a cursor off the grid
    // highlights no cell.
    const bool onGrid = gridRow >= 0 && gridRow < presentation::PilotGridRows && gridColumn >= 0 &&
                        gridColumn < presentation::PilotGridColumns;
    if (onGrid) {
        layout.PilotGrid[static_cast<std::size_t>(gridColumn)][static_cast<std::size_t>(gridRow)]
            .buttonSprite = SelectHighlightedSprite;
    }
    // The row alone decides this, so BACK lights up whichever column the cursor came down from.
    layout.SelectBackSprite = gridRow == GridBackRow ? GridBackHighlightedSprite : GridBackSprite;
}

}  // namespace

void ResetPilotGrid(presentation::LayoutMetrics& layout, int& gridColumn, int& gridRow, int firstPortrait) {
    gridColumn = 0;
    gridRow = 0;
    int k = 0;
    for (std::size_t row = 0; row < presentation::PilotGridRows; ++row) {
        for (std::size_t column = 0; column < presentation::PilotGridColumns; ++column) {
            // Cells are counted along the rows although the array is indexed by column first. The
            // step of 2 keeps to one side's portraits, since left-facing and right-facing ones
            // alternate: from 25, the fourth cell (k = 3) gets 31, and from 26 it gets 32.
            layout.PilotGrid[column][row].portraitSprite = firstPortrait + 2 * k;
            ++k;
        }
    }
    ShowCursor(layout, gridColumn, gridRow);
}

void HighlightPilotGrid(presentation::LayoutMetrics& layout, int gridColumn, int gridRow) {
    ShowCursor(layout, gridColumn, gridRow);
}

void ChoosePilot(simulation::RoundWorld& world, bool rightPlayer, int pilot) {
    // A rejected number leaves the player's earlier pilot in place; the check also means the
    // narrowing to eight bits below cannot lose anything.
    if (pilot < 1 || pilot > LastPilot) return;
    Player& player = rightPlayer ? world.right : world.left;
    player.pilot = static_cast<std::uint8_t>(pilot);
}

std::int64_t RoundDurationOfChoice(int index) {
    // Index 0 gives 60000 ms and index 3 gives 240000; index 4, which is BACK, gives 0.
    return index >= 0 && index < ChoiceCount ? (index + 1) * MinuteMs : 0;
}

std::int32_t RoundsInMatchOfChoice(int index) {
    // Indexes 0 to 3 give 3, 5, 7 and 9 rounds.
    return index >= 0 && index < ChoiceCount ? 2 * index + 3 : 0;
}

void ChooseRoundDuration(RoundState& round, int roundLengthIndex) {
    const std::int64_t duration = RoundDurationOfChoice(roundLengthIndex);
    // Zero means no choice was made, and the duration set before stays.
    if (duration > 0) round.roundDuration = duration;
}

void SetUpMatch(RoundState& round, simulation::RoundSimulation& sim, platform::System& system,
                int roundCountIndex) {
    const std::int32_t rounds = RoundsInMatchOfChoice(roundCountIndex);
    // Leaving before anything is written keeps the present match whole on BACK, and also draws no
    // seed, so the platform's random source is not advanced.
    if (rounds == 0) return;
    round.roundsInMatch = rounds;
    round.roundNumber = 1;
    simulation::StartMatch(sim, DrawMatchSeed(system));
}

std::uint64_t DrawMatchSeed(platform::System& system) {
    constexpr int Bits31 = 0x7fffffff;
    // The first draw has a statement of its own because C++ does not fix the order in which the
    // operands of | are evaluated; a replay needs the same draw to be the high half each time.
    const auto high = static_cast<std::uint64_t>(platform::RandomInt(system, Bits31));
    // The shift binds before the |, and 31 places leave room for the second draw below the first.
    // Draws of 1 and 5 give 2147483648 + 5 = 2147483653.
    return high << 31 | static_cast<std::uint64_t>(platform::RandomInt(system, Bits31));
}

void DrawPilotGrid(platform::Video& video, const presentation::LayoutMetrics& layout) {
    for (std::size_t row = 0; row < presentation::PilotGridRows; ++row) {
        for (std::size_t column = 0; column < presentation::PilotGridColumns; ++column) {
            const presentation::PilotCell& cell = layout.PilotGrid[column][row];
            // The order matters: the portrait is laid over its box and the button over both, so
            // drawing the frame later would cover them.
            platform::DrawSpriteTransparent(video, cell.frameSprite, cell.frameX, cell.frameY);
            platform::DrawSpriteTransparent(video, cell.portraitSprite, cell.portraitX, cell.portraitY);
            platform::DrawSpriteTransparent(video, cell.buttonSprite, cell.buttonX, cell.buttonY);
        }
    }
    platform::DrawSpriteOpaque(video, layout.SelectBackSprite, layout.SelectBackButton.x,
                               layout.SelectBackButton.y);
}

// The spans here and below view constant tables that last as long as the program, so a caller may
// keep them.
std::span<const LabelEntry> PilotScreenLabels() {
    return PilotScreen;
}
std::span<const LabelEntry> RoundLengthLabels() {
    return RoundLength;
}
std::span<const LabelEntry> RoundCountLabels() {
    return RoundCount;
}

void BuildPilotScreenLabels(platform::Video& video, const localisation::Localisation& localisation,
                            const presentation::LayoutMetrics& layout) {
    // The same table serves the builder and PilotScreenLabels, so what is listed is also what is
    // built.
    presentation::BuildLabels(video, localisation, layout, PilotScreen);
}
void BuildRoundLengthLabels(platform::Video& video, const localisation::Localisation& localisation,
                            const presentation::LayoutMetrics& layout) {
    presentation::BuildLabels(video, localisation, layout, RoundLength);
}
void BuildRoundCountLabels(platform::Video& video, const localisation::Localisation& localisation,
                           const presentation::LayoutMetrics& layout) {
    presentation::BuildLabels(video, localisation, layout, RoundCount);
}

void BuildMatchSetupLabels(platform::Video& video, const localisation::Localisation& localisation,
                           const presentation::LayoutMetrics& layout) {
    BuildPilotScreenLabels(video, localisation, layout);
    BuildRoundLengthLabels(video, localisation, layout);
    BuildRoundCountLabels(video, localisation, layout);
}

}  // namespace duel
