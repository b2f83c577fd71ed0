// One frame of the round world in the busy arenas, with both players' bullet lists full: the update alone,
// the round scene drawn, and whole frames of the loop in the heaviest arena at three display sizes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/screen_state.h"
#include "duel/round.h"
#include "duel/round_world.h"
#include "harness.h"
#include "round_runner.h"
#include "simulation/arena.h"
#include "simulation/computer_pilot.h"

namespace {

// A started program at 1920 × 1080 in arena r, both planes level in mid-screen, ten bullets each in
// flight one shot (10 frames) apart. The harness needs a test's temporary folder, made here.
struct BusyRound {
    explicit BusyRound(int arena, int resolution = 4) {
        folder.InstallBuiltContent();
        folder.WritePreferences(folder.Program(), "Language = en_GB\r\nGameScreen = 1\r\nResolution = " +
                                                      std::to_string(resolution) + "\r\nMusic = 0\r\n");
        run = std::make_unique<harness::Run>(folder);
        started = run->Start();
        if (!started) return;
        core::Game& game = run->Game();
        platform::RecordFrames(game.platform.video, false);
        harness::SetUpArena(game, arena);
        duel::RoundWorld& world = game.sim.world;
        world.left.y = world.right.y = 476;
        for (int shot = 0; shot < 10; ++shot) {
            world.left.bullets.push_back({world.left.bulletSpawnX + shot * 200, 476 + 64 - shot % 3 * 30});
            world.right.bullets.push_back({world.right.bulletSpawnX - shot * 200, 476 + 64 + shot % 3 * 30});
        }
        saved = world;
    }

