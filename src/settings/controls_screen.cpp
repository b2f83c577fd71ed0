// The controls page: its labels, its geometry, moves and Enter, and the capture of a new key, button or
// stick.
#include "settings/controls_screen.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "presentation/labels.h"
#include "presentation/music.h"
#include "settings/key_names.h"
#include "settings/settings_screen.h"

namespace settings {

namespace {

// Runs the page where both sides' keys, sticks and fire buttons and the rumble switch are set. The
// work goes through a ControlsScreen; though it is passed const, its page and preferences are
// written through it. Moves change the chosen row and column, Enter acts on them and may start a
// capture, and from then on ControlsPageTakesKeyboard and ControlsPageTakesPad read the raw input
// until the capture ends. Texts are drawn into numbered sprites beforehand, so a changed value
// needs its labels rebuilt, while drawing just places them. BuildControlsLabels has to run before
// the first draw.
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
// The ranges must not run into each other. Six captions in two colours fill 2010 to 2021; the last
// cell, side 1 and row 4, highlighted, is 2030 + 2 × (5 + 4) + 1 = 2049, right below the rumble
// value.
constexpr int FirstCaptionSprite = 2010;  // + 2 × row
constexpr int FirstCellSprite = 2030;     // + 2 × (side × 5 + row)
constexpr int RumbleValueSprite = 2050;
constexpr int FirstHeaderSprite = 2060;  // + side
constexpr int NoteSprite = 2070;

// In the order of the page's rows. The first three are also the names of the key actions, which
// HolderText looks up by action number, so the key rows have to stay in front and in the order of
// Preferences::keys.
constexpr std::array<std::string_view, 6> CaptionKeys = {"tControlsUP",      "tControlsDOWN",
                                                         "tControlsFIRE",    "tControlsPADMOVES",
                                                         "tControlsPADFIRE", "tControlsRUMBLE"};
// The index is the stick number that is stored in the preferences and passed to the platform's
// stick functions.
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

    // The columns touch; the space seen between them comes from making the cell pictures a little
    // narrower than valueWidth.
    std::int32_t ValueX(int side) const { return captionX + captionWidth + side * valueWidth; }
    // The + 1 leaves the first step to the headers, so row 0 stands one rowStep below headerY.
    std::int32_t RowY(int row) const { return headerY + (row + 1) * rowStep; }
};

// Derives the whole page from the layout's button size, so it scales with the screen. With
// ButtonHeight 64 and ButtonGap 8 a row is 32 high and comes every 56, the caption column is 192
// wide and a value column 128.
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
    // Centres the note between the last row and the foot buttons. If the rows end at 448 and the
    // foot starts at 496, the note's 32 high box starts at 448 + 24 - 16 = 456.
    g.noteY = rowsEnd + (g.footY - rowsEnd) / 2 - g.rowHeight / 2;
    // The two foot buttons stand on either side of the screen's middle with one gap between them:
    // at width 640, button width 200 and gap 8, Defaults covers 116 to 316 and Back starts at 324.
    g.defaultsX = l.ScreenWidth / 2 - l.ButtonWidth - G / 2;
    g.backX = l.ScreenWidth / 2 + G / 2;
    return g;
}

std::string Text(const ControlsScreen& screen, std::string_view key) {
    return localisation::LookupText(screen.localisation, key);
}

