// The controls page of the settings screen: each side's keys and pad controls, set by pressing them.
#pragma once

#include <cstdint>
#include <string>

#include "localisation/language.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/video.h"
#include "presentation/layout.h"
#include "settings/preferences.h"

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
    // A change of the bindings that the hints and the help page have not taken in yet (the caller
    // rebuilds them and clears it).
    bool bindingsChanged = false;
};

// What the page's operations touch: the video layer and the layout, the mixer for its clicks with
// `SoundEffectsOn`, the texts, the keyboard and pads (with `PadCount`), the preferences it sets and the
// page's own record.
struct ControlsScreen {
    platform::Video& video;
    const presentation::LayoutMetrics& layout;
    platform::Audio& audio;
    int soundEffectsOn;
    const localisation::Localisation& localisation;
    platform::Input& input;
    Preferences& preferences;
    ControlsPage& page;
    int padCount;
};

// What Enter or Esc on the page leaves for the caller to do.
enum class ControlsOutcome { Stay, Leave };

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
ControlsButtonPlace SettingsControlsPlace(const presentation::LayoutMetrics& layout);

// Every label of the page and the settings screen's CONTROLS button, in the current language and layout
// (the cells show the current bindings). Run by every full label rebuild and after each change.
void BuildControlsLabels(const ControlsScreen& screen);

// Entry from the settings screen: the cursor on the left side's first row (the caller sets the state).
void OpenControlsPage(const ControlsScreen& screen);

// The page's moves, Enter and Esc, from the menu keys and the pads' sticks and Enter buttons. BACK and
// Esc outside a capture leave the page: the caller goes back to the settings screen then.
void MoveOnControlsPage(const ControlsScreen& screen, int dx, int dy);
ControlsOutcome EnterOnControlsPage(const ControlsScreen& screen);
ControlsOutcome EscapeOnControlsPage(const ControlsScreen& screen);

// While a row is being set, or a key taken by it is still held, the page has the keyboard to itself:
// true then, after the keyboard has been read for it (the frame's keyboard examined already).
bool ControlsPageTakesKeyboard(const ControlsScreen& screen);
// While a pad row of `side` is being set, that side's pad is read for it (examined already); true then.
// The press or push that set the row is the caller's to use up (it neither confirms nor steps anything
// once the page has the pad back).
bool ControlsPageTakesPad(const ControlsScreen& screen, int side, int pad);

// Draws the page (after the background).
void DrawControlsPage(const ControlsScreen& screen);
// Draws the settings screen's CONTROLS button, highlighted while `settingsIndex` is on it.
void DrawSettingsControlsButton(platform::Video& video, const presentation::LayoutMetrics& layout,
                                int settingsIndex);

// The text of a note with its "%1" and "%2" replaced.
std::string FillNote(std::string text, const std::string& first, const std::string& second);

}  // namespace settings
