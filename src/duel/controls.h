// The players' controls in a round: one step up, one step down, firing, and reading the keyboard and the
// two gamepads for them.
#pragma once

#include <string>

namespace core {
struct Game;
}
namespace localisation {
struct Localisation;
}
namespace settings {
struct Preferences;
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

// The in-round keys, held in this frame (the keyboard examined already): each side's bound up, down and
// fire keys (by default W/S and C for the left plane, Up/Down and right Ctrl for the right plane). They act
// only in `RoundPlaying` with `RoundRunning` set.
void ReadRoundKeys(core::Game& game);

// One player's gamepad in a round, when `PadCount` lets that side's pad be read and the pad can be
// examined: the chosen stick's vertical reading moves the plane in every frame it is held, the Enter
// button pauses the round once per press (through `padButtonArmed`), the fire button fires while held.
void ReadRoundPad(core::Game& game, int side);

// A hit on the side's plane: a short rumble on the side's pad, when the rumble setting is on, a person
// flies the side and the side's pad is there and has a motor (a pad without one is left alone).
void RumbleForHit(core::Game& game, int side);

// The caption of a key in hints and on the controls page: what the key shows under the keyboard layout in
// use, in capitals ("Z", "W", "Ö"), or the language's name of a key without a character ("CTRL DROITE",
// text "tKey" + SDL's English name in capitals without blanks, such as "tKeyRIGHTCTRL"), SDL's name in
// capitals when the language has none.
std::string KeyCaption(const localisation::Localisation& texts, int key);

// A text with the key marks of the help page replaced by key captions: %LEFTUP%, %LEFTDOWN%, %LEFTFIRE%,
// %RIGHTUP%, %RIGHTDOWN%, %RIGHTFIRE% by the bindings, %MENUUP%, %MENUDOWN%, %MENULEFT%, %MENURIGHT%,
// %MENUENTER% by the left hand's menu keys, %MUSICKEY% and %EFFECTSKEY% by the music and sound keys.
std::string FillKeyNames(const localisation::Localisation& texts, const settings::Preferences& prefs,
                         std::string text);

}  // namespace duel
