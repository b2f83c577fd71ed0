// The round's life cycle: starting a round, its clock and alarm, the score counters, pausing and resuming,
// the end of a round with its result, and the labels of the pause overlay.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "localisation/language.h"
#include "platform/video.h"
#include "presentation/layout.h"
#include "simulation/records.h"
#include "simulation/step.h"

namespace duel {

// The two sides of the duel, as the score counters and the controls name them.
using simulation::LeftSide;
using simulation::RightSide;

// Values of the match and of the screens around its rounds; the round's own clock and rules are the
// simulation's. The match setup fills `roundDuration`, `roundsInMatch` and `roundNumber`; the debriefing
// reads `roundResult`, `debriefChoice` and `debriefRoundSprite`.
struct RoundState {
    std::int64_t roundDuration = 60000;   // `RoundDuration`, milliseconds
    std::int32_t roundsInMatch = 3;       // `RoundsInMatch`
    std::int32_t roundNumber = 1;         // `RoundNumber`, 1 to 9: round r is fought in arena r
    std::int64_t pauseStartTime = 0;      // millisecond clock when the current pause began
    std::string clockText;                // the text the clock sprite shows; it is redrawn when this changes
    std::int32_t roundResult = 0;         // 0 nobody hit, 1 left won, 2 right won, 3 a draw
    std::int32_t pauseChoice = 0;         // `PauseChoice`: 0 RESUME, 1 QUIT
    std::int32_t debriefChoice = 0;       // `DebriefChoice`: 0 NEXT, 1 QUIT
    std::int32_t matchOverChoice = 0;     // the match result's choice: 0 MENU, 1 REMATCH
    std::int32_t debriefRoundSprite = 0;  // the debriefing's round label, 183 + `RoundNumber`
    std::int32_t briefingRoundSprite = 168;  // the briefing's round label, 167 + its round number
    std::int32_t briefingPageSprite = 156;   // the briefing's page, 155 + its round number
    std::int32_t briefingPageBuilt = 0;      // the round whose page is built (the only one kept), 0 none
    // How many steps of the briefing, debriefing and match result labels are still to be built after a
    // start-up that left them for the splash frames; 0 when they are all built.
    std::int32_t roundLabelStepsLeft = 0;
    // `PadButtonArmed` of the left and the right player's pad: set while the pad's Enter button reads
    // up, cleared when a press acts, so a press acts once. One pair for the whole input step.
    std::array<int, 2> padButtonArmed{1, 1};
};

// Sprites of the HUD and the pause overlay.
inline constexpr int ScoreBaseSprite = 56;
inline constexpr int PauseTitleSprite = 117;
inline constexpr int ResumeSprite = 118;
inline constexpr int ResumeHighlightedSprite = 119;
inline constexpr int QuitSprite = 120;
inline constexpr int QuitHighlightedSprite = 121;
inline constexpr int FirstDebriefRoundSprite = 183;  // + `RoundNumber`

// The clock's text for `remaining` milliseconds, "mm:ss"; 1 to 999 ms read "00:00", as does a time that
// has run out.
std::string ClockText(std::int64_t remaining);
// Rebuilds the clock sprite (57) for `remaining` milliseconds when its text changes.
void DrawClock(platform::Video& video, const presentation::LayoutMetrics& layout, RoundState& round,
               std::int64_t remaining);

// The counter's text: hits as five digits, "00017".
std::string ScoreText(std::int32_t hits);
// Rebuilds the score counter of `side` (sprite 54 left, 55 right) with `hits`; called by StartRound
// and after every hit on a plane.
void DrawScoreCounter(platform::Video& video, const presentation::LayoutMetrics& layout, int side,
                      std::int32_t hits);

// Shows `choice` (0 RESUME, 1 QUIT) highlighted in the pause overlay's slots.
void HighlightPauseMenu(presentation::LayoutMetrics& layout, int choice);

// The pause overlay's labels: its title plate, RESUME and QUIT, normal before highlighted.
void BuildPauseLabels(platform::Video& video, const localisation::Localisation& localisation,
                      const presentation::LayoutMetrics& layout);

// Every frame of the effects' sheets scaled at the round's start, rather than one by one in its frames.
void PrepareRoundSceneSprites(platform::Video& video);

}  // namespace duel
