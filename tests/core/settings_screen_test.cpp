// The settings screen on the real program: its rows, its slots, Cancel and Esc, and what OK applies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/navigation.h"
#include "core/screen_state.h"
#include "core/settings_apply.h"
#include "harness.h"
#include "presentation/display_modes.h"
#include "presentation/music.h"
#include "settings/settings_screen.h"

namespace {

using namespace core;
using settings::LanguageLabel;
using settings::ResolutionLabel;

// The language list is in the order of the packs' names: Deutsch, English, Français.
constexpr int kGerman = 0;
constexpr int kEnglish = 1;

class SettingsScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!harness::BuiltContentAvailable()) GTEST_SKIP() << "the data pack has not been built";
        folder_.InstallBuiltContent();
    }

    // Starts in a 1024x576 window (unless the preferences say otherwise), past the splashes, and opens
    // the settings screen from the main menu.
    void Start(const std::string& preferences = "GameScreen = 1\r\nResolution = 0\r\n") {
        folder_.WritePreferences(folder_.Program(), "Language = en_GB\r\n" + preferences);
        run_ = std::make_unique<harness::Run>(folder_);
        ASSERT_TRUE(run_->Start({"/LOG"}));
        run_->Tap(KeyEscape);
        run_->Tap(KeyEscape);
        ASSERT_EQ(State(), MainMenu);
        run_->Tap(KeyDown);
        OpenSettings();
    }
    void OpenSettings() {
        run_->Tap(KeyEnter);
        ASSERT_EQ(State(), core::SettingsScreen);
    }

    core::Game& Game() { return run_->Game(); }
    int State() { return Game().loop.screenState; }
    int Index() { return Game().navigation.settingsIndex; }
    int Slot(int i) { return Game().display.layout.SettingsSlots[static_cast<std::size_t>(i)].sprite; }
    const settings::PendingSettings& Pending() { return Game().pendingSettings; }

    // Taps a key and returns the sounds it started.
    std::vector<int> TapAndListen(int key) {
        const std::uint64_t mark = Game().platform.audio.nextPlay;
        run_->Tap(key);
        return platform::SoundsPlayedSince(Game().platform.audio, mark);
    }
    void TapTimes(int key, int times) {
        for (int i = 0; i < times; ++i) run_->Tap(key);
    }

    std::vector<std::uint32_t> Pixels(int sprite) {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(platform::ReadSpritePixels(Game().platform.video, sprite, pixels));
        return pixels;
    }

    std::vector<std::string> LogLines() {
        Game().loop.quitRequested = 1;
        run_->Frame();
        return harness::ReadLogLines(harness::LogFiles(folder_.Program()).at(0));
    }
    static long Count(const std::vector<std::string>& lines, const std::string& line) {
        return std::count(lines.begin(), lines.end(), line);
    }

    harness::ProgramFolder folder_;
    std::unique_ptr<harness::Run> run_;
};

constexpr int kNav = presentation::NavigationClick;

