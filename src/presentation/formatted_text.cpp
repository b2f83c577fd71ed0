// Formatted text layout: line breaks, highlights and word wrapping, and drawing the result into a sprite.
#include "presentation/formatted_text.h"

#include <limits>

namespace presentation {

namespace {

// The layout's pen: position and colour, and the pieces placed so far.
struct Pen {
    const MeasureWidth& measure;
    std::int32_t x;
    std::int32_t y;
    bool highlighted = false;
    std::vector<TextPiece> pieces;

    // Places a piece at the pen in the current colour and moves the pen past it.
    void Put(std::string text) {
        if (text.empty()) return;
        const std::int32_t width = measure(text);
        pieces.push_back({x, y, std::move(text), highlighted});
        x += width;
    }
};

bool IsLineBreakWord(std::string_view word) {
    return word.size() >= 3 && word.substr(0, 2) == "n{" && word.back() == '}';
}

// The leading decimal digits of the text as a number, 0 when there are none; large values saturate.
std::int32_t LeadingNumber(std::string_view digits) {
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

// The word as it shows: every "c{" and every "}" taken out.
std::string VisiblePart(std::string_view word) {
    std::string visible;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '}') continue;
        if (word[i] == 'c' && i + 1 < word.size() && word[i + 1] == '{') {
            ++i;
            continue;
        }
        visible += word[i];
    }
    return visible;
}

// Adds lines to y without overflowing: text far below the box is not drawn by any sprite anyway.
std::int32_t MoveDown(std::int32_t y, std::int32_t lines, std::int32_t lineHeight) {
    const std::int64_t moved = static_cast<std::int64_t>(y) + static_cast<std::int64_t>(lines) * lineHeight;
    if (moved > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (moved < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(moved);
}

void LayOutWord(Pen& pen, std::string_view word, std::int32_t left, std::int32_t right,
                std::int32_t lineHeight) {
    if (IsLineBreakWord(word)) {
        pen.x = left;
        pen.y = MoveDown(pen.y, LeadingNumber(word.substr(2, word.size() - 3)), lineHeight);
        return;
    }
    if (static_cast<std::int64_t>(pen.x) + pen.measure(VisiblePart(word)) > right) {
        pen.x = left;
        pen.y = MoveDown(pen.y, 1, lineHeight);
    }
    std::string_view rest = word;
    if (const std::size_t on = rest.find("c{"); on != std::string_view::npos) {
        pen.Put(std::string(rest.substr(0, on)));
        pen.highlighted = true;
        rest = rest.substr(on + 2);
    }
    const std::size_t off = rest.find('}');
    if (off == std::string_view::npos) {
        pen.Put(std::string(rest) + ' ');
    } else if (off + 1 == rest.size()) {
        pen.Put(std::string(rest.substr(0, off)) + ' ');
        pen.highlighted = false;
    } else {
        pen.Put(std::string(rest.substr(0, off)));
        pen.highlighted = false;
        pen.Put(std::string(rest.substr(off + 1)) + ' ');
    }
}

}  // namespace

TextLayout LayOutFormattedText(std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t lineHeight, std::string_view text, const MeasureWidth& measure) {
    Pen pen{measure, left, top, false, {}};
    std::size_t start = 0;
    while (true) {
        const std::size_t space = text.find(' ', start);
        const std::string_view word =
            text.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start);
        LayOutWord(pen, word, left, right, lineHeight);
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return {std::move(pen.pieces), pen.y};
}

std::int32_t DrawFormattedText(platform::Video& video, int target, int font, std::int32_t left,
                               std::int32_t top, std::int32_t right, std::int32_t height,
                               std::int32_t lineHeight, std::string_view text, platform::Colour normal,
                               platform::Colour highlight, platform::TextStyle style) {
    static_cast<void>(height);
    const TextLayout layout = LayOutFormattedText(
        left, top, right, lineHeight, text,
        [&](std::string_view piece) { return platform::MeasureText(video, font, piece).width; });
    for (const TextPiece& piece : layout.pieces) {
        style.colour = piece.highlighted ? highlight : normal;
        platform::DrawTextIntoSprite(video, target, font, piece.x, piece.y, piece.text, style);
    }
    return layout.lastY;
}

}  // namespace presentation
