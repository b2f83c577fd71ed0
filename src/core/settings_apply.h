// The settings screen seen from the game: its records, its Enter and the apply of the working copy.
#pragma once

#include "settings/settings_screen.h"

namespace core {

struct Game;

// The records of the game the settings screen's labels and moves touch.
settings::SettingsScreen SettingsScreenOf(Game& game);

// Enter: OK applies, Cancel leaves without applying; the rows ignore it.
void EnterInSettings(Game& game);

// Cancel: back to the main menu with the bindings the screen opened with.
void CancelSettings(Game& game);
// Esc: the same, except that the cursor keeps its place.
void EscapeSettings(Game& game);

// Applies the working copy (music, sound effects, language, display) and returns to the main menu.
// False when reopening the display ended the program.
bool ApplySettings(Game& game);

}  // namespace core