TEST_F(SettingsScreen, EveryRowMovesAndChangesWithinItsBoundsAndClicksOnlyOnAChange) {
    Start();
    // Entry: LANGUAGE highlighted, the current values, the window size in white.
    EXPECT_EQ(Index(), 0);
    const std::vector<int> entry = {106, LanguageLabel(kEnglish, true), 97, 101, 98, 101, 99, 103,
                                    100, ResolutionLabel(0, 0),         92, 94};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Slot(i), entry[static_cast<std::size_t>(i)]) << "slot " << i;

    Game().display.aspectClass = presentation::WideScreenAspectClass;  // as in a 16:9 window
    struct Step {
        int key;
        int index;
        std::string language;
        int music, effects, mode, resolution;
        bool click;
    };
    const Step steps[] = {
        {KeyUp, 0, "en_GB", 1, 1, 1, 0, false},
        {KeyLeft, 0, "de_DE", 1, 1, 1, 0, true},
        {KeyLeft, 0, "de_DE", 1, 1, 1, 0, false},  // the first language: no wrap
        {KeyRight, 0, "en_GB", 1, 1, 1, 0, true},
        {KeyRight, 0, "fr_FR", 1, 1, 1, 0, true},
        {KeyRight, 0, "fr_FR", 1, 1, 1, 0, false},
        {KeyDown, 1, "fr_FR", 1, 1, 1, 0, true},
        {KeyLeft, 1, "fr_FR", 1, 1, 1, 0, false},  // already ON
        {KeyRight, 1, "fr_FR", 0, 1, 1, 0, true},
        {KeyRight, 1, "fr_FR", 0, 1, 1, 0, false},
        {KeyLeft, 1, "fr_FR", 1, 1, 1, 0, true},
        {KeyDown, 2, "fr_FR", 1, 1, 1, 0, true},
        {KeyRight, 2, "fr_FR", 1, 0, 1, 0, true},
        {KeyRight, 2, "fr_FR", 1, 0, 1, 0, false},
        {KeyDown, 3, "fr_FR", 1, 0, 1, 0, true},
        {KeyRight, 3, "fr_FR", 1, 0, 2, 0, true},
        {KeyRight, 3, "fr_FR", 1, 0, 2, 0, false},
        {KeyDown, 5, "fr_FR", 1, 0, 2, 0, true},  // borderless: the resolution row is skipped
        {KeyUp, 3, "fr_FR", 1, 0, 2, 0, true},
        {KeyLeft, 3, "fr_FR", 1, 0, 1, 0, true},
        {KeyLeft, 3, "fr_FR", 1, 0, 0, 0, true},
        {KeyLeft, 3, "fr_FR", 1, 0, 0, 0, false},
        {KeyRight, 3, "fr_FR", 1, 0, 1, 0, true},
        {KeyDown, 4, "fr_FR", 1, 0, 1, 0, true},   // window: the row is reachable again
        {KeyLeft, 4, "fr_FR", 1, 0, 1, 0, false},  // 1024x576 is the first size
        {KeyRight, 4, "fr_FR", 1, 0, 1, 1, true},
        {KeyDown, 5, "fr_FR", 1, 0, 1, 1, true},
        {KeyDown, 6, "fr_FR", 1, 0, 1, 1, true},
        {KeyDown, 6, "fr_FR", 1, 0, 1, 1, false},
        {KeyLeft, 6, "fr_FR", 1, 0, 1, 1, false},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        const std::vector<int> sounds = TapAndListen(step.key);
        EXPECT_EQ(sounds, step.click ? std::vector<int>{kNav} : std::vector<int>{});
        EXPECT_EQ(Index(), step.index);
        EXPECT_EQ(Pending().language, step.language);
        EXPECT_EQ(Pending().music, step.music);
        EXPECT_EQ(Pending().soundEffects, step.effects);
        EXPECT_EQ(Pending().gameScreen, step.mode);
        EXPECT_EQ(Pending().resolution, step.resolution);
    }
    // Highlight on CANCEL, the values as changed.
    const std::vector<int> last = {96,  LanguageLabel(2, false), 97, 101, 98, 102, 99, 103,
                                   100, ResolutionLabel(1, 0),   92, 95};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Slot(i), last[static_cast<std::size_t>(i)]) << "slot " << i;

    // The last window size is the end of the list; a borderless mode dims the resolution row.
    TapTimes(KeyUp, 2);
    TapTimes(KeyRight, 12);
    EXPECT_EQ(Pending().resolution, presentation::LastResolutionIndex);
    EXPECT_EQ(Slot(9), ResolutionLabel(9, 1));
    run_->Tap(KeyUp);
    run_->Tap(KeyRight);
    EXPECT_EQ(Slot(7), 115);
    EXPECT_EQ(Slot(8), 116);
    EXPECT_EQ(Slot(9), ResolutionLabel(9, 2));

    // The next frame draws the 12 slots opaque at their places.
    run_->Frame();
    for (int i = 0; i < 12; ++i) {
        const presentation::ButtonSlot& slot =
            Game().display.layout.SettingsSlots[static_cast<std::size_t>(i)];
        const auto& draws = run_->LastFrameDraws();
        const bool drawn = std::any_of(draws.begin(), draws.end(), [&](const platform::DrawRecord& d) {
            return d.sprite == slot.sprite && d.x == slot.x && d.y == slot.y;
        });
        EXPECT_TRUE(drawn) << "slot " << i;
    }
}

