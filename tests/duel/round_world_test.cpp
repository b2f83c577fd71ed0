// Frames of the round world on the real program: its sprites, masks, draw list and scripted random numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/screen_state.h"
#include "duel/round.h"
#include "duel/round_geometry.h"
#include "duel/round_world.h"
#include "harness.h"
#include "simulation/arena.h"

namespace {

class RoundWorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(harness::BuiltContentAvailable());
        folder_.InstallBuiltContent();
        folder_.WritePreferences(folder_.Program(),
                                 "Language = en_GB\r\nGameScreen = 1\r\nResolution = 4\r\nMusic = 0\r\n");
        run_ = std::make_unique<harness::Run>(folder_);
        ASSERT_TRUE(run_->Start());
        ASSERT_EQ(Layout().ScreenWidth, 1920);
    }

    core::Game& Game() { return run_->Game(); }
    duel::RoundWorld& World() { return Game().sim.world; }
    platform::Video& Video() { return Game().platform.video; }
    const presentation::LayoutMetrics& Layout() { return Game().display.layout; }

    // Sets arena r up with the given pilots and puts the round on screen, running.
    void Arena(int r, int leftPilot = 1, int rightPilot = 1) {
        World().left.pilot = static_cast<std::uint8_t>(leftPilot);
        World().right.pilot = static_cast<std::uint8_t>(rightPilot);
        harness::SetUpArena(Game(), r);
    }

    // Frames of the world without controls: each steps the rules, shows what they did and draws the scene.
    void Update(int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) {
            harness::StepRound(Game());
            duel::DrawRoundWorld(Game().platform.video, Game().display.layout, Game().sim, &Game().effects);
        }
    }

    // A left bullet placed so that its middle lies on the point.
    duel::Bullet LeftBulletAt(int x, int y) {
        return {x - platform::SpriteWidth(Video(), 45) / 2, y - platform::SpriteHeight(Video(), 45) / 2};
    }

    harness::ProgramFolder folder_;
    std::unique_ptr<harness::Run> run_;
};

TEST_F(RoundWorldTest, PlanesPortraitsAndSpawnPointsAtFullHd) {
    simulation::Random next = Game().sim.random;
    Arena(1);
    const duel::Player& left = World().left;
    const duel::Player& right = World().right;
    EXPECT_EQ(left.planeSprite, 5);
    EXPECT_EQ(right.planeSprite, 6);
    EXPECT_EQ(left.portraitSprite, 25);
    EXPECT_EQ(right.portraitSprite, 26);
    EXPECT_EQ(platform::SpriteWidth(Video(), 5), 118);
    EXPECT_EQ(platform::SpriteHeight(Video(), 6), 128);
    EXPECT_EQ(left.x, 64);
    EXPECT_EQ(right.x, 1738);
    EXPECT_EQ(left.y, 128);
    EXPECT_EQ(right.y, 128);
    EXPECT_EQ(right.portraitX, 1920 - 128);
    EXPECT_EQ(left.bulletSpawnX, 64 + 118 - platform::SpriteWidth(Video(), 45));
    EXPECT_EQ(right.bulletSpawnX, 1738);
    EXPECT_EQ(left.fireCooldown, 10);
    EXPECT_EQ(left.speed, 13.5);
    EXPECT_EQ(World().roundBackground, 48 + simulation::DrawRandom(next, 5));  // the round's first draw

    // Pilot 4 on the right: plane sheet 12, portrait 32, 128 × 315 / 211 = 191 wide.
    Arena(2, 3, 4);
    EXPECT_EQ(World().left.planeSprite, 9);
    EXPECT_EQ(World().right.planeSprite, 12);
    EXPECT_EQ(World().right.portraitSprite, 32);
    EXPECT_EQ(World().right.x, 1920 - 191 - 64);
    EXPECT_EQ(platform::SpriteWidth(Video(), 12), 191);
}

TEST_F(RoundWorldTest, PlanesAnimateTogetherEveryFifthFrame) {
    Arena(1, 1, 7);
    World().left.animationDelay = 0;
    World().right.animationDelay = 0;
    Update();
    EXPECT_EQ(World().left.animationFrame, 1);
    EXPECT_EQ(World().right.animationFrame, 1);
    EXPECT_EQ(platform::SpriteShownRect(Video(), 18).x, 228);
    EXPECT_EQ(platform::SpriteWidth(Video(), 18), 128 * 228 / 186);
    Update(4);
    EXPECT_EQ(World().left.animationFrame, 1);
    Update();
    EXPECT_EQ(World().left.animationFrame, 2);
    Update(5 * 12);
    EXPECT_EQ(World().left.animationFrame, 0);  // 13 wraps to 0
    EXPECT_EQ(platform::SpriteShownRect(Video(), 5).x, 0);
}

