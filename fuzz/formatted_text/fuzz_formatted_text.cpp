// Fuzzes the formatted-text layout: any text with its line-break and highlight codes, in any box, measured by
// a font whose widths the input chooses.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "presentation/formatted_text.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

bool IsLineBreakWord(std::string_view word) {
    return word.size() >= 3 && word.substr(0, 2) == "n{" && word.back() == '}';
}

// The characters the pieces must hold, in order: each word but a line-break word, with its first "c{" and
// the first "}" after it taken out, and one space after it.
std::string ExpectedCharacters(std::string_view text) {
    std::string expected;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = text.find(' ', start);
        std::string word(
            text.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (!IsLineBreakWord(word)) {
            const std::size_t on = word.find("c{");
            if (on != std::string::npos) word.erase(on, 2);
            const std::size_t off = word.find('}', on == std::string::npos ? 0 : on);
            if (off != std::string::npos) word.erase(off, 1);
            expected += word + ' ';
        }
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // The box: a left edge and top anywhere a sprite could be, a right edge anywhere at all.
    const auto left = input.ConsumeIntegralInRange<std::int32_t>(-(1 << 20), 1 << 20);
    const auto top = input.ConsumeIntegralInRange<std::int32_t>(-(1 << 20), 1 << 20);
    const auto right = input.ConsumeIntegral<std::int32_t>();
    const auto lineHeight = input.ConsumeIntegralInRange<std::int32_t>(0, 1 << 12);
    // A font: each byte's advance 0 to 63 pixels, with a per-piece overhang such as kerning gives.
    std::array<std::int32_t, 256> advance{};
    const auto spread = input.ConsumeIntegralInRange<std::uint32_t>(1, 64);
    const auto seed = input.ConsumeIntegral<std::uint32_t>();
    for (std::size_t b = 0; b < advance.size(); ++b)
        advance[b] = static_cast<std::int32_t>((static_cast<std::uint32_t>(b) * 2654435761u ^ seed) % spread);
    const auto overhang = input.ConsumeIntegralInRange<std::int32_t>(0, 3);
    const std::string text = input.ConsumeRemainingBytesAsString();

    int measured = 0;
    const presentation::MeasureWidth measure = [&](std::string_view piece) {
        ++measured;
        std::int32_t width = piece.empty() ? 0 : overhang;
        for (const char c : piece) width += advance[static_cast<unsigned char>(c)];
        return width;
    };
    const presentation::TextLayout layout =
        presentation::LayOutFormattedText(left, top, right, lineHeight, text, measure);

    std::string drawn;
    std::int32_t y = top;
    for (const presentation::TextPiece& piece : layout.pieces) {
        Require(!piece.text.empty());
        // Lines only move down, every piece starts at or right of the left edge, and the last line reached
        // is at or below every piece.
        Require(piece.y >= y);
        y = piece.y;
        Require(piece.x >= left);
        Require(layout.lastY >= piece.y);
        drawn += piece.text;
    }
    Require(layout.lastY >= top);
    Require(drawn == ExpectedCharacters(text));
    // Each word is measured for the wrap test and each piece once more: no quadratic re-measuring.
    Require(static_cast<std::size_t>(measured) <= 4 * (text.size() + 1));
    return 0;
}
