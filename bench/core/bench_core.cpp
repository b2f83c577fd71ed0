// Start-up to the first frame, OpenDisplay and an empty frame, each against the time that only decoding
// the same pictures and sounds takes; resident memory against the decoded bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

#include "archive/data_pack.h"
#include "core/frame_loop.h"
#include "core/rebuild.h"
#include "core/screen_state.h"
#include "duel/debriefing.h"
#include "harness.h"
#include "platform/audio.h"
#include "platform/png_codec.h"
#include "presentation/display.h"

namespace {

std::string Preferences(int resolution) {
    return "Language = en_GB\r\nGameScreen = 1\r\nResolution = " + std::to_string(resolution) +
           "\r\nMusic = 0\r\n";
}

// The cores this process may run on (start-up decodes on workers, so its ratios hold only with their count).
int CoresAvailable() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}

// Every entry of the built data pack, unpacked.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> PackEntries() {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> entries;
    archive::DataPack pack;
    if (!archive::OpenDataPack(pack, harness::BuiltGameFolder() + "/Skirmora.data") ||
        !archive::BeginEntryScan(pack)) {
        return entries;
    }
    while (archive::NextEntry(pack)) {
        const archive::PackEntry* entry = archive::CurrentEntry(pack);
        entries.emplace_back(entry->name, std::vector<std::uint8_t>(entry->unpackedSize));
    }
    for (auto& [name, bytes] : entries) archive::ReadEntry(pack, name, bytes.data(), bytes.size());
    archive::CloseDataPack(pack);
    return entries;
}

// Decodes every picture and, with `sounds`, every sound, on this thread; the decoded bytes.
std::int64_t DecodeEntries(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries,
                           bool sounds) {
    std::int64_t decodedBytes = 0;
    for (const auto& [name, bytes] : entries) {
        if (name.ends_with(".png")) {
            platform::Picture picture;
            platform::DecodePng(bytes.data(), bytes.size(), picture);
            decodedBytes += static_cast<std::int64_t>(picture.pixels.size() * 4);
        } else if (sounds && name.ends_with(".ogg")) {
            platform::Pcm pcm;
            platform::DecodeOggVorbis(bytes.data(), bytes.size(), pcm);
            decodedBytes += static_cast<std::int64_t>(pcm.samples.size() * 2);
        }
    }
    return decodedBytes;
}

// Start-up to the first frame; `vs_decode` is its time against a single-thread decode of every picture and
// sound (timed once in the same run), `cores` the cores it had.
void StartupToFirstFrame(benchmark::State& state) {
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    folder.WritePreferences(folder.Program(), Preferences(static_cast<int>(state.range(0))));
    double startupSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        harness::Run run(folder);
        if (!run.Start()) {
            state.SkipWithError("start-up failed");
            break;
        }
        run.Frame();
        startupSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["rss_bytes"] = static_cast<double>(harness::ProcessMemory("VmRSS"));
    }
    const auto entries = PackEntries();
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(DecodeEntries(entries, true));
    const double decodeSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (state.iterations() > 0 && decodeSeconds > 0.0) {
        state.counters["vs_decode"] =
            startupSeconds / static_cast<double>(state.iterations()) / decodeSeconds;
    }
    state.counters["cores"] = CoresAvailable();
}
BENCHMARK(StartupToFirstFrame)->Arg(4)->Arg(9)->Unit(benchmark::kMillisecond)->UseRealTime();

// Only decoding what start-up decodes, on one thread: every picture (PNG) and, with argument 1, every sound
// (Ogg Vorbis) of the pack; argument 0 decodes the pictures alone, which is what OpenDisplay decodes.
void DecodeOnly(benchmark::State& state) {
    const auto entries = PackEntries();
    if (entries.empty()) {
        state.SkipWithError("no data pack");
        return;
    }
    std::int64_t decodedBytes = 0;
    for (auto _ : state) {
        decodedBytes = DecodeEntries(entries, state.range(0) == 1);
        benchmark::DoNotOptimize(decodedBytes);
    }
    state.counters["decoded_bytes"] = static_cast<double>(decodedBytes);
    state.counters["cores"] = CoresAvailable();
}
BENCHMARK(DecodeOnly)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenDisplay(benchmark::State& state) {
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    folder.WritePreferences(folder.Program(), Preferences(1));
    harness::Run run(folder);
    if (!run.Start()) {
        state.SkipWithError("start-up failed");
        return;
    }
    const int resolution = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (!core::OpenDisplay(run.Game(), 1, resolution)) {
            state.SkipWithError("reopen failed");
            break;
        }
    }
    state.counters["rss_bytes"] = static_cast<double>(harness::ProcessMemory("VmRSS"));
    state.counters["peak_rss_bytes"] = static_cast<double>(harness::ProcessMemory("VmHWM"));
}
BENCHMARK(OpenDisplay)->Arg(4)->Arg(9)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame of the loop that draws nothing: window events, present, active test, input. Every screen draws,
// so the frame runs in a state number outside the screen table (the loop's own cost); MenuFrame below is
// the cheapest real screen, drawn by the software renderer.
void EmptyFrame(benchmark::State& state) {
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    folder.WritePreferences(folder.Program(), Preferences(0));
    harness::Run run(folder);
    if (!run.Start()) {
        state.SkipWithError("start-up failed");
        return;
    }
    platform::RecordFrames(run.Game().platform.video, false);
    run.Game().loop.screenState = static_cast<int>(state.range(0));
    for (auto _ : state) core::RunFrame(run.Game());
}
BENCHMARK(EmptyFrame)->Arg(-1)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyFrame)->Name("MenuFrame")->Arg(core::MainMenu)->Unit(benchmark::kMicrosecond);

