// The round's rules: setting a round up, the plane operations, and one step of a running round from one
// frame's input, with what happened returned as events for the presentation to play and show.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "simulation/geometry.h"
#include "simulation/records.h"
#include "simulation/state.h"

namespace simulation {

// One side's controls in one frame: the keyboard's up, down and fire, then the gamepad's. Both may act in
// one frame (a plane steps twice when a key and the stick are both held), keyboard first; a side the
// computer flies ignores both.
struct SideInput {
    bool up = false;
    bool down = false;
    bool fire = false;
    bool padUp = false;
    bool padDown = false;
    bool padFire = false;
};

// One frame's input: both sides' controls and the millisecond clock's reading, which the round clock
// counts against.
struct FrameInput {
    std::array<SideInput, 2> sides{};
    std::int64_t clockMs = 0;
};

enum class EventKind : std::uint8_t {
    Shot,           // `side` fired
    Alarm,          // one of the last seconds' alarms
    PlaneHit,       // a shot of `side` hit the other plane at the point (x, y)
    ScoreChanged,   // `side` now has `value` hits
    BlockBroken,    // the block at (x, y) lost its last hit point
    ShotSwallowed,  // an obstacle swallowed a shot at the point (x, y)
    RoundEnded,  // the time is out; `value` is the round's result (0 nobody hit, 1 left, 2 right, 3 a draw)
};

struct Event {
    EventKind kind = EventKind::Shot;
    std::int8_t side = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t value = 0;
};

// What one step (or a round's start) did, in the order it happened; `frame` is the step's frame of the round
// (0 for the start), so a frame stepped again can be told from a new one.
struct StepEvents {
    std::int64_t frame = 0;
    std::vector<Event> events;
};

// A new match: no round won yet, and the random numbers of its rounds start from `seed`.
void StartMatch(RoundSimulation& sim, std::uint64_t seed);

// Sets the world up for round `roundNumber` (arena r) with both players' `pilot`: planes, portraits,
// bullets, the background, the block grid and the obstacles; forgets what the computer pilots saw; starts
// the clock at `clockMs` for `durationMs` and gives an alarm already due. The round runs from here.
void StartRound(RoundSimulation& sim, const RoundGeometry& geometry, std::int32_t roundNumber,
                std::int64_t durationMs, std::int64_t clockMs, StepEvents& out);

// One frame of a running round: animation, cooldowns, obstacles, hits on planes, blocks and obstacles,
// bullets moving on, the clock (which may end the round), then the sides' controls and the computer
// pilots. Does nothing once the round has ended.
void Step(RoundSimulation& sim, const RoundGeometry& geometry, const FrameInput& input, StepEvents& out);

// The time-out: the round stops, and its result (0 nobody hit, 1 left won, 2 right won, 3 a draw) credits
// the rounds from both players' hits. A draw with hits is a round for both; a round without a hit goes to
// nobody. Step calls it when the clock runs out.
std::int32_t EndRound(RoundSimulation& sim);

// A pause of `pausedMs` milliseconds costs the round no time.
void ResumeClock(RoundClock& clock, std::int64_t pausedMs);

// The seconds the clock shows for `remaining` milliseconds: a time run out shows 0.
std::int64_t ClockSeconds(std::int64_t remaining);

// One movement step of the plane: by its speed, rounded to the nearest pixel (halves to even), or none when
// the step would leave the playfield. A plane may rest on `PlayfieldTop` but never on H - `PlaneHeight`.
void MovePlaneUp(Player& player, const RoundGeometry& geometry);
void MovePlaneDown(Player& player, const RoundGeometry& geometry);
// Fires when the cooldown has run out: a bullet at the spawn point level with the plane's middle line, and
// 10 frames until the next shot.
void TryFire(Player& player, int side, const RoundGeometry& geometry, StepEvents& out);

}  // namespace simulation
