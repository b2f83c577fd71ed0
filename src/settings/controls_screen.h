// The controls page of the settings screen: each side's keys and pad controls, set by pressing them.
#pragma once

#include <cstdint>
#include <string>

namespace core {
struct Game;
}

namespace settings {

// Rows of the page: the three keys, the pad's steering control and fire button, the rumble switch, and
// the foot with DEFAULTS (column 0) and BACK (column 1).
inline constexpr int ControlsUpRow = 0;
inline constexpr int ControlsDownRow = 1;
inline constexpr int ControlsFireRow = 2;
inline constexpr int ControlsPadMovesRow = 3;
inline constexpr int ControlsPadFireRow = 4;
inline constexpr int ControlsRumbleRow = 5;
inline constexpr int ControlsFootRow = 6;
inline constexpr int ControlsCellRows = 5;  // the rows set per side

// What the line under the rows says.
enum class ControlsNote { Help, PressKey, PressPad, GameKey, TakenKey, PauseButton, NoPad };

struct ControlsPage {
    int row = 0;
    int column = 0;         // 0 the left side, 1 the right side; on the foot DEFAULTS and BACK
    int capturing = -1;     // the row being set on side `column`, -1 while none is
    bool padReady = false;  // the pad read free of pressed buttons and pushed sticks since the capture began
    int heldKey = 0;        // a key taken by a capture while it is still down: it acts nowhere until let go
    ControlsNote note = ControlsNote::Help;
    int noteKey = 0;         // the key the note names
    int noteHolder = -1;     // the side * 3 + action that holds it
    int settingsReturn = 5;  // the settings entry (OK or CANCEL) that Left on CONTROLS goes back to
};

// Sprites of the page (2000 on) and of the settings screen's CONTROLS button.
inline constexpr int ControlsTitleSprite = 2000;
inline constexpr int SettingsControlsSprite = 2005;  // 2006 highlighted

// The settings screen's entry of the CONTROLS button, beside OK and CANCEL.
inline constexpr int ControlsEntry = 7;

// Where the settings screen's CONTROLS button stands and its drawn size.
struct ControlsButtonPlace {
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};
ControlsButtonPlace SettingsControlsPlace(const core::Game& game);

// Every label of the page and the settings screen's CONTROLS button, in the current language and layout
// (the cells show the current bindings). Run by every full label rebuild and after each change.
void BuildControlsLabels(core::Game& game);

// Entry from the settings screen: the cursor on the left side's first row.
void OpenControlsPage(core::Game& game);

// The page's moves, Enter and Esc, from the menu keys and the pads' sticks and Enter buttons.
void MoveOnControlsPage(core::Game& game, int dx, int dy);
void EnterOnControlsPage(core::Game& game);
void EscapeOnControlsPage(core::Game& game);

// While a row is being set, or a key taken by it is still held, the page has the keyboard to itself:
// true then, after the keyboard has been read for it (the frame's keyboard examined already).
bool ControlsPageTakesKeyboard(core::Game& game);
// While a pad row of `side` is being set, that side's pad is read for it (examined already); true then.
bool ControlsPageTakesPad(core::Game& game, int side, int pad);

// Draws the page (after the background).
void DrawControlsPage(core::Game& game);
// Draws the settings screen's CONTROLS button, highlighted while `SettingsIndex` is on it.
void DrawSettingsControlsButton(core::Game& game);

// The text of a note with its "%1" and "%2" replaced.
std::string FillNote(std::string text, const std::string& first, const std::string& second);

}  // namespace settings
