// A round seen from the game: its start, each frame's step with what it did played and shown, the pause,
// the resume and the end, each reaching the music, the controls, the rules, the HUD and the screen state.
#pragma once

#include <cstdint>

#include "simulation/geometry.h"
#include "simulation/step.h"

namespace core {

struct Game;

// What Enter in the briefing does once the input step has decided to start: the confirmation click, the
// round music in place of the menu music, `PadCount` afresh, the round's shapes from the display, the
// world of arena `RoundNumber`, zero counters, the clock at the full length, then `RoundPlaying` with
// `RoundRunning` = 1.
void StartRound(Game& game);

// StartRound with the round's shapes and clock given: an online round is fought in the geometry both
// machines agree on, on a clock that counts frames. The caller sets the display's planes up first
// (duel::PrepareRoundSprites).
void StartRoundIn(Game& game, const simulation::RoundGeometry& geometry, std::int64_t clockMs);

// Steps the round one frame with this frame's controls and clock when `ScreenState` is `RoundPlaying` and
// the round runs, then plays and shows what the step did.
void UpdateRound(Game& game);

// Plays the sounds of a step and shows its effects, score and clock, and ends the round the step ended;
// a frame already shown shows nothing again.
void PresentRoundEvents(Game& game, const simulation::StepEvents& step);

// Events that stepping a shown frame again added (a rollback): their sounds and effects, once, from now;
// the frame's clock and glow were shown with it. A round's end among them is left to the caller.
void PresentLateRoundEvents(Game& game, const simulation::StepEvents& step);

// Events that stepping a shown frame again took back (a rollback): their effects go, without a sound.
// The caller draws the counters again from the state.
void TakeBackRoundEvents(Game& game, const simulation::StepEvents& step);

// Pauses a running round (Esc, the pad's Enter button, the window losing the focus): the pause overlay
// with RESUME selected and highlighted. No click.
void PauseRound(Game& game);
// A round left for the menus: with music on, the round's track fades out and the menu's plays.
void MenuMusicAfterRound(Game& game);

// Back from the pause to the round: the confirmation click when RESUME was chosen, `PadCount` afresh, and
// the clock's start moved on by the time paused, so a pause costs the round no time.
void ResumeRound(Game& game, bool withClick);

// The time-out the rules gave: `RoundResult` as they found it, the menu music back, and the debriefing
// screen with NEXT selected.
void EndRound(Game& game, std::int32_t result);

}  // namespace core