TEST_F(SettingsScreen, CancelAndEscKeepEveryValueAndTheNextEntryShowsTheRealOnes) {
    Start();
    const std::vector<std::uint32_t> caption = Pixels(64);  // the main menu's SETTINGS
    for (int key : {KeyEnter, KeyEscape}) {
        SCOPED_TRACE(key);
        run_->Tap(KeyLeft);  // Deutsch
        run_->Tap(KeyDown);
        run_->Tap(KeyRight);  // music off
        run_->Tap(KeyDown);
        run_->Tap(KeyRight);  // effects off
        TapTimes(KeyDown, 2);
        run_->Tap(KeyRight);  // 1280x720
        TapTimes(KeyDown, 2);
        ASSERT_EQ(Index(), settings::CancelEntry);
        const std::vector<int> sounds = TapAndListen(key);
        EXPECT_EQ(State(), MainMenu);
        // Cancel confirms with the click and starts again at the top; Esc is silent and keeps the index.
        if (key == KeyEnter) {
            EXPECT_EQ(sounds, std::vector<int>{presentation::ConfirmationClick});
            EXPECT_EQ(Index(), 0);
        } else {
            EXPECT_TRUE(sounds.empty());
            EXPECT_EQ(Index(), settings::CancelEntry);
        }
        EXPECT_EQ(Game().preferences.language, "en_GB");
        EXPECT_EQ(Game().preferences.music, 1);
        EXPECT_EQ(Game().preferences.soundFx, 1);
        EXPECT_EQ(Game().preferences.resolution, 0);
        EXPECT_EQ(Game().display.screenWidth, 1024);
        EXPECT_EQ(Pixels(64), caption);
        EXPECT_EQ(Game().navigation.mainMenuIndex, 1);
        EXPECT_EQ(platform::GetChannelStatus(Game().platform.audio, Game().music.musicChannel),
                  platform::ChannelStatus::Playing);

        OpenSettings();
        EXPECT_EQ(Index(), 0);
        EXPECT_EQ(Game().localisation.languageListCursor, kEnglish);
        EXPECT_EQ(Slot(1), LanguageLabel(kEnglish, true));
        EXPECT_EQ(Slot(3), 101);
        EXPECT_EQ(Slot(5), 101);
        EXPECT_EQ(Slot(9), ResolutionLabel(0, 0));
    }
    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(Count(lines, "Sounds:\t\tON"), 0);  // nothing was applied
}

TEST_F(SettingsScreen, OkWithAnotherLanguageReloadsTheTextsAndRebuildsEveryLabel) {
    Start();
    const std::vector<std::uint32_t> menuCaption = Pixels(64);
    const std::vector<std::uint32_t> rowCaption = Pixels(96);
    run_->Tap(KeyLeft);
    EXPECT_EQ(Slot(1), LanguageLabel(kGerman, true));
    TapTimes(KeyDown, 5);
    ASSERT_EQ(Index(), settings::OkEntry);
    const std::vector<int> sounds = TapAndListen(KeyEnter);
    EXPECT_EQ(sounds, std::vector<int>{presentation::ConfirmationClick});
    EXPECT_EQ(State(), MainMenu);
    EXPECT_EQ(Game().preferences.language, "de_DE");
    EXPECT_EQ(Game().loop.displayReopened, 0);
    EXPECT_EQ(Game().display.screenWidth, 1024);
    EXPECT_NE(Pixels(64), menuCaption);
    EXPECT_NE(Pixels(96), rowCaption);
    EXPECT_EQ(Game().navigation.mainMenuIndex, 1);
    EXPECT_EQ(Game().display.layout.MenuSlots[1].sprite, 69);  // SETTINGS highlighted
    EXPECT_EQ(Game().display.layout.MenuSlots[0].sprite, 63);

    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(Count(lines, "Load language (de_DE):\t\tOK"), 1);
    EXPECT_EQ(Count(lines, "Sounds:\t\tON"), 1);
    EXPECT_EQ(Count(lines, "Music:\t\tOFF"), 0);
    EXPECT_EQ(Count(lines, "Opening screen (Windowed):\t\tOK"), 1);  // the start-up's only
}

