// PNG pictures in memory through libpng's simplified API.
#include "platform/png_codec.h"
#include "platform/system.h"
#include "platform/threads.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <future>
#include <system_error>

namespace platform {

namespace {

// 0xAARRGGBB as a 32-bit word is B, G, R, A in memory on little-endian machines, A, R, G, B on big.
constexpr bool LittleEndian() {
    return std::endian::native == std::endian::little;
}

png_uint_32 WordFormat() {
    return LittleEndian() ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
}

// The source pixels and weights that make up each output pixel along one axis.
struct Contributions {
    std::vector<int> first;      // first source pixel of each output pixel
    std::vector<int> count;      // how many source pixels follow it
    std::vector<float> weights;  // `span` weights per output pixel, normalised to sum 1
    int span = 0;
};

Contributions Filter(int sourceLength, int outputLength) {
    Contributions c;
    const double scale = static_cast<double>(sourceLength) / outputLength;
    const double support = std::max(scale, 1.0);  // triangle radius in source pixels
    c.span = static_cast<int>(std::ceil(support)) * 2 + 1;
    c.first.resize(static_cast<std::size_t>(outputLength));
    c.count.resize(static_cast<std::size_t>(outputLength));
    c.weights.assign(static_cast<std::size_t>(outputLength) * c.span, 0.0f);
    for (int o = 0; o < outputLength; ++o) {
        const double centre = (o + 0.5) * scale;
        const int lo = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int hi = std::min(sourceLength, static_cast<int>(std::ceil(centre + support)));
        float* w = &c.weights[static_cast<std::size_t>(o) * c.span];
        double total = 0;
        int n = 0;
        for (int i = lo; i < hi && n < c.span; ++i, ++n) {
            const double weight = std::max(0.0, 1.0 - std::abs(i + 0.5 - centre) / support);
            w[n] = static_cast<float>(weight);
            total += weight;
        }
        if (total <= 0) {  // cannot happen with a positive length, but never divide by zero
            w[0] = 1.0f;
            n = 1;
            total = 1;
        }
        for (int k = 0; k < n; ++k) w[k] = static_cast<float>(w[k] / total);
        c.first[static_cast<std::size_t>(o)] = lo;
        c.count[static_cast<std::size_t>(o)] = n;
    }
    return c;
}

}  // namespace

namespace {

// Output rows [y0, y1) of the picture resized to ow x oh: each row depends only on its own sums, so rows
// made apart (on several threads) are the same as made together.
void ResizeRows(const Picture& picture, const Contributions& across, const Contributions& down,
                std::size_t ow, std::size_t y0, std::size_t y1, std::uint32_t* out) {
    const std::size_t sw = static_cast<std::size_t>(picture.width);
    // Source rows filtered across, as premultiplied floats (a, r, g, b), made when an output row first
    // needs them. An output row needs at most `down.span` consecutive source rows and the first of them
    // never moves back, so that many slots hold every row while it is needed, each made once.
    const std::size_t slots = static_cast<std::size_t>(down.span);
    std::vector<float> rows(slots * ow * 4);
    std::vector<int> rowInSlot(slots, -1);
    auto across_row = [&](int sourceRow) -> const float* {
        const std::size_t slot = static_cast<std::size_t>(sourceRow) % slots;
        float* line4 = &rows[slot * ow * 4];
        if (rowInSlot[slot] == sourceRow) return line4;
        rowInSlot[slot] = sourceRow;
        const std::uint32_t* line = &picture.pixels[static_cast<std::size_t>(sourceRow) * sw];
        for (std::size_t x = 0; x < ow; ++x) {
            const float* w = &across.weights[x * static_cast<std::size_t>(across.span)];
            const std::uint32_t* in = line + across.first[x];
            float a = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
            for (int k = 0; k < across.count[x]; ++k) {
                const std::uint32_t p = in[k];
                const float alpha = static_cast<float>(p >> 24) * (1.0f / 255.0f);
                const float weighted = w[k] * alpha;
                a += weighted;
                r += weighted * static_cast<float>((p >> 16) & 255);
                g += weighted * static_cast<float>((p >> 8) & 255);
                b += weighted * static_cast<float>(p & 255);
            }
            line4[x * 4] = a;
            line4[x * 4 + 1] = r;
            line4[x * 4 + 2] = g;
            line4[x * 4 + 3] = b;
        }
        return line4;
    };

    std::vector<float> row(ow * 4);
    auto level = [](float v) { return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    for (std::size_t y = y0; y < y1; ++y) {
        // Whole rows weighted and summed: contiguous work the compiler can vectorise.
        std::fill(row.begin(), row.end(), 0.0f);
        const float* w = &down.weights[y * static_cast<std::size_t>(down.span)];
        for (int k = 0; k < down.count[y]; ++k) {
            const float* in = across_row(down.first[y] + k);
            const float weight = w[k];
            for (std::size_t i = 0; i < ow * 4; ++i) row[i] += weight * in[i];
        }
        for (std::size_t x = 0; x < ow; ++x) {
            const float* sum = &row[x * 4];
            const float a = std::clamp(sum[0], 0.0f, 1.0f);
            const float unmultiply = a > 0 ? 1.0f / a : 0.0f;
            out[y * ow + x] = (level(a * 255.0f) << 24) | (level(sum[1] * unmultiply) << 16) |
                              (level(sum[2] * unmultiply) << 8) | level(sum[3] * unmultiply);
        }
    }
}

// A picture of this many output pixels or more is resized in bands on several threads: a screen picture at
// 4K takes a tenth of a second on one, and the first frame waits for the studio logo's.
constexpr std::size_t BandedResizePixels = std::size_t{1} << 20;
constexpr unsigned MostResizeBands = 4;

}  // namespace

Picture ResizePicture(const Picture& picture, int width, int height) {
    if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) return Picture{};
    // The result obeys the decoder's caps: a screen picture fitted to the display's width keeps its
    // proportions, so a damaged one a pixel wide would otherwise ask for billions of pixels.
    if (width > MaxPictureSide || height > MaxPictureSide ||
        static_cast<long long>(width) * height > MaxPicturePixels) {
        return Picture{};
    }
    if (width == picture.width && height == picture.height) return picture;
    const Contributions across = Filter(picture.width, width), down = Filter(picture.height, height);
    const std::size_t ow = static_cast<std::size_t>(width), oh = static_cast<std::size_t>(height);
    Picture result{width, height, std::vector<std::uint32_t>(ow * oh)};
    std::uint32_t* out = result.pixels.data();
    const unsigned bands = ow * oh < BandedResizePixels
                               ? 1u
                               : static_cast<unsigned>(std::clamp(AvailableProcessorCount(), 1,
                                                                  static_cast<int>(MostResizeBands)));
    // Bands from the bottom up go to other threads; the top band, and any band no thread could be had for,
    // is made here.
    std::vector<std::future<void>> others;
    for (unsigned band = bands; band-- > 1;) {
        const std::size_t y0 = oh * band / bands, y1 = oh * (band + 1) / bands;
        try {
            others.push_back(std::async(BackgroundLaunch,
                                        [&, y0, y1] { ResizeRows(picture, across, down, ow, y0, y1, out); }));
        } catch (const std::system_error&) {
            break;
        }
    }
    const std::size_t mine = oh * (bands - others.size()) / bands;
    ResizeRows(picture, across, down, ow, 0, mine, out);
    for (std::future<void>& band : others) band.get();
    return result;
}

namespace {

// Reads the header; false on bad bytes or a picture past the caps. The image is freed on false.
bool BeginDecoding(const void* data, std::size_t size, png_image& image) {
    if (data == nullptr || size == 0) return false;
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > MaxPictureSide ||
        image.height > MaxPictureSide ||
        static_cast<long long>(image.width) * image.height > MaxPicturePixels) {
        png_image_free(&image);
        return false;
    }
    image.format = WordFormat();
    return true;
}

}  // namespace

bool DecodePng(const void* data, std::size_t size, Picture& picture) {
    picture = Picture{};
    png_image image{};
    if (!BeginDecoding(data, size, image)) return false;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), static_cast<png_int_32>(image.width * 4),
                               nullptr)) {
        png_image_free(&image);
        return false;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels = std::move(pixels);
    return true;
}

bool DecodePngInto(const void* data, std::size_t size, int width, int height, std::uint32_t* out, int pitch) {
    png_image image{};
    if (!BeginDecoding(data, size, image)) return false;
    if (static_cast<int>(image.width) != width || static_cast<int>(image.height) != height || pitch < width) {
        png_image_free(&image);
        return false;
    }
    if (!png_image_finish_read(&image, nullptr, out, static_cast<png_int_32>(pitch * 4), nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

std::vector<std::uint8_t> EncodePng(const Picture& picture) {
    std::vector<std::uint8_t> bytes;
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
        return bytes;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = WordFormat();
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.pixels.data(), picture.width * 4,
                                   nullptr)) {
        return bytes;
    }
    bytes.resize(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.pixels.data(), picture.width * 4,
                                   nullptr)) {
        bytes.clear();
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace platform
