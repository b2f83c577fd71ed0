// The nine arena maps and setting the round world up for a round.
#pragma once

#include <array>
#include <cstdint>

#include "simulation/geometry.h"
#include "simulation/records.h"
#include "simulation/state.h"

namespace simulation {

inline constexpr int ArenaCount = 9;
inline constexpr int ArenaMapSize = 224;  // 14 rows of 16 bytes, top row first

// The bytes of arena map r (1 to 9): 1 puts a block in the cell at row * 16 + column, 0 leaves it empty.
// Any other r gives an empty map.
const std::array<std::uint8_t, ArenaMapSize>& ArenaMap(int r);

// Sets the world up for round `roundNumber` with both players' `pilot`: planes, portraits, bullets,
// the background (a random draw), the block grid and the obstacles.
void SetUpRoundWorld(RoundSimulation& sim, const RoundGeometry& geometry, std::int32_t roundNumber);

}  // namespace simulation
