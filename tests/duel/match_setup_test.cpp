// The match set-up screens on the real program: the walk from the main menu to the briefing, the pilot
// grid's cursor and highlight, walking back, the pictures of the pilot screens and their labels.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/navigation.h"
#include "core/screen_state.h"
#include "duel/match_setup.h"
#include "harness.h"
#include "platform/video.h"

namespace {

using namespace core;
using platform::DrawMode;

constexpr int kBackRow = duel::GridBackRow;

class MatchSetup : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!harness::BuiltContentAvailable()) GTEST_SKIP() << "the data pack has not been built";
        folder_.InstallBuiltContent();
    }

    // Starts at 1920 × 1080 in the given language and goes past the splashes to the main menu.
    void Start(const std::string& language = "en_GB") {
        folder_.WritePreferences(folder_.Program(),
                                 "Language = " + language + "\r\nGameScreen = 1\r\nResolution = 4\r\n");
        run_ = std::make_unique<harness::Run>(folder_);
        ASSERT_TRUE(run_->Start());
        ASSERT_EQ(Layout().ScreenWidth, 1920);
        run_->Tap(KeyEscape);
        run_->Tap(KeyEscape);
        ASSERT_EQ(State(), MainMenu);
    }

    core::Game& Game() { return run_->Game(); }
    int State() { return Game().loop.screenState; }
    core::Navigation& Nav() { return Game().navigation; }
    const presentation::LayoutMetrics& Layout() { return Game().display.layout; }
    const presentation::PilotCell& Cell(int column, int row) {
        return Layout().PilotGrid[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
    }

    // Taps the key and tells whether it started a sound.
    bool TapClicks(int key) {
        const std::uint64_t before = Game().platform.audio.nextPlay;
        run_->Tap(key);
        return Game().platform.audio.nextPlay != before;
    }
    void TapAll(std::initializer_list<int> keys) {
        for (int key : keys) run_->Tap(key);
    }

    // The grid shows the cursor at (column, row) and the portraits from `firstPortrait`, cell by cell.
    void ExpectGrid(int column, int row, int firstPortrait) {
        EXPECT_EQ(Nav().gridColumn, column);
        EXPECT_EQ(Nav().gridRow, row);
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 5; ++c) {
                SCOPED_TRACE("cell " + std::to_string(c) + "," + std::to_string(r));
                const bool here = c == column && r == row;
                EXPECT_EQ(Cell(c, r).buttonSprite, here ? 131 : 130);
                EXPECT_EQ(Cell(c, r).portraitSprite, firstPortrait + 2 * (r * 5 + c));
            }
        }
        EXPECT_EQ(Layout().SelectBackSprite, row == kBackRow ? 129 : 128);
    }

    // Every slot of a five-slot list normal except `index`.
    static void ExpectSlots(const std::array<presentation::ButtonSlot, 5>& slots, int normal, int highlighted,
                            int index) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(slots[static_cast<std::size_t>(i)].sprite, (i == index ? highlighted : normal) + i)
                << "slot " << i;
        }
    }

    harness::ProgramFolder folder_;
    std::unique_ptr<harness::Run> run_;
};

TEST_F(MatchSetup, AWalkFromTheMainMenuSetsUpTheMatchAndBriefsRoundOne) {
    Start();
    Game().sim.world.left.roundsWon = 2;  // left over from an earlier match
    Game().sim.world.right.roundsWon = 1;
    Game().round.roundNumber = 0;

    run_->Tap(KeyEnter);  // START
    ASSERT_EQ(State(), PilotSelectLeft);
    ExpectGrid(0, 0, duel::LeftPortraits);
    TapAll({KeyRight, KeyRight, KeyDown});
    run_->Tap(KeyEnter);  // pilot 8
    ASSERT_EQ(State(), PilotSelectRight);
    EXPECT_EQ(Game().sim.world.left.pilot, 8);
    ExpectGrid(0, 0, duel::RightPortraits);

    TapAll({KeyRight, KeyRight, KeyDown});
    run_->Tap(KeyEnter);  // the same pilot for the right player
    ASSERT_EQ(State(), MatchTimeSelect);
    EXPECT_EQ(Game().sim.world.right.pilot, 8);
    EXPECT_EQ(Game().sim.world.left.pilot, 8);
    EXPECT_EQ(Nav().roundLengthIndex, 0);
    ExpectSlots(Layout().RoundLengthSlots, 132, 137, 0);

    TapAll({KeyDown, KeyDown});
    run_->Tap(KeyEnter);  // "00:03:00"
    ASSERT_EQ(State(), RoundCountSelect);
    EXPECT_EQ(Game().round.roundDuration, 180000);
    EXPECT_EQ(Nav().roundCountIndex, 0);
    ExpectSlots(Layout().RoundCountSlots, 144, 149, 0);

    TapAll({KeyDown, KeyDown});
    run_->Tap(KeyEnter);  // "7"
    EXPECT_EQ(State(), BriefingScreen);
    EXPECT_EQ(Game().round.roundsInMatch, 7);
    EXPECT_EQ(Game().round.roundNumber, 1);
    EXPECT_EQ(Game().sim.world.left.roundsWon, 0);
    EXPECT_EQ(Game().sim.world.right.roundsWon, 0);
    EXPECT_EQ(Game().round.roundDuration, 180000);
}

