// The rollback session in arena 9 at 1920 x 1080, both sides firing and sweeping: a rollback of 8 frames
// (the state loaded, 8 frames stepped again with their states saved, the events compared), through the
// session's own frame, and its yardstick, one plain step of the same round.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "duel/round_geometry.h"
#include "harness.h"
#include "net/connection.h"
#include "net/link.h"
#include "net/rollback.h"
#include "simulation/state.h"
#include "simulation/step.h"

namespace {

using simulation::PilotKind;

constexpr PilotKind Kinds[] = {PilotKind::Human, PilotKind::Cadet, PilotKind::Veteran, PilotKind::Ace};

// Two machines joined by a perfect in-process link, 20 seconds into a four-minute round of arena 9. With
// `own`, the pilots of `kind` fly each side on its own machine (as online), else inside both rounds.
struct BusySession {
    explicit BusySession(PilotKind kind, bool own = false) : pair(1, net::Impairment{}, net::Impairment{}) {
        folder.InstallBuiltContent();
        folder.WritePreferences(folder.Program(),
                                "Language = en_GB\r\nGameScreen = 1\r\nResolution = 4\r\nMusic = 0\r\n");
        run = std::make_unique<harness::Run>(folder);
        started = run->Start() && run->Game().display.layout.ScreenWidth == 1920;
        if (!started) return;
        core::Game& game = run->Game();
        for (simulation::RoundSimulation* sim : {&left, &right}) {
            simulation::StartMatch(*sim, 2026);
            sim->computer.kinds =
                own ? std::array{PilotKind::Human, PilotKind::Human} : std::array{kind, kind};
            sim->world.left.pilot = 3;
            sim->world.right.pilot = 8;
            geometry = duel::MakeRoundGeometry(game.platform.video, game.display.layout, sim->world);
            simulation::StepEvents events;
            simulation::StartRound(*sim, geometry, 9, 240000, 0, events);
        }
        net::StartConnection(leftConnection, pair.A(), 0);
        net::StartConnection(rightConnection, pair.B(), 0);
        const PilotKind flying = own ? kind : PilotKind::Human;
        net::StartSession(leftSession, net::SessionConfig{0, 2, 1, -1, flying, 1}, left);
        net::StartSession(rightSession, net::SessionConfig{1, 2, 1, -1, flying, 2}, right);
        for (int tick = 0; tick < 1200; ++tick) Tick();
    }
    simulation::SideInput Press() const {
        simulation::SideInput input;
        input.down = frame % 120 < 60;
        input.up = !input.down;
        input.fire = true;
        return input;
    }
    void Tick() {
        ++frame;
        const std::int64_t now = frame * 1000 / 60;
        pair.SetNow(now);
        net::AdvanceFrame(leftSession, leftConnection, left, geometry, Press(), true, now, presentation);
        net::AdvanceFrame(rightSession, rightConnection, right, geometry, Press(), true, now, presentation);
    }

    harness::ProgramFolder folder;
    std::unique_ptr<harness::Run> run;
    bool started = false;
    simulation::RoundGeometry geometry;
    net::LossyLinkPair pair;
    simulation::RoundSimulation left;
    simulation::RoundSimulation right;
    net::Connection leftConnection;
    net::Connection rightConnection;
    net::RollbackSession leftSession;
    net::RollbackSession rightSession;
    net::Presentation presentation;
    std::int64_t frame = 0;
};

// The session's frame that finds its last 8 frames predicted wrong: load, 8 steps again, saves, events.
// Arguments: the pilots' kind (an index of Kinds), and 1 when each flies on its own machine.
void RollbackOf8Frames(benchmark::State& state) {
    BusySession busy(Kinds[state.range(0)], state.range(1) != 0);
    if (!busy.started) {
        state.SkipWithError("start-up failed");
        return;
    }
    const std::int64_t stepped = busy.leftSession.figures.framesStepped;
    const std::int64_t rollbacks = busy.leftSession.figures.rollbacks;
    for (auto _ : state) {
        busy.leftSession.firstWrong = busy.leftSession.frame - net::MaxFramesAhead;
        net::AdvanceFrame(busy.leftSession, busy.leftConnection, busy.left, busy.geometry, busy.Press(),
                          false, busy.frame * 1000 / 60, busy.presentation);
    }
    // What ran is what the name says: 8 frames stepped again in each rollback.
    const double perIteration = static_cast<double>(busy.leftSession.figures.framesStepped - stepped) /
                                static_cast<double>(busy.leftSession.figures.rollbacks - rollbacks);
    state.counters["frames_per_rollback"] = perIteration;
    state.counters["bullets"] =
        static_cast<double>(busy.left.world.left.bullets.size() + busy.left.world.right.bullets.size());
}
BENCHMARK(RollbackOf8Frames)->Args({0, 0})->Args({3, 0})->Args({3, 1})->Unit(benchmark::kMicrosecond);

// The yardstick: one plain step of the same round, on from the same state; every 600 steps the state is
// restored (outside the timing), so the round stays as busy.
void PlainStep(benchmark::State& state) {
    BusySession busy(Kinds[state.range(0)], state.range(1) != 0);
    if (!busy.started) {
        state.SkipWithError("start-up failed");
        return;
    }
    std::vector<std::uint8_t> saved;
    simulation::SaveState(busy.left, saved);
    simulation::FrameInput input;
    input.clockMs = net::FrameClockMs(busy.leftSession.frame);
    simulation::StepEvents events;
    std::int64_t steps = 0;
    for (auto _ : state) {
        if (++steps % 600 == 0) {
            state.PauseTiming();
            simulation::LoadState(busy.left, saved);
            input.clockMs = net::FrameClockMs(busy.leftSession.frame);
            state.ResumeTiming();
        }
        input.sides = {busy.Press(), busy.Press()};
        simulation::Step(busy.left, busy.geometry, input, events);
        input.clockMs += 16;
        ++busy.frame;
    }
}
BENCHMARK(PlainStep)->Args({0, 0})->Args({3, 0})->Args({3, 1})->Unit(benchmark::kMicrosecond);

// A new frame of the session with an ace flying the local side on this machine: its decision, the step
// and the inputs sent (the other machine steps too, outside the timing, so neither runs too far ahead);
// 5000 frames, well within the round.
void SessionFrameWithOwnPilot(benchmark::State& state) {
    BusySession busy(PilotKind::Ace, true);
    if (!busy.started) {
        state.SkipWithError("start-up failed");
        return;
    }
    const std::int64_t first = busy.leftSession.frame;
    for (auto _ : state) {
        ++busy.frame;
        const std::int64_t now = busy.frame * 1000 / 60;
        busy.pair.SetNow(now);
        net::AdvanceFrame(busy.leftSession, busy.leftConnection, busy.left, busy.geometry, {}, true, now,
                          busy.presentation);
        state.PauseTiming();
        net::AdvanceFrame(busy.rightSession, busy.rightConnection, busy.right, busy.geometry, {}, true, now,
                          busy.presentation);
        state.ResumeTiming();
    }
    // What ran is what the name says: a new frame stepped in (nearly) every iteration.
    state.counters["frames_per_iteration"] =
        static_cast<double>(busy.leftSession.frame - first) / static_cast<double>(state.iterations());
}
BENCHMARK(SessionFrameWithOwnPilot)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
