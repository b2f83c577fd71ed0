// The computer pilot: it remembers what it sees each frame, decides from what it saw its reaction time
// ago, plans a way clear of the shots it noticed, lines up through open lanes or opens one, and fires when
// a shot can land or wear a block down.
#include "simulation/computer_pilot.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "simulation/step.h"

namespace simulation {

namespace {

// Each level a little quicker, more watchful, steadier and further-sighted than the one below, so that
// each beats the one below most of the time but not always; the ace's 14 frames are a quick person's.
constexpr std::array<PilotLevel, PilotKindCount> Levels = {{
    {0, 0, 0, 0, 0, 0},        // a human: not flown by the program
    {30, 30, 20, 60, 0, 68},   // rookie
    {24, 50, 40, 50, 0, 55},   // cadet
    {20, 65, 50, 35, 30, 48},  // veteran
    {14, 80, 80, 28, 50, 46},  // ace
}};

// A round is flown in spells of attention of 0.75 to 3 s; in some of them, by the level, attention lapses.
constexpr int SpellShortest = 45;
constexpr int SpellLongest = 180;
constexpr int LapseAimFactor = 3;  // a lapse's aim is this many times as loose
// After 5 s in which nobody scored, the pilot pulls itself together: no lapses and a steadier aim, so two
// pilots never settle into a round without hits.
constexpr int QuietFrames = 300;
constexpr int QuietAimDivisor = 4;

// Weights of the lane choice, in frames: a hit point in the way costs the ten frames of the shot that
// wears it off, a position of travel about one frame.
constexpr int CostPerHitPoint = 10;
constexpr int AimDistanceWeight = 4;
constexpr int TravelWeight = 1;
constexpr int LaneSwitchMargin = 40;
constexpr int ObstaclePenalty = 80;  // a lane an obstacle covers now: about the time it takes to pass
constexpr int AimRedraw = 30;        // frames between two draws of the aim's error

using Mask = std::uint64_t;

Player& PlayerOf(RoundWorld& world, int side) {
    return side == LeftSide ? world.left : world.right;
}

const Player& PlayerOf(const RoundWorld& world, int side) {
    return side == LeftSide ? world.left : world.right;
}

bool Contains(Span span, std::int32_t value) {
    return value >= span.first && value <= span.last;
}

void Widen(Span& span, std::int32_t value) {
    if (span.first > span.last) {
        span = {value, value};
        return;
    }
    span.first = std::min(span.first, value);
    span.last = std::max(span.last, value);
}

// The offsets (shot y − target y) at which a shot of `shotSprite` flying past `target`, placed as the
// world places it, touches the target's solid pixels at one of the x positions `xs` (shot x − target x).
template <typename Xs>
Span ReachOf(const SpriteShape& target, const SpriteShape& shot, std::int32_t low, std::int32_t high,
             const Xs& xs) {
    constexpr std::int32_t At = 4000;  // any place off the screen's own sprites' way serves
    Span span;
    for (std::int32_t d = low; d <= high; ++d) {
        for (std::int32_t dx : xs) {
            if (Collide(target, At, At, shot, At + dx, At + d)) {
                Widen(span, d);
                break;
            }
        }
    }
    return span;
}

// The x positions (shot x − target x) a shot from `spawnX` takes while it overlaps a target at `targetX`
// of width `targetWidth`, moving `step` pixels a frame.
std::vector<std::int32_t> PassingXs(std::int32_t spawnX, std::int32_t step, std::int32_t targetX,
                                    std::int32_t targetWidth, std::int32_t shotWidth,
                                    std::int32_t screenWidth) {
    std::vector<std::int32_t> xs;
    if (step == 0) return xs;
    for (std::int32_t x = spawnX; x > -shotWidth - std::abs(step) && x < screenWidth + std::abs(step);
         x += step) {
        if (x + shotWidth > targetX && x < targetX + targetWidth) xs.push_back(x - targetX);
    }
    return xs;
}

// Evenly spaced x offsets across a target, for shapes every shot crosses whole.
std::vector<std::int32_t> AcrossXs(std::int32_t targetWidth, std::int32_t shotWidth) {
    std::vector<std::int32_t> xs;
    for (std::int32_t dx = -shotWidth + 1; dx < targetWidth; dx += 3) xs.push_back(dx);
    return xs;
}

void PrepareTables(const RoundGeometry& g, const RoundWorld& world, int side, PilotTables& t) {
    const Player& me = PlayerOf(world, side);
    const Player& them = PlayerOf(world, 1 - side);
    const SideShapes& mine = g.sides[static_cast<std::size_t>(side)];
    const SideShapes& theirs = g.sides[static_cast<std::size_t>(1 - side)];
    // The planes as they show now; both sides show the same frame.
    const SpriteShape& myPlane = mine.plane[static_cast<std::size_t>(me.animationFrame % PlaneFrames)];
    const SpriteShape& theirPlane = theirs.plane[static_cast<std::size_t>(them.animationFrame % PlaneFrames)];
    t = PilotTables{};

    std::int32_t y = g.playfieldTop;
    for (;;) {
        t.positions[static_cast<std::size_t>(t.positionCount++)] = y;
        const double n = y + me.speed;
        if (!(g.screenHeight - g.planeHeight > n) || t.positionCount == MaxPositions) break;
        const std::int32_t next = NearestInteger(n);
        if (next <= y) break;
        y = next;
    }
    t.shotOffset = g.planeHeight / 2;
    t.bulletWidth = theirs.bullet.width;
    const std::int32_t shotHeight = theirs.bullet.height;
    const std::int32_t W = g.screenWidth;
    const std::int32_t myWidth = myPlane.width;
    const std::int32_t theirWidth = theirPlane.width;
    const std::int32_t myStep = side == LeftSide ? me.bulletSpeed : -me.bulletSpeed;
    const std::int32_t theirStep = side == LeftSide ? -them.bulletSpeed : them.bulletSpeed;

    t.hitsOpponent = ReachOf(theirPlane, mine.bullet, -shotHeight, g.planeHeight,
                             PassingXs(me.bulletSpawnX, myStep, them.x, theirWidth, t.bulletWidth, W));
    t.hitsUs = ReachOf(myPlane, theirs.bullet, -shotHeight, g.planeHeight,
                       PassingXs(them.bulletSpawnX, theirStep, me.x, myWidth, t.bulletWidth, W));
    t.blockReach =
        ReachOf(g.block, mine.bullet, -shotHeight, g.blockSize, AcrossXs(g.block.width, t.bulletWidth));
    t.asteroidWidth = g.asteroid.width;
    t.asteroidReach = ReachOf(g.asteroid, mine.bullet, -shotHeight, g.asteroid.height,
                              AcrossXs(t.asteroidWidth, t.bulletWidth));
    t.craftWidth = g.craft.width;
    t.craftLowest = g.screenHeight - g.craft.height;
    t.planeWidth = myWidth;
    t.craftReach =
        ReachOf(g.craft, mine.bullet, -shotHeight, g.craft.height, AcrossXs(t.craftWidth, t.bulletWidth));

    for (int i = 0; i < t.positionCount; ++i) {
        const std::int32_t shotY = t.positions[static_cast<std::size_t>(i)] + t.shotOffset;
        std::uint16_t rows = 0;
        for (int row = 0; row < GridRows; ++row) {
            if (Contains(t.blockReach, shotY - (g.gridTop + (row * g.arenaUnit) / 2))) rows |= 1u << row;
        }
        t.rowsOfPosition[static_cast<std::size_t>(i)] = rows;
    }
    t.ready = true;
}

void Remember(const RoundWorld& world, int side, ComputerPilot& pilot, std::int64_t frame) {
    const Player& me = PlayerOf(world, side);
    const Player& them = PlayerOf(world, 1 - side);
    Sighting& s = pilot.seen[static_cast<std::size_t>(frame % SightingHistory)];
    s.opponentY = them.y;
    s.bulletCount = 0;
    const std::int32_t width = pilot.tables.bulletWidth;
    for (const Bullet& bullet : them.bullets) {
        // Shots already past the plane can do no harm.
        const bool ahead =
            side == LeftSide ? bullet.x + width > me.x : bullet.x < me.x + pilot.tables.planeWidth;
        if (!ahead || s.bulletCount == MaxSeenBullets) continue;
        s.bullets[s.bulletCount++] = {bullet.x, bullet.y};
    }
    s.obstacleCount = 0;
    if (world.asteroidsEnabled != 0) {
        for (const Asteroid& asteroid : world.asteroids) {
            if (s.obstacleCount == MaxSeenObstacles) break;
            s.obstacles[s.obstacleCount++] = {asteroid.x, asteroid.y, -AsteroidSpeed, 0};
        }
    }
    if (world.enemyCraftEnabled != 0) {
        for (const EnemyCraft& craft : world.enemyCraft) {
            if (s.obstacleCount == MaxSeenObstacles) break;
            const std::int32_t dy = craft.movingUp != 0 ? -EnemyCraftSpeed : EnemyCraftSpeed;
            s.obstacles[s.obstacleCount++] = {craft.x, craft.y, static_cast<std::int8_t>(dy), 1};
        }
    }
    for (int row = 0; row < GridRows; ++row) {
        std::uint16_t sum = 0;
        std::uint16_t live = 0;
        for (int column = 0; column < GridColumns; ++column) {
            const std::int32_t hp =
                world.blocks[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)].hitPoints;
            const std::uint16_t seen = static_cast<std::uint16_t>(std::clamp(hp, 0, 255));
            sum = static_cast<std::uint16_t>(sum + seen);
            if (seen != 0) live = static_cast<std::uint16_t>(live | (1u << column));
        }
        s.rowHitPoints[static_cast<std::size_t>(row)] = sum;
        s.rowLive[static_cast<std::size_t>(row)] = live;
    }
}

// What the pilot knows of the present, worked out from a sighting `age` frames old.
struct Picture {
    std::array<SeenBullet, MaxSeenBullets> bullets{};
    std::array<bool, MaxSeenBullets> noticed{};
    int bulletCount = 0;
    std::array<SeenObstacle, MaxSeenObstacles> obstacles{};
    int obstacleCount = 0;
    std::array<std::int32_t, GridRows> rowHitPoints{};
    std::array<std::uint16_t, GridRows> rowLive{};  // a bit per column with a block
};

// Where an obstacle is `frames` frames on: asteroids rise straight on, enemy craft turn at their lines.
SeenObstacle ObstacleAfter(SeenObstacle o, int frames, std::int32_t top, std::int32_t lowest) {
    if (o.craft == 0) {
        o.y += o.dy * frames;
        return o;
    }
    for (int f = 0; f < frames; ++f) {
        o.y += o.dy;
        if (o.dy < 0 && o.y < top) {
            o.dy = static_cast<std::int8_t>(-o.dy);
        } else if (o.dy > 0 && o.y > lowest) {
            o.dy = static_cast<std::int8_t>(-o.dy);
        }
    }
    return o;
}

int NearestPosition(const PilotTables& t, std::int32_t y) {
    int best = 0;
    for (int i = 1; i < t.positionCount; ++i) {
        if (std::abs(t.positions[static_cast<std::size_t>(i)] - y) <
            std::abs(t.positions[static_cast<std::size_t>(best)] - y)) {
            best = i;
        }
    }
    return best;
}

// The shots' y from every position at which a shot lands on a target whose y is `targetY`.
Mask PositionsHitting(const PilotTables& t, Span reach, std::int32_t targetY) {
    Mask mask = 0;
    for (int i = 0; i < t.positionCount; ++i) {
        if (Contains(reach, t.positions[static_cast<std::size_t>(i)] + t.shotOffset - targetY))
            mask |= Mask{1} << i;
    }
    return mask;
}

// The positions at which a shot at `shotY` lands on our plane.
Mask PositionsHitBy(const PilotTables& t, std::int32_t shotY) {
    Mask mask = 0;
    for (int i = 0; i < t.positionCount; ++i) {
        if (Contains(t.hitsUs, shotY - t.positions[static_cast<std::size_t>(i)])) mask |= Mask{1} << i;
    }
    return mask;
}

struct Frame {
    Random& random;
    int side;
    const PilotLevel& level;
    ComputerPilot& pilot;
    const PilotTables& t;
    const RoundGeometry& l;
    Player& me;
    const Player& them;
    int lead;  // frames from the state seen to the frame the decision acts in (an input delay)
};

std::int32_t ColumnX(const RoundGeometry& l, int column) {
    return l.gridLeft + (column * l.arenaUnit) / 2;
}

// The live columns of the rows in `rows`, one bit each.
std::uint16_t LiveColumns(const Picture& p, std::uint16_t rows) {
    std::uint16_t columns = 0;
    for (int row = 0; row < GridRows; ++row) {
        if ((rows >> row) & 1u) columns |= p.rowLive[static_cast<std::size_t>(row)];
    }
    return columns;
}

std::uint16_t RowsOfShot(const PilotTables& t, const RoundGeometry& l, std::int32_t shotY) {
    std::uint16_t rows = 0;
    for (int row = 0; row < GridRows; ++row) {
        if (Contains(t.blockReach, shotY - (l.gridTop + (row * l.arenaUnit) / 2))) rows |= 1u << row;
    }
    return rows;
}

void See(Frame& f, Picture& p, int age) {
    ComputerPilot& pilot = f.pilot;
    const Sighting& s = pilot.seen[static_cast<std::size_t>((pilot.frame - age) % SightingHistory)];
    const std::int32_t step = f.side == LeftSide ? -f.them.bulletSpeed : f.them.bulletSpeed;
    const std::int64_t seenFrame = pilot.frame - age;
    for (int i = 0; i < s.bulletCount; ++i) {
        const SeenBullet seen = s.bullets[static_cast<std::size_t>(i)];
        // The shot's fire frame names it: one shot per frame at most, each noticed or missed once.
        const std::int64_t moves =
            f.them.bulletSpeed != 0 ? std::abs(seen.x - f.them.bulletSpawnX) / f.them.bulletSpeed : 0;
        const std::int64_t fired = seenFrame - moves;
        bool noticed = false;
        if (fired > pilot.lastShotSeen) {
            pilot.lastShotSeen = fired;
            noticed = DrawRandom(f.random, 99) < f.level.noticePercent;
            const std::size_t slot = static_cast<std::size_t>(fired % RememberedShots);
            pilot.shotFrame[slot] = fired;
            pilot.shotNoticed[slot] = noticed ? 1 : 0;
        } else {
            const std::size_t slot =
                static_cast<std::size_t>(((fired % RememberedShots) + RememberedShots) % RememberedShots);
            noticed = pilot.shotFrame[slot] == fired && pilot.shotNoticed[slot] != 0;
        }
        p.bullets[static_cast<std::size_t>(p.bulletCount)] = {seen.x + step * (age + f.lead), seen.y};
        p.noticed[static_cast<std::size_t>(p.bulletCount)] = noticed;
        ++p.bulletCount;
    }
    for (int i = 0; i < s.obstacleCount; ++i) {
        p.obstacles[static_cast<std::size_t>(i)] = ObstacleAfter(
            s.obstacles[static_cast<std::size_t>(i)], age + f.lead, f.l.playfieldTop, f.t.craftLowest);
    }
    p.obstacleCount = s.obstacleCount;
    for (int row = 0; row < GridRows; ++row) {
        p.rowHitPoints[static_cast<std::size_t>(row)] = s.rowHitPoints[static_cast<std::size_t>(row)];
        p.rowLive[static_cast<std::size_t>(row)] = s.rowLive[static_cast<std::size_t>(row)];
    }
}

std::int32_t LaneCost(const Frame& f, const Picture& p, int position) {
    const std::uint16_t rows = f.t.rowsOfPosition[static_cast<std::size_t>(position)];
    std::int32_t cost = 0;
    for (int row = 0; row < GridRows; ++row) {
        if ((rows >> row) & 1u) cost += p.rowHitPoints[static_cast<std::size_t>(row)];
    }
    return cost;
}

// Where the opponent will be `ahead` frames after the sighting `age` frames old, as this level judges it.
std::int32_t PredictOpponent(const Frame& f, int age, int ahead) {
    const ComputerPilot& pilot = f.pilot;
    const auto seenAt = [&](int a) {
        const std::int64_t frame = std::max<std::int64_t>(0, pilot.frame - a);
        return pilot.seen[static_cast<std::size_t>(frame % SightingHistory)].opponentY;
    };
    const std::int32_t y0 = seenAt(age);
    if (f.level.leadPercent == 0) return y0;
    const std::int32_t y4 = seenAt(age + 4);
    const std::int32_t y8 = seenAt(age + 8);
    const std::int32_t y16 = seenAt(age + 16);
    const double v = (y0 - y4) / 4.0;
    // A lead only for an opponent who keeps going one way; anyone else is aimed at where they are.
    const bool steady = v != 0.0 && (y4 - y8) * (y0 - y4) > 0 && (y8 - y16) * (y0 - y4) > 0;
    if (!steady) return y0;
    const double top = f.t.positions[0];
    const double bottom = f.t.positions[static_cast<std::size_t>(f.t.positionCount - 1)];
    double y = y0;
    double speed = v * f.level.leadPercent / 100.0;
    for (int i = 0; i < ahead; ++i) {
        y += speed;
        if (y < top) {
            y = 2 * top - y;
            speed = -speed;
        } else if (y > bottom) {
            y = 2 * bottom - y;
            speed = -speed;
        }
    }
    return static_cast<std::int32_t>(y);
}

// Where each obstacle of a picture will be at each coming update, worked out once per decision.
using ObstacleTrack = std::array<std::array<std::int32_t, PlanHorizon + 1>, MaxSeenObstacles>;

void TrackObstacles(const Frame& f, const Picture& p, ObstacleTrack& track) {
    for (int o = 0; o < p.obstacleCount; ++o) {
        SeenObstacle at = p.obstacles[static_cast<std::size_t>(o)];
        for (int k = 0; k <= PlanHorizon; ++k) {
            track[static_cast<std::size_t>(o)][static_cast<std::size_t>(k)] = at.y;
            at = ObstacleAfter(at, 1, f.l.playfieldTop, f.t.craftLowest);
        }
    }
}

// The updates k (from 1) at which a shot at `x`, `width` wide and moving `step` pixels an update (it is at
// x + step × (k − 1) when tested), overlaps the span of `targetWidth` pixels from `targetX`; empty when none.
Span OverlapUpdates(std::int32_t x, std::int32_t width, std::int32_t step, std::int32_t targetX,
                    std::int32_t targetWidth) {
    if (step == 0) return {};
    const std::int32_t s = std::abs(step);
    // Distances still to go before the shot's front edge reaches the span, and before its back edge leaves.
    const std::int32_t toEnter = step < 0 ? x - targetX - targetWidth : targetX - x - width;
    const std::int32_t toLeave = step < 0 ? x + width - targetX : targetX + targetWidth - x;
    if (toLeave <= 0) return {};
    const std::int32_t first = toEnter < 0 ? 1 : toEnter / s + 2;
    const std::int32_t last = (toLeave - 1) / s + 1;
    return {first, last};
}

// Whether a shot fired now from `shotY` would be swallowed by an asteroid or an enemy craft before it
// reaches a block (or, in an open lane, the far plane).
bool Swallowed(const Frame& f, const Picture& p, const ObstacleTrack& track, std::int32_t shotY) {
    const std::int32_t step = f.side == LeftSide ? f.me.bulletSpeed : -f.me.bulletSpeed;
    if (step == 0) return false;
    const std::int32_t width = f.t.bulletWidth;
    const std::uint16_t columns = LiveColumns(p, RowsOfShot(f.t, f.l, shotY));
    // The first block in the way, from the shooter's side.
    std::int32_t blockX = -1;
    if (columns != 0) {
        const int column = f.side == LeftSide ? std::countr_zero(columns) : 15 - std::countl_zero(columns);
        blockX = ColumnX(f.l, column);
    }
    for (int i = 0; i < p.obstacleCount; ++i) {
        const SeenObstacle o = p.obstacles[static_cast<std::size_t>(i)];
        const std::int32_t ow = o.craft != 0 ? f.t.craftWidth : f.t.asteroidWidth;
        const Span reach = o.craft != 0 ? f.t.craftReach : f.t.asteroidReach;
        // A block met before the obstacle takes the shot first.
        if (blockX >= 0) {
            if (f.side == LeftSide && blockX + f.l.blockSize <= o.x) continue;
            if (f.side == RightSide && blockX >= o.x + ow) continue;
        }
        for (int k = 1; k < PlanHorizon; ++k) {
            const std::int32_t x = f.me.bulletSpawnX + step * (k - 1);
            const bool before = step > 0 ? x + width <= o.x : x >= o.x + ow;
            if (before) continue;
            const bool past = step > 0 ? x >= o.x + ow : x + width <= o.x;
            if (past) break;
            if (Contains(reach, shotY - track[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]))
                return true;
        }
    }
    return false;
}

// What the side sees this frame goes into its memory; the first look of a round works out its tables.
void Observe(const RoundWorld& world, const RoundGeometry& geometry, int side, ComputerPilot& pilot) {
    if (!pilot.tables.ready) PrepareTables(geometry, world, side, pilot.tables);
    if (pilot.tables.positionCount > 0) Remember(world, side, pilot, pilot.frame);
}

// The side's decision from what it saw its reaction time ago, and its moves and shot.
// `me` is the side's plane to move and fire, `them` the opponent's; `random` the pilot's draws.
void Decide(Random& random, const RoundGeometry& geometry, int side, PilotKind kind, ComputerPilot& pilot,
            Player& me, const Player& them, int lead, StepEvents& out) {
    const PilotTables& t = pilot.tables;
    if (!t.ready || t.positionCount == 0) return;
    Frame f{random, side, LevelOf(kind), pilot, t, geometry, me, them, lead};
    const int age = static_cast<int>(std::min<std::int64_t>(f.level.reactionFrames, pilot.frame));
    // The counters show both sides' hits.
    const std::int32_t hits = f.me.roundHits + f.them.roundHits;
    if (hits != pilot.hitsSeen) {
        pilot.hitsSeen = hits;
        pilot.lastScore = pilot.frame;
    }
    const bool quiet = pilot.frame - pilot.lastScore > QuietFrames;
    if (quiet) pilot.lapse = 0;
    if (pilot.frame >= pilot.spellEnd) {
        pilot.lapse = !quiet && DrawRandom(random, 99) < f.level.lapsePercent ? 1 : 0;
        pilot.spellEnd = pilot.frame + SpellShortest + DrawRandom(random, SpellLongest - SpellShortest);
    }
    const bool lapse = pilot.lapse != 0;
    Picture p;
    See(f, p, age);

    const Mask valid = t.positionCount >= 64 ? ~Mask{0} : (Mask{1} << t.positionCount) - 1;
    const int here = NearestPosition(t, f.me.y);

    // Danger: which positions each noticed shot would hit at each coming update, unless blocks stop it.
    std::array<Mask, PlanHorizon + 1> danger{};
    const int horizon = std::clamp(f.level.dodgeHorizon, 1, PlanHorizon);
    const std::int32_t step = side == LeftSide ? -f.them.bulletSpeed : f.them.bulletSpeed;
    const std::int32_t width = t.bulletWidth;
    const std::int32_t planeWidth = t.planeWidth;
    // A shot an asteroid or a craft swallows on its way is no danger, so a pilot may shelter behind one.
    ObstacleTrack obstacleY{};
    TrackObstacles(f, p, obstacleY);
    for (int i = 0; i < p.bulletCount; ++i) {
        if (lapse || !p.noticed[static_cast<std::size_t>(i)] || step == 0) continue;
        const SeenBullet b = p.bullets[static_cast<std::size_t>(i)];
        const std::uint16_t live = LiveColumns(p, RowsOfShot(t, f.l, b.y));
        bool blocked = false;
        for (int column = 0; column < GridColumns && !blocked; ++column) {
            if (((live >> column) & 1u) == 0) continue;
            const std::int32_t x = ColumnX(f.l, column);
            blocked = side == LeftSide ? x < b.x + width : x + f.l.blockSize > b.x;
        }
        if (blocked) continue;
        const Mask hit = PositionsHitBy(t, b.y);
        if (hit == 0) continue;
        // The first update at which an obstacle swallows the shot; obstacles fly in the middle, far from
        // the planes, so a shot meets a plane and an obstacle at different updates.
        int swallowedAt = horizon + 1;
        for (int o = 0; o < p.obstacleCount; ++o) {
            const SeenObstacle& ob = p.obstacles[static_cast<std::size_t>(o)];
            const std::int32_t ow = ob.craft != 0 ? t.craftWidth : t.asteroidWidth;
            const Span reach = ob.craft != 0 ? t.craftReach : t.asteroidReach;
            const Span over = OverlapUpdates(b.x, width, step, ob.x, ow);
            for (int k = std::max(1, over.first); k <= std::min(swallowedAt - 1, over.last); ++k) {
                if (Contains(reach,
                             b.y - obstacleY[static_cast<std::size_t>(o)][static_cast<std::size_t>(k)])) {
                    swallowedAt = k;
                    break;
                }
            }
        }
        for (int k = 1; k < swallowedAt; ++k) {
            const std::int32_t x = b.x + step * (k - 1);
            if (x + width > f.me.x && x < f.me.x + planeWidth) danger[static_cast<std::size_t>(k)] |= hit;
        }
    }
    std::array<Mask, PlanHorizon + 2> safe{};
    safe[static_cast<std::size_t>(horizon + 1)] = valid;
    for (int k = horizon; k >= 1; --k) {
        const Mask next = safe[static_cast<std::size_t>(k + 1)];
        const Mask reach = (next | (next << 1) | (next >> 1)) & valid;
        safe[static_cast<std::size_t>(k)] = reach & ~danger[static_cast<std::size_t>(k)];
    }

    // The goal: a position whose lane is open and whose shot meets the opponent, else a lane to open.
    // A shot meets the opponent about when its middle passes the middle of their plane.
    const std::int32_t shotMiddle = f.me.bulletSpawnX + t.bulletWidth / 2;
    const std::int32_t targetMiddle =
        f.them.x + geometry.sides[static_cast<std::size_t>(1 - side)].plane[0].width / 2;
    const std::int32_t flight =
        f.me.bulletSpeed != 0 ? std::abs(targetMiddle - shotMiddle) / f.me.bulletSpeed : 0;
    const std::int32_t predicted = PredictOpponent(f, age, age + f.lead + 1 + flight) + pilot.aimError;
    const Span band = t.hitsOpponent;
    const std::int32_t margin = (band.last - band.first) / 10;
    const Span sure{band.first + margin, band.last - margin};
    const Mask hitting = PositionsHitting(t, sure, predicted);
    const Mask reaching = PositionsHitting(t, band, predicted);
    const std::int32_t centre = (band.first + band.last) / 2;
    const int aimed = NearestPosition(t, predicted + centre - t.shotOffset);

    std::array<std::int32_t, MaxPositions> cost{};
    Mask open = 0;
    for (int i = 0; i < t.positionCount; ++i) {
        cost[static_cast<std::size_t>(i)] = LaneCost(f, p, i);
        if (cost[static_cast<std::size_t>(i)] == 0) open |= Mask{1} << i;
    }
    int goal = -1;
    // Positions whose shot an asteroid or craft would swallow now, among those worth a look.
    Mask blockedByObstacle = 0;
    if (p.obstacleCount > 0) {
        const Mask worth = reaching | (pilot.digLane >= 0 ? Mask{1} << pilot.digLane : 0);
        for (int i = 0; i < t.positionCount; ++i) {
            if (((worth >> i) & 1u) != 0 &&
                Swallowed(f, p, obstacleY, t.positions[static_cast<std::size_t>(i)] + t.shotOffset)) {
                blockedByObstacle |= Mask{1} << i;
            }
        }
    }
    Mask attack = (open & hitting) != 0 ? open & hitting : open & reaching;
    if ((attack & ~blockedByObstacle) != 0) attack &= ~blockedByObstacle;
    if (attack != 0) {
        for (int d = 0; d < t.positionCount && goal < 0; ++d) {
            if (here - d >= 0 && ((attack >> (here - d)) & 1u))
                goal = here - d;
            else if (here + d < t.positionCount && ((attack >> (here + d)) & 1u))
                goal = here + d;
        }
    } else {
        const auto score = [&](int i) {
            return cost[static_cast<std::size_t>(i)] * CostPerHitPoint +
                   std::abs(i - aimed) * AimDistanceWeight + std::abs(i - here) * TravelWeight +
                   (((blockedByObstacle >> i) & 1u) != 0 ? ObstaclePenalty : 0);
        };
        // Only lanes whose shots can meet the opponent where they are judged to be, when there are any.
        const Mask candidates = reaching != 0 ? reaching : valid;
        int best = std::countr_zero(candidates);
        for (int i = best + 1; i < t.positionCount; ++i) {
            if (((candidates >> i) & 1u) != 0 && score(i) < score(best)) best = i;
        }
        if (pilot.digLane >= 0 && pilot.digLane < t.positionCount &&
            ((candidates >> pilot.digLane) & 1u) != 0 && cost[static_cast<std::size_t>(pilot.digLane)] > 0 &&
            score(pilot.digLane) <= score(best) + LaneSwitchMargin) {
            best = pilot.digLane;
        }
        pilot.digLane = best;
        goal = best;
    }

    // The move: towards the goal if that stays clear of every noticed shot, else any clear move.
    const auto moveTo = [&](int d) { return std::clamp(here + d, 0, t.positionCount - 1); };
    const int wanted = goal > here ? 1 : (goal < here ? -1 : 0);
    const std::array<int, 3> order =
        wanted == 0 ? std::array<int, 3>{0, -1, 1} : std::array<int, 3>{wanted, 0, -wanted};
    int move = wanted;
    bool found = false;
    for (int d : order) {
        if ((safe[1] >> moveTo(d)) & 1u) {
            move = d;
            found = true;
            break;
        }
    }
    if (!found) {
        for (int d : {-1, 1, 0}) {
            if (((danger[1] >> moveTo(d)) & 1u) == 0) {
                move = d;
                break;
            }
        }
    }
    if (move < 0) MovePlaneUp(f.me, geometry);
    if (move > 0) MovePlaneDown(f.me, geometry);

    // Fire: into the lane being opened, or at the opponent through an open lane, never into an obstacle.
    const int at = NearestPosition(t, f.me.y);
    const std::int32_t shotY = f.me.y + t.shotOffset;
    bool fire = false;
    if (f.me.fireCooldown != 0) {
        fire = false;
    } else if (cost[static_cast<std::size_t>(at)] > 0) {
        fire = attack == 0 && goal >= 0 &&
               (t.rowsOfPosition[static_cast<std::size_t>(at)] &
                t.rowsOfPosition[static_cast<std::size_t>(goal)]) != 0;
    } else {
        fire = (reaching >> at) & 1u;
    }
    if (fire && Swallowed(f, p, obstacleY, shotY)) fire = false;
    // The aim wanders: drawn anew after each shot and twice a second.
    if (fire) TryFire(f.me, side, geometry, out);
    if (fire || pilot.frame % AimRedraw == 0) {
        const std::int32_t spread = f.level.aimErrorPercent * (lapse ? LapseAimFactor : 1) * f.l.planeHeight /
                                    100 / (quiet ? QuietAimDivisor : 1);
        pilot.aimError = spread > 0 ? DrawRandom(random, 2 * spread) - spread : 0;
    }
    ++pilot.frame;
}

}  // namespace

