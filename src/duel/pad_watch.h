// Gamepads plugged in and unplugged while the game runs: found at once, and a round paused when the pad of a
// player in it goes, until it is back or the player goes on with the keyboard.
#pragma once

#include <array>

namespace core {
struct Game;
}

namespace duel {

struct PadWatch {
    int lostSide = -1;         // the side whose pad went during a round, -1 for none
    bool back = false;         // a pad is there again for that side
    bool keyArmed = false;     // the side's fire key went down during the pause
    bool buttonArmed = false;  // the side's pad fire button went down during the pause
};

// Sprites of the message on the pause screen.
inline constexpr int PadLostSprite = 2080;
inline constexpr int PadLostHintSprite = 2081;

// Once per frame before the pads are read: a pad plugged in or unplugged is taken in at once (`PadCount`
// and the pads' numbers); a player's pad gone while the round is played pauses it with a message naming
// the side. In that pause the side's fire key, or the fire button of the pad once it is back, resumes the
// round when it is let go.
void WatchPads(core::Game& game);

// Draws the message of a lost pad on the pause screen, when there is one.
void DrawPadLostMessage(core::Game& game);

}  // namespace duel
