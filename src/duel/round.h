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
    std::int32_t roundNumber = 1;     // `RoundNumber`, 1 to 9: round r is fought in arena r
};

// The two sides of the duel, as the score counters name them.
inline constexpr int LeftSide = 0;
inline constexpr int RightSide = 1;

// Advances the round world one frame when `ScreenState` is `RoundPlaying` and the round runs.
void UpdateRound(core::Game& game);

// The last step of every world update: the round clock, which may end the round.
void ClockStep(core::Game& game);

// Redraws the score counter of `side` with `hits`; called after every hit on a plane.
void DrawScoreCounter(core::Game& game, int side, std::int32_t hits);

// Pauses a running round as Esc does: the pause menu with RESUME selected.
void PauseRound(core::Game& game);

}  // namespace duel
