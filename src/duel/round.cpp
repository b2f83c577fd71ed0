// The round's life cycle hooks of the frame loop.
#include "duel/round.h"

#include "core/game.h"
#include "core/screen_state.h"

namespace duel {

void UpdateRound(core::Game& game) {
    if (game.loop.screenState != core::RoundPlaying || game.round.roundRunning != 1) return;
}

void PauseRound(core::Game& game) {
    game.round.pauseStartTime = platform::Milliseconds(game.platform.system);
    game.loop.screenState = core::RoundPaused;
}

}  // namespace duel
