// The online match from the command line: connecting, the handshake, the pilots, the rounds through the
// rollback session, and the end of the program with the match.
#include "core/online.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

#include "core/game.h"
#include "core/navigation.h"
#include "core/online_menu.h"
#include "core/round_flow.h"
#include "core/screen_state.h"
#include "core/startup.h"
#include "duel/controls.h"
#include "duel/debriefing.h"
#include "duel/pad_watch.h"
#include "duel/round.h"
#include "duel/round_geometry.h"
#include "duel/screen_extras.h"
#include "net/handshake.h"
#include "presentation/catalogue.h"
#include "presentation/layout.h"
#ifdef SKIRMORA_ENET
#include "net/enet_link.h"
#endif

namespace core {

namespace {

// Goes into this side's Hello with the protocol version and the data pack's checksum. The joiner
// sends that Hello, and the host passes its own to net::AnswerHello beside the one that arrived.
constexpr const char* kGameVersion = "1.1.0.0";
// Both machines play the round in the shapes of this layout, whatever their displays.
constexpr std::int32_t kOnlineWidth = 1920;
// Only the geometry handed to the session comes from this size; drawing goes on using
// game.display.layout. Taking the display's layout for the geometry as well would make the
// simulation depend on the monitor, and two machines with different displays would drift apart.
constexpr std::int32_t kOnlineHeight = 1080;
// Silence before "waiting for the other player", counted from when the other sent its last packet (its
// arrival less half the round trip), a frame and a late packet short of 1 s, so that the line comes
// within a second of the other's end.
constexpr std::int64_t kWaitingMs = 900;
// Measured from the last packet's arrival, without the half round trip that the waiting line adds.
// The log text in LinkAlive spells out "10 s", so a new value here needs that text changed too.
constexpr std::int64_t kGiveUpMs = 10000;  // silence that ends the match
// Frames the debriefing and the result screen stay up (a test's fast match only glimpses them).
constexpr std::int64_t kDebriefingFrames = 180;
constexpr std::int64_t kResultFrames = 300;
// Compared with phaseFrames, which is 0 on entering a phase and already 1 at that phase's first
// update, so a fast match leaves the screen at its second update at the earliest.
constexpr std::int64_t kFastScreenFrames = 2;

// Exit statuses of a match that ended early, so a script can tell why.
constexpr int kExitRefused = 3;
// Covers the other player quitting, a dropped link, too long a silence, and a joiner that could
// not connect at all.
constexpr int kExitConnectionLost = 4;
// By the time the program ends with this status, the record of the rounds up to the desync has
// been handed to SaveRecord.
constexpr int kExitDesync = 5;
// The host could not listen on its port, or the program was built without ENet.
constexpr int kExitNoNetwork = 6;

// The computer pilots' names, as --pilot takes them, and "human" for a person at the keys.
struct PilotName {
    const char* name;
    simulation::PilotKind kind;
};
// Read in both directions: ReadOnlineOptions looks up the kind for a typed name, and NameOf looks
// up the name of a kind for the log. A kind added to the game needs an entry here to be selectable
// from the command line.
constexpr PilotName kPilotNames[] = {
    {"human", simulation::PilotKind::Human}, {"rookie", simulation::PilotKind::Rookie},
    {"cadet", simulation::PilotKind::Cadet}, {"veteran", simulation::PilotKind::Veteran},
    {"ace", simulation::PilotKind::Ace},
};

// Falls back to "computer" for a kind outside the table. That can happen because the other side's
// kind is cast from a received byte and need not match an entry.
std::string NameOf(simulation::PilotKind kind) {
    for (const PilotName& entry : kPilotNames) {
        if (entry.kind == kind) return entry.name;
    }
    return "computer";
}

// Accepts the text only when the whole of it is one number: "12" passes, while "12x", "" and a
// number too large for int fail. A leading minus is accepted, so callers check the range
// themselves. After "12x" `value` already holds 12, so it must not be used when the result is
// false.
bool ParseNumber(const std::string& text, int& value) {
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    return problem == std::errc{} && end == text.data() + text.size() && !text.empty();
}

// The match's one clock, in milliseconds. Phase starts, the silence on the link and the match's
// length are all differences between its readings, so values from another clock must not be mixed
// in.
std::int64_t Now(const Game& game) {
    return platform::Milliseconds(game.platform.system);
}

OnlineMatch& Online(Game& game) {
    return game.online;
}

// Reads the whole file into memory, in binary mode so that no byte is translated on the way. A
// file that cannot be opened reports no error: the byte list stays empty and the result is the
// checksum of no bytes.
std::uint64_t DataPackChecksum(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    return simulation::Checksum(bytes);
}

void Log(Game& game, std::string_view label, const std::string& value) {
    diagnostics::LogEntry(game.runLog, label, value);
}

// The score of a match that ends before its result: the rounds won in the rounds played and, during a
// round, that round's hits as this machine shows them. Empty before the first round.
std::string ScoreSoFar(Game& game) {
    // Reads the phase to decide what to report, so it has to be called before the phase is set to
    // Off; afterwards the text would be empty.
    const OnlineMatch& online = Online(game);
    const bool playing = online.phase == OnlinePhase::Playing;
    if (!playing && online.phase != OnlinePhase::BetweenRounds) return {};
    const simulation::RoundWorld& world = game.sim.world;
    // The round in play is not counted as played: during round 3 of 5 the text says "after 2 of 5
    // rounds" and adds round 3's hits, while in the debriefing that follows it says "after 3 of 5
    // rounds".
    const int played = playing ? online.round - 1 : online.round;
    std::string score = "rounds won " + std::to_string(world.left.roundsWon) + " - " +
                        std::to_string(world.right.roundsWon) + " after " + std::to_string(played) + " of " +
                        std::to_string(online.welcome.rounds) + " rounds";
    if (playing) {
        score += "; round " + std::to_string(online.round) + " stood at " +
                 std::to_string(world.left.roundHits) + " - " + std::to_string(world.right.roundHits);
    }
    return score;
}

// Ends the program with the match: the reason (and the score of a match cut short) in the log and on
// standard error, the other machine let go. A match started from the menus goes back to them instead.
void EndMatch(Game& game, const std::string& reason, int exitCode) {
    // Exit code 0 means a match that ran to its result: no score line, nothing on standard error
    // and no Quit to the other side. Callers return at once afterwards, because the phase is then
    // Off and the game may already be back in the menus or shut down.
    OnlineMatch& online = Online(game);
    Log(game, "Online match ended:", reason);
    const std::string score = exitCode != 0 ? ScoreSoFar(game) : std::string();
    if (!score.empty()) Log(game, "Score so far:", score);
    if (exitCode != 0) {
        std::fprintf(stderr, "Skirmora: the online match ended: %s%s%s\n", reason.c_str(),
                     score.empty() ? "" : "; ", score.c_str());
    }
#ifdef SKIRMORA_ENET
    // The cast gives null both for a link of another type and for no link at all, as when the
    // host's port could not be opened, so a match that fails that early skips this block.
    if (auto* enet = dynamic_cast<net::EnetLink*>(online.link.get())) {
        if (exitCode != 0 && enet->Connected()) {
            // Queued before the disconnect, so that the other machine can report a player who quit
            // instead of a lost connection.
            net::SendReliable(online.connection, net::Quit{});
        }
        enet->Disconnect(500);
    }
#endif
    // Set before the game returns to the menus or shuts down: with the phase Off,
    // UpdateOnlineMatch and LeaveOnlineMatch do nothing, so the same match cannot be ended a
    // second time.
    online.phase = OnlinePhase::Off;
    if (online.request.fromMenu) {
        ReturnFromOnlineMatch(game, reason, exitCode);
        return;
    }
    Shutdown(game);
    game.end.exitCode = exitCode;
}

// A match's seed, the host's to choose.
std::uint64_t NewSeed(Game& game) {
    // Two draws of up to 31 bits each fill the upper and lower halves of the seed. A high draw of
    // 2 and a low draw of 5 give 0x0000000200000005. The widening to 64 bits comes before the
    // shift, which would otherwise overflow.
    const std::uint64_t high =
        static_cast<std::uint64_t>(platform::RandomInt(game.platform.system, 0x7fffffff));
    const std::uint64_t low =
        static_cast<std::uint64_t>(platform::RandomInt(game.platform.system, 0x7fffffff));
    return high << 32 | low;
}

// Every change into a running phase goes through here, so that phaseFrames counts from the phase's
// own start. Setting online.phase directly would let the debriefing or the result screen inherit
// the frames of the phase before it.
void EnterPhase(Game& game, OnlinePhase phase) {
    OnlineMatch& online = Online(game);
    online.phase = phase;
    online.phaseStartMs = Now(game);
    online.phaseFrames = 0;
}

// False (and the match ended) when the other machine is gone, quit, or has been silent too long.
bool LinkAlive(Game& game, std::int64_t now) {
    // Works on what has already arrived, so the connection has to be polled earlier in the same
    // update. The Quit is looked for before the link's state, because a player who quits also
    // disconnects, and the other order would log that as a lost connection.
    OnlineMatch& online = Online(game);
    net::Quit quit;
    if (net::TakeMessage(online.connection, quit)) {
        EndMatch(game, "the other player quit", kExitConnectionLost);
        return false;
    }
    if (!online.link->Connected()) {
        EndMatch(game, "the connection to the other player was lost", kExitConnectionLost);
        return false;
    }
    const std::int64_t silence = now - online.connection.lastHeardMs;
    if (silence > kGiveUpMs) {
        EndMatch(game, "no answer from the other player for 10 s", kExitConnectionLost);
        return false;
    }
    // With a round trip of 160 ms, 80 ms are added: at 820 ms of silence the sum is exactly 900
    // and nothing is logged, at 821 ms the waiting line appears. The clamp limits the addition to
    // between 0 and 500 ms, whatever round trip was measured.
    const std::int64_t sinceSent = silence + std::clamp(online.connection.figures.roundTripMs, 0, 1000) / 2;
    // The flag lets the line through once per silence. It is cleared as soon as packets come in
    // again, so a later silence is logged anew.
    if (sinceSent > kWaitingMs && !online.waitingShown) {
        online.waitingShown = true;
        Log(game, "Online:", "waiting for the other player");
    }
    if (sinceSent <= kWaitingMs) online.waitingShown = false;
    return true;
}

// Rounds, minutes and seed come from the host's welcome and are the same on both machines. The
// input delay is this machine's own request and may differ from the other's.
void LogSettings(Game& game) {
    OnlineMatch& online = Online(game);
    Log(game, "Match settings:",
        std::to_string(online.welcome.rounds) + " rounds of " + std::to_string(online.welcome.minutes) +
            " min, seed " + net::ChecksumText(online.welcome.seed) + ", input delay " +
            std::to_string(online.request.inputDelay) + ", this side " +
            (online.localSide == 0 ? "left" : "right"));
}

std::string SideName(int side) {
    return side == simulation::LeftSide ? "the left pilot" : "the right pilot";
}

// The shared pause takes its `serial`th change, made by `side`'s player: the round stops or goes on,
// the pause screen shows who paused, and the log tells at which frame.
void ChangePause(Game& game, std::uint32_t serial, int side) {
    // Used for both players' changes. It only updates this machine; when the change is the local
    // player's, the caller sends the message afterwards. Between rounds it records who paused and
    // writes the log line but leaves the screen alone, and StartOnlineRound then puts up the pause
    // screen if the pause still holds.
    OnlineMatch& online = Online(game);
    online.pauseSerial = serial;
    // The count starts at 0 with the match running, so odd numbers are pauses and even ones
    // resumptions: 1 pauses, 2 goes on, 3 pauses again.
    const bool paused = serial % 2 == 1;
    const bool inRound = online.phase == OnlinePhase::Playing;
    const std::string frame = std::to_string(online.session.frame);
    if (paused) {
        online.pausedBy = side;
        if (inRound) {
            PauseRound(game);
            duel::BuildPausedByMessage(game.platform.video, game.display.layout, game.localisation, side);
        }
        Log(game, "Online:", "paused by " + SideName(side) + " at frame " + frame);
        return;
    }
    online.pausedBy = -1;
    if (inRound) {
        // Only the player who resumed hears the click; on the other machine the round goes on
        // without it.
        if (side == online.localSide)
            presentation::PlayEffect(game.platform.audio, game.preferences.soundFx,
                                     presentation::ConfirmationClick);
        // The round's clock counts frames online: the pause has cost it none, so it is not moved on.
        game.round.pauseChoice = 0;
        game.loop.screenState = RoundPlaying;
    }
    Log(game, "Online:", "going on, resumed by " + SideName(side) + " at frame " + frame);
}

// The other's pauses and resumptions that arrived: the highest count of changes holds.
void ReadPauseMessages(Game& game) {
    // Pauses and resumptions are taken by type, which loses the order between them, and the serial
    // restores it: Pause 1, Resume 2 and Pause 3 arriving together leave 3, a pause.
    OnlineMatch& online = Online(game);
    std::uint32_t newest = online.pauseSerial;
    net::Pause pause;
    while (net::TakeMessage(online.connection, pause)) newest = std::max(newest, pause.serial);
    net::Resume resume;
    while (net::TakeMessage(online.connection, resume)) newest = std::max(newest, resume.serial);
    // A serial no higher than the one held here is dropped. When both players press Esc at the
    // same moment, each machine makes change 1 and sends it, each ignores the other's 1, and both
    // stay paused with equal counts.
    if (newest > online.pauseSerial) ChangePause(game, newest, 1 - online.localSide);
}

// This player's keys for the shared pause during a round: Esc pauses and goes on; in the pause Up and
// Down choose, Enter takes RESUME, or QUIT, which closes the program (the other is told).
void UpdateSharedPause(Game& game) {
    // Arrived messages are read first, so that a key pressed in this frame acts on the newest
    // state and its change takes the next free serial. It runs after the frame's AdvanceFrame, so
    // a pause made here holds from the following frame.
    OnlineMatch& online = Online(game);
    ReadPauseMessages(game);
    const platform::Input& input = game.platform.input;
    const bool escape = platform::KeyReleased(input, KeyEscape);
    if (online.pausedBy < 0) {
        // A new pause needs a running round, so Esc does nothing while the round's clock is not
        // running. A pause that already exists is handled below without this test.
        if (!escape || game.sim.clock.roundRunning != 1) return;
        ChangePause(game, online.pauseSerial + 1, online.localSide);
        // ChangePause has already stored the new serial, so the message carries the raised number.
        // Sent before the call, it would carry the old one, and the other machine would ignore it.
        net::SendReliable(online.connection, net::Pause{online.pauseSerial});
        online.link->Flush();
        return;
    }
    // 0 is RESUME and 1 is QUIT. The choice does not wrap: Up on RESUME and Down on QUIT move
    // nothing and make no click. When both keys are released in one frame, Down counts.
    int& choice = game.round.pauseChoice;
    const int moved =
        platform::KeyReleased(input, KeyDown) ? 1 : (platform::KeyReleased(input, KeyUp) ? -1 : 0);
    if (moved != 0 && choice + moved >= 0 && choice + moved <= 1) {
        choice += moved;
        presentation::PlayEffect(game.platform.audio, game.preferences.soundFx,
                                 presentation::NavigationClick);
        duel::HighlightPauseMenu(game.display.layout, choice);
    }
    const bool enter = platform::KeyReleased(input, KeyEnter) || platform::KeyReleased(input, KeyPadEnter);
    if (enter && choice == 1) {
        presentation::PlayEffect(game.platform.audio, game.preferences.soundFx,
                                 presentation::ConfirmationClick);
        // This only asks the main loop to quit and leaves the pause as it is. Returning here also
        // keeps the same Enter from being taken as a resumption below.
        game.loop.quitRequested = 1;
        return;
    }
    if (escape || enter) {
        // Either player may end the pause, whoever made it. The even serial that comes out marks
        // it as a resumption on both machines.
        ChangePause(game, online.pauseSerial + 1, online.localSide);
        net::SendReliable(online.connection, net::Resume{online.pauseSerial});
        online.link->Flush();
    }
}

// Run by both machines, by the host after its welcome went out and by the joiner when it took one,
// for the first match and for each rematch. The host always flies left and the joiner right, so no
// side has to be negotiated.
void StartSetup(Game& game) {
    OnlineMatch& online = Online(game);
    online.localSide = online.request.hosting ? simulation::LeftSide : simulation::RightSide;
    game.round.roundsInMatch = online.welcome.rounds;
    // The round's length is kept in milliseconds: 2 minutes become 120000. Widening before the
    // multiplication keeps the product in 64 bits.
    game.round.roundDuration = static_cast<std::int64_t>(online.welcome.minutes) * 60000;
    // The plane is the one already set on this machine's own side of the world; what the other
    // side holds here is replaced by the received pilot when the round starts.
    const simulation::Player& own = online.localSide == 0 ? game.sim.world.left : game.sim.world.right;
    online.localPilot =
        net::Pilot{simulation::ValidPilot(own.pilot), static_cast<std::uint8_t>(online.request.pilot)};
    LogSettings(game);
    Log(game,
        "Pilot:", "plane " + std::to_string(online.localPilot.pilot) + ", " + NameOf(online.request.pilot));
    net::SendReliable(online.connection, online.localPilot);
    // Announces round 1. The other machine starts only when it has both this and the pilot, so a
    // round cannot begin with an unknown plane.
    net::SendReliable(online.connection, net::Ready{1});
    online.link->Flush();
    EnterPhase(game, OnlinePhase::Setup);
}

// Takes the other's pilot and readiness from what arrived.
void ReadSetupMessages(OnlineMatch& online) {
    // Used in the setup and again between rounds. If several pilots arrived, the last one holds.
    // Readiness keeps the highest round announced, so a late message for an earlier round cannot
    // take it back.
    net::Pilot pilot;
    while (net::TakeMessage(online.connection, pilot)) {
        online.remotePilot = pilot;
        online.remotePilotKnown = true;
    }
    net::Ready ready;
    while (net::TakeMessage(online.connection, ready))
        online.remoteReadyFor = std::max<int>(online.remoteReadyFor, ready.round);
}

// Both machines must reach the same simulation state here: the same seed, the same planes on the
// same sides and the same geometry. What may differ between them, such as the input delay, the
// local side and the local pilot's kind, goes into the session's settings instead.
void StartOnlineRound(Game& game, int round) {
    OnlineMatch& online = Online(game);
    simulation::RoundSimulation& sim = game.sim;
    online.round = round;
    // Only the first round seeds the simulation, and the later ones go on from the state it has
    // reached. The byte counts are noted here too, so the traffic figures leave out the handshake
    // and any earlier match on the same link.
    if (round == 1) {
        simulation::StartMatch(sim, online.welcome.seed);
        online.matchStartMs = Now(game);
        online.bytesInAtStart = online.link->Counters().bytesReceived;
        online.bytesOutAtStart = online.link->Counters().bytesSent;
    }
    // Each side's input comes from its own machine, a computer pilot's too: the rules fly neither side.
    sim.computer.kinds = {simulation::PilotKind::Human, simulation::PilotKind::Human};
    // Who really flies each side, for the record alone. The simulation has just been told Human
    // twice, so its own kinds would be of no use there.
    std::array<simulation::PilotKind, 2> flying{};
    flying[static_cast<std::size_t>(online.localSide)] = online.request.pilot;
    flying[static_cast<std::size_t>(1 - online.localSide)] =
        static_cast<simulation::PilotKind>(online.remotePilot.kind);
    simulation::Player& own = online.localSide == 0 ? sim.world.left : sim.world.right;
    simulation::Player& other = online.localSide == 0 ? sim.world.right : sim.world.left;
    own.pilot = online.localPilot.pilot;
    other.pilot = online.remotePilot.pilot;
    game.round.roundNumber = round;
    net::MatchRecord& record = online.record;
    record.seed = online.welcome.seed;
    record.rounds = online.welcome.rounds;
    record.minutes = online.welcome.minutes;
    record.pilots = {sim.world.left.pilot, sim.world.right.pilot};
    record.kinds = {static_cast<std::uint8_t>(flying[0]), static_cast<std::uint8_t>(flying[1])};
    duel::PrepareRoundSprites(game.platform.video, game.display.layout, sim.world);
    online.geometry = duel::MakeRoundGeometry(
        game.platform.video, presentation::ComputeLayout(kOnlineWidth, kOnlineHeight), sim.world);
    StartRoundIn(game, online.geometry, 0);
    // The session starts after StartRoundIn, on a simulation that already holds the new round. In
    // its pilot seed, 2 * round + side gives a different number for each side and round: 2 and 3
    // in round 1, 4 and 5 in round 2, so no two draw alike.
    net::SessionConfig config;
    config.localSide = online.localSide;
    config.inputDelay = online.request.inputDelay;
    config.round = static_cast<std::uint8_t>(round);
    config.localPilot = online.request.pilot;
    // The pilot's draws differ by side and round, and repeat with the match's seed.
    config.pilotSeed = online.welcome.seed ^
                       (0x9e3779b97f4a7c15ull * static_cast<std::uint64_t>(2 * round + online.localSide));
    net::StartSession(online.session, config, sim);
    EnterPhase(game, OnlinePhase::Playing);
    // A pause made as the last round ended holds over into this one.
    if (online.pausedBy >= 0) {
        // ChangePause builds no pause screen outside a round, so it is put up here. As pausedBy is
        // still set, AdvanceFrame is told from the first frame on not to step the simulation.
        PauseRound(game);
        duel::BuildPausedByMessage(game.platform.video, game.display.layout, game.localisation,
                                   online.pausedBy);
    }
}

// The local side's controls: a person may use either side's keys; a computer pilot's are chosen by the
// session, which knows which frames are new.
simulation::SideInput LocalInput(Game& game) {
    // Called for every frame of play, also while paused. For a computer pilot it returns an empty
    // input without reading the controls, so keys pressed on that machine do not steer the plane.
    OnlineMatch& online = Online(game);
    if (online.request.pilot != simulation::PilotKind::Human) return {};
    const simulation::FrameInput input = duel::ReadRoundInput(game.platform.input, game.display.padCount,
                                                              game.preferences, game.sim, game.round);
    simulation::SideInput merged;
    // Each control is set if either side's is set, so a player may hold "up" on one side's keys
    // and fire with the other's. Keys and pad stay in separate fields, as the simulation's input
    // has them.
    for (const simulation::SideInput& side : input.sides) {
        merged.up = merged.up || side.up;
        merged.down = merged.down || side.down;
        merged.fire = merged.fire || side.fire;
        merged.padUp = merged.padUp || side.padUp;
        merged.padDown = merged.padDown || side.padDown;
        merged.padFire = merged.padFire || side.padFire;
    }
    return merged;
}

// Plays and shows what the session's frame brought. The round's end waits for the end confirmed on both
// machines, so its event is left out.
void PresentOnlineFrame(Game& game) {
    PresentSessionEvents(game, Online(game).presentation);
}

// 0 for a round without hits, 1 for the left side, 2 for the right, 3 for equal hits: 0-0 gives 0,
// 2-2 gives 3, 3-1 gives 1. The test for no hits has to come first, or 0-0 would count as equal
// hits.
std::int32_t RoundResultOf(const simulation::RoundWorld& world) {
    const std::int32_t left = world.left.roundHits;
    const std::int32_t right = world.right.roundHits;
    if (left == 0 && right == 0) return 0;
    if (left == right) return 3;
    return left > right ? 1 : 2;
}

// Both sides' inputs of the round's first `frames` frames, into the match's record.
void RecordRound(OnlineMatch& online, std::int64_t frames) {
    // `frames` is a count, not the last frame's index. A negative count is treated as 0, and when
    // either side has fewer inputs than asked for, the round is left out of the record instead of
    // being stored short.
    const net::RollbackSession& session = online.session;
    const std::size_t count = static_cast<std::size_t>(std::max<std::int64_t>(frames, 0));
    if (session.localInputs.size() < count || session.remoteInputs.size() < count) return;
    net::RoundRecord round;
    // Copies only the wanted frames, since the session's lists may hold inputs past the round's
    // end.
    std::vector<net::PackedInput> local(session.localInputs.begin(),
                                        session.localInputs.begin() + static_cast<std::ptrdiff_t>(count));
    std::vector<net::PackedInput> remote(session.remoteInputs.begin(),
                                         session.remoteInputs.begin() + static_cast<std::ptrdiff_t>(count));
    // Stored by side, not by local and remote, so left comes first in the record of both machines.
    round.inputs[static_cast<std::size_t>(online.localSide)] = std::move(local);
    round.inputs[static_cast<std::size_t>(1 - online.localSide)] = std::move(remote);
    online.record.played.push_back(std::move(round));
}

// Writes the match's record into the user folder (the save folder when there is none), and logs where.
void SaveRecord(Game& game) {
    // Without either folder nothing is written and nothing is logged. The file name is appended
    // directly, so the folder's text has to end with its separator.
    const std::string folder =
        game.folders.userFolder.empty() ? game.folders.saveFolder : game.folders.userFolder;
    if (folder.empty()) return;
    if (!platform::FolderExists(folder)) platform::CreateFolderPath(folder);
    const int match = Online(game).matchNumber;
    // The first match's file is named "Online", the date text and ".replay"; from the second match
    // on its number is added, as in " 2.replay", so a rematch does not overwrite the file before
    // it.
    const std::string path = folder + "Online " + game.runLog.dateText +
                             (match > 1 ? " " + std::to_string(match) : std::string()) + ".replay";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << net::WriteMatchRecord(Online(game).record);
    // Closed before the stream is tested, because the last buffered bytes may be written only now.
    // A full disk noticed at this point still shows in the log line below.
    file.close();
    Log(game, "Replay:", file ? path : "could not be written to " + path);
}

// Runs once per round, when the session reports the end settled on both machines; the change of
// phase at its end keeps it from running again.
void FinishRound(Game& game) {
    OnlineMatch& online = Online(game);
    const simulation::RoundWorld& world = game.sim.world;
    const std::string score =
        std::to_string(world.left.roundHits) + " - " + std::to_string(world.right.roundHits);
    online.roundScores.push_back(score);
    const net::SessionFigures& figures = online.session.figures;
    for (std::size_t length = 0; length < figures.rollbackLengths.size(); ++length)
        online.rollbackLengths[length] += figures.rollbackLengths[length];
    online.largestRollback = std::max(online.largestRollback, figures.largestRollback);
    // Frames count from 0, so an end at frame 3599 means 3600 frames to record. The log line adds
    // 1 for the same reason.
    RecordRound(online, online.session.endFrame + 1);
    Log(game, "Round " + std::to_string(online.round) + ":",
        score + " (frames " + std::to_string(online.session.endFrame + 1) + ", rollbacks " +
            std::to_string(figures.rollbacks) + ", largest " + std::to_string(figures.largestRollback) +
            ", round trip " + std::to_string(online.connection.figures.roundTripMs) + " ms)");
    // Sent after the last round as well: a match of 5 rounds ends with Ready 6. The debriefing
    // waits for a number above the current round, so without this message the other machine would
    // not get to its result.
    net::SendReliable(online.connection, net::Ready{static_cast<std::uint8_t>(online.round + 1)});
    online.link->Flush();
    EndRound(game, RoundResultOf(world));
    EnterPhase(game, OnlinePhase::BetweenRounds);
}

// Uses the session and the link's counters as the last round left them, so it runs before a
// rematch resets anything. The rollback figures cover all rounds of the match, while the final
// checksum is the last session's.
void ShowResult(Game& game) {
    OnlineMatch& online = Online(game);
    const simulation::RoundWorld& world = game.sim.world;
    Log(game,
        "Final score:", std::to_string(world.left.roundsWon) + " - " + std::to_string(world.right.roundsWon));
    Log(game, "Final checksum:", net::ChecksumText(online.session.finalChecksum));
    SaveRecord(game);
    Log(game, "Round trip:", std::to_string(online.connection.figures.roundTripMs) + " ms");
    Log(game,
        "Packets lost:", std::to_string(net::LossPerHundred(online.connection.figures)) + " per hundred");
    std::int64_t rollbacks = 0;
    for (std::int64_t count : online.rollbackLengths) rollbacks += count;
    // The length that 99 of every 100 rollbacks stay within.
    int percentile = 0;
    // Adds up the counts from the shortest length until 99 percent are reached. With 150 rollbacks
    // of 1 frame, 47 of 2 and 3 of 3, the sums are 150, 197 and 200; 197 falls short of the 198
    // needed, so the answer is 3. Multiplying both sides avoids a rounded division, and without
    // rollbacks the loop stops at 0.
    std::int64_t within = 0;
    for (int length = 0; length <= net::MaxFramesAhead; ++length) {
        within += online.rollbackLengths[static_cast<std::size_t>(length)];
        if (within * 100 >= rollbacks * 99) {
            percentile = length;
            break;
        }
    }
    Log(game, "Rollbacks:",
        std::to_string(rollbacks) + ", largest " + std::to_string(online.largestRollback) +
            " frames, 99th percentile " + std::to_string(percentile) + " frames");
    // At least 1, so that a match over within its first second does not divide by zero.
    const std::int64_t seconds = std::max<std::int64_t>((Now(game) - online.matchStartMs) / 1000, 1);
    const net::LinkCounters& counters = online.link->Counters();
    Log(game, "Traffic:",
        std::to_string(static_cast<std::int64_t>(counters.bytesReceived - online.bytesInAtStart) / seconds) +
            " bytes/s in, " +
            std::to_string(static_cast<std::int64_t>(counters.bytesSent - online.bytesOutAtStart) / seconds) +
            " bytes/s out (messages, without UDP and ENet headers)");
    duel::ShowMatchResult(game.display.layout, game.round, game.sim.world);
    duel::BuildWinnerBanner(game.platform.video, game.localisation, game.display.layout, game.sim.world);
    game.loop.screenState = MatchOverScreen;
    // Cleared on entering the screen so that choices from the match before do not count. The
    // other's choice is taken only in RunResult, which has not run for this result yet.
    online.localRematch = false;
    online.remoteRematch = false;
    EnterPhase(game, OnlinePhase::Result);
}

std::int64_t ScreenFrames(const OnlineMatch& online, std::int64_t frames) {
    return online.request.fast ? kFastScreenFrames : frames;
}

// Both chose REMATCH: the match's figures start afresh and the pilots are exchanged again, with the seed
// and settings of the host's latest welcome.
void StartRematch(Game& game) {
    // The link and the connection stay as they are; only what belongs to one match is reset. Both
    // machines have to put pauseSerial back to 0, since a machine that kept its old count would
    // ignore the other's first pause as out of date.
    OnlineMatch& online = Online(game);
    ++online.matchNumber;
    online.round = 0;
    online.remotePilotKnown = false;
    // The last match left the number of rounds plus 1 here, which would pass for readiness for
    // round 1. Together with remotePilotKnown it makes the setup wait for the new messages.
    online.remoteReadyFor = -1;
    online.roundScores.clear();
    online.record = net::MatchRecord{};
    online.rollbackLengths = {};
    online.largestRollback = 0;
    online.pauseSerial = 0;
    online.pausedBy = -1;
    online.localRematch = false;
    online.remoteRematch = false;
    Log(game, "Rematch:", "match " + std::to_string(online.matchNumber));
    StartSetup(game);
}

void SendRematch(Game& game) {
    OnlineMatch& online = Online(game);
    // Sends the choice once per result. The command line's branch of RunResult calls this again in
    // each frame it waits, and those calls end here.
    if (online.localRematch || online.remoteLeft) return;
    online.localRematch = true;
    net::SendReliable(online.connection, net::Rematch{});
    online.link->Flush();
}

// The result screen: the other's REMATCH or leaving, the command line's own choice once the screen has
// been up its time, and the next match once both chose REMATCH (the host sends a fresh seed).
void RunResult(Game& game, std::int64_t now) {
    OnlineMatch& online = Online(game);
    // No session advances in this phase, so the connection has to be polled here for the messages
    // below to arrive.
    net::PollConnection(online.connection, now);
    net::Rematch rematch;
    if (net::TakeMessage(online.connection, rematch)) online.remoteRematch = true;
    net::Quit quit;
    // The other machine may end first once it has seen the result: its leaving is no fault now.
    if (!online.remoteLeft && (net::TakeMessage(online.connection, quit) || !online.link->Connected())) {
        online.remoteLeft = true;
        Log(game, "Online:", "the other player left after the result");
    }
    if (!online.request.fromMenu && online.phaseFrames >= ScreenFrames(online, kResultFrames)) {
        // With --rematches 2, matches 1 and 2 are followed by another and match 3 ends the
        // program. If the other player has left, the match ends here too, with exit status 0, and
        // `wanted` only picks the reason's wording.
        if (online.matchNumber > online.request.rematches || online.remoteLeft) {
            const bool wanted = online.matchNumber <= online.request.rematches;
            EndMatch(game, wanted ? "the other player left after the result" : "the match is over", 0);
            return;
        }
        SendRematch(game);
    }
    if (!online.localRematch || online.remoteLeft) return;
    if (online.request.hosting) {
        if (!online.remoteRematch) return;
        // Only the seed is new; rounds and minutes stay as in the first welcome. The welcome is
        // sent before StartRematch sends the host's pilot and readiness, so the joiner gets the
        // settings first.
        online.welcome.seed = NewSeed(game);
        net::SendReliable(online.connection, online.welcome);
        StartRematch(game);
        return;
    }
    net::Welcome welcome;
    // The joiner does not test the other's choice: the host sends a welcome in this phase only
    // once both have chosen, so its arrival is proof enough. Until then this returns and tries
    // again in the next frame.
    if (!net::TakeMessage(online.connection, welcome)) return;
    online.welcome = welcome;
    StartRematch(game);
}

}  // namespace

// Events of frames that were played wrongly are taken back before the corrected ones are shown;
// the other order could remove what was just presented. Each fresh step is copied because its
// events are filtered, while the session's own list stays unchanged.
void PresentSessionEvents(Game& game, const net::Presentation& presentation) {
    for (const simulation::StepEvents& step : presentation.undone) TakeBackRoundEvents(game, step);
    for (simulation::StepEvents step : presentation.fresh) {
        std::erase_if(step.events, [](const simulation::Event& event) {
            return event.kind == simulation::EventKind::RoundEnded;
        });
        // Frames up to shownFrame have been on screen before. If frame 120 was shown and the
        // session went back to 117, the fresh steps 117 to 120 are presented as late ones and 121
        // in the ordinary way.
        if (step.frame <= game.effects.shownFrame) {
            PresentLateRoundEvents(game, step);
        } else {
            PresentRoundEvents(game, step);
        }
    }
    // A rollback can change the hits themselves, in either direction, so both counters are drawn
    // again from the corrected world.
    if (presentation.rolledBack) {
        duel::DrawScoreCounter(game.platform.video, game.display.layout, duel::LeftSide,
                               game.sim.world.left.roundHits);
        duel::DrawScoreCounter(game.platform.video, game.display.layout, duel::RightSide,
                               game.sim.world.right.roundHits);
    }
}

// The local player's way out while a match is on. Unlike EndMatch it neither shuts the program
// down nor opens a menu, which is left to the caller, and with no match on it returns without
// doing anything.
void LeaveOnlineMatch(Game& game) {
    OnlineMatch& online = Online(game);
    if (online.phase == OnlinePhase::Off) return;
    Log(game, "Online match ended:", "this player quit");
    // Taken while the phase still tells whether a round is in play; the phase goes to Off last.
    const std::string score = ScoreSoFar(game);
    if (!score.empty()) Log(game, "Score so far:", score);
#ifdef SKIRMORA_ENET
    if (auto* enet = dynamic_cast<net::EnetLink*>(online.link.get())) {
        if (enet->Connected()) net::SendReliable(online.connection, net::Quit{});
        enet->Disconnect(500);
    }
#endif
    online.phase = OnlinePhase::Off;
}

// Returns true when the choice was an online match's and has been dealt with, false when the
// caller should treat it as its own: outside the result phase, or in a match from the command
// line, where RunResult chooses by itself.
bool ChooseOnlineResult(Game& game, bool rematch) {
    OnlineMatch& online = Online(game);
    if (online.phase != OnlinePhase::Result || !online.request.fromMenu) return false;
    if (rematch) {
        SendRematch(game);
        return true;
    }
    EndMatch(game, "this player left after the result", 0);
    return true;
}

// The tests run by weight: a player who has left outranks every choice, and this player's own
// choice outranks the other's. When both have chosen, the note therefore stays at Waiting until
// the rematch starts.
presentation::RematchNote RematchNoteOf(const OnlineMatch& online) {
    using enum presentation::RematchNote;
    if (online.remoteLeft) return OtherLeft;
    if (online.localRematch) return Waiting;
    if (online.remoteRematch) return OtherChose;
    return Choose;
}

// Reads the parameters from `first` on. Options it does not know are collected for the caller and
// are no error. On false `error` says why, and `request` may already be partly filled, but its
// `active` is set only at the very end, after all checks.
bool ReadOnlineOptions(const std::vector<std::string>& parameters, std::size_t first, OnlineRequest& request,
                       std::vector<std::string>& unknown, std::string& error) {
    bool joining = false;
    bool settingsGiven = false;
    bool pilotGiven = false;
    // Moves `i` onto the value, so the loop's own step then passes it. `option` refers to the
    // element in `parameters`, not to `i`, and keeps naming the option after the move.
    auto value = [&](std::size_t& i, const std::string& option, std::string& out) {
        if (i + 1 >= parameters.size()) {
            error = option + " needs a value";
            return false;
        }
        out = parameters[++i];
        return true;
    };
    for (std::size_t i = first; i < parameters.size(); ++i) {
        const std::string& option = parameters[i];
        std::string text;
        int number = 0;
        if (option == "--host") {
            // In "--host 7000" the number is taken as the port and skipped; in "--host --fast" the
            // next word is no number, so it stays for the loop's next turn and the request keeps
            // the port it had.
            request.hosting = true;
            // The port is optional: a number after --host is it.
            if (i + 1 < parameters.size() && ParseNumber(parameters[i + 1], number)) {
                if (number < 1 || number > 65535) {
                    error = "--host: the port must be from 1 to 65535";
                    return false;
                }
                request.port = static_cast<std::uint16_t>(number);
                ++i;
            }
        } else if (option == "--join") {
            if (!value(i, option, text)) return false;
#ifdef SKIRMORA_ENET
            if (!net::SplitAddress(text, request.address, request.port)) {
                error = "--join: \"" + text + "\" is not ADDRESS or ADDRESS:PORT";
                return false;
            }
#else
            request.address = text;
#endif
            joining = true;
        } else if (option == "--pilot") {
            if (!value(i, option, text)) return false;
            const auto found = std::find_if(std::begin(kPilotNames), std::end(kPilotNames),
                                            [&](const PilotName& entry) { return text == entry.name; });
            if (found == std::end(kPilotNames)) {
                error = "--pilot: \"" + text + "\" is not a pilot of this game";
                return false;
            }
            request.pilot = found->kind;
            pilotGiven = true;
        } else if (option == "--rounds") {
            // The tests run from left to right, so the number is checked only once it has been
            // read. A missing value ends up with this same message, which replaces the one set by
            // `value`.
            if (!value(i, option, text) || !ParseNumber(text, number) || !net::ValidRounds(number)) {
                error = "--rounds: the match has 3, 5, 7 or 9 rounds";
                return false;
            }
            request.rounds = number;
            settingsGiven = true;
        } else if (option == "--minutes") {
            if (!value(i, option, text) || !ParseNumber(text, number) || !net::ValidMinutes(number)) {
                error = "--minutes: a round lasts 1 to 4 minutes";
                return false;
            }
            request.minutes = number;
            settingsGiven = true;
        } else if (option == "--input-delay") {
            if (!value(i, option, text) || !ParseNumber(text, number) || number < 0 ||
                number > net::MaxInputDelay) {
                error = "--input-delay: 0 to 4 frames";
                return false;
            }
            request.inputDelay = number;
        } else if (option == "--rematches") {
            if (!value(i, option, text) || !ParseNumber(text, number) || number < 0 || number > 99) {
                error = "--rematches: 0 to 99 matches";
                return false;
            }
            request.rematches = number;
        } else if (option == "--fast") {
            request.fast = true;
        } else {
            unknown.push_back(option);
        }
    }
    // Checked after the loop, so the options may come in any order: --rounds may stand before the
    // --host it needs.
    if (request.hosting && joining) {
        error = "--host and --join cannot both be given";
        return false;
    }
    if (settingsGiven && !request.hosting) {
        error = "--rounds and --minutes are the host's choice (with --host)";
        return false;
    }
    if (request.rematches > 0 && !request.hosting && !joining) {
        error = "--rematches goes with --host or --join";
        return false;
    }
    if ((pilotGiven || request.fast) && !request.hosting && !joining) {
        error = "--pilot and --fast go with --host or --join";
        return false;
    }
    request.active = request.hosting || joining;
    return true;
}

// Returns true with the first phase entered, or false with the match already ended by EndMatch.
// The host only opens its port and waits; the joiner connects right here and speaks first, and
// UpdateOnlineMatch carries both on from there.
bool StartOnlineMatch(Game& game) {
    OnlineMatch& online = Online(game);
    online.hello = net::Hello{
        net::ProtocolVersion, kGameVersion,
        DataPackChecksum(game.folders.programFolder + std::string(presentation::DataPackFileName))};
    // A match from the menus keeps the pace the program runs at.
    if (!online.request.fromMenu) {
        platform::SetFrameCap(game.platform.video, !online.request.fast);
        game.loop.screenState = MainMenu;
    }
    diagnostics::WriteLogLine(game.runLog, "");
    diagnostics::WriteLogLine(game.runLog, "[ONLINE MATCH]");
#ifdef SKIRMORA_ENET
    std::string error;
    if (online.request.hosting) {
        std::unique_ptr<net::EnetLink> link = net::EnetLink::Listen(online.request.port, error);
        if (link == nullptr) {
            EndMatch(game, error, kExitNoNetwork);
            return false;
        }
        Log(game, "Hosting:", "UDP port " + std::to_string(link->LocalPort()));
        // Made before anyone has joined, so the seed and settings are fixed by the time a Hello is
        // answered.
        online.welcome = net::Welcome{NewSeed(game), static_cast<std::uint8_t>(online.request.rounds),
                                      static_cast<std::uint8_t>(online.request.minutes)};
        online.link = std::move(link);
        EnterPhase(game, OnlinePhase::WaitingForPeer);
        return true;
    }
    const std::string target = online.request.address + ":" + std::to_string(online.request.port);
    Log(game, "Joining:", target);
    // A connection handed over from the JOIN page was made before this point, so the time logged
    // below then covers only the handing over.
    const std::int64_t began = Now(game);
    // The JOIN page hands its connection over made already.
    std::unique_ptr<net::EnetLink> link(static_cast<net::EnetLink*>(online.link.release()));
    if (link == nullptr)
        link =
            net::EnetLink::Connect(online.request.address, online.request.port, net::ConnectTimeoutMs, error);
    if (link == nullptr) {
        // The link was released from `online` above and nothing replaced it, so EndMatch finds no
        // link to close.
        EndMatch(game, error, kExitConnectionLost);
        return false;
    }
    Log(game, "Peer:", link->PeerAddress() + ", connected in " + std::to_string(Now(game) - began) + " ms");
    online.link = std::move(link);
    // The connection works on the link object, so the link has to be in its final place in
    // `online` first.
    net::StartConnection(online.connection, *online.link, Now(game));
    net::SendReliable(online.connection, online.hello);
    online.link->Flush();
    EnterPhase(game, OnlinePhase::WaitingForAnswer);
    return true;
#else
    EndMatch(game, "online play is not built into this version", kExitNoNetwork);
    return false;
#endif
}

// Runs one step of the current phase per frame. A call that changes the phase returns straight
// after, so the new phase does its first work in the next frame.
void UpdateOnlineMatch(Game& game) {
    OnlineMatch& online = Online(game);
    const std::int64_t now = Now(game);
    ++online.phaseFrames;
    switch (online.phase) {
        case OnlinePhase::Off:
            return;
        case OnlinePhase::WaitingForPeer: {
#ifdef SKIRMORA_ENET
            // Asked once per frame without a time limit: the host waits for as long as it takes,
            // since LinkAlive is first called in the next phase.
            auto& enet = static_cast<net::EnetLink&>(*online.link);
            if (!enet.WaitForPeer(0)) return;
            Log(game, "Peer:", enet.PeerAddress());
#endif
            net::StartConnection(online.connection, *online.link, now);
            EnterPhase(game, OnlinePhase::WaitingForHello);
            return;
        }
        case OnlinePhase::WaitingForHello: {
            net::PollConnection(online.connection, now);
            if (!LinkAlive(game, now)) return;
            net::Hello peer;
            if (!net::TakeMessage(online.connection, peer)) return;
            const net::Message answer = net::AnswerHello(online.hello, peer, false, online.welcome);
            // The answer goes out whether it is a welcome or a refusal, and before EndMatch closes
            // the link, so that a refused joiner can tell why.
            net::SendReliable(online.connection, answer);
            online.link->Flush();
            if (const net::Refusal* refusal = std::get_if<net::Refusal>(&answer)) {
                EndMatch(game, "refused the joining player: " + net::DescribeRefusal(*refusal, peer),
                         kExitRefused);
                return;
            }
            StartSetup(game);
            return;
        }
        case OnlinePhase::WaitingForAnswer: {
            net::PollConnection(online.connection, now);
            net::Welcome welcome;
            net::Refusal refusal;
            net::JoinAnswer answer;
            // Looked for before LinkAlive, because a refusing host sends a Quit and disconnects
            // right after it. The other order would report a player who quit and hide the reason
            // for the refusal.
            if (net::TakeMessage(online.connection, refusal)) {
                net::ReadAnswer(refusal, online.hello, answer);
                EndMatch(game, "refused by the host: " + answer.refusal, kExitRefused);
                return;
            }
            if (!LinkAlive(game, now)) return;
            if (!net::TakeMessage(online.connection, welcome)) return;
            online.welcome = welcome;
            StartSetup(game);
            return;
        }
        case OnlinePhase::Setup:
            net::PollConnection(online.connection, now);
            if (!LinkAlive(game, now)) return;
            ReadSetupMessages(online);
            // The pilot and the readiness are separate messages that may be read in different
            // frames, so both are awaited.
            if (online.remotePilotKnown && online.remoteReadyFor >= 1) {
                Log(game, "Other pilot:",
                    "plane " + std::to_string(online.remotePilot.pilot) + ", " +
                        NameOf(static_cast<simulation::PilotKind>(online.remotePilot.kind)));
                StartOnlineRound(game, 1);
            }
            return;
        case OnlinePhase::Playing: {
            // A paused match steps no frame on either machine, but the inputs still go both ways.
            net::AdvanceFrame(online.session, online.connection, game.sim, online.geometry, LocalInput(game),
                              online.pausedBy < 0, now, online.presentation);
            // Checked after AdvanceFrame, which has been given the connection for this frame, and
            // before anything is shown: once the match has ended, the game may already be in a
            // menu.
            if (!LinkAlive(game, now)) return;
            UpdateSharedPause(game);
            PresentOnlineFrame(game);
            const net::Desync& desync = online.session.desync;
            // Runs after the frame was presented. remoteConfirmed is a frame index, hence the 1
            // added, and the limit to the local inputs matters because RecordRound stores nothing
            // when asked for more than there are: with 501 frames confirmed and 480 inputs, 480
            // are recorded.
            if (desync.found) {
                // The frames both machines had confirmed: what each stepped alike up to the desync.
                RecordRound(online, std::min<std::int64_t>(
                                        online.session.remoteConfirmed + 1,
                                        static_cast<std::int64_t>(online.session.localInputs.size())));
                SaveRecord(game);
                EndMatch(game,
                         "desync in round " + std::to_string(online.round) + " before frame " +
                             std::to_string(desync.frame) + ": checksum here " +
                             net::ChecksumText(desync.local) + ", there " + net::ChecksumText(desync.remote),
                         kExitDesync);
                return;
            }
            // The world may show an end that a rollback still takes back, so the round is finished
            // only when the session calls it settled.
            if (net::RoundSettled(online.session)) FinishRound(game);
            return;
        }
        case OnlinePhase::BetweenRounds:
            // The other may still lack an acknowledgement of this round's last inputs.
            net::AdvanceFrame(online.session, online.connection, game.sim, online.geometry, {}, false, now,
                              online.presentation);
            // The last round settled, the result is the same on both: a faster machine may have shown
            // it and ended while this one still shows the round's debriefing. Its leaving is no fault.
            if (online.round >= online.welcome.rounds && !online.link->Connected()) {
                ShowResult(game);
                return;
            }
            // The messages for both readers below wait on the connection that AdvanceFrame was
            // just given. Pauses are read here too, so one sent as the round ended is not missed.
            if (!LinkAlive(game, now)) return;
            ReadSetupMessages(online);
            ReadPauseMessages(game);
            if (online.remoteReadyFor <= online.round ||
                online.phaseFrames < ScreenFrames(online, kDebriefingFrames))
                return;
            // Reached when the other is ready for the next round and the debriefing has had its
            // frames here. In a match of 5 rounds, round 4 leads to round 5, and round 5 to the
            // result.
            if (online.round < online.welcome.rounds) {
                StartOnlineRound(game, online.round + 1);
            } else {
                ShowResult(game);
            }
            return;
        case OnlinePhase::Result:
            RunResult(game, now);
            return;
    }
}

}  // namespace core