TEST_F(RoundWorldTest, BulletsCrossTheScreenAndLeaveIt) {
    Arena(1);
    // Rows free of blocks and planes: y 600 and x outside the grid.
    World().left.bullets = {{1900, 600}, {1920, 600}, {1921, 600}};
    World().right.bullets = {{0, 600}, {-1, 600}, {5, 600}};
    Update();
    ASSERT_EQ(World().left.bullets.size(), 2u);
    EXPECT_EQ(World().left.bullets[0].x, 1920);
    EXPECT_EQ(World().left.bullets[1].x, 1940);  // x equal to W moves once more
    ASSERT_EQ(World().right.bullets.size(), 2u);
    EXPECT_EQ(World().right.bullets[0].x, -20);
    EXPECT_EQ(World().right.bullets[1].x, -15);
    Update();
    ASSERT_EQ(World().left.bullets.size(), 1u);
    EXPECT_EQ(World().left.bullets[0].x, 1940);
    EXPECT_TRUE(World().right.bullets.empty());
    Update();
    EXPECT_TRUE(World().left.bullets.empty());
}

TEST_F(RoundWorldTest, HitsOnPlanesScoreAndFlashOnce) {
    Arena(1);
    duel::Player& left = World().left;
    duel::Player& right = World().right;
    const int middleX = right.x + 59;
    const int middleY = right.y + 64;
    ASSERT_TRUE(platform::SpriteMaskSolid(Video(), right.planeSprite, 59, 64));
    left.bullets = {LeftBulletAt(middleX, middleY), {900, 40}, LeftBulletAt(middleX, middleY + 2)};
    // A right bullet over its own plane and one over the left bullets: neither hits.
    right.bullets = {{right.x + 20, middleY}, {middleX, middleY}};
    Update();
    EXPECT_EQ(left.roundHits, 2);
    EXPECT_EQ(right.roundHits, 0);
    EXPECT_EQ(right.intensity, 128);
    EXPECT_EQ(left.intensity, 255);
    ASSERT_EQ(left.bullets.size(), 1u);
    EXPECT_EQ(left.bullets[0].x, 920);
    EXPECT_EQ(right.bullets.size(), 2u);

    // The flash shows in the next drawn frame only.
    run_->Frame();
    const auto& draws = run_->LastFrameDraws();
    const auto plane = std::find_if(draws.begin(), draws.end(), [&](const platform::DrawRecord& d) {
        return d.sprite == right.planeSprite;
    });
    ASSERT_NE(plane, draws.end());
    EXPECT_EQ(plane->intensity, 128);
    EXPECT_EQ(right.intensity, 255);  // the update of that frame ran after the drawing
}

TEST_F(RoundWorldTest, APlaneHitComesBeforeABlockHit) {
    Arena(1);
    duel::Player& right = World().right;
    duel::BlockCell& block = World().blocks[0][0];
    block.x = right.x + 30;
    block.y = right.y + 32;
    const duel::Bullet bullet = LeftBulletAt(right.x + 59, right.y + 64);
    ASSERT_TRUE(platform::PixelCollision(Video(), 58, block.x, block.y, 45, bullet.x, bullet.y));
    World().left.bullets = {bullet};
    Update();
    EXPECT_EQ(World().left.roundHits, 1);
    EXPECT_EQ(block.hitPoints, 6);
    EXPECT_EQ(block.alpha, 255);
}

TEST_F(RoundWorldTest, ABlockFadesWithEveryHitAndVanishesAfterSix) {
    Arena(1);
    duel::BlockCell& block = World().blocks[0][5];  // column 0, alone in its row
    const int expected[] = {213, 171, 129, 87, 45, 0};
    for (int hit = 0; hit < 6; ++hit) {
        World().left.bullets = {LeftBulletAt(block.x + 32, block.y + 32)};
        Update();
        EXPECT_TRUE(World().left.bullets.empty());
        EXPECT_EQ(block.hitPoints, 5 - hit);
        EXPECT_EQ(block.alpha, expected[hit]);
    }
    // Gone: a bullet passes, and the block is no longer drawn.
    World().left.bullets = {LeftBulletAt(block.x + 32, block.y + 32)};
    Update();
    EXPECT_EQ(World().left.bullets.size(), 1u);
    run_->Frame();
    int blocks = 0;
    for (const auto& draw : run_->LastFrameDraws()) blocks += draw.sprite == 58 ? 1 : 0;
    EXPECT_EQ(blocks, 55);
}

