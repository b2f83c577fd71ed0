// Tests of the screens around a round: the briefing of each round, the debriefing a round's end leads
// to, the match result's medal grids, and a walk through them on the real program's input step.
#include <algorithm>
#include <string>
#include <vector>

#include "core/frame_loop.h"
#include "core/navigation.h"
#include "core/rebuild.h"
#include "duel/debriefing.h"
#include "presentation/labels.h"
#include "round_fixture.h"

namespace {

using core::KeyEnter;
using platform::DrawMode;

struct Expected {
    int sprite;
    presentation::Point at;
    DrawMode mode;
};

class RoundScreens : public duel_test::RoundFixture {
  protected:
    // The draws of the current frame from the screen's background on: the round scene drawn under the
    // screens after a round is left out.
    std::vector<platform::DrawRecord> ScreenDraws() {
        const auto& all = run_->LastFrameDraws();
        auto background = std::find_if(all.rbegin(), all.rend(), [](const platform::DrawRecord& d) {
            return d.sprite == 49 && d.x == 0 && d.y == 0;
        });
        EXPECT_NE(background, all.rend()) << "no background drawn";
        if (background == all.rend()) return {};
        return {background.base() - 1, all.end()};
    }

    void ExpectScreen(const std::vector<Expected>& expected, const std::string& what) {
        const std::vector<platform::DrawRecord> draws = ScreenDraws();
        // The screen's own draws come first and unchanged; the additions follow them.
        ASSERT_GE(draws.size(), expected.size() + 1) << what;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const platform::DrawRecord& d = draws[i + 1];
            EXPECT_EQ(d.sprite, expected[i].sprite) << what << ", draw " << i + 1;
            EXPECT_EQ(d.x, expected[i].at.x) << what << ", sprite " << d.sprite;
            EXPECT_EQ(d.y, expected[i].at.y) << what << ", sprite " << d.sprite;
            EXPECT_EQ(d.mode, expected[i].mode) << what << ", sprite " << d.sprite;
        }
    }

    std::vector<Expected> Briefing(int r) {
        const auto& l = Layout();
        return {{87, l.BriefingPanel, DrawMode::Transparent}, {166, l.BriefingPlate, DrawMode::Transparent},
                {177, l.ColonelPortrait, DrawMode::Opaque},   {167 + r, l.RoundLabel, DrawMode::Opaque},
                {155 + r, l.BriefingText, DrawMode::Opaque},  {167, l.BriefingStartButton, DrawMode::Opaque}};
    }

    // A round of the given hits brought to its time-out, then one frame of the debriefing.
    void EndWithHits(int leftHits, int rightHits) {
        Begin(60000, Round().roundNumber);
        Left().roundHits = leftHits;
        Right().roundHits = rightHits;
        FrameAt(Now() + 60001);
        ASSERT_EQ(Game().loop.screenState, core::DebriefingScreen);
        PlayFrame();
    }

    std::vector<std::uint32_t> Pixels(int sprite) {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(platform::ReadSpritePixels(Video(), sprite, pixels)) << "sprite " << sprite;
        return pixels;
    }

    void Enter(int state) {
        Game().loop.screenState = state;
        WaitOutLockout();
        run_->Tap(KeyEnter);  // acts on the release, after that frame's drawing
        PlayFrame();
    }
};

TEST_F(RoundScreens, BriefingOfEachRoundShowsItsLabelAndPageAtTheLayoutsPoints) {
    const std::int32_t unit = Layout().ButtonHeight;
    for (int r : {1, 4, 9}) {
        duel::SelectBriefing(Game().round, r);
        Game().loop.screenState = core::BriefingScreen;
        PlayFrame();
        ExpectScreen(Briefing(r), "round " + std::to_string(r));
    }
    // Worked sizes at 1920 x 1080: the round label round(98 x 2.5) = 245 by 98, the page 5U x 7U. Only
    // the page of the round selected is kept.
    for (int r = 1; r <= 9; ++r) {
        duel::SelectBriefing(Game().round, r);
        duel::BuildSelectedBriefingPage(Video(), Game().localisation, Layout(), Game().round);
        EXPECT_EQ(platform::SpriteWidth(Video(), 167 + r), 245);
        EXPECT_EQ(platform::SpriteHeight(Video(), 167 + r), unit);
        EXPECT_EQ(platform::SpriteWidth(Video(), 155 + r), unit * 5);
        EXPECT_EQ(platform::SpriteHeight(Video(), 155 + r), unit * 7);
        for (int other = 1; other <= 9; ++other) {
            EXPECT_EQ(platform::SpriteExists(Video(), 155 + other), other == r)
                << "page " << other << " with round " << r << " selected";
        }
    }
    EXPECT_EQ(Layout().RoundLabel.y, 442);
}

