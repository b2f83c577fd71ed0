// The WATCH page's list and moves, and the playback of a saved online match: the same rules stepped on
// the recorded inputs of both sides, in the 1920 x 1080 geometry the match was fought in, with each
// round's debriefing and the match's result as the online match shows them.
#include "core/online_watch.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "core/game.h"
#include "core/navigation.h"
#include "core/round_flow.h"
#include "core/screen_state.h"
#include "duel/debriefing.h"
#include "duel/round_geometry.h"
#include "net/rollback.h"
#include "presentation/music.h"

namespace core {

namespace {

constexpr std::string_view kPrefix = "Online ";
constexpr std::string_view kSuffix = ".replay";
constexpr std::int64_t kDebriefingFrames = 180;  // as long as between online rounds

std::string RecordFolder(const Game& game) {
    return game.folders.userFolder.empty() ? game.folders.saveFolder : game.folders.userFolder;
}

void Log(Game& game, std::string_view label, const std::string& value) {
    diagnostics::LogEntry(game.runLog, label, value);
}

void Click(Game& game) {
    presentation::PlayEffect(game.platform.audio, game.preferences.soundFx, presentation::NavigationClick);
}

// "2026-12-31--21-14-50" reads "2026-12-31 21:14:50"; any other name is shown as it is.
std::string DateOfName(std::string_view stem) {
    std::string text(stem);
    if (text.size() == 20 && text.compare(10, 2, "--") == 0 && text[14] == '-' && text[17] == '-')
        return text.substr(0, 10) + " " + text.substr(12, 2) + ":" + text.substr(15, 2) + ":" +
               text.substr(18);
    return text;
}

void StartWatchedRound(Game& game) {
    OnlineWatch& watch = game.watch;
    simulation::RoundSimulation& sim = game.sim;
    if (watch.round == 0) simulation::StartMatch(sim, watch.record.seed);
    // Both sides play from their inputs, a computer pilot's too, as in the match.
    sim.computer.kinds = {simulation::PilotKind::Human, simulation::PilotKind::Human};
    sim.world.left.pilot = watch.record.pilots[0];
    sim.world.right.pilot = watch.record.pilots[1];
    game.round.roundNumber = static_cast<std::int32_t>(watch.round + 1);
    duel::PrepareRoundSprites(game.platform.video, game.display.layout, sim.world);
    watch.geometry =
        duel::MakeRoundGeometry(game.platform.video, presentation::ComputeLayout(1920, 1080), sim.world);
    watch.frame = 0;
    StartRoundIn(game, watch.geometry, 0);
}

void ShowWatchedResult(Game& game) {
    OnlineWatch& watch = game.watch;
    std::vector<std::uint8_t> bytes;
    simulation::SaveState(game.sim, bytes);
    watch.finalChecksum = simulation::Checksum(bytes);
    const simulation::RoundWorld& world = game.sim.world;
    Log(game, "Watched final score:",
        std::to_string(world.left.roundsWon) + " - " + std::to_string(world.right.roundsWon));
    Log(game, "Watched final checksum:", net::ChecksumText(watch.finalChecksum));
    duel::ShowMatchResult(game.display.layout, game.round, game.sim.world);
    game.loop.screenState = MatchOverScreen;
}

void NextAfterDebriefing(Game& game) {
    OnlineWatch& watch = game.watch;
    watch.screenFrames = 0;
    if (watch.round + 1 < watch.record.played.size()) {
        ++watch.round;
        StartWatchedRound(game);
    } else {
        ShowWatchedResult(game);
    }
}

// One recorded frame of the round; the round's end shows its debriefing. A round cut short (a match
// saved at a desync) ends with its last recorded frame.
void StepWatchedFrame(Game& game) {
    OnlineWatch& watch = game.watch;
    const net::RoundRecord& round = watch.record.played[watch.round];
    if (watch.frame >= round.inputs[0].size() || game.sim.clock.roundRunning != 1) {
        game.sim.clock.roundRunning = 0;
        const simulation::RoundWorld& world = game.sim.world;
        const std::int32_t left = world.left.roundHits;
        const std::int32_t right = world.right.roundHits;
        EndRound(game, left == 0 && right == 0 ? 0 : left == right ? 3 : left > right ? 1 : 2);
        return;
    }
    simulation::FrameInput input;
    input.sides = {net::UnpackInput(round.inputs[0][watch.frame]),
                   net::UnpackInput(round.inputs[1][watch.frame])};
    input.clockMs = net::FrameClockMs(static_cast<std::int64_t>(watch.frame));
    ++watch.frame;
    simulation::Step(game.sim, watch.geometry, input, game.stepEvents);
    PresentRoundEvents(game, game.stepEvents);
}

void StopWatching(Game& game) {
    const bool inRound = game.loop.screenState == RoundPlaying;
    game.watch.playing = false;
    game.watch.record = net::MatchRecord{};
    game.sim.clock.roundRunning = 0;
    if (inRound) MenuMusicAfterRound(game);
    game.loop.screenState = OnlineWatchPage;
    BuildOnlinePageLabels(game);  // let go of while the match played
}

}  // namespace

std::vector<WatchEntry> ListMatchRecords(const std::string& folder, std::size_t most) {
    std::vector<WatchEntry> entries;
    if (folder.empty()) return entries;
    const std::vector<platform::FolderEntry> found = platform::ListFolder(folder, "Online *.replay");
    // The names carry the date from the year down, so the last by name is the newest.
    for (auto entry = found.rbegin(); entry != found.rend() && entries.size() < most; ++entry) {
        if (entry->isFolder) continue;
        const std::string_view name = entry->name;
        const std::string_view stem =
            name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
        entries.push_back({folder + entry->name, DateOfName(stem)});
    }
    return entries;
}

bool LoadMatchRecord(const std::string& path, net::MatchRecord& record) {
    const std::int64_t size = platform::FileSize(path);
    if (size < 0 || size > MaxRecordFileBytes) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::string text(static_cast<std::size_t>(size), '\0');
    file.read(text.data(), size);
    if (file.gcount() != size) return false;
    net::MatchRecord read;
    if (!net::ReadMatchRecord(text, read) || read.played.empty()) return false;
    record = std::move(read);
    return true;
}

void OpenWatchPage(Game& game) {
    OnlineWatch& watch = game.watch;
    watch.entries = ListMatchRecords(RecordFolder(game), WatchRows);
    watch.row = watch.entries.empty() ? 0 : std::min<int>(watch.row, static_cast<int>(watch.entries.size()));
    if (watch.entries.empty()) watch.row = 0;
    watch.unreadable = false;
    game.loop.screenState = OnlineWatchPage;
    BuildOnlinePageLabels(game);
}

void MoveOnWatchPage(Game& game, int dy) {
    OnlineWatch& watch = game.watch;
    const int next = watch.row + dy;
    if (dy == 0 || next < 0 || next > static_cast<int>(watch.entries.size())) return;
    Click(game);
    watch.row = next;
}

void EnterOnWatchPage(Game& game) {
    OnlineWatch& watch = game.watch;
    presentation::PlayEffect(game.platform.audio, game.preferences.soundFx, presentation::ConfirmationClick);
    if (watch.row >= static_cast<int>(watch.entries.size())) {
        EscapeOnWatchPage(game);
        return;
    }
    const WatchEntry& entry = watch.entries[static_cast<std::size_t>(watch.row)];
    net::MatchRecord record;
    if (!LoadMatchRecord(entry.path, record)) {
        Log(game, "Replay not read:", entry.path);
        watch.unreadable = true;
        BuildWatchLabels(game);
        return;
    }
    Log(game, "Watching:", entry.path);
    watch.unreadable = false;
    watch.record = std::move(record);
    watch.playing = true;
    watch.round = 0;
    watch.screenFrames = 0;
    watch.finalChecksum = 0;
    watch.padArmed = {false, false};  // the press that picked the match is not taken again
    game.round.roundsInMatch = watch.record.rounds;
    game.round.roundDuration = static_cast<std::int64_t>(watch.record.minutes) * 60000;
    StartWatchedRound(game);
}

void EscapeOnWatchPage(Game& game) {
    game.watch.unreadable = false;
    game.onlineMenu.choice = 2;  // WATCH
    game.loop.screenState = OnlinePage;
}

void UpdateWatch(Game& game) {
    OnlineWatch& watch = game.watch;
    const platform::Input& input = game.platform.input;
    // On the key's release, as the menus act: the page shown next does not take the same key again.
    if (platform::KeyReleased(input, KeyEscape)) {
        StopWatching(game);
        return;
    }
    // A pad's Enter button, once per press: in the round it leaves as Esc does (the pads have no other
    // button for it), on the debriefing and the result it acts as Enter.
    bool padPressed = false;
    const settings::Preferences& prefs = game.preferences;
    const std::array<std::pair<int, int>, 2> pads = {
        {{prefs.gamepadLeft, prefs.buttonLeft}, {prefs.gamepadRight, prefs.buttonRight}}};
    for (std::size_t side = 0; side < pads.size(); ++side) {
        const bool down = static_cast<int>(side) < game.display.padCount &&
                          platform::GamepadButton(input, pads[side].first, pads[side].second);
        padPressed = padPressed || (down && watch.padArmed[side]);
        watch.padArmed[side] = !down;
    }
    if (padPressed && game.loop.screenState == RoundPlaying) {
        StopWatching(game);
        return;
    }
    const bool enter = platform::KeyReleased(input, KeyEnter) || padPressed;
    switch (game.loop.screenState) {
        case RoundPlaying:
            StepWatchedFrame(game);
            return;
        case DebriefingScreen:
            ++watch.screenFrames;
            if (enter || watch.screenFrames >= kDebriefingFrames) NextAfterDebriefing(game);
            return;
        case MatchOverScreen:
            if (enter) StopWatching(game);
            return;
        default:
            StopWatching(game);
            return;
    }
}

}  // namespace core
