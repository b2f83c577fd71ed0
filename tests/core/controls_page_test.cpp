// The controls page on the real program: keys set through SDL's own key events, refusals, DEFAULTS, the
// bindings kept across a restart and used in the menus and the round, and the pad rows set from a
// virtual gamepad.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/screen_state.h"
#include "duel/controls.h"
#include "duel/screen_extras.h"
#include "harness.h"
#include "platform/input.h"
#include "platform/video.h"
#include "presentation/labels.h"
#include "settings/controls_screen.h"

namespace {

using core::KeyDown;
using core::KeyEnter;
using core::KeyEscape;
using core::KeyLeft;
using core::KeyRight;
using core::KeyUp;

constexpr int KeyE = 18, KeyC = 46, KeyM = 50, KeySpace = 57, KeyW = 17;
constexpr const char* kWindowedEnglish = "Language = en_GB\r\nGameScreen = 1\r\nResolution = 1\r\n";

class ControlsPage : public ::testing::Test {
  protected:
    void TearDown() override {
        run_.reset();
        platform::DetachVirtualGamepad(pad_);
    }
    // Start-up and the splashes, then the keyboard read from SDL's events.
    void Start(const std::string& preferences = kWindowedEnglish) {
        if (!harness::BuiltContentAvailable()) GTEST_SKIP() << "the data pack has not been built";
        folder_.InstallBuiltContent();
        folder_.WritePreferences(folder_.Program(), preferences);
        Restart();
    }
    void Restart() {
        run_.reset();
        run_ = std::make_unique<harness::Run>(folder_);
        ASSERT_TRUE(run_->Start());
        run_->Frames(202);
        ASSERT_EQ(State(), core::MainMenu);
        platform::UseScriptedKeyboard(Game().platform.input, false);
    }
    // A key going down and up as the system's keyboard posts it, a frame each.
    void Tap(int key) {
        ASSERT_TRUE(platform::PostKeyEvent(key, true));
        run_->Frame();
        ASSERT_TRUE(platform::PostKeyEvent(key, false));
        run_->Frame();
    }
    void Taps(int key, int times) {
        for (int i = 0; i < times; ++i) Tap(key);
    }
    // From the main menu's first entry: SETTINGS, down to OK, right to CONTROLS, Enter.
    void OpenPage() {
        Tap(KeyDown);
        Tap(KeyEnter);
        ASSERT_EQ(State(), core::SettingsScreen);
        Taps(KeyDown, 5);
        Tap(KeyRight);
        ASSERT_EQ(Game().navigation.settingsIndex, settings::ControlsEntry);
        Tap(KeyEnter);
        ASSERT_EQ(State(), core::ControlsScreen);
    }
    core::Game& Game() { return run_->Game(); }
    int State() { return Game().loop.screenState; }
    settings::ControlsPage& Page() { return Game().controls; }
    settings::KeyBindings& Keys() { return Game().preferences.keys; }