TEST_F(MatchSetup, EveryLengthAndCountGivesItsMatchValue) {
    Start();
    const struct {
        int index;
        std::int64_t duration;
        int rounds;
    } cases[] = {{0, 60000, 3}, {1, 120000, 5}, {2, 180000, 7}, {3, 240000, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.index));
        Game().loop.screenState = MatchTimeSelect;
        Nav().roundLengthIndex = c.index;
        run_->Tap(KeyEnter);
        ASSERT_EQ(State(), RoundCountSelect);
        EXPECT_EQ(Game().round.roundDuration, c.duration);
        Nav().roundCountIndex = c.index;
        run_->Tap(KeyEnter);
        ASSERT_EQ(State(), BriefingScreen);
        EXPECT_EQ(Game().round.roundsInMatch, c.rounds);
    }
    // BACK and anything outside the entries leave the values alone.
    EXPECT_EQ(duel::RoundDurationOfChoice(4), 0);
    EXPECT_EQ(duel::RoundsInMatchOfChoice(-1), 0);
    Nav().roundCountIndex = 7;
    duel::SetUpMatch(Game().round, Game().sim, Game().platform.system, Game().navigation.roundCountIndex);
    EXPECT_EQ(Game().round.roundsInMatch, 9);
}

// Moves on screen 3: the cursor stops at every edge without a click; sideways does nothing on BACK; Up
// from BACK comes back to the column left before.
TEST_F(MatchSetup, TheGridCursorMovesWithinItsBoundsAndHighlightsOneCellOrBack) {
    Start();
    run_->Tap(KeyEnter);
    ASSERT_EQ(State(), PilotSelectLeft);
    const struct {
        int key;
        int column;
        int row;
        bool click;
    } steps[] = {
        {KeyLeft, 0, 0, false},  {KeyUp, 0, 0, false},   {KeyRight, 1, 0, true},  {KeyRight, 2, 0, true},
        {KeyRight, 3, 0, true},  {KeyRight, 4, 0, true}, {KeyRight, 4, 0, false}, {KeyDown, 4, 1, true},
        {KeyLeft, 3, 1, true},   {KeyDown, 3, 2, true},  {KeyDown, 3, 2, false},  {KeyLeft, 3, 2, false},
        {KeyRight, 3, 2, false}, {KeyUp, 3, 1, true},    {KeyUp, 3, 0, true},     {KeyDown, 3, 1, true},
        {KeyLeft, 2, 1, true},   {KeyLeft, 1, 1, true},  {KeyLeft, 0, 1, true},   {KeyLeft, 0, 1, false},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(TapClicks(steps[i].key), steps[i].click);
        ExpectGrid(steps[i].column, steps[i].row, duel::LeftPortraits);
        EXPECT_EQ(State(), PilotSelectLeft);
    }
}

