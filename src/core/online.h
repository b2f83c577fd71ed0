// An online match started from the command line: hosting or joining over the network, the handshake, the
// pilots both sides fly, every round through the rollback session, the debriefings and the result, with
// the run log telling the connection, the settings, each round's score and the final checksum, and
// REMATCH when both sides choose it. From the command line the program ends by itself after the result
// (status 0) or when the match ends early (a non-zero status); from the menus it goes back to them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/connection.h"
#include "net/link.h"
#include "net/match_record.h"
#include "net/message.h"
#include "net/rollback.h"
#include "presentation/online_overlay.h"
#include "simulation/computer_pilot.h"
#include "simulation/geometry.h"

namespace core {

struct Game;

// What the command line asked for.
struct OnlineRequest {
    bool active = false;
    bool hosting = false;
    std::uint16_t port = 7777;
    std::string address;  // the host's, when joining
    simulation::PilotKind pilot = simulation::PilotKind::Human;
    int rounds = 3;   // the host's choice
    int minutes = 1;  // the host's choice
    int inputDelay = net::DefaultInputDelay;
    bool fast = false;  // frames as fast as both machines go, not 60 a second (tests)
    // Started from the ONLINE pages rather than the command line: its end goes back to the menus, and a
    // joining side comes with its link connected already.
    bool fromMenu = false;
    // Matches played again after the first, REMATCH chosen by itself on the result screen (scripts).
    int rematches = 0;
};

enum class OnlinePhase : std::uint8_t {
    Off,
    WaitingForPeer,    // hosting, nobody connected yet
    WaitingForHello,   // hosting, a peer connected
    WaitingForAnswer,  // joined, the Hello sent
    Setup,             // pilots exchanged, waiting for both to be ready
    Playing,
    BetweenRounds,  // a round settled; waiting for the other to be ready for the next
    Result,         // the result screen: REMATCH or leave (the command line's: until the program ends)
};

struct OnlineMatch {
    OnlineRequest request;
    OnlinePhase phase = OnlinePhase::Off;
    std::unique_ptr<net::Link> link;
    net::Connection connection;
    net::RollbackSession session;
    net::Presentation presentation;
    net::Hello hello;      // this machine's
    net::Welcome welcome;  // the match's seed and settings
    int localSide = 0;
    int round = 0;  // the round being played or just played
    net::Pilot localPilot;
    net::Pilot remotePilot;
    bool remotePilotKnown = false;
    int remoteReadyFor = -1;  // the newest round the other said it is ready for
    std::int64_t phaseStartMs = 0;
    std::int64_t phaseFrames = 0;
    bool waitingShown = false;  // "waiting for the other player" logged for the current silence
    std::vector<std::string> roundScores;
    net::MatchRecord record;  // saved at the match's end and at a desync, to be played again
    // The match's figures for the log: rollbacks by length over every round, and the traffic's start.
    std::array<std::int64_t, net::MaxFramesAhead + 1> rollbackLengths{};
    int largestRollback = 0;
    std::int64_t matchStartMs = 0;
    std::uint64_t bytesInAtStart = 0;
    std::uint64_t bytesOutAtStart = 0;
    simulation::RoundGeometry geometry;  // the 1920 x 1080 layout's, on both machines
    // The pause both share: its changes counted over the match (odd while paused), and the side whose
    // player paused, -1 while the match goes on.
    std::uint32_t pauseSerial = 0;
    int pausedBy = -1;
    // REMATCH on the result screen: which sides chose it, whether the other left, and the matches played
    // over this connection.
    bool localRematch = false;
    bool remoteRematch = false;
    bool remoteLeft = false;
    int matchNumber = 1;
};

// Reads the online options of the command line from `first` on (after "/LOG" when given). False, with
// the reason in `error`, for an option's bad value; options it does not know are left to the caller in
// `unknown`.
bool ReadOnlineOptions(const std::vector<std::string>& parameters, std::size_t first, OnlineRequest& request,
                       std::vector<std::string>& unknown, std::string& error);

// Starts what the request asks once the program has started: listening, or connecting to the host. False
// when the match could not start (the program is then ended with the reason in the log; a match from the
// menus goes back to them instead).
bool StartOnlineMatch(Game& game);

// The online match's part of a frame, in place of the input step.
void UpdateOnlineMatch(Game& game);

// Plays and shows what a frame of the rollback session brought: effects of frames stepped again that it
// took back go silently, events it added to frames already shown play once from now, new frames as in
// local play (without the round's end, which waits until both machines confirm it), and after a rollback
// the counters are drawn from the state.
void PresentSessionEvents(Game& game, const net::Presentation& presentation);

// The player closes the program during an online match: the other machine is told at once (it ends its
// match with "the other player quit" rather than waiting 10 s), and the log says so. The caller then
// shuts the program down as usual.
void LeaveOnlineMatch(Game& game);

// The result screen of a match from the menus: REMATCH (sent to the other; the next match starts once both
// chose it) or leave (back to the ONLINE page, the other told). False when no online result is shown.
bool ChooseOnlineResult(Game& game, bool rematch);
// What the result screen says of REMATCH now.
presentation::RematchNote RematchNoteOf(const OnlineMatch& online);

}  // namespace core
