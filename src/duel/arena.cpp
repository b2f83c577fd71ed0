// The arena maps as text, turned into map bytes once, and the round set-up that builds the world from them.
#include "duel/arena.h"

#include <string_view>

#include "core/game.h"
#include "duel/round_world.h"
#include "presentation/catalogue.h"

namespace duel {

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

// The maps are worked out at compile time and indexed by arena number less one. The array has one
// entry more than there are arena texts: the loops never write it, so it keeps the zeros of the
// initialiser and ArenaMap can hand it out as a map without blocks.
constexpr std::array<MapBytes, ArenaCount + 1> kArenaBytes = [] {
    std::array<MapBytes, ArenaCount + 1> maps{};  // the last one stays empty
    for (std::size_t arena = 0; arena < kArenaText.size(); ++arena) {
        for (std::size_t row = 0; row < 14; ++row) {
            for (std::size_t column = 0; column < 16; ++column) {
                // Cells are stored row by row, so row 3, column 12 is byte 3 * 16 + 12 = 60.
                // SetUpRoundWorld reads with the same formula through GridColumns, so the sizes
                // must stay in step. Any character other than "#" counts as empty.
                maps[arena][row * 16 + column] = kArenaText[arena][row][column] == '#' ? 1 : 0;
            }
        }
    }
    return maps;
}();

// An arena has one value of this type, so asteroids and enemy craft are never switched on
// together.
enum class Obstacles { None, Asteroids, EnemyCraft };

// Indexed by arena number less one: arenas 1 to 4 have no obstacles, 5 and 6 have asteroids, 7 to
// 9 have enemy craft. A new arena needs an entry here as well as a map text.
constexpr std::array<Obstacles, ArenaCount> kArenaObstacles{
    Obstacles::None,       Obstacles::None,       Obstacles::None,
    Obstacles::None,       Obstacles::Asteroids,  Obstacles::Asteroids,
    Obstacles::EnemyCraft, Obstacles::EnemyCraft, Obstacles::EnemyCraft};

// The pilot's plane and portrait; a pilot outside 1 to 10 flies plane 1.
void SetUpPlayer(Player& player, bool rightPlayer) {
    if (player.pilot < 1 || player.pilot > presentation::PlaneCount) player.pilot = 1;
    // Looked up only after the pilot number is corrected, because the size and both sprites depend
    // on it. SetUpRoundWorld later divides by the frame height stored here.
    const presentation::Size frame = presentation::PlaneFrameSize(player.pilot);
    player.planeSprite = presentation::PlaneSprite(player.pilot, rightPlayer);
    player.portraitSprite = presentation::PortraitSprite(player.pilot, rightPlayer);
    player.frameWidth = frame.width;
    player.frameHeight = frame.height;
}

}  // namespace

// A round number outside 1 to ArenaCount gets the spare empty map instead of reading past the
// table. The reference is to static data, so it stays valid after the call.
const std::array<std::uint8_t, ArenaMapSize>& ArenaMap(int r) {
    return kArenaBytes[(r >= 1 && r <= ArenaCount) ? static_cast<std::size_t>(r - 1) : ArenaCount];
}

