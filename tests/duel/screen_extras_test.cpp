// The screens' additions on the real program: REMATCH beside MENU on the match result, the winner's banner,
// NO HITS and DRAW on the debriefing, the pilot screens' hints and planes, W S A D C in the menus only,
// and the main keyboard's volume keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/navigation.h"
#include "core/screen_state.h"
#include "duel/debriefing.h"
#include "duel/match_setup.h"
#include "duel/pilot_choice.h"
#include "duel/screen_extras.h"
#include "round_fixture.h"

namespace {

using namespace core;

class ScreenExtras : public duel_test::RoundFixture {
  protected:
    int State() { return Game().loop.screenState; }
    // A released key acts after that frame's drawing; the next frame shows its result.
    void Press(int key) {
        run_->Tap(key);
        PlayFrame();
    }
    std::vector<int> Sprites() {
        std::vector<int> sprites;
        for (const auto& d : run_->LastFrameDraws()) sprites.push_back(d.sprite);
        return sprites;
    }
    // The draws from the screen's last own sprite on: what the additions appended.
    std::vector<int> After(int lastOwnSprite) {
        const std::vector<int> all = Sprites();
        const auto last = std::find(all.rbegin(), all.rend(), lastOwnSprite);
        EXPECT_NE(last, all.rend()) << "sprite " << lastOwnSprite << " not drawn";
        if (last == all.rend()) return {};
        return {last.base(), all.end()};
    }
    // The last round of a three-round match (pilots 2 and 5) ended, then NEXT with these rounds won.
    void MatchOver(int leftWon, int rightWon) {
        Left().pilot = 2;
        Right().pilot = 5;  // the portraits of the last round's pilots
        Begin(Round().roundDuration, 3);
        Round().roundsInMatch = 3;
        Left().roundsWon = leftWon;
        Right().roundsWon = rightWon;
        Game().loop.screenState = DebriefingScreen;
        Round().debriefChoice = 0;
        WaitOutLockout();
        Press(KeyEnter);
        ASSERT_EQ(State(), MatchOverScreen);
        WaitOutLockout();
    }
};

TEST_F(ScreenExtras, MatchResultStartsOnMenuSoEnterAndEscKeepTheirWay) {
    MatchOver(2, 1);
    EXPECT_EQ(Round().matchOverChoice, duel::MatchOverMenuChoice);
    // MENU is drawn highlighted as before; REMATCH, normal, is appended.
    const std::vector<int> added = After(duel::MatchOverMenuSprite);
    EXPECT_NE(std::find(added.begin(), added.end(), duel::RematchSprite), added.end());
    EXPECT_EQ(std::find(added.begin(), added.end(), duel::MatchMenuNormalSprite), added.end());
    Press(KeyEnter);
    EXPECT_EQ(State(), MainMenu);
    MatchOver(2, 1);
    Press(KeyEscape);
    EXPECT_EQ(State(), MainMenu);
}

TEST_F(ScreenExtras, RematchKeepsPilotsLengthAndCountAndStartsRoundOne) {
    Round().roundDuration = 180000;
    MatchOver(1, 2);
    Round().roundsInMatch = 5;  // as the set-up left it
    std::uint64_t plays = Plays();
    Press(KeyLeft);  // already on MENU: nothing, no click
    EXPECT_EQ(Round().matchOverChoice, duel::MatchOverMenuChoice);
    EXPECT_EQ(Plays(), plays);
    Press(KeyRight);
    EXPECT_EQ(Round().matchOverChoice, duel::MatchOverRematchChoice);
    EXPECT_EQ(Plays(), plays + 1);  // the navigation click
    const std::vector<int> added = After(duel::MatchOverMenuSprite);
    EXPECT_NE(std::find(added.begin(), added.end(), duel::MatchMenuNormalSprite), added.end());
    EXPECT_NE(std::find(added.begin(), added.end(), duel::RematchHighlightedSprite), added.end());
    Press(KeyRight);  // at the bound
    EXPECT_EQ(Round().matchOverChoice, duel::MatchOverRematchChoice);
    plays = Plays();
    Press(KeyEnter);
    EXPECT_EQ(Plays(), plays + 1);  // the confirmation click
    ASSERT_EQ(State(), BriefingScreen);
    EXPECT_EQ(Round().roundNumber, 1);
    EXPECT_EQ(Round().briefingRoundSprite, duel::FirstBriefingRoundSprite + 1);
    EXPECT_EQ(Round().briefingPageSprite, duel::FirstBriefingPageSprite + 1);
    EXPECT_EQ(Left().roundsWon, 0);
    EXPECT_EQ(Right().roundsWon, 0);
    EXPECT_EQ(Left().pilot, 2);
    EXPECT_EQ(Right().pilot, 5);
    EXPECT_EQ(Round().roundDuration, 180000);
    EXPECT_EQ(Round().roundsInMatch, 5);
    // The next match result starts on MENU again.
    MatchOver(0, 0);
    EXPECT_EQ(Round().matchOverChoice, duel::MatchOverMenuChoice);
}

// Who flies each side stays for the rematch: a person against the computer again, and a match of two
// computers goes on from its first briefing by itself.
TEST_F(ScreenExtras, RematchKeepsWhoFliesEachSide) {
    using duel::PilotKind;
    struct Case {
        PilotKind left, right;
        bool goesOn;
    };
    for (const Case c :
         {Case{PilotKind::Veteran, PilotKind::Human, false}, Case{PilotKind::Human, PilotKind::Ace, false},
          Case{PilotKind::Cadet, PilotKind::Ace, true}}) {
        SCOPED_TRACE(static_cast<int>(c.left) * 10 + static_cast<int>(c.right));
        Game().sim.computer.kinds = {c.left, c.right};
        MatchOver(1, 2);
        run_->Frames(UnattendedPauseFrames + 1);
        ASSERT_EQ(State(), MatchOverScreen);  // the result waits in every case
        Press(KeyRight);
        Press(KeyEnter);
        ASSERT_EQ(State(), BriefingScreen);
        EXPECT_EQ(Game().sim.computer.kinds[0], c.left);
        EXPECT_EQ(Game().sim.computer.kinds[1], c.right);
        run_->Frames(UnattendedPauseFrames);
        EXPECT_EQ(State(), c.goesOn ? RoundPlaying : BriefingScreen);
        EXPECT_EQ(Round().roundNumber, 1);
    }
}

// The banner names the winner by call sign and side (pilot 2 flies left, pilot 5 right), centred over the
// panel.
TEST_F(ScreenExtras, TheMatchResultNamesTheWinnerOrADraw) {
    struct Case {
        int left, right;
        int banner;
        int portrait;  // -1: none
        const char* text;
    };
    for (const Case c :
         {Case{3, 1, duel::WinnerBannerSprite, 0, "VIPER (LEFT) WINS"},
          Case{0, 2, duel::WinnerBannerSprite, 1, "BANDIT (RIGHT) WINS"},
          Case{2, 2, duel::DrawBannerSprite, -1, "DRAW"}, Case{0, 0, duel::DrawBannerSprite, -1, "DRAW"}}) {
        SCOPED_TRACE(std::to_string(c.left) + ":" + std::to_string(c.right));
        MatchOver(c.left, c.right);
        const std::vector<int> added = After(duel::MatchOverMenuSprite);
        EXPECT_NE(std::find(added.begin(), added.end(), c.banner), added.end());
        const std::string drawn = platform::SpriteText(Video(), c.banner);
        EXPECT_EQ(drawn.substr(0, drawn.find('\n')), c.text);
        for (const platform::DrawRecord& d : run_->LastFrameDraws()) {
            if (d.sprite != c.banner) continue;
            EXPECT_EQ(d.width, duel::BannerSize(Layout()).width);
            EXPECT_EQ(d.x + d.width / 2, Layout().ScreenWidth / 2);
        }
        const int portrait = c.portrait == 0 ? Left().portraitSprite : Right().portraitSprite;
        if (c.portrait >= 0) {
            ASSERT_FALSE(added.empty());
            EXPECT_EQ(added.front(), portrait);
        } else {
            EXPECT_NE(added.front(), Left().portraitSprite);
        }
        Press(KeyEscape);
    }
}

// WCAG 2 relative luminance of an 0xAARRGGBB colour, and the contrast ratio of two luminances.
double RelativeLuminance(std::uint32_t pixel) {
    const auto linear = [](std::uint32_t channel) {
        const double c = static_cast<double>(channel & 0xFFu) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(pixel >> 16) + 0.7152 * linear(pixel >> 8) + 0.0722 * linear(pixel);
}
double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The ribbon's captions, as drawn: against every pixel of the plate inside the box their letters cover, the
// ink reaches at least 4.5:1.
TEST_F(ScreenExtras, TheBannerTextsStandOutFromTheirPlate) {
    EXPECT_NEAR(Contrast(RelativeLuminance(0xFFFFFFFFu), RelativeLuminance(0xFF000000u)), 21.0, 1e-9);
    const platform::Colour ink = duel::BannerTextColour;
    const std::uint32_t inkPixel =
        0xFF000000u | std::uint32_t{ink.r} << 16 | std::uint32_t{ink.g} << 8 | ink.b;
    std::vector<std::uint32_t> plate;
    ASSERT_TRUE(platform::ReadSpritePixels(Video(), duel::WinnerRibbonSprite, plate));
    const platform::Size size = platform::SpriteImageSize(Video(), duel::WinnerRibbonSprite);
    struct Case {
        int left, right, banner;
    };
    for (const Case c : {Case{3, 1, duel::WinnerBannerSprite}, Case{1, 2, duel::WinnerBannerSprite},
                         Case{2, 2, duel::DrawBannerSprite}}) {
        MatchOver(c.left, c.right);
        const int banner = c.banner;
        SCOPED_TRACE("sprite " + std::to_string(banner));
        std::vector<std::uint32_t> drawn;
        ASSERT_TRUE(platform::ReadSpritePixels(Video(), banner, drawn));
        ASSERT_EQ(drawn.size(), plate.size());
        // The letters' box: every pixel the caption changed.
        int x0 = size.width, y0 = size.height, x1 = -1, y1 = -1;
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * size.width + x);
                if (drawn[i] == plate[i]) continue;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
        ASSERT_GE(x1, x0) << "no caption drawn";
        // The letters are in the ink: their cores are exactly its colour.
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), inkPixel), drawn.end());
        double worst = 21.0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const std::uint32_t under = plate[static_cast<std::size_t>(y * size.width + x)];
                worst = std::min(worst, Contrast(RelativeLuminance(inkPixel), RelativeLuminance(under)));
            }
        }
        EXPECT_GE(worst, 4.5) << "letters in x " << x0 << "-" << x1 << ", y " << y0 << "-" << y1;
        std::printf("banner %d: contrast at least %.2f:1 over x %d-%d, y %d-%d\n", banner, worst, x0, x1, y0,
                    y1);
        Press(KeyEscape);
    }
}

