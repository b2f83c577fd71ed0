// The round's rules frame by frame: the world's update in its fixed order, the clock, and the controls.
#include "simulation/step.h"

#include "simulation/arena.h"
#include "simulation/computer_pilot.h"

namespace simulation {

namespace {

// Advances a round one frame at a time and reports what happened as events. Step runs UpdateWorld,
// ClockStep and ApplyControls in that order, so a bullet fired by this frame's controls is first
// tested and moved in the next frame. Bullets that hit planes raise their shooter's roundHits, and
// once the remaining time is used up EndRound turns both totals into rounds won and stops the
// clock. StartMatch seeds the random numbers once for the match, while StartRound sets up world
// and clock for each round. The game state all sits in RoundSimulation, and time enters only as a
// clock reading passed in by the caller.
constexpr int AlarmStages = 3;
constexpr std::int64_t AlarmFirstSecond = 2;  // the alarms come at the clock's 00:02, 00:01 and 00:00

// Keeps, in order, the entries for which `hit` is false; `hit` sees every entry once, oldest first.
template <typename List, typename Hit>
void RemoveWhere(List& list, Hit hit) {
    // `kept` is the next slot to write, so the list is compacted in place and keeps its order: of
    // A, B, C with a hit on B, C is copied to slot 1 and the list shrinks to 2. `hit` runs before
    // the copy, so changes it makes to an entry it keeps are carried along.
    std::size_t kept = 0;
    for (std::size_t index = 0; index < list.size(); ++index) {
        if (hit(list[index])) continue;
        if (kept != index) list[kept] = list[index];
        ++kept;
    }
    list.resize(kept);
}

void Add(StepEvents& out, EventKind kind, int side, std::int32_t x, std::int32_t y, std::int32_t value) {
    out.events.push_back({kind, static_cast<std::int8_t>(side), x, y, value});
}

// The modulo picks a plane shape even when the animation counter runs past PlaneFrames. The
// counter must not be negative, as a negative remainder would turn into a huge index.
const SpriteShape& PlaneShape(const RoundGeometry& geometry, int side, const Player& player) {
    return geometry.sides[static_cast<std::size_t>(side)]
        .plane[static_cast<std::size_t>(player.animationFrame % PlaneFrames)];
}

const SpriteShape& BulletShape(const RoundGeometry& geometry, int side) {
    return geometry.sides[static_cast<std::size_t>(side)].bullet;
}

// The left player's delay decides for both, and both get the same frame and delay, which keeps the
// planes in step. A frame stays for AnimationDelayFrames + 1 calls: with a delay of 2 the counter
// reads 2, 1, 0 and the next call changes the frame.
void Animate(Player& left, Player& right) {
    if (left.animationDelay == 0) {
        const std::int32_t frame = left.animationFrame < LastAnimationFrame ? left.animationFrame + 1 : 0;
        for (Player* player : {&left, &right}) {
            player->animationFrame = frame;
            player->animationDelay = AnimationDelayFrames;
        }
    } else {
        --left.animationDelay;
        --right.animationDelay;
    }
}

void MoveAsteroids(RoundSimulation& sim, const RoundGeometry& geometry) {
    RoundWorld& world = sim.world;
    if (world.asteroidCountdown > 0) --world.asteroidCountdown;
    if (world.asteroidCountdown == 0) {
        // The x that centres the sprite: a screen 800 wide and an asteroid 40 wide give 400 - 20 =
        // 380. The outer lanes lie one arena unit to either side.
        const std::int32_t centre = geometry.screenWidth / 2 - geometry.asteroid.width / 2;
        // The draw comes from the generator inside the saved state, so a frame stepped again after
        // a rollback picks the same lane. It must stay inside this branch, since an extra draw
        // would shift the later ones.
        const std::int32_t lane = DrawRandom(sim.random, 2);
        const std::int32_t x = lane == 0   ? centre - geometry.arenaUnit
                               : lane == 1 ? centre
                                           : centre + geometry.arenaUnit;
        world.asteroids.push_back({x, geometry.screenHeight - 1});
        world.asteroidCountdown = AsteroidInterval;
    }
    // A new asteroid starts on the bottom row and is moved in the same call, like the older ones.
    for (Asteroid& asteroid : world.asteroids) asteroid.y -= AsteroidSpeed;
    const std::int32_t gone = -geometry.asteroid.height;
    RemoveWhere(world.asteroids, [gone](const Asteroid& asteroid) { return asteroid.y < gone; });
}

void MoveEnemyCraft(RoundWorld& world, const RoundGeometry& geometry) {
    const std::int32_t lowest = geometry.screenHeight - geometry.craft.height;
    for (EnemyCraft& craft : world.enemyCraft) {
        if (craft.movingUp != 0) {
            craft.y -= EnemyCraftSpeed;
            // The craft is not clamped: it oversteps the limit, then turns for the next call. With
            // a speed of 3 and a top of 50, a craft at 51 goes to 48 and comes back to 51.
            if (craft.y < geometry.playfieldTop) craft.movingUp = 0;
        } else {
            craft.y += EnemyCraftSpeed;
            if (craft.y > lowest) craft.movingUp = 1;
        }
    }
}

// The front tip of a shot, where it meets what it hits: the right player's shots fly left.
void ShotTip(const RoundGeometry& geometry, int side, const Bullet& bullet, std::int32_t& x,
             std::int32_t& y) {
    const SpriteShape& shape = BulletShape(geometry, side);
    x = bullet.x + (side == RightSide ? 0 : shape.width);
    y = bullet.y + shape.height / 2;
}

// The shooter's bullets against the target's plane: each hit scores and dims the target for a frame.
void HitPlane(const RoundGeometry& geometry, Player& shooter, Player& target, int side, StepEvents& out) {
    // Sides are 0 and 1, so 1 - side is the target's.
    const SpriteShape& plane = PlaneShape(geometry, 1 - side, target);
    const SpriteShape& bulletShape = BulletShape(geometry, side);
    RemoveWhere(shooter.bullets, [&](const Bullet& bullet) {
        if (!Collide(plane, target.x, target.y, bulletShape, bullet.x, bullet.y)) return false;
        ++shooter.roundHits;
        // Lasts until the next UpdateWorld, which restores full intensity before it tests for
        // hits.
        target.intensity = HitIntensity;
        Add(out, EventKind::ScoreChanged, side, 0, 0, shooter.roundHits);
        std::int32_t x = 0, y = 0;
        ShotTip(geometry, side, bullet, x, y);
        Add(out, EventKind::PlaneHit, side, x, y, 0);
        return true;
    });
}

// Each bullet wears down the first live block it overlaps, column by column, row by row.
void HitBlocks(const RoundGeometry& geometry, BlockGrid& blocks, Player& shooter, int side, StepEvents& out) {
    const SpriteShape& bulletShape = BulletShape(geometry, side);
    RemoveWhere(shooter.bullets, [&](const Bullet& bullet) {
        for (auto& column : blocks) {
            for (BlockCell& cell : column) {
                // Broken blocks stay in the grid with no hit points, and bullets pass through
                // them.
                if (cell.hitPoints < 1) continue;
                if (!Collide(geometry.block, cell.x, cell.y, bulletShape, bullet.x, bullet.y)) continue;
                --cell.hitPoints;
                cell.alpha -= BlockAlphaPerHit;
                if (cell.alpha == 3) cell.alpha = 0;
                if (cell.hitPoints == 0) Add(out, EventKind::BlockBroken, side, cell.x, cell.y, 0);
                // Leaving at the first overlap means one bullet costs one block one hit point,
                // even when it touches two blocks.
                return true;
            }
        }
        return false;
    });
}

// Obstacles swallow the bullets that touch them and take no harm.
template <typename List>
void HitObstacles(const RoundGeometry& geometry, const List& obstacles, const SpriteShape& obstacleShape,
                  Player& shooter, int side, StepEvents& out) {
    const SpriteShape& bulletShape = BulletShape(geometry, side);
    RemoveWhere(shooter.bullets, [&](const Bullet& bullet) {
        for (const auto& obstacle : obstacles) {
            if (Collide(bulletShape, bullet.x, bullet.y, obstacleShape, obstacle.x, obstacle.y)) {
                std::int32_t x = 0, y = 0;
                ShotTip(geometry, side, bullet, x, y);
                Add(out, EventKind::ShotSwallowed, side, x, y, 0);
                return true;
            }
        }
        return false;
    });
}

}  // namespace

std::int32_t EndRound(RoundSimulation& sim) {
    Player& left = sim.world.left;
    Player& right = sim.world.right;
    // Makes later Steps return early, so the round is credited once. EndRound does not test the
    // flag itself, and a second direct call would credit the round again.
    sim.clock.roundRunning = 0;
    // Has to come before the comparisons: 0 to 0 would otherwise fall through to the draw and
    // credit both players.
    if (left.roundHits == 0 && right.roundHits == 0) return 0;
    if (left.roundHits > right.roundHits) {
        ++left.roundsWon;
        return 1;
    }
    if (left.roundHits < right.roundHits) {
        ++right.roundsWon;
        return 2;
    }
    ++left.roundsWon;
    ++right.roundsWon;
    return 3;
}

namespace {

// The remaining time from this frame's clock reading, and each alarm once, following the one before, as
// the clock shows its last three seconds.
void ClockStep(RoundClock& clock, std::int64_t clockMs, StepEvents& out) {
    // Worked out afresh from the clock reading, so uneven frames add up no error: a 60000 ms round
    // started at 5000 has 2000 left at 63000.
    clock.remainingTime = clock.roundDuration + clock.roundStartTime - clockMs;
    // With 2990 ms left the clock shows 2, which matches stage 0, and the stage becomes 1. At 2973
    // it still shows 2 but stage 1 waits for 1, so the alarm is not repeated.
    if (clock.alarmStage < AlarmStages && clock.remainingTime < 60000 &&
        ClockSeconds(clock.remainingTime) == AlarmFirstSecond - clock.alarmStage) {
        ++clock.alarmStage;
        Add(out, EventKind::Alarm, 0, 0, 0, clock.alarmStage);
    }
}

void UpdateWorld(RoundSimulation& sim, const RoundGeometry& geometry, StepEvents& out) {
    RoundWorld& world = sim.world;
    Player& left = world.left;
    Player& right = world.right;
    const std::int32_t W = geometry.screenWidth;

    Animate(left, right);
    left.intensity = FullIntensity;
    right.intensity = FullIntensity;
    for (Player* player : {&left, &right}) {
        // Counted down before the controls are read: a shot in frame 100 sets 10, frame 110 brings
        // it to 0, and the plane can fire again in that same frame.
        if (player->fireCooldown > 0) --player->fireCooldown;
    }
    if (world.asteroidsEnabled != 0) MoveAsteroids(sim, geometry);
    if (world.enemyCraftEnabled != 0) MoveEnemyCraft(world, geometry);

    // The order decides what a bullet hits when it overlaps several things, because each pass
    // removes the bullets it used: planes come first, then blocks, asteroids and enemy craft. Both
    // sides' bullets are tested before they move, but against obstacles that have already moved
    // this frame.
    HitPlane(geometry, left, right, LeftSide, out);
    HitPlane(geometry, right, left, RightSide, out);
    HitBlocks(geometry, world.blocks, left, LeftSide, out);
    HitBlocks(geometry, world.blocks, right, RightSide, out);
    if (world.asteroidsEnabled != 0) {
        HitObstacles(geometry, world.asteroids, geometry.asteroid, left, LeftSide, out);
        HitObstacles(geometry, world.asteroids, geometry.asteroid, right, RightSide, out);
    }
    if (world.enemyCraftEnabled != 0) {
        HitObstacles(geometry, world.enemyCraft, geometry.craft, left, LeftSide, out);
        HitObstacles(geometry, world.enemyCraft, geometry.craft, right, RightSide, out);
    }

    RemoveWhere(left.bullets, [&](Bullet& bullet) {
        // The edge is tested before the move, so a bullet that leaves the screen lives one more
        // frame: with W at 800 and a speed of 12, one at 795 moves to 807 and is removed in the
        // next step.
        if (bullet.x > W) return true;
        bullet.x += left.bulletSpeed;
        return false;
    });
    RemoveWhere(right.bullets, [&](Bullet& bullet) {
        if (bullet.x < 0) return true;
        bullet.x -= right.bulletSpeed;
        return false;
    });
}

Player& PlayerOf(RoundWorld& world, int side) {
    return side == LeftSide ? world.left : world.right;
}

// The sides' controls in the order they are read: the keyboard's moves and shots, the computer pilots in
// the place of their sides' keys, then each pad's moves and shot.
void ApplyControls(RoundSimulation& sim, const RoundGeometry& geometry, const FrameInput& input,
                   StepEvents& out) {
    const auto human = [&](int side) { return !IsComputerSide(sim.computer, side); };
    const auto sideInput = [&](int side) -> const SideInput& {
        return input.sides[static_cast<std::size_t>(side)];
    };
    // Both sides' keyboard moves come before either side's shot, so a bullet starts from where its
    // plane has moved to.
    for (int side : {LeftSide, RightSide}) {
        if (!human(side)) continue;
        if (sideInput(side).up) MovePlaneUp(PlayerOf(sim.world, side), geometry);
        if (sideInput(side).down) MovePlaneDown(PlayerOf(sim.world, side), geometry);
    }
    for (int side : {LeftSide, RightSide}) {
        if (human(side) && sideInput(side).fire) TryFire(PlayerOf(sim.world, side), side, geometry, out);
    }
    FlyComputerPilots(sim, geometry, out);
    for (int side : {LeftSide, RightSide}) {
        if (!human(side)) continue;
        Player& player = PlayerOf(sim.world, side);
        if (sideInput(side).padUp) MovePlaneUp(player, geometry);
        if (sideInput(side).padDown) MovePlaneDown(player, geometry);
        // If the keyboard has already fired in this frame, the cooldown is running and TryFire
        // does nothing, so holding both gives one shot.
        if (sideInput(side).padFire) TryFire(player, side, geometry, out);
    }
}

}  // namespace

std::int64_t ClockSeconds(std::int64_t remaining) {
    return remaining > 0 ? remaining / 1000 : 0;
}

void ResumeClock(RoundClock& clock, std::int64_t pausedMs) {
    // Moving the start by the pause cancels it out of the remaining time: after a 3000 ms pause
    // both the start and the clock reading are 3000 higher.
    clock.roundStartTime += pausedMs;
}

void StartRound(RoundSimulation& sim, const RoundGeometry& geometry, std::int32_t roundNumber,
                std::int64_t durationMs, std::int64_t clockMs, StepEvents& out) {
    out.frame = 0;
    out.events.clear();
    SetUpRoundWorld(sim, geometry, roundNumber);
    ResetComputerPilots(sim.computer);
    RoundClock& clock = sim.clock;
    clock.roundDuration = durationMs;
    clock.alarmStage = 0;
    clock.frame = 0;
    clock.roundStartTime = clockMs;
    // Needs the duration, start time and alarm stage set above. A round of 2500 ms gets its first
    // alarm here.
    ClockStep(clock, clockMs, out);
    clock.roundRunning = 1;
}

void Step(RoundSimulation& sim, const RoundGeometry& geometry, const FrameInput& input, StepEvents& out) {
    out.events.clear();
    out.frame = sim.clock.frame;
    // The events are already cleared and the frame number stays, so a stopped round reports
    // nothing new.
    if (sim.clock.roundRunning != 1) return;
    out.frame = ++sim.clock.frame;
    UpdateWorld(sim, geometry, out);
    ClockStep(sim.clock, input.clockMs, out);
    // The world was updated first, so hits in the last frame still count, but that frame's
    // controls are not applied.
    if (sim.clock.remainingTime <= 0) {
        Add(out, EventKind::RoundEnded, 0, 0, 0, EndRound(sim));
        return;
    }
    ApplyControls(sim, geometry, input, out);
}

void MovePlaneUp(Player& player, const RoundGeometry& geometry) {
    const double n = player.y - player.speed;
    // A step too long is refused, not shortened: with the top at 50 and a speed of 2.5, a plane at
    // 52 would reach 49.5 and stays at 52.
    if (n >= geometry.playfieldTop) player.y = NearestInteger(n);
}

void MovePlaneDown(Player& player, const RoundGeometry& geometry) {
    const double n = player.y + player.speed;
    if (geometry.screenHeight - geometry.planeHeight > n) player.y = NearestInteger(n);
}

void TryFire(Player& player, int side, const RoundGeometry& geometry, StepEvents& out) {
    if (player.fireCooldown != 0) return;
    Add(out, EventKind::Shot, side, 0, 0, 0);
    player.bullets.push_back({player.bulletSpawnX, player.y + geometry.planeHeight / 2});
    player.fireCooldown = FireCooldownFrames;
}

void StartMatch(RoundSimulation& sim, std::uint64_t seed) {
    SeedRandom(sim.random, seed);
    sim.world.left.roundsWon = 0;
    sim.world.right.roundsWon = 0;
}

}  // namespace simulation
