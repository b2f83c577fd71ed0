// The players' controls in a round: one step up, one step down, firing, and reading the keyboard and the
// two gamepads for them.
#pragma once

namespace core {
struct Game;
}

namespace duel {

// One movement step of the side's plane: by `speed`, rounded to the nearest pixel (halves to even), or
// none when the step would leave the playfield. A plane may rest on `PlayfieldTop` but never on
// H - `PlaneHeight`.
void MovePlaneUp(core::Game& game, int side);
void MovePlaneDown(core::Game& game, int side);

// Fires when the side's cooldown has run out: the shot sound, a bullet at the spawn point level with the
// plane's middle line, and 10 frames until the next shot.
void TryFire(core::Game& game, int side);

// The in-round keys, held in this frame (the keyboard examined already): W/S and C for the left plane,
// Up/Down and right Ctrl for the right plane. They act only in `RoundPlaying` with `RoundRunning` set.
void ReadRoundKeys(core::Game& game);

// One player's gamepad in a round, when `PadCount` lets that side's pad be read and the pad can be
// examined: the chosen stick's vertical reading moves the plane in every frame it is held, the Enter
// button pauses the round once per press (through `padButtonArmed`), the fire button fires while held.
void ReadRoundPad(core::Game& game, int side);

}  // namespace duel
