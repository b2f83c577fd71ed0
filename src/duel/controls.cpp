// The keys and gamepad controls of a round, read into the rules' input record.
#include "duel/controls.h"

#include <array>

#include "core/game.h"
#include "core/navigation.h"
#include "core/screen_state.h"
#include "duel/pilot_choice.h"
#include "duel/round.h"

namespace duel {

namespace {

enum class Action { Up, Down, Fire };

struct RoundKey {
    int key;  // DirectInput scan code
    int side;
    Action action;
};

constexpr std::array<RoundKey, 6> RoundKeys = {{
    {17, LeftSide, Action::Up},      // W
    {31, LeftSide, Action::Down},    // S
    {200, RightSide, Action::Up},    // Up arrow
    {208, RightSide, Action::Down},  // Down arrow
    {46, LeftSide, Action::Fire},    // C
    {157, RightSide, Action::Fire},  // right Ctrl
}};

// A side's pad settings from the preferences.
struct PadSettings {
    int gamepad;
    int stick;
    int enterButton;
    int fireButton;
};

PadSettings PadSettingsOf(const settings::Preferences& p, int side) {
    if (side == LeftSide) return {p.gamepadLeft, p.padLeft, p.buttonLeft, p.fireLeft};
    return {p.gamepadRight, p.padRight, p.buttonRight, p.fireRight};
}

// The left player's pad is read with at least one pad, the right player's with exactly two.
bool PadRead(int padCount, int side) {
    return side == LeftSide ? padCount >= 1 : padCount == 2;
}

}  // namespace

simulation::FrameInput ReadRoundInput(core::Game& game) {
    simulation::FrameInput frame;
    platform::Input& input = game.platform.input;
    for (const RoundKey& key : RoundKeys) {
        if (!platform::KeyHeld(input, key.key)) continue;
        simulation::SideInput& side = frame.sides[static_cast<std::size_t>(key.side)];
        (key.action == Action::Up ? side.up : key.action == Action::Down ? side.down : side.fire) = true;
    }
    // Esc let go pauses the round before the pads are read.
    if (platform::KeyReleased(input, core::KeyEscape)) return frame;
    for (int sideNumber : {LeftSide, RightSide}) {
        if (!PadRead(game.display.padCount, sideNumber) || IsComputerSide(game, sideNumber)) continue;
        const PadSettings pad = PadSettingsOf(game.preferences, sideNumber);
        if (!platform::ExamineGamepad(input, pad.gamepad)) continue;
        simulation::SideInput& side = frame.sides[static_cast<std::size_t>(sideNumber)];
        const int vertical = platform::GamepadStickY(input, pad.gamepad, pad.stick);
        side.padUp = vertical < 0;
        side.padDown = vertical > 0;
        // A press of the Enter button pauses the round after the stick's move and before the shot.
        const bool pauses = platform::GamepadButton(input, pad.gamepad, pad.enterButton) &&
                            game.round.padButtonArmed[static_cast<std::size_t>(sideNumber)] == 1;
        if (pauses) break;
        side.padFire = platform::GamepadButton(input, pad.gamepad, pad.fireButton);
    }
    return frame;
}

void ReadRoundPad(core::Game& game, int side) {
    if (!PadRead(game.display.padCount, side)) return;
    const PadSettings pad = PadSettingsOf(game.preferences, side);
    platform::Input& input = game.platform.input;
    // A pad that is missing or unplugged leaves its player on the keyboard, without a message.
    if (!platform::ExamineGamepad(input, pad.gamepad)) return;

    int& armed = game.round.padButtonArmed[static_cast<std::size_t>(side)];
    if (IsComputerSide(game, side)) {
        armed = platform::GamepadButton(input, pad.gamepad, pad.enterButton) ? 0 : 1;
        return;
    }
    // The Enter button acts on the press, once: the flag is set again only when the button reads up, so
    // a held button that paused the round cannot resume it. In the other states its press is the menus'.
    if (!platform::GamepadButton(input, pad.gamepad, pad.enterButton)) {
        armed = 1;
    } else if (armed == 1 && game.loop.screenState == core::RoundPlaying) {
        armed = 0;
        PauseRound(game);
    }
}

}  // namespace duel
