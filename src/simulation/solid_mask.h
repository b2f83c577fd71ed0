// Collision masks: solid pixels as rows of 64-bit words, scaling to a drawn size, and the overlap test.
#pragma once

#include <cstdint>
#include <vector>

namespace simulation {

// One bit per pixel, least significant bit first; each row ends in one spare zero word so that a
// 64-bit window starting at any pixel of the row can be read without a bounds test.
struct SolidMask {
    int width = 0;
    int height = 0;
    int stride = 1;  // words per row, the spare word included
    std::vector<std::uint64_t> words;
    // The tight box of the solid pixels, [minX, maxX) x [minY, maxY); empty when minX >= maxX.
    int minX = 0;
    int minY = 0;
    int maxX = 0;
    int maxY = 0;

    const std::uint64_t* Row(int y) const { return words.data() + static_cast<std::size_t>(y) * stride; }
    bool Solid(int x, int y) const { return (Row(y)[x >> 6] >> (x & 63)) & 1u; }
};

// A mask of width x height with no solid pixel.
SolidMask EmptyMask(int width, int height);
// Solid where the alpha byte of a 0xAARRGGBB pixel is 255; `pitch` counts pixels per row.
SolidMask MaskFromAlpha(const std::uint32_t* pixels, int width, int height, int pitch);
// A mask that is solid all over.
SolidMask FullMask(int width, int height);

// The mask of the rectangle (x, y, w, h) of `source` drawn at drawnWidth x drawnHeight with bilinear
// filtering: a drawn pixel is solid when every source pixel that weighs in its filtered value is solid,
// which is exactly when its filtered alpha is 255. Drawn pixel i samples source coordinate
// (i + 0.5) * w / drawnWidth - 0.5, clamped to the rectangle.
SolidMask ScaleMask(const SolidMask& source, int x, int y, int w, int h, int drawnWidth, int drawnHeight);

// True when mask a placed at (ax, ay) and mask b placed at (bx, by) share a solid pixel.
bool MasksOverlap(const SolidMask& a, int ax, int ay, const SolidMask& b, int bx, int by);

}  // namespace simulation
