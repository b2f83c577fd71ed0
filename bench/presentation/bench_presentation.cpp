// Peak resident memory from start-up through the menus, a round and its debriefing, against the bytes of
// every picture and sound of the data pack decoded. Its own program, so no other benchmark has raised the
// peak first; 1920 x 1080 runs before 3840 x 2160.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "archive/data_pack.h"
#include "core/frame_loop.h"
#include "core/round_flow.h"
#include "core/screen_state.h"
#include "duel/round.h"
#include "harness.h"
#include "platform/audio.h"
#include "platform/png_codec.h"

namespace {

// The bytes of every picture and sound of the built data pack, decoded.
std::int64_t DecodedBytes() {
    archive::DataPack pack;
    if (!archive::OpenDataPack(pack, harness::BuiltGameFolder() + "/Skirmora.data") ||
        !archive::BeginEntryScan(pack)) {
        return 0;
    }
    std::vector<std::pair<std::string, std::uint64_t>> entries;
    while (archive::NextEntry(pack)) {
        const archive::PackEntry* entry = archive::CurrentEntry(pack);
        entries.emplace_back(entry->name, entry->unpackedSize);
    }
    std::int64_t decoded = 0;
    for (const auto& [name, size] : entries) {
        std::vector<std::uint8_t> bytes(size);
        archive::ReadEntry(pack, name, bytes.data(), bytes.size());
        if (name.ends_with(".png")) {
            platform::Picture picture;
            platform::DecodePng(bytes.data(), bytes.size(), picture);
            decoded += static_cast<std::int64_t>(picture.pixels.size() * 4);
        } else if (name.ends_with(".ogg")) {
            platform::Pcm pcm;
            platform::DecodeOggVorbis(bytes.data(), bytes.size(), pcm);
            decoded += static_cast<std::int64_t>(pcm.samples.size() * 2);
        }
    }
    archive::CloseDataPack(pack);
    return decoded;
}

// Start-up with the music on, 30 frames of every menu screen, the briefing, 300 frames of a round of
// arena 9 with both pilots firing, its pause, and the debriefing.
void PeakMemoryThroughRound(benchmark::State& state) {
    for (auto _ : state) {
        harness::ProgramFolder folder;
        folder.InstallBuiltContent();
        folder.WritePreferences(folder.Program(), "Language = en_GB\r\nGameScreen = 1\r\nResolution = " +
                                                      std::to_string(state.range(0)) + "\r\nMusic = 1\r\n");
        harness::Run run(folder);
        if (!run.Start()) {
            state.SkipWithError("start-up failed");
            break;
        }
        core::Game& game = run.Game();
        platform::RecordFrames(game.platform.video, false);
        for (int screen = core::StudioSplash; screen <= core::BriefingScreen; ++screen) {
            game.loop.screenState = screen;
            run.Frames(30);
        }
        game.round.roundNumber = 9;
        core::StartRound(game);
        run.Hold(46, true);
        run.Hold(157, true);
        run.Frames(300);
        core::PauseRound(game);
        run.Frames(30);
        core::EndRound(game, simulation::EndRound(game.sim));
        run.Frames(30);
    }
    state.counters["peak_rss_bytes"] = static_cast<double>(harness::ProcessMemory("VmHWM"));
    state.counters["decoded_bytes"] = static_cast<double>(DecodedBytes());
}
BENCHMARK(PeakMemoryThroughRound)->Arg(4)->Arg(9)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