    harness::ProgramFolder folder;
    std::unique_ptr<harness::Run> run;
    bool started = false;
    duel::RoundWorld saved;
};

// One step of the round's rules without controls, shown as the game shows it. Each iteration restores the
// bullets and blocks the last one used up, so every frame is as busy.
void RoundWorldStep(benchmark::State& state) {
    BusyRound round(static_cast<int>(state.range(0)));
    if (!round.started) {
        state.SkipWithError("start-up failed");
        return;
    }
    core::Game& game = round.run->Game();
    for (auto _ : state) {
        game.sim.world.left.bullets = round.saved.left.bullets;
        game.sim.world.right.bullets = round.saved.right.bullets;
        game.sim.world.blocks = round.saved.blocks;
        harness::StepRound(game);
        benchmark::DoNotOptimize(game.sim.world.left.roundHits);
    }
}
BENCHMARK(RoundWorldStep)->Arg(2)->Arg(8)->Arg(9)->Unit(benchmark::kMicrosecond);

void DrawRoundWorldFrame(benchmark::State& state) {
    BusyRound round(static_cast<int>(state.range(0)));
    if (!round.started) {
        state.SkipWithError("start-up failed");
        return;
    }
    core::Game& game = round.run->Game();
    for (auto _ : state) {
        duel::DrawRoundWorld(game.platform.video, game.display.layout, game.sim, &game.effects);
        platform::PresentFrame(game.platform.video);
    }
}
BENCHMARK(DrawRoundWorldFrame)->Arg(8)->Unit(benchmark::kMicrosecond);

// Whole frames of the loop (events, present, the round scene, the update with its clock, the input step)
// in a round of arena 9 with both pilots holding fire, at a display size of the resolution list
// (0 1024 x 576, 4 1920 x 1080, 9 3840 x 2160). The clock runs on at 16 ms a frame; the blocks come back
// every frame so the arena stays as full. CPU time per frame against the 16.7 ms of a frame at 60 a second.
void RoundFrame(benchmark::State& state) {
    BusyRound round(9, static_cast<int>(state.range(0)));
    if (!round.started) {
        state.SkipWithError("start-up failed");
        return;
    }
    core::Game& game = round.run->Game();
    game.round.roundDuration = 240000;
    round.run->Hold(46, true);   // C: the left pilot fires
    round.run->Hold(157, true);  // right Ctrl: the right pilot fires
    // Every frame of the planes' animation drawn once first: the round's start scales them all ahead.
    round.run->Frames(120);
    const int made = platform::TexturesMade(game.platform.video);
    for (auto _ : state) {
        game.sim.world.blocks = round.saved.blocks;
        if (game.sim.clock.remainingTime < 30000)
            game.sim.clock.roundStartTime = platform::Milliseconds(game.platform.system);
        round.run->Frame();
    }
    state.counters["budget_ms"] = 1000.0 / 60.0;
    state.counters["textures_made"] = platform::TexturesMade(game.platform.video) - made;
    if (game.loop.screenState != core::RoundPlaying) state.SkipWithError("the round did not stay in play");
}
BENCHMARK(RoundFrame)->Arg(0)->Arg(4)->Arg(9)->Unit(benchmark::kMillisecond);

// A started program at 1920 × 1080, silent and not recording draws.
struct StartedProgram {
    StartedProgram() {
        folder.InstallBuiltContent();
        folder.WritePreferences(folder.Program(),
                                "Language = en_GB\r\nGameScreen = 1\r\nResolution = 4\r\nMusic = "
                                "0\r\nSoundfx = 0\r\n");
        run = std::make_unique<harness::Run>(folder);
        started = run->Start();
        if (started) platform::RecordFrames(run->Game().platform.video, false);
    }
    harness::ProgramFolder folder;
    std::unique_ptr<harness::Run> run;
    bool started = false;
};

// One computer pilot's frame (seeing, planning the way out of the shots, choosing a lane, firing) in the
// middle of a busy round: an ace against a sweeper that has fired all along, in arena r, with a dozen more
// shots in the air.
void ComputerPilotDecision(benchmark::State& state) {
    StartedProgram program;
    if (!program.started) {
        state.SkipWithError("start-up failed");
        return;
    }
    core::Game& game = program.run->Game();
    tournament::RoundSetup setup;
    setup.left = tournament::Opponent::Ace;
    setup.right = tournament::Opponent::Sweeper;
    setup.arena = static_cast<int>(state.range(0));
    setup.durationMs = 15000;  // a quarter of a round played before the clock stops
    game.sim.computer.kinds = {simulation::PilotKind::Ace, simulation::PilotKind::Human};
    harness::SetUpArena(game, setup.arena);
    simulation::FrameInput sweep;
    sweep.sides[simulation::RightSide].fire = true;
    for (int frame = 0; frame < 900; ++frame) {
        sweep.sides[simulation::RightSide].down = frame % 120 < 60;
        sweep.sides[simulation::RightSide].up = frame % 120 >= 60;
        harness::StepRound(game, sweep);
    }
    // Twelve more shots on their way, spread over the height, for a crowded sky to plan through.
    duel::Player& sweeper = game.sim.world.right;
    for (int shot = 0; shot < 12; ++shot) {
        sweeper.bullets.push_back({sweeper.bulletSpawnX - 120 * shot, 200 + 61 * shot});
    }
    for (auto _ : state) {
        simulation::FlyComputerPilot(game.sim, game.geometry, simulation::LeftSide,
                                     simulation::PilotKind::Ace, game.stepEvents);
        game.stepEvents.events.clear();
        benchmark::DoNotOptimize(game.sim.world.left.y);
    }
    state.counters["bullets"] = static_cast<double>(game.sim.world.right.bullets.size());
}
BENCHMARK(ComputerPilotDecision)->Arg(1)->Arg(5)->Arg(8)->Arg(9)->Unit(benchmark::kMicrosecond);

// A whole frame of a round between two aces without drawing: the world update with its clock, then both
// pilots, as the tournament plays it. Items are frames.
void ComputerRoundFrames(benchmark::State& state) {
    StartedProgram program;
    if (!program.started) {
        state.SkipWithError("start-up failed");
        return;
    }
    core::Game& game = program.run->Game();
    tournament::RoundSetup setup;
    setup.left = tournament::Opponent::Ace;
    setup.right = tournament::Opponent::Ace;
    setup.arena = static_cast<int>(state.range(0));
    std::int64_t frames = 0;
    for (auto _ : state) {
        frames += tournament::PlayRound(game.platform.video, game.display.layout, setup).frames;
        ++setup.seed;
    }
    state.SetItemsProcessed(frames);
    state.counters["x real time"] =
        benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(ComputerRoundFrames)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
