// Collision masks: building them from alpha, scaling them to a drawn size, and testing two for overlap.
#include "simulation/solid_mask.h"

#include <algorithm>

namespace simulation {

namespace {

int WordsPerRow(int width) {
    return (width + 63) / 64 + 1;
}

void SetSolid(SolidMask& mask, int x, int y) {
    mask.words[static_cast<std::size_t>(y) * mask.stride + (x >> 6)] |= std::uint64_t{1} << (x & 63);
}

// Recomputes the tight box of the solid pixels from the words.
void FindBox(SolidMask& mask) {
    int minX = mask.width, minY = mask.height, maxX = 0, maxY = 0;
    for (int y = 0; y < mask.height; ++y) {
        const std::uint64_t* row = mask.Row(y);
        for (int w = 0; w < mask.stride - 1; ++w) {
            if (row[w] == 0) continue;
            int first = w * 64 + __builtin_ctzll(row[w]);
            int last = w * 64 + 63 - __builtin_clzll(row[w]);
            minX = std::min(minX, first);
            maxX = std::max(maxX, last + 1);
            minY = std::min(minY, y);
            maxY = y + 1;
        }
    }
    if (maxX <= minX) minX = minY = maxX = maxY = 0;
    mask.minX = minX;
    mask.minY = minY;
    mask.maxX = maxX;
    mask.maxY = maxY;
}

// For each drawn position, the one or two source positions (relative to the rectangle) that weigh in
// its bilinear sample; both are the same when the sample falls exactly on a pixel centre.
struct Taps {
    std::vector<int> first;
    std::vector<int> second;
};

Taps BilinearTaps(int sourceLength, int drawnLength) {
    Taps taps;
    taps.first.resize(drawnLength);
    taps.second.resize(drawnLength);
    // Sample position (2i + 1) * s / (2d) - 1/2 = ((2i + 1) * s - d) / (2d), kept as an exact fraction.
    const std::int64_t s = sourceLength, d = drawnLength;
    for (int i = 0; i < drawnLength; ++i) {
        std::int64_t num = (2 * std::int64_t{i} + 1) * s - d;
        std::int64_t den = 2 * d;
        int lo = 0, hi = 0;
        if (num > 0) {
            lo = static_cast<int>(num / den);
            hi = (num % den == 0) ? lo : std::min(lo + 1, sourceLength - 1);
        }
        taps.first[i] = lo;
        taps.second[i] = hi;
    }
    return taps;
}

// The 64 mask bits of a row starting at pixel `bit` (zeros past the row's end).
inline std::uint64_t Window(const std::uint64_t* row, int bit) {
    int word = bit >> 6, shift = bit & 63;
    std::uint64_t low = row[word] >> shift;
    return shift == 0 ? low : low | (row[word + 1] << (64 - shift));
}

}  // namespace

SolidMask EmptyMask(int width, int height) {
    SolidMask mask;
    mask.width = std::max(width, 0);
    mask.height = std::max(height, 0);
    mask.stride = WordsPerRow(mask.width);
    mask.words.assign(static_cast<std::size_t>(mask.stride) * mask.height, 0);
    return mask;
}

SolidMask MaskFromAlpha(const std::uint32_t* pixels, int width, int height, int pitch) {
    SolidMask mask = EmptyMask(width, height);
    for (int y = 0; y < mask.height; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * pitch;
        for (int x = 0; x < mask.width; ++x) {
            if ((row[x] >> 24) == 255) SetSolid(mask, x, y);
        }
    }
    FindBox(mask);
    return mask;
}

SolidMask FullMask(int width, int height) {
    SolidMask mask = EmptyMask(width, height);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) SetSolid(mask, x, y);
    }
    FindBox(mask);
    return mask;
}

SolidMask ScaleMask(const SolidMask& source, int x, int y, int w, int h, int drawnWidth, int drawnHeight) {
    SolidMask mask = EmptyMask(drawnWidth, drawnHeight);
    // Keep the rectangle inside the source; an empty rectangle gives an empty mask.
    int x0 = std::clamp(x, 0, source.width), y0 = std::clamp(y, 0, source.height);
    int x1 = std::clamp(x + w, 0, source.width), y1 = std::clamp(y + h, 0, source.height);
    if (x1 <= x0 || y1 <= y0 || mask.width == 0 || mask.height == 0) return mask;
    const Taps columns = BilinearTaps(x1 - x0, mask.width);
    const Taps rows = BilinearTaps(y1 - y0, mask.height);
    // A drawn row needs source pixels solid in both of its source rows: AND the two rows first, then
    // test each drawn pixel's one or two columns in that, gathering 64 drawn pixels per word.
    std::vector<std::uint64_t> both(static_cast<std::size_t>(source.stride));
    const int firstWord = x0 >> 6, lastWord = (x1 - 1) >> 6;
    for (int dy = 0; dy < mask.height; ++dy) {
        const std::uint64_t* top = source.Row(y0 + rows.first[dy]);
        const std::uint64_t* bottom = source.Row(y0 + rows.second[dy]);
        for (int k = firstWord; k <= lastWord; ++k) both[static_cast<std::size_t>(k)] = top[k] & bottom[k];
        std::uint64_t* out = mask.words.data() + static_cast<std::size_t>(dy) * mask.stride;
        std::uint64_t word = 0;
        for (int dx = 0; dx < mask.width; ++dx) {
            const int c0 = x0 + columns.first[dx], c1 = x0 + columns.second[dx];
            const std::uint64_t solid = (both[static_cast<std::size_t>(c0 >> 6)] >> (c0 & 63)) &
                                        (both[static_cast<std::size_t>(c1 >> 6)] >> (c1 & 63)) & 1u;
            word |= solid << (dx & 63);
            if ((dx & 63) == 63 || dx == mask.width - 1) {
                out[dx >> 6] = word;
                word = 0;
            }
        }
    }
    FindBox(mask);
    return mask;
}

bool MasksOverlap(const SolidMask& a, int ax, int ay, const SolidMask& b, int bx, int by) {
    // Intersect the tight boxes of the solid pixels (64-bit so far-off positions cannot overflow).
    const std::int64_t left = std::max<std::int64_t>(std::int64_t{ax} + a.minX, std::int64_t{bx} + b.minX);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{ax} + a.maxX, std::int64_t{bx} + b.maxX);
    if (left >= right) return false;
    const std::int64_t top = std::max<std::int64_t>(std::int64_t{ay} + a.minY, std::int64_t{by} + b.minY);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{ay} + a.maxY, std::int64_t{by} + b.maxY);
    if (top >= bottom) return false;

    const int width = static_cast<int>(right - left);
    const int aBit = static_cast<int>(left - ax), bBit = static_cast<int>(left - bx);
    for (std::int64_t y = top; y < bottom; ++y) {
        const std::uint64_t* rowA = a.Row(static_cast<int>(y - ay));
        const std::uint64_t* rowB = b.Row(static_cast<int>(y - by));
        for (int k = 0; k < width; k += 64) {
            std::uint64_t both = Window(rowA, aBit + k) & Window(rowB, bBit + k);
            if (width - k < 64) both &= (std::uint64_t{1} << (width - k)) - 1;
            if (both != 0) return true;
        }
    }
    return false;
}

}  // namespace simulation
