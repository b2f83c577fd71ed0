// Checks the game's font with FreeType: its family, TrueType outlines, the letters the texts use, and
// that those letters stay inside the font's ascent and descent.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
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

// The sizes the game draws in, points at 96 dots per inch: the fixed 30, 45 and 60 and the two fonts
// that follow the display height (10 to 65 points from 1024 x 576 to 3840 x 2160), with a margin.
constexpr int kFirstPoints = 8;
constexpr int kLastPoints = 72;

// SDL_ttf gives a line the box of the font's ascent and descent; a glyph that rises above the ascent
// grows the box and moves the line's baseline down, so a caption's height would depend on its letters.
// Checks, in font units, every ascent and descent a renderer may read (hhea, OS/2 typo and win), then
// in pixels, as SDL_ttf lays a line out, at every size the game uses. Returns the problem or "".
std::string CheckLineBox(FT_Face face, const std::set<char32_t>& letters, const std::string& name) {
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (hhea == nullptr || os2 == nullptr || os2->version == 0xFFFF) {
        return name + ": has no hhea or OS/2 table (the line's ascent and descent)";
    }
    struct Metric {
        const char* what;
        long ascent;
        long descent;  // below the baseline, positive
    };
    const Metric metrics[] = {
        {"hhea ascender/descender", hhea->Ascender, -long{hhea->Descender}},
        {"OS/2 typo ascender/descender", os2->sTypoAscender, -long{os2->sTypoDescender}},
        {"OS/2 win ascent/descent", long{os2->usWinAscent}, long{os2->usWinDescent}},
    };
    const std::string remedy = " (every ascent and descent of the font must hold every letter the texts use)";
    for (char32_t cp : letters) {
        const FT_UInt glyph = FT_Get_Char_Index(face, cp);
        if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_points == 0) {
            continue;  // no glyph is reported elsewhere; a space has no outline
        }
        FT_BBox box;
        FT_Outline_Get_CBox(&face->glyph->outline, &box);
        for (const Metric& metric : metrics) {
            if (box.yMax > metric.ascent) {
                return name + ": " + Hex(cp) + " rises to " + std::to_string(box.yMax) +
                       " units above the baseline, above the " + metric.what + " of " +
                       std::to_string(metric.ascent) + remedy;
            }
            if (-box.yMin > metric.descent) {
                return name + ": " + Hex(cp) + " reaches " + std::to_string(-box.yMin) +
                       " units below the baseline, below the " + metric.what + " of " +
                       std::to_string(metric.descent) + remedy;
            }
        }
    }
    for (int points = kFirstPoints; points <= kLastPoints; ++points) {
        if (FT_Set_Char_Size(face, 0, points * 64, 96, 96))
            return name + ": cannot be set to " + std::to_string(points) + " pt";
        const FT_Fixed scale = face->size->metrics.y_scale;
        const long ascent = (FT_MulFix(face->ascender, scale) + 63) / 64;
        const long height = (FT_MulFix(face->ascender - face->descender, scale) + 63) / 64;
        for (char32_t cp : letters) {
            const FT_UInt glyph = FT_Get_Char_Index(face, cp);
            if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT | FT_LOAD_RENDER)) continue;
            const FT_GlyphSlot slot = face->glyph;
            if (slot->bitmap.rows == 0) continue;
            const long top = slot->bitmap_top;
            const long bottom = static_cast<long>(slot->bitmap.rows) - top;
            if (top > ascent) {
                return name + ": " + Hex(cp) + " at " + std::to_string(points) + " pt rises " +
                       std::to_string(top) + " pixels above the baseline, above the line's ascent of " +
                       std::to_string(ascent) + ", so SDL_ttf would lower every caption holding it" + remedy;
            }
            if (bottom > height - ascent) {
                return name + ": " + Hex(cp) + " at " + std::to_string(points) + " pt reaches " +
                       std::to_string(bottom) + " pixels below the baseline, below the line's descent of " +
                       std::to_string(height - ascent) + ", so SDL_ttf would move every caption holding it" +
                       remedy;
            }
        }
    }
    return "";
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
        if (problem.empty()) problem = CheckLineBox(face, needed, name);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return problem.empty() ? 0 : Fail(problem);
}

}  // namespace art
