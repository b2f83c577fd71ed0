// The WATCH page of the ONLINE pages: the online matches saved in the user folder, newest first, and a
// picked one played again offline from both sides' inputs, round after round, drawn as an online round.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net/match_record.h"
#include "simulation/geometry.h"

namespace core {

struct Game;

// The rows of the page: up to `WatchRows` saved matches, then BACK.
inline constexpr int WatchRows = 5;
// The largest record file read: every round of the longest match at its longest, with room for the
// lines' words.
inline constexpr std::int64_t MaxRecordFileBytes =
    4096 + 9 * (2 * (2 * static_cast<std::int64_t>(net::MaxRecordFramesPerRound) + 1) + 64);

struct WatchEntry {
    std::string path;
    std::string name;  // the match's date and time, from the file's name
};

struct OnlineWatch {
    std::vector<WatchEntry> entries;  // newest first, at most WatchRows
    int row = 0;                      // an entry, or entries.size() for BACK
    bool unreadable = false;          // the last one picked did not read
    // The match being watched.
    bool playing = false;
    net::MatchRecord record;
    std::size_t round = 0;          // the index of the round shown in record.played
    std::size_t frame = 0;          // the next frame of that round to step
    std::int64_t screenFrames = 0;  // frames the debriefing has been shown
    simulation::RoundGeometry geometry;
    std::uint64_t finalChecksum = 0;  // of the state after the match's last frame, once shown
    std::array<bool, 2> padArmed{};   // each side's pad button was up since its last press
};

// The saved matches of `folder` ("Online <date>.replay"), newest first, at most `most`.
std::vector<WatchEntry> ListMatchRecords(const std::string& folder, std::size_t most);
// Reads a record file, refusing one larger than MaxRecordFileBytes before reading it. False when it is
// missing, too large, or not a record this build reads.
bool LoadMatchRecord(const std::string& path, net::MatchRecord& record);

// The page, reached from the ONLINE page's WATCH: the list read afresh.
void OpenWatchPage(Game& game);
void MoveOnWatchPage(Game& game, int dy);
void EnterOnWatchPage(Game& game);
void EscapeOnWatchPage(Game& game);

// Every frame while a match is watched, in place of the input step: the next frame of the round, the
// debriefing's wait, the result; Esc goes back to the page at any time.
void UpdateWatch(Game& game);

// The page's labels and its picture.
void BuildWatchLabels(Game& game);
void DrawWatchPage(Game& game);

}  // namespace core
