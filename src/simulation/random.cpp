// SplitMix64 and an unbiased bounded draw by rejection.
#include "simulation/random.h"

namespace simulation {

void SeedRandom(Random& random, std::uint64_t seed) {
    random.state = seed;
}

std::uint64_t NextRandom(Random& random) {
    std::uint64_t z = (random.state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::int32_t DrawRandom(Random& random, std::int32_t n) {
    if (n < 1) return 0;
    const std::uint64_t range = static_cast<std::uint64_t>(n) + 1;
    // Draws below this threshold would make the low values more likely; they are drawn again.
    const std::uint64_t threshold = (0 - range) % range;
    std::uint64_t bits = NextRandom(random);
    while (bits < threshold) bits = NextRandom(random);
    return static_cast<std::int32_t>(bits % range);
}

}  // namespace simulation
