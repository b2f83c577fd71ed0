// The controls page: its labels, its geometry, moves and Enter, and the capture of a new key, button or
// stick.
#include "settings/controls_screen.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/game.h"
#include "core/navigation.h"
#include "core/screen_state.h"
#include "duel/controls.h"
#include "duel/screen_extras.h"
#include "presentation/labels.h"
#include "presentation/music.h"

namespace settings {

namespace {

constexpr presentation::FontId RowFont = 4;
constexpr platform::Colour NormalColour{255, 255, 255, 255};
constexpr platform::Colour HighlightedColour{96, 168, 62, 255};
constexpr int RedButton = 60;
constexpr int GreenButton = 59;
constexpr int PanelSprite = 90;
constexpr int KeyEscape = 1;
constexpr int KeyF2 = 60;
constexpr int PadButtonsLooked = 32;  // the buttons a capture looks at

// Sprites, normal then highlighted where there are two.
constexpr int DefaultsSprite = 2001;
constexpr int BackSprite = 2003;
constexpr int FirstCaptionSprite = 2010;  // + 2 × row
constexpr int FirstCellSprite = 2030;     // + 2 × (side × 5 + row)
constexpr int RumbleValueSprite = 2050;
constexpr int FirstHeaderSprite = 2060;  // + side
constexpr int NoteSprite = 2070;

constexpr std::array<std::string_view, 6> CaptionKeys = {"tControlsUP",      "tControlsDOWN",
                                                         "tControlsFIRE",    "tControlsPADMOVES",
                                                         "tControlsPADFIRE", "tControlsRUMBLE"};
constexpr std::array<std::string_view, 3> StickKeys = {"tControlsLEFTSTICK", "tControlsRIGHTSTICK",
                                                       "tControlsDPAD"};
constexpr std::array<std::string_view, 2> SideTextKeys = {"tControlsLEFT", "tControlsRIGHT"};

// Where everything of the page stands: the settings panel, a caption column and one value column per
// side, rows as on the settings screen, the note and the foot buttons side by side.
struct PageGeometry {
    std::int32_t rowHeight;
    std::int32_t captionX;
    std::int32_t captionWidth;
    std::int32_t valueWidth;
    std::int32_t headerY;
    std::int32_t rowStep;
    std::int32_t noteX;
    std::int32_t noteY;
    std::int32_t noteWidth;
    std::int32_t footY;
    std::int32_t defaultsX;
    std::int32_t backX;

