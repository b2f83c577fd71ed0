// Formatted text: words wrapped into a box, with inline line breaks n{N} and highlighted stretches c{…}.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video.h"

namespace presentation {

// Colours of text pages.
inline constexpr platform::Colour TextColour{255, 255, 255, 255};
inline constexpr platform::Colour PanelColour{39, 39, 54, 255};
inline constexpr platform::Colour HighlightColour{96, 168, 62, 255};

// One piece of text to draw, its box's top-left corner at (x, y). Pieces that end a word carry the one
// trailing space the layout advances past.
struct TextPiece {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string text;
    bool highlighted = false;
    friend bool operator==(const TextPiece&, const TextPiece&) = default;
};

struct TextLayout {
    std::vector<TextPiece> pieces;  // in drawing order
    std::int32_t lastY = 0;         // the y of the last line reached
};

// The width in pixels of a text in the font being laid out.
using MeasureWidth = std::function<std::int32_t(std::string_view)>;

// Lays out a formatted text: words separated by single spaces flow from (left, top) and move to the next
// line, lineHeight further down, before a word whose visible width would pass `right`. A whole word
// n{N} moves N lines down to the left edge; "c{" switches to the highlight colour and "}" back. Text
// below any bottom is laid out all the same: the caller's sprite cuts it.
TextLayout LayOutFormattedText(std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t lineHeight, std::string_view text, const MeasureWidth& measure);

// Lays out the text as LayOutFormattedText does with `font`'s widths and draws its pieces into sprite
// `target` in `style` (its colour replaced by normal or highlight). `height` is accepted for the callers'
// box and not used: nothing is cut at the bottom. Returns the y of the last line reached.
std::int32_t DrawFormattedText(platform::Video& video, int target, int font, std::int32_t left,
                               std::int32_t top, std::int32_t right, std::int32_t height,
                               std::int32_t lineHeight, std::string_view text, platform::Colour normal,
                               platform::Colour highlight, platform::TextStyle style);

}  // namespace presentation