TEST_F(SettingsScreen, OkSwitchesTheMenuMusicAndTheEffectsAndLogsThem) {
    Start();
    run_->Tap(KeyDown);
    run_->Tap(KeyRight);  // music off
    run_->Tap(KeyDown);
    run_->Tap(KeyRight);  // effects off
    TapTimes(KeyDown, 3);
    run_->Tap(KeyEnter);
    EXPECT_EQ(State(), MainMenu);
    EXPECT_EQ(Game().preferences.music, 0);
    EXPECT_EQ(Game().preferences.soundFx, 0);
    EXPECT_EQ(platform::GetChannelStatus(Game().platform.audio, Game().music.musicChannel),
              platform::ChannelStatus::Stopped);
    EXPECT_EQ(Game().display.layout.MenuSlots[1].sprite, 69);

    // Back on: the menu track starts again; the effects' click is the current switch's (off), so silent.
    OpenSettings();
    run_->Tap(KeyDown);
    EXPECT_EQ(TapAndListen(KeyLeft), std::vector<int>{});
    EXPECT_EQ(Pending().music, 1);
    TapTimes(KeyDown, 4);
    run_->Tap(KeyEnter);
    EXPECT_EQ(Game().preferences.music, 1);
    EXPECT_TRUE(platform::IsSoundOnChannel(Game().platform.audio, Game().music.musicChannel,
                                           presentation::MenuMusic));
    EXPECT_EQ(platform::GetChannelStatus(Game().platform.audio, Game().music.musicChannel),
              platform::ChannelStatus::Playing);

    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(Count(lines, "Music:\t\tOFF"), 1);
    EXPECT_EQ(Count(lines, "Music:\t\tON"), 1);
    EXPECT_EQ(Count(lines, "Sounds:\t\tOFF"), 2);
    EXPECT_EQ(Count(lines, "Opening screen (Windowed):\t\tOK"), 1);
}

TEST_F(SettingsScreen, OffWideScreensTheModeRowOffersFullScreenAndTheWindowUntilAWindowSizeIsApplied) {
    Start();
    // The dummy desktop is 1024x768, so the first display is not 16:9: the letterboxed full screen and
    // the window are offered, the borderless window is not.
    ASSERT_NE(Game().display.aspectClass, presentation::WideScreenAspectClass);
    TapTimes(KeyDown, 3);
    EXPECT_EQ(TapAndListen(KeyLeft), std::vector<int>{kNav});
    EXPECT_EQ(Pending().gameScreen, 0);
    EXPECT_EQ(TapAndListen(KeyLeft), std::vector<int>{});
    EXPECT_EQ(TapAndListen(KeyRight), std::vector<int>{kNav});
    EXPECT_EQ(TapAndListen(KeyRight), std::vector<int>{});
    EXPECT_EQ(Pending().gameScreen, 1);

    run_->Tap(KeyDown);
    run_->Tap(KeyRight);  // 1280x720
    run_->Tap(KeyDown);
    run_->Tap(KeyEnter);
    EXPECT_EQ(State(), MainMenu);
    EXPECT_EQ(Game().loop.displayReopened, 1);
    EXPECT_EQ(Game().preferences.resolution, 1);
    EXPECT_EQ(Game().display.screenWidth, 1280);
    EXPECT_EQ(Game().display.screenHeight, 720);
    EXPECT_EQ(Game().display.layout.MenuSlots[1].sprite, 69);
    run_->Frame();
    ASSERT_FALSE(run_->LastFrameDraws().empty());
    EXPECT_EQ(run_->LastFrameDraws()[0].width, 1280);

    // The settings screen in the new window: its rows at the new size, the mode row unlocked.
    OpenSettings();
    EXPECT_EQ(platform::SpriteWidth(Game().platform.video, 96), Game().display.layout.ButtonWidth);
    EXPECT_EQ(platform::SpriteHeight(Game().platform.video, 96), 720 / 11 / 2);
    TapTimes(KeyDown, 3);
    EXPECT_EQ(TapAndListen(KeyRight), std::vector<int>{kNav});
    EXPECT_EQ(Pending().gameScreen, 2);

    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(Count(lines, "Opening screen (Windowed):\t\tOK"), 2);
    EXPECT_EQ(Count(lines, "Screenwidth:\t\t1280"), 1);
}