    std::int32_t ValueX(int side) const { return captionX + captionWidth + side * valueWidth; }
    std::int32_t RowY(int row) const { return headerY + (row + 1) * rowStep; }
};

PageGeometry Geometry(const presentation::LayoutMetrics& l) {
    const std::int32_t BH = l.ButtonHeight;
    const std::int32_t G = l.ButtonGap;
    PageGeometry g{};
    g.rowHeight = BH / 2;
    g.captionX = l.SettingsPanel.x + BH / 2;
    g.captionWidth = BH * 3;
    g.valueWidth = BH * 2;
    g.headerY = l.SettingsPlate.y + BH;
    g.rowStep = BH - G;
    g.footY = l.SettingsPanel.y + BH * 9 - BH - (G + G);
    g.noteWidth = BH * 7;
    g.noteX = l.ScreenWidth / 2 - g.noteWidth / 2;
    const std::int32_t rowsEnd = g.RowY(ControlsRumbleRow) + g.rowHeight;
    g.noteY = rowsEnd + (g.footY - rowsEnd) / 2 - g.rowHeight / 2;
    g.defaultsX = l.ScreenWidth / 2 - l.ButtonWidth - G / 2;
    g.backX = l.ScreenWidth / 2 + G / 2;
    return g;
}

std::string Text(const core::Game& game, std::string_view key) {
    return localisation::LookupText(game.localisation, key);
}

// A line of text in a box of width x height, transparent around it: left-aligned or centred, and drawn
// smaller, whole, when it is wider than the box.
void MakeTextCell(core::Game& game, int sprite, const std::string& text, platform::Colour colour,
                  std::int32_t width, std::int32_t height, bool centred) {
    platform::Video& video = game.platform.video;
    platform::FreeSprite(video, sprite);
    const platform::Size box = platform::MeasureText(video, RowFont, text);
    const std::int32_t pictureWidth = std::max(width, box.width);
    if (!platform::CreateSprite(video, sprite, pictureWidth, height, true)) return;
    platform::TextStyle style;
    style.colour = colour;
    const std::int32_t x = centred ? pictureWidth / 2 - box.width / 2 : 0;
    platform::DrawTextIntoSprite(video, sprite, RowFont, x, height / 2 - box.height / 2, text, style);
    if (pictureWidth > width) platform::ZoomSprite(video, sprite, width, height * width / pictureWidth);
}

const Preferences& Prefs(const core::Game& game) {
    return game.preferences;
}

int& PadStick(Preferences& p, int side) {
    return side == 0 ? p.padLeft : p.padRight;
}
int& PadFire(Preferences& p, int side) {
    return side == 0 ? p.fireLeft : p.fireRight;
}
int PadEnterButton(const Preferences& p, int side) {
    return side == 0 ? p.buttonLeft : p.buttonRight;
}

// What a cell shows: the key, the steering control or the fire button; "?" while it is being set.
std::string CellText(const core::Game& game, int side, int row) {
    const ControlsPage& page = game.controls;
    if (page.capturing == row && page.column == side) return "?";
    Preferences prefs = Prefs(game);
    if (row <= ControlsFireRow)
        return duel::KeyCaption(game.localisation,
                                prefs.keys[static_cast<std::size_t>(side)][static_cast<std::size_t>(row)]);
    if (row == ControlsPadMovesRow) {
        const int stick = PadStick(prefs, side);
        if (stick >= 0 && stick < static_cast<int>(StickKeys.size()))
            return Text(game, StickKeys[static_cast<std::size_t>(stick)]);
        return Text(game, "tControlsSTICK") + " " + std::to_string(stick + 1);
    }
    return Text(game, "tHintBUTTON") + " " + std::to_string(PadFire(prefs, side));
}

// "LEFT PILOT: FIRE" for the holder of a key.
std::string HolderText(const core::Game& game, int holder) {
    if (holder < 0) return {};
    const auto side = static_cast<std::size_t>(holder / KeyActionCount);
    const auto action = static_cast<std::size_t>(holder % KeyActionCount);
    return Text(game, SideTextKeys[side]) + ": " + Text(game, CaptionKeys[action]);
}

std::string NoteText(const core::Game& game) {
    const ControlsPage& page = game.controls;
    const std::string what =
        page.capturing >= 0 ? HolderText(game, page.column * KeyActionCount + std::min(page.capturing, 2))
                            : std::string();
    switch (page.note) {
        case ControlsNote::PressKey:
            return FillNote(Text(game, "tControlsPRESSKEY"), what, {});
        case ControlsNote::PressPad:
            return FillNote(Text(game, page.capturing == ControlsPadMovesRow ? "tControlsPRESSSTICK"
                                                                             : "tControlsPRESSBUTTON"),
                            Text(game, SideTextKeys[static_cast<std::size_t>(page.column)]), {});
        case ControlsNote::GameKey:
            return FillNote(Text(game, "tControlsGAMEKEY"), duel::KeyCaption(game.localisation, page.noteKey),
                            {});
        case ControlsNote::TakenKey:
            return FillNote(Text(game, "tControlsTAKEN"), duel::KeyCaption(game.localisation, page.noteKey),
                            HolderText(game, page.noteHolder));
        case ControlsNote::PauseButton:
            return Text(game, "tControlsPAUSEBUTTON");
        case ControlsNote::NoPad:
            return FillNote(Text(game, "tControlsNOPAD"),
                            Text(game, SideTextKeys[static_cast<std::size_t>(page.column)]), {});
        case ControlsNote::Help:
        default:
            return Text(game, "tControlsHELP");
    }
}

void Click(core::Game& game) {
    presentation::PlayEffect(game, presentation::NavigationClick);
}
void Confirm(core::Game& game) {
    presentation::PlayEffect(game, presentation::ConfirmationClick);
}

// The cells, the rumble value and the note: the labels that change while the page is shown.
void BuildChangingLabels(core::Game& game) {
    const PageGeometry g = Geometry(game.display.layout);
    for (int side = 0; side < 2; ++side) {
        for (int row = 0; row < ControlsCellRows; ++row) {
            const std::string text = CellText(game, side, row);
            for (int lit = 0; lit < 2; ++lit) {
                MakeTextCell(game, FirstCellSprite + 2 * (side * ControlsCellRows + row) + lit, text,
                             lit == 1 ? HighlightedColour : NormalColour, g.valueWidth - g.rowHeight / 4,
                             g.rowHeight, true);
            }
        }
    }
    const std::string rumble = Text(game, Prefs(game).rumble == 1 ? "tSettingsON" : "tSettingsOFF");
    for (int lit = 0; lit < 2; ++lit) {
        MakeTextCell(game, RumbleValueSprite + lit, rumble, lit == 1 ? HighlightedColour : NormalColour,
                     g.valueWidth * 2, g.rowHeight, true);
    }
    MakeTextCell(game, NoteSprite, NoteText(game), NormalColour, g.noteWidth, g.rowHeight, true);
}

// After a change of the bindings: the cells again, and the hints that name the keys.
void BindingsChanged(core::Game& game) {
    BuildChangingLabels(game);
    duel::BuildKeyHints(game);
}

void StartCapture(core::Game& game) {
    ControlsPage& page = game.controls;
    if (page.row >= ControlsPadMovesRow) {
        const int side = page.column;
        const int padCount = game.display.padCount;
        const int pad = side == 0 ? Prefs(game).gamepadLeft : Prefs(game).gamepadRight;
        const bool present =
            (side == 0 ? padCount >= 1 : padCount == 2) && platform::ExamineGamepad(game.platform.input, pad);
        if (!present) {
            page.note = ControlsNote::NoPad;
            BuildChangingLabels(game);
            return;
        }
        page.note = ControlsNote::PressPad;
    } else {
        page.note = ControlsNote::PressKey;
    }
    page.capturing = page.row;
    page.padReady = false;
    BuildChangingLabels(game);
}

void EndCapture(core::Game& game, bool changed) {
    ControlsPage& page = game.controls;
    page.capturing = -1;
    page.padReady = false;
    page.note = ControlsNote::Help;
    if (changed) {
        BindingsChanged(game);
    } else {
        BuildChangingLabels(game);
    }
}

void LeavePage(core::Game& game) {
    game.controls.capturing = -1;
    game.controls.note = ControlsNote::Help;
    presentation::BuildHelpLabels(game);  // the help page names the keys
    game.navigation.settingsIndex = ControlsEntry;
    HighlightSettings(game, ControlsEntry);
    game.loop.screenState = core::SettingsScreen;
}

void RestoreDefaults(core::Game& game) {
    Preferences& prefs = game.preferences;
    prefs.keys = DefaultKeyBindings;
    const Preferences defaults;
    prefs.padLeft = defaults.padLeft;
    prefs.padRight = defaults.padRight;
    prefs.fireLeft = defaults.fireLeft;
    prefs.fireRight = defaults.fireRight;
    prefs.rumble = defaults.rumble;
    game.controls.note = ControlsNote::Help;
    BindingsChanged(game);
}

// A key pressed while a key row is being set: Esc gives up, a game key or a key of another action is
// refused with a note, any other key becomes the action's.
void CaptureKey(core::Game& game, int key) {
    ControlsPage& page = game.controls;
    page.heldKey = key;
    if (key == KeyEscape) {
        EndCapture(game, false);
        return;
    }
    if (page.capturing > ControlsFireRow) return;  // a pad row: only Esc counts on the keyboard
    const int self = page.column * KeyActionCount + page.capturing;
    const int holder = BindingOfKey(game.preferences.keys, key);
    if (IsGameKey(key)) {
        page.note = ControlsNote::GameKey;
        page.noteKey = key;
        BuildChangingLabels(game);
    } else if (holder >= 0 && holder != self) {
        page.note = ControlsNote::TakenKey;
        page.noteKey = key;
        page.noteHolder = holder;
        BuildChangingLabels(game);
    } else if (IsBindableKey(key)) {
        game.preferences
            .keys[static_cast<std::size_t>(page.column)][static_cast<std::size_t>(page.capturing)] = key;
        Confirm(game);
        EndCapture(game, true);
    }
}

}  // namespace

std::string FillNote(std::string text, const std::string& first, const std::string& second) {
    for (const auto& [mark, value] : {std::pair<std::string_view, const std::string&>{"%1", first},
                                      std::pair<std::string_view, const std::string&>{"%2", second}}) {
        const std::size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, mark.size(), value);
    }
    return text;
}

