// Plays whole rounds on a started game without drawing: the world update and the computer pilots frame
// after frame on a scripted clock, with an idle plane or a sweeper as opponents a test or a tournament
// can set against them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace core {
struct Game;
}

namespace tournament {

enum class Opponent { Cadet, Veteran, Ace, Idle, Sweeper };
inline constexpr int OpponentCount = 5;

// "cadet", "veteran", "ace", "idle", "sweeper".
std::string_view NameOf(Opponent opponent);
std::optional<Opponent> OpponentNamed(std::string_view name);

struct RoundSetup {
    Opponent left = Opponent::Ace;
    Opponent right = Opponent::Idle;
    int arena = 1;                    // 1 to 9
    std::int64_t durationMs = 60000;  // the round's length on its clock
    int leftPilot = 1;                // 1 to 10
    int rightPilot = 1;
    std::uint64_t seed = 1;  // the game's random source is seeded with it at the round's start
};

struct RoundOutcome {
    int leftHits = 0;
    int rightHits = 0;
    std::int64_t frames = 0;
};

// Plays one round from its start to its time-out in the frame order of the game: the world update (with
// its clock step), then the sides' controls. The idle plane never moves or fires; the sweeper flies from
// top to bottom and back, firing all the time. The game's clock is scripted and moves on 1000/60 ms a
// frame. The asteroid countdown and the planes' animation delay, which a round inherits from the one
// before, start as in a fresh program, so a round plays alike whatever came before it. Leaves the game in
// the debriefing, as the end of a round does.
RoundOutcome PlayRound(core::Game& game, const RoundSetup& setup);

}  // namespace tournament
