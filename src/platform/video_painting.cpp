// Drawing into a sprite's own pixels: filled boxes and other sprites.
#include "platform/video_state.h"

namespace platform {

// Straight-alpha "source over destination" for one 0xAARRGGBB pixel.
std::uint32_t BlendOver(std::uint32_t destination, std::uint32_t source) {
    const std::uint32_t sa = source >> 24;
    if (sa == 255) return source;
    // Past this return sa is at least 1, so total is at least 255 and the division below cannot be
    // by zero.
    if (sa == 0) return destination;
    const std::uint32_t da = destination >> 24;
    const std::uint32_t destWeight = da * (255 - sa);   // destination alpha left, times 255
    const std::uint32_t total = sa * 255 + destWeight;  // result alpha times 255
    // Half-covering red 0x80FF0000 over opaque blue 0xFF0000FF gives destWeight 32385 and total
    // 65025, so alpha stays 255, red becomes 128 and blue 127: 0xFF80007F.
    std::uint32_t result = ((total + 127) / 255) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t sc = (source >> shift) & 255, dc = (destination >> shift) & 255;
        // Each colour is weighted by its own alpha share, then divided by the combined weight with
        // rounding. The sum stays near 255 * 65025, well within 32 bits.
        result |= ((sc * sa * 255 + dc * destWeight + total / 2) / total) << shift;
    }
    return result;
}

std::uint32_t Pack(Colour c) {
    return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// ---- Drawing into sprites ----

bool FillSpriteBox(Video& video, int id, Rect rect, Colour colour) {
    SpriteRecord* sprite = FindSprite(video, id);
    if (sprite == nullptr || !EnsurePixels(*video.state, *sprite)) return false;
    const std::uint32_t pixel = Pack(colour);
    // The pixel underneath is ignored, so a translucent colour replaces what was there, alpha
    // included, rather than blending with it.
    PutBlock(*sprite, rect.x, rect.y, rect.width, rect.height,
             [pixel](std::uint32_t, int, int) { return pixel; });
    return true;
}

bool DrawSpriteIntoSprite(Video& video, int target, int source, int x, int y, bool blend) {
    SpriteRecord* into = FindSprite(video, target);
    SpriteRecord* from = FindSprite(video, source);
    if (into == nullptr || from == nullptr) return false;
    std::vector<std::uint32_t> picture;
    // The source is copied out before anything is written, so a sprite can be drawn into itself
    // without reading its own new pixels.
    if (!PictureOf(*video.state, *from, picture) || !EnsurePixels(*video.state, *into)) return false;

    // The source as it is drawn: its shown rectangle, resized smoothly to its drawn size.
    const SDL_Rect area = from->shown;
    Picture shown{area.w, area.h, {}};
    shown.pixels.reserve(static_cast<std::size_t>(area.w) * area.h);
    for (int row = area.y; row < area.y + area.h; ++row) {
        // Rows are stepped by the full picture width, not the shown width, so a clipped sprite
        // yields just its shown part.
        const auto begin = picture.begin() + static_cast<std::ptrdiff_t>(row) * from->width + area.x;
        shown.pixels.insert(shown.pixels.end(), begin, begin + area.w);
    }
    const int w = from->drawnWidth, h = from->drawnHeight;
    const Picture drawn = ResizePicture(shown, w, h);
    if (drawn.pixels.empty()) return false;
    // For a source without alpha these bits make each pixel opaque, and BlendOver then returns it
    // unchanged.
    const std::uint32_t opaque = from->alpha ? 0u : OpaqueAlpha;
    PutBlock(*into, x, y, w, h, [&](std::uint32_t under, int px, int py) {
        const std::uint32_t over = drawn.pixels[static_cast<std::size_t>(py) * w + px] | opaque;
        // Without blending, transparent source pixels overwrite the target too, punching holes in
        // it.
        return blend ? BlendOver(under, over) : over;
    });
    return true;
}

}  // namespace platform
