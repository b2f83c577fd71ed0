// The round's life cycle as the frame loop sees it: advancing a running round and pausing it.
#pragma once

#include <cstdint>

namespace core {
struct Game;
}

namespace duel {

struct RoundState {
    int roundRunning = 0;             // 1 while a round is being fought
    std::int64_t pauseStartTime = 0;  // millisecond clock when the round was paused
};

// Advances the round world one frame when `ScreenState` is `RoundPlaying` and the round runs.
void UpdateRound(core::Game& game);

// Pauses a running round as Esc does: the pause menu with RESUME selected.
void PauseRound(core::Game& game);

}  // namespace duel
