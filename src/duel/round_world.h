// The world of one round: the two players and their bullets, the block grid, asteroids and enemy craft,
// advanced one frame at a time and drawn as the round scene.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "duel/round_effects.h"

namespace core {
struct Game;
}

namespace duel {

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
    std::int32_t animationFrame = 0;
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

// Sprites and constants of the round.
inline constexpr int LeftBulletSprite = 45;
inline constexpr int RightBulletSprite = 46;
inline constexpr int FirstRoundBackground = 48;
inline constexpr int LeftScoreSprite = 54;
inline constexpr int RightScoreSprite = 55;
inline constexpr int ClockSprite = 57;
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
    RoundEffects effects;  // what the round shows on top of its rules; no rule reads it
};

// One frame of a running round: animation, cooldowns, obstacles, hits on planes, blocks and obstacles,
// bullets moving on, then the round clock step.
void UpdateRoundWorld(core::Game& game);

// Draws the round scene back to front, the score boxes and the clock box included.
void DrawRoundWorld(core::Game& game);

}  // namespace duel
