// The screen state machine on the real program: keys and gamepads → state, selection, highlight and clicks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/navigation.h"
#include "core/screen_state.h"
#include "harness.h"
#include "platform/input.h"
#include "presentation/music.h"
#include "settings/preferences.h"

namespace {

using namespace core;

constexpr int kNone = -1;
constexpr int kNav = presentation::NavigationClick;
constexpr int kConfirm = presentation::ConfirmationClick;

// Virtual game controller layout: axis 1 the left stick's vertical axis, button 0 south (the "1" button).
constexpr int kLeftStickY = 1;
constexpr int kSouthButton = 0;

enum class List { None, Menu, Quit, Pause };

class Navigation : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!harness::BuiltContentAvailable()) GTEST_SKIP() << "the data pack has not been built";
        folder_.InstallBuiltContent();
    }
    void TearDown() override {
        run_.reset();
        for (platform::VirtualGamepad& pad : pads_) platform::DetachVirtualGamepad(pad);
    }

    // Starts the program with `pads` virtual controllers attached and goes past the splashes.
    void Start(int pads = 0, const std::string& extraPreferences = {}) {
        pads_.resize(static_cast<std::size_t>(pads));
        for (platform::VirtualGamepad& pad : pads_)
            ASSERT_TRUE(platform::AttachVirtualGamepad(pad, true, 6, 15, 0));
        folder_.WritePreferences(
            folder_.Program(), "Language = en_GB\r\nGameScreen = 1\r\nResolution = 0\r\n" + extraPreferences);
        run_ = std::make_unique<harness::Run>(folder_);
        ASSERT_TRUE(run_->Start());
        ASSERT_EQ(Game().display.padCount, pads);
        run_->Tap(KeyEscape);
        run_->Tap(KeyEscape);
        ASSERT_EQ(State(), MainMenu);
    }

    core::Game& Game() { return run_->Game(); }
    int State() { return Game().loop.screenState; }
    core::Navigation& Nav() { return Game().navigation; }

    // The sounds started since play number `mark`, in the order they were started.
    std::vector<int> SoundsSince(std::uint64_t mark) { return platform::SoundsPlayedSince(Game().platform.audio, mark); }

    // Taps a key and returns the sounds it started.
    std::vector<int> TapAndListen(int key) {
        const std::uint64_t mark = Game().platform.audio.nextPlay;
        run_->Tap(key);
        return SoundsSince(mark);
    }

    // Every slot of the list shows its normal label except the one at `index`.
    void ExpectHighlight(List list, int index) {
        const presentation::LayoutMetrics& layout = Game().display.layout;
        std::vector<int> shown;
        std::vector<int> expected;
        auto collect = [&](auto& slots, int normal, int highlighted, int stride) {
            for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
                shown.push_back(slots[static_cast<std::size_t>(i)].sprite);
                expected.push_back((i == index ? highlighted : normal) + i * stride);
            }
        };
        if (list == List::Menu) collect(layout.MenuSlots, 63, 68, 1);
        if (list == List::Quit) collect(layout.QuitSlots, 77, 78, 2);
        if (list == List::Pause) collect(layout.PauseSlots, 118, 119, 2);
        EXPECT_EQ(shown, expected);
    }

    void HoldStick(int pad, int value) {
        ASSERT_TRUE(platform::SetVirtualAxis(pads_[static_cast<std::size_t>(pad)], kLeftStickY, value));
    }
    void HoldButton(int pad, bool down) {
        ASSERT_TRUE(platform::SetVirtualButton(pads_[static_cast<std::size_t>(pad)], kSouthButton, down));
    }

    harness::ProgramFolder folder_;
    std::vector<platform::VirtualGamepad> pads_;
    std::unique_ptr<harness::Run> run_;
};

