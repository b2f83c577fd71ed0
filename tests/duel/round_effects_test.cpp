// The round's effects on the real program: sparks and "+1" on a hit, debris on a block's break, a puff on a
// swallowed shot, each gone after its time, drawn after the round scene and the same in every run; the
// clock's glow in the last seconds and the right plane's mark when both fly the same plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/frame_loop.h"
#include "core/navigation.h"
#include "core/round_flow.h"
#include "core/screen_state.h"
#include "duel/round_effects.h"
#include "duel/round_world.h"
#include "round_fixture.h"

namespace {

using duel::Effect;
using duel::EffectKind;

constexpr int kRightControl = 157;  // the right player's fire key

class RoundEffects : public duel_test::RoundFixture {
  protected:
    const std::vector<Effect>& Effects() { return Game().effects.effects; }
    int Count(EffectKind kind) {
        return static_cast<int>(std::count_if(Effects().begin(), Effects().end(),
                                              [kind](const Effect& e) { return e.kind == kind; }));
    }
    int Drawn(int sprite) {
        const auto& draws = run_->LastFrameDraws();
        return static_cast<int>(
            std::count_if(draws.begin(), draws.end(),
                          [sprite](const platform::DrawRecord& d) { return d.sprite == sprite; }));
    }
    // Every effect is drawn after the clock box, the round scene's last draw.
    void ExpectEffectsAfterTheScene() {
        const auto& draws = run_->LastFrameDraws();
        const auto clock = std::find_if(draws.begin(), draws.end(), [](const platform::DrawRecord& d) {
            return d.sprite == duel::ClockSprite;
        });
        ASSERT_NE(clock, draws.end());
        for (auto d = draws.begin(); d != draws.end(); ++d) {
            if (d->sprite >= duel::SparkSprite) {
                EXPECT_GT(d, clock) << "sprite " << d->sprite;
            }
        }
        for (auto d = std::next(clock); d != draws.end(); ++d) EXPECT_GE(d->sprite, duel::SparkSprite);
    }
    // A left shot just in front of the right plane's middle.
    void ShotAtTheRightPlane() {
        Left().bullets.push_back({Right().x - Layout().ArenaUnit / 8,
                                  Right().y + Layout().ArenaUnit / 2 - Layout().BulletHeight / 2});
    }
};

TEST_F(RoundEffects, AHitOnAPlaneShowsSparksAndPlusOneAndBothGoInTime) {
    Begin(60000, 2);
    PlayFrame();
    ASSERT_TRUE(Effects().empty());
    ShotAtTheRightPlane();
    PlayFrame();
    ASSERT_EQ(Left().roundHits, 1);  // the rule is as before
    EXPECT_EQ(Count(EffectKind::Sparks), 1);
    ASSERT_EQ(Count(EffectKind::ScorePop), 1);
    PlayFrame();
    EXPECT_EQ(Drawn(duel::SparkSprite), 1);
    EXPECT_EQ(Drawn(duel::ScorePopSprite), 1);
    ExpectEffectsAfterTheScene();
    // The "+1" starts under the left counter and rises.
    const Effect pop = *std::find_if(Effects().begin(), Effects().end(),
                                     [](const Effect& e) { return e.kind == EffectKind::ScorePop; });
    EXPECT_LT(pop.x / 64, Layout().LeftScoreBox.x + Layout().ScoreBoxWidth);
    EXPECT_GT(pop.y / 64, Layout().LeftScoreBox.y + Layout().ScoreBoxHeight);
    EXPECT_LT(pop.vy, 0);
    // Sparks for a quarter of a second, the "+1" for three quarters; both were drawn from the hit's next
    // frame on, and that frame was the second update since.
    for (int frame = 2; frame < duel::SparkLife; ++frame) PlayFrame();
    EXPECT_EQ(Count(EffectKind::Sparks), 1);
    PlayFrame();
    EXPECT_EQ(Count(EffectKind::Sparks), 0);
    EXPECT_EQ(Drawn(duel::SparkSprite), 1);  // drawn before this frame's update let it go
    PlayFrame();
    EXPECT_EQ(Drawn(duel::SparkSprite), 0);
    for (int frame = duel::SparkLife + 2; frame <= duel::ScorePopLife; ++frame) PlayFrame();
    EXPECT_TRUE(Effects().empty());
}

// Hits that come while a side's pop is shown grow it into one "+N" drawn afresh from its start, one pop
// per side; once it has gone, the next hit starts at "+1" again.
TEST_F(RoundEffects, HitsInQuickSuccessionGrowOnePopPerSide) {
    Begin(60000, 2);
    PlayFrame();
    const auto pop = [&](int side) {
        const auto found = std::find_if(Effects().begin(), Effects().end(), [side](const Effect& e) {
            return e.kind == EffectKind::ScorePop && e.variant == side;
        });
        EXPECT_NE(found, Effects().end()) << "side " << side;
        return found == Effects().end() ? Effect{} : *found;
    };
    // The text drawn into a pop's sprite (the outline draws it several times, the same each).
    const auto shows = [&](int sprite) {
        const std::string text = platform::SpriteText(Video(), sprite);
        return text.substr(0, text.find('\n'));
    };
    ShotAtTheRightPlane();
    PlayFrame();
    ASSERT_EQ(Left().roundHits, 1);
    const Effect first = pop(duel::LeftSide);
    const std::int32_t firstWidth = platform::SpriteWidth(Video(), duel::ScorePopSprite);
    EXPECT_EQ(shows(duel::ScorePopSprite), "+1");
    for (int frame = 0; frame < duel::ScorePopLife / 2; ++frame) PlayFrame();
    ShotAtTheRightPlane();
    PlayFrame();
    ASSERT_EQ(Left().roundHits, 2);
    ASSERT_EQ(Count(EffectKind::ScorePop), 1);
    const Effect grown = pop(duel::LeftSide);
    EXPECT_EQ(grown.count, 2);
    EXPECT_EQ(grown.age, first.age);  // from its start again, as high and as opaque as a new pop
    EXPECT_EQ(grown.y, first.y);
    EXPECT_EQ(shows(duel::ScorePopSprite), "+2");
    // Ending at the counter's digits like the "+1" (the place kept is that end; the drawing takes the
    // width off), the wider "+2" starts further left.
    const std::int32_t grownWidth = platform::SpriteWidth(Video(), duel::ScorePopSprite);
    EXPECT_GT(grownWidth, firstWidth);
    EXPECT_EQ(grown.x, first.x);
    EXPECT_EQ(grown.x / 64,
              Layout().LeftScoreBox.x + Layout().ScoreBoxWidth - Layout().ScoreBoxWidth * 60 / 512);
    // The other side's hit has a pop of its own.
    const std::int32_t leftWidth = platform::SpriteWidth(Video(), Left().planeSprite);
    Right().bullets.push_back({Left().x + leftWidth / 2, Left().y + Layout().ArenaUnit / 2});
    PlayFrame();
    ASSERT_EQ(Right().roundHits, 1);
    EXPECT_EQ(Count(EffectKind::ScorePop), 2);
    EXPECT_EQ(pop(duel::RightSide).count, 1);
    EXPECT_EQ(pop(duel::LeftSide).count, 2);
    EXPECT_EQ(shows(duel::RightScorePopSprite), "+1");
    PlayFrame();
    EXPECT_EQ(Drawn(duel::ScorePopSprite), 1);
    EXPECT_EQ(Drawn(duel::RightScorePopSprite), 1);
    for (int frame = 0; frame < duel::ScorePopLife; ++frame) PlayFrame();
    EXPECT_EQ(Count(EffectKind::ScorePop), 0);
    ShotAtTheRightPlane();
    PlayFrame();
    EXPECT_EQ(pop(duel::LeftSide).count, 1);
    EXPECT_EQ(shows(duel::ScorePopSprite), "+1");
}

TEST_F(RoundEffects, ABlockBreaksIntoDebrisOnlyOnItsLastHitPoint) {
    Begin(60000, 1);
    duel::BlockCell& worn = Game().sim.world.blocks[15][5];
    duel::BlockCell& fresh = Game().sim.world.blocks[15][7];
    ASSERT_EQ(fresh.hitPoints, duel::BlockHitPoints);
    worn.hitPoints = 1;
    const int quarter = Layout().ArenaUnit / 4;
    Right().bullets.push_back({worn.x + Layout().ArenaUnit / 2 + 1, worn.y + quarter});
    Right().bullets.push_back({fresh.x + Layout().ArenaUnit / 2 + 1, fresh.y + quarter});
    for (int frame = 0; frame < 3 && !Right().bullets.empty(); ++frame) PlayFrame();
    ASSERT_TRUE(Right().bullets.empty());
    EXPECT_EQ(worn.hitPoints, 0);
    EXPECT_EQ(fresh.hitPoints, duel::BlockHitPoints - 1);
    ASSERT_EQ(Count(EffectKind::Debris), duel::DebrisPieces);
    PlayFrame();
    EXPECT_EQ(Drawn(duel::DebrisSprite), duel::DebrisPieces);
    ExpectEffectsAfterTheScene();
    // The pieces fall: each one lower after a while than where it was thrown up.
    const std::vector<Effect> thrown = Effects();
    for (int frame = 0; frame < 30; ++frame) PlayFrame();
    ASSERT_EQ(Effects().size(), thrown.size());
    for (std::size_t i = 0; i < thrown.size(); ++i) EXPECT_GT(Effects()[i].y, thrown[i].y) << i;
    for (int frame = 0; frame < duel::DebrisLife; ++frame) PlayFrame();
    EXPECT_TRUE(Effects().empty());
}

TEST_F(RoundEffects, AnObstacleThatSwallowsAShotPuffs) {
    Begin(60000, 7);
    ASSERT_EQ(Game().sim.world.enemyCraft.size(), 1u);
    const duel::EnemyCraft craft = Game().sim.world.enemyCraft.front();
    Left().bullets.push_back({craft.x - Layout().ArenaUnit / 4, craft.y + Layout().ArenaUnit / 2});
    for (int frame = 0; frame < 4 && !Left().bullets.empty(); ++frame) PlayFrame();
    ASSERT_TRUE(Left().bullets.empty());
    EXPECT_EQ(Left().roundHits, 0);
    ASSERT_EQ(Count(EffectKind::Puff), 1);
    PlayFrame();
    EXPECT_EQ(Drawn(duel::PuffSprite), 1);
    for (int frame = 0; frame < duel::PuffLife; ++frame) PlayFrame();
    EXPECT_EQ(Count(EffectKind::Puff), 0);
}

TEST_F(RoundEffects, APausedRoundKeepsItsEffectsAndANewRoundStartsWithout) {
    Begin(60000, 2);
    ShotAtTheRightPlane();
    PlayFrame();
    ASSERT_FALSE(Effects().empty());
    run_->Tap(core::KeyEscape);
    ASSERT_EQ(Game().loop.screenState, core::RoundPaused);
    const std::vector<Effect> before = Effects();
    for (int frame = 0; frame < 40; ++frame) PlayFrame();
    ASSERT_EQ(Effects().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Effects()[i].age, before[i].age);
    Begin(60000, 3);
    EXPECT_TRUE(Effects().empty());
}

// Two runs of the same frames show the same effects, frame for frame: nothing in them is left to chance.
TEST(RoundEffectsReplay, TheSameFramesGiveTheSameEffects) {
    ASSERT_TRUE(harness::BuiltContentAvailable());
    std::vector<std::vector<std::int32_t>> seen[2];
    for (auto& frames : seen) {
        harness::ProgramFolder folder;
        folder.InstallBuiltContent();
        folder.WritePreferences(folder.Program(), "GameScreen = 1\r\nResolution = 4\r\n");
        harness::Run run(folder);
        ASSERT_TRUE(run.Start());
        core::Game& game = run.Game();
        game.round.roundNumber = 1;
        game.loop.screenState = core::BriefingScreen;
        core::StartRound(game);
        game.sim.world.blocks[0][5].hitPoints = 1;
        for (int frame = 0; frame < 80; ++frame) {
            // The left pilot fires all along; the right pilot flies down and fires.
            platform::SetScriptedKey(game.platform.input, core::KeyC, true);
            platform::SetScriptedKey(game.platform.input, core::KeyDown, frame < 20);
            platform::SetScriptedKey(game.platform.input, kRightControl, frame % 2 == 0);
            ASSERT_TRUE(run.Frame());
            std::vector<std::int32_t> state;
            for (const Effect& e : game.effects.effects) {
                state.insert(state.end(), {static_cast<std::int32_t>(e.kind), e.x, e.y, e.age, e.variant});
            }
            frames.push_back(state);
        }
    }
    ASSERT_EQ(seen[0].size(), seen[1].size());
    bool any = false;
    for (std::size_t frame = 0; frame < seen[0].size(); ++frame) {
        EXPECT_EQ(seen[0][frame], seen[1][frame]) << "frame " << frame;
        any = any || !seen[0][frame].empty();
    }
    EXPECT_TRUE(any) << "the script made no effect";
}

TEST_F(RoundEffects, TheClockGlowsAndPulsesOnlyInTheLastSeconds) {
    Begin(60000, 2);
    PlayFrame();
    EXPECT_EQ(Drawn(duel::ClockGlowSprite), 0);
    Game().sim.clock.roundStartTime = Now() - 60000 + 2500;  // the clock shows 00:02
    PlayFrame();
    ASSERT_EQ(Game().sim.clock.alarmStage, 1);
    PlayFrame();
    const auto& draws = run_->LastFrameDraws();
    const auto glow = std::find_if(draws.begin(), draws.end(), [](const platform::DrawRecord& d) {
        return d.sprite == duel::ClockGlowSprite;
    });
    ASSERT_NE(glow, draws.end());
    EXPECT_EQ(glow->mode, platform::DrawMode::Intensity);
    // Centred on the clock's box and larger than it on every side.
    EXPECT_EQ(glow->x + glow->width / 2, Layout().ClockBox.x + Layout().ScoreBoxWidth / 2);
    EXPECT_LT(glow->x, Layout().ClockBox.x);
    EXPECT_LT(glow->y, Layout().ClockBox.y);
    ExpectEffectsAfterTheScene();
    // The pulse: dim, bright, dim again within half a second.
    EXPECT_EQ(duel::GlowIntensity(0), 80);
    EXPECT_EQ(duel::GlowIntensity(15), 255);
    EXPECT_EQ(duel::GlowIntensity(30), 80);
    EXPECT_GT(duel::GlowIntensity(8), duel::GlowIntensity(4));
}

// The glow lights the sky around the clock's box and leaves the box, its outline and its digits as they are.
TEST_F(RoundEffects, TheGlowLeavesTheClocksBoxAsItIs) {
    Begin(60000, 2);
    Game().sim.clock.roundStartTime = Now() - 60000 + 2500;
    PlayFrame();
    ASSERT_GE(Game().sim.clock.alarmStage, 1);
    const auto region = [&] {
        std::vector<std::uint32_t> frame;
        EXPECT_TRUE(platform::ReadFramePixels(Video(), frame));
        const auto& l = Layout();
        // The box's body in its picture's 512 x 128 pixels, its rounded corners left out: the straight
        // middle across the whole width, and the full height away from the corners.
        std::vector<std::uint32_t> box;
        const auto inBody = [](int px, int py) {
            return (px >= 7 && px < 504 && py >= 42 && py < 85) ||
                   (px >= 34 && px < 478 && py >= 16 && py < 111);
        };
        for (int y = l.ClockBox.y; y < l.ClockBox.y + l.ScoreBoxHeight; ++y) {
            for (int x = l.ClockBox.x; x < l.ClockBox.x + l.ScoreBoxWidth; ++x) {
                const int px = (x - l.ClockBox.x) * 512 / l.ScoreBoxWidth;
                const int py = (y - l.ClockBox.y) * 128 / l.ScoreBoxHeight;
                if (inBody(px, py)) box.push_back(frame[static_cast<std::size_t>(y * l.ScreenWidth + x)]);
            }
        }
        std::int64_t outside = 0;  // the sky just above the box, where the glow shines
        for (int x = l.ClockBox.x; x < l.ClockBox.x + l.ScoreBoxWidth; ++x) {
            outside += (frame[static_cast<std::size_t>((l.ClockBox.y + 2) * l.ScreenWidth + x)] >> 16) & 0xFF;
        }
        return std::pair{box, outside};
    };
    core::DrawScreenState(Game());
    const auto glowing = region();
    const std::int32_t stage = Game().sim.clock.alarmStage;
    Game().sim.clock.alarmStage = 0;
    core::DrawScreenState(Game());
    const auto plain = region();
    Game().sim.clock.alarmStage = stage;
    EXPECT_EQ(glowing.first, plain.first);
    EXPECT_GT(glowing.second, plain.second);  // redder above the box
}

TEST_F(RoundEffects, TheRightPlaneIsMarkedBesideItOnlyWhenBothFlyTheSamePlane) {
    for (const int rightPilot : {1, 4}) {
        Left().pilot = 1;
        Right().pilot = static_cast<std::uint8_t>(rightPilot);
        Begin(60000, 2);
        PlayFrame();
        const auto& draws = run_->LastFrameDraws();
        const auto marker = std::find_if(draws.begin(), draws.end(), [](const platform::DrawRecord& d) {
            return d.sprite == duel::PlaneMarkerSprite;
        });
        if (rightPilot == 4) {
            EXPECT_EQ(marker, draws.end());
            continue;
        }
        ASSERT_NE(marker, draws.end());
        // Outside the plane's picture, between it and the screen's edge.
        EXPECT_GE(marker->x, Right().x + platform::SpriteWidth(Video(), Right().planeSprite));
        EXPECT_LE(marker->x + marker->width, Layout().ScreenWidth);
        EXPECT_EQ(marker->y, Right().y);
        ExpectEffectsAfterTheScene();
    }
}

}  // namespace