    harness::ProgramFolder folder_;
    std::unique_ptr<harness::Run> run_;
    platform::VirtualGamepad pad_;
};

TEST_F(ControlsPage, KeysAreSetByPressingThemAndTakenOnesAreRefusedWithANote) {
    Start();
    OpenPage();
    EXPECT_EQ(Page().row, settings::ControlsUpRow);
    EXPECT_EQ(Page().column, 0);

    Tap(KeyEnter);  // the left pilot's UP
    ASSERT_EQ(Page().capturing, settings::ControlsUpRow);
    EXPECT_EQ(Page().note, settings::ControlsNote::PressKey);
    Tap(KeyC);  // the left pilot's fire key
    EXPECT_EQ(Page().note, settings::ControlsNote::TakenKey);
    EXPECT_EQ(Page().noteHolder, settings::FireAction);
    EXPECT_EQ(Page().capturing, settings::ControlsUpRow);
    Tap(KeyUp);  // the right pilot's up key
    EXPECT_EQ(Page().note, settings::ControlsNote::TakenKey);
    EXPECT_EQ(Page().noteHolder, settings::KeyActionCount + settings::UpAction);
    Tap(KeyM);  // the music key: refused, and the music stays on
    EXPECT_EQ(Page().note, settings::ControlsNote::GameKey);
    EXPECT_EQ(Game().preferences.music, 1);
    EXPECT_EQ(Keys(), settings::DefaultKeyBindings);
    Tap(KeyE);
    EXPECT_EQ(Keys()[0][settings::UpAction], KeyE);
    EXPECT_EQ(Page().capturing, -1);
    EXPECT_EQ(Page().note, settings::ControlsNote::Help);

    // Enter itself can be a plane's key: its release must not start another capture.
    Tap(KeyRight);
    Taps(KeyDown, 2);
    Tap(KeyEnter);
    ASSERT_EQ(Page().capturing, settings::ControlsFireRow);
    Tap(KeyEnter);
    EXPECT_EQ(Keys()[1][settings::FireAction], KeyEnter);
    EXPECT_EQ(Page().capturing, -1);
    EXPECT_EQ(State(), core::ControlsScreen);

    // Esc gives up a capture, and its release does not leave the page.
    Tap(KeyEnter);
    ASSERT_EQ(Page().capturing, settings::ControlsFireRow);
    Tap(KeyEscape);
    EXPECT_EQ(Page().capturing, -1);
    EXPECT_EQ(State(), core::ControlsScreen);
    EXPECT_EQ(Keys()[1][settings::FireAction], KeyEnter);

    // The hints name the new keys.
    EXPECT_EQ(duel::KeysHintText(Game().localisation, Game().preferences, false, false),
              "FLY E / S  ·  FIRE C");
    EXPECT_EQ(duel::KeysHintText(Game().localisation, Game().preferences, true, false),
              "FLY UP / DOWN  ·  FIRE ENTER");

    // DEFAULTS gives every key back.
    Taps(KeyDown, 4);
    Tap(KeyLeft);
    ASSERT_EQ(Page().row, settings::ControlsFootRow);
    ASSERT_EQ(Page().column, 0);
    Tap(KeyEnter);
    EXPECT_EQ(Keys(), settings::DefaultKeyBindings);
    Tap(KeyEscape);
    EXPECT_EQ(State(), core::SettingsScreen);
    EXPECT_EQ(Game().navigation.settingsIndex, settings::ControlsEntry);
}

TEST_F(ControlsPage, TheBindingsSurviveARestartAndWorkInTheMenusAndTheRound) {
    Start();
    OpenPage();
    Tap(KeyEnter);
    Tap(KeyE);  // left up
    Tap(KeyDown);
    Tap(KeyDown);
    Tap(KeyEnter);
    Tap(KeySpace);  // left fire
    ASSERT_EQ(Keys()[0], (settings::SideKeys{KeyE, 31, KeySpace}));
    Tap(KeyEscape);
    Tap(KeyLeft);  // back to OK
    Tap(KeyEnter);
    ASSERT_EQ(State(), core::MainMenu);
    Tap(KeyEscape);  // quit, which saves the preferences
    EXPECT_TRUE(run_->Ended());
    const std::string saved = folder_.ReadFile(folder_.Program() + "Skirmora.prefs");
    EXPECT_NE(saved.find("\r\nKeyUpLeft = 18\r\nKeyFireLeft = 57\r\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("KeyDownLeft"), std::string::npos);

    Restart();
    ASSERT_EQ(Keys()[0], (settings::SideKeys{KeyE, 31, KeySpace}));
    // In the menus E moves up and Space confirms, as W and C still do.
    Tap(KeyDown);
    Tap(KeyDown);
    Tap(KeyE);
    EXPECT_EQ(Game().navigation.mainMenuIndex, 1);
    Tap(KeyW);
    EXPECT_EQ(Game().navigation.mainMenuIndex, 0);
    Tap(KeySpace);
    ASSERT_EQ(State(), core::PilotSelectLeft);

    // In the round E flies up and W no longer does.
    Game().loop.screenState = core::BriefingScreen;
    run_->Frames(core::ScreenLockoutFrames);
    Tap(KeyEnter);
    ASSERT_EQ(State(), core::RoundPlaying);
    simulation::Player& left = Game().sim.world.left;
    left.y = 500;
    ASSERT_TRUE(platform::PostKeyEvent(KeyW, true));
    run_->Frames(3);
    ASSERT_TRUE(platform::PostKeyEvent(KeyW, false));
    run_->Frame();
    EXPECT_EQ(left.y, 500);
    ASSERT_TRUE(platform::PostKeyEvent(KeyE, true));
    run_->Frame();
    ASSERT_TRUE(platform::PostKeyEvent(KeyE, false));
    run_->Frame();
    EXPECT_LT(left.y, 500);
}

// The page's changes belong to the settings screen's visit: OK keeps them, CANCEL and Esc put back the
// bindings the screen opened with, and the hints follow.
TEST_F(ControlsPage, CancelAndEscOnTheSettingsScreenUndoThePagesChanges) {
    enum Exit { Ok, Cancel, Escape };
    struct Case {
        const char* name;
        Exit exit;  // how the settings screen is left after coming back from the page
        bool kept;
    };
    const Case cases[] = {{"OK", Ok, true}, {"CANCEL", Cancel, false}, {"Esc", Escape, false}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPage();
        Tap(KeyEnter);
        Tap(KeyE);  // left up
        ASSERT_EQ(Keys()[0][settings::UpAction], KeyE);
        Tap(KeyEscape);
        ASSERT_EQ(State(), core::SettingsScreen);
        if (c.exit == Escape) {
            Tap(KeyEscape);
        } else {
            Tap(KeyLeft);  // from CONTROLS back to OK
            if (c.exit == Cancel) Tap(KeyDown);
            Tap(KeyEnter);
        }
        ASSERT_EQ(State(), core::MainMenu);
        EXPECT_EQ(Keys()[0][settings::UpAction] == KeyE, c.kept);
        EXPECT_EQ(duel::KeysHintText(Game().localisation, Game().preferences, false, false),
                  c.kept ? "FLY E / S  ·  FIRE C" : "FLY W / S  ·  FIRE C");
        Keys() = settings::DefaultKeyBindings;
        Game().navigation.mainMenuIndex = 0;
        duel::BuildKeyHints(Game().platform.video, Game().display.layout, Game().localisation,
                            Game().preferences);
    }
}

// The hints and the help page in each language name the bound keys: characters as the layout types
// them, other keys by the language's own names; the help page keeps no key mark unfilled.
TEST_F(ControlsPage, HintsAndTheHelpPageNameTheBoundKeysInEachLanguage) {
    struct Case {
        const char* language;
        const char* left;
        const char* right;
    };
    const Case cases[] = {
        {"en_GB", "FLY E / S  ·  FIRE SPACE", "FLY UP / DOWN  ·  FIRE RIGHT CTRL"},
        {"fr_FR", "VOLER E / S  ·  TIRER ESPACE", "VOLER HAUT / BAS  ·  TIRER CTRL DROITE"},
        {"de_DE", "FLIEGEN E / S  ·  FEUER LEERTASTE", "FLIEGEN HOCH / RUNTER  ·  FEUER STRG RECHTS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Start(std::string("Language = ") + c.language +
              "\r\nGameScreen = 1\r\nResolution = 1\r\nKeyUpLeft = 18\r\nKeyFireLeft = 57\r\n");
        EXPECT_EQ(duel::KeysHintText(Game().localisation, Game().preferences, false, false), c.left);
        EXPECT_EQ(duel::KeysHintText(Game().localisation, Game().preferences, true, false), c.right);
        const std::string help = platform::SpriteText(Game().platform.video, presentation::HelpPageSprite);
        EXPECT_EQ(help.find('%'), std::string::npos) << help;
        EXPECT_NE(("\n" + help + "\n").find("\nE"), std::string::npos) << help.substr(0, 300);
    }
}

// Controller buttons in SDL's order (A 0, B 1, X 2, Y 3), the right stick's Y axis 3.
constexpr int ButtonA = 0, ButtonX = 2, RightStickY = 3;

TEST_F(ControlsPage, ThePadRowsAreSetFromThePadItself) {
    ASSERT_TRUE(platform::AttachVirtualGamepad(pad_, true, 6, 15, 0));
    Start();
    ASSERT_EQ(Game().display.padCount, 1);
    OpenPage();
    // The right pilot has no pad with one connected: a note says so, nothing waits.
    Tap(KeyRight);
    Taps(KeyDown, 4);
    Tap(KeyEnter);
    EXPECT_EQ(Page().capturing, -1);
    EXPECT_EQ(Page().note, settings::ControlsNote::NoPad);

    Tap(KeyLeft);
    EXPECT_EQ(Page().note, settings::ControlsNote::Help);
    ASSERT_EQ(Page().row, settings::ControlsPadFireRow);
    // Chosen with the pad's own Enter button, which is held as the capture begins: it must be let go.
    ASSERT_TRUE(platform::SetVirtualButton(pad_, ButtonA, true));
    run_->Frame();
    ASSERT_EQ(Page().capturing, settings::ControlsPadFireRow);
    run_->Frames(2);
    EXPECT_EQ(Page().capturing, settings::ControlsPadFireRow);
    ASSERT_TRUE(platform::SetVirtualButton(pad_, ButtonA, false));
    run_->Frame();
    ASSERT_TRUE(platform::SetVirtualButton(pad_, ButtonA, true));  // the pause button: refused
    run_->Frame();
    EXPECT_EQ(Page().note, settings::ControlsNote::PauseButton);
    ASSERT_TRUE(platform::SetVirtualButton(pad_, ButtonA, false));
    run_->Frame();
    ASSERT_TRUE(platform::SetVirtualButton(pad_, ButtonX, true));
    run_->Frame();
    EXPECT_EQ(Game().preferences.fireLeft, 3);
    EXPECT_EQ(Page().capturing, -1);
    ASSERT_TRUE(platform::SetVirtualButton(pad_, ButtonX, false));
    run_->Frame();

    Tap(KeyUp);
    Tap(KeyEnter);
    ASSERT_EQ(Page().capturing, settings::ControlsPadMovesRow);
    run_->Frame();
    ASSERT_TRUE(platform::SetVirtualAxis(pad_, RightStickY, 1000));
    run_->Frame();
    EXPECT_EQ(Game().preferences.padLeft, 1);
    EXPECT_EQ(Page().row, settings::ControlsPadMovesRow);  // the push did not move on
    ASSERT_TRUE(platform::SetVirtualAxis(pad_, RightStickY, 0));
    run_->Frame();
    EXPECT_EQ(duel::KeysHintText(Game().localisation, Game().preferences, false, true),
              "FLY W / S  ·  FIRE C  ·  GAMEPAD: RIGHT STICK  ·  FIRE 3  ·  SELECT 1");
}

}  // namespace
