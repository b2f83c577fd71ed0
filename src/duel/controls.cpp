// The keys and gamepad controls of a round, read into the rules' input record.
#include "duel/controls.h"

#include <array>

#include "duel/round.h"

namespace duel {

namespace {

// Esc, whose release pauses the round (DirectInput scan code).
constexpr int EscapeKey = 1;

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

simulation::FrameInput ReadRoundInput(platform::Input& input, int padCount,
                                      const settings::Preferences& preferences,
                                      const simulation::RoundSimulation& sim, const RoundState& round) {
    simulation::FrameInput frame;
    for (int sideNumber : {LeftSide, RightSide}) {
        const settings::SideKeys& keys = preferences.keys[static_cast<std::size_t>(sideNumber)];
        simulation::SideInput& side = frame.sides[static_cast<std::size_t>(sideNumber)];
        side.up = platform::KeyHeld(input, keys[settings::UpAction]);
        side.down = platform::KeyHeld(input, keys[settings::DownAction]);
        side.fire = platform::KeyHeld(input, keys[settings::FireAction]);
    }
    // Esc let go pauses the round before the pads are read.
    if (platform::KeyReleased(input, EscapeKey)) return frame;
    for (int sideNumber : {LeftSide, RightSide}) {
        if (!PadRead(padCount, sideNumber) || simulation::IsComputerSide(sim.computer, sideNumber)) continue;
        const PadSettings pad = PadSettingsOf(preferences, sideNumber);
        if (!platform::ExamineGamepad(input, pad.gamepad)) continue;
        simulation::SideInput& side = frame.sides[static_cast<std::size_t>(sideNumber)];
        const int vertical = platform::GamepadStickY(input, pad.gamepad, pad.stick);
        side.padUp = vertical < 0;
        side.padDown = vertical > 0;
        // A press of the Enter button pauses the round after the stick's move and before the shot.
        const bool pauses = platform::GamepadButton(input, pad.gamepad, pad.enterButton) &&
                            round.padButtonArmed[static_cast<std::size_t>(sideNumber)] == 1;
        if (pauses) break;
        side.padFire = platform::GamepadButton(input, pad.gamepad, pad.fireButton);
    }
    return frame;
}

bool ReadRoundPad(platform::Input& input, int padCount, const settings::Preferences& preferences,
                  const simulation::RoundSimulation& sim, RoundState& round, bool roundPlaying, int side) {
    if (!PadRead(padCount, side)) return false;
    const PadSettings pad = PadSettingsOf(preferences, side);
    // A pad that is missing or unplugged leaves its player on the keyboard, without a message.
    if (!platform::ExamineGamepad(input, pad.gamepad)) return false;

    int& armed = round.padButtonArmed[static_cast<std::size_t>(side)];
    if (simulation::IsComputerSide(sim.computer, side)) {
        armed = platform::GamepadButton(input, pad.gamepad, pad.enterButton) ? 0 : 1;
        return false;
    }
    // The Enter button acts on the press, once: the flag is set again only when the button reads up, so
    // a held button that paused the round cannot resume it. In the other states its press is the menus'.
    if (!platform::GamepadButton(input, pad.gamepad, pad.enterButton)) {
        armed = 1;
    } else if (armed == 1 && roundPlaying) {
        armed = 0;
        return true;
    }
    return false;
}

void RumbleForHit(platform::Input& input, int padCount, const settings::Preferences& preferences,
                  const simulation::RoundSimulation& sim, int side) {
    constexpr int Strength = 700;      // of 1000
    constexpr int Milliseconds = 180;  // about eleven frames
    if (preferences.rumble != 1 || !PadRead(padCount, side) || simulation::IsComputerSide(sim.computer, side))
        return;
    platform::RumbleGamepad(input, PadSettingsOf(preferences, side).gamepad, Strength, Milliseconds);
}

}  // namespace duel