TEST_F(RoundScreens, RoundLabelsCarryTheirNumberInPlaceOfEveryHash) {
    // Round 4's label of "X#Y#" must come out pixel for pixel as a caption of the same box size reading
    // "X4Y4"; the briefing's label of "#-#" for round 4 as one made from "4-4".
    auto& texts = Game().localisation.textTable;
    texts["tDebriefingROUND"] = "X#Y#";
    texts["tDebriefingSCORE"] = "X4Y4";
    texts["tBriefingROUND"] = "#-#";
    duel::BuildRoundScreenLabels(Game().platform.video, Game().localisation, Game().display.layout,
                                 Game().round);
    EXPECT_EQ(Pixels(183 + 4), Pixels(193));
    EXPECT_NE(Pixels(183 + 5), Pixels(193));
    texts["tBriefingROUND"] = "4-4";
    duel::BuildBriefingLabels(Game().platform.video, Game().localisation, Game().display.layout);
    const std::vector<std::uint32_t> fixed = Pixels(168);
    texts["tBriefingROUND"] = "#-#";
    duel::BuildBriefingLabels(Game().platform.video, Game().localisation, Game().display.layout);
    EXPECT_EQ(Pixels(171), fixed);
    EXPECT_NE(Pixels(172), fixed);
    // The pages differ from round to round: each has a text of its own.
    duel::SelectBriefing(Game().round, 1);
    duel::BuildSelectedBriefingPage(Video(), Game().localisation, Layout(), Game().round);
    const std::vector<std::uint32_t> first = Pixels(156);
    duel::SelectBriefing(Game().round, 4);
    duel::BuildSelectedBriefingPage(Video(), Game().localisation, Layout(), Game().round);
    EXPECT_NE(Pixels(159), first);
}

TEST_F(RoundScreens, LabelsLeftByStartUpAreBuiltBeforeARoundScreenDrawsAndMatchAFullBuild) {
    // Start-up leaves the round screens' labels to the splash frames, one step a frame; a round screen
    // drawn before the splashes have ended must still find every one of them built, and built alike.
    ASSERT_EQ(Game().loop.screenState, core::StudioSplash);
    const int left = Round().roundLabelStepsLeft;
    ASSERT_GT(left, 1);
    PlayFrame();
    EXPECT_EQ(Round().roundLabelStepsLeft, left - 1);
    Game().loop.screenState = core::BriefingScreen;
    core::DrawScreenState(Game());
    EXPECT_EQ(Round().roundLabelStepsLeft, 0);
    std::vector<std::vector<std::uint32_t>> deferred;
    for (int sprite = 156; sprite <= 202; ++sprite) {
        std::vector<std::uint32_t> pixels;
        platform::ReadSpritePixels(Video(), sprite, pixels);
        deferred.push_back(pixels);
    }
    EXPECT_FALSE(deferred[0].empty()) << "round 1's page";
    duel::BuildRoundScreenLabels(Game().platform.video, Game().localisation, Game().display.layout,
                                 Game().round);
    for (int sprite = 156; sprite <= 202; ++sprite) {
        std::vector<std::uint32_t> pixels;
        platform::ReadSpritePixels(Video(), sprite, pixels);
        EXPECT_EQ(pixels, deferred[sprite - 156]) << "sprite " << sprite;
    }
}

