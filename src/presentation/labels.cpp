// The label mechanism, the text pages and the label builders of the menus and screens.
#include "presentation/labels.h"

#include <array>
#include <string>

#include "presentation/credits_lines.h"
#include "presentation/formatted_text.h"

namespace presentation {

namespace {

constexpr SpriteId PlateBase = 75;
constexpr SpriteId RedButton = 60;
constexpr SpriteId GreenButton = 59;
constexpr SpriteId RedSmallButton = 62;
constexpr SpriteId GreenSmallButton = 61;

// Each centre is in the picture's own pixels, before any scaling, because MakeLabelSprite writes
// the text first and zooms afterwards. The red and green pictures of one shape share centre and
// size rule, so a label keeps its place when one is swapped for the other.
constexpr std::array<LabelBase, 5> Bases = {{
    {PlateBase, {123, 32}, SizeRule::TitlePlate},
    {RedButton, {207, 64}, SizeRule::WideButton},
    {GreenButton, {207, 64}, SizeRule::WideButton},
    {RedSmallButton, {146, 64}, SizeRule::SmallButton},
    {GreenSmallButton, {146, 64}, SizeRule::SmallButton},
}};

// Each button text is made twice, on the red and on the green picture. The green sprite's number
// is the red one's plus 5: 63 and 68 for the start button, 67 and 72 for quit.
constexpr std::array<LabelEntry, 11> MainMenu = {{
    {74, "tMenuHEADER", {}, PlateFont, PlateBase},
    {63, "tMenuSTART", {}, ButtonFont, RedButton},
    {68, "tMenuSTART", {}, ButtonFont, GreenButton},
    {64, "tMenuSETTINGS", {}, ButtonFont, RedButton},
    {69, "tMenuSETTINGS", {}, ButtonFont, GreenButton},
    {65, "tMenuCREDITS", {}, ButtonFont, RedButton},
    {70, "tMenuCREDITS", {}, ButtonFont, GreenButton},
    {66, "tMenuHELP", {}, ButtonFont, RedButton},
    {71, "tMenuHELP", {}, ButtonFont, GreenButton},
    {67, "tMenuQUIT", {}, ButtonFont, RedButton},
    {72, "tMenuQUIT", {}, ButtonFont, GreenButton},
}};

// Here the red and green sprites of a button have neighbouring numbers, 77 and 78, then 79 and 80,
// unlike the main menu's step of 5.
constexpr std::array<LabelEntry, 5> Quit = {{
    {76, "tQuitTITLE", {}, PlateFont, PlateBase},
    {77, "tQuitYES", {}, ButtonFont, RedButton},
    {78, "tQuitYES", {}, ButtonFont, GreenButton},
    {79, "tQuitNO", {}, ButtonFont, RedButton},
    {80, "tQuitNO", {}, ButtonFont, GreenButton},
}};

// The credits and help pages have one button each, always shown highlighted; the credits page borrows
// the settings screen's OK.
constexpr std::array<LabelEntry, 2> Credits = {{
    {84, "tCreditsTITLE", {}, PlateFont, PlateBase},
    {85, "tSettingsOK", {}, ButtonFont, GreenButton},
}};

constexpr std::array<LabelEntry, 2> Help = {{
    {88, "tHelpTITLE", {}, PlateFont, PlateBase},
    {89, "tHelpOK", {}, ButtonFont, GreenButton},
}};

// Text on a page: white on the panel colour, so the glyphs' edges blend into the page.
platform::TextStyle PageTextStyle() {
    platform::TextStyle style;
    style.colour = TextColour;
    style.transparentBackground = false;
    // Must stay the colour MakePage fills with; otherwise each text would stand in a box of
    // another colour.
    style.background = PanelColour;
    style.alphaBlend = true;
    return style;
}

// A fresh page of width x height in the panel colour. False when it cannot be made or filled.
bool MakePage(platform::Video& video, SpriteId sprite, std::int32_t width, std::int32_t height) {
    // Frees the old page first, so a page can be built again under the same number. After a
    // failure the old page is gone too.
    platform::FreeSprite(video, sprite);
    if (!platform::CreateSprite(video, sprite, width, height, false)) return false;
    return platform::FillSpriteBox(video, sprite, {0, 0, width, height}, PanelColour);
}

// The credits page: every listed line centred, its top at ButtonGap × its line number.
void BuildCreditsPage(platform::Video& video, const localisation::Localisation& localisation,
                      const LayoutMetrics& layout) {
    // Both the page's width and the middle that its lines are centred on, so the two cannot drift
    // apart.
    const std::int32_t width = layout.ButtonHeight * 6;
    if (!MakePage(video, CreditsPageSprite, width, layout.ButtonHeight * 7)) return;
    const platform::TextStyle style = PageTextStyle();
    for (const CreditsLine& line : CreditsLines()) {
        const std::string text =
            line.key.empty() ? std::string(line.text) : localisation::LookupText(localisation, line.key);
        // Both halves are whole numbers: on a page 600 wide, a text of 201 starts at 300 - 100 =
        // 200. A text wider than the page gets a negative x.
        const std::int32_t x = width / 2 - platform::MeasureText(video, PageFont, text).width / 2;
        // The first line that cannot be drawn ends the page; the lines above it stay.
        if (!platform::DrawTextIntoSprite(video, CreditsPageSprite, PageFont, x, layout.ButtonGap * line.line,
                                          text, style)) {
            return;
        }
    }
}

}  // namespace

std::span<const LabelBase> LabelBases() {
    return Bases;
}

// The pointer leads into the constant table, so it stays valid for the whole run and nobody frees
// it. Null means the base is not listed, and callers then fall back on the picture's own measures.
const LabelBase* FindLabelBase(SpriteId base) {
    for (const LabelBase& entry : Bases) {
        if (entry.sprite == base) return &entry;
    }
    return nullptr;
}

// An unlisted base gives a default Size, which is why BuildLabels looks the base up before it
// relies on this.
Size LabelDisplaySize(SpriteId base, const LayoutMetrics& layout) {
    const LabelBase* entry = FindLabelBase(base);
    return entry ? DrawnSize(entry->size, layout, {}) : Size{};
}

bool MakeLabelSprite(platform::Video& video, SpriteId target, SpriteId base, FontId font,
                     std::string_view text, Size displaySize) {
    return MakeLabelSprite(video, target, base, font, text, displaySize, TextColour);
}

// Copies the base, writes the text on the copy at the picture's original scale, then zooms both
// together, so the text grows and shrinks with its button. The base must already be loaded and
// must not be the target, which is freed before the copy is made.
bool MakeLabelSprite(platform::Video& video, SpriteId target, SpriteId base, FontId font,
                     std::string_view text, Size displaySize, platform::Colour colour) {
    platform::FreeSprite(video, target);
    if (!platform::CopySprite(video, target, base, true)) return false;
    const LabelBase* entry = FindLabelBase(base);
    Point centre{};
    if (entry) {
        centre = entry->centre;
    } else {
        // Without a table entry the text goes to the middle of the unscaled image, matching the
        // scale at which it is drawn.
        const platform::Size image = platform::SpriteImageSize(video, base);
        centre = {image.width / 2, image.height / 2};
    }
    const platform::Size box = platform::MeasureText(video, font, text);
    platform::TextStyle style;
    style.colour = colour;
    // Moves from the centre to the text box's top-left corner: on a wide button with centre (207,
    // 64), a text of 100 x 30 starts at (157, 49).
    platform::DrawTextIntoSprite(video, target, font, centre.x - box.width / 2, centre.y - box.height / 2,
                                 text, style);
    platform::ZoomSprite(video, target, displaySize.width, displaySize.height);
    return true;
}

void BuildLabels(platform::Video& video, const localisation::Localisation& localisation,
                 const LayoutMetrics& layout, std::span<const LabelEntry> labels) {
    for (const LabelEntry& label : labels) {
        // A label with a key is looked up in the current localisation; the fixed text counts only
        // when the key is empty.
        const std::string text =
            label.key.empty() ? std::string(label.text) : localisation::LookupText(localisation, label.key);
        // A base outside the table keeps its own drawn size.
        const Size size = FindLabelBase(label.base) ? LabelDisplaySize(label.base, layout)
                                                    : Size{platform::SpriteWidth(video, label.base),
                                                           platform::SpriteHeight(video, label.base)};
        // The result is not looked at, so a label that cannot be made does not keep the following
        // ones from being built.
        MakeLabelSprite(video, label.sprite, label.base, label.font, text, size);
    }
}

std::int32_t PageLineHeight(const LayoutMetrics& layout) {
    return NearestInteger(layout.ButtonGap * 1.5);
}

bool MakeFormattedPage(platform::Video& video, const LayoutMetrics& layout, SpriteId sprite,
                       std::int32_t width, std::int32_t height, std::string_view text) {
    if (!MakePage(video, sprite, width, height)) return false;
    // The box starts at the sprite's own corner, so the page's width is also the right edge at
    // which words wrap. The style's colour is replaced piece by piece with the normal or the
    // highlight colour.
    DrawFormattedText(video, sprite, PageFont, 0, 0, width, height, PageLineHeight(layout), text, TextColour,
                      HighlightColour, PageTextStyle());
    return true;
}

// This view and the three below refer to constant tables, so callers may keep them.
std::span<const LabelEntry> MainMenuLabels() {
    return MainMenu;
}
std::span<const LabelEntry> QuitLabels() {
    return Quit;
}
std::span<const LabelEntry> CreditsLabels() {
    return Credits;
}
std::span<const LabelEntry> HelpLabels() {
    return Help;
}

void BuildMainMenuLabels(platform::Video& video, const localisation::Localisation& localisation,
                         const LayoutMetrics& layout) {
    BuildLabels(video, localisation, layout, MainMenu);
}

void BuildQuitLabels(platform::Video& video, const localisation::Localisation& localisation,
                     const LayoutMetrics& layout) {
    BuildLabels(video, localisation, layout, Quit);
}

void BuildCreditsLabels(platform::Video& video, const localisation::Localisation& localisation,
                        const LayoutMetrics& layout) {
    BuildLabels(video, localisation, layout, Credits);
    BuildCreditsPage(video, localisation, layout);
}

// The page text comes from the caller ready to lay out, with its n{N} and c{ marks, while the
// title and button are looked up by key.
void BuildHelpLabels(platform::Video& video, const localisation::Localisation& localisation,
                     const LayoutMetrics& layout, const std::string& pageText) {
    BuildLabels(video, localisation, layout, Help);
    const std::int32_t unit = layout.ButtonHeight;
    // Two button heights wider than the credits page and equally tall: a ButtonHeight of 100 gives
    // 800 x 700.
    MakeFormattedPage(video, layout, HelpPageSprite, unit * 8, unit * 7, pageText);
}

}  // namespace presentation
