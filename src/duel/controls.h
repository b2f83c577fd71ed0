// The players' controls in a round: the keyboard and the two gamepads read into the frame's input record
// for the round's rules, and the pad's Enter button that pauses the round.
#pragma once

#include "duel/round.h"
#include "platform/input.h"
#include "settings/preferences.h"
#include "simulation/state.h"
#include "simulation/step.h"

namespace duel {

// This frame's controls of both sides, the keyboard and the gamepads examined already: each side's bound
// up, down and fire keys (by default W/S and C for the left plane, Up/Down and right Ctrl for the right
// plane), then each pad whose side `PadCount` lets be read:
// its chosen stick's vertical reading and its fire button. Nothing of a pad counts after something that
// pauses the round in this frame's input step (Esc let go, or a pad's Enter button pressed), since the
// round is paused by then. The clock reading is left for the caller.
simulation::FrameInput ReadRoundInput(platform::Input& input, int padCount,
                                      const settings::Preferences& preferences,
                                      const simulation::RoundSimulation& sim, const RoundState& round);

// One player's gamepad in a running round, when `PadCount` lets that side's pad be read and the pad can be
// examined: the Enter button pauses the round once per press (through `padButtonArmed`), while
// `roundPlaying`; true when this press is to pause it (the caller pauses). A side the computer flies uses
// up its presses, so they do not act on the screen after the round.
bool ReadRoundPad(platform::Input& input, int padCount, const settings::Preferences& preferences,
                  const simulation::RoundSimulation& sim, RoundState& round, bool roundPlaying, int side);

// A hit on the side's plane: a short rumble on the side's pad, when the rumble setting is on, a person
// flies the side and `PadCount` lets the side's pad be read (a pad without a motor is left alone).
void RumbleForHit(platform::Input& input, int padCount, const settings::Preferences& preferences,
                  const simulation::RoundSimulation& sim, int side);

}  // namespace duel
