// The formatted text layout with a fixed-pitch measure: wrapping, line-break words, highlights and the
// odd inputs a language pack can hold.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "presentation/formatted_text.h"

namespace {

using presentation::LayOutFormattedText;
using presentation::TextLayout;
using presentation::TextPiece;

// The y distance of one line: n{2} moves the text from y 0 to 30.
constexpr int LineHeight = 15;

}  // namespace

namespace presentation {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of TextPiece. In the unnamed namespace it would be passed over and a failed comparison would not
// show the pieces in this form.
void PrintTo(const TextPiece& piece, std::ostream* out) {
    *out << "(" << piece.x << ", " << piece.y << ", \"" << piece.text << "\""
         << (piece.highlighted ? ", lit)" : ")");
}
}  // namespace presentation

namespace {

// Every byte is 10 pixels wide, the space included.
std::int32_t TenPerCharacter(std::string_view text) {
    // Bytes are counted, not characters, so a letter that takes two bytes in UTF-8 would measure
    // 20.
    return static_cast<std::int32_t>(text.size()) * 10;
}

// The right edge comes first because it has no default; it is an x coordinate, not a width.
TextLayout Lay(std::string_view text, int right, int left = 0, int top = 0) {
    return LayOutFormattedText(left, top, right, LineHeight, text, TenPerCharacter);
}

struct Case {
    const char* what;
    const char* text;
    int right;
    std::vector<TextPiece> pieces;
    // The y of the line the layout ends on; in each case below it equals the y of the last piece.
    int lastY;
};

// The wrap test leaves out the space after a word: in "aa bb cc" the second word runs from 30 to
// 50 and stays within 50, though its space reaches 60. Codes are left out as well: "(aa)," from x
// 50 ends at 100 and fits 110, while its 8 raw bytes would end at 130. The test also applies at
// the left edge, so a word that is too wide first moves down a line. A closing brace is dropped
// even when no highlight is open, as in "an{1}".
TEST(FormattedText, LaysOutWordsBreaksAndHighlights) {
    // H and N fill the last field of a piece, highlighted or not. When codes split a word, only
    // its last piece carries the space.
    const bool H = true;
    const bool N = false;
    const Case cases[] = {
        {"a word ending exactly on the edge stays, the next wraps",
         "aa bb cc",
         50,
         {{0, 0, "aa ", N}, {30, 0, "bb ", N}, {0, 15, "cc ", N}},
         15},
        {"n{1} starts a new line", "aa n{1} bb", 100, {{0, 0, "aa ", N}, {0, 15, "bb ", N}}, 15},
        {"n{2} leaves an empty line", "aa n{2} bb", 100, {{0, 0, "aa ", N}, {0, 30, "bb ", N}}, 30},
        {"n{0} returns to the left edge and overprints",
         "aa n{0} bb",
         100,
         {{0, 0, "aa ", N}, {0, 0, "bb ", N}},
         0},
        {"a break without a number counts as 0",
         "aa n{} bb n{x} cc",
         100,
         {{0, 0, "aa ", N}, {0, 0, "bb ", N}, {0, 0, "cc ", N}},
         0},
        {"leading digits count", "aa n{2x} bb", 100, {{0, 0, "aa ", N}, {0, 30, "bb ", N}}, 30},
        {"n{ inside a word is drawn", "an{1}", 100, {{0, 0, "an{1 ", N}}, 0},
        {"c{word} highlights one word", "c{aa} bb", 100, {{0, 0, "aa ", H}, {30, 0, "bb ", N}}, 0},
        {"a highlight spans words",
         "c{aa bb} cc",
         100,
         {{0, 0, "aa ", H}, {30, 0, "bb ", H}, {60, 0, "cc ", N}},
         0},
        {"codes inside a word colour only its middle",
         "(c{aa}),",
         100,
         {{0, 0, "(", N}, {10, 0, "aa", H}, {30, 0, "), ", N}},
         0},
        {"the wrap test measures the word without its codes",
         "aaaa (c{aa}),",
         110,
         {{0, 0, "aaaa ", N}, {50, 0, "(", N}, {60, 0, "aa", H}, {80, 0, "), ", N}},
         0},
        {"one character more wraps",
         "aaaa (c{aaaa}),",
         110,
         {{0, 0, "aaaa ", N}, {0, 15, "(", N}, {10, 15, "aaaa", H}, {50, 15, "), ", N}},
         15},
        {"a second c{ in a word is drawn as it stands", "c{ac{b}", 100, {{0, 0, "ac{b ", H}}, 0},
        {"codes are case-sensitive", "C{aa} N{1}", 100, {{0, 0, "C{aa ", N}, {50, 0, "N{1 ", N}}, 0},
        {"two spaces make an empty word",
         "a  b",
         100,
         {{0, 0, "a ", N}, {20, 0, " ", N}, {30, 0, "b ", N}},
         0},
        {"a leading space draws a space first", " a", 100, {{0, 0, " ", N}, {10, 0, "a ", N}}, 0},
        {"empty text is one empty word", "", 100, {{0, 0, " ", N}}, 0},
        {"a word wider than the box leaves an empty line and overflows",
         "abcdefgh ij",
         50,
         {{0, 15, "abcdefgh ", N}, {0, 30, "ij ", N}},
         30},
        {"a box too small puts every word on a line of its own",
         "a b",
         0,
         {{0, 15, "a ", N}, {0, 30, "b ", N}},
         30},
        {"an open highlight runs to the end", "c{aa bb", 100, {{0, 0, "aa ", H}, {30, 0, "bb ", H}}, 0},
    };
    for (const Case& c : cases) {
        const TextLayout layout = Lay(c.text, c.right);
        EXPECT_EQ(layout.pieces, c.pieces) << c.what;
        EXPECT_EQ(layout.lastY, c.lastY) << c.what;
    }
}

// With left at 5, "bb" would run from 35 to 55 and pass the edge at 50, so it wraps. Were right
// taken as a width, the edge would lie at 55 and the word would stay. Lines count from top: 7, 22,
// 37.
TEST(FormattedText, StartsAtLeftAndTop) {
    const TextLayout layout = Lay("aa bb n{1} cc", 50, 5, 7);
    const std::vector<TextPiece> expected = {
        {5, 7, "aa ", false}, {5, 22, "bb ", false}, {5, 37, "cc ", false}};
    EXPECT_EQ(layout.pieces, expected);
    EXPECT_EQ(layout.lastY, 37);
}

// The number exceeds 32 bits by itself, and the second break adds to a y that is already huge, so
// both the parsing and the sum are put to the test.
TEST(FormattedText, HugeLineBreaksDoNotOverflow) {
    const TextLayout layout = Lay("aa n{99999999999} bb n{99999999999} cc", 100);
    // The checks below read pieces[1], so the test has to stop here if the count is wrong.
    ASSERT_EQ(layout.pieces.size(), 3u);
    EXPECT_GT(layout.pieces[1].y, 0);
    // Equality is allowed because y may already stand at its upper limit after the first break.
    EXPECT_GE(layout.lastY, layout.pieces[1].y);
}

}  // namespace
