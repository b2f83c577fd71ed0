// The arena maps and the block grid they build, checked against their block counts and the grid formulas.
#include <gtest/gtest.h>

#include <numeric>

#include "presentation/catalogue.h"
#include "presentation/layout.h"
#include "simulation/arena.h"

namespace {

// The round's metrics at this screen size and the pilots' planes, without a display: the grid needs no
// sprite's shape.
simulation::RoundGeometry GeometryFor(int width, int height, const simulation::RoundWorld& world) {
    // The real layout code supplies the metrics, so the positions the tests expect follow from the
    // same formulas the program uses.
    const presentation::LayoutMetrics l = presentation::ComputeLayout(width, height);
    simulation::RoundGeometry g;
    g.screenWidth = l.ScreenWidth;
    g.screenHeight = l.ScreenHeight;
    g.arenaUnit = l.ArenaUnit;
    g.playfieldTop = l.PlayfieldTop;
    g.planeHeight = l.PlaneHeight;
    g.blockSize = l.BlockSize;
    g.gridLeft = l.GridLeft;
    g.gridTop = l.GridTop;
    g.planeSpeed = l.PlaneSpeed;
    for (int side : {simulation::LeftSide, simulation::RightSide}) {
        const simulation::Player& player = side == simulation::LeftSide ? world.left : world.right;
        // The pilot number goes through ValidPilot before any table lookup, because the last test
        // passes 0 and 11 here.
        const std::uint8_t pilot = simulation::ValidPilot(player.pilot);
        // A reference, so that the assignments below fill the entry inside g and not a copy.
        simulation::SideShapes& shapes = g.sides[static_cast<std::size_t>(side)];
        shapes.planeSprite = presentation::PlaneSprite(pilot, side == simulation::RightSide);
        shapes.portraitSprite = presentation::PortraitSprite(pilot, side == simulation::RightSide);
        shapes.frameWidth = presentation::PlaneFrameSize(pilot).width;
        shapes.frameHeight = presentation::PlaneFrameSize(pilot).height;
    }
    return g;
}

// The pilots must be set in sim.world before this call: GeometryFor reads them to pick the sprites
// and frame sizes. The round number selects the arena.
void SetUpArena(simulation::RoundSimulation& sim, int width, int height, int round) {
    simulation::SetUpRoundWorld(sim, GeometryFor(width, height, sim.world), round);
}

// Counts cells, not hit points: a full block holds 6, so adding hit points up would give six times
// the number of blocks.
int LiveBlocks(const simulation::RoundWorld& world) {
    int count = 0;
    for (const auto& column : world.blocks) {
        for (const simulation::BlockCell& cell : column) count += cell.hitPoints >= 1 ? 1 : 0;
    }
    return count;
}

TEST(ArenaMap, BlockCountsSymmetryAndObstaclesOfEveryArena) {
    struct Case {
        int arena;
        int blocks;
        bool asteroids;
        std::size_t craft;
    };
    const Case cases[] = {{1, 56, false, 0}, {2, 64, false, 0}, {3, 44, false, 0},
                          {4, 48, false, 0}, {5, 32, true, 0},  {6, 28, true, 0},
                          {7, 40, false, 1}, {8, 56, false, 3}, {9, 48, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arena);
        const auto& map = simulation::ArenaMap(c.arena);
        // A map cell is 1 for a block and 0 for none, so the sum is the number of blocks.
        EXPECT_EQ(std::accumulate(map.begin(), map.end(), 0), c.blocks);
        // Every arena is fair: each row reads the same from either player's side.
        for (int row = 0; row < 14; ++row) {
            for (int column = 0; column < 16; ++column) {
                // Column c is compared with column 15 - c of the same row: in row 1, column 3 is
                // cell 19 and its mirror, column 12, is cell 28.
                EXPECT_EQ(map[static_cast<std::size_t>(row * 16 + column)],
                          map[static_cast<std::size_t>(row * 16 + 15 - column)]);
            }
        }
        // A fresh simulation for each arena, so that no blocks or craft of the previous one can
        // count here.
        simulation::RoundSimulation game;
        SetUpArena(game, 1920, 1080, c.arena);
        EXPECT_EQ(LiveBlocks(game.world), c.blocks);
        EXPECT_EQ(game.world.asteroidsEnabled, c.asteroids ? 1 : 0);
        EXPECT_EQ(game.world.enemyCraftEnabled, c.craft > 0 ? 1 : 0);
        EXPECT_EQ(game.world.enemyCraft.size(), c.craft);
    }
    // 0 and 10 lie just outside the arenas 1 to 9 and must give a map without blocks. Begin and
    // end come from separate calls, so ArenaMap has to return a reference to the same map each
    // time.
    EXPECT_EQ(std::accumulate(simulation::ArenaMap(0).begin(), simulation::ArenaMap(0).end(), 0), 0);
    EXPECT_EQ(std::accumulate(simulation::ArenaMap(10).begin(), simulation::ArenaMap(10).end(), 0), 0);
}

TEST(ArenaMap, CellsOfTheMapsAsDrawn) {
    // Arena 4 row 8 ".......##......." and arena 9 row 1 "#..............#".
    const auto& four = simulation::ArenaMap(4);
    for (int column = 0; column < 16; ++column) {
        // Row 8 starts at cell 8 × 16 = 128, so its two blocks are cells 135 and 136.
        EXPECT_EQ(four[static_cast<std::size_t>(8 * 16 + column)], (column == 7 || column == 8) ? 1 : 0);
    }
    const auto& nine = simulation::ArenaMap(9);
    // Cell 16 is row 1, column 0; cell 17 is its neighbour to the right.
    EXPECT_EQ(nine[16], 1);
    EXPECT_EQ(nine[17], 0);
    EXPECT_EQ(nine[3 * 16 + 1], 1);
}

TEST(ArenaGrid, CornerBlocksAtEveryScreenSize) {
    struct Case {
        int width, height;
        int left, top;      // block (0, 0)
        int right, bottom;  // block (15, 13)
    };
    // Right and bottom: GridLeft + (15 × ArenaUnit) / 2 and GridTop + (13 × ArenaUnit) / 2.
    const Case cases[] = {{1024, 576, 240, 84, 240 + 510, 84 + 442},
                          {1280, 720, 300, 105, 300 + 637, 105 + 552},
                          {1920, 1080, 448, 156, 1408, 988},
                          {3840, 2160, 896, 312, 896 + 1920, 312 + 1664}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        simulation::RoundSimulation game;
        SetUpArena(game, c.width, c.height, 1);
        const simulation::BlockCell& first = game.world.blocks[0][0];
        // The built grid is indexed by column, then row, unlike the flat map with its row × 16 +
        // column.
        const simulation::BlockCell& last = game.world.blocks[15][13];
        EXPECT_EQ(first.x, c.left);
        EXPECT_EQ(first.y, c.top);
        // The product is halved last. At 1280 wide the unit is 85, and 15 × 85 / 2 gives 637;
        // halving first would give 15 × 42 = 630 and shift the block by 7 pixels.
        EXPECT_EQ(last.x, c.right);
        EXPECT_EQ(last.y, c.bottom);
        EXPECT_EQ(last.sprite, 58);
        EXPECT_EQ(last.hitPoints, 6);
        EXPECT_EQ(last.alpha, 255);
        // A cell without a block still exists in the grid, marked by sprite -1 and no hit points.
        const simulation::BlockCell& empty = game.world.blocks[1][1];
        EXPECT_EQ(empty.sprite, -1);
        EXPECT_EQ(empty.hitPoints, 0);
        // Whole-number division: 1024 / 96 gives 10 and 1280 / 96 gives 13.
        EXPECT_EQ(game.world.left.bulletSpeed, c.width / 96);
    }
}

TEST(ArenaGrid, RoundsAndPilotsOutOfRangeBuildASafeWorld) {
    simulation::RoundSimulation game;
    // Both pilots are set before the set-up, which reads them; 0 and 11 are the nearest values out
    // of range.
    game.world.left.pilot = 0;
    game.world.right.pilot = 11;
    // Round 12 is past the last arena, so the grid stays empty and neither asteroids nor craft are
    // switched on.
    SetUpArena(game, 1920, 1080, 12);
    EXPECT_EQ(LiveBlocks(game.world), 0);
    EXPECT_EQ(game.world.asteroidsEnabled, 0);
    EXPECT_EQ(game.world.enemyCraftEnabled, 0);
    EXPECT_EQ(game.world.left.planeSprite, 5);
    EXPECT_EQ(game.world.right.planeSprite, 6);
    // Measured back from the right edge of the screen: 1920 - 118 - 64 = 1738.
    EXPECT_EQ(game.world.right.x, 1920 - 118 - 64);
}

}  // namespace
