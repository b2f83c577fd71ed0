// A round fought in the 1920 x 1080 layout's geometry, as both machines of an online match fight it, drawn
// in windows of other sizes: everything where a round fought in the window's own layout draws it, at the
// sizes the window draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/round_flow.h"
#include "core/screen_state.h"
#include "duel/round_geometry.h"
#include "duel/round_world.h"
#include "harness.h"
#include "simulation/arena.h"

namespace {

struct WindowCase {
    int resolution;  // the preferences' "Resolution"
    int width;
    int height;
};

class OnlineViewTest : public ::testing::TestWithParam<WindowCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(harness::BuiltContentAvailable());
        folder_.InstallBuiltContent();
        folder_.WritePreferences(folder_.Program(), "Language = en_GB\r\nGameScreen = 1\r\nResolution = " +
                                                        std::to_string(GetParam().resolution) +
                                                        "\r\nMusic = 0\r\n");
        run_ = std::make_unique<harness::Run>(folder_);
        ASSERT_TRUE(run_->Start());
        ASSERT_EQ(Game().display.layout.ScreenWidth, GetParam().width);
        ASSERT_EQ(Game().display.layout.ScreenHeight, GetParam().height);
        Game().sim.world.left.pilot = 3;  // two planes of different widths
        Game().sim.world.right.pilot = 4;
        start_ = Game().sim.random;
    }

    core::Game& Game() { return run_->Game(); }
    platform::Video& Video() { return Game().platform.video; }

    // Round r started in `geometry` as the briefing's Enter or an online match starts it, from the same
    // random numbers each time.
    void Arena(const simulation::RoundGeometry& geometry, int r) {
        Game().sim.random = start_;
        Game().round.roundNumber = r;
        Game().loop.screenState = core::BriefingScreen;
        duel::PrepareRoundSprites(Video(), Game().display.layout, Game().sim.world);
        core::StartRoundIn(Game(), geometry, platform::Milliseconds(Game().platform.system));
    }
    simulation::RoundGeometry WindowGeometry() {
        return duel::MakeRoundGeometry(Video(), Game().display.layout, Game().sim.world);
    }
    simulation::RoundGeometry OnlineGeometry() {
        return duel::MakeRoundGeometry(Video(), presentation::ComputeLayout(1920, 1080), Game().sim.world);
    }

    // The draws of one frame of the program.
    std::vector<platform::DrawRecord> Drawn() {
        EXPECT_TRUE(run_->Frame());
        return run_->LastFrameDraws();
    }

    // Both planes against the bottom of the playfield.
    void PlanesDown(const simulation::RoundGeometry& geometry) {
        for (duel::Player* player : {&Game().sim.world.left, &Game().sim.world.right})
            player->y = geometry.screenHeight - geometry.planeHeight;
    }

    harness::ProgramFolder folder_;
    std::unique_ptr<harness::Run> run_;
    simulation::Random start_;
};

// Two frames alike but for where things stand: the same sprites in the same order at the same sizes, each
// within a pixel of the other, and the blocks exactly where the window's own grid has them.
void ExpectAlike(const std::vector<platform::DrawRecord>& online,
                 const std::vector<platform::DrawRecord>& local, int width, int height) {
    ASSERT_EQ(online.size(), local.size());
    for (std::size_t i = 0; i < online.size(); ++i) {
        const platform::DrawRecord& a = online[i];
        const platform::DrawRecord& b = local[i];
        SCOPED_TRACE("draw " + std::to_string(i) + ", sprite " + std::to_string(b.sprite));
        EXPECT_EQ(a.sprite, b.sprite);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
        const int slack = b.sprite == simulation::BlockSprite ? 0 : 1;
        EXPECT_LE(std::abs(a.x - b.x), slack) << a.x << " against " << b.x;
        EXPECT_LE(std::abs(a.y - b.y), slack) << a.y << " against " << b.y;
        // Nothing of the scene leaves the window (the right plane did, drawn without scaling).
        EXPECT_GE(a.x, 0);
        EXPECT_LE(a.x + a.width, width);
        EXPECT_LE(a.y + a.height, height);
    }
}