// Resets the world for the round in game.round.roundNumber. The steps build on each other: the
// pilots give the frame sizes, those give the drawn plane widths, and the widths give the start
// and bullet positions. Blocks and obstacles follow from the round number alone.
void SetUpRoundWorld(core::Game& game) {
    RoundWorld& world = game.world;
    Player& left = world.left;
    Player& right = world.right;
    platform::Video& video = game.platform.video;
    const presentation::LayoutMetrics& layout = game.display.layout;
    const std::int32_t W = layout.ScreenWidth;
    const std::int32_t H = layout.ScreenHeight;
    const std::int32_t unit = layout.ArenaUnit;

    SetUpPlayer(left, false);
    SetUpPlayer(right, true);

    // The width keeps the frame's proportions at the drawn height. Multiplying first matters in
    // whole numbers: height 100 with a 64 x 48 frame gives 6400 / 48 = 133, while 64 / 48 first
    // would give 1 and a width of 100.
    const std::int32_t leftWidth = layout.PlaneHeight * left.frameWidth / left.frameHeight;
    const std::int32_t rightWidth = layout.PlaneHeight * right.frameWidth / right.frameHeight;
    left.x = unit / 2;
    left.y = layout.PlayfieldTop;
    // The drawn width is taken off so that the right plane keeps the same half unit to its screen
    // edge as the left plane does.
    right.x = W - rightWidth - unit / 2;
    right.y = layout.PlayfieldTop;

    for (Player* player : {&left, &right}) {
        // Bullet speed grows with the screen width, so a shot crosses any screen in about the same
        // number of moves: 1920 gives 20 and 3840 gives 40.
        player->bulletSpeed = W / 96;
        player->fireCooldown = FireCooldownFrames;
        player->speed = layout.PlaneSpeed;
        // Only the hits of the round are cleared. roundsWon is left alone here, since the match
        // result counts it over the rounds.
        player->roundHits = 0;
        player->intensity = FullIntensity;
        player->animationFrame = 0;
        player->bullets.clear();
        // The sheet shows frame 0 at its drawn size, as the record says.
        platform::ClipSprite(video, player->planeSprite, {0, 0, player->frameWidth, player->frameHeight});
        // The same formula as leftWidth and rightWidth above, so the drawn plane matches the
        // positions worked out from them. Change them together.
        platform::ZoomSprite(video, player->planeSprite,
                             layout.PlaneHeight * player->frameWidth / player->frameHeight,
                             layout.PlaneHeight);
    }
    left.portraitX = 0;
    right.portraitX = W - platform::SpriteWidth(video, right.portraitSprite);
    left.bulletSprite = LeftBulletSprite;
    right.bulletSprite = RightBulletSprite;
    // The left bullet ends flush with its plane's right edge: x 50, plane width 133 and bullet
    // width 20 give 163. The right bullet starts at its plane's left edge, so both leave from the
    // side facing the middle.
    left.bulletSpawnX = left.x + leftWidth - platform::SpriteWidth(video, LeftBulletSprite);
    right.bulletSpawnX = right.x;

    world.roundBackground = FirstRoundBackground + platform::RandomInt(game.platform.system, 5);

    const int r = game.round.roundNumber;
    const MapBytes& map = ArenaMap(r);
    for (int row = 0; row < GridRows; ++row) {
        for (int column = 0; column < GridColumns; ++column) {
            // The world stores blocks by column first, the map by row first, so the two indexes
            // swap places here.
            BlockCell& cell = world.blocks[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
            if (map[static_cast<std::size_t>(row * GridColumns + column)] == 1) {
                cell.sprite = BlockSprite;
                cell.hitPoints = BlockHitPoints;
                cell.alpha = FullIntensity;
                // Cells are half a unit apart. Halving after the multiplication keeps an odd unit
                // from adding up an error: with unit 135, column 15 lies at 2025 / 2 = 1012, while
                // 15 * 67 would give 1005.
                cell.x = layout.GridLeft + (column * unit) / 2;
                cell.y = layout.GridTop + (row * unit) / 2;
            } else {
                // Empty cells are written too, so no block of the previous round survives. Their x
                // and y keep old values and mean nothing.
                cell.hitPoints = 0;
                cell.sprite = -1;
                cell.alpha = 0;
            }
        }
    }

    // The same range check as in ArenaMap: a round number without an arena gets no obstacles
    // either.
    const Obstacles obstacles =
        (r >= 1 && r <= ArenaCount) ? kArenaObstacles[static_cast<std::size_t>(r - 1)] : Obstacles::None;
    world.asteroidsEnabled = obstacles == Obstacles::Asteroids ? 1 : 0;
    world.enemyCraftEnabled = obstacles == Obstacles::EnemyCraft ? 1 : 0;
    // Cleared in every arena, also in those without obstacles, so nothing is carried over from the
    // round before. An asteroid arena starts with the list empty.
    world.asteroids.clear();
    ClearRoundEffects(world.effects);
    world.enemyCraft.clear();

    if (world.enemyCraftEnabled == 1) {
        const std::int32_t cw = platform::SpriteWidth(video, EnemyCraftSprite);
        const std::int32_t ch = platform::SpriteHeight(video, EnemyCraftSprite);
        // The first craft starts centred on the bottom edge: on a 1920 wide screen a craft 100
        // wide gets x 960 - 50 = 910.
        world.enemyCraft.push_back({W / 2 - cw / 2, H - ch, 1});
        // Arena 7 has this single craft. Only 8 and 9 also reach this branch, and they get three.
        if (r != 7) {
            world.enemyCraft.push_back({layout.GridLeft + unit, layout.PlayfieldTop, 0});
            // Subtracting the craft's width puts its right edge 7 units from GridLeft. The 16
            // columns of half a unit span 8 units, so this craft and the one before it each start
            // one unit in from their end of the grid.
            world.enemyCraft.push_back({layout.GridLeft + 7 * unit - cw, (H - layout.PlayfieldTop) / 2, 0});
        }
    }
}

}  // namespace duel
