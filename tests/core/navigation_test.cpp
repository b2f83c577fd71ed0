// The screen state machine on the real program: keys and gamepads → state, selection, highlight and clicks.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/navigation.h"
#include "core/round_flow.h"
#include "core/screen_state.h"
#include "duel/debriefing.h"
#include "duel/match_setup.h"
#include "duel/round.h"
#include "harness.h"
#include "platform/input.h"
#include "presentation/music.h"
#include "settings/preferences.h"

namespace {

using namespace core;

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

// The frame after a move draws the highlighted label of the new entry and the normal one of the old.
TEST_F(Navigation, TheNextFrameDrawsTheNewHighlight) {
    Start();
    run_->Tap(KeyDown);
    run_->Tap(KeyUp);
    run_->Frame();
    std::vector<int> drawn;
    for (const platform::DrawRecord& draw : run_->LastFrameDraws()) drawn.push_back(draw.sprite);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 68), drawn.end());  // START highlighted
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 64), drawn.end());  // SETTINGS normal
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), 63), drawn.end());
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), 69), drawn.end());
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

// The pause menu and the round's quit dialog share the quit dialog's selection with the main menu's.
TEST_F(Navigation, TheRoundsQuitDialogOpensOnYesWhateverTheMainMenusDialogLeft) {
    Start();
    for (int i = 0; i < 4; ++i) run_->Tap(KeyDown);
    run_->Tap(KeyEnter);
    run_->Tap(KeyDown);
    run_->Tap(KeyEscape);  // the main menu's dialog left with NO highlighted
    ASSERT_EQ(Nav().quitChoice, 1);

    Game().loop.screenState = RoundPaused;
    Game().sim.clock.roundRunning = 1;
    run_->Tap(KeyDown);
    EXPECT_EQ(Game().round.pauseChoice, 1);
    ExpectHighlight(List::Pause, 1);
    run_->Tap(KeyEnter);
    EXPECT_EQ(State(), RoundQuitConfirm);
    ExpectHighlight(List::Quit, 0);
    run_->Tap(KeyEnter);  // YES abandons the round
    EXPECT_EQ(State(), MainMenu);
    EXPECT_EQ(Game().sim.clock.roundRunning, 0);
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
    run_->Frames(core::ScreenLockoutFrames);  // the briefing takes presses from then on
    EXPECT_TRUE(TapAndListen(KeyEscape).empty());
    EXPECT_EQ(State(), BriefingScreen);
    EXPECT_EQ(TapAndListen(KeyEnter), (std::vector<int>{kConfirm, presentation::RoundMusic}));
    EXPECT_EQ(State(), RoundPlaying);
    EXPECT_EQ(Game().sim.clock.roundRunning, 1);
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
    EXPECT_EQ(Game().sim.clock.roundRunning, 0);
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
    Game().sim.clock.roundRunning = 1;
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

// ---------------------------------------------------------------------------------------------------------
// The transition table: every state, every key and the pad's Enter button.

// What a transition may change: the selection variables and whether a match is running.
enum Var { Menu, Column, Row, Length, Count, Quit, Pause, Debrief, MatchOver, Settings, Running, kVarCount };
using Vars = std::array<int, kVarCount>;

struct Set {
    Var var;
    int value;
};

// Before every row each selection stands off its reset value, where a move either way is possible.
constexpr Vars kBefore = {2, 2, 1, 2, 2, 1, 1, 1, 1, 1, 1};

// Enter stands for the Enter key, the keypad's Enter key and the pad's Enter button alike, EnterKeys for the
// two keys; in the menus W, S, A, D and C act as Up, Down, Left, Right and Enter too. HandKeys: those five.
enum Input { Down, Up, Left, Right, Esc, Enter, EnterKeys, PadEnter, HandKeys };

constexpr int kPadButton = -1;  // the pad's Enter button, among the keys an input stands for

std::vector<int> KeysOf(Input input, int state) {
    const bool menus = state < RoundPlaying || state > RoundQuitConfirm;
    auto with = [menus](std::vector<int> keys, int handKey) {
        if (menus) keys.push_back(handKey);
        return keys;
    };
    switch (input) {
        case Down:
            return with({KeyDown}, KeyS);
        case Up:
            return with({KeyUp}, KeyW);
        case Left:
            return with({KeyLeft}, KeyA);
        case Right:
            return with({KeyRight}, KeyD);
        case Esc:
            return {KeyEscape};
        case Enter:
            return with({KeyEnter, KeyPadEnter, kPadButton}, KeyC);
        case EnterKeys:
            return {KeyEnter, KeyPadEnter};
        case PadEnter:
            return {kPadButton};
        case HandKeys:
            return {KeyW, KeyS, KeyA, KeyD, KeyC};
    }
    return {};
}

constexpr int kSame = -1;  // the state does not change
constexpr int kEnds = -2;  // the program ends at the end of the frame

struct Transition {
    std::vector<int> states;
    std::vector<Input> inputs;
    std::vector<Set> before;  // changes to kBefore
    int next;
    std::vector<Set> after;  // changes to the values before
    std::vector<int> sounds;
    bool padsAgain = false;  // `PadCount` is taken afresh
    int roundNumber = 1;     // of 3 rounds
};

const std::vector<int> kSilent;
const std::vector<int> kClick = {kNav};
const std::vector<int> kYes = {kConfirm};

const Transition kTransitions[] = {
    {{StudioSplash, TitleSplash}, {Down, Up, Left, Right, Enter}, {}, kSame, {}, kSilent},
    {{StudioSplash}, {Esc}, {}, TitleSplash, {}, kSilent},
    {{TitleSplash}, {Esc}, {}, MainMenu, {}, kSilent},

    {{MainMenu}, {Down}, {}, kSame, {{Menu, 3}}, kClick},
    {{MainMenu}, {Up}, {}, kSame, {{Menu, 1}}, kClick},
    {{MainMenu}, {Down}, {{Menu, 4}}, kSame, {}, kSilent},
    {{MainMenu}, {Up}, {{Menu, 0}}, kSame, {}, kSilent},
    {{MainMenu}, {Left}, {}, kSame, {}, kSilent},  // Right goes to the ONLINE button (online_pages_test)
    {{MainMenu}, {Enter}, {{Menu, 0}}, PilotSelectLeft, {{Column, 0}, {Row, 0}}, kYes},
    {{MainMenu}, {Enter}, {{Menu, 1}}, SettingsScreen, {{Settings, 0}}, kYes},
    {{MainMenu}, {Enter}, {{Menu, 2}}, CreditsScreen, {}, kYes},
    {{MainMenu}, {Enter}, {{Menu, 3}}, HelpScreen, {}, kYes},
    {{MainMenu}, {Enter}, {{Menu, 4}}, QuitConfirm, {{Quit, 0}}, kYes},
    {{MainMenu}, {Esc}, {}, kEnds, {}, kSilent},

    {{PilotSelectLeft, PilotSelectRight}, {Down}, {}, kSame, {{Row, 2}}, kClick},
    {{PilotSelectLeft, PilotSelectRight}, {Up}, {}, kSame, {{Row, 0}}, kClick},
    {{PilotSelectLeft, PilotSelectRight}, {Left}, {}, kSame, {{Column, 1}}, kClick},
    {{PilotSelectLeft, PilotSelectRight}, {Right}, {}, kSame, {{Column, 3}}, kClick},
    {{PilotSelectLeft, PilotSelectRight}, {Up}, {{Row, 2}, {Column, 4}}, kSame, {{Row, 1}}, kClick},
    {{PilotSelectLeft, PilotSelectRight}, {Down, Left, Right}, {{Row, 2}}, kSame, {}, kSilent},
    {{PilotSelectLeft, PilotSelectRight}, {Up}, {{Row, 0}}, kSame, {}, kSilent},
    {{PilotSelectLeft, PilotSelectRight}, {Left}, {{Column, 0}}, kSame, {}, kSilent},
    {{PilotSelectLeft, PilotSelectRight}, {Right}, {{Column, 4}}, kSame, {}, kSilent},
    {{PilotSelectLeft}, {Enter}, {}, PilotSelectRight, {{Column, 0}, {Row, 0}}, kYes},
    {{PilotSelectLeft}, {Enter}, {{Row, 2}}, MainMenu, {}, kYes},
    {{PilotSelectLeft}, {Esc}, {}, MainMenu, {{Menu, 0}}, kSilent},
    {{PilotSelectRight}, {Enter}, {}, MatchTimeSelect, {{Length, 0}}, kYes},
    {{PilotSelectRight}, {Enter}, {{Row, 2}}, PilotSelectLeft, {{Column, 0}, {Row, 0}}, kYes},
    {{PilotSelectRight}, {Esc}, {}, PilotSelectLeft, {{Column, 0}, {Row, 0}}, kSilent},

    {{MatchTimeSelect}, {Down}, {}, kSame, {{Length, 3}}, kClick},
    {{MatchTimeSelect}, {Up}, {}, kSame, {{Length, 1}}, kClick},
    {{MatchTimeSelect}, {Down}, {{Length, 4}}, kSame, {}, kSilent},
    {{MatchTimeSelect}, {Up}, {{Length, 0}}, kSame, {}, kSilent},
    {{MatchTimeSelect}, {Enter}, {}, RoundCountSelect, {{Count, 0}}, kYes},
    {{MatchTimeSelect}, {Enter}, {{Length, 4}}, PilotSelectRight, {{Column, 0}, {Row, 0}}, kYes},
    {{MatchTimeSelect}, {Esc}, {}, PilotSelectRight, {{Column, 0}, {Row, 0}}, kSilent},
    {{RoundCountSelect}, {Down}, {}, kSame, {{Count, 3}}, kClick},
    {{RoundCountSelect}, {Up}, {}, kSame, {{Count, 1}}, kClick},
    {{RoundCountSelect}, {Down}, {{Count, 4}}, kSame, {}, kSilent},
    {{RoundCountSelect}, {Up}, {{Count, 0}}, kSame, {}, kSilent},
    {{RoundCountSelect}, {Enter}, {}, BriefingScreen, {}, kYes},
    {{RoundCountSelect}, {Enter}, {{Count, 4}}, MatchTimeSelect, {}, kYes},
    {{RoundCountSelect}, {Esc}, {}, MatchTimeSelect, {}, kSilent},
    {{MatchTimeSelect, RoundCountSelect}, {Left, Right}, {}, kSame, {}, kSilent},

    {{CreditsScreen, HelpScreen}, {Down, Up, Left, Right}, {}, kSame, {}, kSilent},
    {{CreditsScreen, HelpScreen}, {Enter}, {}, MainMenu, {}, kYes},
    {{CreditsScreen, HelpScreen, MatchOverScreen}, {Esc}, {}, MainMenu, {}, kSilent},
    {{MatchOverScreen}, {Down, Up}, {}, kSame, {}, kSilent},
    {{MatchOverScreen}, {Left}, {}, kSame, {{MatchOver, 0}}, kClick},
    {{MatchOverScreen}, {Right}, {{MatchOver, 0}}, kSame, {{MatchOver, 1}}, kClick},
    {{MatchOverScreen}, {Right}, {}, kSame, {}, kSilent},
    {{MatchOverScreen}, {Left}, {{MatchOver, 0}}, kSame, {}, kSilent},
    {{MatchOverScreen}, {Enter}, {{MatchOver, 0}}, MainMenu, {}, kYes},
    {{MatchOverScreen}, {Enter}, {}, BriefingScreen, {{MatchOver, 0}}, kYes},  // REMATCH

    // The settings screen's own rows (Left and Right change their values) are its tests'.
    {{SettingsScreen}, {Down}, {}, kSame, {{Settings, 2}}, kClick},
    {{SettingsScreen}, {Up}, {}, kSame, {{Settings, 0}}, kClick},
    {{SettingsScreen}, {Enter}, {}, kSame, {}, kSilent},
    {{SettingsScreen}, {Enter}, {{Settings, 6}}, MainMenu, {{Settings, 0}}, kYes},  // CANCEL
    {{SettingsScreen}, {Esc}, {}, MainMenu, {}, kSilent},

    {{QuitConfirm, RoundQuitConfirm, DebriefingQuitConfirm}, {Up}, {}, kSame, {{Quit, 0}}, kClick},
    {{QuitConfirm, RoundQuitConfirm, DebriefingQuitConfirm}, {Down}, {{Quit, 0}}, kSame, {{Quit, 1}}, kClick},
    {{QuitConfirm, RoundQuitConfirm, DebriefingQuitConfirm}, {Down}, {}, kSame, {}, kSilent},
    {{QuitConfirm, RoundQuitConfirm, DebriefingQuitConfirm}, {Up}, {{Quit, 0}}, kSame, {}, kSilent},
    {{QuitConfirm, RoundQuitConfirm, DebriefingQuitConfirm}, {Left, Right}, {}, kSame, {}, kSilent},
    {{QuitConfirm}, {Enter}, {{Quit, 0}}, kEnds, {}, kYes},
    {{QuitConfirm}, {Enter}, {}, MainMenu, {{Quit, 0}}, kYes},
    {{QuitConfirm}, {Esc}, {}, MainMenu, {}, kSilent},

    {{BriefingScreen}, {Down, Up, Left, Right, Esc}, {}, kSame, {}, kSilent},
    {{BriefingScreen}, {Enter}, {}, RoundPlaying, {{Pause, 0}}, {kConfirm, presentation::RoundMusic}, true},
    {{RoundPlaying}, {Down, Up, Left, Right, EnterKeys}, {}, kSame, {}, kSilent},
    {{RoundPlaying}, {PadEnter, Esc}, {}, RoundPaused, {{Pause, 0}}, kSilent},
    {{RoundPaused}, {Up}, {}, kSame, {{Pause, 0}}, kClick},
    {{RoundPaused}, {Down}, {{Pause, 0}}, kSame, {{Pause, 1}}, kClick},
    {{RoundPaused}, {Down}, {}, kSame, {}, kSilent},
    {{RoundPaused}, {Up}, {{Pause, 0}}, kSame, {}, kSilent},
    {{RoundPaused}, {Left, Right}, {}, kSame, {}, kSilent},
    {{RoundPaused, RoundQuitConfirm}, {HandKeys}, {}, kSame, {}, kSilent},  // they fly and fire there
    {{RoundPaused}, {Enter}, {{Pause, 0}}, RoundPlaying, {}, kYes, true},
    {{RoundPaused}, {Enter}, {}, RoundQuitConfirm, {{Quit, 0}}, kYes},
    {{RoundPaused}, {Esc}, {}, RoundPlaying, {{Pause, 0}}, kSilent, true},
    {{RoundQuitConfirm}, {Enter}, {{Quit, 0}}, MainMenu, {{Running, 0}}, {kConfirm, presentation::MenuMusic}},
    {{RoundQuitConfirm}, {Enter}, {}, RoundPaused, {{Quit, 0}}, kYes},
    {{RoundQuitConfirm}, {Esc}, {}, RoundPaused, {{Quit, 0}}, kSilent},

    {{DebriefingScreen}, {Up}, {}, kSame, {{Debrief, 0}}, kClick},
    {{DebriefingScreen}, {Down}, {{Debrief, 0}}, kSame, {{Debrief, 1}}, kClick},
    {{DebriefingScreen}, {Down}, {}, kSame, {}, kSilent},
    {{DebriefingScreen}, {Up}, {{Debrief, 0}}, kSame, {}, kSilent},
    {{DebriefingScreen}, {Left, Right}, {}, kSame, {}, kSilent},
    {{DebriefingScreen}, {Enter}, {{Debrief, 0}}, BriefingScreen, {}, kYes},
    {{DebriefingScreen}, {Enter}, {{Debrief, 0}}, MatchOverScreen, {{MatchOver, 0}}, kYes, false, 3},
    {{DebriefingScreen}, {Enter}, {}, DebriefingQuitConfirm, {{Quit, 0}}, kYes},
    {{DebriefingScreen}, {Esc}, {}, MainMenu, {{Quit, 0}, {Running, 0}}, kSilent},
    {{DebriefingQuitConfirm}, {Enter}, {{Quit, 0}}, MainMenu, {{Running, 0}}, kYes},
    {{DebriefingQuitConfirm}, {Enter}, {}, DebriefingScreen, {{Quit, 0}}, kYes},
    {{DebriefingQuitConfirm}, {Esc}, {}, DebriefingScreen, {{Quit, 0}}, kSilent},
};

// How a held stick acts in each state.
enum class Stick { Ignored, Countdown, AtOnce };

struct StickRule {
    int state;
    Stick upDown;
    Stick sideways;
};

constexpr StickRule kStickRules[] = {
    {StudioSplash, Stick::Ignored, Stick::Ignored},
    {TitleSplash, Stick::Ignored, Stick::Ignored},
    {MainMenu, Stick::Countdown, Stick::Countdown},  // right: to the ONLINE button
    {PilotSelectLeft, Stick::Countdown, Stick::Countdown},
    {PilotSelectRight, Stick::Countdown, Stick::Countdown},
    {MatchTimeSelect, Stick::Countdown, Stick::Ignored},
    {RoundCountSelect, Stick::Countdown, Stick::Ignored},
    {CreditsScreen, Stick::Ignored, Stick::Ignored},
    {SettingsScreen, Stick::Countdown, Stick::Countdown},
    {HelpScreen, Stick::Ignored, Stick::Ignored},
    {QuitConfirm, Stick::AtOnce, Stick::Ignored},
    {BriefingScreen, Stick::Ignored, Stick::Ignored},
    {RoundPlaying, Stick::Ignored, Stick::Ignored},  // the stick flies the plane there
    {RoundPaused, Stick::Countdown, Stick::Ignored},
    {RoundQuitConfirm, Stick::AtOnce, Stick::Ignored},
    {DebriefingScreen, Stick::AtOnce, Stick::Ignored},
    {DebriefingQuitConfirm, Stick::AtOnce, Stick::Ignored},
    {MatchOverScreen, Stick::Ignored, Stick::Countdown},
};
static_assert(std::size(kStickRules) == MatchOverScreen + 1);

constexpr int kLeftStickX = 0;

class TransitionTable : public Navigation {
  protected:
    Vars Read() {
        const core::Navigation& nav = Nav();
        const duel::RoundState& round = Game().round;
        return {nav.mainMenuIndex,
                nav.gridColumn,
                nav.gridRow,
                nav.roundLengthIndex,
                nav.roundCountIndex,
                nav.quitChoice,
                round.pauseChoice,
                round.debriefChoice,
                round.matchOverChoice,
                nav.settingsIndex,
                Game().sim.clock.roundRunning};
    }

    // Enters `state` directly with these values, every list showing its selection.
    void EnterState(int state, const Vars& vars, int roundNumber) {
        core::Game& game = Game();
        core::Navigation& nav = Nav();
        game.loop.screenState = state;
        game.loop.splashCounter = 0;
        nav.mainMenuIndex = vars[Menu];
        nav.gridColumn = vars[Column];
        nav.gridRow = vars[Row];
        nav.roundLengthIndex = vars[Length];
        nav.roundCountIndex = vars[Count];
        nav.quitChoice = vars[Quit];
        game.round.pauseChoice = vars[Pause];
        game.round.debriefChoice = vars[Debrief];
        game.round.matchOverChoice = vars[MatchOver];
        nav.settingsIndex = vars[Settings];
        game.sim.clock.roundRunning = vars[Running];
        game.round.roundNumber = roundNumber;
        game.round.roundsInMatch = 3;
        HighlightMainMenu(game, vars[Menu]);
        HighlightQuitDialog(game, vars[Quit]);
        HighlightRoundLength(game, vars[Length]);
        HighlightRoundCount(game, vars[Count]);
        duel::HighlightPauseMenu(game.display.layout, vars[Pause]);
        HighlightDebriefing(game, vars[Debrief]);
        duel::HighlightPilotGrid(game.display.layout, game.navigation.gridColumn, game.navigation.gridRow);
        // Both pads are connected, the count says one: a transition that looks for pads finds two.
        game.display.padCount = 1;
        // The round screens take presses once their lockout is over.
        if (state == BriefingScreen || state == DebriefingScreen || state == MatchOverScreen)
            run_->Frames(core::ScreenLockoutFrames);
    }

    void Give(int key) {
        if (key == kPadButton) {
            HoldButton(0, true);
            run_->Frame();
            HoldButton(0, false);
            run_->Frame();
        } else {
            run_->Tap(key);
        }
    }

    // The list the next state shows, with the selection it must highlight.
    void ExpectShownHighlight(int state, const Vars& vars) {
        switch (state) {
            case MainMenu:
                return ExpectHighlight(List::Menu, vars[Menu]);
            case QuitConfirm:
            case RoundQuitConfirm:
            case DebriefingQuitConfirm:
                return ExpectHighlight(List::Quit, vars[Quit]);
            case RoundPaused:
                return ExpectHighlight(List::Pause, vars[Pause]);
            case MatchTimeSelect:
                return ExpectSlots(Game().display.layout.RoundLengthSlots, 132, 137, vars[Length]);
            case RoundCountSelect:
                return ExpectSlots(Game().display.layout.RoundCountSlots, 144, 149, vars[Count]);
            case DebriefingScreen:
                return ExpectSlots(Game().display.layout.DebriefSlots, 180, 181, vars[Debrief], 2);
            default:
                return;
        }
    }

    template <typename Slots>
    void ExpectSlots(const Slots& slots, int normal, int highlighted, int index, int stride = 1) {
        for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
            EXPECT_EQ(slots[static_cast<std::size_t>(i)].sprite,
                      (i == index ? highlighted : normal) + i * stride)
                << "slot " << i;
        }
    }
};