// One walk through the main menu, the quit dialog, credits, help, the pilot choice and settings.
TEST_F(Navigation, KeysWalkTheMenusWithoutWrappingAndClickOnlyWhenSomethingMoves) {
    Start();
    struct Step {
        int key;
        int state;
        List list;
        int index;  // the list's selection variable after the step
        int sound;  // the one sound the step plays, or kNone
    };
    const Step steps[] = {
        {KeyUp, MainMenu, List::Menu, 0, kNone},  // at the top: no wrap, no click
        {KeyDown, MainMenu, List::Menu, 1, kNav},
        {KeyDown, MainMenu, List::Menu, 2, kNav},
        {KeyDown, MainMenu, List::Menu, 3, kNav},
        {KeyDown, MainMenu, List::Menu, 4, kNav},
        {KeyDown, MainMenu, List::Menu, 4, kNone},  // QUIT is the last entry
        {KeyLeft, MainMenu, List::Menu, 4, kNone},
        {KeyEnter, QuitConfirm, List::Quit, 0, kConfirm},  // the dialog opens on YES
        {KeyDown, QuitConfirm, List::Quit, 1, kNav},
        {KeyDown, QuitConfirm, List::Quit, 1, kNone},
        {KeyEscape, MainMenu, List::Menu, 4, kNone},          // Esc never clicks
        {KeyPadEnter, QuitConfirm, List::Quit, 0, kConfirm},  // YES again, though NO was left highlighted
        {KeyDown, QuitConfirm, List::Quit, 1, kNav},
        {KeyEnter, MainMenu, List::Quit, 0, kConfirm},  // NO: back, the dialog reset to YES
        {KeyUp, MainMenu, List::Menu, 3, kNav},
        {KeyEnter, HelpScreen, List::Menu, 3, kConfirm},
        {KeyDown, HelpScreen, List::Menu, 3, kNone},
        {KeyEscape, MainMenu, List::Menu, 3, kNone},
        {KeyUp, MainMenu, List::Menu, 2, kNav},
        {KeyEnter, CreditsScreen, List::Menu, 2, kConfirm},
        {KeyEnter, MainMenu, List::Menu, 2, kConfirm},
        {KeyUp, MainMenu, List::Menu, 1, kNav},
        {KeyEnter, SettingsScreen, List::Menu, 1, kConfirm},
        {KeyEscape, MainMenu, List::Menu, 1, kNone},
        {KeyUp, MainMenu, List::Menu, 0, kNav},
        {KeyEnter, PilotSelectLeft, List::Menu, 0, kConfirm},
        {KeyEscape, MainMenu, List::Menu, 0, kNone},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        const std::vector<int> sounds = TapAndListen(step.key);
        EXPECT_EQ(State(), step.state);
        EXPECT_EQ(sounds, step.sound == kNone ? std::vector<int>{} : std::vector<int>{step.sound});
        if (step.list == List::Menu) {
            EXPECT_EQ(Nav().mainMenuIndex, step.index);
        }
        if (step.list == List::Quit) {
            EXPECT_EQ(Nav().quitChoice, step.index);
        }
        ExpectHighlight(step.list, step.index);
    }
    // The next frame draws the highlighted START and the normal QUIT.
    run_->Frame();
    std::vector<int> drawn;
    for (const platform::DrawRecord& draw : run_->LastFrameDraws()) drawn.push_back(draw.sprite);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 68), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 67), drawn.end());
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), 63), drawn.end());
}

TEST_F(Navigation, AHeldKeyMovesOnceAndEnterThenEscInOneFrameReturnsAtOnce) {
    Start();
    run_->Hold(KeyDown, true);
    run_->Frames(5);
    run_->Hold(KeyDown, false);
    run_->Frames(3);
    EXPECT_EQ(Nav().mainMenuIndex, 1);

    run_->Tap(KeyDown);  // CREDITS
    run_->Hold(KeyEnter, true);
    run_->Hold(KeyEscape, true);
    run_->Frame();
    run_->Hold(KeyEnter, false);
    run_->Hold(KeyEscape, false);
    run_->Frame();
    EXPECT_EQ(State(), MainMenu);  // Enter opened the credits, Esc in the same frame closed them
}

TEST_F(Navigation, EscInTheMainMenuEndsTheProgramAndSavesThePreferences) {
    Start();
    run_->Tap(KeyN);  // something to save: the effects switched off
    run_->Tap(KeyEscape);
    EXPECT_TRUE(run_->Ended());
    settings::Preferences saved;
    ASSERT_TRUE(settings::ReadPreferences(saved, folder_.Program()));
    EXPECT_EQ(saved.soundFx, 0);
}