TEST_F(MatchSetup, BackAndEscWalkBackKeepingTheChoicesAndStartingTheGridAfresh) {
    Start();
    run_->Tap(KeyEnter);
    TapAll({KeyRight, KeyEnter});                      // left pilot 2
    TapAll({KeyRight, KeyRight, KeyRight, KeyEnter});  // right pilot 4
    TapAll({KeyDown, KeyEnter});                       // "00:02:00"
    ASSERT_EQ(State(), RoundCountSelect);
    TapAll({KeyDown, KeyDown, KeyDown, KeyDown});  // BACK
    EXPECT_TRUE(TapClicks(KeyEnter));
    EXPECT_EQ(State(), MatchTimeSelect);
    EXPECT_EQ(Game().round.roundNumber, 0);
    EXPECT_EQ(Nav().roundLengthIndex, 1);  // the length chosen before, still highlighted
    ExpectSlots(Layout().RoundLengthSlots, 132, 137, 1);

    run_->Tap(KeyEnter);  // the same length again: the count starts at "3"
    EXPECT_EQ(State(), RoundCountSelect);
    EXPECT_EQ(Nav().roundCountIndex, 0);
    ExpectSlots(Layout().RoundCountSlots, 144, 149, 0);
    run_->Tap(KeyDown);

    EXPECT_FALSE(TapClicks(KeyEscape));  // 6 → 5, keeping both selections
    EXPECT_EQ(State(), MatchTimeSelect);
    EXPECT_EQ(Nav().roundLengthIndex, 1);
    EXPECT_EQ(Nav().roundCountIndex, 1);
    ExpectSlots(Layout().RoundLengthSlots, 132, 137, 1);

    EXPECT_FALSE(TapClicks(KeyEscape));  // 5 → 4, the grid afresh on pilot 1, the pilots kept
    EXPECT_EQ(State(), PilotSelectRight);
    ExpectGrid(0, 0, duel::RightPortraits);
    EXPECT_EQ(Game().sim.world.left.pilot, 2);
    EXPECT_EQ(Game().sim.world.right.pilot, 4);

    TapAll({KeyRight, KeyDown, KeyDown});  // BACK on screen 4
    EXPECT_TRUE(TapClicks(KeyEnter));
    EXPECT_EQ(State(), PilotSelectLeft);
    ExpectGrid(0, 0, duel::LeftPortraits);

    TapAll({KeyRight, KeyEnter});
    EXPECT_EQ(State(), PilotSelectRight);
    EXPECT_FALSE(TapClicks(KeyEscape));  // 4 → 3
    EXPECT_EQ(State(), PilotSelectLeft);
    ExpectGrid(0, 0, duel::LeftPortraits);

    EXPECT_EQ(Game().sim.world.left.pilot, 2);

    TapAll({KeyEnter, KeyEnter});  // pilot 1 for both, then BACK on screen 5
    ASSERT_EQ(State(), MatchTimeSelect);
    EXPECT_EQ(Nav().roundLengthIndex, 0);  // entered forwards: the first length again
    TapAll({KeyDown, KeyDown, KeyDown, KeyDown});
    EXPECT_TRUE(TapClicks(KeyEnter));
    EXPECT_EQ(State(), PilotSelectRight);
    ExpectGrid(0, 0, duel::RightPortraits);

    Game().loop.screenState = PilotSelectLeft;
    Nav().mainMenuIndex = 3;
    EXPECT_FALSE(TapClicks(KeyEscape));  // 3 → the main menu on START
    EXPECT_EQ(State(), MainMenu);
    EXPECT_EQ(Nav().mainMenuIndex, 0);
    EXPECT_EQ(Game().round.roundDuration, 120000);  // walking back chose no length
}