PilotKind NextPilotKind(PilotKind kind) {
    return static_cast<PilotKind>((static_cast<int>(kind) + 1) % PilotKindCount);
}

const PilotLevel& LevelOf(PilotKind kind) {
    return Levels[static_cast<std::size_t>(kind) % Levels.size()];
}

bool IsComputerSide(const ComputerPilots& computer, int side) {
    return computer.kinds[static_cast<std::size_t>(side)] != PilotKind::Human;
}

void ResetComputerPilots(ComputerPilots& computer) {
    for (ComputerPilot& pilot : computer.pilots) pilot = ComputerPilot{};
}

void FlyComputerPilots(RoundSimulation& sim, const RoundGeometry& geometry, StepEvents& out) {
    // Every computer side looks before any acts, so neither sees the other's move of this frame.
    for (int side : {LeftSide, RightSide}) {
        if (IsComputerSide(sim.computer, side))
            Observe(sim.world, geometry, side, sim.computer.pilots[static_cast<std::size_t>(side)]);
    }
    for (int side : {LeftSide, RightSide}) {
        const PilotKind kind = sim.computer.kinds[static_cast<std::size_t>(side)];
        if (kind != PilotKind::Human)
            Decide(sim.random, geometry, side, kind, sim.computer.pilots[static_cast<std::size_t>(side)],
                   PlayerOf(sim.world, side), PlayerOf(sim.world, 1 - side), 0, out);
    }
}

