// What the rules need of the display, made once when a round starts: the screen's size and the round's
// metrics, and every sprite the rules test as it is drawn (its drawn size and the solid pixels of each
// frame). The same record can be made for any screen size, so the rules never ask the display.
#pragma once

#include <array>
#include <cstdint>

#include "simulation/solid_mask.h"

namespace simulation {

inline constexpr int PlaneFrames = 14;

// A sprite as drawn: its drawn size and its solid pixels at that size.
struct SpriteShape {
    std::int32_t width = 0;
    std::int32_t height = 0;
    SolidMask mask;
};

// One side's plane, portrait and bullet.
struct SideShapes {
    std::int32_t planeSprite = 0;
    std::int32_t portraitSprite = 0;
    std::int32_t frameWidth = 0;  // one frame of the plane sheet, in the sheet's own pixels
    std::int32_t frameHeight = 0;
    std::int32_t portraitWidth = 0;              // drawn
    std::array<SpriteShape, PlaneFrames> plane;  // each animation frame at the plane's drawn size
    SpriteShape bullet;
};

struct RoundGeometry {
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    std::int32_t arenaUnit = 0;     // `ArenaUnit`
    std::int32_t playfieldTop = 0;  // `PlayfieldTop`
    std::int32_t planeHeight = 0;   // `PlaneHeight`
    std::int32_t blockSize = 0;     // `BlockSize`
    std::int32_t gridLeft = 0;      // `GridLeft`
    std::int32_t gridTop = 0;       // `GridTop`
    double planeSpeed = 0.0;        // `PlaneSpeed`
    std::array<SideShapes, 2> sides;
    SpriteShape block;
    SpriteShape asteroid;
    SpriteShape craft;
};

// Rounds to the nearest integer, halves to even; NaN gives 0 and values beyond the 32-bit range its ends.
std::int32_t NearestInteger(double value);

// A pilot outside 1 to 10 flies plane 1.
std::uint8_t ValidPilot(std::uint8_t pilot);

// True when shape a at (ax, ay) and shape b at (bx, by) share a solid pixel.
bool Collide(const SpriteShape& a, std::int32_t ax, std::int32_t ay, const SpriteShape& b, std::int32_t bx,
             std::int32_t by);

}  // namespace simulation
