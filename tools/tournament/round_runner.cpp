// Whole rounds on the round's rules alone, for the tournament and the tests of the computer pilot.
#include "round_runner.h"

#include <array>

#include "duel/round_geometry.h"
#include "simulation/state.h"
#include "simulation/step.h"

namespace tournament {

namespace {

constexpr std::array<std::string_view, OpponentCount> Names = {"cadet", "veteran", "ace", "idle", "sweeper"};

simulation::PilotKind KindOf(Opponent opponent) {
    switch (opponent) {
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

// The sweeper's controls: on down to the lowest place it can reach, then up to the top, firing throughout.
void Sweep(const simulation::Player& plane, const simulation::RoundGeometry& geometry, bool& goingDown,
           simulation::SideInput& input) {
    const bool canGoDown = geometry.screenHeight - geometry.planeHeight > plane.y + plane.speed;
    const bool canGoUp = plane.y - plane.speed >= geometry.playfieldTop;
    if (goingDown ? !canGoDown : !canGoUp) goingDown = !goingDown;
    input.padDown = goingDown;
    input.padUp = !goingDown;
    input.padFire = true;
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
    simulation::RoundSimulation sim;
    simulation::StartMatch(sim, setup.seed);
    sim.computer.kinds = {KindOf(setup.left), KindOf(setup.right)};
    sim.world.left.pilot = static_cast<std::uint8_t>(setup.leftPilot);
    sim.world.right.pilot = static_cast<std::uint8_t>(setup.rightPilot);
    const simulation::RoundGeometry geometry = duel::MakeRoundGeometry(video, layout, sim.world);

    simulation::StepEvents events;
    simulation::StartRound(sim, geometry, setup.arena, setup.durationMs, 0, events);
    std::array<bool, 2> goingDown{true, true};
    const std::array<Opponent, 2> sides{setup.left, setup.right};
    simulation::FrameInput input;
    RoundOutcome outcome;
    while (sim.clock.roundRunning == 1) {
        ++outcome.frames;
        input.clockMs = outcome.frames * 1000 / 60;
        for (int side : {simulation::LeftSide, simulation::RightSide}) {
            const std::size_t s = static_cast<std::size_t>(side);
            if (sides[s] != Opponent::Sweeper) continue;
            Sweep(side == simulation::LeftSide ? sim.world.left : sim.world.right, geometry, goingDown[s],
                  input.sides[s]);
        }
        simulation::Step(sim, geometry, input, events);
    }
    outcome.leftHits = sim.world.left.roundHits;
    outcome.rightHits = sim.world.right.roundHits;
    return outcome;
}

}  // namespace tournament