TEST_F(RoundWorldTest, TwoBulletsOnOneBlockTakeTwoPointsAndABulletDamagesOneBlock) {
    Arena(1);
    duel::BlockCell& block = World().blocks[0][5];
    World().right.bullets = {{block.x + 10, block.y + 20}, {block.x + 10, block.y + 30}};
    Update();
    EXPECT_TRUE(World().right.bullets.empty());
    EXPECT_EQ(block.hitPoints, 4);

    // Across the seam of column 0, rows 6 and 7: only row 6 is hit.
    duel::BlockCell& upper = World().blocks[0][6];
    duel::BlockCell& lower = World().blocks[0][7];
    const duel::Bullet seam = LeftBulletAt(upper.x + 32, lower.y);
    ASSERT_TRUE(platform::PixelCollision(Video(), 58, upper.x, upper.y, 45, seam.x, seam.y));
    ASSERT_TRUE(platform::PixelCollision(Video(), 58, lower.x, lower.y, 45, seam.x, seam.y));
    World().left.bullets = {seam};
    Update();
    EXPECT_EQ(upper.hitPoints, 5);
    EXPECT_EQ(lower.hitPoints, 6);

    // Across the seam of columns 0 and 1 in row 0: only column 0 is hit.
    duel::BlockCell& first = World().blocks[0][0];
    duel::BlockCell& second = World().blocks[1][0];
    const duel::Bullet across = LeftBulletAt(second.x, first.y + 32);
    ASSERT_TRUE(platform::PixelCollision(Video(), 58, second.x, second.y, 45, across.x, across.y));
    World().left.bullets = {across};
    Update();
    EXPECT_EQ(first.hitPoints, 5);
    EXPECT_EQ(second.hitPoints, 6);
}

TEST_F(RoundWorldTest, AsteroidsRiseEvery120FramesAndSwallowShots) {
    Arena(5);
    World().asteroidCountdown = 1;
    simulation::Random next = Game().sim.random;
    const int lane = simulation::DrawRandom(next, 2);  // 0 left of the centre, 1 the centre, 2 right of it
    Update();
    ASSERT_EQ(World().asteroids.size(), 1u);
    const int aw = platform::SpriteWidth(Video(), 204);
    EXPECT_EQ(World().asteroids[0].x, 960 - aw / 2 + (lane - 1) * Layout().ArenaUnit);
    EXPECT_EQ(World().asteroids[0].y, 1080 - 3);
    EXPECT_EQ(World().asteroidCountdown, 120);

    // A shot into it vanishes, scores nothing and leaves the asteroid as it was.
    const duel::Asteroid rock = World().asteroids[0];
    World().asteroids[0].y = 500;
    World().left.bullets = {LeftBulletAt(rock.x + aw / 2, 500 + 64 - 2)};
    World().right.bullets = {{rock.x + aw / 2, 500 + 64 - 2}};
    Update();
    EXPECT_TRUE(World().left.bullets.empty());
    EXPECT_TRUE(World().right.bullets.empty());
    EXPECT_EQ(World().left.roundHits, 0);
    EXPECT_EQ(World().asteroids[0].y, 498);

    // The next asteroid after 120 frames in the lane of the next draw; the first leaves once above
    // -ArenaUnit.
    World().asteroids[0].y = -125;
    Update(1);
    EXPECT_EQ(World().asteroids[0].y, -127);
    Update(1);
    EXPECT_TRUE(World().asteroids.empty());
    next = Game().sim.random;
    const int nextLane = simulation::DrawRandom(next, 2);
    Update(117);
    ASSERT_EQ(World().asteroids.size(), 1u);
    EXPECT_EQ(World().asteroids[0].x, 960 - aw / 2 + (nextLane - 1) * 128);
}

TEST_F(RoundWorldTest, TheAsteroidCountdownCarriesOverRounds) {
    Arena(6);
    World().asteroidCountdown = 7;
    Arena(6);
    EXPECT_EQ(World().asteroidCountdown, 7);
    Update(6);
    EXPECT_TRUE(World().asteroids.empty());
    Update();
    EXPECT_EQ(World().asteroids.size(), 1u);
    Arena(1);
    EXPECT_TRUE(World().asteroids.empty());
    Update(200);
    EXPECT_EQ(World().asteroidCountdown, 120);  // counts only in arenas with asteroids
}

