// The computer pilot: a side of the duel flown by the program at one of four levels, through the same
// plane operations a player has, from what a player can see of the round.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "simulation/random.h"
#include "simulation/records.h"

namespace simulation {

// Who flies a side. The order is the order the pilot screens step through.
enum class PilotKind : std::uint8_t { Human = 0, Rookie = 1, Cadet = 2, Veteran = 3, Ace = 4 };
inline constexpr int PilotKindCount = 5;

// The next kind in the pilot screens' cycle: human, rookie, cadet, veteran, ace, human.
PilotKind NextPilotKind(PilotKind kind);

// What sets the levels apart: how late they see, how well they aim and how well they dodge. Speed and
// fire rate are the plane's own for everyone.
struct PilotLevel {
    int reactionFrames;   // the round is seen as it was this many frames ago
    int noticePercent;    // chance that an incoming shot is noticed at all
    int dodgeHorizon;     // frames ahead the way out of incoming shots is planned
    int aimErrorPercent;  // spread of the aim, in percent of the plane's height
    int leadPercent;      // how much of the opponent's seen movement the aim leads by
    int lapsePercent;     // share of the spells of a round in which the pilot's attention lapses
};
const PilotLevel& LevelOf(PilotKind kind);

inline constexpr int MaxReactionFrames = 30;
inline constexpr int SightingHistory = 48;  // frames of sightings kept: the slowest reaction and a look back
inline constexpr int MaxSeenBullets = 24;
// Asteroids rise 2 pixels a frame whatever the screen: about ten are in the air at once at 3840 × 2160.
inline constexpr int MaxSeenObstacles = 16;
inline constexpr int PlanHorizon = 96;  // frames the danger map reaches ahead
inline constexpr int MaxPositions = 64;
inline constexpr int RememberedShots = 32;

struct SeenBullet {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct SeenObstacle {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int8_t dy = 0;        // pixels per frame, up negative
    std::uint8_t craft = 0;    // 1 an enemy craft, 0 an asteroid
    std::uint16_t unused = 0;  // fills the record out, so it is saved as it is, without padding
};

// One frame of the round as a player sees it: the opponent's plane and shots, the asteroids and enemy
// craft, and the blocks' wear, row by row (all a pilot reads of the grid).
// The fields before `bullets` are saved as one run of bytes, so the record has no padding.
struct Sighting {
    std::int32_t opponentY = 0;
    std::uint8_t bulletCount = 0;
    std::uint8_t obstacleCount = 0;
    std::uint16_t unused = 0;
    std::array<std::uint16_t, GridRows> rowHitPoints{};  // the hit points of each row's blocks, added up
    std::array<std::uint16_t, GridRows> rowLive{};       // a bit per column with a block
    std::array<SeenBullet, MaxSeenBullets> bullets{};    // the opponent's, oldest first
    std::array<SeenObstacle, MaxSeenObstacles> obstacles{};
};

// A span of offsets, both ends included; empty while first > last.
struct Span {
    std::int32_t first = 1;
    std::int32_t last = 0;
};

// The tables a pilot works out once per round from the shapes and places of what it sees.
struct PilotTables {
    bool ready = false;
    int positionCount = 0;
    std::array<std::int32_t, MaxPositions> positions{};  // every height the plane can take, top first
    std::int32_t shotOffset = 0;                         // a shot's y below the plane's y
    Span hitsOpponent;   // shot y − opponent y at which a shot of ours hits the opponent's plane
    Span hitsUs;         // shot y − our y at which an opponent's shot hits our plane
    Span blockReach;     // shot y − block y at which a shot touches a block
    Span asteroidReach;  // shot y − asteroid y at which an asteroid swallows a shot
    Span craftReach;     // shot y − craft y at which a craft swallows a shot
    std::int32_t asteroidWidth = 0;
    std::int32_t craftWidth = 0;
    std::int32_t craftLowest = 0;                              // the line below which a craft turns
    std::int32_t planeWidth = 0;                               // our plane's drawn width
    std::int32_t bulletWidth = 0;                              // the opponent's shots (ours are as wide)
    std::array<std::uint16_t, MaxPositions> rowsOfPosition{};  // block rows a shot from each position touches
};

// The memory of one computer pilot during a round.
struct ComputerPilot {
    std::int64_t frame = 0;  // frames flown this round
    std::array<Sighting, SightingHistory> seen{};
    PilotTables tables;
    std::int64_t lastShotSeen = -1;  // fire frame of the newest opponent shot looked at
    std::array<std::int64_t, RememberedShots> shotFrame{};
    std::array<std::uint8_t, RememberedShots> shotNoticed{};
    int digLane = -1;           // the position whose lane the pilot is opening, -1 for none
    std::int32_t aimError = 0;  // pixels the current aim is off by, drawn anew after each shot
    std::int64_t spellEnd = 0;  // the frame the current spell of attention (or of its lapse) ends
    std::uint8_t lapse = 0;     // 1 while attention lapses: no shot is dodged and the aim is loose
    std::int32_t hitsSeen = 0;  // both sides' hits as the counters showed them last
    std::int64_t lastScore = 0;  // the frame the counters last changed
};

// Who flies each side (left, right) for the rest of the run, and the computer pilots' memories.
struct ComputerPilots {
    std::array<PilotKind, 2> kinds{PilotKind::Human, PilotKind::Human};
    std::array<ComputerPilot, 2> pilots{};
};

bool IsComputerSide(const ComputerPilots& computer, int side);

// A new round: every computer pilot forgets the last one.
void ResetComputerPilots(ComputerPilots& computer);

struct RoundSimulation;
struct RoundGeometry;
struct StepEvents;
struct SideInput;

// Each computer side sees the round and acts through the plane operations, once per frame of play. Both
// sides look before either acts.
void FlyComputerPilots(RoundSimulation& sim, const RoundGeometry& geometry, StepEvents& out);

// One side's frame: what it sees is remembered, then it decides from what it saw its reaction time ago.
void FlyComputerPilot(RoundSimulation& sim, const RoundGeometry& geometry, int side, PilotKind kind,
                      StepEvents& out);

// A computer pilot that flies its side outside the round's rules and hands back the side's controls, as a
// person's would be read. Online each machine flies its own side so and sends the input: the other
// machine needs neither this memory nor these random numbers, and a rollback never decides a frame again.
struct OwnPilot {
    PilotKind kind = PilotKind::Human;
    ComputerPilot memory;
    Random random;  // the pilot's own draws, apart from the round's
};

// A new round for the pilot: its memory forgotten, its draws starting from `seed`.
void StartOwnPilot(OwnPilot& pilot, PilotKind kind, std::uint64_t seed);

// The controls the pilot chooses for `side` from the round as `sim` shows it before `frame`; `pending`
// holds the controls it chose before and that have not acted yet (an input delay), in frame order. `sim`
// is not changed. No controls for a person's side or a round that has ended.
SideInput DecideOwnPilot(OwnPilot& pilot, const RoundSimulation& sim, const RoundGeometry& geometry, int side,
                         std::int64_t frame, std::span<const SideInput> pending);

// A rollback stepped the frames before `frame` again: the pilot's sighting of the state before `frame` is
// taken again from `world`, so that what it remembers is what its machine shows now. Its decisions stay.
void ResightOwnPilot(OwnPilot& pilot, const RoundWorld& world, int side, std::int64_t frame);

}  // namespace simulation