TEST_F(TransitionTable, EveryStateAnswersEveryKeyAndThePadsEnterButtonAsItsRowSays) {
    ASSERT_NO_FATAL_FAILURE(Start(2));
    for (const Transition& t : kTransitions) {
        for (int state : t.states) {
            std::vector<int> keys;
            for (Input input : t.inputs) {
                const std::vector<int> more = KeysOf(input, state);
                keys.insert(keys.end(), more.begin(), more.end());
            }
            for (int key : keys) {
                Vars before = kBefore;
                for (const Set& set : t.before) before[set.var] = set.value;
                Vars after = before;
                for (const Set& set : t.after) after[set.var] = set.value;
                SCOPED_TRACE("state " + std::to_string(state) + ", key " + std::to_string(key) + ", row " +
                             std::to_string(&t - kTransitions));
                EnterState(state, before, t.roundNumber);
                const std::uint64_t mark = Game().platform.audio.nextPlay;
                Give(key);
                if (t.next == kEnds) {
                    EXPECT_TRUE(run_->Ended());
                    TearDown();
                    ASSERT_NO_FATAL_FAILURE(Start(2));
                    continue;
                }
                ASSERT_FALSE(run_->Ended());
                const int next = t.next == kSame ? state : t.next;
                EXPECT_EQ(State(), next);
                EXPECT_EQ(Read(), after);
                EXPECT_EQ(SoundsSince(mark), t.sounds);
                EXPECT_EQ(Game().display.padCount, t.padsAgain ? 2 : 1);
                ExpectShownHighlight(next, after);
            }
        }
    }
}

