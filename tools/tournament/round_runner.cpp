// Whole rounds on the round's rules alone, for the tournament and the tests of the computer pilot.
#include "round_runner.h"

#include <array>
#include <cstdlib>

#include "duel/round_geometry.h"
#include "simulation/random.h"
#include "simulation/state.h"
#include "simulation/step.h"

namespace tournament {

namespace {

constexpr std::array<std::string_view, OpponentCount> Names = {"rookie", "cadet",   "veteran",  "ace",
                                                               "idle",   "sweeper", "wanderer", "tracker"};

// The wanderer keeps a way for 6 to 40 frames: a beginner's taps and holds.
constexpr int WanderShortest = 6;
constexpr int WanderLongest = 40;
// Frames of the other plane's height a tracker remembers: its delay and one more.
constexpr int TrackerMemory = TrackerDelayFrames + 1;

simulation::PilotKind KindOf(Opponent opponent) {
    switch (opponent) {
        case Opponent::Rookie:
            return simulation::PilotKind::Rookie;
        case Opponent::Cadet:
            return simulation::PilotKind::Cadet;
        case Opponent::Veteran:
            return simulation::PilotKind::Veteran;
        case Opponent::Ace:
            return simulation::PilotKind::Ace;
        default:
            return simulation::PilotKind::Human;
    }
}

// What a scripted plane keeps from frame to frame.
struct Script {
    bool goingDown = true;                           // the sweeper's way
    int way = 0;                                     // the wanderer's: -1 up, 0 still, +1 down
    int wayLeft = 0;                                 // frames until the wanderer draws a new way
    simulation::Random random;                       // the wanderer's own draws, apart from the round's
    std::array<std::int32_t, TrackerMemory> seen{};  // the tracker's sightings of the other plane's y
};

bool CanGoDown(const simulation::Player& plane, const simulation::RoundGeometry& geometry) {
    return geometry.screenHeight - geometry.planeHeight > plane.y + plane.speed;
}

bool CanGoUp(const simulation::Player& plane, const simulation::RoundGeometry& geometry) {
    return plane.y - plane.speed >= geometry.playfieldTop;
}

// The sweeper's controls: on down to the lowest place it can reach, then up to the top, firing throughout.
void Sweep(const simulation::Player& plane, const simulation::RoundGeometry& geometry, Script& script,
           simulation::SideInput& input) {
    if (script.goingDown ? !CanGoDown(plane, geometry) : !CanGoUp(plane, geometry))
        script.goingDown = !script.goingDown;
    input.padDown = script.goingDown;
    input.padUp = !script.goingDown;
    input.padFire = true;
}

// The wanderer's: a way drawn anew every few frames (up, still or down alike), turned at the edges, firing
// throughout.
void Wander(const simulation::Player& plane, const simulation::RoundGeometry& geometry, Script& script,
            simulation::SideInput& input) {
    if (script.wayLeft <= 0) {
        script.way = simulation::DrawRandom(script.random, 2) - 1;
        script.wayLeft =
            WanderShortest + simulation::DrawRandom(script.random, WanderLongest - WanderShortest);
    }
    --script.wayLeft;
    if (script.way > 0 && !CanGoDown(plane, geometry)) script.way = -1;
    if (script.way < 0 && !CanGoUp(plane, geometry)) script.way = 1;
    input.padDown = script.way > 0;
    input.padUp = script.way < 0;
    input.padFire = true;
}

// The tracker's: towards where the other plane was 250 ms ago, and a shot when level with it then.
void Track(const simulation::Player& plane, const simulation::Player& other,
           const simulation::RoundGeometry& geometry, std::int64_t frame, Script& script,
           simulation::SideInput& input) {
    script.seen[static_cast<std::size_t>(frame % TrackerMemory)] = other.y;
    if (frame < TrackerDelayFrames) return;
    const std::int32_t target =
        script.seen[static_cast<std::size_t>((frame - TrackerDelayFrames) % TrackerMemory)];
    const double gap = target - plane.y;
    input.padDown = gap > plane.speed / 2;
    input.padUp = gap < -plane.speed / 2;
    input.padFire = std::abs(target - plane.y) <= geometry.planeHeight / 3;
}

}  // namespace

std::string_view NameOf(Opponent opponent) {
    return Names[static_cast<std::size_t>(opponent)];
}

std::optional<Opponent> OpponentNamed(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) return static_cast<Opponent>(i);
    }
    return std::nullopt;
}

RoundOutcome PlayRound(const platform::Video& video, const presentation::LayoutMetrics& layout,
                       const RoundSetup& setup) {
    simulation::RoundWorld world;
    world.left.pilot = static_cast<std::uint8_t>(setup.leftPilot);
    world.right.pilot = static_cast<std::uint8_t>(setup.rightPilot);
    return PlayRound(duel::MakeRoundGeometry(video, layout, world), setup);
}

RoundOutcome PlayRound(const simulation::RoundGeometry& geometry, const RoundSetup& setup) {
    simulation::RoundSimulation sim;
    simulation::StartMatch(sim, setup.seed);
    sim.computer.kinds = {KindOf(setup.left), KindOf(setup.right)};
    sim.world.left.pilot = static_cast<std::uint8_t>(setup.leftPilot);
    sim.world.right.pilot = static_cast<std::uint8_t>(setup.rightPilot);

    simulation::StepEvents events;
    simulation::StartRound(sim, geometry, setup.arena, setup.durationMs, 0, events);
    std::array<Script, 2> scripts{};
    simulation::SeedRandom(scripts[0].random, setup.seed ^ 0x5eed0001ULL);
    simulation::SeedRandom(scripts[1].random, setup.seed ^ 0x5eed0002ULL);
    const std::array<Opponent, 2> sides{setup.left, setup.right};
    simulation::FrameInput input;
    RoundOutcome outcome;
    while (sim.clock.roundRunning == 1) {
        ++outcome.frames;
        input.clockMs = outcome.frames * 1000 / 60;
        for (int side : {simulation::LeftSide, simulation::RightSide}) {
            const std::size_t s = static_cast<std::size_t>(side);
            const simulation::Player& plane = side == simulation::LeftSide ? sim.world.left : sim.world.right;
            const simulation::Player& other = side == simulation::LeftSide ? sim.world.right : sim.world.left;
            input.sides[s] = {};
            if (sides[s] == Opponent::Sweeper) Sweep(plane, geometry, scripts[s], input.sides[s]);
            if (sides[s] == Opponent::Wanderer) Wander(plane, geometry, scripts[s], input.sides[s]);
            if (sides[s] == Opponent::Tracker)
                Track(plane, other, geometry, outcome.frames, scripts[s], input.sides[s]);
        }
        simulation::Step(sim, geometry, input, events);
    }
    outcome.leftHits = sim.world.left.roundHits;
    outcome.rightHits = sim.world.right.roundHits;
    return outcome;
}

}  // namespace tournament
