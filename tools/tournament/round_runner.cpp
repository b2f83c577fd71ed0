// Whole rounds without drawing, for the tournament and the tests of the computer pilot.
#include "round_runner.h"

#include <array>

#include "core/game.h"
#include "core/screen_state.h"
#include "duel/computer_pilot.h"
#include "duel/controls.h"
#include "duel/round.h"
#include "duel/round_world.h"

namespace tournament {

namespace {

constexpr std::array<std::string_view, OpponentCount> Names = {"cadet", "veteran", "ace", "idle", "sweeper"};

duel::PilotKind KindOf(Opponent opponent) {
    switch (opponent) {
        case Opponent::Cadet:
            return duel::PilotKind::Cadet;
        case Opponent::Veteran:
            return duel::PilotKind::Veteran;
        case Opponent::Ace:
            return duel::PilotKind::Ace;
        default:
            return duel::PilotKind::Human;
    }
}

// The sweeper's frame: on down to the lowest place it can reach, then up to the top, firing throughout.
void Sweep(core::Game& game, int side, bool& goingDown) {
    duel::Player& plane = side == duel::LeftSide ? game.world.left : game.world.right;
    const std::int32_t before = plane.y;
    if (goingDown) {
        duel::MovePlaneDown(game, side);
    } else {
        duel::MovePlaneUp(game, side);
    }
    if (plane.y == before) {
        goingDown = !goingDown;
        if (goingDown) {
            duel::MovePlaneDown(game, side);
        } else {
            duel::MovePlaneUp(game, side);
        }
    }
    duel::TryFire(game, side);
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

RoundOutcome PlayRound(core::Game& game, const RoundSetup& setup) {
    platform::System& system = game.platform.system;
    if (!system.scriptedClock) platform::UseScriptedClock(system, 0);
    platform::SeedRandom(system, setup.seed);
    game.computer.kinds = {KindOf(setup.left), KindOf(setup.right)};
    game.world.left.pilot = static_cast<std::uint8_t>(setup.leftPilot);
    game.world.right.pilot = static_cast<std::uint8_t>(setup.rightPilot);
    game.round.roundNumber = setup.arena;
    game.round.roundDuration = setup.durationMs;
    game.loop.screenState = core::BriefingScreen;
    // What a round inherits from the one before starts as in a fresh program, so a round plays alike
    // whatever was played before it.
    game.world.asteroidCountdown = duel::AsteroidInterval;
    game.world.left.animationDelay = game.world.right.animationDelay = 0;

    const std::int64_t start = system.scriptedMs;
    duel::StartRound(game);
    std::array<bool, 2> goingDown{true, true};
    const std::array<Opponent, 2> sides{setup.left, setup.right};
    RoundOutcome outcome;
    while (game.loop.screenState == core::RoundPlaying && game.round.roundRunning == 1) {
        ++outcome.frames;
        system.scriptedMs = start + outcome.frames * 1000 / 60;
        duel::UpdateRound(game);
        if (game.loop.screenState != core::RoundPlaying) break;
        duel::FlyComputerPilots(game);
        for (int side : {duel::LeftSide, duel::RightSide}) {
            if (sides[static_cast<std::size_t>(side)] == Opponent::Sweeper) {
                Sweep(game, side, goingDown[static_cast<std::size_t>(side)]);
            }
        }
    }
    outcome.leftHits = game.world.left.roundHits;
    outcome.rightHits = game.world.right.roundHits;
    return outcome;
}

}  // namespace tournament
