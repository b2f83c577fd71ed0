// The computer pilot on the real program: choosing it on the pilot screens, in every language; a computer
// side deaf to its keys and pad while the pause still works; a round that replays frame for frame; every
// level scoring against an idle plane in every arena.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/frame_loop.h"
#include "core/navigation.h"
#include "core/round_flow.h"
#include "core/screen_state.h"
#include "duel/pilot_choice.h"
#include "duel/round.h"
#include "duel/round_world.h"
#include "duel/screen_extras.h"
#include "goals.h"
#include "harness.h"
#include "localisation/language.h"
#include "presentation/labels.h"
#include "round_runner.h"
#include "simulation/computer_pilot.h"

namespace {

using duel::PilotKind;

constexpr int KeyW = 17, KeyS = 31, KeyC = 46, KeyUp = 200, KeyRightCtrl = 157;
// Controller buttons in SDL's order: A 0 (the Enter button, "ButtonLeft" 1), B 1 (fire, "FireLeft" 2).
constexpr int ButtonA = 0, ButtonB = 1, LeftStickY = 1;

// A fingerprint of everything that moves in a round, taken once per frame.
std::uint64_t WorldPrint(const core::Game& game) {
    std::uint64_t h = 1469598103934665603ULL;
    const auto mix = [&h](std::int64_t v) {
        h ^= static_cast<std::uint64_t>(v);
        h *= 1099511628211ULL;
    };
    for (const duel::Player* p : {&game.sim.world.left, &game.sim.world.right}) {
        mix(p->y);
        mix(p->roundHits);
        mix(p->fireCooldown);
        mix(p->intensity);
        for (const duel::Bullet& b : p->bullets) {
            mix(b.x);
            mix(b.y);
        }
    }
    for (const auto& column : game.sim.world.blocks)
        for (const duel::BlockCell& cell : column) mix(cell.hitPoints);
    for (const duel::Asteroid& a : game.sim.world.asteroids) mix(a.x * 4096 + a.y);
    for (const duel::EnemyCraft& c : game.sim.world.enemyCraft) mix(c.y);
    mix(game.loop.screenState);
    return h;
}

// A started program at 1920 × 1080 (or another window size of the list) without music, optionally in
// another language.
std::unique_ptr<harness::Run> StartRun(const harness::ProgramFolder& folder,
                                       const std::string& language = "en_GB", int resolution = 4) {
    folder.WritePreferences(folder.Program(), "Language = " + language +
                                                  "\r\nGameScreen = 1\r\nResolution = " +
                                                  std::to_string(resolution) + "\r\nMusic = 0\r\n");
    auto run = std::make_unique<harness::Run>(folder);
    if (!run->Start()) return nullptr;
    return run;
}

// Enter in the briefing of arena `arena`, with the round's random numbers seeded alike for every run.
void BeginRound(core::Game& game, int arena, std::uint64_t seed) {
    simulation::StartMatch(game.sim, seed);
    game.round.roundDuration = 60000;
    game.round.roundNumber = arena;
    game.loop.screenState = core::BriefingScreen;
    core::StartRound(game);
}

class PilotChoice : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(harness::BuiltContentAvailable());
        folder_.InstallBuiltContent();
    }
    void TearDown() override {
        run_.reset();
        for (platform::VirtualGamepad& pad : pads_) platform::DetachVirtualGamepad(pad);
    }
    void Attach(int count) {
        pads_.resize(static_cast<std::size_t>(count));
        for (platform::VirtualGamepad& pad : pads_)
            ASSERT_TRUE(platform::AttachVirtualGamepad(pad, true, 6, 15, 0));
    }
    core::Game& Game() { return run_->Game(); }
    // The choice label drawn in a new frame (the input step comes after the drawing), -1 for none.
    int ShownChoice() {
        run_->Frame();
        int shown = -1;
        for (const platform::DrawRecord& d : run_->LastFrameDraws()) {
            if (d.sprite >= duel::FirstPilotKindSprite &&
                d.sprite < duel::FirstPilotKindSprite + duel::PilotKindCount)
                shown = d.sprite - duel::FirstPilotKindSprite;
        }
        return shown;
    }
    bool HintShown() {
        const auto& draws = run_->LastFrameDraws();
        return std::any_of(draws.begin(), draws.end(), [](const platform::DrawRecord& d) {
            return d.sprite == duel::PilotChoiceHintSprite;
        });
    }

    harness::ProgramFolder folder_;
    std::unique_ptr<harness::Run> run_;
    std::vector<platform::VirtualGamepad> pads_;
};

