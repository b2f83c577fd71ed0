// The screens around a round: the briefing before it, the debriefing after it, and the match result,
// with their label sprites and drawing.
#pragma once

#include "duel/round.h"
#include "localisation/language.h"
#include "platform/video.h"
#include "presentation/layout.h"
#include "simulation/records.h"

namespace duel {

// Sprites of the briefing.
inline constexpr int FirstBriefingPageSprite = 155;  // + round number: the pages 156 to 164
inline constexpr int BriefingTitleSprite = 166;
inline constexpr int BriefingStartSprite = 167;       // always highlighted
inline constexpr int FirstBriefingRoundSprite = 167;  // + round number: the round labels 168 to 176
inline constexpr int ColonelSprite = 177;
// Sprites of the debriefing (its round labels 184 to 192 are FirstDebriefRoundSprite + round number).
inline constexpr int DebriefTitleSprite = 179;
inline constexpr int DebriefScoreCaptionSprite = 193;
inline constexpr int DebriefWinnerCaptionSprite = 194;
inline constexpr int LeftHitsSprite = 195;
inline constexpr int RightHitsSprite = 196;
inline constexpr int RoundMedalSprite = 197;
inline constexpr int SmallMedalSprite = 198;
// Sprites of the match result.
inline constexpr int MatchOverTitleSprite = 200;
inline constexpr int MatchOverMenuSprite = 201;  // always highlighted
inline constexpr int MatchOverWinsSprite = 202;

inline constexpr int BriefedRounds = 9;  // one briefing, and one round label per screen, for each arena

// The briefing's labels: its title plate, START and the nine round labels.
void BuildBriefingLabels(platform::Video& video, const localisation::Localisation& localisation,
                         const presentation::LayoutMetrics& layout);
// The page of briefing `number` (held to 1 to 9), when it is not the one built already; the page built
// before is freed, so only one of the nine is ever kept (`briefingPageBuilt`).
void BuildBriefingPage(platform::Video& video, const localisation::Localisation& localisation,
                       const presentation::LayoutMetrics& layout, RoundState& round, int number);
// The same for the briefing selected (`briefingPageSprite`): run before the briefing draws.
void BuildSelectedBriefingPage(platform::Video& video, const localisation::Localisation& localisation,
                               const presentation::LayoutMetrics& layout, RoundState& round);
// The page built, if any, freed.
void FreeBriefingPage(platform::Video& video, RoundState& round);
// The debriefing's labels: title plate, NEXT and QUIT (normal before highlighted), the nine round labels
// and the captions of the hits and medal rows.
void BuildDebriefingLabels(platform::Video& video, const localisation::Localisation& localisation,
                           const presentation::LayoutMetrics& layout);
// The match result's labels: title plate, MENU and the caption of the medal grids.
void BuildMatchOverLabels(platform::Video& video, const localisation::Localisation& localisation,
                          const presentation::LayoutMetrics& layout);
// Every label of the three screens, then the briefing of the current round selected again and its page
// made; run with the other builders at start-up and whenever the labels are rebuilt.
void BuildRoundScreenLabels(platform::Video& video, const localisation::Localisation& localisation,
                            const presentation::LayoutMetrics& layout, RoundState& round);
// Start-up's form of the same: the briefing of the current round selected, the labels left to be built a
// step at a time by `AdvanceRoundScreenLabels`, since neither splash screen nor the main menu draws them.
void DeferRoundScreenLabels(RoundState& round);
// Once a frame: one step of the labels left during a splash screen (`splash`); every step left in any
// other state, so a screen that draws them always finds them built.
void AdvanceRoundScreenLabels(platform::Video& video, const localisation::Localisation& localisation,
                              const presentation::LayoutMetrics& layout, RoundState& round, bool splash);
// Every step still left, at once: run before a round screen draws.
void FinishRoundScreenLabels(platform::Video& video, const localisation::Localisation& localisation,
                             const presentation::LayoutMetrics& layout, RoundState& round);

// The hit counts of the debriefing (195 left, 196 right) from both players' `roundHits`.
void BuildDebriefScores(platform::Video& video, const presentation::LayoutMetrics& layout,
                        const simulation::RoundWorld& world);
// What the end of a round prepares for its debriefing: the hit counts and the round label of
// `RoundNumber` (the caller then highlights NEXT).
void PrepareDebriefing(platform::Video& video, const presentation::LayoutMetrics& layout, RoundState& round,
                       const simulation::RoundWorld& world);

// The briefing of round `round` (1 to 9): its round label and page. A number outside 1 to 9 is held to
// the nearest round, so the screen never shows a sprite that is not one of its own.
void SelectBriefing(RoundState& round, int number);

// The medal grids from each player's `roundsWon`, row by row from the top left, and MENU chosen; the
// caller then shows `MatchOverScreen`.
void ShowMatchResult(presentation::LayoutMetrics& layout, RoundState& round,
                     const simulation::RoundWorld& world);

// Draw the briefing (state 11), the debriefing (15) and the match result (17), background first; their
// labels must be built (FinishRoundScreenLabels, and BuildSelectedBriefingPage for the briefing).
void DrawBriefing(platform::Video& video, const presentation::LayoutMetrics& layout, const RoundState& round);
void DrawDebriefing(platform::Video& video, const presentation::LayoutMetrics& layout,
                    const RoundState& round, const simulation::RoundWorld& world);
void DrawMatchOver(platform::Video& video, const presentation::LayoutMetrics& layout,
                   const simulation::RoundWorld& world);

}  // namespace duel
