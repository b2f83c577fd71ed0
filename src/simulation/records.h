// The records of a round: the two players and their bullets, the block grid, the asteroids and enemy craft,
// and the round clock. Plain, copyable values; the rules that change them are in step.h.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

// The rules' few double-precision values must round alike everywhere.
static_assert(std::numeric_limits<double>::is_iec559, "the round's rules need IEEE 754 doubles");

namespace simulation {

// The two sides of the duel.
inline constexpr int LeftSide = 0;
inline constexpr int RightSide = 1;

struct Bullet {
    std::int32_t x = 0;
    std::int32_t y = 0;  // kept for the bullet's whole flight
};

// One side of the duel. `pilot` of the left record is `LeftPilot`, of the right record `RightPilot`.
struct Player {
    std::uint8_t pilot = 1;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t planeSprite = 0;
    std::int32_t frameWidth = 0;
    std::int32_t frameHeight = 0;
    std::int32_t animationFrame = 0;  // the frame of the plane sheet shown, and the one hits are tested on
    double speed = 0.0;
    std::uint8_t animationDelay = 0;
    std::int32_t portraitSprite = 0;
    std::int32_t portraitX = 0;
    std::int32_t roundHits = 0;
    std::int32_t roundsWon = 0;
    std::int32_t intensity = 255;
    std::int32_t bulletSpeed = 0;
    std::int32_t fireCooldown = 0;
    std::int32_t bulletSprite = 0;
    std::int32_t bulletSpawnX = 0;
    std::vector<Bullet> bullets;  // in flight, oldest first
};

inline constexpr int GridColumns = 16;
inline constexpr int GridRows = 14;

struct BlockCell {
    std::int32_t sprite = -1;    // the block sprite, or -1 for an empty cell
    std::int32_t hitPoints = 0;  // the cell is drawn and hit only while this is at least 1
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t alpha = 0;  // drawing intensity
};

// Indexed [column][row].
using BlockGrid = std::array<std::array<BlockCell, GridRows>, GridColumns>;

struct Asteroid {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct EnemyCraft {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t movingUp = 0;
};

// Sprite numbers the rules hand on to the drawing: the bullets, the backgrounds, the block and the obstacles.
inline constexpr int LeftBulletSprite = 45;
inline constexpr int RightBulletSprite = 46;
inline constexpr int FirstRoundBackground = 48;
inline constexpr int RoundBackgrounds = 6;
inline constexpr int BlockSprite = 58;
inline constexpr int EnemyCraftSprite = 203;
inline constexpr int AsteroidSprite = 204;

inline constexpr std::int32_t BlockHitPoints = 6;
inline constexpr std::int32_t BlockAlphaPerHit = 42;
inline constexpr std::int32_t FireCooldownFrames = 10;
inline constexpr std::uint8_t AnimationDelayFrames = 4;
inline constexpr std::int32_t LastAnimationFrame = 13;
inline constexpr std::int32_t AsteroidInterval = 120;
inline constexpr std::int32_t AsteroidSpeed = 2;
inline constexpr std::int32_t EnemyCraftSpeed = 2;
inline constexpr std::int32_t HitIntensity = 128;
inline constexpr std::int32_t FullIntensity = 255;

// Everything of the round world; it lives for the whole run and survives from one round to the next.
struct RoundWorld {
    RoundWorld() { right.pilot = 2; }

    Player left;
    Player right;
    BlockGrid blocks{};
    std::vector<Asteroid> asteroids;
    std::vector<EnemyCraft> enemyCraft;
    std::uint8_t asteroidsEnabled = 0;
    std::uint8_t enemyCraftEnabled = 0;
    std::int32_t asteroidCountdown = AsteroidInterval;  // never reset by a round start
    std::int32_t roundBackground = FirstRoundBackground;
};

// The round clock: the round's length against the millisecond clock readings the frames bring, and the
// three alarms of its last seconds.
struct RoundClock {
    std::int32_t roundRunning = 0;       // `RoundRunning`: 1 from the round's start until it ends or is left
    std::int64_t roundDuration = 60000;  // the running round's length, milliseconds
    std::int64_t roundStartTime = 0;     // clock reading at the start, moved on by every pause
    std::int64_t remainingTime = 0;      // `RemainingTime`, recomputed in every frame of play
    std::int32_t alarmStage = 0;         // how many of the three last-seconds alarms were given
    std::int64_t frame = 0;              // frames stepped since the round started
};

}  // namespace simulation
