// The arena maps as text, turned into map bytes once, and the round set-up that builds the world from them.
#include "simulation/arena.h"

#include <string_view>

namespace simulation {

namespace {

using MapText = std::array<std::string_view, 14>;

// "#" a block, "." an empty cell; arena 1 first.
// clang-format off
constexpr std::array<MapText, ArenaCount> kArenaText{{
    {  // arena 1
        "################",
        "#..............#",
        "#..............#",
        "#..............#",
        "#..............#",
        "#..............#",
        "#..............#",
        "#..............#",
        "#..............#",
        "#..............#",
        "#..............#",
        "#..............#",
        "#..............#",
        "################",
    },
    {  // arena 2
        "#...########...#",
        "#..............#",
        "#..............#",
        "####........####",
        "#...#......#...#",
        "#....#....#....#",
        "#..............#",
        "#..............#",
        "#....#....#....#",
        "#...#......#...#",
        "####........####",
        "#..............#",
        "#..............#",
        "#...########...#",
    },
    {  // arena 3
        "#......##......#",
        "#......##......#",
        "..#..........#..",
        "..#..........#..",
        "....#......#....",
        "#...#......#...#",
        "#.....#..#.....#",
        "#.....#..#.....#",
        "#...#......#...#",
        "....#......#....",
        "..#..........#..",
        "..#..........#..",
        "#......##......#",
        "#......##......#",
    },
    {  // arena 4
        "#.....#..#.....#",
        ".#...#....#...#.",
        "..#.#......#.#..",
        "...#........#...",
        "....#......#....",
        ".#...#....#...#.",
        "..#...#..#...#..",
        "#......##......#",
        ".......##.......",
        "#.....#..#.....#",
        ".....#....#.....",
        "#...#......#...#",
        "...#.#....#.#...",
        "..#...#..#...#..",
    },
    {  // arena 5
        "#.#..........#.#",
        "#..............#",
        "..#..........#..",
        "#..............#",
        "#..............#",
        "..#..........#..",
        "#..............#",
        "#..............#",
        "..#..........#..",
        "#..............#",
        "#..............#",
        "..#..........#..",
        "#..............#",
        "#.#..........#.#",
    },
    {  // arena 6
        "#..............#",
        ".#............#.",
        "#..............#",
        ".#............#.",
        "#..............#",
        ".#............#.",
        "#..............#",
        ".#............#.",
        "#..............#",
        ".#............#.",
        "#..............#",
        ".#............#.",
        "#..............#",
        ".#............#.",
    },
    {  // arena 7
        "#...#......#...#",
        ".#.#........#.#.",
        "..#.#......#.#..",
        ".#............#.",
        "#..............#",
        ".#............#.",
        "..#..........#..",
        ".#............#.",
        "#..............#",
        ".#............#.",
        "..#..........#..",
        ".#..#......#..#.",
        "#..#........#..#",
        ".#..#......#..#.",
    },
    {  // arena 8
        "##............##",
        "##............##",
        "##............##",
        "##............##",
        "##............##",
        "##............##",
        "##............##",
        "##............##",
        "##............##",
        "##............##",
        "##............##",
        "##............##",
        "##............##",
        "##............##",
    },
    {  // arena 9
        "##............##",
        "#..............#",
        "#..............#",
        "##............##",
        "##............##",
        "##............##",
        "##............##",
        "##............##",
        "##............##",
        "##............##",
        "##............##",
        "#..............#",
        "#..............#",
        "##............##",
    },
}};
// clang-format on

using MapBytes = std::array<std::uint8_t, ArenaMapSize>;

// Worked out at compile time, row after row with 16 cells each: row 3, column 2 lands at 3 * 16 +
// 2 = 50. The extra map at index ArenaCount is what ArenaMap returns for a round number without an
// arena.
constexpr std::array<MapBytes, ArenaCount + 1> kArenaBytes = [] {
    std::array<MapBytes, ArenaCount + 1> maps{};  // the last one stays empty
    for (std::size_t arena = 0; arena < kArenaText.size(); ++arena) {
        for (std::size_t row = 0; row < 14; ++row) {
            for (std::size_t column = 0; column < 16; ++column) {
                maps[arena][row * 16 + column] = kArenaText[arena][row][column] == '#' ? 1 : 0;
            }
        }
    }
    return maps;
}();

// A round has at most one kind of obstacle, so the two enabled flags of the world are never both
// 1.
enum class Obstacles { None, Asteroids, EnemyCraft };

// In the order of the map texts, with arena 1 at index 0: arenas 5 and 6 get asteroids, 7 to 9
// enemy craft. An arena moved in one table has to move in the other.
constexpr std::array<Obstacles, ArenaCount> kArenaObstacles{
    Obstacles::None,       Obstacles::None,       Obstacles::None,
    Obstacles::None,       Obstacles::Asteroids,  Obstacles::Asteroids,
    Obstacles::EnemyCraft, Obstacles::EnemyCraft, Obstacles::EnemyCraft};

// The pilot's plane and portrait, as the round's shapes give them; a pilot outside 1 to 10 flies plane 1.
void SetUpPlayer(Player& player, const SideShapes& shapes) {
    // The checked number is written back, so the player keeps it after the set-up.
    player.pilot = ValidPilot(player.pilot);
    player.planeSprite = shapes.planeSprite;
    player.portraitSprite = shapes.portraitSprite;
    player.frameWidth = shapes.frameWidth;
    player.frameHeight = shapes.frameHeight;
}

}  // namespace

// Takes the round number counted from 1. The reference points into constant data, so it stays
// valid and may be kept; numbers out of range share the empty map.
const std::array<std::uint8_t, ArenaMapSize>& ArenaMap(int r) {
    return kArenaBytes[(r >= 1 && r <= ArenaCount) ? static_cast<std::size_t>(r - 1) : ArenaCount];
}

// Resets the world for a new round in place. The players' shapes come first, because the widths,
// start positions and bullet spawn points are worked out from them in turn. The pilot is the one
// player value read from before the call; the rest set here is overwritten.
void SetUpRoundWorld(RoundSimulation& sim, const RoundGeometry& geometry, std::int32_t roundNumber) {
    RoundWorld& world = sim.world;
    Player& left = world.left;
    Player& right = world.right;
    const RoundGeometry& layout = geometry;
    const std::int32_t W = layout.screenWidth;
    const std::int32_t H = layout.screenHeight;
    const std::int32_t unit = layout.arenaUnit;

    SetUpPlayer(left, geometry.sides[LeftSide]);
    SetUpPlayer(right, geometry.sides[RightSide]);

    // Scales the width to the plane's height on screen, keeping the frame's proportions.
    // Multiplying first matters in whole numbers: height 90 with a 150 by 100 frame gives 135,
    // while 150 / 100 taken first would give 90. The frame height must not be zero.
    const std::int32_t leftWidth = layout.planeHeight * left.frameWidth / left.frameHeight;
    const std::int32_t rightWidth = layout.planeHeight * right.frameWidth / right.frameHeight;
    left.x = unit / 2;
    left.y = layout.playfieldTop;
    // x is the plane's left edge, so its width is taken off to leave the same half-unit margin as
    // on the left: with W 1920, unit 120 and width 150, x is 1710 and the plane ends at 1860.
    right.x = W - rightWidth - unit / 2;
    right.y = layout.playfieldTop;

    for (Player* player : {&left, &right}) {
        // Bullet speed follows the screen width, rounded down: 20 at a width of 1920, 13 at 1280.
        player->bulletSpeed = W / 96;
        player->fireCooldown = FireCooldownFrames;
        player->speed = layout.planeSpeed;
        player->roundHits = 0;
        player->intensity = FullIntensity;
        player->animationFrame = 0;
        player->bullets.clear();
    }
    left.portraitX = 0;
    right.portraitX = W - geometry.sides[RightSide].portraitWidth;
    left.bulletSprite = LeftBulletSprite;
    right.bulletSprite = RightBulletSprite;
    // The left plane's bullet starts with its right edge on the plane's right edge, the right
    // plane's at the plane's left edge, so both start on the side facing the opponent. Both use
    // the x values set above and have to come after them.
    left.bulletSpawnX = left.x + leftWidth - geometry.sides[LeftSide].bullet.width;
    right.bulletSpawnX = right.x;

    world.roundBackground = FirstRoundBackground + DrawRandom(sim.random, RoundBackgrounds - 1);

    const int r = roundNumber;
    const MapBytes& map = ArenaMap(r);
    for (int row = 0; row < GridRows; ++row) {
        for (int column = 0; column < GridColumns; ++column) {
            // The world's grid is indexed by column first, while the map bytes run row by row.
            // GridColumns has to equal the 16 used to build the maps, or the rows would be read
            // askew.
            BlockCell& cell = world.blocks[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
            if (map[static_cast<std::size_t>(row * GridColumns + column)] == 1) {
                cell.sprite = BlockSprite;
                cell.hitPoints = BlockHitPoints;
                cell.alpha = FullIntensity;
                // Cells lie half a unit apart. Halving after the multiplication keeps an odd unit
                // from adding up rounding errors: with unit 75, column 15 lies at 562 from the
                // grid's left, not at 15 * 37 = 555.
                cell.x = layout.gridLeft + (column * unit) / 2;
                cell.y = layout.gridTop + (row * unit) / 2;
            } else {
                // x and y are left as they were, so the position of an empty cell carries no
                // meaning.
                cell.hitPoints = 0;
                cell.sprite = -1;
                cell.alpha = 0;
            }
        }
    }

    // Uses the same range as ArenaMap, so a round number out of range gets neither blocks nor
    // obstacles.
    const Obstacles obstacles =
        (r >= 1 && r <= ArenaCount) ? kArenaObstacles[static_cast<std::size_t>(r - 1)] : Obstacles::None;
    world.asteroidsEnabled = obstacles == Obstacles::Asteroids ? 1 : 0;
    world.enemyCraftEnabled = obstacles == Obstacles::EnemyCraft ? 1 : 0;
    // Both lists are emptied whatever the arena, so nothing carries over from the round before.
    // Asteroid arenas also start with an empty list; only the flag is set here.
    world.asteroids.clear();
    world.enemyCraft.clear();

    if (world.enemyCraftEnabled == 1) {
        const std::int32_t cw = geometry.craft.width;
        const std::int32_t ch = geometry.craft.height;
        // The first craft is centred on the bottom edge of the screen: with W 1920 and a craft 100
        // wide, x is 910.
        world.enemyCraft.push_back({W / 2 - cw / 2, H - ch, 1});
        // Arena 7 keeps the single craft; arenas 8 and 9 get three.
        if (r != 7) {
            world.enemyCraft.push_back({layout.gridLeft + unit, layout.playfieldTop, 0});
            // This craft's right edge lies 7 units from the grid's left. The 16 half-unit columns
            // span 8 units, so it stays one unit, or two columns, inside the right side, mirroring
            // the craft above on the left.
            world.enemyCraft.push_back({layout.gridLeft + 7 * unit - cw, (H - layout.playfieldTop) / 2, 0});
        }
    }
}

}  // namespace simulation