// A line of text in a box of width x height, transparent around it: left-aligned or centred, and drawn
// smaller, whole, when it is wider than the box.
void MakeTextCell(const ControlsScreen& screen, int sprite, const std::string& text, platform::Colour colour,
                  std::int32_t width, std::int32_t height, bool centred) {
    platform::Video& video = screen.video;
    // The same sprite numbers are used again at each rebuild, so the old picture is released
    // first.
    platform::FreeSprite(video, sprite);
    const platform::Size box = platform::MeasureText(video, RowFont, text);
    // The picture is made as wide as the text needs, so nothing is cut off before the shrinking
    // below.
    const std::int32_t pictureWidth = std::max(width, box.width);
    if (!platform::CreateSprite(video, sprite, pictureWidth, height, true)) return;
    platform::TextStyle style;
    style.colour = colour;
    const std::int32_t x = centred ? pictureWidth / 2 - box.width / 2 : 0;
    platform::DrawTextIntoSprite(video, sprite, RowFont, x, height / 2 - box.height / 2, text, style);
    // Shrinks height and width alike to keep the letters' shape: a text 200 wide for a 100 × 32
    // box is drawn at 200 × 32 and becomes 100 × 16. A sprite can therefore be lower than its row,
    // which DrawControlsPage evens out for the cells and the note.
    if (pictureWidth > width) platform::ZoomSprite(video, sprite, width, height * width / pictureWidth);
}

const Preferences& Prefs(const ControlsScreen& screen) {
    return screen.preferences;
}

// Returns a reference into the given preferences, so assigning to the result changes the setting
// itself. PadFire does the same.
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
std::string CellText(const ControlsScreen& screen, int side, int row) {
    const ControlsPage& page = screen.page;
    if (page.capturing == row && page.column == side) return "?";
    // A copy, because PadStick and PadFire take preferences they could change and Prefs gives a
    // const view.
    Preferences prefs = Prefs(screen);
    if (row <= ControlsFireRow)
        return KeyCaption(screen.localisation,
                          prefs.keys[static_cast<std::size_t>(side)][static_cast<std::size_t>(row)]);
    if (row == ControlsPadMovesRow) {
        const int stick = PadStick(prefs, side);
        // Sticks beyond the named three are shown by number counted from 1, so stick 3 reads as
        // number 4.
        if (stick >= 0 && stick < static_cast<int>(StickKeys.size()))
            return Text(screen, StickKeys[static_cast<std::size_t>(stick)]);
        return Text(screen, "tControlsSTICK") + " " + std::to_string(stick + 1);
    }
    return Text(screen, "tHintBUTTON") + " " + std::to_string(PadFire(prefs, side));
}

// "LEFT PILOT: FIRE" for the holder of a key.
std::string HolderText(const ControlsScreen& screen, int holder) {
    if (holder < 0) return {};
    // A holder packs side and action into one number, side × KeyActionCount + action, as
    // CaptureKey does for its own cell. With three actions, 5 is side 1, action 2: the right
    // side's fire key. A negative number means nobody holds the key.
    const auto side = static_cast<std::size_t>(holder / KeyActionCount);
    const auto action = static_cast<std::size_t>(holder % KeyActionCount);
    return Text(screen, SideTextKeys[side]) + ": " + Text(screen, CaptionKeys[action]);
}

std::string NoteText(const ControlsScreen& screen) {
    const ControlsPage& page = screen.page;
    // Used by the PressKey note alone, but worked out for any capture. The clamp keeps pad rows
    // within the three key actions: row 3 on the right side would otherwise give 3 + 3 = 6, and 6
    // / 3 = 2 lies past the end of SideTextKeys.
    const std::string what =
        page.capturing >= 0 ? HolderText(screen, page.column * KeyActionCount + std::min(page.capturing, 2))
                            : std::string();
    switch (page.note) {
        case ControlsNote::PressKey:
            return FillNote(Text(screen, "tControlsPRESSKEY"), what, {});
        case ControlsNote::PressPad:
            return FillNote(Text(screen, page.capturing == ControlsPadMovesRow ? "tControlsPRESSSTICK"
                                                                               : "tControlsPRESSBUTTON"),
                            Text(screen, SideTextKeys[static_cast<std::size_t>(page.column)]), {});
        case ControlsNote::GameKey:
            return FillNote(Text(screen, "tControlsGAMEKEY"), KeyCaption(screen.localisation, page.noteKey),
                            {});
        case ControlsNote::TakenKey:
            return FillNote(Text(screen, "tControlsTAKEN"), KeyCaption(screen.localisation, page.noteKey),
                            HolderText(screen, page.noteHolder));
        case ControlsNote::PauseButton:
            return Text(screen, "tControlsPAUSEBUTTON");
        case ControlsNote::NoPad:
            return FillNote(Text(screen, "tControlsNOPAD"),
                            Text(screen, SideTextKeys[static_cast<std::size_t>(page.column)]), {});
        case ControlsNote::Help:
        default:
            return Text(screen, "tControlsHELP");
    }
}

