// The whole state of the round's rules in one record: the world, the clock and the computer pilots'
// memories. It is what a replay or a rollback keeps; everything else of the game only reads it.
#pragma once

#include <cstdint>

#include "simulation/computer_pilot.h"
#include "simulation/records.h"

namespace simulation {

// Where the rules' random numbers come from: a uniform integer from 0 to n, both included.
struct RandomSource {
    virtual ~RandomSource() = default;
    virtual std::int32_t Draw(std::int32_t n) = 0;
};

struct RoundSimulation {
    RoundWorld world;
    RoundClock clock;
    ComputerPilots computer;  // who flies each side, and the computer pilots' memories
    RandomSource* random = nullptr;
};

// A draw from the simulation's random source; 0 without one.
std::int32_t DrawRandom(RoundSimulation& sim, std::int32_t n);

}  // namespace simulation
