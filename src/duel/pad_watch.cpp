// Following the gamepads as they come and go: the pause of a round whose player's pad went, and its message.
#include "duel/pad_watch.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "duel/round.h"
#include "presentation/formatted_text.h"
#include "presentation/labels.h"
#include "settings/controls_screen.h"
#include "simulation/computer_pilot.h"

namespace duel {

namespace {

// Notices when a gamepad change takes the pad from a person in a round, and remembers that side in
// PadWatch until the player goes on or the round is left. WatchPads compares the sides' pads
// before and after a rescan, then follows the pad's return and the press and release of fire that
// ends the wait. It pauses and draws nothing itself: its outcome tells the caller to pause, resume
// or build the message again. The Build functions make the text sprites and the Draw functions
// place them, so building comes first.
constexpr presentation::FontId MessageFont = 4;
// Indexed by side, left at 0 and right at 1.
constexpr std::array<std::string_view, 2> SideTextKeys = {"tControlsLEFT", "tControlsRIGHT"};

// The side's pad as it is read now: its instance id, -1 when the side has none.
int SidePad(const platform::Input& input, int padCount, const settings::Preferences& preferences, int side) {
    // The left side has a pad as soon as one is connected, the right side only when there are
    // exactly two. With one pad, the right side therefore reads -1.
    if (side == LeftSide ? padCount == 0 : padCount != 2) return -1;
    const int pad = side == LeftSide ? preferences.gamepadLeft : preferences.gamepadRight;
    // The instance id identifies the connected device, so another pad that takes over the same
    // number is seen as a different one.
    return platform::GamepadInstance(input, pad);
}

// One line centred on the panel colour, `width` wide, half a button high.
void MakeMessageLine(platform::Video& video, const presentation::LayoutMetrics& l, int sprite,
                     const std::string& text, std::int32_t width) {
    // The sprite number is used again for each new text, so the earlier sprite goes first; if
    // creation then fails, the number is left without a sprite.
    platform::FreeSprite(video, sprite);
    const platform::Size box = platform::MeasureText(video, MessageFont, text);
    const std::int32_t height = l.ButtonHeight / 2;
    if (!platform::CreateSprite(video, sprite, width, height, false)) return;
    platform::FillSpriteBox(video, sprite, {0, 0, width, height}, presentation::PanelColour);
    platform::TextStyle style;
    // The text's background matches the filled box, as the finished line is drawn opaque on the
    // panel.
    style.transparentBackground = false;
    style.background = presentation::PanelColour;
    // Half the text's size is taken from the middle of the box: text 160 wide in a box of 200
    // starts at 20.
    platform::DrawTextIntoSprite(video, sprite, MessageFont, width / 2 - box.width / 2,
                                 height / 2 - box.height / 2, text, style);
}

// A key or button that resumes when it is let go, having gone down in the pause.
bool LetGo(bool down, bool& armed) {
    // Called once a frame, this answers true only in the first frame up after a frame down: up,
    // down, down, up gives false, false, false, true.
    if (down) {
        armed = true;
        return false;
    }
    const bool acts = armed;
    armed = false;
    return acts;
}

}  // namespace

PadWatchOutcome WatchPads(PadWatch& watch, platform::Input& input, int& padCount,
                          const settings::Preferences& preferences, const simulation::RoundSimulation& sim,
                          RoundPhase phase) {
    PadWatchOutcome outcome;
    // Leaving the round drops the wait, so no message or armed button carries over into the next
    // one.
    if (!phase.inRound) watch.lostSide = -1;
    if (platform::TakeGamepadChange(input)) {
        // A side's pad is lost when SDL reports a pad gone and the side's pad is not the same afterwards.
        const std::array<int, 2> before = {SidePad(input, padCount, preferences, LeftSide),
                                           SidePad(input, padCount, preferences, RightSide)};
        padCount = platform::InitGamepads(input);
        for (int side : {LeftSide, RightSide}) {
            const int had = before[static_cast<std::size_t>(side)];
            // A side that had no pad cannot lose one. With id 3 before, both -1 and a different id
            // afterwards count as lost.
            const bool lost = had >= 0 && SidePad(input, padCount, preferences, side) != had;
            // The first side lost is kept until its wait ends, and a side flown by the computer
            // needs no pad.
            if (!lost || watch.lostSide >= 0 || !phase.inRound ||
                simulation::IsComputerSide(sim.computer, side))
                continue;
            watch.lostSide = side;
            watch.back = false;
            watch.keyArmed = false;
            watch.buttonArmed = false;
            // A pad lost when the round is already stopped brings up the message without asking
            // for another pause.
            outcome.pause = phase.playing;
            outcome.message = true;
        }
    }
    if (watch.lostSide < 0) return outcome;
    // Also run in the frame of the loss, so a second pad that has already taken the lost one's
    // place shows as back at once.
    const bool back = SidePad(input, padCount, preferences, watch.lostSide) >= 0;
    if (back != watch.back) {
        watch.back = back;
        // A pad pulled out with fire held would otherwise read as a button let go, and resume the
        // round.
        watch.buttonArmed = false;
        outcome.message = true;
    }
    // The phase was taken before this call, so in the frame of the loss it does not say paused
    // yet; the outcome stands in for it. During the quit question neither holds, and fire is not
    // followed.
    if (!phase.paused && !outcome.pause) return outcome;
    const auto side = static_cast<std::size_t>(watch.lostSide);
    const bool keyDown = platform::KeyHeld(input, preferences.keys[side][settings::FireAction]);
    const int pad = side == 0 ? preferences.gamepadLeft : preferences.gamepadRight;
    const int button = side == 0 ? preferences.fireLeft : preferences.fireRight;
    // The pad is asked only once the side has one again; until then the button counts as up.
    const bool buttonDown =
        watch.back && platform::ExamineGamepad(input, pad) && platform::GamepadButton(input, pad, button);
    // Both are called before their results are joined, since || would skip the second and leave
    // its armed flag out of date.
    const bool byKey = LetGo(keyDown, watch.keyArmed);
    const bool byButton = LetGo(buttonDown, watch.buttonArmed);
    if (byKey || byButton) {
        watch.lostSide = -1;
        outcome.resume = true;
    }
    return outcome;
}

void BuildPadLostMessage(platform::Video& video, const presentation::LayoutMetrics& layout,
                         const localisation::Localisation& localisation, const PadWatch& watch) {
    if (watch.lostSide < 0) return;
    const auto text = [&](std::string_view key) { return localisation::LookupText(localisation, key); };
    const std::string side = text(SideTextKeys[static_cast<std::size_t>(watch.lostSide)]);
    const std::string first =
        settings::FillNote(text(watch.back ? "tInGamePADBACK" : "tInGamePADLOST"), side, {});
    const std::string second = text(watch.back ? "tInGamePADBACKHINT" : "tInGamePADLOSTHINT");
    // Both lines get the width of the longer one plus a gap on either side, so their boxes line up
    // as one block.
    const std::int32_t width = std::max(platform::MeasureText(video, MessageFont, first).width,
                                        platform::MeasureText(video, MessageFont, second).width) +
                               layout.ButtonGap * 2;
    MakeMessageLine(video, layout, PadLostSprite, first, width);
    MakeMessageLine(video, layout, PadLostHintSprite, second, width);
}

void DrawPadLostMessage(platform::Video& video, const presentation::LayoutMetrics& l, const PadWatch& watch) {
    if (watch.lostSide < 0) return;
    // Four button heights and a gap below the panel's top; the second line then follows directly
    // under the first.
    std::int32_t y = l.PausePanel.y + l.ButtonHeight * 4 + l.ButtonGap;
    for (int sprite : {PadLostSprite, PadLostHintSprite}) {
        platform::DrawSpriteOpaque(video, sprite,
                                   l.ScreenWidth / 2 - platform::SpriteWidth(video, sprite) / 2, y);
        y += platform::SpriteHeight(video, sprite);
    }
}

void BuildPausedByMessage(platform::Video& video, const presentation::LayoutMetrics& layout,
                          const localisation::Localisation& localisation, int side) {
    // The side indexes a table of two, so any other value builds nothing and leaves an earlier
    // line as it was.
    if (side < 0 || side > 1) return;
    const auto text = [&](std::string_view key) { return localisation::LookupText(localisation, key); };
    const std::string line = settings::FillNote(text("tInGameONLINEPAUSED"),
                                                text(SideTextKeys[static_cast<std::size_t>(side)]), {});
    MakeMessageLine(video, layout, PausedBySprite, line,
                    platform::MeasureText(video, MessageFont, line).width + layout.ButtonGap * 2);
}

void DrawPausedByMessage(platform::Video& video, const presentation::LayoutMetrics& l, int side) {
    if (side < 0) return;
    // This is the same height as the first line of the lost pad's message, so the two share one
    // place on the panel.
    platform::DrawSpriteOpaque(video, PausedBySprite,
                               l.ScreenWidth / 2 - platform::SpriteWidth(video, PausedBySprite) / 2,
                               l.PausePanel.y + l.ButtonHeight * 4 + l.ButtonGap);
}

}  // namespace duel
