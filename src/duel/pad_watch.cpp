// Following the gamepads as they come and go: the pause of a round whose player's pad went, and its message.
#include "duel/pad_watch.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/game.h"
#include "core/screen_state.h"
#include "duel/computer_pilot.h"
#include "duel/round.h"
#include "presentation/formatted_text.h"
#include "presentation/labels.h"
#include "settings/controls_screen.h"

namespace duel {

namespace {

constexpr presentation::FontId MessageFont = 4;
constexpr std::array<std::string_view, 2> SideTextKeys = {"tControlsLEFT", "tControlsRIGHT"};

bool InRound(int state) {
    return state >= core::RoundPlaying && state <= core::RoundQuitConfirm;
}

// The side's pad as it is read now: its instance id, -1 when the side has none.
int SidePad(core::Game& game, int side) {
    const int padCount = game.display.padCount;
    if (side == LeftSide ? padCount == 0 : padCount != 2) return -1;
    const int pad = side == LeftSide ? game.preferences.gamepadLeft : game.preferences.gamepadRight;
    return platform::GamepadInstance(game.platform.input, pad);
}

// One line centred on the panel colour, `width` wide, half a button high.
void MakeMessageLine(core::Game& game, int sprite, const std::string& text, std::int32_t width) {
    platform::Video& video = game.platform.video;
    const presentation::LayoutMetrics& l = game.display.layout;
    platform::FreeSprite(video, sprite);
    const platform::Size box = platform::MeasureText(video, MessageFont, text);
    const std::int32_t height = l.ButtonHeight / 2;
    if (!platform::CreateSprite(video, sprite, width, height, false)) return;
    platform::FillSpriteBox(video, sprite, {0, 0, width, height}, presentation::PanelColour);
    platform::TextStyle style;
    style.transparentBackground = false;
    style.background = presentation::PanelColour;
    platform::DrawTextIntoSprite(video, sprite, MessageFont, width / 2 - box.width / 2,
                                 height / 2 - box.height / 2, text, style);
}

void BuildMessage(core::Game& game) {
    const PadWatch& watch = game.padWatch;
    const auto text = [&](std::string_view key) { return localisation::LookupText(game.localisation, key); };
    const std::string side = text(SideTextKeys[static_cast<std::size_t>(watch.lostSide)]);
    const std::string first =
        settings::FillNote(text(watch.back ? "tInGamePADBACK" : "tInGamePADLOST"), side, {});
    const std::string second = text(watch.back ? "tInGamePADBACKHINT" : "tInGamePADLOSTHINT");
    platform::Video& video = game.platform.video;
    const std::int32_t width = std::max(platform::MeasureText(video, MessageFont, first).width,
                                        platform::MeasureText(video, MessageFont, second).width) +
                               game.display.layout.ButtonGap * 2;
    MakeMessageLine(game, PadLostSprite, first, width);
    MakeMessageLine(game, PadLostHintSprite, second, width);
}

// A key or button that resumes when it is let go, having gone down in the pause.
bool LetGo(bool down, bool& armed) {
    if (down) {
        armed = true;
        return false;
    }
    const bool acts = armed;
    armed = false;
    return acts;
}

}  // namespace

void WatchPads(core::Game& game) {
    PadWatch& watch = game.padWatch;
    platform::Input& input = game.platform.input;
    const int state = game.loop.screenState;
    if (!InRound(state)) watch.lostSide = -1;
    if (platform::TakeGamepadChange(input)) {
        // A side's pad is lost when SDL reports a pad gone and the side's pad is not the same afterwards.
        const std::array<int, 2> before = {SidePad(game, LeftSide), SidePad(game, RightSide)};
        game.display.padCount = platform::InitGamepads(input);
        for (int side : {LeftSide, RightSide}) {
            const int had = before[static_cast<std::size_t>(side)];
            const bool lost = had >= 0 && SidePad(game, side) != had;
            if (!lost || watch.lostSide >= 0 || !InRound(state) || IsComputerSide(game, side)) continue;
            watch.lostSide = side;
            watch.back = false;
            watch.keyArmed = false;
            watch.buttonArmed = false;
            if (state == core::RoundPlaying) PauseRound(game);
            BuildMessage(game);
        }
    }
    if (watch.lostSide < 0) return;
    const bool back = SidePad(game, watch.lostSide) >= 0;
    if (back != watch.back) {
        watch.back = back;
        watch.buttonArmed = false;
        BuildMessage(game);
    }
    if (game.loop.screenState != core::RoundPaused) return;
    const auto side = static_cast<std::size_t>(watch.lostSide);
    const bool keyDown = platform::KeyHeld(input, game.preferences.keys[side][settings::FireAction]);
    const int pad = side == 0 ? game.preferences.gamepadLeft : game.preferences.gamepadRight;
    const int button = side == 0 ? game.preferences.fireLeft : game.preferences.fireRight;
    const bool buttonDown =
        watch.back && platform::ExamineGamepad(input, pad) && platform::GamepadButton(input, pad, button);
    const bool byKey = LetGo(keyDown, watch.keyArmed);
    const bool byButton = LetGo(buttonDown, watch.buttonArmed);
    if (byKey || byButton) {
        watch.lostSide = -1;
        ResumeRound(game, true);
    }
}

void DrawPadLostMessage(core::Game& game) {
    if (game.padWatch.lostSide < 0) return;
    platform::Video& video = game.platform.video;
    const presentation::LayoutMetrics& l = game.display.layout;
    std::int32_t y = l.PausePanel.y + l.ButtonHeight * 4 + l.ButtonGap;
    for (int sprite : {PadLostSprite, PadLostHintSprite}) {
        platform::DrawSpriteOpaque(video, sprite,
                                   l.ScreenWidth / 2 - platform::SpriteWidth(video, sprite) / 2, y);
        y += platform::SpriteHeight(video, sprite);
    }
}

}  // namespace duel