ControlsButtonPlace SettingsControlsPlace(const core::Game& game) {
    const presentation::LayoutMetrics& l = game.display.layout;
    const presentation::ButtonSlot& ok = l.SettingsSlots[10];
    const presentation::ButtonSlot& cancel = l.SettingsSlots[11];
    const std::int32_t x = ok.x + l.ButtonWidth + l.ButtonGap;
    const std::int32_t width = l.SettingsPanel.x + l.ButtonHeight * 8 - l.ButtonGap - x;
    const std::int32_t height = width * 128 / 414;
    const std::int32_t middle = ok.y + (cancel.y + l.ButtonHeight - ok.y) / 2;
    return {x, middle - height / 2, width, height};
}

void BuildControlsLabels(core::Game& game) {
    const presentation::LayoutMetrics& l = game.display.layout;
    const PageGeometry g = Geometry(l);
    const presentation::Size plate = presentation::LabelDisplaySize(75, l);
    presentation::MakeLabelSprite(game, ControlsTitleSprite, 75, presentation::PlateFont,
                                  Text(game, "tControlsTITLE"), plate);
    const presentation::Size button{l.ButtonWidth, l.ButtonHeight};
    for (int lit = 0; lit < 2; ++lit) {
        const int base = lit == 1 ? GreenButton : RedButton;
        presentation::MakeLabelSprite(game, DefaultsSprite + lit, base, presentation::ButtonFont,
                                      Text(game, "tControlsDEFAULTS"), button);
        presentation::MakeLabelSprite(game, BackSprite + lit, base, presentation::ButtonFont,
                                      Text(game, "tControlsBACK"), button);
        const ControlsButtonPlace place = SettingsControlsPlace(game);
        presentation::MakeLabelSprite(game, SettingsControlsSprite + lit, base, presentation::ButtonFont,
                                      Text(game, "tSettingsCONTROLS"), {place.width, place.height});
    }
    for (std::size_t row = 0; row < CaptionKeys.size(); ++row) {
        for (int lit = 0; lit < 2; ++lit) {
            MakeTextCell(game, FirstCaptionSprite + 2 * static_cast<int>(row) + lit,
                         Text(game, CaptionKeys[row]), lit == 1 ? HighlightedColour : NormalColour,
                         g.captionWidth - g.rowHeight / 4, g.rowHeight, false);
        }
    }
    for (int side = 0; side < 2; ++side) {
        MakeTextCell(game, FirstHeaderSprite + side, Text(game, SideTextKeys[static_cast<std::size_t>(side)]),
                     NormalColour, g.valueWidth - g.rowHeight / 4, g.rowHeight, true);
    }
    BuildChangingLabels(game);
}

