// Rounding, pilot numbers and the pixel-exact overlap test of two drawn shapes.
#include "simulation/geometry.h"

#include <cmath>
#include <limits>

namespace simulation {

namespace {

constexpr std::uint8_t PilotCount = 10;

}  // namespace

std::int32_t NearestInteger(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    if (value <= lowest) return std::numeric_limits<std::int32_t>::min();
    if (value >= highest) return std::numeric_limits<std::int32_t>::max();
    const double below = std::floor(value);
    const double fraction = value - below;  // exact for doubles in the 32-bit range
    double rounded = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) rounded = below + 1.0;
    return static_cast<std::int32_t>(rounded);
}

std::uint8_t ValidPilot(std::uint8_t pilot) {
    return pilot < 1 || pilot > PilotCount ? 1 : pilot;
}

bool Collide(const SpriteShape& a, std::int32_t ax, std::int32_t ay, const SpriteShape& b, std::int32_t bx,
             std::int32_t by) {
    // Drawn boxes apart: the common case, decided before any mask is looked at.
    if (std::int64_t{ax} >= std::int64_t{bx} + b.width || std::int64_t{bx} >= std::int64_t{ax} + a.width ||
        std::int64_t{ay} >= std::int64_t{by} + b.height || std::int64_t{by} >= std::int64_t{ay} + a.height) {
        return false;
    }
    return MasksOverlap(a.mask, ax, ay, b.mask, bx, by);
}

}  // namespace simulation