TEST_F(ScreenExtras, ADebriefingOfARoundNobodyWonSaysSo) {
    struct Case {
        int left, right;
        int label;  // 0: none
        int count;
    };
    for (const Case c : {Case{0, 0, duel::NoHitsSprite, 2}, Case{3, 3, duel::DebriefDrawSprite, 1},
                         Case{4, 1, 0, 0}, Case{0, 2, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.left) + ":" + std::to_string(c.right));
        Begin(60000, 1);
        Left().roundHits = c.left;
        Right().roundHits = c.right;
        FrameAt(Now() + 60001);
        ASSERT_EQ(State(), DebriefingScreen);
        PlayFrame();
        // The debriefing's own draws end with QUIT; the label follows them.
        const std::vector<int> added = After(Round().debriefChoice == 0 ? 182 : 183);
        EXPECT_EQ(std::count(added.begin(), added.end(), c.label == 0 ? duel::NoHitsSprite : c.label),
                  c.count);
        if (c.label == 0) {
            EXPECT_TRUE(added.empty());
        }
        // WINNER stands only over a round someone won; nothing stands under DRAW or over NO HITS.
        const std::vector<int> all = Sprites();
        EXPECT_EQ(std::count(all.begin(), all.end(), duel::DebriefWinnerCaptionSprite), c.label == 0 ? 1 : 0);
        for (const platform::DrawRecord& d : run_->LastFrameDraws()) {
            if (d.sprite == duel::DebriefDrawSprite || d.sprite == duel::NoHitsSprite) {
                EXPECT_EQ(d.y, Layout().DebriefWinnerLabel.y);
            }
        }
    }
}

