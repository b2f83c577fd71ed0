// Checks the game's font with FreeType: its family, TrueType outlines and the letters the texts use.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "art_tool.h"
#include "png_io.h"

namespace art {
namespace {

// Letters every language pack may use even when none is present yet: English, German and French.
constexpr char32_t kFixedLetters[] =
    U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,:;!?'\"()-+/%&"
    U"ÄÖÜäöüß"
    U"àâæçéèêëîïôœùûüÿÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸ";

// Decodes a language file's text the way the game reads it: UTF-8 after a byte-order mark, else
// ISO 8859-1. Malformed UTF-8 gives false.
bool DecodeText(const std::vector<uint8_t>& bytes, std::u32string& text) {
    const bool utf8 = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    if (!utf8) {
        text.assign(bytes.begin(), bytes.end());
        return true;
    }
    size_t i = 3;
    while (i < bytes.size()) {
        const uint8_t lead = bytes[i];
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xE0) == 0xC0 ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : -1;
        if (extra < 0) return false;
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= bytes.size() || (bytes[i + k] & 0xC0) != 0x80) return false;
            cp = cp << 6 | (bytes[i + k] & 0x3F);
        }
        text.push_back(cp);
        i += extra + 1;
    }
    return true;
}

// Adds the letters of every value (the text after the first "=" of a key line): those are what the
// game draws. Group lines ("[...]") and comment lines (";...") are never shown.
void CollectValueLetters(const std::u32string& text, std::set<char32_t>& letters) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(U"\r\n", start);
        if (end == std::u32string::npos) end = text.size();
        std::u32string_view line(text.data() + start, end - start);
        while (!line.empty() && (line.front() == U' ' || line.front() == U'\t')) line.remove_prefix(1);
        const size_t equals = line.find(U'=');
        if (!line.empty() && line.front() != U';' && line.front() != U'[' &&
            equals != std::u32string_view::npos) {
            for (char32_t letter : line.substr(equals + 1)) letters.insert(letter);
        }
        start = end + 1;
    }
}

std::string Hex(char32_t cp) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
    return text;
}

}  // namespace

int RunFont(const std::vector<std::string>& args) {
    if (args.size() < 2) return Fail("usage: skirmora-art font <font.ttf> <family> [<language file>...]");
    const std::string& path = args[0];
    const std::string& family = args[1];
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) return Fail("FreeType does not start");
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face)) {
        FT_Done_FreeType(library);
        return Fail("BebasNeue-Regular.ttf: FreeType cannot open " + path);
    }
    std::string problem;
    // Named as the entry it becomes: the build checks a temporary file before renaming it.
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (const size_t part = name.find(".part"); part != std::string::npos) name.erase(part, 5);
    FT_ULong glyfLength = 0;
    if (!face->family_name || family != face->family_name) {
        problem = name + ": family is '" + std::string(face->family_name ? face->family_name : "") +
                  "', not '" + family + "'";
    } else if (!FT_IS_SFNT(face) || FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &glyfLength) ||
               glyfLength == 0) {
        problem = name + ": has no TrueType outlines (glyf table)";
    } else if (face->style_flags & (FT_STYLE_FLAG_ITALIC | FT_STYLE_FLAG_BOLD)) {
        problem = name + ": is not the regular style";
    }
    if (problem.empty()) {
        std::set<char32_t> needed(std::begin(kFixedLetters), std::end(kFixedLetters) - 1);
        for (size_t i = 2; i < args.size() && problem.empty(); ++i) {
            std::vector<uint8_t> bytes;
            if (!ReadFile(args[i], bytes)) {
                problem = name + ": cannot read the language file " + args[i];
            } else if (std::u32string text; !DecodeText(bytes, text)) {
                problem = name + ": the language file " + args[i] + " is not valid UTF-8";
            } else {
                CollectValueLetters(text, needed);
            }
        }
        std::string missing;
        for (char32_t cp : needed) {
            if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) continue;  // controls are not drawn
            if (FT_Get_Char_Index(face, cp) != 0) continue;
            if (!missing.empty()) missing += ' ';
            missing += Hex(cp);
        }
        if (problem.empty() && !missing.empty()) problem = name + ": no glyph for " + missing;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return problem.empty() ? 0 : Fail(problem);
}

}  // namespace art
