// Label sprites: every caption, title and text page rendered once into a sprite of its own.
#pragma once

#include <span>
#include <string_view>

#include "localisation/language.h"
#include "platform/video.h"
#include "presentation/catalogue.h"
#include "presentation/layout.h"

namespace presentation {

// Fonts of the labels.
inline constexpr FontId ButtonFont = 0;  // wide and small button captions
inline constexpr FontId PlateFont = 2;   // title plates
inline constexpr FontId PageFont = 5;    // text pages: credits, help, briefings

// A base picture that captions are drawn into: the point of its own pixels the text is centred on, and
// the rule of the size the finished label is drawn at.
struct LabelBase {
    SpriteId sprite;
    Point centre;
    SizeRule size;
};

// The title plate (75) and the wide (60, 59) and small (62, 61) buttons, normal before highlighted.
std::span<const LabelBase> LabelBases();
// The base record of a sprite; nullptr when it is no label base.
const LabelBase* FindLabelBase(SpriteId base);
// The drawn size of a label made from `base` in this layout (zero for a sprite that is no label base).
Size LabelDisplaySize(SpriteId base, const LayoutMetrics& layout);

// Makes sprite `target` a copy of `base` (alpha included) with `text` drawn in white in `font`, centred
// on the base's centre point, then gives it `displaySize`. Text wider than the picture is cut at its
// edges; empty text leaves the bare picture. False only when the copy cannot be made; a text that
// cannot be drawn leaves the plain copy, still at its display size.
bool MakeLabelSprite(platform::Video& video, SpriteId target, SpriteId base, FontId font,
                     std::string_view text, Size displaySize);
// The same with the text in `colour`, for a base too light for white text.
bool MakeLabelSprite(platform::Video& video, SpriteId target, SpriteId base, FontId font,
                     std::string_view text, Size displaySize, platform::Colour colour);

// One row of a builder's table: the text of `key` in the current language, or the fixed `text` when
// the key is empty, drawn into a copy of `base`.
struct LabelEntry {
    SpriteId sprite;
    std::string_view key;
    std::string_view text;
    FontId font;
    SpriteId base;
};

// Makes the labels of a table in order, each at its base's display size (a base outside the table of
// label bases: at that base's own drawn size).
void BuildLabels(platform::Video& video, const localisation::Localisation& localisation,
                 const LayoutMetrics& layout, std::span<const LabelEntry> labels);

// Makes `sprite` a page of width x height pixels in the panel colour and lays the formatted text out
// into it from (0, 0) in the page font, white with highlights, lines round(ButtonGap × 1.5) apart. False
// when the page cannot be made or drawn into (it may then be missing or blank).
bool MakeFormattedPage(platform::Video& video, const LayoutMetrics& layout, SpriteId sprite,
                       std::int32_t width, std::int32_t height, std::string_view text);

// The distance between lines of a formatted page in this layout: round(ButtonGap × 1.5), halves to even.
std::int32_t PageLineHeight(const LayoutMetrics& layout);

// Sprites of the pages.
inline constexpr SpriteId CreditsPageSprite = 82;
inline constexpr SpriteId HelpPageSprite = 86;

// The builder tables, in build order.
std::span<const LabelEntry> MainMenuLabels();
std::span<const LabelEntry> QuitLabels();
std::span<const LabelEntry> CreditsLabels();
std::span<const LabelEntry> HelpLabels();

// The builders: each rebuilds its complete set of sprites in the current language and layout.
void BuildMainMenuLabels(platform::Video& video, const localisation::Localisation& localisation,
                         const LayoutMetrics& layout);
void BuildQuitLabels(platform::Video& video, const localisation::Localisation& localisation,
                     const LayoutMetrics& layout);
// Its two labels, then the credits page.
void BuildCreditsLabels(platform::Video& video, const localisation::Localisation& localisation,
                        const LayoutMetrics& layout);
// Its two labels, then the help page with `pageText` (its text in the current language, the keys named).
void BuildHelpLabels(platform::Video& video, const localisation::Localisation& localisation,
                     const LayoutMetrics& layout, const std::string& pageText);

}  // namespace presentation
