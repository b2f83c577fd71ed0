// The controls page seen from the game: its record, entering and leaving it, and the bindings' changes
// reaching the hints and the help page.
#pragma once

#include "settings/controls_screen.h"

namespace core {

struct Game;

// The page's record over the game's subsystems.
settings::ControlsScreen ControlsScreenOf(Game& game);

// From the settings screen's CONTROLS button: the page with its cursor on the left side's first row.
void OpenControlsPage(Game& game);
// Enter and Esc on the page; leaving it goes back to the settings screen's CONTROLS button.
void EnterOnControlsPage(Game& game);
void EscapeOnControlsPage(Game& game);
// After anything that may have set a key, a button or a stick: the pilot screens' hints and the help
// page are built again when the bindings changed.
void TakeBindingsChange(Game& game);

}  // namespace core