TEST_F(PilotChoice, TabAndEitherPadsFireButtonStepTheScreensSideWithAClick) {
    Attach(2);
    run_ = StartRun(folder_);
    ASSERT_TRUE(run_);
    ASSERT_EQ(Game().display.padCount, 2);
    Game().loop.screenState = core::MainMenu;
    run_->Tap(core::KeyEnter);
    ASSERT_EQ(Game().loop.screenState, core::PilotSelectLeft);
    EXPECT_EQ(ShownChoice(), 0);
    EXPECT_TRUE(HintShown());

    const PilotKind cycle[] = {PilotKind::Rookie, PilotKind::Cadet, PilotKind::Veteran, PilotKind::Ace,
                               PilotKind::Human};
    for (PilotKind expected : cycle) {
        const std::uint64_t mark = Game().platform.audio.nextPlay;
        run_->Tap(core::KeyTab);
        EXPECT_EQ(Game().sim.computer.kinds[0], expected);
        EXPECT_EQ(Game().sim.computer.kinds[1], PilotKind::Human);
        EXPECT_EQ(platform::SoundsPlayedSince(Game().platform.audio, mark),
                  (std::vector<int>{presentation::NavigationClick}));
        EXPECT_EQ(ShownChoice(), static_cast<int>(expected));
        EXPECT_TRUE(HintShown());
    }
    // Either pad's fire button steps the choice once per press; held, it does not step again.
    for (int pad : {0, 1}) {
        platform::SetVirtualButton(pads_[static_cast<std::size_t>(pad)], ButtonB, true);
        run_->Frames(3);
        platform::SetVirtualButton(pads_[static_cast<std::size_t>(pad)], ButtonB, false);
        run_->Frame();
    }
    EXPECT_EQ(Game().sim.computer.kinds[0], PilotKind::Cadet);
    EXPECT_EQ(Game().loop.screenState, core::PilotSelectLeft);

    // The right pilot's screen steps the right side; the left side keeps its choice.
    run_->Tap(core::KeyEnter);
    ASSERT_EQ(Game().loop.screenState, core::PilotSelectRight);
    EXPECT_EQ(ShownChoice(), 0);
    run_->Tap(core::KeyTab);
    EXPECT_EQ(Game().sim.computer.kinds[1], PilotKind::Rookie);
    EXPECT_EQ(Game().sim.computer.kinds[0], PilotKind::Cadet);
    EXPECT_EQ(ShownChoice(), 1);
    // Elsewhere Tab and the fire button change nothing.
    Game().loop.screenState = core::MatchTimeSelect;
    run_->Tap(core::KeyTab);
    platform::SetVirtualButton(pads_[0], ButtonB, true);
    run_->Frame();
    EXPECT_EQ(Game().sim.computer.kinds[1], PilotKind::Rookie);
    EXPECT_EQ(Game().sim.computer.kinds[0], PilotKind::Cadet);
}

// Every language has its own words for each choice and the hint, and every label carries them.
TEST_F(PilotChoice, IsShownInEveryLanguage) {
    for (const std::string language : {"en_GB", "de_DE", "fr_FR"}) {
        SCOPED_TRACE(language);
        run_ = StartRun(folder_, language);
        ASSERT_TRUE(run_);
        platform::Video& video = Game().platform.video;
        std::vector<std::vector<std::uint32_t>> pictures;
        for (const duel::ChoiceText& text : duel::PilotChoiceTexts) {
            EXPECT_FALSE(localisation::LookupText(Game().localisation, text.key).empty()) << text.key;
            std::vector<std::uint32_t> pixels;
            ASSERT_TRUE(platform::ReadSpritePixels(video, text.sprite, pixels)) << text.key;
            EXPECT_TRUE(
                std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) != 0; }))
                << text.key << " drew no text";
            EXPECT_EQ(platform::SpriteWidth(video, text.sprite),
                      duel::PilotChoiceWidth(Game().display.layout));
            pictures.push_back(pixels);
        }
        for (std::size_t i = 0; i < pictures.size(); ++i)
            for (std::size_t j = i + 1; j < pictures.size(); ++j) EXPECT_NE(pictures[i], pictures[j]);
        // A pack without the keys shows the empty text, as for any missing key.
        Game().localisation.textTable.erase("tStartACE");
        duel::BuildPilotChoiceLabels(Game().platform.video, Game().localisation, Game().display.layout);
        std::vector<std::uint32_t> pixels;
        ASSERT_TRUE(platform::ReadSpritePixels(video, duel::FirstPilotKindSprite + 4, pixels));
        EXPECT_TRUE(
            std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) == 0; }));
        run_.reset();
    }
}