TEST_F(ScreenExtras, PilotScreensShowTheSidesKeysAndEachPilotsPlaneAfterTheirOwnDraws) {
    Game().loop.screenState = MainMenu;
    Press(KeyEnter);
    ASSERT_EQ(State(), PilotSelectLeft);
    // The badges and the keys' hint, then, last, who flies the side and how to change it.
    std::vector<int> added = After(Layout().SelectBackSprite);
    ASSERT_EQ(added.size(), 13u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(added[i], duel::FirstPlaneBadgeSprite + 2 * i);
    EXPECT_EQ(added[10], duel::LeftKeysHintSprite);
    EXPECT_EQ(added[11], duel::FirstPilotKindSprite);
    EXPECT_EQ(added[12], duel::PilotChoiceHintSprite);
    // The hint stands in the strip under the grid, not over the grid or BACK.
    const auto& draws = run_->LastFrameDraws();
    const platform::DrawRecord& hint = draws[draws.size() - 3];
    const duel::HintStrip strip = duel::PilotHintStrip(Layout());
    EXPECT_GE(hint.y, strip.top);
    EXPECT_LE(hint.y + hint.height, strip.top + strip.height);
    EXPECT_LE(hint.width, strip.width);
    EXPECT_GT(hint.height, 0);
    // A pad found: the line with its buttons.
    Game().display.padCount = 1;
    PlayFrame();
    EXPECT_EQ(Sprites()[Sprites().size() - 3], duel::LeftKeysAndPadHintSprite);
    Press(KeyEnter);
    ASSERT_EQ(State(), PilotSelectRight);
    added = After(Layout().SelectBackSprite);
    ASSERT_EQ(added.size(), 13u);
    EXPECT_EQ(added[0], duel::FirstPlaneBadgeSprite + 1);
    EXPECT_EQ(added[10], duel::RightKeysHintSprite);  // the right pad is read only with two
    Game().display.padCount = 2;
    PlayFrame();
    EXPECT_EQ(Sprites()[Sprites().size() - 3], duel::RightKeysAndPadHintSprite);
}

TEST_F(ScreenExtras, TheHintLinesNameTheKeysAndThePadsButtons) {
    Game().preferences.fireLeft = 4;
    Game().preferences.buttonLeft = 3;
    const auto& texts = Game().localisation;
    const auto& prefs = Game().preferences;
    EXPECT_EQ(duel::KeysHintText(texts, prefs, false, false), "FLY W / S  ·  FIRE C");
    EXPECT_EQ(duel::KeysHintText(texts, prefs, true, false), "FLY UP / DOWN  ·  FIRE RIGHT CTRL");
    EXPECT_EQ(duel::KeysHintText(texts, prefs, false, true),
              "FLY W / S  ·  FIRE C  ·  GAMEPAD: STICK  ·  FIRE 4  ·  SELECT 3");
}

TEST_F(ScreenExtras, WSADAndCChooseInTheMenusOnly) {
    Game().loop.screenState = MainMenu;
    Press(KeyS);
    EXPECT_EQ(Game().navigation.mainMenuIndex, 1);
    Press(KeyS);
    Press(KeyW);
    EXPECT_EQ(Game().navigation.mainMenuIndex, 1);
    Press(KeyW);
    Press(KeyC);
    ASSERT_EQ(State(), PilotSelectLeft);
    Press(KeyD);
    Press(KeyD);
    Press(KeyA);
    EXPECT_EQ(Game().navigation.gridColumn, 1);
    Press(KeyS);
    EXPECT_EQ(Game().navigation.gridRow, 1);
    // The match result: D and A choose like Right and Left.
    MatchOver(1, 0);
    Press(KeyD);
    EXPECT_EQ(Round().matchOverChoice, duel::MatchOverRematchChoice);
    Press(KeyA);
    EXPECT_EQ(Round().matchOverChoice, duel::MatchOverMenuChoice);

    // In a round the keys fly and fire: the pause menu does not move under W and S.
    Begin(60000, 1);
    Press(KeyEscape);
    ASSERT_EQ(State(), RoundPaused);
    Press(KeyS);
    EXPECT_EQ(Round().pauseChoice, 0);
    Press(KeyC);
    EXPECT_EQ(State(), RoundPaused);
    Press(KeyEscape);
    ASSERT_EQ(State(), RoundPlaying);
    // A key held as the round ends does not act when it is let go on the debriefing.
    Hold(KeyS, true);
    Hold(KeyC, true);
    PlayFrame();
    FrameAt(Now() + 60001);
    ASSERT_EQ(State(), DebriefingScreen);
    PlayFrame();
    Hold(KeyS, false);
    Hold(KeyC, false);
    PlayFrame();
    PlayFrame();
    EXPECT_EQ(State(), DebriefingScreen);
    EXPECT_EQ(Round().debriefChoice, 0);
}

TEST_F(ScreenExtras, EqualsAndMinusStepTheVolumeWithinItsRange) {
    struct Case {
        int key;
        int from;
        int frames;
        int to;
    };
    for (const Case c : {Case{KeyEquals, 90, 30, 100}, Case{KeyEquals, 40, 5, 45}, Case{KeyMinus, 5, 10, 0},
                         Case{KeyMinus, 50, 3, 47}}) {
        for (const int state : {MainMenu, RoundPlaying}) {
            if (state == RoundPlaying) {
                Begin(60000, 1);
            } else {
                Game().loop.screenState = state;
            }
            Game().preferences.musicVolume = c.from;
            Hold(c.key, true);
            for (int frame = 0; frame < c.frames; ++frame) PlayFrame();
            Hold(c.key, false);
            PlayFrame();
            EXPECT_EQ(Game().preferences.musicVolume, c.to) << c.key << " from " << c.from << " in " << state;
        }
    }
}

// The pad's stick chooses on the match result too, after its repeat countdown; its Enter button confirms.
TEST(ScreenExtrasPad, TheStickChoosesRematchAndTheButtonStartsIt) {
    ASSERT_TRUE(harness::BuiltContentAvailable());
    platform::VirtualGamepad pad;
    ASSERT_TRUE(platform::AttachVirtualGamepad(pad, true, 6, 15, 0));
    {
        harness::ProgramFolder folder;
        folder.InstallBuiltContent();
        folder.WritePreferences(folder.Program(), "Language = en_GB\r\nGameScreen = 1\r\nResolution = 0\r\n");
        harness::Run run(folder);
        ASSERT_TRUE(run.Start());
        ASSERT_EQ(run.Game().display.padCount, 1);
        core::Game& game = run.Game();
        game.sim.world.left.roundsWon = 1;
        duel::ShowMatchResult(game.display.layout, game.round, game.sim.world);
        game.loop.screenState = core::MatchOverScreen;
        run.Frames(core::ScreenLockoutFrames);
        constexpr int kLeftStickX = 0;
        constexpr int kSouthButton = 0;
        ASSERT_TRUE(platform::SetVirtualAxis(pad, kLeftStickX, 32767));
        for (int frame = 0; frame < 12; ++frame) run.Frame();
        EXPECT_EQ(game.round.matchOverChoice, duel::MatchOverRematchChoice);
        ASSERT_TRUE(platform::SetVirtualAxis(pad, kLeftStickX, 0));
        run.Frame();
        ASSERT_TRUE(platform::SetVirtualButton(pad, kSouthButton, true));
        run.Frame();
        ASSERT_TRUE(platform::SetVirtualButton(pad, kSouthButton, false));
        run.Frame();
        EXPECT_EQ(game.loop.screenState, BriefingScreen);
        EXPECT_EQ(game.round.roundNumber, 1);
    }
    platform::DetachVirtualGamepad(pad);
}

// The badges are made from the sheets' first frames while the pictures load; drawn from the sheets
// afterwards (as a rebuild without those frames does) they come out the same, pixel for pixel and size.
TEST_F(ScreenExtras, PlaneBadgesMadeWhileLoadingEqualThoseDrawnFromTheSheets) {
    platform::Video& video = Game().platform.video;
    std::vector<std::vector<std::uint32_t>> loaded;
    std::vector<std::pair<int, int>> sizes;
    for (int badge = duel::FirstPlaneBadgeSprite; badge < duel::FirstPlaneBadgeSprite + 20; ++badge) {
        loaded.emplace_back();
        ASSERT_TRUE(platform::ReadSpritePixels(video, badge, loaded.back())) << badge;
        sizes.emplace_back(platform::SpriteWidth(video, badge), platform::SpriteHeight(video, badge));
    }
    for (const platform::Picture& frame : Game().display.planeFirstFrames) EXPECT_TRUE(frame.pixels.empty());
    duel::BuildScreenExtras(Game().platform.video, Game().localisation, Game().display, Game().preferences);
    for (int i = 0; i < 20; ++i) {
        const int badge = duel::FirstPlaneBadgeSprite + i;
        std::vector<std::uint32_t> drawn;
        ASSERT_TRUE(platform::ReadSpritePixels(video, badge, drawn)) << badge;
        EXPECT_EQ(drawn.size(), loaded[static_cast<std::size_t>(i)].size()) << badge;
        EXPECT_TRUE(drawn == loaded[static_cast<std::size_t>(i)]) << badge;
        EXPECT_EQ(platform::SpriteWidth(video, badge), sizes[static_cast<std::size_t>(i)].first) << badge;
        EXPECT_EQ(platform::SpriteHeight(video, badge), sizes[static_cast<std::size_t>(i)].second) << badge;
    }
}

// The height of the letters a sprite shows as drawn: the rows of its picture with ink in them, scaled to
// its drawn height.
int DrawnLetterHeight(platform::Video& video, int sprite) {
    std::vector<std::uint32_t> pixels;
    if (!platform::ReadSpritePixels(video, sprite, pixels)) return 0;
    const platform::Size image = platform::SpriteImageSize(video, sprite);
    int top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if ((pixels[static_cast<std::size_t>(y * image.width + x)] >> 24) < 128) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (bottom < top) return 0;
    return (bottom - top + 1) * platform::SpriteHeight(video, sprite) / image.height;
}

// At the smallest window, in every language, with and without pads, the pilot screens' hints (who flies
// the side, and the side's keys) are drawn with letters at least 12 pixels high.
TEST(ScreenExtrasHints, ThePilotScreensHintsAreReadableAtTheSmallestWindow) {
    ASSERT_TRUE(harness::BuiltContentAvailable());
    for (const char* language : {"en_GB", "de_DE", "fr_FR"}) {
        harness::ProgramFolder folder;
        folder.InstallBuiltContent();
        folder.WritePreferences(folder.Program(), std::string("Language = ") + language +
                                                      "\r\nGameScreen = 1\r\nResolution = 0\r\n");
        harness::Run run(folder);
        ASSERT_TRUE(run.Start());
        platform::Video& video = run.Game().platform.video;
        ASSERT_EQ(run.Game().display.layout.ScreenWidth, 1024);
        for (const int hint :
             {duel::PilotChoiceHintSprite, duel::LeftKeysHintSprite, duel::LeftKeysAndPadHintSprite,
              duel::RightKeysHintSprite, duel::RightKeysAndPadHintSprite}) {
            const int height = DrawnLetterHeight(video, hint);
            EXPECT_GE(height, 12) << language << ": sprite " << hint;
            std::printf("%s sprite %d: letters %d px high as drawn\n", language, hint, height);
        }
    }
}

}  // namespace
