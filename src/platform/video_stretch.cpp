// Rows of a picture stretched with SDL's own bilinear filter, computed a band at a time.
#include "platform/video_state.h"

namespace platform {

namespace {

// SDL's filter works in 16.16 fixed point and weighs neighbours in 1/128ths.
constexpr int WeightBits = 7;
constexpr int WeightOne = 1 << WeightBits;

// Where one axis of the drawn picture samples the source: the first sample's position, the step, and
// how many samples at each end fall outside the source's pixel centres (they take the edge pixel).
struct AxisMap {
    std::int64_t start = 0;
    std::int64_t step = 0;
    int leftPad = 0;
    int rightPad = 0;
    int source = 0;
    int drawn = 0;
};

AxisMap MapAxis(int source, int drawn) {
    AxisMap axis;
    axis.source = source;
    axis.drawn = drawn;
    axis.step = static_cast<std::int64_t>((static_cast<std::uint32_t>(source) << 16) /
                                          static_cast<std::uint32_t>(drawn));
    // The first sample sits half a step in, rounded as SDL rounds it, less half a source pixel.
    axis.start = ((axis.step * 32768 + 32768) >> 16) - 32768;
    std::int64_t position = axis.start;
    for (int i = 0; i < drawn; ++i, position += axis.step) {
        if (position < 0) {
            ++axis.leftPad;
        } else if ((position >> 16) > source - 2) {
            ++axis.rightPad;
        }
    }
    return axis;
}

// One sample of an axis: the two source pixels it weighs and the second one's weight (of 128).
struct Sample {
    int first = 0;
    int second = 0;
    int weight = 0;
};

// A column sample: the edge pads blend the two outermost pixels with weight 0 or 128.
Sample ColumnSample(const AxisMap& axis, int i) {
    const int last = axis.source - 1;
    if (i < axis.leftPad) return Sample{0, std::min(1, last), 0};
    if (i >= axis.drawn - axis.rightPad) return Sample{std::max(axis.source - 2, 0), last, WeightOne};
    const std::int64_t position = axis.start + std::int64_t{i} * axis.step;
    const int index = static_cast<int>(position >> 16);
    return Sample{index, std::min(index + 1, last), static_cast<int>((position >> 9) & (WeightOne - 1))};
}

// A row sample: the edge pads take one row alone.
Sample RowSample(const AxisMap& axis, int i) {
    if (i < axis.leftPad) return Sample{0, 0, 0};
    if (i > axis.drawn - 1 - axis.rightPad) return Sample{axis.source - 1, axis.source - 1, 0};
    const std::int64_t position = axis.start + std::int64_t{i} * axis.step;
    const int index = static_cast<int>(position >> 16);
    return Sample{index, index + 1, static_cast<int>((position >> 9) & (WeightOne - 1))};
}

std::uint32_t Channel(std::uint32_t pixel, int c) {
    return (pixel >> (8 * c)) & 255u;
}

}  // namespace

void StretchRows(const StretchSource& source, StretchRounding rounding, const SDL_Rect& part,
                 std::uint32_t* out, int outPitch) {
    const AxisMap columns = MapAxis(source.width, source.drawnWidth);
    const AxisMap rows = MapAxis(source.height, source.drawnHeight);
    std::vector<Sample> columnSamples(static_cast<std::size_t>(part.w));
    for (int x = 0; x < part.w; ++x)
        columnSamples[static_cast<std::size_t>(x)] = ColumnSample(columns, part.x + x);
    // The vertical step first, for every source column, then the horizontal one per drawn pixel. SDL's
    // SIMD filters keep the vertical step's fraction into the horizontal one; its plain one drops it.
    const bool wide = rounding == StretchRounding::Wide;
    const int shift = wide ? 2 * WeightBits : WeightBits;
    std::vector<std::uint32_t> vertical(static_cast<std::size_t>(source.width) * 4);
    // The source columns the part samples: they rise with the drawn columns.
    const int firstColumn = part.w > 0 ? columnSamples.front().first : 0;
    const int lastColumn = part.w > 0 ? columnSamples.back().second : -1;
    for (int y = 0; y < part.h; ++y) {
        const Sample row = RowSample(rows, part.y + y);
        const std::uint32_t* top = source.pixels + static_cast<std::ptrdiff_t>(row.first) * source.pitch;
        const std::uint32_t* bottom = source.pixels + static_cast<std::ptrdiff_t>(row.second) * source.pitch;
        const std::uint32_t upper = static_cast<std::uint32_t>(WeightOne - row.weight);
        const std::uint32_t lower = static_cast<std::uint32_t>(row.weight);
        for (int x = firstColumn; x <= lastColumn; ++x) {
            for (int c = 0; c < 4; ++c) {
                const std::uint32_t value = upper * Channel(top[x], c) + lower * Channel(bottom[x], c);
                vertical[static_cast<std::size_t>(x) * 4 + c] = wide ? value : value >> WeightBits;
            }
        }
        std::uint32_t* target = out + static_cast<std::ptrdiff_t>(y) * outPitch;
        for (int x = 0; x < part.w; ++x) {
            const Sample& column = columnSamples[static_cast<std::size_t>(x)];
            const std::uint32_t* left = &vertical[static_cast<std::size_t>(column.first) * 4];
            const std::uint32_t* right = &vertical[static_cast<std::size_t>(column.second) * 4];
            const std::uint32_t leftWeight = static_cast<std::uint32_t>(WeightOne - column.weight);
            const std::uint32_t rightWeight = static_cast<std::uint32_t>(column.weight);
            std::uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c) {
                pixel |= ((left[c] * leftWeight + right[c] * rightWeight) >> shift) << (8 * c);
            }
            target[x] = pixel;
        }
    }
}