TEST_F(RoundWorldTest, EnemyCraftPatrolAndSwallowShots) {
    Arena(8);
    const int cw = platform::SpriteWidth(Video(), 203);
    ASSERT_EQ(platform::SpriteHeight(Video(), 203), 128);
    ASSERT_EQ(World().enemyCraft.size(), 3u);
    EXPECT_EQ(World().enemyCraft[0].x, 960 - cw / 2);
    EXPECT_EQ(World().enemyCraft[0].y, 952);
    EXPECT_EQ(World().enemyCraft[0].movingUp, 1);
    EXPECT_EQ(World().enemyCraft[1].x, 448 + 128);
    EXPECT_EQ(World().enemyCraft[1].y, 128);
    EXPECT_EQ(World().enemyCraft[1].movingUp, 0);
    EXPECT_EQ(World().enemyCraft[2].x, 448 + 7 * 128 - cw);
    EXPECT_EQ(World().enemyCraft[2].y, (1080 - 128) / 2);

    // The centre craft turns below PlayfieldTop (at 126) and again above H - 128 (at 954).
    Update(412);
    EXPECT_EQ(World().enemyCraft[0].y, 128);
    EXPECT_EQ(World().enemyCraft[0].movingUp, 1);
    Update();
    EXPECT_EQ(World().enemyCraft[0].y, 126);
    EXPECT_EQ(World().enemyCraft[0].movingUp, 0);
    Update(414);
    EXPECT_EQ(World().enemyCraft[0].y, 954);
    EXPECT_EQ(World().enemyCraft[0].movingUp, 1);

    const duel::EnemyCraft craft = World().enemyCraft[0];
    World().right.bullets = {{craft.x + cw / 2, craft.y - 2 + 64}};
    Update();
    EXPECT_TRUE(World().right.bullets.empty());
    EXPECT_EQ(World().right.roundHits, 0);
    EXPECT_EQ(World().enemyCraft[0].y, craft.y - 2);
}

TEST_F(RoundWorldTest, TheRoundSceneIsDrawnBackToFrontAndFrozenOutsidePlay) {
    Arena(5, 1, 2);
    World().roundBackground = 53;
    World().asteroidCountdown = 1;
    World().left.bullets = {{900, 40}};
    World().right.bullets = {{1000, 40}};
    run_->Frame();  // draws, then the update spawns the asteroid and moves the bullets
    run_->Frame();
    std::vector<int> sprites;
    for (const auto& draw : run_->LastFrameDraws()) {
        if (sprites.empty() || sprites.back() != draw.sprite || draw.sprite != 58)
            sprites.push_back(draw.sprite);
    }
    std::vector<int> expected{53};
    for (int sprite : {54, 55}) {
        if (platform::SpriteExists(Video(), sprite)) expected.push_back(sprite);
    }
    expected.insert(expected.end(), {25, 28, 58, 45, 46, 5, 8, 204});
    if (platform::SpriteExists(Video(), 57)) expected.push_back(57);
    EXPECT_EQ(sprites, expected);
    const auto& draws = run_->LastFrameDraws();
    EXPECT_EQ(draws.front().mode, platform::DrawMode::Opaque);
    EXPECT_EQ(std::count_if(draws.begin(), draws.end(), [](const auto& d) { return d.sprite == 58; }), 32);
    const auto bullet =
        std::find_if(draws.begin(), draws.end(), [](const auto& d) { return d.sprite == 45; });
    EXPECT_EQ(bullet->x, 920);
    EXPECT_EQ(bullet->mode, platform::DrawMode::Transparent);

    // Paused: the scene under the shade, and nothing moves.
    Game().loop.screenState = core::RoundPaused;
    run_->Frame();
    run_->Frame();
    EXPECT_EQ(World().left.bullets[0].x, 940);
    const auto& paused = run_->LastFrameDraws();
    const auto shade =
        std::find_if(paused.begin(), paused.end(), [](const auto& d) { return d.sprite == 2; });
    ASSERT_NE(shade, paused.end());
    EXPECT_EQ(shade->intensity, 128);
    EXPECT_EQ(paused.front().sprite, 53);

    // Playing but no longer running (the round has ended): frozen as well.
    Game().loop.screenState = core::RoundPlaying;
    Game().sim.clock.roundRunning = 0;
    run_->Frame();
    EXPECT_EQ(World().left.bullets[0].x, 940);
}

}  // namespace