TEST_F(TransitionTable, TheStickActsInEachStateAsItsRuleSays) {
    ASSERT_NO_FATAL_FAILURE(Start(2));
    const Vars movable = {2, 2, 1, 2, 2, 0, 0, 0, 0, 1, 1};  // a push down or right can move every list
    for (const StickRule& rule : kStickRules) {
        for (const bool sideways : {false, true}) {
            const Stick mode = sideways ? rule.sideways : rule.upDown;
            SCOPED_TRACE("state " + std::to_string(rule.state) + (sideways ? ", right" : ", down"));
            EnterState(rule.state, movable, 1);
            int& countdown = Nav().pads[0].padRepeatCountdown;
            countdown = 1;
            const std::uint64_t mark = Game().platform.audio.nextPlay;
            const int axis = sideways ? kLeftStickX : kLeftStickY;
            ASSERT_TRUE(platform::SetVirtualAxis(pads_[0], axis, 1000));
            run_->Frame();
            EXPECT_EQ(SoundsSince(mark), mode == Stick::AtOnce ? kClick : kSilent);
            EXPECT_EQ(countdown, mode == Stick::Countdown ? 0 : 1);
            if (mode == Stick::Countdown) {
                run_->Frame();
                EXPECT_EQ(SoundsSince(mark), kClick);
                EXPECT_EQ(countdown, 10);
            }
            ASSERT_TRUE(platform::SetVirtualAxis(pads_[0], axis, 0));
            run_->Frame();
        }
    }
}