void OpenControlsPage(core::Game& game) {
    const int settingsReturn = game.controls.settingsReturn;
    game.controls = ControlsPage{};
    game.controls.settingsReturn = settingsReturn;
    BuildChangingLabels(game);
    game.loop.screenState = core::ControlsScreen;
}

void MoveOnControlsPage(core::Game& game, int dx, int dy) {
    ControlsPage& page = game.controls;
    if (page.capturing >= 0) return;
    if (page.note != ControlsNote::Help) {
        // A refusal's note goes with the next move.
        page.note = ControlsNote::Help;
        BuildChangingLabels(game);
    }
    if (dy != 0) {
        const int next = page.row + dy;
        if (next < 0 || next > ControlsFootRow) return;
        Click(game);
        page.row = next;
        return;
    }
    if (page.row == ControlsRumbleRow) {
        // Left turns it on, Right off, as the switches of the settings screen.
        const int wanted = dx < 0 ? 1 : 0;
        if (game.preferences.rumble == wanted) return;
        Click(game);
        game.preferences.rumble = wanted;
        BuildChangingLabels(game);
        return;
    }
    const int next = page.column + dx;
    if (next < 0 || next > 1) return;
    Click(game);
    page.column = next;
}

void EnterOnControlsPage(core::Game& game) {
    ControlsPage& page = game.controls;
    if (page.capturing >= 0) return;
    Confirm(game);
    if (page.row == ControlsFootRow) {
        if (page.column == 0) {
            RestoreDefaults(game);
        } else {
            LeavePage(game);
        }
    } else if (page.row == ControlsRumbleRow) {
        game.preferences.rumble = 1 - game.preferences.rumble;
        BuildChangingLabels(game);
    } else {
        StartCapture(game);
    }
}

