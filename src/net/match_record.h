// The record of an online match: its seed and settings, who flew each side, and both sides' inputs of
// every round, which is all it takes to play the match again anywhere. Written as a small text file,
// read back bounded and checked, and played again on the round's rules.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/message.h"
#include "simulation/geometry.h"
#include "simulation/state.h"

namespace net {

inline constexpr std::size_t MaxRecordFramesPerRound = 4 * 60 * 60 + 60;  // four minutes and a second

struct RoundRecord {
    std::array<std::vector<PackedInput>, 2> inputs;  // left, right; one per frame stepped
};

struct MatchRecord {
    std::uint64_t seed = 0;
    int rounds = 3;
    int minutes = 1;
    std::array<std::uint8_t, 2> pilots{1, 2};  // planes, left and right
    std::array<std::uint8_t, 2> kinds{
        0, 0};  // simulation::PilotKind who flew each side (their inputs are recorded)
    std::vector<RoundRecord> played;           // the rounds played, in order (the last may be cut short)
};

std::string WriteMatchRecord(const MatchRecord& record);
// False when the text is not a record this build wrote or is out of range.
bool ReadMatchRecord(const std::string& text, MatchRecord& record);

// Plays the record's rounds on `sim` from the match's start; `geometryOf` gives each round's shapes for
// its world (planes chosen). Returns the checksum of the state after the last frame.
std::uint64_t PlayMatchRecord(
    const MatchRecord& record, simulation::RoundSimulation& sim,
    const std::function<simulation::RoundGeometry(const simulation::RoundWorld&)>& geometryOf);

}  // namespace net
