// The online match's overlay seen from the game: F2 and F3 during the match, and the message and network
// panel kept up to date from the match's link and drawn over the screen.
#pragma once

namespace core {

struct Game;

// F3 (the network panel's key) as DirectInput numbers it.
inline constexpr int KeyF3 = 61;

// F2 saves a screenshot as on every screen; F3 shows or hides the network panel, unless a plane has it as
// one of its keys. Only during an online match.
void RunOnlineKeys(Game& game);

// Brings the overlay up to date with the match and draws it over the screen just drawn; nothing when no
// online match runs.
void DrawOnlineOverlay(Game& game);

}  // namespace core
