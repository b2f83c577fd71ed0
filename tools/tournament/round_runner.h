// Plays whole rounds on the round's rules alone, without drawing, sound or a game around them: the computer
// pilots frame after frame on a scripted clock, with an idle plane or a sweeper as opponents a test or a
// tournament can set against them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/video.h"
#include "presentation/layout.h"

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
    std::uint64_t seed = 1;  // the round's random numbers start from it
};

struct RoundOutcome {
    int leftHits = 0;
    int rightHits = 0;
    std::int64_t frames = 0;
};

// Plays one round from its start to its time-out, one step of the rules a frame, the clock moving on
// 1000/60 ms a frame. The idle plane never moves or fires; the sweeper flies from top to bottom and back,
// firing all the time, through its pad's controls. The round's shapes come from the sprites of `video` as
// the layout draws them; everything else starts as in a fresh program, so a round plays alike whatever came
// before it.
RoundOutcome PlayRound(const platform::Video& video, const presentation::LayoutMetrics& layout,
                       const RoundSetup& setup);

}  // namespace tournament