void Click(const ControlsScreen& screen) {
    presentation::PlayEffect(screen.audio, screen.soundEffectsOn, presentation::NavigationClick);
}
void Confirm(const ControlsScreen& screen) {
    presentation::PlayEffect(screen.audio, screen.soundEffectsOn, presentation::ConfirmationClick);
}

// The cells, the rumble value and the note: the labels that change while the page is shown.
void BuildChangingLabels(const ControlsScreen& screen) {
    const PageGeometry g = Geometry(screen.layout);
    for (int side = 0; side < 2; ++side) {
        for (int row = 0; row < ControlsCellRows; ++row) {
            const std::string text = CellText(screen, side, row);
            // Both colours are made at once, so moving the highlight needs no rebuilding: drawing
            // picks the other sprite.
            for (int lit = 0; lit < 2; ++lit) {
                MakeTextCell(screen, FirstCellSprite + 2 * (side * ControlsCellRows + row) + lit, text,
                             lit == 1 ? HighlightedColour : NormalColour, g.valueWidth - g.rowHeight / 4,
                             g.rowHeight, true);
            }
        }
    }
    const std::string rumble = Text(screen, Prefs(screen).rumble == 1 ? "tSettingsON" : "tSettingsOFF");
    for (int lit = 0; lit < 2; ++lit) {
        MakeTextCell(screen, RumbleValueSprite + lit, rumble, lit == 1 ? HighlightedColour : NormalColour,
                     g.valueWidth * 2, g.rowHeight, true);
    }
    MakeTextCell(screen, NoteSprite, NoteText(screen), NormalColour, g.noteWidth, g.rowHeight, true);
}

// After a change of the bindings: the cells again; the hints that name the keys are left to the caller.
void BindingsChanged(const ControlsScreen& screen) {
    BuildChangingLabels(screen);
    // Switching rumble by a move or Enter does not set this flag, since no key or button text
    // depends on it.
    screen.page.bindingsChanged = true;
}

void StartCapture(const ControlsScreen& screen) {
    ControlsPage& page = screen.page;
    if (page.row >= ControlsPadMovesRow) {
        const int side = page.column;
        const int padCount = screen.padCount;
        const int pad = side == 0 ? Prefs(screen).gamepadLeft : Prefs(screen).gamepadRight;
        // The left side needs at least one pad, the right side exactly two; with one pad
        // connected, the right side's pad rows answer with the NoPad note. The side's chosen
        // gamepad must also pass ExamineGamepad.
        const bool present =
            (side == 0 ? padCount >= 1 : padCount == 2) && platform::ExamineGamepad(screen.input, pad);
        if (!present) {
            // capturing stays -1 here, so the page goes on as before and the next move clears the
            // note.
            page.note = ControlsNote::NoPad;
            BuildChangingLabels(screen);
            return;
        }
        page.note = ControlsNote::PressPad;
    } else {
        page.note = ControlsNote::PressKey;
    }
    // From here the two Takes functions own the input. padReady starts false so that a pad button
    // still down from choosing the row is not taken as the new setting.
    page.capturing = page.row;
    page.padReady = false;
    BuildChangingLabels(screen);
}