void FlyComputerPilot(RoundSimulation& sim, const RoundGeometry& geometry, int side, PilotKind kind,
                      StepEvents& out) {
    ComputerPilot& pilot = sim.computer.pilots[static_cast<std::size_t>(side)];
    Observe(sim.world, geometry, side, pilot);
    Decide(sim.random, geometry, side, kind, pilot, PlayerOf(sim.world, side), PlayerOf(sim.world, 1 - side),
           0, out);
}

void StartOwnPilot(OwnPilot& pilot, PilotKind kind, std::uint64_t seed) {
    pilot = OwnPilot{};
    pilot.kind = kind;
    SeedRandom(pilot.random, seed);
}

SideInput DecideOwnPilot(OwnPilot& pilot, const RoundSimulation& sim, const RoundGeometry& geometry, int side,
                         std::int64_t frame, std::span<const SideInput> pending) {
    if (pilot.kind == PilotKind::Human || sim.clock.roundRunning != 1) return {};
    ComputerPilot& memory = pilot.memory;
    memory.frame = frame;
    Observe(sim.world, geometry, side, memory);
    // The plane as it will be when this decision takes effect: the moves and shots already chosen for the
    // frames before it are the pilot's own, so it counts them in rather than choosing them twice.
    Player me = PlayerOf(sim.world, side);
    for (const SideInput& input : pending) {
        if (me.fireCooldown > 0) --me.fireCooldown;
        if (input.up) MovePlaneUp(me, geometry);
        if (input.down) MovePlaneDown(me, geometry);
        if (input.fire && me.fireCooldown == 0) me.fireCooldown = FireCooldownFrames;
    }
    // The frame the decision acts in counts its cooldown down before the controls act.
    if (me.fireCooldown > 0) --me.fireCooldown;
    const std::int32_t y = me.y;
    const std::int32_t cooldown = me.fireCooldown;
    StepEvents shots;
    Decide(pilot.random, geometry, side, pilot.kind, memory, me, PlayerOf(sim.world, 1 - side),
           static_cast<int>(pending.size()), shots);
    SideInput input;
    input.up = me.y < y;
    input.down = me.y > y;
    input.fire = cooldown == 0 && me.fireCooldown != 0;
    return input;
}

void ResightOwnPilot(OwnPilot& pilot, const RoundWorld& world, int side, std::int64_t frame) {
    ComputerPilot& memory = pilot.memory;
    if (pilot.kind == PilotKind::Human || !memory.tables.ready || memory.tables.positionCount == 0) return;
    if (frame >= memory.frame || frame <= memory.frame - SightingHistory || frame < 0) return;
    Remember(world, side, memory, frame);
}

}  // namespace simulation