TEST_F(SettingsScreen, ASizeChangedAwayFromTheWindowIsDroppedAndAFailedReopenEndsTheProgram) {
    Start();
    // The dummy desktop keeps the game in a window; make the game as if started borderless on 16:9.
    run_->Tap(KeyEscape);
    Game().display.aspectClass = presentation::WideScreenAspectClass;
    Game().preferences.gameScreen = presentation::BorderlessMode;
    OpenSettings();
    EXPECT_EQ(Slot(9), ResolutionLabel(0, 2));
    TapTimes(KeyDown, 3);
    run_->Tap(KeyLeft);  // window
    run_->Tap(KeyDown);
    run_->Tap(KeyRight);  // 1280x720
    run_->Tap(KeyUp);
    run_->Tap(KeyRight);  // borderless again
    run_->Tap(KeyDown);
    ASSERT_EQ(Index(), settings::OkEntry);
    run_->Tap(KeyEnter);
    EXPECT_EQ(State(), MainMenu);
    EXPECT_EQ(Game().loop.displayReopened, 0);
    EXPECT_EQ(Game().preferences.resolution, 0);

    // A window that cannot be opened is fatal: the program ends and the apply goes no further.
    OpenSettings();
    TapTimes(KeyDown, 3);
    run_->Tap(KeyLeft);
    TapTimes(KeyDown, 2);
    ASSERT_EQ(Index(), settings::OkEntry);
    platform::RefuseScreenOpens(Game().platform.video, true);
    EXPECT_FALSE(core::ApplySettings(Game()));
    EXPECT_TRUE(run_->Ended());
    EXPECT_EQ(State(), core::SettingsScreen);
}

// A list longer than the labels made in advance: every entry the cursor reaches shows its name.
TEST_F(SettingsScreen, EveryLanguageOfALongListShowsItsName) {
    constexpr int kExtra = settings::MaxLanguageLabels + 5;  // after Deutsch, English, Français
    for (int i = 0; i < kExtra; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", i);
        folder_.WriteFile("Skirmora.languages/zz_" + std::string(number) + ".language",
                          "[LANGUAGE FILE]\r\ntLangFileNAME = Zz " + std::string(number) + "\r\n");
    }
    Start();
    const int last = 3 + kExtra - 1;
    constexpr std::uint32_t kPanel = 0xFF272736;
    auto shown = [&](bool highlighted) {
        const int cursor = Game().localisation.languageListCursor;
        EXPECT_EQ(Slot(1), LanguageLabel(cursor, highlighted)) << cursor;
        const std::vector<std::uint32_t> pixels = Pixels(Slot(1));
        EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != kPanel; }))
            << "no name at " << cursor;
        return pixels;
    };
    TapTimes(KeyRight, settings::MaxLanguageLabels - 2);
    ASSERT_EQ(Game().localisation.languageListCursor, settings::MaxLanguageLabels - 1);
    const std::vector<std::uint32_t> lastMadeInAdvance = shown(true);
    run_->Tap(KeyRight);
    const std::vector<std::uint32_t> first = shown(true);
    EXPECT_NE(first, lastMadeInAdvance);
    run_->Tap(KeyRight);
    EXPECT_NE(shown(true), first);
    run_->Tap(KeyLeft);
    EXPECT_EQ(shown(true), first);
    TapTimes(KeyRight, last);
    EXPECT_EQ(Game().localisation.languageListCursor, last);
    EXPECT_EQ(Pending().language, "zz_" + std::to_string(kExtra - 1));
    const std::vector<std::uint32_t> end = shown(true);
    run_->Tap(KeyDown);
    shown(false);
    // Entering again with such a language active shows its name at once.
    run_->Tap(KeyEscape);
    Game().preferences.language = "zz_402";
    OpenSettings();
    EXPECT_EQ(Game().localisation.languageListCursor, 3 + 402);
    EXPECT_NE(shown(true), end);
}

// Language names are shown in upper case, letters beyond ASCII included; broken UTF-8 passes through.
TEST(SettingsLabels, UpperCaseMapsUnicodeLetters) {
    EXPECT_EQ(settings::UpperCase("Fran\xC3\xA7"
                                  "ais"),
              "FRAN\xC3\x87"
              "AIS");
    EXPECT_EQ(settings::UpperCase("\xD1\x80\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9"),
              "\xD0\xA0\xD0\xA3\xD0\xA1\xD0\xA1\xD0\x9A\xD0\x98\xD0\x99");  // русский
    EXPECT_EQ(settings::UpperCase("ab\xFFz"), "AB\xFFZ");
    EXPECT_EQ(settings::UpperCase(""), "");
}

}  // namespace