// The left side flown by the computer: its keys and its pad, stick and fire held throughout, change
// nothing of the round, which runs exactly as without them; Esc and the right pilot's pad still pause.
TEST_F(PilotChoice, AComputerSideIgnoresItsKeysAndPadWhileThePauseWorks) {
    Attach(2);
    std::vector<std::vector<std::uint64_t>> prints(2);
    for (int pass = 0; pass < 2; ++pass) {
        run_ = StartRun(folder_);
        ASSERT_TRUE(run_);
        ASSERT_EQ(Game().display.padCount, 2);
        Game().sim.computer.kinds = {PilotKind::Ace, PilotKind::Human};
        BeginRound(Game(), 3, 11);
        const bool meddle = pass == 1;
        for (int key : {KeyW, KeyS, KeyC}) run_->Hold(key, meddle);
        platform::SetVirtualAxis(pads_[0], LeftStickY, meddle ? 1000 : 0);
        platform::SetVirtualButton(pads_[0], ButtonB, meddle);
        for (int frame = 0; frame < 400; ++frame) {
            platform::SetVirtualButton(pads_[0], ButtonA, meddle && frame % 20 < 10);  // would pause
            ASSERT_TRUE(run_->Frame());
            ASSERT_EQ(Game().loop.screenState, core::RoundPlaying) << "frame " << frame;
            prints[static_cast<std::size_t>(pass)].push_back(WorldPrint(Game()));
        }
        EXPECT_FALSE(Game().sim.world.left.bullets.empty() && Game().sim.world.left.y == 128)
            << "the pilot never acted";

        platform::SetVirtualButton(pads_[0], ButtonA, false);
        run_->Tap(core::KeyEscape);
        EXPECT_EQ(Game().loop.screenState, core::RoundPaused);
        run_->Tap(core::KeyEscape);
        ASSERT_EQ(Game().loop.screenState, core::RoundPlaying);
        platform::SetVirtualButton(pads_[1], ButtonA, true);
        run_->Frame();
        EXPECT_EQ(Game().loop.screenState, core::RoundPaused);
        platform::SetVirtualButton(pads_[1], ButtonA, false);
        run_.reset();
    }
    EXPECT_EQ(prints[0], prints[1]);
}

// The same seed and the same scripted keys give the same round, frame for frame, through the real frame
// loop: the computer on the left, a person on the right whose keys are a fixed script.
TEST_F(PilotChoice, AComputerRoundReplaysFrameForFrame) {
    std::vector<std::vector<std::uint64_t>> prints(2);
    for (int pass = 0; pass < 2; ++pass) {
        run_ = StartRun(folder_);
        ASSERT_TRUE(run_);
        Game().sim.computer.kinds = {PilotKind::Veteran, PilotKind::Human};
        BeginRound(Game(), 5, 23);
        for (int frame = 0; frame < 600; ++frame) {
            run_->Hold(KeyUp, frame % 90 < 30);
            run_->Hold(KeyRightCtrl, frame % 7 < 4);
            ASSERT_TRUE(run_->Frame());
            prints[static_cast<std::size_t>(pass)].push_back(WorldPrint(Game()));
        }
        EXPECT_GT(Game().sim.world.left.roundHits + Game().sim.world.right.roundHits, 0);
        run_.reset();
    }
    ASSERT_EQ(prints[0].size(), prints[1].size());
    for (std::size_t frame = 0; frame < prints[0].size(); ++frame)
        ASSERT_EQ(prints[0][frame], prints[1][frame]) << "the runs part at frame " << frame;
    // Another seed gives another round.
    run_ = StartRun(folder_);
    ASSERT_TRUE(run_);
    Game().sim.computer.kinds = {PilotKind::Veteran, PilotKind::Human};
    BeginRound(Game(), 5, 24);
    std::vector<std::uint64_t> other;
    for (int frame = 0; frame < 600; ++frame) {
        run_->Hold(KeyUp, frame % 90 < 30);
        run_->Hold(KeyRightCtrl, frame % 7 < 4);
        ASSERT_TRUE(run_->Frame());
        other.push_back(WorldPrint(Game()));
    }
    EXPECT_NE(other, prints[0]);
}

