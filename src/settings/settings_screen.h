// The settings screen: its working copy of the five settings, its labels and slots, its moves and the apply.
#pragma once

#include <string>

#include "localisation/language.h"
#include "platform/audio.h"
#include "platform/video.h"
#include "presentation/layout.h"
#include "settings/preferences.h"

namespace settings {

// The controls page's bindings as they were when the settings screen opened: the page changes them at
// once, so that the menus follow them, and CANCEL or Esc on the settings screen puts these back.
struct BindingsAtOpen {
    KeyBindings keys = DefaultKeyBindings;
    int padLeft = 0;
    int fireLeft = 2;
    int padRight = 0;
    int fireRight = 2;
    int rumble = 1;
    bool operator==(const BindingsAtOpen&) const = default;
};

// The values the settings screen edits; taken from the current settings on every entry and applied on OK.
struct PendingSettings {
    std::string language;  // code of the chosen language
    int music = 1;         // 1 on, 0 off
    int soundEffects = 1;  // 1 on, 0 off
    int gameScreen = 2;    // 0 full screen, 1 window, 2 borderless window
    int resolution = 1;    // index into the resolution list
    BindingsAtOpen bindingsAtOpen;
};

enum class SettingsDirection { Left, Right, Up, Down };

// What the screen's labels and moves touch: the video layer and the layout (whose settings slots it
// sets), the mixer for its clicks with `SoundEffectsOn`, the language list and its cursor, the working
// copy, `SettingsIndex`, the display's aspect class and where the CONTROLS button leads back to.
struct SettingsScreen {
    platform::Video& video;
    presentation::LayoutMetrics& layout;
    platform::Audio& audio;
    int soundEffectsOn;
    localisation::Localisation& localisation;
    PendingSettings& pending;
    int& settingsIndex;
    int aspectClass;
    int& controlsReturn;  // the entry (OK or CANCEL) that Left on the CONTROLS button goes back to
};

// Entries of `SettingsIndex`.
inline constexpr int LanguageRow = 0;
inline constexpr int MusicRow = 1;
inline constexpr int SoundEffectsRow = 2;
inline constexpr int ScreenModeRow = 3;
inline constexpr int ResolutionRow = 4;
inline constexpr int OkEntry = 5;
inline constexpr int CancelEntry = 6;

// Label sprites of the screen.
inline constexpr int SettingsTitleSprite = 91;
inline constexpr int OkSprite = 92;      // 93 highlighted
inline constexpr int CancelSprite = 94;  // 95 highlighted
// The resolution values: three sprites per entry (normal, highlighted, dimmed) from here on.
inline constexpr int FirstResolutionLabel = 1000;
// The language values: two sprites per language list entry (normal, highlighted) from here on, made in
// advance for the first MaxLanguageLabels entries. A longer list shares one more pair among the entries
// past those, made for the entry under the cursor whenever the cursor comes to one.
inline constexpr int FirstLanguageLabel = 1100;
inline constexpr int MaxLanguageLabels = 400;

// The sprites of a resolution index (0 to 9) and of a language list position.
int ResolutionLabel(int resolution, int variant);  // variant 0 normal, 1 highlighted, 2 dimmed
int LanguageLabel(int position, bool highlighted);

// Renders every label sprite of the screen in the current language and layout, then sets the slots
// for the current `SettingsIndex`. Run by every full label rebuild.
void BuildSettingsLabels(const SettingsScreen& screen);

// Sets the sprites of the 12 settings slots from the working copy, the language list cursor and `index`.
void HighlightSettings(const SettingsScreen& screen, int index);

// Entry from the main menu: the list cursor on the active language, the working copy taken from the
// current settings and the slots set for entry 0. The caller sets `SettingsIndex` and the state.
void PrepareSettingsScreen(const SettingsScreen& screen, const Preferences& preferences);
// Puts back the bindings the settings screen opened with; true when that changed any.
bool RestoreBindingsAtOpen(const PendingSettings& pending, Preferences& preferences);

// A move on the screen: the click, the change and the new slots when it changes something.
void MoveInSettings(const SettingsScreen& screen, SettingsDirection direction);

// The text in upper case by the Unicode case mapping (UTF-8 in and out).
std::string UpperCase(const std::string& text);

}  // namespace settings