// The picture of screens 3 and 4, back to front, at the layout's positions and drawn sizes.
TEST_F(MatchSetup, ThePilotScreensDrawTheirGridRowByRowThenBack) {
    Start();
    const presentation::LayoutMetrics& layout = Layout();
    struct Expected {
        int sprite;
        int x;
        int y;
        DrawMode mode;
    };
    auto expectedFrame = [&](int title, int cursorColumn, int cursorRow, int firstPortrait) {
        std::vector<Expected> frame = {
            {49, 0, 0, DrawMode::Opaque},
            {127, layout.SelectPanel.x, layout.SelectPanel.y, DrawMode::Transparent},
            {title, layout.SelectPlate.x, layout.SelectPlate.y, DrawMode::Transparent},
        };
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 5; ++column) {
                const presentation::PilotCell& cell = Cell(column, row);
                const int select = column == cursorColumn && row == cursorRow ? 131 : 130;
                frame.push_back({122, cell.frameX, cell.frameY, DrawMode::Transparent});
                frame.push_back({firstPortrait + 2 * (row * 5 + column), cell.portraitX, cell.portraitY,
                                 DrawMode::Transparent});
                frame.push_back({select, cell.buttonX, cell.buttonY, DrawMode::Transparent});
            }
        }
        frame.push_back({cursorRow == kBackRow ? 129 : 128, layout.SelectBackButton.x,
                         layout.SelectBackButton.y, DrawMode::Opaque});
        return frame;
    };
    auto expectDrawn = [&](const std::vector<Expected>& expected) {
        run_->Frame();
        const std::vector<platform::DrawRecord>& drawn = run_->LastFrameDraws();
        // The screen's own draws come first and unchanged; the additions (hints, plane badges) follow.
        ASSERT_GE(drawn.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("draw " + std::to_string(i));
            EXPECT_EQ(drawn[i].sprite, expected[i].sprite);
            EXPECT_EQ(drawn[i].x, expected[i].x);
            EXPECT_EQ(drawn[i].y, expected[i].y);
            EXPECT_EQ(drawn[i].mode, expected[i].mode);
        }
    };

    run_->Tap(KeyEnter);
    ASSERT_EQ(State(), PilotSelectLeft);
    expectDrawn(expectedFrame(125, 0, 0, duel::LeftPortraits));
    // The first box at the grid's corner, the boxes, portraits and SELECT buttons at their drawn sizes.
    const std::vector<platform::DrawRecord>& drawn = run_->LastFrameDraws();
    EXPECT_EQ(drawn[3].x, 512);
    EXPECT_EQ(drawn[3].y, 246);
    EXPECT_EQ(drawn[3].width, layout.PilotBoxWidth);
    EXPECT_EQ(drawn[3].height, layout.PilotBoxHeight);
    EXPECT_EQ(drawn[4].width, layout.ArenaUnit);
    EXPECT_EQ(drawn[5].width, layout.ArenaUnit);
    EXPECT_EQ(drawn[5].height, layout.SmallButtonHeight);
    EXPECT_EQ(drawn[3 + 3 * 10].width, layout.ButtonWidth);

    TapAll({KeyRight, KeyRight, KeyRight, KeyDown});
    expectDrawn(expectedFrame(125, 3, 1, duel::LeftPortraits));

    TapAll({KeyUp, KeyEnter});
    ASSERT_EQ(State(), PilotSelectRight);
    expectDrawn(expectedFrame(126, 0, 0, duel::RightPortraits));
    TapAll({KeyDown, KeyDown});
    expectDrawn(expectedFrame(126, 0, kBackRow, duel::RightPortraits));
}

// The titles, SELECT and BACK follow the language; the times and counts read the same in every language.
TEST_F(MatchSetup, OnlyTitlesAndButtonsWithWordsChangeWithTheLanguage) {
    const int localised[] = {125, 126, 128, 129, 130, 131, 142, 136, 141, 154, 148, 153};
    const int fixed[] = {132, 137, 133, 138, 134, 139, 135, 140, 144, 149, 145, 150, 146, 151, 147, 152};
    auto pixelsOf = [&](const std::string& language) {
        Start(language);
        std::map<int, std::vector<std::uint32_t>> pictures;
        for (int sprite : localised)
            platform::ReadSpritePixels(Game().platform.video, sprite, pictures[sprite]);
        for (int sprite : fixed) platform::ReadSpritePixels(Game().platform.video, sprite, pictures[sprite]);
        run_.reset();
        return pictures;
    };
    auto english = pixelsOf("en_GB");
    auto german = pixelsOf("de_DE");
    for (int sprite : localised) {
        EXPECT_FALSE(english[sprite].empty()) << sprite;
        EXPECT_NE(english[sprite], german[sprite]) << sprite;
    }
    for (int sprite : fixed) {
        EXPECT_FALSE(english[sprite].empty()) << sprite;
        EXPECT_EQ(english[sprite], german[sprite]) << sprite;
    }
    // A label differs from its bare base: the text really was drawn.
    Start();
    std::vector<std::uint32_t> bare;
    std::vector<std::uint32_t> three;
    platform::ReadSpritePixels(Game().platform.video, 60, bare);
    platform::ReadSpritePixels(Game().platform.video, 144, three);
    EXPECT_NE(bare, three);
}

}  // namespace