void EscapeOnControlsPage(core::Game& game) {
    if (game.controls.capturing >= 0) {
        EndCapture(game, false);
    } else {
        LeavePage(game);
    }
}

bool ControlsPageTakesKeyboard(core::Game& game) {
    ControlsPage& page = game.controls;
    const platform::Input& input = game.platform.input;
    if (page.heldKey != 0) {
        // Until it is let go, and in the frame it is, the key a capture took acts nowhere else.
        const bool held = platform::KeyHeld(input, page.heldKey);
        const bool released = platform::KeyReleased(input, page.heldKey);
        if (!held) page.heldKey = 0;
        if ((held || released) && page.capturing < 0) return true;
    }
    if (page.capturing < 0) return false;
    for (int key = 1; key < platform::KeyCount; ++key) {
        // F2 goes on taking screenshots while a key is being set.
        if (key != KeyF2 && platform::KeyPressed(input, key) && platform::ScancodeOfKey(key) != 0) {
            CaptureKey(game, key);
            break;
        }
    }
    return true;
}

bool ControlsPageTakesPad(core::Game& game, int side, int pad) {
    ControlsPage& page = game.controls;
    if (page.capturing < 0) return false;
    if (page.capturing < ControlsPadMovesRow || page.column != side) return true;
    const platform::Input& input = game.platform.input;
    bool busy = false;
    for (int stick = 0; stick < 3; ++stick) {
        busy = busy || platform::GamepadStickX(input, pad, stick) != 0 ||
               platform::GamepadStickY(input, pad, stick) != 0;
    }
    for (int button = 1; button <= PadButtonsLooked; ++button)
        busy = busy || platform::GamepadButton(input, pad, button);
    if (!page.padReady) {
        // The press or push that chose the row has to be let go first.
        page.padReady = !busy;
        return true;
    }
    Preferences& prefs = game.preferences;
    if (page.capturing == ControlsPadMovesRow) {
        for (int stick = 0; stick < 3; ++stick) {
            if (platform::GamepadStickY(input, pad, stick) == 0) continue;
            PadStick(prefs, side) = stick;
            Confirm(game);
            // The push that chose the control does not go on to move the cursor.
            game.navigation.pads[static_cast<std::size_t>(side)].padRepeatCountdown =
                game.navigation.pads[static_cast<std::size_t>(side)].padRepeatDelay;
            EndCapture(game, true);
            return true;
        }
        return true;
    }
    for (int button = 1; button <= PadButtonsLooked; ++button) {
        if (!platform::GamepadButton(input, pad, button)) continue;
        if (button == PadEnterButton(prefs, side)) {
            page.note = ControlsNote::PauseButton;
            page.padReady = false;
            BuildChangingLabels(game);
            return true;
        }
        PadFire(prefs, side) = button;
        Confirm(game);
        // Its press is used up: it neither confirms nor steps anything once the page has it back.
        game.computer.fireButtonArmed[static_cast<std::size_t>(side)] = 0;
        EndCapture(game, true);
        return true;
    }
    return true;
}

