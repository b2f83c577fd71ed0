// The contact sheet of every built picture, and the report of each entry's size against its limit.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "art_rules.h"
#include "art_tool.h"
#include "png_io.h"

namespace art {
namespace {

// Draws one thumbnail cell per manifest picture on a single cairo sheet and writes a tab-separated
// size report beside it. RunSheet gathers the entries of every manifest, sorts them, and for each
// one reads and decodes the built PNG, scales its first frame over a checkerboard and labels it.
// Sheet and report grow together in that one loop, so both list the pictures in the same order. A
// picture that cannot be loaded is marked and the loop goes on; only a bad manifest, wrong usage
// or a failed write makes the run fail.
constexpr int kColumns = 8;
constexpr int kCellWidth = 240;
constexpr int kCellHeight = 200;
// The thumbnail box leaves 8 pixels on each side of a cell, (240 - 224) / 2. It ends 168 pixels
// down, above the label baselines at 176 and 190.
constexpr int kThumbWidth = 224;
constexpr int kThumbHeight = 160;
constexpr int kChecker = 8;

// A cairo surface (premultiplied) holding one frame of a straight-alpha picture.
cairo_surface_t* FrameSurface(const Image& image, int x0, int frameWidth) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, frameWidth, image.height);
    // Cairo wants a flush before its pixels are touched directly, and cairo_surface_mark_dirty
    // afterwards so that it does not draw from stale copies.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < frameWidth; ++x) {
            // x0 shifts the read to the wanted frame, while the row step stays the width of the
            // whole picture.
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x0 + x) * 4];
            const uint32_t a = p[3];
            // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. A channel of
            // 255 gives exactly a, so no channel exceeds its alpha, as premultiplied data
            // requires.
            const uint32_t r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255, b = (p[2] * a + 127) / 255;
            // ARGB32 is a native-endian 32-bit word, so the pixel is built as a number and copied
            // whole, not byte by byte.
            const uint32_t argb = a << 24 | r << 16 | g << 8 | b;
            std::memcpy(data + static_cast<size_t>(y) * stride + x * 4, &argb, 4);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Squares start at the picture's own corner, and the last column and row are trimmed to w and h,
// so the pattern shows only behind transparent parts and never around the picture.
void DrawChecker(cairo_t* cr, double x, double y, double w, double h) {
    for (int j = 0; j * kChecker < h; ++j) {
        for (int i = 0; i * kChecker < w; ++i) {
            const double shade = (i + j) % 2 ? 0.62 : 0.82;
            cairo_set_source_rgb(cr, shade, shade, shade);
            cairo_rectangle(cr, x + i * kChecker, y + j * kChecker,
                            std::min<double>(kChecker, w - i * kChecker),
                            std::min<double>(kChecker, h - j * kChecker));
            cairo_fill(cr);
        }
    }
}

// y is the text's baseline, not its top.
void DrawLabel(cairo_t* cr, double x, double y, const std::string& text, double size, bool warn) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    if (warn) {
        cairo_set_source_rgb(cr, 1.0, 0.4, 0.35);
    } else {
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.97);
    }
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

}  // namespace

int RunSheet(const std::vector<std::string>& args) {
    if (args.size() < 3)
        return Fail("usage: skirmora-art sheet <out.png> <report.txt> <pictures dir> <manifest>...");
    std::vector<ManifestEntry> entries;
    for (size_t i = 3; i < args.size(); ++i) {
        std::string error;
        if (!ReadManifest(args[i], entries, error)) return Fail(error);
    }
    std::sort(entries.begin(), entries.end(),
              [](const ManifestEntry& a, const ManifestEntry& b) { return a.entry < b.entry; });
    // Rounds up, so 9 pictures take (9 + 7) / 8 = 2 rows. No pictures still gives one row, which
    // keeps the surface from having no height.
    const int rows = std::max<int>(1, (static_cast<int>(entries.size()) + kColumns - 1) / kColumns);
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * kCellWidth, rows * kCellHeight);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.42, 0.45, 0.50);
    cairo_paint(cr);
    std::string report = "entry\tbytes\tlimit\tsize\n";
    int64_t total = 0;
    for (size_t n = 0; n < entries.size(); ++n) {
        const ManifestEntry& entry = entries[n];
        const double cellX = static_cast<double>(n % kColumns) * kCellWidth;
        const double cellY = static_cast<double>(n / kColumns) * kCellHeight;
        std::vector<uint8_t> bytes;
        Image image;
        std::string error;
        const std::string path = args[2] + "/" + entry.entry;
        const int64_t limit = EffectiveLimit(entry);
        if (!ReadFile(path, bytes) || !DecodePng(bytes, image, error)) {
            DrawLabel(cr, cellX + 8, cellY + kCellHeight - 24, entry.entry, 11, true);
            DrawLabel(cr, cellX + 8, cellY + kCellHeight - 10, "missing", 10, true);
            report += entry.entry + "\tmissing\t" + std::to_string(limit) + "\t-\n";
            continue;
        }
        total += static_cast<int64_t>(bytes.size());
        // Frames lie side by side, so the width is divided among them and only the first is shown.
        const int frames = std::max(1, entry.options.frames);
        const int frameWidth = image.width / frames;
        // The 1.0 keeps small pictures at their own size. A 448x160 picture gets min(1, 0.5, 1) =
        // 0.5, is drawn at 224x80 and sits 48 pixels below the cell's top.
        const double scale = std::min({1.0, static_cast<double>(kThumbWidth) / frameWidth,
                                       static_cast<double>(kThumbHeight) / image.height});
        const double w = frameWidth * scale;
        const double h = image.height * scale;
        const double x = cellX + (kCellWidth - w) / 2;
        const double y = cellY + 8 + (kThumbHeight - h) / 2;
        DrawChecker(cr, x, y, w, h);
        cairo_surface_t* frame = FrameSurface(image, 0, frameWidth);
        cairo_save(cr);
        // Translation comes before scaling so that x and y stay in sheet pixels; the restore below
        // keeps both out of the labels and the next cell.
        cairo_translate(cr, x, y);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, frame, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(frame);
        char detail[128];
        std::snprintf(detail, sizeof detail, "%dx%d%s  %lld / %lld", image.width, image.height,
                      frames > 1 ? (" x" + std::to_string(frames)).c_str() : "",
                      static_cast<long long>(bytes.size()), static_cast<long long>(limit));
        // A file exactly at its limit is fine. Going over only colours the label and leaves the
        // exit code alone.
        const bool over = static_cast<int64_t>(bytes.size()) > limit;
        DrawLabel(cr, cellX + 8, cellY + kCellHeight - 24, entry.entry, 11, false);
        DrawLabel(cr, cellX + 8, cellY + kCellHeight - 10, detail, 10, over);
        report += entry.entry + "\t" + std::to_string(bytes.size()) + "\t" + std::to_string(limit) + "\t" +
                  std::to_string(image.width) + "x" + std::to_string(image.height) + "\n";
    }
    report += "total\t" + std::to_string(total) + "\t-\t" + std::to_string(entries.size()) + " pictures\n";
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(sheet, args[0].c_str());
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS) return Fail("cannot write the contact sheet " + args[0]);
    std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
    out << report;
    if (!out) return Fail("cannot write the picture report " + args[1]);
    return 0;
}

}  // namespace art
