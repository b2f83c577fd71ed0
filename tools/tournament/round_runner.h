// Plays whole rounds on the round's rules alone, without drawing, sound or a game around them: the computer
// pilots frame after frame on a scripted clock, with scripted planes that stand for people (an idle plane,
// a sweeper, a wanderer, a tracker) as opponents a test or a tournament can set against them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/video.h"
#include "presentation/layout.h"
#include "simulation/geometry.h"

namespace tournament {

enum class Opponent { Rookie, Cadet, Veteran, Ace, Idle, Sweeper, Wanderer, Tracker };
inline constexpr int OpponentCount = 8;

// "rookie", "cadet", "veteran", "ace", "idle", "sweeper", "wanderer", "tracker".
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

// The frames a tracker waits before it follows the other plane's height: 250 ms.
inline constexpr int TrackerDelayFrames = 15;

// Plays one round from its start to its time-out, one step of the rules a frame, the clock moving on
// 1000/60 ms a frame. The scripted planes fly through their pad's controls: the idle plane never moves or
// fires; the sweeper flies from top to bottom and back, firing all the time; the wanderer walks at random
// (a new way up, down or still every few frames), firing all the time, as a beginner mashes the keys; the
// tracker steers to where the other plane was 250 ms ago and fires when level with it, as a practised
// player does. The round's shapes come from the sprites of `video` as the layout draws them; everything
// else starts as in a fresh program, so a round plays alike whatever came before it.
RoundOutcome PlayRound(const platform::Video& video, const presentation::LayoutMetrics& layout,
                       const RoundSetup& setup);

// The same on a geometry made beforehand for the setup's two pilots (duel::MakeRoundGeometry): touches
// nothing but its own round, so rounds may be played on several threads at once.
RoundOutcome PlayRound(const simulation::RoundGeometry& geometry, const RoundSetup& setup);

}  // namespace tournament