StretchRounding FindStretchRounding() {
    // A small picture of varied pixels stretched by SDL and by each rounding: the one that gives SDL's
    // pixels is SDL's. Sizes that sample many fractions, the edges and both directions of scaling.
    struct Probe {
        int width, height, drawnWidth, drawnHeight;
    };
    constexpr Probe probes[] = {{5, 4, 71, 53}, {13, 9, 6, 5}, {2, 3, 129, 7}};
    bool matches[2] = {true, true};
    constexpr StretchRounding candidates[2] = {StretchRounding::Wide, StretchRounding::Narrow};
    std::uint32_t seed = 12345u;
    for (const Probe& probe : probes) {
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, probe.width, probe.height, 32, PixelFormat);
        SDL_Surface* to =
            SDL_CreateRGBSurfaceWithFormat(0, probe.drawnWidth, probe.drawnHeight, 32, PixelFormat);
        bool ok = from != nullptr && to != nullptr;
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(probe.width) * probe.height);
        for (std::uint32_t& p : pixels) {
            seed = seed * 1664525u + 1013904223u;
            p = seed;
        }
        if (ok) {
            for (int y = 0; y < probe.height; ++y) {
                std::copy_n(pixels.data() + static_cast<std::size_t>(y) * probe.width, probe.width,
                            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(from->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * from->pitch));
            }
            ok = SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
        }
        for (int k = 0; k < 2 && ok; ++k) {
            const StretchSource source{pixels.data(), probe.width,      probe.height,
                                       probe.width,   probe.drawnWidth, probe.drawnHeight};
            std::vector<std::uint32_t> mine(static_cast<std::size_t>(probe.drawnWidth) * probe.drawnHeight);
            StretchRows(source, candidates[k], SDL_Rect{0, 0, probe.drawnWidth, probe.drawnHeight},
                        mine.data(), probe.drawnWidth);
            for (int y = 0; y < probe.drawnHeight && matches[k]; ++y) {
                const auto* theirs =
                    reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(to->pixels) +
                                                           static_cast<std::ptrdiff_t>(y) * to->pitch);
                matches[k] = std::equal(theirs, theirs + probe.drawnWidth,
                                        mine.data() + static_cast<std::size_t>(y) * probe.drawnWidth);
            }
        }
        if (!ok) matches[0] = matches[1] = false;
        SDL_FreeSurface(from);
        SDL_FreeSurface(to);
    }
    if (matches[0]) return StretchRounding::Wide;
    if (matches[1]) return StretchRounding::Narrow;
    return StretchRounding::Unmatched;
}

}  // namespace platform