// From the main menu through both pilot screens, each side's choice stepped `steps` times with Tab, to the
// briefing of a three-round match of one-minute rounds.
void SetUpMatch(harness::Run& run, int leftSteps, int rightSteps) {
    core::Game& game = run.Game();
    game.loop.screenState = core::MainMenu;
    run.Tap(core::KeyEnter);
    for (int i = 0; i < leftSteps; ++i) run.Tap(core::KeyTab);
    run.Tap(core::KeyEnter);
    for (int i = 0; i < rightSteps; ++i) run.Tap(core::KeyTab);
    for (int i = 0; i < 3; ++i) run.Tap(core::KeyEnter);  // pilot 1, one minute, three rounds
}

// Two computer sides: the briefings and debriefings go on by themselves after their pause, each with the
// confirmation click as Enter gives it, through all three rounds; the match result waits.
TEST_F(PilotChoice, AMatchBetweenTwoComputersPlaysItselfToTheResult) {
    run_ = StartRun(folder_, "en_GB", 0);  // the smallest window: three whole rounds are drawn
    ASSERT_TRUE(run_);
    platform::RecordFrames(Game().platform.video, false);
    SetUpMatch(*run_, 2, 4);
    ASSERT_EQ(Game().loop.screenState, core::BriefingScreen);
    ASSERT_EQ(Game().sim.computer.kinds[0], PilotKind::Cadet);
    ASSERT_EQ(Game().sim.computer.kinds[1], PilotKind::Ace);

    std::vector<int> states{core::BriefingScreen};
    int waited = 0;
    for (int frame = 0; frame < 14000 && Game().loop.screenState != core::MatchOverScreen; ++frame) {
        const int before = Game().loop.screenState;
        const std::uint64_t mark = Game().platform.audio.nextPlay;
        ASSERT_TRUE(run_->Frame());
        ++waited;
        const int after = Game().loop.screenState;
        if (after == before) continue;
        states.push_back(after);
        if (before == core::BriefingScreen || before == core::DebriefingScreen) {
            EXPECT_EQ(waited, core::UnattendedPauseFrames) << "leaving state " << before;
            const std::vector<int> sounds = platform::SoundsPlayedSince(Game().platform.audio, mark);
            EXPECT_EQ(std::count(sounds.begin(), sounds.end(), presentation::ConfirmationClick), 1)
                << "leaving state " << before;
        }
        waited = 0;
    }
    using namespace core;
    EXPECT_EQ(states, (std::vector<int>{BriefingScreen, RoundPlaying, DebriefingScreen, BriefingScreen,
                                        RoundPlaying, DebriefingScreen, BriefingScreen, RoundPlaying,
                                        DebriefingScreen, MatchOverScreen}));
    EXPECT_EQ(Game().round.roundNumber, 3);
    EXPECT_GT(Game().sim.world.left.roundHits + Game().sim.world.right.roundHits, 0);
    run_->Frames(600);
    EXPECT_EQ(Game().loop.screenState, MatchOverScreen);
    run_->Tap(KeyEnter);
    EXPECT_EQ(Game().loop.screenState, MainMenu);
}