// Frames of the loop on the main menu, where nothing changes, at a display size of the resolution list
// (4 1920 x 1080, 9 3840 x 2160), against the 16.7 ms of a frame at 60 a second.
void MainMenuFrame(benchmark::State& state) {
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    folder.WritePreferences(folder.Program(), Preferences(static_cast<int>(state.range(0))));
    harness::Run run(folder);
    if (!run.Start()) {
        state.SkipWithError("start-up failed");
        return;
    }
    platform::RecordFrames(run.Game().platform.video, false);
    run.Game().loop.screenState = core::MainMenu;
    for (auto _ : state) run.Frame();
    state.counters["budget_ms"] = 1000.0 / 60.0;
}
BENCHMARK(MainMenuFrame)->Arg(4)->Arg(9)->Unit(benchmark::kMicrosecond);

// Switching screens, at a display size of the resolution list: the frame that shows the new screen, whose
// large views (background, panel, shade) may have to be scaled again when the view budget let them go.
// Arguments: the resolution and screens A and B, shown in turn: the main menu and help (the largest panel),
// a round of arena 9 and its pause (the shade), the round and its debriefing (the menu background again).
// `switch_ms` is the slowest switch (its frame and the next, which presents it), against the 16.7 ms budget.
void ScreenSwitchFrame(benchmark::State& state) {
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    folder.WritePreferences(folder.Program(), Preferences(static_cast<int>(state.range(0))));
    harness::Run run(folder);
    if (!run.Start()) {
        state.SkipWithError("start-up failed");
        return;
    }
    core::Game& game = run.Game();
    platform::RecordFrames(game.platform.video, false);
    const int screens[] = {static_cast<int>(state.range(1)), static_cast<int>(state.range(2))};
    if (screens[0] == core::RoundPlaying) {
        harness::SetUpArena(game, 9);
        run.Frames(2);
    }
    // Once round first: the labels left by start-up are finished in the first frame after the splashes.
    for (int screen : screens) {
        game.loop.screenState = screen;
        run.Frames(2);
    }
    double slowest = 0.0;
    for (auto _ : state) {
        for (int screen : screens) {
            game.loop.screenState = screen;
            const auto start = std::chrono::steady_clock::now();
            run.Frame();
            run.Frame();  // the frame drawn is presented by the next
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            slowest = std::max(slowest, ms);
        }
    }
    state.counters["switch_ms"] = slowest;
    state.counters["budget_ms"] = 1000.0 / 60.0;
}
BENCHMARK(ScreenSwitchFrame)
    ->Args({4, core::MainMenu, core::HelpScreen})
    ->Args({9, core::MainMenu, core::HelpScreen})
    ->Args({9, core::RoundPlaying, core::RoundPaused})
    ->Args({9, core::RoundPlaying, core::DebriefingScreen})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// From the debriefing of a nine-round match to the next round's briefing, at a display size of the
// resolution list: the debriefing shown for six frames, then NEXT as its Enter does it. `switch_ms` is the
// slowest switch (the briefing's frame and the next, which presents it), `still_ms` the slowest of the
// debriefing's frames after the two of its own switch (where the next page is made ahead), against the
// 16.7 ms budget.
void BriefingSwitchFrame(benchmark::State& state) {
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    folder.WritePreferences(folder.Program(), Preferences(static_cast<int>(state.range(0))));
    harness::Run run(folder);
    if (!run.Start()) {
        state.SkipWithError("start-up failed");
        return;
    }
    core::Game& game = run.Game();
    platform::RecordFrames(game.platform.video, false);
    game.loop.screenState = core::BriefingScreen;
    run.Frames(2);
    game.round.roundsInMatch = duel::BriefedRounds;
    const auto since = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    double slowest = 0.0;
    double still = 0.0;
    for (auto _ : state) {
        game.loop.screenState = core::DebriefingScreen;
        for (int frame = 0; frame < 6; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            run.Frame();
            if (frame >= 2) still = std::max(still, since(start));
        }
        game.round.roundNumber = game.round.roundNumber % duel::BriefedRounds + 1;
        duel::SelectBriefing(game.round, game.round.roundNumber);
        game.loop.screenState = core::BriefingScreen;
        const auto start = std::chrono::steady_clock::now();
        run.Frame();
        run.Frame();
        slowest = std::max(slowest, since(start));
    }
    state.counters["switch_ms"] = slowest;
    state.counters["still_ms"] = still;
    state.counters["budget_ms"] = 1000.0 / 60.0;
}
BENCHMARK(BriefingSwitchFrame)->Arg(4)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(18);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
