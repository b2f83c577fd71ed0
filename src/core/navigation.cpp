// The screen state machine: menu moves, confirmations, Esc, the global keys and the gamepads, by state table.
#include "core/navigation.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "core/controls_flow.h"
#include "core/game.h"
#include "core/online.h"
#include "core/online_menu.h"
#include "core/round_flow.h"
#include "core/screen_state.h"
#include "core/settings_apply.h"
#include "diagnostics/screenshot.h"
#include "duel/controls.h"
#include "duel/debriefing.h"
#include "duel/match_setup.h"
#include "duel/pad_watch.h"
#include "duel/pilot_choice.h"
#include "duel/round.h"
#include "duel/screen_extras.h"
#include "presentation/catalogue.h"
#include "presentation/music.h"
#include "settings/settings_screen.h"

namespace core {

namespace {

using presentation::ButtonSlot;
using presentation::LayoutMetrics;

enum class Direction { Left, Right, Up, Down };

// How a held gamepad stick acts in a state: not at all, after the repeat countdown, or every frame.
enum class PadMove { Ignored, Countdown, AtOnce };

constexpr int kMaxVolume = 100;
constexpr int kLeftPortraits = 25;
constexpr int kRightPortraits = 26;
constexpr int kBackRow = 2;
constexpr int kLastGridColumn = 4;

// ---------------------------------------------------------------------------------------------------------
// Slot lists: the normal label of slot i is firstNormal + i × stride, its highlighted one
// firstHighlighted + i × stride.

enum ListId { NoList = -1, MenuList, QuitList, RoundLengthList, RoundCountList, PauseList, DebriefList };

struct SlotList {
    std::span<ButtonSlot> (*slots)(LayoutMetrics&);
    int& (*selection)(Game&);
    int firstNormal;
    int firstHighlighted;
    int stride;
};

constexpr SlotList kLists[] = {
    {[](LayoutMetrics& l) { return std::span<ButtonSlot>(l.MenuSlots); },
     [](Game& g) -> int& { return g.navigation.mainMenuIndex; }, 63, 68, 1},
    {[](LayoutMetrics& l) { return std::span<ButtonSlot>(l.QuitSlots); },
     [](Game& g) -> int& { return g.navigation.quitChoice; }, 77, 78, 2},
    {[](LayoutMetrics& l) { return std::span<ButtonSlot>(l.RoundLengthSlots); },
     [](Game& g) -> int& { return g.navigation.roundLengthIndex; }, 132, 137, 1},
    {[](LayoutMetrics& l) { return std::span<ButtonSlot>(l.RoundCountSlots); },
     [](Game& g) -> int& { return g.navigation.roundCountIndex; }, 144, 149, 1},
    {[](LayoutMetrics& l) { return std::span<ButtonSlot>(l.PauseSlots); },
     [](Game& g) -> int& { return g.round.pauseChoice; }, 118, 119, 2},
    {[](LayoutMetrics& l) { return std::span<ButtonSlot>(l.DebriefSlots); },
     [](Game& g) -> int& { return g.round.debriefChoice; }, 180, 181, 2},
};

void HighlightList(Game& game, ListId id, int index) {
    const SlotList& list = kLists[id];
    std::span<ButtonSlot> slots = list.slots(game.display.layout);
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        slots[static_cast<std::size_t>(i)].sprite =
            (i == index ? list.firstHighlighted : list.firstNormal) + i * list.stride;
    }
}

int ListLength(Game& game, ListId id) {
    return static_cast<int>(kLists[id].slots(game.display.layout).size());
}

// ---------------------------------------------------------------------------------------------------------
// Shared effects.

void Click(Game& game) {
    presentation::PlayEffect(game.platform.audio, game.preferences.soundFx, presentation::NavigationClick);
}
void Confirm(Game& game) {
    presentation::PlayEffect(game.platform.audio, game.preferences.soundFx, presentation::ConfirmationClick);
}
void GoTo(Game& game, int state) {
    game.loop.screenState = state;
}

// A move of a selection: nothing at a bound; otherwise the click, the move, the new highlight.
bool MoveSelection(Game& game, int& selection, int step, int last) {
    const int next = selection + step;
    if (next < 0 || next > last) return false;
    Click(game);
    selection = next;
    return true;
}

// Every quit dialog opens, and is left, with YES selected.
void ResetQuitDialog(Game& game) {
    game.navigation.quitChoice = 0;
    HighlightQuitDialog(game, 0);
}

// ---------------------------------------------------------------------------------------------------------
// Hooks of the screens other modules own. Each does the owner's part of a transition; the transition itself
// (clicks, selection resets, the next state) is done by the state's handler below.

// Pilot choice: the grid's sprites from the given first portrait; the cursor starts again at its first cell.
void ResetPilotGrid(Game& game, int firstPortrait) {
    duel::ResetPilotGrid(game.display.layout, game.navigation.gridColumn, game.navigation.gridRow,
                         firstPortrait);
}
// Pilot choice: shows the cursor at (gridColumn, gridRow).
void HighlightPilotGrid(Game& game) {
    duel::HighlightPilotGrid(game.display.layout, game.navigation.gridColumn, game.navigation.gridRow);
}
// Pilot choice: `LeftPilot` or `RightPilot` becomes the chosen pilot.
// Pilot screens: the shown side's choice of who flies it steps on; elsewhere nothing.
void StepPilotChoice(Game& game) {
    const int state = game.loop.screenState;
    if (state != PilotSelectLeft && state != PilotSelectRight) return;
    duel::StepPilotChoice(game.platform.audio, game.preferences.soundFx, game.sim,
                          state == PilotSelectRight ? duel::RightSide : duel::LeftSide);
}
void ChoosePilot(Game& game, bool rightPlayer, int pilot) {
    duel::ChoosePilot(game.sim.world, rightPlayer, pilot);
}
// Match set-up: `RoundDuration` from roundLengthIndex.
void ChooseRoundDuration(Game& game) {
    duel::ChooseRoundDuration(game.round, game.navigation.roundLengthIndex);
}
void SelectBriefing(Game& game, int round);
// Match set-up from roundCountIndex, then the briefing of round 1.
void SetUpMatchAndBrief(Game& game) {
    duel::SetUpMatch(game.round, game.sim, game.platform.system, game.navigation.roundCountIndex);
    SelectBriefing(game, 1);
}
// Settings screen: the working copy taken from the current settings and the screen prepared from it.
void PrepareSettings(Game& game) {
    settings::PrepareSettingsScreen(SettingsScreenOf(game), game.preferences);
}
// Settings screen: its own moves and its Enter (which applies or leaves).
void SettingsMove(Game& game, Direction direction) {
    constexpr settings::SettingsDirection kDirections[] = {settings::SettingsDirection::Left,
                                                           settings::SettingsDirection::Right,
                                                           settings::SettingsDirection::Up,
                                                           settings::SettingsDirection::Down};
    settings::MoveInSettings(SettingsScreenOf(game), kDirections[static_cast<int>(direction)]);
}
void SettingsEnter(Game& game) {
    EnterInSettings(game);
}
// Briefing: the briefing screen of round `RoundNumber` (the caller enters state 11).
void SelectBriefing(Game& game, int round) {
    duel::SelectBriefing(game.round, round);
}
// Match result: the result screen's labels and medals (the caller enters state 17).
void ShowMatchResult(Game& game) {
    duel::ShowMatchResult(game.display.layout, game.round, game.sim.world);
    duel::BuildWinnerBanner(game.platform.video, game.localisation, game.display.layout, game.sim.world);
    game.loop.screenState = MatchOverScreen;
}

// Abandoning a running round from its quit dialog: the round ends and the menu music returns.
void AbandonRound(Game& game) {
    Confirm(game);
    game.sim.clock.roundRunning = 0;
    MenuMusicAfterRound(game);
    ResetQuitDialog(game);
}

// ---------------------------------------------------------------------------------------------------------
// Moves.

struct StateRule;
void MoveInList(Game& game, const StateRule& rule, Direction direction);
void MoveInGrid(Game& game, const StateRule& rule, Direction direction);
void MoveInSettings(Game& game, const StateRule& rule, Direction direction);
void MoveInMatchOver(Game& game, const StateRule& rule, Direction direction);
void MoveInControls(Game& game, const StateRule& rule, Direction direction);
void MoveInMainMenu(Game& game, const StateRule& rule, Direction direction);
void MoveInOnline(Game& game, const StateRule& rule, Direction direction);

// ---------------------------------------------------------------------------------------------------------
// Enter, per state (fromPad: the gamepad's Enter button rather than a key).

void EnterNothing(Game& /*game*/, bool /*fromPad*/) {}

void EnterMainMenu(Game& game, bool /*fromPad*/) {
    Navigation& nav = game.navigation;
    if (EnterOnlineButton(game)) return;
    Confirm(game);
    switch (nav.mainMenuIndex) {
        case 0:
            ResetPilotGrid(game, kLeftPortraits);
            GoTo(game, PilotSelectLeft);
            break;
        case 1:
            nav.settingsIndex = 0;
            PrepareSettings(game);
            GoTo(game, SettingsScreen);
            break;
        case 2:
            GoTo(game, CreditsScreen);
            break;
        case 3:
            GoTo(game, HelpScreen);
            break;
        default:
            ResetQuitDialog(game);
            GoTo(game, QuitConfirm);
            break;
    }
}

void EnterPilotSelect(Game& game, bool rightPlayer) {
    Navigation& nav = game.navigation;
    Confirm(game);
    if (nav.gridRow == kBackRow) {
        if (rightPlayer) {
            ResetPilotGrid(game, kLeftPortraits);
            GoTo(game, PilotSelectLeft);
        } else {
            GoTo(game, MainMenu);
        }
        return;
    }
    const presentation::PilotCell& cell =
        game.display.layout
            .PilotGrid[static_cast<std::size_t>(nav.gridColumn)][static_cast<std::size_t>(nav.gridRow)];
    ChoosePilot(game, rightPlayer, cell.pilotNumber);
    if (rightPlayer) {
        nav.roundLengthIndex = 0;
        HighlightRoundLength(game, 0);
        GoTo(game, MatchTimeSelect);
    } else {
        ResetPilotGrid(game, kRightPortraits);
        GoTo(game, PilotSelectRight);
    }
}

void EnterPilotSelectLeft(Game& game, bool /*fromPad*/) {
    EnterPilotSelect(game, false);
}
void EnterPilotSelectRight(Game& game, bool /*fromPad*/) {
    EnterPilotSelect(game, true);
}

void EnterMatchTime(Game& game, bool /*fromPad*/) {
    Navigation& nav = game.navigation;
    Confirm(game);
    if (nav.roundLengthIndex == ListLength(game, RoundLengthList) - 1) {
        ResetPilotGrid(game, kRightPortraits);
        GoTo(game, PilotSelectRight);
        return;
    }
    ChooseRoundDuration(game);
    nav.roundCountIndex = 0;
    HighlightRoundCount(game, 0);
    GoTo(game, RoundCountSelect);
}

void EnterRoundCount(Game& game, bool /*fromPad*/) {
    Confirm(game);
    if (game.navigation.roundCountIndex == ListLength(game, RoundCountList) - 1) {
        game.round.roundNumber = 0;
        GoTo(game, MatchTimeSelect);
        return;
    }
    SetUpMatchAndBrief(game);
    GoTo(game, BriefingScreen);
}

void EnterBackToMainMenu(Game& game, bool /*fromPad*/) {
    Confirm(game);
    GoTo(game, MainMenu);
}

void EnterSettings(Game& game, bool /*fromPad*/) {
    SettingsEnter(game);
}

void EnterControls(Game& game, bool /*fromPad*/) {
    EnterOnControlsPage(game);
}

void EnterOnline(Game& game, bool /*fromPad*/) {
    EnterOnOnlinePage(game);
}

void EnterQuitConfirm(Game& game, bool /*fromPad*/) {
    const bool yes = game.navigation.quitChoice == 0;
    Confirm(game);
    ResetQuitDialog(game);
    if (yes) {
        game.loop.quitRequested = 1;
    } else {
        GoTo(game, MainMenu);
    }
}

// The round's start plays the click, looks for the pads afresh and enters state 12.
void EnterBriefing(Game& game, bool /*fromPad*/) {
    StartRound(game);
}

// The keyboard's Enter does nothing in a running round; the pad's Enter button pauses it, without a click
// (in state 12 the round's pad controls read the button, so this is their rule too).
void EnterRoundPlaying(Game& game, bool fromPad) {
    if (fromPad) PauseRound(game);
}

void EnterRoundPaused(Game& game, bool /*fromPad*/) {
    if (game.round.pauseChoice == 0) {
        ResumeRound(game, true);  // the click, the pads afresh, back to state 12
    } else {
        Confirm(game);
        ResetQuitDialog(game);
        GoTo(game, RoundQuitConfirm);
    }
}

void EnterRoundQuitConfirm(Game& game, bool /*fromPad*/) {
    if (game.navigation.quitChoice == 0) {
        AbandonRound(game);
        GoTo(game, MainMenu);
    } else {
        Confirm(game);
        ResetQuitDialog(game);
        GoTo(game, RoundPaused);
    }
}

void EnterDebriefing(Game& game, bool /*fromPad*/) {
    Confirm(game);
    duel::RoundState& round = game.round;
    if (round.debriefChoice == 0) {
        if (round.roundNumber < round.roundsInMatch) {
            ++round.roundNumber;
            SelectBriefing(game, round.roundNumber);
            GoTo(game, BriefingScreen);
        } else {
            ShowMatchResult(game);
            GoTo(game, MatchOverScreen);
        }
    } else {
        ResetQuitDialog(game);
        GoTo(game, DebriefingQuitConfirm);
    }
}

void EnterDebriefingQuitConfirm(Game& game, bool /*fromPad*/) {
    const bool yes = game.navigation.quitChoice == 0;
    Confirm(game);
    if (yes) game.sim.clock.roundRunning = 0;
    ResetQuitDialog(game);
    GoTo(game, yes ? MainMenu : DebriefingScreen);
}

// MENU as before, or REMATCH: the same pilots, round length and count again from the first briefing.
void EnterMatchOver(Game& game, bool /*fromPad*/) {
    Confirm(game);
    // Online, the match goes on once both chose REMATCH; MENU leaves for the ONLINE page.
    if (ChooseOnlineResult(game, game.round.matchOverChoice == duel::MatchOverRematchChoice)) return;
    if (game.round.matchOverChoice == duel::MatchOverRematchChoice) {
        duel::StartRematch(game.round, game.sim, game.platform.system);
        game.loop.screenState = BriefingScreen;
    } else {
        GoTo(game, MainMenu);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Esc, per state. Esc never clicks.

void EscapeSplash(Game& game) {
    game.loop.splashCounter = 0;
    GoTo(game, game.loop.screenState + 1);
}

void EscapeMainMenu(Game& game) {
    game.loop.quitRequested = 1;
}

void EscapePilotSelectLeft(Game& game) {
    game.navigation.mainMenuIndex = 0;
    HighlightMainMenu(game, 0);
    GoTo(game, MainMenu);
}

void EscapePilotSelectRight(Game& game) {
    ResetPilotGrid(game, kLeftPortraits);
    GoTo(game, PilotSelectLeft);
}

void EscapeMatchTime(Game& game) {
    ResetPilotGrid(game, kRightPortraits);
    GoTo(game, PilotSelectRight);
}

// The round count and length keep their values when walking back.
void EscapeRoundCount(Game& game) {
    GoTo(game, MatchTimeSelect);
}

// Credits, settings (nothing applied), help, the main quit dialog and the match result.
void EscapeToMainMenu(Game& game) {
    GoTo(game, MainMenu);
}

void EscapeMatchOver(Game& game) {
    if (!ChooseOnlineResult(game, false)) GoTo(game, MainMenu);
}

void EscapeSettingsScreen(Game& game) {
    EscapeSettings(game);
}

void EscapeNothing(Game& /*game*/) {}

void EscapeControls(Game& game) {
    EscapeOnControlsPage(game);
}

void EscapeOnline(Game& game) {
    EscapeOnOnlinePage(game);
}

void EscapeRoundPlaying(Game& game) {
    PauseRound(game);
}

void EscapeRoundPaused(Game& game) {
    ResumeRound(game, false);
}

void EscapeRoundQuitConfirm(Game& game) {
    ResetQuitDialog(game);
    GoTo(game, RoundPaused);
}

void EscapeDebriefing(Game& game) {
    game.sim.clock.roundRunning = 0;
    ResetQuitDialog(game);
    GoTo(game, MainMenu);
}

void EscapeDebriefingQuitConfirm(Game& game) {
    ResetQuitDialog(game);
    GoTo(game, DebriefingScreen);
}

// ---------------------------------------------------------------------------------------------------------
// The state table.

struct StateRule {
    int state;
    ListId list;  // the vertical list Up and Down move in, NoList for none
    void (*move)(Game&, const StateRule&, Direction);
    PadMove padUpDown;
    PadMove padLeftRight;
    void (*enter)(Game&, bool fromPad);
    void (*escape)(Game&);
};

using enum PadMove;

constexpr StateRule kStates[] = {
    {StudioSplash, NoList, nullptr, Ignored, Ignored, EnterNothing, EscapeSplash},
    {TitleSplash, NoList, nullptr, Ignored, Ignored, EnterNothing, EscapeSplash},
    {MainMenu, MenuList, MoveInMainMenu, Countdown, Countdown, EnterMainMenu, EscapeMainMenu},
    {PilotSelectLeft, NoList, MoveInGrid, Countdown, Countdown, EnterPilotSelectLeft, EscapePilotSelectLeft},
    {PilotSelectRight, NoList, MoveInGrid, Countdown, Countdown, EnterPilotSelectRight,
     EscapePilotSelectRight},
    {MatchTimeSelect, RoundLengthList, MoveInList, Countdown, Ignored, EnterMatchTime, EscapeMatchTime},
    {RoundCountSelect, RoundCountList, MoveInList, Countdown, Ignored, EnterRoundCount, EscapeRoundCount},
    {CreditsScreen, NoList, nullptr, Ignored, Ignored, EnterBackToMainMenu, EscapeToMainMenu},
    {SettingsScreen, NoList, MoveInSettings, Countdown, Countdown, EnterSettings, EscapeSettingsScreen},
    {HelpScreen, NoList, nullptr, Ignored, Ignored, EnterBackToMainMenu, EscapeToMainMenu},
    {QuitConfirm, QuitList, MoveInList, AtOnce, Ignored, EnterQuitConfirm, EscapeToMainMenu},
    {BriefingScreen, NoList, nullptr, Ignored, Ignored, EnterBriefing, EscapeNothing},
    {RoundPlaying, NoList, nullptr, Ignored, Ignored, EnterRoundPlaying, EscapeRoundPlaying},
    {RoundPaused, PauseList, MoveInList, Countdown, Ignored, EnterRoundPaused, EscapeRoundPaused},
    {RoundQuitConfirm, QuitList, MoveInList, AtOnce, Ignored, EnterRoundQuitConfirm, EscapeRoundQuitConfirm},
    {DebriefingScreen, DebriefList, MoveInList, AtOnce, Ignored, EnterDebriefing, EscapeDebriefing},
    {DebriefingQuitConfirm, QuitList, MoveInList, AtOnce, Ignored, EnterDebriefingQuitConfirm,
     EscapeDebriefingQuitConfirm},
    {MatchOverScreen, NoList, MoveInMatchOver, Ignored, Countdown, EnterMatchOver, EscapeMatchOver},
    {ControlsScreen, NoList, MoveInControls, Countdown, Countdown, EnterControls, EscapeControls},
    {OnlinePage, NoList, MoveInOnline, Countdown, Ignored, EnterOnline, EscapeOnline},
    {OnlineHostPage, NoList, MoveInOnline, Ignored, Ignored, EnterOnline, EscapeOnline},
    {OnlineJoinPage, NoList, MoveInOnline, Countdown, Ignored, EnterOnline, EscapeOnline},
    {OnlineWatchPage, NoList, MoveInOnline, Countdown, Ignored, EnterOnline, EscapeOnline},
};
static_assert(std::size(kStates) == OnlineWatchPage + 1);

// The rule of the current state; a state outside the table acts like a splash without Esc.
const StateRule* CurrentRule(const Game& game) {
    const int state = game.loop.screenState;
    if (state < 0 || state > OnlineWatchPage) return nullptr;
    return &kStates[state];
}

void MoveInList(Game& game, const StateRule& rule, Direction direction) {
    if (direction != Direction::Up && direction != Direction::Down) return;
    int& selection = kLists[rule.list].selection(game);
    if (MoveSelection(game, selection, direction == Direction::Down ? 1 : -1,
                      ListLength(game, rule.list) - 1)) {
        HighlightList(game, rule.list, selection);
    }
}

// Up from BACK comes back to the column highlighted before; Left and Right do nothing on BACK.
void MoveInGrid(Game& game, const StateRule& /*rule*/, Direction direction) {
    Navigation& nav = game.navigation;
    bool moved = false;
    switch (direction) {
        case Direction::Down:
            moved = MoveSelection(game, nav.gridRow, 1, kBackRow);
            break;
        case Direction::Up:
            moved = MoveSelection(game, nav.gridRow, -1, kBackRow);
            break;
        case Direction::Left:
        case Direction::Right:
            if (nav.gridRow != kBackRow) {
                moved = MoveSelection(game, nav.gridColumn, direction == Direction::Right ? 1 : -1,
                                      kLastGridColumn);
            }
            break;
    }
    if (moved) HighlightPilotGrid(game);
}

void MoveInSettings(Game& game, const StateRule& /*rule*/, Direction direction) {
    SettingsMove(game, direction);
}

// Left and Right choose between MENU and REMATCH, which stand side by side.
void MoveInMatchOver(Game& game, const StateRule& /*rule*/, Direction direction) {
    if (direction != Direction::Left && direction != Direction::Right) return;
    MoveSelection(game, game.round.matchOverChoice, direction == Direction::Right ? 1 : -1,
                  duel::MatchOverRematchChoice);
}

// Right and Left go between the list and the ONLINE button beside it.
void MoveInMainMenu(Game& game, const StateRule& rule, Direction direction) {
    const int dx = direction == Direction::Right ? 1 : direction == Direction::Left ? -1 : 0;
    if (MoveToOnlineButton(game, dx)) return;
    MoveInList(game, rule, direction);
}

void MoveInOnline(Game& game, const StateRule& /*rule*/, Direction direction) {
    constexpr int kSteps[][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};  // Left, Right, Up, Down
    const int* step = kSteps[static_cast<int>(direction)];
    MoveOnOnlinePage(game, step[0], step[1]);
}

void MoveInControls(Game& game, const StateRule& /*rule*/, Direction direction) {
    constexpr int kSteps[][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};  // Left, Right, Up, Down
    const int* step = kSteps[static_cast<int>(direction)];
    settings::MoveOnControlsPage(ControlsScreenOf(game), step[0], step[1]);
}

void Move(Game& game, Direction direction) {
    const StateRule* rule = CurrentRule(game);
    if (rule != nullptr && rule->move != nullptr) rule->move(game, *rule, direction);
}

void Enter(Game& game, bool fromPad) {
    if (const StateRule* rule = CurrentRule(game)) rule->enter(game, fromPad);
}

void Escape(Game& game) {
    if (const StateRule* rule = CurrentRule(game)) rule->escape(game);
}

// ---------------------------------------------------------------------------------------------------------
// Global keys.

void ToggleMusic(Game& game) {
    // The settings screen has a music entry of its own: M there would change the music behind the working
    // copy it shows, so it does nothing. On the splashes it acts on the menu music as on the other menus.
    if (game.loop.screenState == SettingsScreen) return;
    const int track = TrackOfState(game.loop.screenState);
    if (game.preferences.music == 1) {
        presentation::FadeOutAndStop(game.platform.audio, game.music, game.preferences.musicVolume, track);
        game.preferences.music = 0;
    } else {
        presentation::PlayMusic(game.platform.audio, game.music, game.preferences.musicVolume, track);
        game.preferences.music = 1;
    }
}

void ToggleSoundEffects(Game& game) {
    if (game.loop.screenState == SettingsScreen) return;
    game.preferences.soundFx = 1 - game.preferences.soundFx;
}

void ChangeVolume(Game& game, int step) {
    int& volume = game.preferences.musicVolume;
    if ((step > 0 && volume >= kMaxVolume) || (step < 0 && volume <= 0)) return;
    volume += step;
    platform::SetEveryVolume(game.platform.audio, volume);
}

// ---------------------------------------------------------------------------------------------------------
// Keyboard and gamepads.

struct KeyDirection {
    int key;
    Direction direction;
};
constexpr KeyDirection kKeyDirections[] = {{KeyDown, Direction::Down},
                                           {KeyUp, Direction::Up},
                                           {KeyLeft, Direction::Left},
                                           {KeyRight, Direction::Right}};
// The left player's keys in the menus, C last as Enter.
constexpr KeyDirection kHandKeys[] = {
    {KeyS, Direction::Down}, {KeyW, Direction::Up}, {KeyA, Direction::Left}, {KeyD, Direction::Right}};
constexpr std::size_t kHandEnter = std::size(kHandKeys);
static_assert(kHandEnter + 1 == std::tuple_size_v<decltype(Navigation::handKeysArmed)>);

// In a round (playing, paused or its quit dialog) the left player's keys fly and fire.
bool InMenus(const Game& game) {
    const int state = game.loop.screenState;
    return state < RoundPlaying || state > RoundQuitConfirm;
}

// The screens that open after a round's time-out and between rounds, where keys mashed for the round would
// otherwise act.
bool LocksOut(int state) {
    return state == BriefingScreen || state == DebriefingScreen || state == MatchOverScreen;
}

// The lockout counts from the frame the current screen opened in: the first frame a state is seen here.
void NoteOpenedScreen(Game& game) {
    PressTimes& presses = game.navigation.presses;
    if (presses.openState == game.loop.screenState) return;
    presses.openState = game.loop.screenState;
    presses.openedFrame = game.loop.frameNumber;
}

// Whether a press that began in frame `began` may act on the current screen: always, except on a locked-out
// screen, which takes only presses that began at least `ScreenLockoutFrames` after it opened.
bool PressCounts(Game& game, std::int64_t began) {
    NoteOpenedScreen(game);
    if (!LocksOut(game.loop.screenState)) return true;
    return began >= game.navigation.presses.openedFrame + ScreenLockoutFrames;
}

// When each key's press began, from the keyboard as this frame reads it.
void NoteKeyPresses(Game& game) {
    PressTimes& presses = game.navigation.presses;
    for (int key = 0; key < platform::KeyCount; ++key) {
        const auto k = static_cast<std::size_t>(key);
        const bool held = platform::KeyHeld(game.platform.input, key);
        if (held && presses.keyHeld[k] == 0) presses.keyDown[k] = game.loop.frameNumber;
        presses.keyHeld[k] = held ? 1 : 0;
    }
}

// A menu key acts on its release, when its press counts on the current screen.
bool KeyActs(Game& game, int key) {
    return platform::KeyReleased(game.platform.input, key) &&
           PressCounts(game, game.navigation.presses.keyDown[static_cast<std::size_t>(key)]);
}

// A hand key acts on its release like the menu key it stands for, but only after it went down in a menu.
bool KeyActsInMenus(Game& game, bool& armed, int key) {
    const platform::Input& input = game.platform.input;
    if (!InMenus(game)) {
        armed = false;
        return false;
    }
    if (platform::KeyPressed(input, key)) armed = true;
    if (!armed || !platform::KeyReleased(input, key)) return false;
    armed = false;
    return PressCounts(game, game.navigation.presses.keyDown[static_cast<std::size_t>(key)]);
}

bool HandKeyActs(Game& game, std::size_t index, int key) {
    return KeyActsInMenus(game, game.navigation.handKeysArmed[index], key);
}

// The keys that act in the menus whatever the bindings.
constexpr int kMenuKeys[] = {KeyUp, KeyDown, KeyLeft, KeyRight, KeyEnter, KeyPadEnter,
                             KeyW,  KeyS,    KeyA,    KeyD,     KeyC};

// A side's bound keys move and confirm in the menus as well: up and down like Up and Down, fire like
// Enter. A key left at its default adds nothing (the left side's are the hand keys already, the right
// side's fire key stays a round key), nor does one that is a menu key already.
void RunBoundKeys(Game& game) {
    const settings::KeyBindings& keys = game.preferences.keys;
    for (std::size_t side = 0; side < keys.size(); ++side) {
        for (std::size_t action = 0; action < settings::KeyActionCount; ++action) {
            const int key = keys[side][action];
            if (key == settings::DefaultKeyBindings[side][action] ||
                std::find(std::begin(kMenuKeys), std::end(kMenuKeys), key) != std::end(kMenuKeys)) {
                continue;
            }
            if (!KeyActsInMenus(
                    game, game.navigation.boundKeysArmed[side * settings::KeyActionCount + action], key))
                continue;
            if (action == settings::FireAction) {
                Enter(game, false);
            } else {
                Move(game, action == settings::UpAction ? Direction::Up : Direction::Down);
            }
        }
    }
}

// F2: a failed screenshot is only logged.
void SaveScreenshot(Game& game) {
    diagnostics::SaveScreenshot(game.platform.video, game.platform.system, game.folders.saveFolder,
                                {game.display.screenWidth, game.display.screenHeight},
                                presentation::ScreenshotSprite, game.runLog);
}

void RunKeyboard(Game& game) {
    platform::Input& input = game.platform.input;
    if (game.loop.screenState == ControlsScreen &&
        settings::ControlsPageTakesKeyboard(ControlsScreenOf(game))) {
        // A key being set, or one just set and still held: the page has the keys, screenshots aside.
        if (platform::KeyReleased(input, KeyF2)) SaveScreenshot(game);
        TakeBindingsChange(game);
        return;
    }
    TypeOnJoinPage(game);
    for (const KeyDirection& key : kKeyDirections) {
        if (KeyActs(game, key.key)) Move(game, key.direction);
    }
    for (std::size_t i = 0; i < std::size(kHandKeys); ++i) {
        if (HandKeyActs(game, i, kHandKeys[i].key)) Move(game, kHandKeys[i].direction);
    }
    const bool enter = KeyActs(game, KeyEnter);
    if (KeyActs(game, KeyPadEnter) || enter) Enter(game, false);
    if (HandKeyActs(game, kHandEnter, KeyC)) Enter(game, false);
    RunBoundKeys(game);
    if (platform::KeyReleased(input, KeyF2)) SaveScreenshot(game);
    if (platform::KeyReleased(input, KeyM)) ToggleMusic(game);
    if (platform::KeyReleased(input, KeyN)) ToggleSoundEffects(game);
    if (KeyActs(game, KeyEscape)) Escape(game);
    if (platform::KeyReleased(input, KeyTab)) StepPilotChoice(game);
    if (platform::KeyHeld(input, KeyPadPlus)) ChangeVolume(game, 1);
    if (platform::KeyHeld(input, KeyPadMinus)) ChangeVolume(game, -1);
    // The main keyboard's "=" / "+" and "-" for keyboards without a keypad.
    if (platform::KeyHeld(input, KeyEquals)) ChangeVolume(game, 1);
    if (platform::KeyHeld(input, KeyMinus)) ChangeVolume(game, -1);
}

// A held stick direction: at once, or once the pad's countdown has run out (and then the countdown starts
// again, also when the move was at its bound).
void PadDirection(Game& game, PadNavigation& pad, Direction direction, std::int64_t began) {
    const StateRule* rule = CurrentRule(game);
    if (rule == nullptr || !PressCounts(game, began)) return;
    const bool sideways = direction == Direction::Left || direction == Direction::Right;
    const PadMove mode = sideways ? rule->padLeftRight : rule->padUpDown;
    if (mode == Ignored) return;
    if (mode == Countdown) {
        if (pad.padRepeatCountdown > 0) {
            --pad.padRepeatCountdown;
            return;
        }
        pad.padRepeatCountdown = pad.padRepeatDelay;
    }
    Move(game, direction);
}

struct PadSettings {
    int gamepad;
    int stick;
    int button;
    int fireButton;
};

void RunGamepad(Game& game, int side, const PadSettings& settings) {
    platform::Input& input = game.platform.input;
    if (!platform::ExamineGamepad(input, settings.gamepad)) return;
    if (game.loop.screenState == ControlsScreen &&
        settings::ControlsPageTakesPad(ControlsScreenOf(game), side, settings.gamepad)) {
        if (game.controls.bindingsChanged) {
            // The press or push that set the row is used up: it neither confirms, steps a choice nor
            // moves the cursor once the page has the pad back.
            PadNavigation& pad = game.navigation.pads[static_cast<std::size_t>(side)];
            pad.padRepeatCountdown = pad.padRepeatDelay;
            game.navigation.fireButtonArmed[static_cast<std::size_t>(side)] = 0;
            TakeBindingsChange(game);
        }
        return;
    }
    PadNavigation& pad = game.navigation.pads[static_cast<std::size_t>(side)];
    const int x = platform::GamepadStickX(input, settings.gamepad, settings.stick);
    const int y = platform::GamepadStickY(input, settings.gamepad, settings.stick);
    // When each stick direction's push began, in the order of Direction.
    PressTimes& presses = game.navigation.presses;
    const std::array<bool, 4> pushed = {(x < 0), (x > 0), (y < 0), (y > 0)};
    auto& down = presses.stickDown[static_cast<std::size_t>(side)];
    auto& held = presses.stickHeld[static_cast<std::size_t>(side)];
    for (std::size_t d = 0; d < pushed.size(); ++d) {
        if (pushed[d] && held[d] == 0) down[d] = game.loop.frameNumber;
        held[d] = pushed[d] ? 1 : 0;
    }
    for (const Direction direction : {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
        const auto d = static_cast<std::size_t>(direction);
        if (pushed[d]) PadDirection(game, pad, direction, down[d]);
    }
    if (game.loop.screenState == RoundPlaying) {
        // A running round's pad: the Enter button pauses; the stick and the fire button went to the round.
        if (duel::ReadRoundPad(game.platform.input, game.display.padCount, game.preferences, game.sim,
                               game.round, game.loop.screenState == RoundPlaying, side)) {
            PauseRound(game);
        }
        return;
    }
    int& armed = game.round.padButtonArmed[static_cast<std::size_t>(side)];
    if (!platform::GamepadButton(input, settings.gamepad, settings.button)) {
        armed = 1;
    } else if (armed == 1) {
        // A press in a screen's lockout is used up: held on, it does not act once the lockout is over.
        armed = 0;
        if (PressCounts(game, game.loop.frameNumber)) Enter(game, true);
    }
    // Out of a round the fire button acts once per press: on the pilot screens it steps the choice of
    // who flies the side.
    int& fireArmed = game.navigation.fireButtonArmed[static_cast<std::size_t>(side)];
    if (!platform::GamepadButton(input, settings.gamepad, settings.fireButton)) {
        fireArmed = 1;
    } else if (fireArmed == 1) {
        fireArmed = 0;
        StepPilotChoice(game);
    }
}

// With both sides flown by the computer nobody has to press Enter between rounds: the briefing and the
// debriefing (while NEXT is chosen) act as if Enter were pressed once they have waited their pause. The
// pause starts again on every change of screen or of the debriefing's choice; the match result waits.
void GoOnUnattended(Game& game) {
    Navigation& nav = game.navigation;
    const int state = game.loop.screenState;
    const bool waits =
        (state == BriefingScreen || (state == DebriefingScreen && game.round.debriefChoice == 0)) &&
        duel::IsComputerSide(game.sim, duel::LeftSide) && duel::IsComputerSide(game.sim, duel::RightSide);
    if (!waits) {
        nav.unattendedState = -1;
        nav.unattendedFrames = 0;
        return;
    }
    if (nav.unattendedState != state) {  // the frame the screen came: the pause starts with the next
        nav.unattendedState = state;
        nav.unattendedFrames = 0;
        return;
    }
    if (++nav.unattendedFrames < UnattendedPauseFrames) return;
    Enter(game, false);
    nav.unattendedState = game.loop.screenState;  // a briefing reached here waits its whole pause too
    nav.unattendedFrames = 0;
}

}  // namespace

void HighlightMainMenu(Game& game, int index) {
    HighlightList(game, MenuList, index);
}
void HighlightQuitDialog(Game& game, int choice) {
    HighlightList(game, QuitList, choice);
}
void HighlightRoundLength(Game& game, int index) {
    HighlightList(game, RoundLengthList, index);
}
void HighlightRoundCount(Game& game, int index) {
    HighlightList(game, RoundCountList, index);
}
void HighlightDebriefing(Game& game, int choice) {
    HighlightList(game, DebriefList, choice);
}

int TrackOfState(int state) {
    return state >= RoundPlaying && state <= RoundQuitConfirm ? presentation::RoundMusic
                                                              : presentation::MenuMusic;
}

void WatchPads(Game& game) {
    const int state = game.loop.screenState;
    const duel::RoundPhase phase{state >= RoundPlaying && state <= RoundQuitConfirm, state == RoundPlaying,
                                 state == RoundPaused};
    const duel::PadWatchOutcome outcome = duel::WatchPads(
        game.padWatch, game.platform.input, game.display.padCount, game.preferences, game.sim, phase);
    if (outcome.pause) PauseRound(game);
    if (outcome.message)
        duel::BuildPadLostMessage(game.platform.video, game.display.layout, game.localisation, game.padWatch);
    if (outcome.resume) ResumeRound(game, true);
}

void RunNavigation(Game& game) {
    NoteOpenedScreen(game);
    NoteKeyPresses(game);
    RunKeyboard(game);
    const settings::Preferences& prefs = game.preferences;
    const int padCount = game.display.padCount;
    // The right player's pad only with exactly two pads: with more, which is whose is unclear.
    if (padCount >= 1) RunGamepad(game, 0, {prefs.gamepadLeft, prefs.padLeft, prefs.buttonLeft, prefs.fireLeft});
    if (padCount == 2)
        RunGamepad(game, 1, {prefs.gamepadRight, prefs.padRight, prefs.buttonRight, prefs.fireRight});
    GoOnUnattended(game);
    NoteOpenedScreen(game);
}

}  // namespace core
