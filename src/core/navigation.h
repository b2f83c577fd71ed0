// The screen state machine's navigation: selection indices, gamepad repeat state, highlights and the input
// step.
#pragma once

#include <array>
#include <cstdint>

#include "platform/input.h"

namespace core {

struct Game;

// Per-pad stick repeat: one countdown serves all four stick directions of the pad. The pads'
// `PadButtonArmed` flags are the round's (duel::RoundState), shared with the in-round controls.
struct PadNavigation {
    int padRepeatCountdown = 10;  // frames still to wait before a held stick direction acts
    int padRepeatDelay = 10;      // the countdown's value after a direction acted
};

// When each key's and each pad stick direction's current or last press began, and which screen the round
// screens' lockout counts from: a briefing, debriefing or match result takes a press only when it began
// `ScreenLockoutFrames` or more after the screen opened, so keys mashed across a round's time-out do not
// skip the screens after it, and a key held into a screen never acts there.
struct PressTimes {
    std::array<std::int64_t, platform::KeyCount> keyDown{};  // frame the key's press began
    std::array<std::uint8_t, platform::KeyCount> keyHeld{};  // held at the last input step
    std::array<std::array<std::int64_t, 4>, 2> stickDown{};  // per pad: Left, Right, Up, Down
    std::array<std::array<std::uint8_t, 4>, 2> stickHeld{};
    int openState = -1;            // the screen the lockout counts from
    std::int64_t openedFrame = 0;  // the frame that screen opened in
};

// A round screen's lockout: 0.5 s at the fixed 60 frames a second.
inline constexpr int ScreenLockoutFrames = 30;

// The menus' selection variables and the two pads' stick repeat. `PauseChoice` and `DebriefChoice` are
// the round's (duel::RoundState), next to the pause and debriefing they belong to.
struct Navigation {
    int mainMenuIndex = 0;                // START, SETTINGS, CREDITS, HELP, QUIT
    int gridColumn = 0;                   // pilot grid column, 0 to 4
    int gridRow = 0;                      // 0 and 1 the grid's rows, 2 the BACK button
    int roundLengthIndex = 0;             // 1 to 4 minutes, then BACK
    int roundCountIndex = 0;              // 3, 5, 7, 9 rounds, then BACK
    int quitChoice = 0;                   // 0 YES, 1 NO; shared by the three quit dialogs
    // The pause menu's and the debriefing's choices are the round's (duel::RoundState).
    int settingsIndex = 0;                // highlighted settings entry
    std::array<PadNavigation, 2> pads{};  // the left player's pad, then the right player's
    // W, S, A, D and C: set while the key went down in a menu, so one held in a round never acts there.
    std::array<bool, 5> handKeysArmed{};
    // The same for each side's bound up, down and fire keys where they are keys of their own.
    std::array<bool, 6> boundKeysArmed{};
    // A match between two computer sides goes on by itself: the screen the pause is counted on, and the
    // frames it has waited there.
    int unattendedState = -1;
    int unattendedFrames = 0;
    // Per pad (left player's, right player's): 1 while its fire button has been seen up since it last
    // stepped a pilot choice, so a press steps once.
    std::array<int, 2> fireButtonArmed{1, 1};
    PressTimes presses;
};

// Frames a briefing or a debriefing waits before a match between two computer sides goes on (3 s).
inline constexpr int UnattendedPauseFrames = 180;

// Key numbers of the menus and global keys (DirectInput scan codes).
inline constexpr int KeyEscape = 1;
inline constexpr int KeyTab = 15;
inline constexpr int KeyEnter = 28;
inline constexpr int KeyPadEnter = 156;
inline constexpr int KeyUp = 200;
inline constexpr int KeyDown = 208;
inline constexpr int KeyLeft = 203;
inline constexpr int KeyRight = 205;
inline constexpr int KeyF2 = 60;
inline constexpr int KeyM = 50;
inline constexpr int KeyN = 49;
inline constexpr int KeyPadPlus = 78;
inline constexpr int KeyPadMinus = 74;
// The left player's keys, which also choose in the menus, and the main keyboard's volume keys.
inline constexpr int KeyW = 17;
inline constexpr int KeyS = 31;
inline constexpr int KeyA = 30;
inline constexpr int KeyD = 32;
inline constexpr int KeyC = 46;
inline constexpr int KeyEquals = 13;  // "=" and, shifted, "+"
inline constexpr int KeyMinus = 12;

// The highlight operations: every slot of the list normal, then the slot at `index` highlighted (an index
// outside the list leaves every slot normal). They neither click nor change the selection variable.
void HighlightMainMenu(Game& game, int index);
void HighlightQuitDialog(Game& game, int choice);
void HighlightRoundLength(Game& game, int index);
void HighlightRoundCount(Game& game, int index);
void HighlightDebriefing(Game& game, int choice);

// The music track of a state: the round music in states 12 to 14, the menu music elsewhere.
int TrackOfState(int state);

// The input step: the keyboard's released and held keys, then the left and the right player's gamepad.
// Runs once per frame while the display is active.
void RunNavigation(Game& game);

// The pads as they come and go, before anything reads them in a frame: a pad plugged in or unplugged counts
// from this frame on, and a round whose player's pad went is paused (resumed by that player's fire key, or
// the pad's fire button once it is back).
void WatchPads(Game& game);

}  // namespace core
