// The round's rules on their own in arena 9 at 1920 x 1080, both sides firing: one step (median and 99th
// percentile of single steps, computer pilots included), a save and a load of the state, and its size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "duel/round_geometry.h"
#include "harness.h"
#include "simulation/state.h"
#include "simulation/step.h"

namespace {

using simulation::PilotKind;

// Who flies the sides: 0 two people holding fire and sweeping, 1 two rookies, 2 two cadets, 3 two veterans,
// 4 two aces.
constexpr PilotKind Kinds[] = {PilotKind::Human, PilotKind::Rookie, PilotKind::Cadet, PilotKind::Veteran,
                               PilotKind::Ace};

// A started program at 1920 x 1080 for the sprites' shapes, and a four-minute round of arena 9.
struct BusyRules {
    explicit BusyRules(PilotKind kind) {
        folder.InstallBuiltContent();
        folder.WritePreferences(folder.Program(),
                                "Language = en_GB\r\nGameScreen = 1\r\nResolution = 4\r\nMusic = 0\r\n");
        run = std::make_unique<harness::Run>(folder);
        started = run->Start() && run->Game().display.layout.ScreenWidth == 1920;
        if (!started) return;
        simulation::StartMatch(sim, 2026);
        sim.computer.kinds = {kind, kind};
        sim.world.left.pilot = 3;
        sim.world.right.pilot = 8;
        core::Game& game = run->Game();
        geometry = duel::MakeRoundGeometry(game.platform.video, game.display.layout, sim.world);
        Restart();
    }
    void Restart() {
        simulation::StartRound(sim, geometry, 9, 240000, 0, events);
        frame = 0;
    }
    // The next frame's input: both sides sweep up and down over two seconds, firing all the time (a
    // computer side ignores it).
    simulation::FrameInput Next() {
        simulation::FrameInput input;
        ++frame;
        for (simulation::SideInput& side : input.sides) {
            side.down = frame % 120 < 60;
            side.up = !side.down;
            side.fire = true;
        }
        input.clockMs = frame * 1000 / 60;
        return input;
    }

    harness::ProgramFolder folder;
    std::unique_ptr<harness::Run> run;
    bool started = false;
    simulation::RoundSimulation sim;
    simulation::RoundGeometry geometry;
    simulation::StepEvents events;
    std::int64_t frame = 0;
};

double Percentile(std::vector<double>& values, double share) {
    if (values.empty()) return 0.0;
    const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

// Steps from a round's start on; a round that ends starts again. Each step is timed on its own for the
// median and the 99th percentile, in microseconds.
void RulesStep(benchmark::State& state) {
    BusyRules rules(Kinds[state.range(0)]);
    if (!rules.started) {
        state.SkipWithError("start-up failed");
        return;
    }
    std::vector<double> micros;
    micros.reserve(1 << 20);
    std::int64_t shots = 0;
    for (auto _ : state) {
        if (rules.sim.clock.roundRunning != 1) rules.Restart();
        const simulation::FrameInput input = rules.Next();
        const auto began = std::chrono::steady_clock::now();
        simulation::Step(rules.sim, rules.geometry, input, rules.events);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count());
        for (const simulation::Event& event : rules.events.events)
            shots += event.kind == simulation::EventKind::Shot;
    }
    state.counters["p50_us"] = Percentile(micros, 0.50);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["shots_per_step"] = static_cast<double>(shots) / static_cast<double>(micros.size());
}
BENCHMARK(RulesStep)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// A save and a load of the state after two minutes of a busy round; the counter is the saved state's size.
void RulesSaveAndLoad(benchmark::State& state) {
    BusyRules rules(Kinds[state.range(0)]);
    if (!rules.started) {
        state.SkipWithError("start-up failed");
        return;
    }
    for (int frame = 0; frame < 7200; ++frame)
        simulation::Step(rules.sim, rules.geometry, rules.Next(), rules.events);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(1 << 16);
    bool loaded = true;
    for (auto _ : state) {
        simulation::SaveState(rules.sim, bytes);
        loaded = simulation::LoadState(rules.sim, bytes) && loaded;
        benchmark::DoNotOptimize(bytes.data());
    }
    if (!loaded) state.SkipWithError("a saved state did not load");
    state.counters["state_bytes"] = static_cast<double>(bytes.size());
    state.counters["bullets"] =
        static_cast<double>(rules.sim.world.left.bullets.size() + rules.sim.world.right.bullets.size());
}
BENCHMARK(RulesSaveAndLoad)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The largest state over a whole busy round, in bytes.
void RulesLargestState(benchmark::State& state) {
    BusyRules rules(Kinds[state.range(0)]);
    if (!rules.started) {
        state.SkipWithError("start-up failed");
        return;
    }
    std::vector<std::uint8_t> bytes;
    std::size_t largest = 0;
    for (auto _ : state) {
        rules.Restart();
        while (rules.sim.clock.roundRunning == 1) {
            simulation::Step(rules.sim, rules.geometry, rules.Next(), rules.events);
            simulation::SaveState(rules.sim, bytes);
            largest = std::max(largest, bytes.size());
        }
    }
    state.counters["largest_state_bytes"] = static_cast<double>(largest);
}
BENCHMARK(RulesLargestState)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