void EndCapture(const ControlsScreen& screen, bool changed) {
    ControlsPage& page = screen.page;
    // The state is reset before the labels are rebuilt, because CellText and NoteText read it; in
    // the other order the cell would keep its "?" and the note its prompt.
    page.capturing = -1;
    page.padReady = false;
    page.note = ControlsNote::Help;
    if (changed) {
        BindingsChanged(screen);
    } else {
        BuildChangingLabels(screen);
    }
}

// Leaving: the caller goes back to the settings screen.
ControlsOutcome LeavePage(const ControlsScreen& screen) {
    // No labels are rebuilt on the way out; OpenControlsPage does that when the page is shown
    // again.
    screen.page.capturing = -1;
    screen.page.note = ControlsNote::Help;
    return ControlsOutcome::Leave;
}

void RestoreDefaults(const ControlsScreen& screen) {
    Preferences& prefs = screen.preferences;
    // Resets just what this page edits. The other preferences, among them which gamepad belongs to
    // which side, keep their values.
    prefs.keys = DefaultKeyBindings;
    const Preferences defaults;
    prefs.padLeft = defaults.padLeft;
    prefs.padRight = defaults.padRight;
    prefs.fireLeft = defaults.fireLeft;
    prefs.fireRight = defaults.fireRight;
    prefs.rumble = defaults.rumble;
    screen.page.note = ControlsNote::Help;
    BindingsChanged(screen);
}

// A key pressed while a key row is being set: Esc gives up, a game key or a key of another action is
// refused with a note, any other key becomes the action's.
void CaptureKey(const ControlsScreen& screen, int key) {
    ControlsPage& page = screen.page;
    // Remembered for refused keys and Esc as well, so that ControlsPageTakesKeyboard can hold the
    // key back until it is released. Without it, the Esc that gives up a capture could go on to
    // leave the page.
    page.heldKey = key;
    if (key == KeyEscape) {
        EndCapture(screen, false);
        return;
    }
    if (page.capturing > ControlsFireRow) return;  // a pad row: only Esc counts on the keyboard
    const int self = page.column * KeyActionCount + page.capturing;
    const int holder = BindingOfKey(screen.preferences.keys, key);
    // A refusal leaves capturing as it is, so the player can try another key at once. Pressing the
    // key the action already has is no conflict: holder equals self, and the capture ends with the
    // same binding. A key that fits none of the branches is ignored and the capture goes on.
    if (IsGameKey(key)) {
        page.note = ControlsNote::GameKey;
        page.noteKey = key;
        BuildChangingLabels(screen);
    } else if (holder >= 0 && holder != self) {
        page.note = ControlsNote::TakenKey;
        page.noteKey = key;
        page.noteHolder = holder;
        BuildChangingLabels(screen);
    } else if (IsBindableKey(key)) {
        screen.preferences
            .keys[static_cast<std::size_t>(page.column)][static_cast<std::size_t>(page.capturing)] = key;
        Confirm(screen);
        EndCapture(screen, true);
    }
}

}  // namespace

// Replaces the first %1 and the first %2, and leaves a text without a mark as it is. "%1: %2" with
// "W" and "LEFT: UP" gives "W: LEFT: UP"; an empty value simply removes its mark.
std::string FillNote(std::string text, const std::string& first, const std::string& second) {
    for (const auto& [mark, value] : {std::pair<std::string_view, const std::string&>{"%1", first},
                                      std::pair<std::string_view, const std::string&>{"%2", second}}) {
        const std::size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, mark.size(), value);
    }
    return text;
}

