// Rows of a picture stretched with SDL's own bilinear filter, computed a band at a time.
#include "platform/video_state.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// One drawn row from the source rows of `row`, over the columns of `columns`, into `target`. `vertical` is
// scratch of four values per source column. SDL's SIMD filters keep the vertical step's fraction into the
// horizontal one; its plain one drops it. Every value fits 15 bits (at most 255 x 128), so the steps work
// on 16-bit lanes, four channels of a pixel at once where SSE2 is there.
void StretchRow(const StretchSource& source, bool wide, const Sample& row, const std::vector<Sample>& columns,
                std::vector<std::uint16_t>& vertical, std::uint32_t* target) {
    if (columns.empty()) return;
    const int shift = wide ? 2 * WeightBits : WeightBits;
    const std::uint32_t* top = source.pixels + static_cast<std::ptrdiff_t>(row.first) * source.pitch;
    const std::uint32_t* bottom = source.pixels + static_cast<std::ptrdiff_t>(row.second) * source.pitch;
    const std::uint16_t upper = static_cast<std::uint16_t>(WeightOne - row.weight);
    const std::uint16_t lower = static_cast<std::uint16_t>(row.weight);
    // The vertical step for the source columns sampled (they rise with the drawn columns), then the
    // horizontal one per drawn pixel.
    const int first = columns.front().first, last = columns.back().second;
    std::uint16_t* v = vertical.data();
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i upperWeights = _mm_set1_epi16(static_cast<short>(upper));
    const __m128i lowerWeights = _mm_set1_epi16(static_cast<short>(lower));
    int x = first;
    for (; x + 1 <= last; x += 2) {
        const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + x)), zero);
        const __m128i b =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom + x)), zero);
        __m128i sum = _mm_add_epi16(_mm_mullo_epi16(t, upperWeights), _mm_mullo_epi16(b, lowerWeights));
        if (!wide) sum = _mm_srli_epi16(sum, WeightBits);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(v + static_cast<std::ptrdiff_t>(x) * 4), sum);
    }
    for (; x <= last; ++x) {
#else
    for (int x = first; x <= last; ++x) {
#endif
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t value = upper * Channel(top[x], c) + lower * Channel(bottom[x], c);
            v[static_cast<std::ptrdiff_t>(x) * 4 + c] =
                static_cast<std::uint16_t>(wide ? value : value >> WeightBits);
        }
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Sample& column = columns[i];
        const std::uint16_t* left = v + static_cast<std::ptrdiff_t>(column.first) * 4;
        const std::uint16_t* right = v + static_cast<std::ptrdiff_t>(column.second) * 4;
#if defined(__SSE2__)
        const __m128i pair = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(left)),
                                                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(right)));
        const __m128i weights = _mm_set1_epi32((column.weight << 16) | (WeightOne - column.weight));
        const __m128i sums = _mm_srl_epi32(_mm_madd_epi16(pair, weights), _mm_cvtsi32_si128(shift));
        const __m128i words = _mm_packs_epi32(sums, sums);
        target[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
#else
        const std::uint32_t leftWeight = static_cast<std::uint32_t>(WeightOne - column.weight);
        const std::uint32_t rightWeight = static_cast<std::uint32_t>(column.weight);
        std::uint32_t pixel = 0;
        for (int c = 0; c < 4; ++c) {
            pixel |= ((left[c] * leftWeight + right[c] * rightWeight) >> shift) << (8 * c);
        }
        target[i] = pixel;
#endif
    }
}

std::vector<Sample> ColumnSamples(const AxisMap& axis, int first, int count) {
    std::vector<Sample> samples(static_cast<std::size_t>(std::max(count, 0)));
    for (int x = 0; x < count; ++x) samples[static_cast<std::size_t>(x)] = ColumnSample(axis, first + x);
    return samples;
}

}  // namespace

void StretchRows(const StretchSource& source, StretchRounding rounding, const SDL_Rect& part,
                 std::uint32_t* out, int outPitch) {
    const AxisMap rows = MapAxis(source.height, source.drawnHeight);
    const std::vector<Sample> columns =
        ColumnSamples(MapAxis(source.width, source.drawnWidth), part.x, part.w);
    std::vector<std::uint16_t> vertical(static_cast<std::size_t>(source.width) * 4);
    for (int y = 0; y < part.h; ++y) {
        StretchRow(source, rounding == StretchRounding::Wide, RowSample(rows, part.y + y), columns, vertical,
                   out + static_cast<std::ptrdiff_t>(y) * outPitch);
    }
}

void StretchInPlace(std::uint32_t* pixels, int pitch, int width, int height, int drawnWidth, int drawnHeight,
                    StretchRounding rounding) {
    const StretchSource source{pixels, width, height, pitch, drawnWidth, drawnHeight};
    const AxisMap rows = MapAxis(height, drawnHeight);
    const std::vector<Sample> columns = ColumnSamples(MapAxis(width, drawnWidth), 0, drawnWidth);
    std::vector<std::uint16_t> vertical(static_cast<std::size_t>(width) * 4);
    std::vector<std::uint32_t> row(static_cast<std::size_t>(drawnWidth));
    // From the bottom up: drawn row y reads source rows up to y (and row y itself only with weight 0, or
    // before it is written), so every source row it needs is still there.
    for (int y = drawnHeight; y-- > 0;) {
        StretchRow(source, rounding == StretchRounding::Wide, RowSample(rows, y), columns, vertical,
                   row.data());
        std::copy(row.begin(), row.end(), pixels + static_cast<std::ptrdiff_t>(y) * pitch);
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
