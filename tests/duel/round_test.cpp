// The round's life cycle on the real program: the start, the clock and its alarms, pauses, the end with
// its result, and the HUD sprites the score counters and the clock are redrawn into.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/round_flow.h"
#include "presentation/music.h"
#include "round_fixture.h"

namespace {

using duel::LeftSide;
using duel::RightSide;

class RoundLife : public duel_test::RoundFixture {
  protected:
    std::vector<std::uint32_t> Pixels(int sprite) {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(platform::ReadSpritePixels(Video(), sprite, pixels));
        return pixels;
    }
    bool OnMusicChannel(int track) {
        return platform::IsSoundOnChannel(Game().platform.audio, Game().music.musicChannel, track);
    }

    // The columns and rows of `sprite`'s picture that differ from the score picture: where its text is.
    struct Ink {
        int left = 1 << 30, right = -1, top = 1 << 30;
    };
    Ink InkOf(int sprite) {
        const std::vector<std::uint32_t> base = Pixels(duel::ScoreBaseSprite);
        const std::vector<std::uint32_t> drawn = Pixels(sprite);
        const int width = platform::SpriteImageSize(Video(), sprite).width;
        Ink ink;
        for (std::size_t i = 0; i < drawn.size() && i < base.size(); ++i) {
            if (drawn[i] == base[i]) continue;
            const int x = static_cast<int>(i) % width;
            const int y = static_cast<int>(i) / width;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
        }
        return ink;
    }
};

TEST(ClockAndScoreText, MinutesSecondsAndFiveDigits) {
    const std::pair<std::int64_t, const char*> clock[] = {
        {240000, "04:00"}, {239999, "03:59"}, {60000, "01:00"},  {59999, "00:59"},
        {61000, "01:01"},  {1000, "00:01"},   {999, "00:00"},    {1, "00:00"},
        {0, "00:00"},      {-999, "00:00"},   {-61000, "00:00"},  // long past the end, as after an away
                                                                  // display: never negative digits
    };
    for (auto [ms, text] : clock) EXPECT_EQ(duel::ClockText(ms), text) << ms;
    EXPECT_EQ(duel::ScoreText(0), "00000");
    EXPECT_EQ(duel::ScoreText(17), "00017");
    EXPECT_EQ(duel::ScoreText(123456), "123456");
}

TEST_F(RoundLife, StartSwitchesTheMusicAndSetsEverythingUp) {
    ASSERT_TRUE(OnMusicChannel(presentation::MenuMusic));
    const platform::Channel menu = Game().music.musicChannel;
    Left().roundHits = 4;
    Game().sim.clock.alarmStage = 3;
    const std::uint64_t plays = Plays();
    Begin(120000, 3);
    EXPECT_EQ(Plays() - plays, 2u);  // the confirmation click, then the round music
    EXPECT_EQ(platform::GetChannelStatus(Game().platform.audio, menu), platform::ChannelStatus::Stopped);
    EXPECT_TRUE(OnMusicChannel(presentation::RoundMusic));
    EXPECT_EQ(Game().loop.screenState, core::RoundPlaying);
    EXPECT_EQ(Game().sim.clock.roundRunning, 1);
    EXPECT_EQ(Game().sim.clock.roundStartTime, Now());
    EXPECT_EQ(Game().sim.clock.alarmStage, 0);
    EXPECT_EQ(Left().roundHits, 0);
    EXPECT_EQ(Game().sim.world.blocks[1][0].hitPoints, 0);  // arena 3's map: "#......##......#" on top
    EXPECT_EQ(Game().sim.world.blocks[7][0].hitPoints, 6);
    for (int sprite : {duel::LeftScoreSprite, duel::RightScoreSprite, duel::ClockSprite}) {
        EXPECT_EQ(platform::SpriteWidth(Video(), sprite), 256);  // (128 / 2) × 4 by 128 / 2
        EXPECT_EQ(platform::SpriteHeight(Video(), sprite), 64);
    }
    // The clock shows the full length; the same text draws the same picture.
    const std::vector<std::uint32_t> full = Pixels(duel::ClockSprite);
    duel::DrawClock(Game().platform.video, Game().display.layout, Game().round, 120000);
    EXPECT_EQ(Pixels(duel::ClockSprite), full);
    duel::DrawClock(Game().platform.video, Game().display.layout, Game().round, 119999);
    EXPECT_NE(Pixels(duel::ClockSprite), full);
}

// The HUD is redrawn in place: the clock once a second, a counter on a hit, and no texture is made (or
// freed) in the frames of play once every sprite of the scene has been drawn.
TEST_F(RoundLife, TheHudRedrawsInPlaceWithoutNewTextures) {
    Begin(60000, 9);
    run_->Hold(46, true);   // C: the left pilot fires
    run_->Hold(157, true);  // right Ctrl
    for (int frame = 0; frame < 30; ++frame) PlayFrame();
    const std::vector<std::uint32_t> clock = Pixels(duel::ClockSprite);
    const int made = platform::TexturesMade(Video());
    const std::int64_t t = Now();
    FrameAt(t + 1000);  // the clock shows the next second
    EXPECT_NE(Pixels(duel::ClockSprite), clock);
    duel::DrawScoreCounter(Game().platform.video, Game().display.layout, duel::LeftSide, 17);
    for (int frame = 0; frame < 60; ++frame) FrameAt(t + 1000 + frame * 16);
    EXPECT_EQ(platform::TexturesMade(Video()), made);
    EXPECT_EQ(Game().loop.screenState, core::RoundPlaying);
}

TEST_F(RoundLife, TheClockCountsMillisecondsAndTheAlarmSoundsThreeTimes) {
    Begin();
    const std::int64_t t0 = Now();
    const std::vector<std::uint32_t> oneMinute = Pixels(duel::ClockSprite);
    FrameAt(t0);
    EXPECT_EQ(Pixels(duel::ClockSprite), oneMinute);
    FrameAt(t0 + 1);
    EXPECT_EQ(Game().sim.clock.remainingTime, 59999);
    EXPECT_NE(Pixels(duel::ClockSprite), oneMinute);  // 00:59

    // (clock reading, alarms expected in that frame, stage after it)
    struct Step {
        std::int64_t at;
        int alarms;
        int stage;
    };
    for (Step s : {Step{57000, 0, 0}, Step{57001, 1, 1}, Step{57500, 0, 1}, Step{58001, 1, 2},
                   Step{58999, 0, 2}, Step{59001, 1, 3}, Step{59999, 0, 3}}) {
        SCOPED_TRACE(s.at);
        const std::uint64_t plays = Plays();
        FrameAt(t0 + s.at);
        EXPECT_EQ(Plays() - plays, static_cast<std::uint64_t>(s.alarms));
        EXPECT_EQ(Game().sim.clock.alarmStage, s.stage);
        EXPECT_EQ(Game().loop.screenState, core::RoundPlaying);
    }
    // The first frame with no time left ends the round.
    FrameAt(t0 + 60000);
    EXPECT_EQ(Game().sim.clock.remainingTime, 0);
    EXPECT_EQ(Game().loop.screenState, core::DebriefingScreen);
    EXPECT_EQ(Game().sim.clock.roundRunning, 0);
}

TEST_F(RoundLife, AlarmsSwitchedOffAreNotReplayedLaterNorAfterAPause) {
    Begin();
    const std::int64_t t0 = Now();
    Game().preferences.soundFx = 0;
    std::uint64_t plays = Plays();
    FrameAt(t0 + 57001);  // 00:02 with effects off: the stage moves on silently
    EXPECT_EQ(Game().sim.clock.alarmStage, 1);
    EXPECT_EQ(Plays(), plays);
    Game().preferences.soundFx = 1;
    core::PauseRound(Game());
    FrameAt(t0 + 90000);
    core::ResumeRound(Game(), false);
    plays = Plays();
    FrameAt(t0 + 90000);  // still 00:02 after the pause: no alarm
    EXPECT_EQ(Plays(), plays);
    FrameAt(t0 + 91000);  // 00:01
    EXPECT_EQ(Plays() - plays, 1u);
    EXPECT_EQ(Game().sim.clock.alarmStage, 2);
}

TEST_F(RoundLife, APauseAndTheQuitDialogCostTheRoundNoTime) {
    Begin();
    const std::int64_t t0 = Now();
    FrameAt(t0 + 10000);
    ASSERT_EQ(Game().sim.clock.remainingTime, 50000);
    const std::vector<std::uint32_t> fifty = Pixels(duel::ClockSprite);
    Game().display.layout.PauseSlots[0].sprite = duel::ResumeSprite;  // as after a visit to QUIT
    core::PauseRound(Game());
    EXPECT_EQ(Game().loop.screenState, core::RoundPaused);
    EXPECT_EQ(Round().pauseStartTime, t0 + 10000);
    EXPECT_EQ(Game().display.layout.PauseSlots[0].sprite, duel::ResumeHighlightedSprite);
    EXPECT_EQ(Game().display.layout.PauseSlots[1].sprite, duel::QuitSprite);
    FrameAt(t0 + 40000);
    Game().loop.screenState = core::RoundQuitConfirm;
    FrameAt(t0 + 70000);  // far past the round's length: frozen, not ended
    Game().loop.screenState = core::RoundPaused;
    FrameAt(t0 + 100000);
    EXPECT_EQ(Game().sim.clock.roundRunning, 1);
    EXPECT_EQ(Pixels(duel::ClockSprite), fifty);
    const std::uint64_t plays = Plays();
    core::ResumeRound(Game(), true);
    EXPECT_EQ(Plays() - plays, 1u);  // the confirmation click
    EXPECT_EQ(Game().loop.screenState, core::RoundPlaying);
    FrameAt(t0 + 100000);
    EXPECT_EQ(Game().sim.clock.remainingTime, 50000);
    EXPECT_EQ(Pixels(duel::ClockSprite), fifty);
    FrameAt(t0 + 149999);
    EXPECT_EQ(Game().loop.screenState, core::RoundPlaying);
    FrameAt(t0 + 150000);
    EXPECT_EQ(Game().loop.screenState, core::DebriefingScreen);
}

TEST_F(RoundLife, TheEndCreditsRoundsByHitsAndBringsTheMenuMusicBack) {
    struct Case {
        int left, right, result, leftWon, rightWon;
    };
    int leftWon = 0, rightWon = 0;
    int r = 0;
    for (Case c : {Case{0, 0, 0, 0, 0}, Case{3, 3, 3, 1, 1}, Case{5, 2, 1, 1, 0}, Case{1, 4, 2, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.left << " to " << c.right);
        ++r;
        Begin(60000, r);
        Left().roundHits = c.left;
        Right().roundHits = c.right;
        Round().debriefChoice = 1;
        FrameAt(Now() + 60000 + 5000 * r);  // the first frame of play may come long after the end
        EXPECT_EQ(Game().loop.screenState, core::DebriefingScreen);
        EXPECT_EQ(Round().roundResult, c.result);
        leftWon += c.leftWon;
        rightWon += c.rightWon;
        EXPECT_EQ(Left().roundsWon, leftWon);
        EXPECT_EQ(Right().roundsWon, rightWon);
        EXPECT_EQ(Round().debriefChoice, 0);
        EXPECT_EQ(Round().debriefRoundSprite, 183 + r);
        EXPECT_TRUE(OnMusicChannel(presentation::MenuMusic));
        // Frames after the end change nothing.
        FrameAt(Now() + 1000);
        EXPECT_EQ(Round().roundResult, c.result);
        EXPECT_EQ(Left().roundsWon, leftWon);
    }
}

TEST_F(RoundLife, ACounterIsRedrawnAfterEveryHitOfItsShooter) {
    Begin();
    const std::vector<std::uint32_t> zeroLeft = Pixels(duel::LeftScoreSprite);
    const std::vector<std::uint32_t> zeroRight = Pixels(duel::RightScoreSprite);
    std::vector<std::uint32_t> before = zeroLeft;
    const int midX = Right().x + 59 - platform::SpriteWidth(Video(), 45) / 2;
    const int midY = Right().y + 64 - platform::SpriteHeight(Video(), 45) / 2;
    for (int hit = 1; hit <= 12; ++hit) {
        Left().bullets = {{midX, midY}};
        PlayFrame();
        ASSERT_EQ(Left().roundHits, hit);
        const std::vector<std::uint32_t> now = Pixels(duel::LeftScoreSprite);
        EXPECT_NE(now, before) << hit;
        before = now;
    }
    EXPECT_EQ(Pixels(duel::RightScoreSprite), zeroRight);
    // What the hits drew is the counter of 12.
    duel::DrawScoreCounter(Game().platform.video, Game().display.layout, LeftSide, 12);
    EXPECT_EQ(Pixels(duel::LeftScoreSprite), before);
    EXPECT_NE(before, zeroLeft);
}

TEST_F(RoundLife, HudTextSitsWhereTheBoxesWantIt) {
    Begin();
    const int width = platform::SpriteImageSize(Video(), duel::ScoreBaseSprite).width;
    // A glyph's ink lies a little inside its box, so allow a few pixels of side bearing.
    const Ink left = InkOf(duel::LeftScoreSprite);
    EXPECT_LE(left.right, width - 60);
    EXPECT_GE(left.right, width - 60 - 8);
    EXPECT_GE(left.top, 20);
    const Ink right = InkOf(duel::RightScoreSprite);
    EXPECT_GE(right.left, 60);
    EXPECT_LE(right.left, 60 + 8);
    const Ink clock = InkOf(duel::ClockSprite);
    EXPECT_NEAR((clock.left + clock.right) / 2, width / 2, 6);
    EXPECT_GE(clock.top, 20);
}

TEST_F(RoundLife, PauseLabelsAreBuiltInTheLanguage) {
    for (int sprite : {117, 118, 119, 120, 121})
        EXPECT_TRUE(platform::SpriteExists(Video(), sprite)) << sprite;
    EXPECT_EQ(platform::SpriteWidth(Video(), 118), Layout().ButtonWidth);
    EXPECT_EQ(platform::SpriteHeight(Video(), 117), Layout().PlateHeight);
    EXPECT_NE(Pixels(118), Pixels(120));  // RESUME and QUIT
    // A paused round draws the overlay with them.
    Begin();
    core::PauseRound(Game());
    PlayFrame();
    std::vector<int> drawn;
    for (const platform::DrawRecord& draw : run_->LastFrameDraws()) drawn.push_back(draw.sprite);
    const std::vector<int> tail(drawn.end() - 5, drawn.end());
    EXPECT_EQ(tail, (std::vector<int>{2, 81, 117, 119, 120}));
}

}  // namespace
