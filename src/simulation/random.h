// A small random generator for the round's rules: its whole state is one number, so it saves and loads with
// the round, and its draws are the same on every compiler, standard library and machine.
#pragma once

#include <cstdint>

namespace simulation {

struct Random {
    std::uint64_t state = 0;
};

void SeedRandom(Random& random, std::uint64_t seed);
// The next 64 random bits (SplitMix64).
std::uint64_t NextRandom(Random& random);
// A uniform integer from 0 to n, both included, without bias; 0 for n below 1.
std::int32_t DrawRandom(Random& random, std::int32_t n);

}  // namespace simulation