TEST_F(Navigation, YesInTheQuitDialogEndsTheProgram) {
    Start();
    for (int i = 0; i < 4; ++i) run_->Tap(KeyDown);
    run_->Tap(KeyEnter);
    ASSERT_EQ(State(), QuitConfirm);
    run_->Tap(KeyEnter);
    EXPECT_TRUE(run_->Ended());
}

TEST_F(Navigation, EscWalksTheOtherScreensBack) {
    Start();
    const struct {
        int from;
        int to;
    } cases[] = {
        {MatchTimeSelect, PilotSelectRight},
        {RoundCountSelect, MatchTimeSelect},
        {PilotSelectRight, PilotSelectLeft},
        {PilotSelectLeft, MainMenu},
        {SettingsScreen, MainMenu},
        {MatchOverScreen, MainMenu},
        {BriefingScreen, BriefingScreen},
        {RoundPlaying, RoundPaused},
        {RoundPaused, RoundPlaying},
        {RoundQuitConfirm, RoundPaused},
        {DebriefingQuitConfirm, DebriefingScreen},
        {DebriefingScreen, MainMenu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("from state " + std::to_string(c.from));
        Game().loop.screenState = c.from;
        Nav().mainMenuIndex = 3;
        Nav().quitChoice = 1;
        Game().round.roundRunning = 1;
        EXPECT_TRUE(TapAndListen(KeyEscape).empty());
        EXPECT_EQ(State(), c.to);
        if (c.from == PilotSelectLeft) {
            EXPECT_EQ(Nav().mainMenuIndex, 0);
        }
        if (c.from == DebriefingScreen) {
            EXPECT_EQ(Game().round.roundRunning, 0);  // the match is abandoned
        }
        if (c.from >= RoundQuitConfirm && c.from <= DebriefingQuitConfirm) {
            EXPECT_EQ(Nav().quitChoice, 0);  // every quit dialog is left with YES selected
        }
    }
}

TEST_F(Navigation, ThePilotGridStopsAtItsEdgesAndBackKeepsTheColumn) {
    Start();
    run_->Tap(KeyEnter);
    ASSERT_EQ(State(), PilotSelectLeft);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(TapAndListen(KeyRight), std::vector<int>{kNav});
    EXPECT_TRUE(TapAndListen(KeyRight).empty());
    run_->Tap(KeyDown);
    run_->Tap(KeyDown);
    EXPECT_TRUE(TapAndListen(KeyDown).empty());
    EXPECT_EQ(Nav().gridRow, 2);
    EXPECT_TRUE(TapAndListen(KeyLeft).empty());  // sideways does nothing on BACK
    run_->Tap(KeyUp);
    EXPECT_EQ(Nav().gridRow, 1);
    EXPECT_EQ(Nav().gridColumn, 4);
    run_->Tap(KeyDown);
    EXPECT_EQ(TapAndListen(KeyEnter), std::vector<int>{kConfirm});  // BACK
    EXPECT_EQ(State(), MainMenu);
}

// The pause menu and the round's quit dialog share the quit dialog's selection with the main menu's.
TEST_F(Navigation, TheRoundsQuitDialogOpensOnYesWhateverTheMainMenusDialogLeft) {
    Start();
    for (int i = 0; i < 4; ++i) run_->Tap(KeyDown);
    run_->Tap(KeyEnter);
    run_->Tap(KeyDown);
    run_->Tap(KeyEscape);  // the main menu's dialog left with NO highlighted
    ASSERT_EQ(Nav().quitChoice, 1);

    Game().loop.screenState = RoundPaused;
    Game().round.roundRunning = 1;
    run_->Tap(KeyDown);
    EXPECT_EQ(Game().round.pauseChoice, 1);
    ExpectHighlight(List::Pause, 1);
    run_->Tap(KeyEnter);
    EXPECT_EQ(State(), RoundQuitConfirm);
    ExpectHighlight(List::Quit, 0);
    run_->Tap(KeyEnter);  // YES abandons the round
    EXPECT_EQ(State(), MainMenu);
    EXPECT_EQ(Game().round.roundRunning, 0);
    EXPECT_TRUE(platform::IsSoundOnChannel(Game().platform.audio, Game().music.musicChannel,
                                           presentation::MenuMusic));

    Game().loop.screenState = RoundPlaying;
    run_->Tap(KeyEnter);  // the keyboard's Enter does nothing in a running round
    EXPECT_EQ(State(), RoundPlaying);
}

// Through a round: the briefing's Enter starts it, Esc pauses and resumes, the quit dialog abandons it.
TEST_F(Navigation, ARoundStartsPausesResumesAndIsAbandonedThroughItsScreens) {
    Start();
    platform::Audio& audio = Game().platform.audio;
    Game().loop.screenState = BriefingScreen;
    EXPECT_TRUE(TapAndListen(KeyEscape).empty());
    EXPECT_EQ(State(), BriefingScreen);
    EXPECT_EQ(TapAndListen(KeyEnter), (std::vector<int>{kConfirm, presentation::RoundMusic}));
    EXPECT_EQ(State(), RoundPlaying);
    EXPECT_EQ(Game().round.roundRunning, 1);
    EXPECT_TRUE(TapAndListen(KeyEnter).empty());  // the keyboard's Enter does nothing in a round
    EXPECT_EQ(State(), RoundPlaying);

    run_->Tap(KeyEscape);
    EXPECT_EQ(State(), RoundPaused);
    EXPECT_TRUE(TapAndListen(KeyEscape).empty());  // Esc resumes without the click
    EXPECT_EQ(State(), RoundPlaying);
    run_->Tap(KeyEscape);
    EXPECT_EQ(TapAndListen(KeyDown), std::vector<int>{kNav});
    EXPECT_EQ(TapAndListen(KeyEnter), std::vector<int>{kConfirm});
    EXPECT_EQ(State(), RoundQuitConfirm);
    ExpectHighlight(List::Quit, 0);
    const std::vector<int> abandon = TapAndListen(KeyEnter);
    EXPECT_EQ(abandon, (std::vector<int>{kConfirm, presentation::MenuMusic}));
    EXPECT_EQ(State(), MainMenu);
    EXPECT_EQ(Game().round.roundRunning, 0);
    EXPECT_TRUE(platform::IsSoundOnChannel(audio, Game().music.musicChannel, presentation::MenuMusic));
}

TEST_F(Navigation, GlobalKeysSwitchMusicAndEffectsAndStepTheVolume) {
    Start(0, "MusicVolume = 90\r\n");
    platform::Audio& audio = Game().platform.audio;
    run_->Tap(KeyN);
    EXPECT_EQ(Game().preferences.soundFx, 0);
    EXPECT_TRUE(TapAndListen(KeyDown).empty());  // the move happens, silently
    EXPECT_EQ(Nav().mainMenuIndex, 1);
    run_->Tap(KeyN);
    EXPECT_EQ(TapAndListen(KeyDown), std::vector<int>{kNav});

    const platform::Channel first = Game().music.musicChannel;
    run_->Tap(KeyM);
    EXPECT_EQ(Game().preferences.music, 0);
    EXPECT_EQ(platform::GetChannelStatus(audio, first), platform::ChannelStatus::Stopped);
    run_->Tap(KeyM);
    EXPECT_EQ(Game().preferences.music, 1);
    EXPECT_TRUE(platform::IsSoundOnChannel(audio, Game().music.musicChannel, presentation::MenuMusic));

    Game().loop.screenState = SettingsScreen;  // the settings screen has its own switches
    run_->Tap(KeyM);
    run_->Tap(KeyN);
    EXPECT_EQ(Game().preferences.music, 1);
    EXPECT_EQ(Game().preferences.soundFx, 1);
    EXPECT_TRUE(platform::IsSoundOnChannel(audio, Game().music.musicChannel, presentation::MenuMusic));

    run_->Hold(KeyPadPlus, true);
    run_->Frames(30);
    run_->Hold(KeyPadPlus, false);
    run_->Frame();
    EXPECT_EQ(Game().preferences.musicVolume, 100);
    run_->Hold(KeyPadMinus, true);
    run_->Frames(5);
    run_->Hold(KeyPadMinus, false);
    run_->Frame();
    EXPECT_EQ(Game().preferences.musicVolume, 95);
    EXPECT_EQ(platform::ChannelVolume(audio, Game().music.musicChannel), 95);
}

TEST_F(Navigation, AHeldStickMovesAfterTenFramesThenEveryElevenAndAShortPushKeepsTheCountdown) {
    Start(1);
    HoldStick(0, 1000);
    const struct {
        int frames;  // frames held so far
        int index;
    } checks[] = {{10, 0}, {11, 1}, {21, 1}, {22, 2}, {33, 3}, {44, 4}, {55, 4}};
    int held = 0;
    for (const auto& check : checks) {
        held += run_->Frames(check.frames - held);
        EXPECT_EQ(Nav().mainMenuIndex, check.index) << "after " << check.frames << " frames";
    }
    EXPECT_EQ(Nav().pads[0].padRepeatCountdown, 10);  // restarted also by the move at the bound

    HoldStick(0, -1000);
    run_->Frames(4);  // too short: the countdown runs down to 6 and stays there
    HoldStick(0, 0);
    run_->Frames(5);
    HoldStick(0, -499);  // reads as centred
    run_->Frames(3);
    EXPECT_EQ(Nav().mainMenuIndex, 4);
    HoldStick(0, -500);
    run_->Frames(6);
    EXPECT_EQ(Nav().mainMenuIndex, 4);
    run_->Frame();
    EXPECT_EQ(Nav().mainMenuIndex, 3);
}

TEST_F(Navigation, TheEnterButtonActsOncePerPressAndTheStickSwitchesADialogAtOnce) {
    Start(1);
    run_->Tap(KeyDown);
    run_->Tap(KeyDown);
    HoldButton(0, true);
    run_->Frame();
    EXPECT_EQ(State(), CreditsScreen);
    run_->Frames(20);
    EXPECT_EQ(State(), CreditsScreen);
    HoldButton(0, false);
    run_->Frame();
    HoldButton(0, true);
    run_->Frame();
    EXPECT_EQ(State(), MainMenu);
    HoldButton(0, false);

    run_->Tap(KeyDown);
    run_->Tap(KeyDown);
    run_->Tap(KeyEnter);
    ASSERT_EQ(State(), QuitConfirm);
    HoldStick(0, 1000);
    run_->Frame();
    EXPECT_EQ(Nav().quitChoice, 1);
    HoldStick(0, 0);

    Game().loop.screenState = RoundPlaying;
    Game().round.roundRunning = 1;
    HoldButton(0, true);
    run_->Frame();
    EXPECT_EQ(State(), RoundPaused);  // the pad's Enter pauses a round
    run_->Frames(5);
    EXPECT_EQ(State(), RoundPaused);  // and the same press does not resume it
    HoldButton(0, false);
    run_->Frame();
    HoldButton(0, true);
    run_->Frame();
    EXPECT_EQ(State(), RoundPlaying);  // a new press on RESUME
}

// Only the left player's pad is read unless exactly two pads are connected.
TEST_F(Navigation, TheRightPlayersPadIsReadOnlyWithExactlyTwoPads) {
    const struct {
        int pads;
        const char* preferences;
        int pushed;  // the pad whose stick is pushed
        int choice;  // the quit dialog's choice afterwards
    } cases[] = {
        {2, "", 1, 1},
        {3, "", 1, 0},
        {3, "", 0, 1},
        {1, "GamepadLeft = 5\r\nGamepadRight = 0\r\n", 0, 0},  // the left pad cannot be examined: skipped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pads) + " pads, pushing pad " + std::to_string(c.pushed));
        Start(c.pads, c.preferences);
        for (int i = 0; i < 4; ++i) run_->Tap(KeyDown);
        run_->Tap(KeyEnter);
        ASSERT_EQ(State(), QuitConfirm);
        HoldStick(c.pushed, 1000);
        run_->Frame();
        EXPECT_EQ(Nav().quitChoice, c.choice);
        TearDown();
    }
}

}  // namespace
