// One frame of the round world in the busy arenas, with both players' bullet lists full: the update alone,
// and the round scene drawn.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "core/screen_state.h"
#include "duel/arena.h"
#include "duel/round_world.h"
#include "harness.h"

namespace {

// A started program at 1920 × 1080 in arena r, both planes level in mid-screen, ten bullets each in
// flight one shot (10 frames) apart. The harness needs a test's temporary folder, made here.
struct BusyRound {
    explicit BusyRound(int arena) {
        folder.InstallBuiltContent();
        folder.WritePreferences(folder.Program(),
                                "Language = en_GB\r\nGameScreen = 1\r\nResolution = 4\r\nMusic = 0\r\n");
        run = std::make_unique<harness::Run>(folder);
        started = run->Start();
        if (!started) return;
        core::Game& game = run->Game();
        platform::RecordFrames(game.platform.video, false);
        game.round.roundNumber = arena;
        duel::SetUpRoundWorld(game);
        game.loop.screenState = core::RoundPlaying;
        game.round.roundRunning = 1;
        duel::RoundWorld& world = game.world;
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

// Each iteration restores the bullets and blocks the last one used up, so every frame is as busy.
void UpdateRoundWorldFrame(benchmark::State& state) {
    BusyRound round(static_cast<int>(state.range(0)));
    if (!round.started) {
        state.SkipWithError("start-up failed");
        return;
    }
    core::Game& game = round.run->Game();
    for (auto _ : state) {
        game.world.left.bullets = round.saved.left.bullets;
        game.world.right.bullets = round.saved.right.bullets;
        game.world.blocks = round.saved.blocks;
        duel::UpdateRoundWorld(game);
        benchmark::DoNotOptimize(game.world.left.roundHits);
    }
}
BENCHMARK(UpdateRoundWorldFrame)->Arg(2)->Arg(8)->Arg(9)->Unit(benchmark::kMicrosecond);

void DrawRoundWorldFrame(benchmark::State& state) {
    BusyRound round(static_cast<int>(state.range(0)));
    if (!round.started) {
        state.SkipWithError("start-up failed");
        return;
    }
    core::Game& game = round.run->Game();
    for (auto _ : state) {
        duel::DrawRoundWorld(game);
        platform::PresentFrame(game.platform.video);
    }
}
BENCHMARK(DrawRoundWorldFrame)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
