// The players' plane operations and the keys and gamepad controls that call them during a round.
#include "duel/controls.h"

#include <array>
#include <string_view>
#include <utility>

#include "core/game.h"
#include "core/screen_state.h"
#include "duel/computer_pilot.h"
#include "duel/round.h"
#include "duel/round_world.h"
#include "presentation/music.h"
#include "settings/settings_screen.h"

namespace duel {

namespace {

constexpr int ShotVolume = 50;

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

Player& PlayerOf(core::Game& game, int side) {
    return side == LeftSide ? game.world.left : game.world.right;
}

bool PlanesAct(const core::Game& game) {
    return game.loop.screenState == core::RoundPlaying && game.round.roundRunning == 1;
}

void Perform(core::Game& game, int side, int action) {
    switch (action) {
        case settings::UpAction:
            MovePlaneUp(game, side);
            break;
        case settings::DownAction:
            MovePlaneDown(game, side);
            break;
        default:
            TryFire(game, side);
            break;
    }
}

}  // namespace

void MovePlaneUp(core::Game& game, int side) {
    Player& player = PlayerOf(game, side);
    const double n = player.y - player.speed;
    if (n >= game.display.layout.PlayfieldTop) player.y = presentation::NearestInteger(n);
}

void MovePlaneDown(core::Game& game, int side) {
    Player& player = PlayerOf(game, side);
    const presentation::LayoutMetrics& layout = game.display.layout;
    const double n = player.y + player.speed;
    if (layout.ScreenHeight - layout.PlaneHeight > n) player.y = presentation::NearestInteger(n);
}

void TryFire(core::Game& game, int side) {
    Player& player = PlayerOf(game, side);
    if (player.fireCooldown != 0) return;
    presentation::PlayEffect(game, side == LeftSide ? presentation::LeftShot : presentation::RightShot,
                             ShotVolume);
    player.bullets.push_back({player.bulletSpawnX, player.y + game.display.layout.PlaneHeight / 2});
    player.fireCooldown = FireCooldownFrames;
}

void ReadRoundKeys(core::Game& game) {
    const platform::Input& input = game.platform.input;
    // Both sides' movement keys first, then their fire keys, in the order the keys always acted.
    constexpr std::array<std::pair<int, int>, 6> order = {{{LeftSide, settings::UpAction},
                                                           {LeftSide, settings::DownAction},
                                                           {RightSide, settings::UpAction},
                                                           {RightSide, settings::DownAction},
                                                           {LeftSide, settings::FireAction},
                                                           {RightSide, settings::FireAction}}};
    for (const auto& [side, action] : order) {
        const int key =
            game.preferences.keys[static_cast<std::size_t>(side)][static_cast<std::size_t>(action)];
        // A side the computer flies ignores its keys.
        if (PlanesAct(game) && !IsComputerSide(game, side) && platform::KeyHeld(input, key))
            Perform(game, side, action);
    }
}

void ReadRoundPad(core::Game& game, int side) {
    const int padCount = game.display.padCount;
    if (side == LeftSide ? padCount == 0 : padCount != 2) return;
    const PadSettings pad = PadSettingsOf(game.preferences, side);
    platform::Input& input = game.platform.input;
    // A pad that is missing or unplugged leaves its player on the keyboard, without a message.
    if (!platform::ExamineGamepad(input, pad.gamepad)) return;

    int& armed = game.round.padButtonArmed[static_cast<std::size_t>(side)];
    if (IsComputerSide(game, side)) {
        // The computer's side: its pad does nothing in the round, and a press made meanwhile is used up
        // here, so it does not act on the screen after the round.
        armed = platform::GamepadButton(input, pad.gamepad, pad.enterButton) ? 0 : 1;
        return;
    }
    const int vertical = platform::GamepadStickY(input, pad.gamepad, pad.stick);
    if (PlanesAct(game) && vertical < 0) MovePlaneUp(game, side);
    if (PlanesAct(game) && vertical > 0) MovePlaneDown(game, side);

    // The Enter button acts on the press, once: the flag is set again only when the button reads up, so
    // a held button that paused the round cannot resume it. In the other states its press is the menus'.
    if (!platform::GamepadButton(input, pad.gamepad, pad.enterButton)) {
        armed = 1;
    } else if (armed == 1 && game.loop.screenState == core::RoundPlaying) {
        armed = 0;
        PauseRound(game);
    }

    if (PlanesAct(game) && platform::GamepadButton(input, pad.gamepad, pad.fireButton)) TryFire(game, side);
}

void RumbleForHit(core::Game& game, int side) {
    constexpr int Strength = 700;      // of 1000
    constexpr int Milliseconds = 180;  // about eleven frames
    const int padCount = game.display.padCount;
    if (game.preferences.rumble != 1 || IsComputerSide(game, side)) return;
    if (side == LeftSide ? padCount == 0 : padCount != 2) return;
    const int pad = side == LeftSide ? game.preferences.gamepadLeft : game.preferences.gamepadRight;
    platform::RumbleGamepad(game.platform.input, pad, Strength, Milliseconds);
}

std::string FillKeyNames(const localisation::Localisation& texts, const settings::Preferences& prefs,
                         std::string text) {
    struct Mark {
        std::string_view mark;
        int side;  // -1: a fixed key
        int action;
        int key;
    };
    // The hand keys W, S, A, D and C, and M and N, by their DirectInput numbers.
    constexpr std::array<Mark, 13> marks = {{
        {"%LEFTUP%", LeftSide, settings::UpAction, 0},
        {"%LEFTDOWN%", LeftSide, settings::DownAction, 0},
        {"%LEFTFIRE%", LeftSide, settings::FireAction, 0},
        {"%RIGHTUP%", RightSide, settings::UpAction, 0},
        {"%RIGHTDOWN%", RightSide, settings::DownAction, 0},
        {"%RIGHTFIRE%", RightSide, settings::FireAction, 0},
        {"%MENUUP%", -1, 0, 17},
        {"%MENUDOWN%", -1, 0, 31},
        {"%MENULEFT%", -1, 0, 30},
        {"%MENURIGHT%", -1, 0, 32},
        {"%MENUENTER%", -1, 0, 46},
        {"%MUSICKEY%", -1, 0, 50},
        {"%EFFECTSKEY%", -1, 0, 49},
    }};
    for (const Mark& mark : marks) {
        const int key =
            mark.side < 0
                ? mark.key
                : prefs.keys[static_cast<std::size_t>(mark.side)][static_cast<std::size_t>(mark.action)];
        const std::string caption = KeyCaption(texts, key);
        for (std::size_t at = text.find(mark.mark); at != std::string::npos;
             at = text.find(mark.mark, at + caption.size())) {
            text.replace(at, mark.mark.size(), caption);
        }
    }
    return text;
}

std::string KeyCaption(const localisation::Localisation& texts, int key) {
    const std::string name = platform::KeyLayoutName(key);
    const bool oneCharacter =
        !name.empty() && (name.size() == 1 || (static_cast<unsigned char>(name[0]) >= 0xC0 &&
                                               name.size() <= 4 && name.find(' ') == std::string::npos));
    if (oneCharacter) return settings::UpperCase(name);
    std::string textKey = "tKey";
    for (const char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) textKey += c;
        if (c >= 'a' && c <= 'z') textKey += static_cast<char>(c - 'a' + 'A');
    }
    const std::string own = localisation::LookupText(texts, textKey);
    return own.empty() ? settings::UpperCase(name) : own;
}

}  // namespace duel
