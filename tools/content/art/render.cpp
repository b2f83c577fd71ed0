// Rasterises one SVG with librsvg at its entry's native size, applies the options, checks and writes it.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "art_rules.h"
#include "art_tool.h"
#include "png_io.h"

namespace art {
namespace {

// How far the SVG's proportions may differ from the picture's before the build refuses it.
constexpr double kAspectTolerance = 0.005;

// Colour rings added around covered pixels (see BleedEdges).
constexpr int kBleedRings = 2;

// Fills image with straight RGBA of exactly width by height, or returns false with error set to a
// message that starts with entry. Both dimensions must be above zero, since height divides below.
// Every exit path has to release the librsvg handle and, once it exists, the cairo surface,
// because neither frees itself.
bool Rasterise(const std::string& entry, const std::string& svg, int width, int height, Image& image,
               std::string& error) {
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(svg.c_str(), &gerror);
    if (!handle) {
        error = entry + ": cannot read " + svg + ": " + (gerror ? gerror->message : "unknown error");
        if (gerror) g_error_free(gerror);
        return false;
    }
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength svgWidth{}, svgHeight{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &svgWidth, &hasHeight, &svgHeight, &hasViewBox,
                                         &viewBox);
    double sourceWidth = 0, sourceHeight = 0;
    // The viewBox is preferred because it gives the drawing's own proportions even when width and
    // height are absent or given as percentages. The pixel size is only a fallback, and zeros mark
    // the case where neither is known.
    if (hasViewBox) {
        sourceWidth = viewBox.width;
        sourceHeight = viewBox.height;
    } else if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &sourceWidth, &sourceHeight)) {
        sourceWidth = sourceHeight = 0;
    }
    if (sourceWidth <= 0 || sourceHeight <= 0) {
        g_object_unref(handle);
        error = entry + ": " + svg + " has neither a viewBox nor a width and height";
        return false;
    }
    const double wanted = static_cast<double>(width) / height;
    const double source = sourceWidth / sourceHeight;
    // The comparison is relative, so it works alike for small and large pictures. For a 200x100
    // picture, a 202x100 source gives 2.02 / 2 - 1 = 0.01 and is refused, while 200.8x100 gives
    // 0.004 and passes.
    if (std::fabs(source / wanted - 1.0) > kAspectTolerance) {
        g_object_unref(handle);
        char text[160];
        std::snprintf(text, sizeof text, ": %s is %gx%g, not in the proportion of %dx%d", svg.c_str(),
                      sourceWidth, sourceHeight, width, height);
        error = entry + text;
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    // The viewport covers the whole surface, so librsvg scales the vector drawing straight to the
    // final size and no bitmap is resampled.
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!drawn) {
        error = entry + ": librsvg cannot draw " + svg + ": " + (gerror ? gerror->message : "unknown error");
        if (gerror) g_error_free(gerror);
        cairo_surface_destroy(surface);
        return false;
    }
    // Cairo may still hold pending drawing, so the flush must come before the pixels are read
    // directly.
    cairo_surface_flush(surface);
    // Cairo holds premultiplied native-endian ARGB; PNG wants straight RGBA.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo may pad its rows, so the source is stepped by stride while the output is packed at
    // width * 4 bytes a row.
    const int stride = cairo_image_surface_get_stride(surface);
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t argb;
            // Copying into a 32-bit integer puts alpha in the top byte whatever the machine's byte
            // order, so the shifts below need no variants.
            std::memcpy(&argb, data + static_cast<size_t>(y) * stride + x * 4, 4);
            const uint32_t a = argb >> 24;
            uint8_t* out = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
            // A clear pixel has no colour to recover and would divide by zero. It keeps the zeros
            // from assign, which BleedEdges later recolours.
            if (a == 0) continue;
            for (int ch = 0; ch < 3; ++ch) {
                const uint32_t c = (argb >> (16 - 8 * ch)) & 0xff;
                // Undoes the premultiplication, rounding to nearest: c = 64 at a = 128 gives
                // (16320 + 64) / 128 = 128. The cap matters only if a channel exceeds its alpha.
                out[ch] = static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
            }
            out[3] = static_cast<uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    return true;
}

// Flips every frame in place, so frame k of a mirrored sheet is frame k of the source, mirrored.
void MirrorFrames(Image& image, int frames) {
    const int frameWidth = image.width / frames;
    for (int y = 0; y < image.height; ++y) {
        uint8_t* row = &image.rgba[static_cast<size_t>(y) * image.width * 4];
        for (int frame = 0; frame < frames; ++frame) {
            uint8_t* left = row + static_cast<size_t>(frame) * frameWidth * 4;
            uint8_t* right = left + static_cast<size_t>(frameWidth - 1) * 4;
            // The two pointers walk inwards and stop when they meet, so the middle column of an
            // odd width stays put. With width 8 and 2 frames, columns 0-3 and 4-7 are each
            // reversed within themselves.
            for (; left < right; left += 4, right -= 4) {
                for (int ch = 0; ch < 4; ++ch) std::swap(left[ch], right[ch]);
            }
        }
    }
}

