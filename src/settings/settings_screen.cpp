// The settings screen: labels, slots, moves and the apply of the working copy.
#include "settings/settings_screen.h"

#include <array>
#include <string_view>

#include "platform/system.h"
#include "presentation/display_modes.h"
#include "presentation/formatted_text.h"
#include "presentation/labels.h"
#include "presentation/music.h"
#include "settings/controls_screen.h"

namespace settings {

namespace {

using presentation::FontId;
using presentation::LabelEntry;

// Renders the settings screen's texts into numbered sprites and steers a highlight and a working
// copy of the settings over them. PrepareSettingsScreen fills the working copy from the
// preferences; MoveInSettings then hands each direction to MoveHighlight or ChangeRow, and after a
// change HighlightSettings points the layout's slots at the sprites that match the new state. The
// working copy, the highlighted entry and the language cursor are reached through the screen
// record, which is passed as const although these are changed through it. BuildSettingsLabels
// makes the sprites those slots refer to.
constexpr FontId RowFont = 4;
constexpr platform::Colour NormalColour{255, 255, 255, 255};
constexpr platform::Colour HighlightedColour{96, 168, 62, 255};
constexpr platform::Colour DimmedColour{60, 60, 60, 255};

// OK and CANCEL each have two sprites, the plain one and, one number further, the one
// HighlightSettings selects while the entry is lit.
constexpr std::array<LabelEntry, 5> Buttons = {{
    {SettingsTitleSprite, "tSettingsTITLE", {}, presentation::PlateFont, 75},
    {OkSprite, "tSettingsOK", {}, presentation::ButtonFont, 60},
    {OkSprite + 1, "tSettingsOK", {}, presentation::ButtonFont, 59},
    {CancelSprite, "tSettingsCANCEL", {}, presentation::ButtonFont, 60},
    {CancelSprite + 1, "tSettingsCANCEL", {}, presentation::ButtonFont, 59},
}};

enum class Align { Left, Right };

// One row sprite: the text of `key` in a colour, left-aligned (a caption) or right-aligned (a value).
struct RowLabel {
    int sprite;
    std::string_view key;
    platform::Colour colour;
    Align align;
};

// A lit sprite is numbered HighlightOffset above its plain one (96 and 106, 101 and 111), and
// HighlightSettings relies on that. Language names and resolutions are not listed here because
// their sprites come from LanguageLabel and ResolutionLabel.
constexpr std::array<RowLabel, 21> Rows = {{
    {96, "tSettingsLANGUAGE", NormalColour, Align::Left},
    {106, "tSettingsLANGUAGE", HighlightedColour, Align::Left},
    {97, "tSettingsMUSIC", NormalColour, Align::Left},
    {107, "tSettingsMUSIC", HighlightedColour, Align::Left},
    {98, "tSettingsSOUNDFX", NormalColour, Align::Left},
    {108, "tSettingsSOUNDFX", HighlightedColour, Align::Left},
    {99, "tSettingsSCREENMODE", NormalColour, Align::Left},
    {109, "tSettingsSCREENMODE", HighlightedColour, Align::Left},
    {100, "tSettingsRESOLUTION", NormalColour, Align::Left},
    {110, "tSettingsRESOLUTION", HighlightedColour, Align::Left},
    {116, "tSettingsRESOLUTION", DimmedColour, Align::Left},
    {101, "tSettingsON", NormalColour, Align::Right},
    {111, "tSettingsON", HighlightedColour, Align::Right},
    {102, "tSettingsOFF", NormalColour, Align::Right},
    {112, "tSettingsOFF", HighlightedColour, Align::Right},
    {104, "tSettingsFULLSCREEN", NormalColour, Align::Right},
    {114, "tSettingsFULLSCREEN", HighlightedColour, Align::Right},
    {103, "TSettingsWINDOWED", NormalColour, Align::Right},
    {113, "TSettingsWINDOWED", HighlightedColour, Align::Right},
    {105, "tSettingsBORDERLESS", NormalColour, Align::Right},
    {115, "tSettingsBORDERLESS", HighlightedColour, Align::Right},
}};

// Indexed by the variant given to ResolutionLabel: 0 normal, 1 highlighted, 2 dimmed. A change of
// order here would show the wrong colour in the slots.
constexpr std::array<platform::Colour, 3> ResolutionColours = {NormalColour, HighlightedColour, DimmedColour};

// Normal and highlighted sprites of the value of each switch and screen mode.
constexpr int OnSprite = 101;
constexpr int OffSprite = 102;
// Indexed by the working copy's gameScreen, so the order is that of the modes and not of the
// sprite numbers: mode 1 shows sprite 103, or 113 while its row is lit.
constexpr std::array<int, 3> ScreenModeSprites = {104, 103, 105};  // full screen, window, borderless
// Has to match the spacing of the pairs in Rows, for captions and values alike.
constexpr int HighlightOffset = 10;

// The caption slot of each row; its value slot follows it.
constexpr std::array<int, 5> CaptionSprites = {96, 97, 98, 99, 100};
// Stands outside the pairs, since the resolution row has a third look for the time it cannot be
// chosen.
constexpr int DimmedResolutionCaption = 116;

// A row sprite made at its display size: the panel colour, the text in `colour` in the row font.
void MakeRowSprite(const SettingsScreen& screen, int sprite, std::string_view text, platform::Colour colour,
                   Align align) {
    platform::Video& video = screen.video;
    const presentation::LayoutMetrics& layout = screen.layout;
    const std::int32_t width = layout.ButtonWidth;
    const std::int32_t height = layout.ButtonHeight / 2;
    // The sprite number is used again on each rebuild, so the former sprite is released before a
    // new one is created. If creation or filling fails, no text is drawn.
    platform::FreeSprite(video, sprite);
    if (!platform::CreateSprite(video, sprite, width, height, false)) return;
    if (!platform::FillSpriteBox(video, sprite, {0, 0, width, height}, presentation::PanelColour)) return;
    const platform::Size box = platform::MeasureText(video, RowFont, text);
    platform::TextStyle style;
    style.colour = colour;
    style.transparentBackground = false;
    // The text is drawn with an opaque background of the same colour as the filled panel, so its
    // box does not stand out and the edges of the letters blend into the panel.
    style.background = presentation::PanelColour;
    style.alphaBlend = true;
    // A value ends at the sprite's right edge: with a width of 200 and a text 50 wide it starts at
    // 150.
    const std::int32_t x = align == Align::Left ? 0 : width - box.width;
    // The sprite is half a button high, so a quarter of the button height is its middle, and half
    // the text height is taken off to centre the line.
    platform::DrawTextIntoSprite(video, sprite, RowFont, x, layout.ButtonHeight / 4 - box.height / 2, text,
                                 style);
}

int LanguageCount(const SettingsScreen& screen) {
    return static_cast<int>(screen.localisation.languageList.size());
}

// Needs a position inside the language list, which both callers check first. From
// MaxLanguageLabels on, LanguageLabel gives the same pair for every position, so each call there
// overwrites the name made before.
void MakeLanguageLabels(const SettingsScreen& screen, int position) {
    const auto& entry = screen.localisation.languageList[static_cast<std::size_t>(position)];
    const std::string name = UpperCase(entry.name);
    MakeRowSprite(screen, LanguageLabel(position, false), name, NormalColour, Align::Right);
    MakeRowSprite(screen, LanguageLabel(position, true), name, HighlightedColour, Align::Right);
}

// The shared pair past the labels made in advance takes the name of the entry under the cursor.
void LabelLanguageUnderCursor(const SettingsScreen& screen) {
    const int cursor = screen.localisation.languageListCursor;
    if (cursor >= MaxLanguageLabels && cursor < LanguageCount(screen)) MakeLanguageLabels(screen, cursor);
}

// Decides both whether MoveHighlight may stop on the resolution row and whether HighlightSettings
// shows that row dimmed, so the two agree.
bool WindowPending(const SettingsScreen& screen) {
    return screen.pending.gameScreen == presentation::WindowedMode;
}

// Called only once a move has been accepted, so a key press that changes nothing stays silent.
void Click(const SettingsScreen& screen) {
    presentation::PlayEffect(screen.audio, screen.soundEffectsOn, presentation::NavigationClick);
}

// Left (step -1) or Right (+1) on a row: true when it changed the working copy.
bool ChangeRow(const SettingsScreen& screen, int row, int step) {
    PendingSettings& pending = screen.pending;
    localisation::Localisation& loc = screen.localisation;
    switch (row) {
        case LanguageRow: {
            const int next = loc.languageListCursor + step;
            // Refuses a step past either end of the list, and any step while the cursor points at
            // no entry.
            if (loc.languageListCursor < 0 || next < 0 || next >= static_cast<int>(loc.languageList.size())) {
                return false;
            }
            Click(screen);
            loc.languageListCursor = next;
            pending.language = loc.languageList[static_cast<std::size_t>(next)].code;
            // Must follow the move of the cursor: past the labels made in advance, the shared pair
            // still holds the name of the entry left behind.
            LabelLanguageUnderCursor(screen);
            return true;
        }
        case MusicRow:
        case SoundEffectsRow: {
            // Left turns the switch on, Right turns it off.
            int& value = row == MusicRow ? pending.music : pending.soundEffects;
            const int wanted = step < 0 ? 1 : 0;
            // Acts only when the switch holds the opposite value: Left wants 1 and so needs 0. A
            // second Left finds 1 and is refused.
            if (value != 1 - wanted) return false;
            Click(screen);
            value = wanted;
            return true;
        }
        case ScreenModeRow: {
            // On a display of another shape only full screen (letterboxed) and the window are offered.
            if (screen.aspectClass != presentation::WideScreenAspectClass) {
                const int wanted = step < 0 ? presentation::FullscreenMode : presentation::WindowedMode;
                // Left asks for full screen and Right for the window. A working copy already in
                // the wanted mode, or in one that is neither of these two, stays as it is.
                if (pending.gameScreen == wanted || (pending.gameScreen != presentation::FullscreenMode &&
                                                     pending.gameScreen != presentation::WindowedMode)) {
                    return false;
                }
                Click(screen);
                pending.gameScreen = wanted;
                return true;
            }
            const int next = pending.gameScreen + step;
            // The modes run from 0 to 2 without wrapping round: Right goes from full screen to the
            // window to borderless and stops there.
            if ((step < 0 && pending.gameScreen <= 0) || (step > 0 && pending.gameScreen >= 2)) return false;
            Click(screen);
            pending.gameScreen = next;
            return true;
        }
        case ResolutionRow: {
            const int next = pending.resolution + step;
            // Stops at the first and the last resolution. The row itself does not check for window
            // mode, because MoveHighlight does not stop on it in the other modes.
            if ((step < 0 && pending.resolution < 1) ||
                (step > 0 && pending.resolution >= presentation::LastResolutionIndex)) {
                return false;
            }
            Click(screen);
            pending.resolution = next;
            return true;
        }
        default:
            return false;
    }
}

// Up (step -1) or Down (+1): true when the highlight moved. The resolution row is skipped unless the
// working copy's mode is the window.
bool MoveHighlight(const SettingsScreen& screen, int step) {
    int& index = screen.settingsIndex;
    if ((step > 0 && index >= CancelEntry) || (step < 0 && index <= LanguageRow)) return false;
    int next = index + step;
    // With another mode than the window, Down from the screen mode row lands on OK and Up from OK
    // lands on the screen mode row, two entries on instead of one.
    if (!WindowPending(screen) && ((step > 0 && index == ScreenModeRow) || (step < 0 && index == OkEntry))) {
        next += step;
    }
    Click(screen);
    index = next;
    return true;
}

}  // namespace

// Three consecutive sprites belong to each resolution, in the order of ResolutionColours:
// resolution 2 highlighted is FirstResolutionLabel + 7.
int ResolutionLabel(int resolution, int variant) {
    return FirstResolutionLabel + resolution * 3 + variant;
}

// Each language has a plain and a highlighted sprite side by side: position 3 highlighted is
// FirstLanguageLabel + 7. Positions from MaxLanguageLabels on share one last pair, which keeps the
// sprite range bounded however long the list is.
int LanguageLabel(int position, bool highlighted) {
    const int pair = position < MaxLanguageLabels ? position : MaxLanguageLabels;
    return FirstLanguageLabel + pair * 2 + (highlighted ? 1 : 0);
}

std::string UpperCase(const std::string& text) {
    // Decode UTF-8, map each code point through the system's Unicode table, encode again. Bytes that
    // are not valid UTF-8 pass through unchanged.
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        // A stray continuation byte, or a sequence cut off by the end of the text, is copied as a
        // single byte, and decoding starts afresh at the next one.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out += text[i++];
            continue;
        }
        // Strips the length bits from the lead byte: the mask is 0x1F for two bytes, 0x0F for
        // three and 0x07 for four. For "ö", C3 B6, this leaves 3, and the loop below makes 0xF6 of
        // it.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            code = (code << 6) | (next & 0x3F);
        }
        // Only the lead byte is passed on, so a valid character that begins inside the broken
        // sequence is still decoded.
        if (!valid) {
            out += text[i++];
            continue;
        }
        // The capital is encoded by its own size, not by that of the original letter, so the
        // result may be longer or shorter than the input. For "ö" 0xF6 becomes 0xD6, written as C3
        // 96.
        const char32_t upper = platform::UpperCaseLetter(code);
        if (upper < 0x80) {
            out += static_cast<char>(upper);
        } else if (upper < 0x800) {
            out += static_cast<char>(0xC0 | (upper >> 6));
            out += static_cast<char>(0x80 | (upper & 0x3F));
        } else if (upper < 0x10000) {
            out += static_cast<char>(0xE0 | (upper >> 12));
            out += static_cast<char>(0x80 | ((upper >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (upper & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (upper >> 18));
            out += static_cast<char>(0x80 | ((upper >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((upper >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (upper & 0x3F));
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Renders everything again from the current language and layout, then selects the slots' sprites
// anew for the current entry. The working copy is not changed, so a rebuild keeps what the player
// has set so far.
void BuildSettingsLabels(const SettingsScreen& screen) {
    presentation::BuildLabels(screen.video, screen.localisation, screen.layout, Buttons);
    for (const RowLabel& row : Rows) {
        MakeRowSprite(screen, row.sprite, localisation::LookupText(screen.localisation, row.key), row.colour,
                      row.align);
    }
    for (int r = 0; r <= presentation::LastResolutionIndex; ++r) {
        for (int variant = 0; variant < 3; ++variant) {
            MakeRowSprite(screen, ResolutionLabel(r, variant),
                          presentation::ResolutionList[static_cast<std::size_t>(r)],
                          ResolutionColours[static_cast<std::size_t>(variant)], Align::Right);
        }
    }
    const int languages = LanguageCount(screen);
    // Runs one step past the labels made in advance so that the shared pair is freed too when the
    // list is short. With a longer list that step does nothing, and the call after the loop names
    // the pair if the cursor is there.
    for (int i = 0; i <= MaxLanguageLabels; ++i) {
        // Sprites beyond the list are freed so no earlier run's label is left behind.
        if (i >= languages) {
            platform::FreeSprite(screen.video, LanguageLabel(i, false));
            platform::FreeSprite(screen.video, LanguageLabel(i, true));
        } else if (i < MaxLanguageLabels) {
            MakeLanguageLabels(screen, i);
        }
    }
    LabelLanguageUnderCursor(screen);
    HighlightSettings(screen, screen.settingsIndex);
}

// Chooses the sprites for the five rows, each with a caption slot and a value slot behind it (row
// 3 uses slots 6 and 7), and for OK and CANCEL in slots 10 and 11. It makes no sprites and leaves
// the working copy alone. With ControlsEntry as the index nothing here is lit, since that button
// is drawn separately.
void HighlightSettings(const SettingsScreen& screen, int index) {
    auto& slots = screen.layout.SettingsSlots;
    const PendingSettings& pending = screen.pending;
    const int cursor = screen.localisation.languageListCursor;
    const bool hasLanguage = cursor >= 0 && cursor < LanguageCount(screen);
    // Only the shown value is brought into the list; the working copy keeps its number.
    const int resolution = presentation::ValidResolution(pending.resolution);
    const bool modeKnown = pending.gameScreen >= 0 && pending.gameScreen <= 2;

    // The value sprite of each row (normal); the highlighted one is HighlightOffset further, except for
    // the lists with sprites of their own.
    const std::array<int, 5> values = {
        hasLanguage ? LanguageLabel(cursor, false) : -1,
        pending.music == 1 ? OnSprite : OffSprite,
        pending.soundEffects == 1 ? OnSprite : OffSprite,
        modeKnown ? ScreenModeSprites[static_cast<std::size_t>(pending.gameScreen)] : -1,
        ResolutionLabel(resolution, 0),
    };
    for (std::size_t row = 0; row < values.size(); ++row) {
        const bool lit = static_cast<int>(row) == index;
        slots[row * 2].sprite = CaptionSprites[row] + (lit ? HighlightOffset : 0);
        int value = values[row];
        // A value of -1 stands for no sprite and must not be shifted, or it would turn into the
        // number of some other one.
        if (lit && value >= 0) {
            if (row == LanguageRow) {
                value = LanguageLabel(cursor, true);
            } else if (row == ResolutionRow) {
                value = ResolutionLabel(resolution, 1);
            } else {
                value += HighlightOffset;
            }
        }
        // An unknown screen mode leaves its slot as it was.
        if (row == ScreenModeRow && !modeKnown) continue;
        slots[row * 2 + 1].sprite = value;
    }
    slots[10].sprite = OkSprite + (index == OkEntry ? 1 : 0);
    slots[11].sprite = CancelSprite + (index == CancelEntry ? 1 : 0);
    // Comes after the loop because it replaces what the loop has put into the resolution row's two
    // slots.
    if (!WindowPending(screen)) {
        slots[8].sprite = DimmedResolutionCaption;
        slots[9].sprite = ResolutionLabel(resolution, 2);
    }
}

// Starts the screen from the saved values. The language cursor is placed first, because
// HighlightSettings reads it to find the language's sprite. The bindings are copied as a snapshot
// only, for RestoreBindingsAtOpen to compare with. The first row is shown lit, but settingsIndex
// itself is not written here.
void PrepareSettingsScreen(const SettingsScreen& screen, const Preferences& prefs) {
    localisation::PointListAtLanguage(screen.localisation, prefs.language);
    LabelLanguageUnderCursor(screen);
    screen.pending = {
        prefs.language,
        prefs.music,
        prefs.soundFx,
        prefs.gameScreen,
        prefs.resolution,
        {prefs.keys, prefs.padLeft, prefs.fireLeft, prefs.padRight, prefs.fireRight, prefs.rumble}};
    HighlightSettings(screen, 0);
}

// The controls page sets its bindings directly in the preferences, so dropping the working copy
// would not undo them. This puts the snapshot taken by PrepareSettingsScreen back and returns true
// only if something differed, which tells the caller whether anything that shows the bindings is
// out of date.
bool RestoreBindingsAtOpen(const PendingSettings& pending, Preferences& prefs) {
    const BindingsAtOpen& was = pending.bindingsAtOpen;
    const BindingsAtOpen now{prefs.keys,     prefs.padLeft,   prefs.fireLeft,
                             prefs.padRight, prefs.fireRight, prefs.rumble};
    if (now == was) return false;
    prefs.keys = was.keys;
    prefs.padLeft = was.padLeft;
    prefs.fireLeft = was.fireLeft;
    prefs.padRight = was.padRight;
    prefs.fireRight = was.fireRight;
    prefs.rumble = was.rumble;
    return true;
}

void MoveInSettings(const SettingsScreen& screen, SettingsDirection direction) {
    int& index = screen.settingsIndex;
    // The CONTROLS button stands to the right of OK and CANCEL: Right from either reaches it, Left goes
    // back to the one it came from; Up and Down do nothing on it.
    if (index == ControlsEntry) {
        if (direction != SettingsDirection::Left) return;
        Click(screen);
        // Set by the branch below when the highlight moved onto CONTROLS, so Left returns to
        // CANCEL if it came from there and to OK otherwise.
        index = screen.controlsReturn;
        HighlightSettings(screen, index);
        return;
    }
    // Has to be tested before the switch, where Right would go to ChangeRow, which does nothing
    // for OK and CANCEL.
    if (direction == SettingsDirection::Right && (index == OkEntry || index == CancelEntry)) {
        Click(screen);
        screen.controlsReturn = index;
        index = ControlsEntry;
        HighlightSettings(screen, index);
        return;
    }
    bool changed = false;
    switch (direction) {
        case SettingsDirection::Up:
            changed = MoveHighlight(screen, -1);
            break;
        case SettingsDirection::Down:
            changed = MoveHighlight(screen, 1);
            break;
        case SettingsDirection::Left:
            changed = ChangeRow(screen, screen.settingsIndex, -1);
            break;
        case SettingsDirection::Right:
            changed = ChangeRow(screen, screen.settingsIndex, 1);
            break;
    }
    // A refused move leaves the slots as they are, as nothing they depend on has changed.
    if (changed) HighlightSettings(screen, screen.settingsIndex);
}

}  // namespace settings
