// The round's life cycle hooks of the frame loop.
#include "duel/round.h"

#include "core/game.h"
#include "core/screen_state.h"
#include "duel/round_world.h"

namespace duel {

void UpdateRound(core::Game& game) {
    if (game.loop.screenState != core::RoundPlaying || game.round.roundRunning != 1) return;
    UpdateRoundWorld(game);
}

// The round clock and the score counters are drawn by the round's HUD; until it is in place a round runs
// without an end and its counters keep their pictures.
void ClockStep(core::Game&) {}

void DrawScoreCounter(core::Game&, int, std::int32_t) {}

void PauseRound(core::Game& game) {
    game.round.pauseStartTime = platform::Milliseconds(game.platform.system);
    game.loop.screenState = core::RoundPaused;
}

}  // namespace duel