// A one-minute round of a three-round match, started from its briefing, `frames` frames before its time-out.
void StartRoundBeforeTimeOut(core::Game& game, int frames) {
    game.round.roundsInMatch = 3;
    game.round.roundNumber = 1;
    game.round.roundDuration = 60000;
    game.loop.screenState = BriefingScreen;
    StartRound(game);
    game.platform.system.scriptedMs += 60000 - 16 * frames;
}

// Keys mashed or held across a round's time-out, through SDL's own event queue: the debriefing, and the
// briefing after it, act only on a press that began half a second or more after the screen opened.
TEST_F(Navigation, KeysMashedOrHeldAcrossTheTimeOutDoNotSkipTheScreensAfterIt) {
    Start();
    core::Game& game = Game();
    platform::UseScriptedKeyboard(game.platform.input, false);
    struct Case {
        int key;
        bool held;      // held from before the time-out rather than tapped every four frames
        bool confirms;  // Enter-like (NEXT, then the briefing's START) rather than a cursor move
    };
    for (const Case c : {Case{KeyC, false, true}, Case{KeyEnter, false, true}, Case{KeyPadEnter, false, true},
                         Case{KeyDown, false, false}, Case{KeyS, false, false}, Case{KeyEnter, true, true},
                         Case{KeyC, true, true}, Case{KeyDown, true, false}}) {
        SCOPED_TRACE("key " + std::to_string(c.key) + (c.held ? " held" : " tapped"));
        StartRoundBeforeTimeOut(game, 20);
        ASSERT_EQ(State(), RoundPlaying);
        // Mashes the key from `frame` on while the screen's lockout lasts, then lets it go.
        const auto mash = [&](int screen) {
            std::int64_t opened = -1;
            for (int frame = 0; opened < 0 || game.loop.frameNumber < opened + ScreenLockoutFrames - 1;
                 ++frame) {
                if (c.held ? frame == 0 : frame % 4 == 0) {
                    ASSERT_TRUE(platform::PostKeyEvent(c.key, true));
                }
                if (!c.held && frame % 4 == 2) {
                    ASSERT_TRUE(platform::PostKeyEvent(c.key, false));
                }
                run_->Frame();
                if (opened < 0 && State() == screen) opened = game.loop.frameNumber;
                ASSERT_LT(frame, 200);
            }
            // Held on well past the lockout and let go: a press from before the screen still does nothing.
            if (c.held) run_->Frames(ScreenLockoutFrames);
            ASSERT_TRUE(platform::PostKeyEvent(c.key, false));
            run_->Frames(2);
        };
        const auto tap = [&] {
            ASSERT_TRUE(platform::PostKeyEvent(c.key, true));
            run_->Frame();
            ASSERT_TRUE(platform::PostKeyEvent(c.key, false));
            run_->Frame();
        };
        mash(DebriefingScreen);
        ASSERT_EQ(State(), DebriefingScreen);
        EXPECT_EQ(game.round.roundNumber, 1);
        EXPECT_EQ(game.round.debriefChoice, 0);
        tap();  // a press that began after the lockout acts
        if (!c.confirms) {
            EXPECT_EQ(game.round.debriefChoice, 1);
            run_->Tap(KeyEscape);
            run_->Frames(2);
            continue;
        }
        ASSERT_EQ(State(), BriefingScreen);
        EXPECT_EQ(game.round.roundNumber, 2);
        // The briefing the press opened has a lockout of its own.
        mash(BriefingScreen);
        EXPECT_EQ(State(), BriefingScreen);
        tap();
        EXPECT_EQ(State(), RoundPlaying);
        run_->Tap(KeyEscape);  // pause, then leave the round through its quit dialog
        game.loop.screenState = MainMenu;
        game.sim.clock.roundRunning = 0;
        run_->Frames(2);
    }
}