// Fits the button between the OK button and the panel's right edge, taken as eight button heights
// from its left, less one gap. The height follows the width at 128 to 414, so 207 wide gives 64
// high. It is centred on the span from OK's top to Cancel's bottom: with OK at 100, Cancel at 180
// and ButtonHeight 64 the middle is 172, and the button starts at 140.
ControlsButtonPlace SettingsControlsPlace(const presentation::LayoutMetrics& l) {
    const presentation::ButtonSlot& ok = l.SettingsSlots[10];
    const presentation::ButtonSlot& cancel = l.SettingsSlots[11];
    const std::int32_t x = ok.x + l.ButtonWidth + l.ButtonGap;
    const std::int32_t width = l.SettingsPanel.x + l.ButtonHeight * 8 - l.ButtonGap - x;
    const std::int32_t height = width * 128 / 414;
    const std::int32_t middle = ok.y + (cancel.y + l.ButtonHeight - ok.y) / 2;
    return {x, middle - height / 2, width, height};
}

// Captions, headers, title and buttons are made here and nowhere else on the page, so a new
// language or layout needs this call again; BuildChangingLabels would not refresh them.
void BuildControlsLabels(const ControlsScreen& screen) {
    const presentation::LayoutMetrics& l = screen.layout;
    const PageGeometry g = Geometry(l);
    const presentation::Size plate = presentation::LabelDisplaySize(75, l);
    presentation::MakeLabelSprite(screen.video, ControlsTitleSprite, 75, presentation::PlateFont,
                                  Text(screen, "tControlsTITLE"), plate);
    const presentation::Size button{l.ButtonWidth, l.ButtonHeight};
    for (int lit = 0; lit < 2; ++lit) {
        const int base = lit == 1 ? GreenButton : RedButton;
        presentation::MakeLabelSprite(screen.video, DefaultsSprite + lit, base, presentation::ButtonFont,
                                      Text(screen, "tControlsDEFAULTS"), button);
        presentation::MakeLabelSprite(screen.video, BackSprite + lit, base, presentation::ButtonFont,
                                      Text(screen, "tControlsBACK"), button);
        // This button belongs to the settings screen, so DrawSettingsControlsButton also relies on
        // this function having run.
        const ControlsButtonPlace place = SettingsControlsPlace(screen.layout);
        presentation::MakeLabelSprite(screen.video, SettingsControlsSprite + lit, base,
                                      presentation::ButtonFont, Text(screen, "tSettingsCONTROLS"),
                                      {place.width, place.height});
    }
    for (std::size_t row = 0; row < CaptionKeys.size(); ++row) {
        for (int lit = 0; lit < 2; ++lit) {
            MakeTextCell(screen, FirstCaptionSprite + 2 * static_cast<int>(row) + lit,
                         Text(screen, CaptionKeys[row]), lit == 1 ? HighlightedColour : NormalColour,
                         g.captionWidth - g.rowHeight / 4, g.rowHeight, false);
        }
    }
    for (int side = 0; side < 2; ++side) {
        MakeTextCell(screen, FirstHeaderSprite + side,
                     Text(screen, SideTextKeys[static_cast<std::size_t>(side)]), NormalColour,
                     g.valueWidth - g.rowHeight / 4, g.rowHeight, true);
    }
    BuildChangingLabels(screen);
}

void OpenControlsPage(const ControlsScreen& screen) {
    // Carried over the reset, which puts the rest of the page state, a held key included, back to
    // its defaults.
    const int settingsReturn = screen.page.settingsReturn;
    screen.page = ControlsPage{};
    screen.page.settingsReturn = settingsReturn;
    BuildChangingLabels(screen);
}

// Expects a step in one direction: dy wins when both are given, and on the rumble row a dx of 0
// would count as Right. The ends do not wrap round, and a move that leads nowhere makes no sound.
// The column is kept while passing the rumble row.
void MoveOnControlsPage(const ControlsScreen& screen, int dx, int dy) {
    ControlsPage& page = screen.page;
    if (page.capturing >= 0) return;
    if (page.note != ControlsNote::Help) {
        // A refusal's note goes with the next move.
        page.note = ControlsNote::Help;
        BuildChangingLabels(screen);
    }
    if (dy != 0) {
        const int next = page.row + dy;
        if (next < 0 || next > ControlsFootRow) return;
        Click(screen);
        page.row = next;
        return;
    }
    if (page.row == ControlsRumbleRow) {
        // Left turns it on, Right off, as the switches of the settings screen.
        const int wanted = dx < 0 ? 1 : 0;
        if (screen.preferences.rumble == wanted) return;
        Click(screen);
        screen.preferences.rumble = wanted;
        BuildChangingLabels(screen);
        return;
    }
    const int next = page.column + dx;
    if (next < 0 || next > 1) return;
    Click(screen);
    page.column = next;
}

