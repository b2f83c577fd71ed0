// Gamepads plugged in and unplugged while the game runs: found at once, and a round paused when the pad of a
// player in it goes, until it is back or the player goes on with the keyboard. Also the pause screen's line
// that names who paused an online match.
#pragma once

#include "localisation/language.h"
#include "platform/input.h"
#include "platform/video.h"
#include "presentation/layout.h"
#include "settings/preferences.h"
#include "simulation/state.h"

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
inline constexpr int PausedBySprite = 2082;

// Where the game is, for the watch: in a round at all (played, paused or its quit question), played, or
// paused.
struct RoundPhase {
    bool inRound = false;
    bool playing = false;
    bool paused = false;
};

// What the watch leaves for the caller: pause the round, resume it, build the message again.
struct PadWatchOutcome {
    bool pause = false;
    bool resume = false;
    bool message = false;
};

// Once per frame before the pads are read: a pad plugged in or unplugged is taken in at once (`padCount`
// and the pads' numbers); a player's pad gone while the round is played asks for a pause with a message
// naming the side. In that pause the side's fire key, or the fire button of the pad once it is back,
// asks to resume the round when it is let go.
PadWatchOutcome WatchPads(PadWatch& watch, platform::Input& input, int& padCount,
                          const settings::Preferences& preferences, const simulation::RoundSimulation& sim,
                          RoundPhase phase);

// The message's two lines for the lost side, as the pad is gone or back, in the current language.
void BuildPadLostMessage(platform::Video& video, const presentation::LayoutMetrics& layout,
                         const localisation::Localisation& localisation, const PadWatch& watch);

// Draws the message of a lost pad on the pause screen, when there is one.
void DrawPadLostMessage(platform::Video& video, const presentation::LayoutMetrics& layout,
                        const PadWatch& watch);

// The line naming the side whose player paused an online match, in the current language.
void BuildPausedByMessage(platform::Video& video, const presentation::LayoutMetrics& layout,
                          const localisation::Localisation& localisation, int side);

// Draws that line on the pause screen while `side` (the side that paused, -1 for none) is a side.
void DrawPausedByMessage(platform::Video& video, const presentation::LayoutMetrics& layout, int side);

}  // namespace duel