TEST_F(RoundScreens, RoundEndLeadsToTheDebriefingWithItsMedalsAndHits) {
    struct Case {
        int leftHits, rightHits, result;
        bool leftMedal, rightMedal;
    };
    const Case cases[] = {
        {5, 2, 1, true, false},
        {0, 7, 2, false, true},
        {3, 3, 3, true, true},
        {0, 0, 0, false, false},
    };
    const auto& l = Layout();
    Round().roundsInMatch = 9;
    std::vector<std::uint32_t> previousLeft;  // the left count of the case before
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.leftHits) + ":" + std::to_string(c.rightHits);
        Round().roundNumber = 2;
        Round().debriefChoice = 1;  // a QUIT left highlighted by an earlier debriefing
        core::HighlightDebriefing(Game(), 1);
        EndWithHits(c.leftHits, c.rightHits);
        EXPECT_EQ(Round().roundResult, c.result) << what;
        std::vector<Expected> expected = {{127, l.DebriefPanel, DrawMode::Transparent},
                                          {179, l.DebriefPlate, DrawMode::Transparent},
                                          {185, l.DebriefRoundLabel, DrawMode::Opaque}};
        if (c.leftMedal) expected.push_back({197, l.DebriefLeftMedal, DrawMode::Opaque});
        if (c.rightMedal) expected.push_back({197, l.DebriefRightMedal, DrawMode::Opaque});
        expected.push_back({193, l.DebriefScoreLabel, DrawMode::Opaque});
        // WINNER only over a round someone won: none without hits, and a draw is named in its place.
        if (c.result == 1 || c.result == 2) expected.push_back({194, l.DebriefWinnerLabel, DrawMode::Opaque});
        const std::vector<Expected> rest = {
            {195, l.DebriefLeftScore, DrawMode::Opaque},
            {196, l.DebriefRightScore, DrawMode::Opaque},
            {Left().portraitSprite, l.DebriefLeftPortrait, DrawMode::Transparent},
            {Right().portraitSprite, l.DebriefRightPortrait, DrawMode::Transparent},
            {181, {l.DebriefSlots[0].x, l.DebriefSlots[0].y}, DrawMode::Transparent},  // NEXT highlighted
            {182, {l.DebriefSlots[1].x, l.DebriefSlots[1].y}, DrawMode::Transparent},
        };
        expected.insert(expected.end(), rest.begin(), rest.end());
        ExpectScreen(expected, what);
        EXPECT_EQ(platform::SpriteWidth(Video(), 195), l.ArenaUnit) << what;
        EXPECT_EQ(platform::SpriteHeight(Video(), 196), l.ButtonHeight / 2) << what;
        // The hit counts are rebuilt from each round's hits: every case's left count differs from the last.
        EXPECT_NE(Pixels(195), previousLeft) << what;
        previousLeft = Pixels(195);
    }
    // The same hits give the same picture, whichever side they are on.
    EndWithHits(4, 4);
    EXPECT_EQ(Pixels(195), Pixels(196));
}

TEST_F(RoundScreens, NextAfterTheLastRoundShowsEachPlayersMedals) {
    struct Case {
        int leftWon, rightWon;
    };
    // Nine shown, then none: every flag is written again, so nothing stays from an earlier match.
    const Case cases[] = {{2, 1}, {9, 9}, {0, 0}, {5, 3}};
    const auto& l = Layout();
    Begin();
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.leftWon) + ":" + std::to_string(c.rightWon);
        Round().roundsInMatch = 3;
        Round().roundNumber = 3;
        Round().debriefChoice = 0;
        Left().roundsWon = c.leftWon;
        Right().roundsWon = c.rightWon;
        Enter(core::DebriefingScreen);
        ASSERT_EQ(Game().loop.screenState, core::MatchOverScreen) << what;
        std::vector<Expected> expected = {
            {127, l.MatchPanel, DrawMode::Transparent},
            {200, l.MatchPlate, DrawMode::Transparent},
            {202, l.MatchWinsLabel, DrawMode::Opaque},
            {Left().portraitSprite, l.MatchLeftPortrait, DrawMode::Transparent},
            {Right().portraitSprite, l.MatchRightPortrait, DrawMode::Transparent}};
        const std::pair<const presentation::MedalGrid*, int> grids[] = {{&l.LeftMedalGrid, c.leftWon},
                                                                        {&l.RightMedalGrid, c.rightWon}};
        for (const auto& [grid, won] : grids) {
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 3; ++column) {
                    const presentation::MedalPlace& place = (*grid)[column][row];
                    const bool shown = row * 3 + column < won;
                    EXPECT_EQ(place.shown != 0, shown) << what << ", column " << column << " row " << row;
                    if (shown) expected.push_back({198, {place.x, place.y}, DrawMode::Opaque});
                }
            }
        }
        expected.push_back({201, l.MatchMenuButton, DrawMode::Transparent});
        ExpectScreen(expected, what);
    }
    // The first place of a grid is the round medal's place of the debriefing, the next a third of a unit on.
    EXPECT_EQ(l.LeftMedalGrid[1][0].x, l.DebriefLeftMedal.x + l.ArenaUnit / 3);
    EXPECT_EQ(l.RightMedalGrid[0][2].y, l.DebriefRightMedal.y + 2 * l.ArenaUnit / 3);
}