ControlsOutcome EnterOnControlsPage(const ControlsScreen& screen) {
    ControlsPage& page = screen.page;
    // During a capture the press belongs to the Takes functions, so Enter must not start a second
    // one.
    if (page.capturing >= 0) return ControlsOutcome::Stay;
    Confirm(screen);
    if (page.row == ControlsFootRow) {
        if (page.column == 0) {
            RestoreDefaults(screen);
        } else {
            return LeavePage(screen);
        }
    } else if (page.row == ControlsRumbleRow) {
        // Flips between 0 and 1, so the stored value has to be one of the two.
        screen.preferences.rumble = 1 - screen.preferences.rumble;
        BuildChangingLabels(screen);
    } else {
        StartCapture(screen);
    }
    return ControlsOutcome::Stay;
}

// Goes back one level at a time: a running capture is given up first, and the next Esc leaves the
// page.
ControlsOutcome EscapeOnControlsPage(const ControlsScreen& screen) {
    if (screen.page.capturing < 0) return LeavePage(screen);
    EndCapture(screen, false);
    return ControlsOutcome::Stay;
}

// True means that the keyboard is taken for this frame and the caller should not act on it. Meant
// to be asked before the keys are used for moves, Enter or Esc.
bool ControlsPageTakesKeyboard(const ControlsScreen& screen) {
    ControlsPage& page = screen.page;
    const platform::Input& input = screen.input;
    if (page.heldKey != 0) {
        // Until it is let go, and in the frame it is, the key a capture took acts nowhere else.
        const bool held = platform::KeyHeld(input, page.heldKey);
        const bool released = platform::KeyReleased(input, page.heldKey);
        if (!held) page.heldKey = 0;
        // While a capture is still running, after a refusal, a held key must not block the search
        // below, or the next key would go unnoticed until the first was released.
        if ((held || released) && page.capturing < 0) return true;
    }
    if (page.capturing < 0) return false;
    for (int key = 1; key < platform::KeyCount; ++key) {
        // F2 goes on taking screenshots while a key is being set.
        if (key != KeyF2 && platform::KeyPressed(input, key) && platform::ScancodeOfKey(key) != 0) {
            CaptureKey(screen, key);
            // One key a frame, the lowest number first. CaptureKey may have ended the capture, and
            // a second key would then index the bindings with a row of -1.
            break;
        }
    }
    return true;
}

// True means that this pad's input is taken for the frame. During a capture that covers the other
// side's pad and key rows too, so no pad can move the highlight meanwhile.
bool ControlsPageTakesPad(const ControlsScreen& screen, int side, int pad) {
    ControlsPage& page = screen.page;
    if (page.capturing < 0) return false;
    if (page.capturing < ControlsPadMovesRow || page.column != side) return true;
    const platform::Input& input = screen.input;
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
    Preferences& prefs = screen.preferences;
    if (page.capturing == ControlsPadMovesRow) {
        for (int stick = 0; stick < 3; ++stick) {
            // Only an up or down push chooses a stick; sideways movement and buttons are passed
            // over. If several are pushed, the lowest number wins.
            if (platform::GamepadStickY(input, pad, stick) == 0) continue;
            PadStick(prefs, side) = stick;
            Confirm(screen);
            EndCapture(screen, true);
            return true;
        }
        return true;
    }
    for (int button = 1; button <= PadButtonsLooked; ++button) {
        if (!platform::GamepadButton(input, pad, button)) continue;
        if (button == PadEnterButton(prefs, side)) {
            page.note = ControlsNote::PauseButton;
            // Asks for a release before the next try. Otherwise the refused button, still down,
            // would set the note and rebuild the labels again in each frame.
            page.padReady = false;
            BuildChangingLabels(screen);
            return true;
        }
        PadFire(prefs, side) = button;
        Confirm(screen);
        EndCapture(screen, true);
        return true;
    }
    return true;
}