// The pads' Enter button and stick: a press or push in the lockout is used up and a held one never acts;
// the match result locks out like the debriefing.
TEST_F(Navigation, APadPressOrPushInARoundScreensLockoutIsUsedUp) {
    Start(1);
    core::Game& game = Game();
    StartRoundBeforeTimeOut(game, 10);
    HoldStick(0, 1000);  // down, from the round on
    for (int frame = 0; frame < 20 && State() != DebriefingScreen; ++frame) run_->Frame();
    ASSERT_EQ(State(), DebriefingScreen);
    HoldButton(0, true);  // in the lockout: used up, and held on it does not act once the lockout is over
    run_->Frames(ScreenLockoutFrames * 2);
    EXPECT_EQ(State(), DebriefingScreen);
    EXPECT_EQ(game.round.debriefChoice, 0);  // nor does the stick held since the round
    HoldStick(0, 0);
    HoldButton(0, false);
    run_->Frame();
    HoldStick(0, 1000);  // a fresh push after the lockout moves at once
    run_->Frame();
    EXPECT_EQ(game.round.debriefChoice, 1);
    HoldStick(0, 0);
    HoldButton(0, true);
    run_->Frame();
    EXPECT_EQ(State(), DebriefingQuitConfirm);
    HoldButton(0, false);
    run_->Frame();

    // The match result: a press in its first half second does nothing, one after it leaves.
    game.sim.world.left.roundsWon = 1;
    duel::ShowMatchResult(game.display.layout, game.round, game.sim.world);
    game.loop.screenState = MatchOverScreen;
    run_->Frame();
    HoldButton(0, true);
    run_->Frame();
    HoldButton(0, false);
    run_->Frames(ScreenLockoutFrames);
    EXPECT_EQ(State(), MatchOverScreen);
    HoldButton(0, true);
    run_->Frame();
    EXPECT_EQ(State(), MainMenu);
    HoldButton(0, false);
    run_->Frame();
}

}  // namespace