TEST_F(RoundScreens, WalkFromTheBriefingThroughARoundToTheNextBriefing) {
    Round().roundsInMatch = 3;
    Round().roundNumber = 1;
    Round().roundDuration = 60000;
    duel::SelectBriefing(Game().round, 1);
    Game().loop.screenState = core::BriefingScreen;
    PlayFrame();
    ExpectScreen(Briefing(1), "briefing 1");
    WaitOutLockout();
    run_->Tap(KeyEnter);
    ASSERT_EQ(Game().loop.screenState, core::RoundPlaying);
    ASSERT_EQ(Game().sim.clock.roundRunning, 1);
    Right().roundHits = 2;
    FrameAt(Now() + 61000);  // the clock runs out
    ASSERT_EQ(Game().loop.screenState, core::DebriefingScreen);
    EXPECT_EQ(Game().sim.clock.roundRunning, 0);
    EXPECT_EQ(Round().roundResult, 2);
    EXPECT_EQ(Right().roundsWon, 1);
    EXPECT_EQ(Round().debriefRoundSprite, 184);
    WaitOutLockout();
    run_->Tap(KeyEnter);  // NEXT
    ASSERT_EQ(Game().loop.screenState, core::BriefingScreen);
    EXPECT_EQ(Round().roundNumber, 2);
    PlayFrame();
    ExpectScreen(Briefing(2), "briefing 2");
    // Rebuilding every label (a language or display change) keeps round 2 selected.
    core::BuildEveryLabel(Game());
    PlayFrame();
    ExpectScreen(Briefing(2), "briefing 2 after a rebuild");
}

TEST_F(RoundScreens, OnlyTheBriefingPageAtHandIsKeptAndAPageMadeAheadMatchesOneMadeAtOnce) {
    const auto pagesKept = [this] {
        std::vector<int> kept;
        for (int r = 1; r <= 9; ++r) {
            if (platform::SpriteExists(Video(), 155 + r)) kept.push_back(r);
        }
        return kept;
    };
    const auto playFrames = [this](int count) {
        for (int i = 0; i < count; ++i) PlayFrame();
    };
    Round().roundsInMatch = 2;
    Round().roundNumber = 1;
    Round().roundDuration = 60000;
    duel::SelectBriefing(Game().round, 1);
    Game().loop.screenState = core::BriefingScreen;
    PlayFrame();
    EXPECT_EQ(pagesKept(), std::vector<int>{1});
    playFrames(core::ScreenLockoutFrames);
    run_->Tap(KeyEnter);
    ASSERT_EQ(Game().loop.screenState, core::RoundPlaying);
    playFrames(3);
    EXPECT_EQ(pagesKept(), std::vector<int>{}) << "during a round";
    FrameAt(Now() + 61000);
    ASSERT_EQ(Game().loop.screenState, core::DebriefingScreen);
    PlayFrame();
    EXPECT_EQ(pagesKept(), std::vector<int>{}) << "the debriefing's switch is left alone";
    playFrames(2);
    EXPECT_EQ(pagesKept(), std::vector<int>{2}) << "on the debriefing before round 2";
    const std::vector<std::uint32_t> ahead = Pixels(157);
    playFrames(core::ScreenLockoutFrames);
    run_->Tap(KeyEnter);  // NEXT
    ASSERT_EQ(Game().loop.screenState, core::BriefingScreen);
    PlayFrame();
    ExpectScreen(Briefing(2), "briefing 2");
    core::BuildEveryLabel(Game());
    EXPECT_EQ(Pixels(157), ahead) << "made again at once";
    // After the last round the page ahead is round 1's, for a rematch or the next match.
    playFrames(core::ScreenLockoutFrames);
    run_->Tap(KeyEnter);
    ASSERT_EQ(Game().loop.screenState, core::RoundPlaying);
    FrameAt(Now() + 61000);
    ASSERT_EQ(Game().loop.screenState, core::DebriefingScreen);
    playFrames(3);
    EXPECT_EQ(pagesKept(), std::vector<int>{1}) << "on the last debriefing";
}

}  // namespace