// With a person on either side nothing goes on by itself; with two computers a debriefing whose QUIT is
// chosen waits too, and going back to NEXT gives the whole pause again. Esc keeps its way.
TEST_F(PilotChoice, APersonOrAChosenQuitKeepsTheScreensWaiting) {
    for (const auto& [left, right] : {std::pair{1, 0}, std::pair{0, 2}}) {
        run_ = StartRun(folder_, "en_GB", 0);
        ASSERT_TRUE(run_);
        platform::RecordFrames(Game().platform.video, false);
        SetUpMatch(*run_, left, right);
        ASSERT_EQ(Game().loop.screenState, core::BriefingScreen);
        run_->Frames(600);
        EXPECT_EQ(Game().loop.screenState, core::BriefingScreen);
        run_->Tap(core::KeyEnter);
        ASSERT_EQ(Game().loop.screenState, core::RoundPlaying);
        Game().platform.system.scriptedMs += 60000;
        run_->Frame();
        ASSERT_EQ(Game().loop.screenState, core::DebriefingScreen);
        run_->Frames(600);
        EXPECT_EQ(Game().loop.screenState, core::DebriefingScreen);
        run_.reset();
    }
    run_ = StartRun(folder_, "en_GB", 0);
    ASSERT_TRUE(run_);
    platform::RecordFrames(Game().platform.video, false);
    SetUpMatch(*run_, 2, 2);
    run_->Tap(core::KeyEscape);  // does nothing in the briefing, and the pause runs on
    run_->Frames(core::UnattendedPauseFrames);
    ASSERT_EQ(Game().loop.screenState, core::RoundPlaying);
    Game().platform.system.scriptedMs += 60000;
    run_->Frame();
    ASSERT_EQ(Game().loop.screenState, core::DebriefingScreen);
    run_->Frames(core::ScreenLockoutFrames);  // the debriefing takes presses from then on
    run_->Tap(core::KeyDown);
    run_->Frames(600);
    EXPECT_EQ(Game().loop.screenState, core::DebriefingScreen);
    run_->Tap(core::KeyUp);
    run_->Frames(core::UnattendedPauseFrames - 1);
    EXPECT_EQ(Game().loop.screenState, core::DebriefingScreen);
    run_->Frames(1);
    EXPECT_EQ(Game().loop.screenState, core::BriefingScreen);
    EXPECT_EQ(Game().round.roundNumber, 2);
    run_->Tap(core::KeyEscape);  // the briefing ignores it
    run_->Frames(core::UnattendedPauseFrames);
    ASSERT_EQ(Game().loop.screenState, core::RoundPlaying);
    Game().platform.system.scriptedMs += 60000;
    run_->Frame();
    ASSERT_EQ(Game().loop.screenState, core::DebriefingScreen);
    run_->Frames(core::ScreenLockoutFrames);
    run_->Tap(core::KeyEscape);  // the debriefing's Esc leaves the match
    EXPECT_EQ(Game().loop.screenState, core::MainMenu);
    run_->Frames(600);
    EXPECT_EQ(Game().loop.screenState, core::MainMenu);
}

// The keys' hint under the grid names the keys that fly the side: a side the computer flies shows none,
// while the choice and its hint stay.
TEST_F(PilotChoice, TheKeysHintIsHiddenWhileTheComputerFliesTheSide) {
    Attach(2);
    run_ = StartRun(folder_);
    ASSERT_TRUE(run_);
    const auto drawn = [this](int sprite) {
        const auto& draws = run_->LastFrameDraws();
        return std::any_of(draws.begin(), draws.end(),
                           [sprite](const platform::DrawRecord& d) { return d.sprite == sprite; });
    };
    Game().loop.screenState = core::MainMenu;
    run_->Tap(core::KeyEnter);
    struct Screen {
        int keys;
        int keysAndPad;
    };
    for (const Screen screen : {Screen{duel::LeftKeysHintSprite, duel::LeftKeysAndPadHintSprite},
                                Screen{duel::RightKeysHintSprite, duel::RightKeysAndPadHintSprite}}) {
        SCOPED_TRACE(Game().loop.screenState);
        for (int step = 0; step < duel::PilotKindCount + 1; ++step) {
            const int shown = ShownChoice();
            const bool human = shown == static_cast<int>(PilotKind::Human);
            EXPECT_EQ(drawn(screen.keysAndPad), human) << "choice " << shown;
            EXPECT_FALSE(drawn(screen.keys));
            EXPECT_TRUE(HintShown());
            run_->Tap(core::KeyTab);
        }
        run_->Tap(core::KeyEnter);
    }
}

// Against a plane that never moves or fires, every level opens a lane and scores, in every arena, from
// either side.
TEST_F(PilotChoice, EveryLevelScoresAgainstAnIdlePlaneInEveryArena) {
    run_ = StartRun(folder_);
    ASSERT_TRUE(run_);
    platform::RecordFrames(Game().platform.video, false);
    int serial = 0;
    for (tournament::Opponent level : {tournament::Opponent::Rookie, tournament::Opponent::Cadet,
                                       tournament::Opponent::Veteran, tournament::Opponent::Ace}) {
        for (int arena = 1; arena <= 9; ++arena) {
            ++serial;
            tournament::RoundSetup setup;
            const bool left = serial % 2 == 0;
            setup.left = left ? level : tournament::Opponent::Idle;
            setup.right = left ? tournament::Opponent::Idle : level;
            setup.arena = arena;
            setup.durationMs = 30000;
            setup.leftPilot = setup.rightPilot = serial % 10 + 1;
            setup.seed = static_cast<std::uint64_t>(serial);
            const tournament::RoundOutcome outcome =
                tournament::PlayRound(Game().platform.video, Game().display.layout, setup);
            EXPECT_GT(left ? outcome.leftHits : outcome.rightHits, 0)
                << tournament::NameOf(level) << " in arena " << arena;
            EXPECT_EQ(left ? outcome.rightHits : outcome.leftHits, 0);
            EXPECT_EQ(outcome.frames, 1800);
        }
    }
}

