// The screens around a round: the briefing before it, the debriefing after it, and the match result,
// with their label sprites and drawing.
#pragma once

namespace core {
struct Game;
}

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

// The briefing's labels: its title plate, START, the nine pages and the nine round labels.
void BuildBriefingLabels(core::Game& game);
// The debriefing's labels: title plate, NEXT and QUIT (normal before highlighted), the nine round labels
// and the captions of the hits and medal rows.
void BuildDebriefingLabels(core::Game& game);
// The match result's labels: title plate, MENU and the caption of the medal grids.
void BuildMatchOverLabels(core::Game& game);
// Every label of the three screens, then the briefing of the current round selected again; run with the
// other builders at start-up and whenever the labels are rebuilt.
void BuildRoundScreenLabels(core::Game& game);
// Start-up's form of the same: the briefing of the current round selected, the labels left to be built a
// step at a time by `AdvanceRoundScreenLabels`, since neither splash screen nor the main menu draws them.
void DeferRoundScreenLabels(core::Game& game);
// Once a frame: one step of the labels left during a splash screen; every step left in any other state,
// so a screen that draws them always finds them built.
void AdvanceRoundScreenLabels(core::Game& game);
// Every step still left, at once.
void FinishRoundScreenLabels(core::Game& game);

// The hit counts of the debriefing (195 left, 196 right) from both players' `roundHits`.
void BuildDebriefScores(core::Game& game);
// What the end of a round prepares for its debriefing: the hit counts, the round label of `RoundNumber`
// and NEXT highlighted.
void PrepareDebriefing(core::Game& game);

// The briefing of round `round` (1 to 9): its round label and page. A number outside 1 to 9 is held to
// the nearest round, so the screen never shows a sprite that is not one of its own.
void SelectBriefing(core::Game& game, int round);

// The medal grids from each player's `roundsWon`, row by row from the top left, then `MatchOverScreen`.
void ShowMatchResult(core::Game& game);

// Draws the briefing (state 11), the debriefing (15) or the match result (17), background first, when
// `state` is one of them; false for any other state.
bool DrawRoundScreen(core::Game& game, int state);

}  // namespace duel
