// Fonts by number, measuring text and drawing it into sprites.
#include "platform/video_state.h"

#include <cmath>
#include <string_view>

namespace platform {

namespace {

// The next code point of UTF-8 text at `at`, which moves past it; U+FFFD for a byte that starts no valid
// sequence (as SDL_ttf draws it).
Uint32 NextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xE0) == 0xC0 ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    if (extra < 0) return 0xFFFD;
    Uint32 code = extra == 0 ? lead : lead & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3Fu);
    }
    return code;
}

// How far the text's glyphs reach above the font's ascent. SDL_ttf grows the rendered surface upwards by
// that much, which would push such a piece (an umlaut's dots over a capital, unhinted) below its
// neighbours; drawing it that much higher keeps every piece on one baseline.
int RiseAboveAscent(TTF_Font* font, std::string_view text) {
    const int ascent = TTF_FontAscent(font);
    int top = ascent;
    for (std::size_t at = 0; at < text.size();) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, NextCodePoint(text, at), &minX, &maxX, &minY, &maxY, &advance) == 0) {
            top = std::max(top, maxY);
        }
    }
    return top - ascent;
}

}  // namespace

bool DrawTextIntoSprite(Video& video, int target, int font, int x, int y, std::string_view text,
                        const TextStyle& style) {
    SpriteRecord* sprite = FindSprite(video, target);
    FontRecord* face = FindFont(video, font);
    if (sprite == nullptr || face == nullptr || !EnsurePixels(*video.state, *sprite)) return false;
    if (text.empty()) return true;
    const std::string line(text);
    sprite->text += sprite->text.empty() ? line : "\n" + line;
    // A damaged font can give its glyphs any size: a text box larger than any picture, or many times its
    // sprite (which is cut to the sprite anyway), is refused before it is rendered, which could otherwise
    // cost gigabytes.
    int boxWidth = 0;
    int boxHeight = 0;
    if (TTF_SizeUTF8(face->font, line.c_str(), &boxWidth, &boxHeight) != 0 ||
        !ValidSize(boxWidth, boxHeight) || boxWidth / 4 > sprite->width || boxHeight / 4 > sprite->height) {
        return false;
    }
    const SDL_Color colour{style.colour.r, style.colour.g, style.colour.b, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(face->font, line.c_str(), colour);
    if (rendered == nullptr) return false;
    SDL_Surface* glyphs = SDL_ConvertSurfaceFormat(rendered, PixelFormat, 0);
    SDL_FreeSurface(rendered);
    if (glyphs == nullptr) return false;
    y -= RiseAboveAscent(face->font, text);
    if (!style.transparentBackground) {
        const std::uint32_t background = Pack(style.background);
        PutBlock(*sprite, x, y, glyphs->w, glyphs->h,
                 [background](std::uint32_t, int, int) { return background; });
    }
    // The rendered alpha is the glyph coverage; the text colour's own alpha scales it.
    const std::uint32_t rgb = Pack(style.colour) & 0x00FFFFFFu;
    const std::uint32_t textAlpha = style.colour.a;
    SDL_LockSurface(glyphs);
    const auto* base = static_cast<const std::uint8_t*>(glyphs->pixels);
    const int pitch = glyphs->pitch;
    PutBlock(*sprite, x, y, glyphs->w, glyphs->h, [&](std::uint32_t under, int px, int py) {
        const std::uint32_t coverage =
            reinterpret_cast<const std::uint32_t*>(base + static_cast<std::size_t>(py) * pitch)[px] >> 24;
        if (style.alphaBlend) {
            return BlendOver(under, rgb | (((coverage * textAlpha + 127) / 255) << 24));
        }
        return coverage >= 128 ? (rgb | (textAlpha << 24)) : under;
    });
    SDL_UnlockSurface(glyphs);
    SDL_FreeSurface(glyphs);
    return true;
}

// ---- Fonts ----

// Fonts smaller than this many pixels get light hinting.
constexpr int LightHintingBelowPixels = 24;

bool LoadFont(Video& video, int id, const void* ttf, std::size_t size, int points) {
    if (!video.state || !video.state->fontsStarted || !ValidId(id) || ttf == nullptr || size == 0 ||
        size > static_cast<std::size_t>(INT32_MAX) || points <= 0) {
        return false;
    }
    VideoState& state = *video.state;
    auto record = std::make_unique<FontRecord>();
    const auto* bytes = static_cast<const std::uint8_t*>(ttf);
    record->bytes.assign(bytes, bytes + size);
    SDL_RWops* stream = SDL_RWFromConstMem(record->bytes.data(), static_cast<int>(record->bytes.size()));
    if (stream == nullptr) return false;
    // Points to pixels as Windows does: 96 dots per inch, times the desktop's scale factor.
    const auto dpiX = static_cast<unsigned>(std::lround(96.0 * state.scaleX));
    const auto dpiY = static_cast<unsigned>(std::lround(96.0 * state.scaleY));
    record->font = TTF_OpenFontDPIRW(stream, 1, points, dpiX, dpiY);
    if (record->font == nullptr) return false;
    // Full hinting fits each small glyph's width to whole pixels on its own, so the gaps between letters
    // vary ("LETZ TEN"); light hinting fits only heights and keeps the font's spacing.
    if (static_cast<long long>(points) * dpiY < static_cast<long long>(LightHintingBelowPixels) * 72) {
        TTF_SetFontHinting(record->font, TTF_HINTING_LIGHT);
    }
    Store(state.fonts, id, std::move(record));
    return true;
}

void FreeFont(Video& video, int id) {
    if (FindFont(video, id) != nullptr) video.state->fonts[static_cast<std::size_t>(id)].reset();
}

bool FontExists(const Video& video, int id) {
    return FindFont(video, id) != nullptr;
}

Size MeasureText(Video& video, int font, std::string_view text) {
    FontRecord* face = FindFont(video, font);
    if (face == nullptr) return {};
    if (text.empty()) return Size{0, TTF_FontHeight(face->font)};
    const std::string line(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(face->font, line.c_str(), &w, &h) != 0) return {};
    return Size{w, h};
}

}  // namespace platform