// Gives the clear pixels next to a shape the colour of the shape. The game zooms pictures with
// bilinear filtering on straight alpha, which mixes in the colour of clear neighbours: left black,
// every rim would get a dark fringe.
void BleedEdges(Image& image, int frames) {
    const int width = image.width;
    const int height = image.height;
    const int frameWidth = width / frames;
    std::vector<uint8_t> filled(static_cast<size_t>(width) * height, 0);
    // Marks the pixels whose colour can be trusted as a source: at first those with any coverage,
    // later also the ones filled by earlier rings.
    for (size_t i = 0; i < filled.size(); ++i) filled[i] = image.rgba[i * 4 + 3] > 0;
    for (int ring = 0; ring < kBleedRings; ++ring) {
        // Each ring reads the old arrays and writes to copies. Working in place would let a colour
        // just filled in spread further along the scan direction within the same ring.
        std::vector<uint8_t> next = image.rgba;
        std::vector<uint8_t> nextFilled = filled;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(y) * width + x;
                if (filled[i]) continue;
                // Neighbours are limited to the pixel's own frame, so adjacent frames of a sheet
                // never tint each other. With 32-pixel frames, x = 70 gives frameLeft 64 and
                // columns 64 to 95.
                const int frameLeft = x / frameWidth * frameWidth;
                int sum[3] = {0, 0, 0};
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < frameLeft || nx >= frameLeft + frameWidth || ny < 0 || ny >= height)
                            continue;
                        const size_t j = static_cast<size_t>(ny) * width + nx;
                        if (!filled[j]) continue;
                        // Weighted by alpha: a barely covered pixel's colour is the least exact.
                        const int weight = std::max<int>(1, image.rgba[j * 4 + 3]);
                        // Red 200 at alpha 255 and red 100 at alpha 85 give 59500 / 340 = 175, not
                        // the plain mean 150. Pixels filled by an earlier ring still have alpha 0,
                        // so the minimum weight of 1 is what lets the second ring use them.
                        for (int ch = 0; ch < 3; ++ch) sum[ch] += image.rgba[j * 4 + ch] * weight;
                        n += weight;
                    }
                }
                if (n == 0) continue;
                // Only the three colour channels are written. Alpha stays 0, so the picture's
                // visible shape does not change.
                for (int ch = 0; ch < 3; ++ch) next[i * 4 + ch] = static_cast<uint8_t>((sum[ch] + n / 2) / n);
                nextFilled[i] = 1;
            }
        }
        image.rgba.swap(next);
        filled.swap(nextFilled);
    }
}

bool WritePicture(const std::string& out, const std::vector<uint8_t>& png) {
    // The bytes go to a neighbouring file first and are then renamed over out, so a write that
    // stops halfway does not leave a truncated PNG under the final name.
    const std::string temporary = out + ".part";
    if (!WriteFile(temporary, png)) return false;
    std::error_code ec;
    std::filesystem::rename(temporary, out, ec);
    if (ec) std::filesystem::remove(temporary, ec);
    return !ec;
}

}  // namespace

int RunRender(const std::vector<std::string>& args) {
    if (args.size() != 6)
        return Fail("usage: skirmora-art render <entry> <svg> <width> <height> <options> <out.png>");
    ManifestEntry entry;
    entry.entry = args[0];
    entry.source = args[1];
    try {
        entry.width = std::stoi(args[2]);
        entry.height = std::stoi(args[3]);
    } catch (...) {
        return Fail(entry.entry + ": width and height must be numbers");
    }
    std::string error;
    if (!ParseOptions(args[4], entry.options, error)) return Fail(entry.entry + ": " + error);
    const std::string& out = args[5];
    std::string problem = CheckManifestEntry(entry);
    if (!problem.empty()) return Fail(problem);

    Image image;
    if (!Rasterise(entry.entry, entry.source, entry.width, entry.height, image, error)) return Fail(error);
    // Mirroring comes before CheckPixels so that the check sees the frames in the orientation that
    // is written. BleedEdges comes after it, so the check sees clear pixels before they are
    // recoloured.
    if (entry.options.mirror) MirrorFrames(image, entry.options.frames);
    problem = CheckPixels(entry, image.rgba.data(), image.width, image.height);
    if (!problem.empty()) return Fail(problem);
    if (!entry.options.opaque) BleedEdges(image, entry.options.frames);

    EncodeReport report;
    const std::vector<uint8_t> png = EncodePng(image, entry.options.palette, report);
    if (png.empty()) return Fail(entry.entry + ": PNG encoding failed");
    // The limit applies to the encoded size and is tested before anything is written, so an
    // oversized picture leaves an existing output file as it was.
    const int64_t limit = EffectiveLimit(entry);
    if (static_cast<int64_t>(png.size()) > limit) {
        return Fail(entry.entry + ": " + std::to_string(png.size()) + " bytes (" + report.format +
                    ") is over the limit of " + std::to_string(limit) + " bytes");
    }
    if (!WritePicture(out, png)) return Fail(entry.entry + ": cannot write " + out);
    return 0;
}

int RunIcon(const std::vector<std::string>& args) {
    if (args.size() != 3) return Fail("usage: skirmora-art icon <svg> <size> <out.png>");
    int size = 0;
    try {
        size = std::stoi(args[1]);
    } catch (...) {
        return Fail("icon: the size must be a number");
    }
    if (size < 16 || size > 1024) return Fail("icon: the size must be 16 to 1024 pixels");
    Image image;
    std::string error;
    const std::string name = "icon " + std::to_string(size);
    // Passing size for both dimensions means the SVG must be square to within the aspect
    // tolerance.
    if (!Rasterise(name, args[0], size, size, image, error)) return Fail(error);
    // Desktops draw icons on any background: the clear pixels around the badge take its colour so a
    // scaled-down icon keeps no dark fringe.
    BleedEdges(image, 1);
    EncodeReport report;
    // The reduced palette is not allowed here, so icons are encoded losslessly.
    const std::vector<uint8_t> png = EncodePng(image, false, report);
    if (png.empty()) return Fail(name + ": PNG encoding failed");
    if (!WritePicture(args[2], png)) return Fail(name + ": cannot write " + args[2]);
    return 0;
}

}  // namespace art
