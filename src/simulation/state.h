// The whole state of the round's rules in one record: the world, the clock and the computer pilots'
// memories and its random generator. It is what a replay or a rollback keeps; everything else of the game
// only reads it.
#pragma once

#include <cstdint>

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

}  // namespace simulation