TEST_P(OnlineViewTest, TheSceneStandsWhereTheWindowsOwnRoundHasIt) {
    const WindowCase window = GetParam();
    for (int arena : {1, 4, 8}) {
        SCOPED_TRACE("arena " + std::to_string(arena));
        Arena(WindowGeometry(), arena);
        const std::vector<platform::DrawRecord> local = Drawn();
        Arena(WindowGeometry(), arena);
        PlanesDown(Game().geometry);
        const std::vector<platform::DrawRecord> localDown = Drawn();

        Arena(OnlineGeometry(), arena);
        ASSERT_EQ(Game().geometry.screenWidth, 1920);
        ExpectAlike(Drawn(), local, window.width, window.height);
        Arena(OnlineGeometry(), arena);
        PlanesDown(Game().geometry);
        ExpectAlike(Drawn(), localDown, window.width, window.height);
    }
}

// Shots and obstacles move freely: each is drawn with its middle where the round has it, in scale.
TEST_P(OnlineViewTest, ShotsAndObstaclesKeepTheirPlaceInScale) {
    const WindowCase window = GetParam();
    Arena(OnlineGeometry(), 1);
    duel::RoundWorld& world = Game().sim.world;
    const simulation::RoundGeometry& geometry = Game().geometry;
    world.left.bullets = {{0, 300}, {955, 600}, {1900, 1060}, {-10, 700}};
    world.right.bullets = {{1920 - geometry.sides[1].bullet.width, 200}};
    world.asteroidsEnabled = 1;
    world.asteroids = {{40, 900}, {1700, 1000}};
    world.enemyCraftEnabled = 1;
    world.enemyCraft = {{900, 150, 0}};
    struct Expected {
        int sprite;
        simulation::SpriteShape shape;
        std::vector<presentation::Point> at;
    };
    const std::vector<Expected> expected = {
        {simulation::LeftBulletSprite,
         geometry.sides[0].bullet,
         {{0, 300}, {955, 600}, {1900, 1060}, {-10, 700}}},
        {simulation::RightBulletSprite,
         geometry.sides[1].bullet,
         {{1920 - geometry.sides[1].bullet.width, 200}}},
        {simulation::AsteroidSprite, geometry.asteroid, {{40, 900}, {1700, 1000}}},
        {simulation::EnemyCraftSprite, geometry.craft, {{900, 150}}},
    };
    const std::vector<platform::DrawRecord> drawn = Drawn();
    for (const Expected& kind : expected) {
        std::vector<platform::DrawRecord> ofKind;
        for (const platform::DrawRecord& draw : drawn)
            if (draw.sprite == kind.sprite) ofKind.push_back(draw);
        ASSERT_EQ(ofKind.size(), kind.at.size()) << "sprite " << kind.sprite;
        for (std::size_t i = 0; i < ofKind.size(); ++i) {
            SCOPED_TRACE("sprite " + std::to_string(kind.sprite) + ", " + std::to_string(i));
            const double middleX = (kind.at[i].x + kind.shape.width / 2.0) * window.width / 1920.0;
            const double middleY = (kind.at[i].y + kind.shape.height / 2.0) * window.height / 1080.0;
            EXPECT_NEAR(ofKind[i].x + ofKind[i].width / 2.0, middleX, 1.5);
            EXPECT_NEAR(ofKind[i].y + ofKind[i].height / 2.0, middleY, 1.5);
        }
    }
    // A shot at the right edge ends at the window's edge.
    const auto right = std::find_if(drawn.begin(), drawn.end(), [](const platform::DrawRecord& draw) {
        return draw.sprite == simulation::RightBulletSprite;
    });
    ASSERT_NE(right, drawn.end());
    EXPECT_EQ(right->x + right->width, window.width);
}

INSTANTIATE_TEST_SUITE_P(Windows, OnlineViewTest,
                         ::testing::Values(WindowCase{0, 1024, 576}, WindowCase{1, 1280, 720},
                                           WindowCase{2, 1366, 768}, WindowCase{9, 3840, 2160}),
                         [](const ::testing::TestParamInfo<WindowCase>& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

}  // namespace