void DrawSettingsControlsButton(platform::Video& video, const presentation::LayoutMetrics& layout,
                                int settingsIndex) {
    // The same calculation gave the label its size in BuildControlsLabels, so picture and place
    // agree.
    const ControlsButtonPlace place = SettingsControlsPlace(layout);
    const bool lit = settingsIndex == ControlsEntry;
    platform::DrawSpriteOpaque(video, SettingsControlsSprite + (lit ? 1 : 0), place.x, place.y);
}

// Shows the sprites as they were last built and changes nothing; whoever changes the page or the
// preferences has to rebuild the labels first. The panel is drawn first because the rest lies on
// top of it.
void DrawControlsPage(const ControlsScreen& screen) {
    platform::Video& video = screen.video;
    const presentation::LayoutMetrics& l = screen.layout;
    const PageGeometry g = Geometry(l);
    const ControlsPage& page = screen.page;
    platform::DrawSpriteTransparent(video, PanelSprite, l.SettingsPanel.x, l.SettingsPanel.y);
    platform::DrawSpriteTransparent(video, ControlsTitleSprite, l.SettingsPlate.x, l.SettingsPlate.y);
    for (int side = 0; side < 2; ++side) {
        platform::DrawSpriteTransparent(video, FirstHeaderSprite + side, g.ValueX(side), g.headerY);
    }
    for (int row = 0; row < static_cast<int>(CaptionKeys.size()); ++row) {
        const bool lit = row == page.row;
        platform::DrawSpriteTransparent(video, FirstCaptionSprite + 2 * row + (lit ? 1 : 0), g.captionX,
                                        g.RowY(row));
        // One value for both sides: its picture is two columns wide, so it starts at the left
        // column and the row has no cells.
        if (row == ControlsRumbleRow) {
            platform::DrawSpriteTransparent(video, RumbleValueSprite + (lit ? 1 : 0), g.ValueX(0),
                                            g.RowY(row));
            continue;
        }
        for (int side = 0; side < 2; ++side) {
            const int sprite =
                FirstCellSprite + 2 * (side * ControlsCellRows + row) + (lit && page.column == side ? 1 : 0);
            // Asked from the sprite, since a long text was shrunk: a cell 16 high in a 32 high row
            // is drawn 8 lower to stay in the middle.
            const std::int32_t height = platform::SpriteHeight(video, sprite);
            platform::DrawSpriteTransparent(video, sprite, g.ValueX(side),
                                            g.RowY(row) + (g.rowHeight - height) / 2);
        }
    }
    const std::int32_t noteWidth = platform::SpriteWidth(video, NoteSprite);
    const std::int32_t noteHeight = platform::SpriteHeight(video, NoteSprite);
    platform::DrawSpriteTransparent(video, NoteSprite, l.ScreenWidth / 2 - noteWidth / 2,
                                    g.noteY + (g.rowHeight - noteHeight) / 2);
    // The foot row lies past the captions, so no caption is lit while one of these buttons is; the
    // column tells which one.
    const bool foot = page.row == ControlsFootRow;
    platform::DrawSpriteOpaque(video, DefaultsSprite + (foot && page.column == 0 ? 1 : 0), g.defaultsX,
                               g.footY);
    platform::DrawSpriteOpaque(video, BackSprite + (foot && page.column == 1 ? 1 : 0), g.backX, g.footY);
}

}  // namespace settings
