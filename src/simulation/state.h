// The whole state of the round's rules in one record: the world, the clock and the computer pilots'
// memories and its random generator. It is what a replay or a rollback keeps; everything else of the game
// only reads it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "simulation/computer_pilot.h"
#include "simulation/random.h"
#include "simulation/records.h"

namespace simulation {

struct RoundSimulation {
    RoundWorld world;
    RoundClock clock;
    ComputerPilots computer;  // who flies each side, and the computer pilots' memories
    Random random;            // the round's random numbers, seeded when a match starts
};

// Writes the whole state into `bytes`, replacing what they held: the world, the clock, the random generator,
// who flies each side and, for a computer side, every part of its memory that a later frame can still read.
// The layout is this build's own, for saving and loading within a run (rollback, sync tests), not a file.
void SaveState(const RoundSimulation& sim, std::vector<std::uint8_t>& bytes);

// Reads a state that SaveState wrote. False when the bytes are not such a state (then `sim` may hold part
// of them and is to be loaded again or set up anew).
bool LoadState(RoundSimulation& sim, std::span<const std::uint8_t> bytes);

// A 64-bit checksum of saved bytes: two states with the same bytes play on alike.
std::uint64_t Checksum(std::span<const std::uint8_t> bytes);

}  // namespace simulation