void DrawSettingsControlsButton(core::Game& game) {
    const ControlsButtonPlace place = SettingsControlsPlace(game);
    const bool lit = game.navigation.settingsIndex == ControlsEntry;
    platform::DrawSpriteOpaque(game.platform.video, SettingsControlsSprite + (lit ? 1 : 0), place.x, place.y);
}

void DrawControlsPage(core::Game& game) {
    platform::Video& video = game.platform.video;
    const presentation::LayoutMetrics& l = game.display.layout;
    const PageGeometry g = Geometry(l);
    const ControlsPage& page = game.controls;
    platform::DrawSpriteTransparent(video, PanelSprite, l.SettingsPanel.x, l.SettingsPanel.y);
    platform::DrawSpriteTransparent(video, ControlsTitleSprite, l.SettingsPlate.x, l.SettingsPlate.y);
    for (int side = 0; side < 2; ++side) {
        platform::DrawSpriteTransparent(video, FirstHeaderSprite + side, g.ValueX(side), g.headerY);
    }
    for (int row = 0; row < static_cast<int>(CaptionKeys.size()); ++row) {
        const bool lit = row == page.row;
        platform::DrawSpriteTransparent(video, FirstCaptionSprite + 2 * row + (lit ? 1 : 0), g.captionX,
                                        g.RowY(row));
        if (row == ControlsRumbleRow) {
            platform::DrawSpriteTransparent(video, RumbleValueSprite + (lit ? 1 : 0), g.ValueX(0),
                                            g.RowY(row));
            continue;
        }
        for (int side = 0; side < 2; ++side) {
            const int sprite =
                FirstCellSprite + 2 * (side * ControlsCellRows + row) + (lit && page.column == side ? 1 : 0);
            const std::int32_t height = platform::SpriteHeight(video, sprite);
            platform::DrawSpriteTransparent(video, sprite, g.ValueX(side),
                                            g.RowY(row) + (g.rowHeight - height) / 2);
        }
    }
    const std::int32_t noteWidth = platform::SpriteWidth(video, NoteSprite);
    const std::int32_t noteHeight = platform::SpriteHeight(video, NoteSprite);
    platform::DrawSpriteTransparent(video, NoteSprite, l.ScreenWidth / 2 - noteWidth / 2,
                                    g.noteY + (g.rowHeight - noteHeight) / 2);
    const bool foot = page.row == ControlsFootRow;
    platform::DrawSpriteOpaque(video, DefaultsSprite + (foot && page.column == 0 ? 1 : 0), g.defaultsX,
                               g.footY);
    platform::DrawSpriteOpaque(video, BackSprite + (foot && page.column == 1 ? 1 : 0), g.backX, g.footY);
}

}  // namespace settings
