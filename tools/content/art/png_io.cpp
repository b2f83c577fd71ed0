// Compact PNG encoding (colour type, palette and row filter chosen by size) and decoding with png_image.
#include "png_io.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <unordered_map>

namespace art {
namespace {

// Turns RGBA pixels into a small PNG in memory and back, and moves whole files between disk and
// byte vectors. EncodePng builds candidate encodings, first truecolour, then an exact palette or,
// if allowed, a reduced one, and keeps the smallest result. Each candidate passes through
// WriteSmallest, which calls Write once per filter choice and treats an empty vector as a failed
// attempt. The palette builders depend on no hash order, so equal pixels lead to equal palettes.
// DecodePng yields the same tightly packed RGBA layout that EncodePng reads.
enum class Layout { Rgb, Rgba, Palette };

// Pixels ready for libpng: rows of 3, 4 or 1 bytes per pixel, and the palette for Palette.
struct Encoding {
    Layout layout = Layout::Rgba;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    // RGBA entries in index order, at most 256 because a pixel holds its index in one byte.
    std::vector<std::array<uint8_t, 4>> palette;
};

// The io pointer is the output vector that Write registers with png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// Writes one encoding with one filter choice; empty on a libpng failure.
std::vector<uint8_t> Write(const Encoding& encoding, int filters) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    // A libpng error jumps back to this setjmp with a nonzero value, so every later failure in
    // this function ends in this cleanup. The info test comes first and skips setjmp when creation
    // failed.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, FlushNothing);
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, 9);
    // The value is a mask: with PNG_ALL_FILTERS libpng picks a filter for each row, with a single
    // flag it uses that one throughout.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    int bytesPerPixel = 4;
    if (encoding.layout == Layout::Palette) {
        const size_t colours = encoding.palette.size();
        // The smallest depth that can hold the highest index: 5 colours need 4 bits, 17 need 8.
        const int depth = colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
        png_set_IHDR(png, info, encoding.width, encoding.height, depth, PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        std::vector<png_color> rgb(colours);
        std::vector<png_byte> alpha(colours);
        // Length of the tRNS table, which must reach the last translucent entry; palette entries
        // beyond it count as opaque. With 3 translucent colours in front of 37 opaque ones it is
        // 3. ReducedPalette does not order its entries this way, so there it can be longer.
        size_t lastTranslucent = 0;
        for (size_t i = 0; i < colours; ++i) {
            rgb[i] = {encoding.palette[i][0], encoding.palette[i][1], encoding.palette[i][2]};
            alpha[i] = encoding.palette[i][3];
            if (alpha[i] != 255) lastTranslucent = i + 1;
        }
        png_set_PLTE(png, info, rgb.data(), static_cast<int>(colours));
        if (lastTranslucent > 0)
            png_set_tRNS(png, info, alpha.data(), static_cast<int>(lastTranslucent), nullptr);
        bytesPerPixel = 1;
    } else {
        const bool rgbOnly = encoding.layout == Layout::Rgb;
        png_set_IHDR(png, info, encoding.width, encoding.height, 8,
                     rgbOnly ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        bytesPerPixel = rgbOnly ? 3 : 4;
    }
    png_write_info(png, info);
    // The rows hold one byte per index; this makes libpng pack them to 1, 2 or 4 bits, which is
    // why the stride below counts whole bytes.
    if (encoding.layout == Layout::Palette) png_set_packing(png);
    const size_t stride = static_cast<size_t>(encoding.width) * bytesPerPixel;
    for (int y = 0; y < encoding.height; ++y) {
        png_write_row(png, const_cast<png_bytep>(encoding.pixels.data() + stride * y));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Red ends up in the top byte and alpha in the lowest, so half-clear red (255, 0, 0, 128) is
// 0xFF000080. Code that unpacks a colour or tests its alpha with 0xff relies on this order.
uint32_t Pack(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// An exact palette: translucent colours first (so tRNS stays short), then by frequency, ties by value,
// so the output does not depend on hash order.
bool ExactPalette(const Image& image, Encoding& encoding) {
    std::unordered_map<uint32_t, uint32_t> counts;
    const size_t count = static_cast<size_t>(image.width) * image.height;
    for (size_t i = 0; i < count; ++i) {
        ++counts[Pack(&image.rgba[i * 4])];
        // Gives up at the 257th colour, before encoding is touched, so the caller can pass the
        // same object on to ReducedPalette. Clear pixels with different RGB values count as
        // different colours.
        if (counts.size() > 256) return false;
    }
    std::vector<std::pair<uint32_t, uint32_t>> colours(counts.begin(), counts.end());
    // The colours are distinct, so the last comparison leaves no ties and the order is fully
    // fixed.
    std::sort(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
        const bool aTranslucent = (a.first & 0xff) != 0xff;
        const bool bTranslucent = (b.first & 0xff) != 0xff;
        if (aTranslucent != bTranslucent) return aTranslucent;
        if (a.second != b.second) return a.second > b.second;
        return a.first < b.first;
    });
    std::unordered_map<uint32_t, uint8_t> index;
    encoding.palette.clear();
    for (const auto& [colour, uses] : colours) {
        index[colour] = static_cast<uint8_t>(encoding.palette.size());
        encoding.palette.push_back({static_cast<uint8_t>(colour >> 24), static_cast<uint8_t>(colour >> 16),
                                    static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour)});
    }
    encoding.layout = Layout::Palette;
    encoding.width = image.width;
    encoding.height = image.height;
    encoding.pixels.resize(count);
    for (size_t i = 0; i < count; ++i) encoding.pixels[i] = index[Pack(&image.rgba[i * 4])];
    return true;
}

// A 256-colour palette by median cut over the distinct colours (weighted by use), each pixel mapped to
// its nearest entry. Reports the worst channel error of any pixel.
int ReducedPalette(const Image& image, Encoding& encoding) {
    std::map<uint32_t, uint32_t> counts;  // ordered, so the cut is deterministic
    const size_t count = static_cast<size_t>(image.width) * image.height;
    for (size_t i = 0; i < count; ++i) ++counts[Pack(&image.rgba[i * 4])];
    struct Colour {
        std::array<int, 4> c;
        uint32_t uses;
    };
    std::vector<Colour> colours;
    for (const auto& [packed, uses] : counts) {
        // Channels become int so that differences between them can be negative.
        colours.push_back({{static_cast<int>(packed >> 24), static_cast<int>(packed >> 16 & 0xff),
                            static_cast<int>(packed >> 8 & 0xff), static_cast<int>(packed & 0xff)},
                           uses});
    }
    // A box of colours [begin, end) and its widest channel, kept so each cut rescans only its halves.
    struct Box {
        size_t begin, end;
        int spread, channel;
    };
    // Spread starts at -1 so that a single colour, with spread 0, still sets a channel. Among
    // equally wide channels the first wins.
    auto measure = [&](size_t begin, size_t end) {
        Box box{begin, end, -1, 0};
        for (int ch = 0; ch < 4; ++ch) {
            int lo = 255, hi = 0;
            for (size_t i = begin; i < end; ++i) {
                lo = std::min(lo, colours[i].c[ch]);
                hi = std::max(hi, colours[i].c[ch]);
            }
            if (hi - lo > box.spread) {
                box.spread = hi - lo;
                box.channel = ch;
            }
        }
        return box;
    };
    // The boxes always split the colour list into adjoining, non-empty ranges. EncodePng comes
    // here only with more than 256 distinct colours, so the first box can be cut.
    std::vector<Box> boxes{measure(0, colours.size())};
    while (boxes.size() < 256) {
        // The value boxes.size() stands for no box found. The strict comparison below keeps the
        // earliest of equally wide boxes, so the choice is repeatable.
        size_t widest = boxes.size();
        for (size_t b = 0; b < boxes.size(); ++b) {
            if (boxes[b].end - boxes[b].begin > 1 && boxes[b].spread > 0 &&
                (widest == boxes.size() || boxes[b].spread > boxes[widest].spread)) {
                widest = b;
            }
        }
        if (widest == boxes.size()) break;
        const Box box = boxes[widest];
        const int channel = box.channel;
        // Only this box's range is reordered, so the ranges of the other boxes stay valid. Equal
        // channel values fall back to the whole colour, which makes the order unique.
        std::sort(colours.begin() + box.begin, colours.begin() + box.end,
                  [channel](const Colour& a, const Colour& b) {
                      return a.c[channel] != b.c[channel] ? a.c[channel] < b.c[channel] : a.c < b.c;
                  });
        // The cut falls where about half of the pixels, not half of the colours, lie on each side.
        // Uses of 2, 2, 2, 2 have a total of 8 and are cut after the second colour.
        uint64_t total = 0;
        for (size_t i = box.begin; i < box.end; ++i) total += colours[i].uses;
        uint64_t half = 0;
        size_t cut = box.begin;
        while (cut < box.end - 1 && half + colours[cut].uses <= total / 2) half += colours[cut++].uses;
        // With uses 5, 1, 1, 1 the first colour alone passes half of 8 and the loop takes nothing,
        // so one colour is moved over to keep the left box from being empty. The loop's bound of
        // box.end - 1 does the same for the right one.
        if (cut == box.begin) cut = box.begin + 1;
        boxes[widest] = measure(box.begin, cut);
        boxes.push_back(measure(cut, box.end));
    }
    encoding.palette.clear();
    for (const Box& box : boxes) {
        // The entry is the mean weighted by use and rounded to nearest: a channel of 10 used three
        // times and 13 used once gives (43 + 2) / 4 = 11. No box is empty, so weight is never
        // zero.
        std::array<uint64_t, 4> sum{};
        uint64_t weight = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            for (int ch = 0; ch < 4; ++ch)
                sum[ch] += static_cast<uint64_t>(colours[i].c[ch]) * colours[i].uses;
            weight += colours[i].uses;
        }
        std::array<uint8_t, 4> entry{};
        for (int ch = 0; ch < 4; ++ch) entry[ch] = static_cast<uint8_t>((sum[ch] + weight / 2) / weight);
        // Fully opaque and fully clear stay exact: alpha 255 decides collisions and alpha 0 the outline.
        if (colours[box.begin].c[3] == 255 && colours[box.end - 1].c[3] == 255) entry[3] = 255;
        encoding.palette.push_back(entry);
    }
    // The search runs once per distinct colour; pixels then only look up their result.
    std::unordered_map<uint32_t, uint8_t> nearest;
    int worst = 0;
    for (const auto& [packed, uses] : counts) {
        const std::array<int, 4> c{static_cast<int>(packed >> 24), static_cast<int>(packed >> 16 & 0xff),
                                   static_cast<int>(packed >> 8 & 0xff), static_cast<int>(packed & 0xff)};
        int bestDistance = 1 << 30;
        size_t best = 0;
        for (size_t p = 0; p < encoding.palette.size(); ++p) {
            int d = 0;
            for (int ch = 0; ch < 4; ++ch) {
                const int diff = c[ch] - encoding.palette[p][ch];
                // Alpha differences weigh four times as much as those of a colour channel.
                d += diff * diff * (ch == 3 ? 4 : 1);
            }
            // Alpha 255 must stay 255 and other alphas must not become 255.
            if ((c[3] == 255) != (encoding.palette[p][3] == 255)) d += 1 << 24;
            if (d < bestDistance) {
                bestDistance = d;
                best = p;
            }
        }
        for (int ch = 0; ch < 4; ++ch) worst = std::max(worst, std::abs(c[ch] - encoding.palette[best][ch]));
        // A pixel that did cross the border reports the worst possible error, which makes
        // EncodePng drop the reduced palette.
        if ((c[3] == 255) != (encoding.palette[best][3] == 255)) worst = 255;
        nearest[packed] = static_cast<uint8_t>(best);
    }
    encoding.layout = Layout::Palette;
    encoding.width = image.width;
    encoding.height = image.height;
    encoding.pixels.resize(count);
    for (size_t i = 0; i < count; ++i) encoding.pixels[i] = nearest[Pack(&image.rgba[i * 4])];
    return worst;
}

// The smallest of the filter choices worth trying for this layout and size.
std::vector<uint8_t> WriteSmallest(const Encoding& encoding) {
    // Palette pictures and those above 1 << 20 pixels get only these two tries. A 1024x1024
    // truecolour picture is exactly at the bound and gets four.
    std::vector<int> choices{PNG_FILTER_NONE, PNG_ALL_FILTERS};
    if (encoding.layout != Layout::Palette &&
        static_cast<int64_t>(encoding.width) * encoding.height <= 1 << 20) {
        choices.push_back(PNG_FILTER_SUB);
        choices.push_back(PNG_FILTER_PAETH);
    }
    std::vector<uint8_t> best;
    for (int filters : choices) {
        std::vector<uint8_t> out = Write(encoding, filters);
        // Failed writes are passed over, and on equal size the earlier choice stays. The result is
        // empty only if every try failed.
        if (!out.empty() && (best.empty() || out.size() < best.size())) best = std::move(out);
    }
    return best;
}

// The largest channel error a reduced palette may make and still count as visually lossless.
constexpr int kVisuallyLosslessError = 4;

}  // namespace

// The pixels must be width * height * 4 bytes. Truecolour is the baseline that a palette has to
// beat by at least one byte, and the report is updated only when that happens. An empty result
// means the truecolour write failed.
std::vector<uint8_t> EncodePng(const Image& image, bool allowReduced, EncodeReport& report) {
    const size_t count = static_cast<size_t>(image.width) * image.height;
    bool opaque = true;
    // Stops at the first pixel that is not opaque.
    for (size_t i = 0; i < count && opaque; ++i) opaque = image.rgba[i * 4 + 3] == 255;

    Encoding truecolour;
    truecolour.width = image.width;
    truecolour.height = image.height;
    if (opaque) {
        truecolour.layout = Layout::Rgb;
        truecolour.pixels.resize(count * 3);
        // Copies three of every four bytes, leaving out the alpha, which is 255 throughout here.
        for (size_t i = 0; i < count; ++i) std::memcpy(&truecolour.pixels[i * 3], &image.rgba[i * 4], 3);
    } else {
        truecolour.layout = Layout::Rgba;
        truecolour.pixels = image.rgba;
    }
    std::vector<uint8_t> best = WriteSmallest(truecolour);
    report.format = opaque ? "RGB" : "RGBA";
    report.maxChannelError = 0;

    Encoding palette;
    if (ExactPalette(image, palette)) {
        std::vector<uint8_t> out = WriteSmallest(palette);
        if (!out.empty() && out.size() < best.size()) {
            best = std::move(out);
            report.format = "palette " + std::to_string(palette.palette.size());
        }
    } else if (allowReduced) {
        const int error = ReducedPalette(image, palette);
        // The error is that of the worst single pixel channel, so one pixel off by 5 is enough to
        // keep truecolour, while 4 still passes.
        if (error <= kVisuallyLosslessError) {
            std::vector<uint8_t> out = WriteSmallest(palette);
            if (!out.empty() && out.size() < best.size()) {
                best = std::move(out);
                report.format = "palette 256 (reduced)";
                report.maxChannelError = error;
            }
        }
    }
    return best;
}

// On false the image may already carry the new size, so its content must not be used.
bool DecodePng(const std::vector<uint8_t>& bytes, Image& image, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    // The simplified libpng interface needs the rest of the struct zeroed and the version set
    // before the first call.
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = std::string("not a PNG: ") + png.message;
        return false;
    }
    // The format must be set between the two read calls: PNG_IMAGE_SIZE depends on it, and libpng
    // converts whatever the file holds to 8-bit RGBA.
    png.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.assign(PNG_IMAGE_SIZE(png), 0);
    // A row stride of 0 means rows without padding, which the (y * width + x) * 4 indexing of the
    // pixels needs.
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        error = std::string("PNG does not decode: ") + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

// Replaces the old content of bytes. An empty file counts as read and gives an empty vector, which
// DecodePng then rejects.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return static_cast<bool>(in) || in.eof();
}

// Replaces an existing file's content; binary mode keeps line-end bytes unchanged.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace art
