// Opening the display with everything built on it, and rebuilding every label of every screen.
#pragma once

#include <cstdint>

namespace core {

struct Game;

// Renders every label sprite of the menus and screens in the current language. With `roundScreensLater`
// the briefing, debriefing and match result labels are left to the frame loop to build a step at a time.
void BuildEveryLabel(Game& game, bool roundScreensLater = false);
// The help page alone, again from the current bindings.
void BuildHelpPage(Game& game);

// Start-up: opens the display in the chosen mode and size and builds everything on it. False when the
// program ended through a fatal exit.
bool OpenDisplayAtStartup(Game& game);

// Closes the display and opens it again in another mode and window size, rebuilding the layout, every
// picture, the fonts and every label. False when the program ended through a fatal exit.
bool OpenDisplay(Game& game, std::int32_t mode, std::int32_t resolution);

}  // namespace core