// The tournament's goals, each judged on its own figure: a table that meets every goal, then each figure
// moved just past its bound on its own, which fails that goal and no other.
TEST(TournamentGoals, EachGoalIsJudgedOnItsOwnFigure) {
    using tournament::Opponent;
    // A's and B's wins and hits in each of two arenas, for every pairing of the standard table.
    const auto make = [](int aWon, int bWon, int draws, int scoreless, long aHits, long bHits) {
        std::vector<tournament::PairingResult> results;
        for (const tournament::GoalPairing& pairing : tournament::StandardPairings) {
            tournament::PairingResult r;
            r.a = pairing.a;
            r.b = pairing.b;
            for (int arena : {1, 2}) {
                tournament::Tally t{aWon, bWon, draws, scoreless, aHits, bHits};
                r.arenas.push_back({arena, t});
                r.all.Add(t);
            }
            results.push_back(r);
        }
        return results;
    };
    // 14 of 20 decided rounds (70 %) for A, 2 draws in 22 (9 %), no 0:0, 4 hits a round for B.
    std::vector<tournament::PairingResult> good = make(14, 6, 2, 0, 220, 88);
    // The rookie must lose to the wanderer, the cadet be even with the tracker and the ace nearly always
    // beat it; two of one level even.
    const auto set = [](tournament::PairingResult& r, int aWon, int bWon) {
        for (tournament::ArenaTally& arena : r.arenas) {
            arena.tally.aWon = aWon;
            arena.tally.bWon = bWon;
        }
        r.all = {};
        for (const tournament::ArenaTally& arena : r.arenas) r.all.Add(arena.tally);
    };
    set(good[0], 6, 14);
    set(good[1], 10, 10);
    set(good[3], 19, 1);
    for (std::size_t i = 7; i < 11; ++i) set(good[i], 10, 10);
    const std::vector<tournament::Judgement> all = tournament::JudgeGoals(good);
    ASSERT_EQ(all.size(), 20u);
    for (const tournament::Judgement& j : all) EXPECT_TRUE(j.met) << j.text;

    struct Case {
        std::size_t pairing;
        int aWon;
        int bWon;
        std::size_t goal;  // the one goal the change must fail
    };
    for (const Case c : {Case{0, 8, 12, 0},       // rookie wins 40 % against the wanderer
                         Case{1, 14, 6, 1},       // cadet 70 % against the tracker
                         Case{2, 12, 8, 2},       // veteran 60 % against the tracker
                         Case{3, 17, 3, 3},       // ace 85 % against the tracker
                         Case{4, 18, 2, 5},       // cadet 90 % against the rookie
                         Case{6, 11, 9, 7},       // ace 55 % against the veteran
                         Case{10, 13, 7, 19}}) {  // the left ace wins 65 %
        SCOPED_TRACE(c.pairing);
        std::vector<tournament::PairingResult> results = good;
        set(results[c.pairing], c.aWon, c.bWon);
        const std::vector<tournament::Judgement> judged = tournament::JudgeGoals(results);
        ASSERT_EQ(judged.size(), all.size());
        for (std::size_t g = 0; g < judged.size(); ++g)
            EXPECT_EQ(judged[g].met, g != c.goal) << judged[g].text;
    }
    // The ace conceding under 3 hits a round; one arena of two cadets with 7 draws in
    // 27 rounds; two veterans with one 0:0.
    std::vector<tournament::PairingResult> few = good;
    few[3].all.bHits = 60;
    EXPECT_FALSE(tournament::JudgeGoals(few)[4].met);
    std::vector<tournament::PairingResult> drawn = good;
    drawn[8].arenas[1].tally.draws = 7;
    EXPECT_FALSE(tournament::JudgeGoals(drawn)[11].met);
    EXPECT_TRUE(tournament::JudgeGoals(drawn)[12].met);
    std::vector<tournament::PairingResult> scoreless = good;
    scoreless[9].all.scoreless = 1;
    EXPECT_FALSE(tournament::JudgeGoals(scoreless)[15].met);
    // Results of another table are not judged.
    good.pop_back();
    EXPECT_TRUE(tournament::JudgeGoals(good).empty());
}

}  // namespace
