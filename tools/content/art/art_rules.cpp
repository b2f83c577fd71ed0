// The picture rules of the content build: manifest parsing, the game's entry table and the pixel checks.
#include "art_rules.h"

#include "presentation/catalogue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <deque>
#include <fstream>
#include <limits>

namespace art {
namespace {

// Buffer limits and plane frames as the game reads them.
constexpr int64_t kPictureBuffer = presentation::PictureBufferSize;
constexpr int64_t kSheetBuffer = presentation::SheetBufferSize;
constexpr int64_t kBackgroundBuffer = presentation::BackgroundBufferSize;
constexpr int64_t kScreenBuffer = presentation::ScreenPictureBufferSize;
constexpr int kPlaneFrames = presentation::PlaneFrameCount;

// The size test CheckManifestEntry applies to the width and height declared in the manifest. Any
// sets no size at all, and Square compares only the two sides with each other, so their table rows
// leave a and b at 0.
enum class Shape { Any, Exact, Ratio, Square, PlaneSheet };

// Bits tested with &, each demanding the option of the same name in the manifest. A rule that set
// both could not be met, since ParseOptions refuses opaque together with solid.
enum Need : unsigned { kNeedNothing = 0, kNeedOpaque = 1, kNeedSolid = 2 };

// What the game needs of one entry. For Exact a × b is the size, for Ratio width : height = a : b,
// for PlaneSheet a is the plane number.
struct Rule {
    std::string name;
    // In bytes. It is both the fallback when the manifest gives no limit= and the highest value a
    // limit= may have.
    int64_t limit;
    Shape shape;
    int a;
    int b;
    unsigned needs;
};

// One picture, or a numbered family of them: the name is a printf format taking the number (1 to
// count) and, for sided families, "left" or "right". For a PlaneSheet family a is the plane number.
struct RuleRow {
    const char* name;
    int count;  // 0: a single picture
    // Read only when count is above 0; a single picture's name is never passed through printf.
    bool sided;
    int64_t limit;
    Shape shape;
    int a;
    int b;
    unsigned needs;
};

// Every picture entry the game reads, in its load order.
constexpr std::array<RuleRow, 32> kRuleRows{{
    {"title_16x9.png", 0, false, kScreenBuffer, Shape::Exact, 1920, 1080, kNeedOpaque},
    {"vtl_16x9.png", 0, false, kScreenBuffer, Shape::Exact, 1920, 1080, kNeedOpaque},
    {"plane_%02d_%s.png", 10, true, kSheetBuffer, Shape::PlaneSheet, 0, 0, kNeedSolid},
    {"pilot_%02d_%s.png", 10, true, kPictureBuffer, Shape::Square, 0, 0, kNeedNothing},
    {"bullet_left.png", 0, false, kPictureBuffer, Shape::Any, 0, 0, kNeedSolid},
    {"bullet_right.png", 0, false, kPictureBuffer, Shape::Any, 0, 0, kNeedSolid},
    {"shadow.png", 0, false, kPictureBuffer, Shape::Any, 0, 0, kNeedNothing},
    {"score.png", 0, false, kPictureBuffer, Shape::Ratio, 4, 1, kNeedNothing},
    {"object_01.png", 0, false, kPictureBuffer, Shape::Square, 0, 0, kNeedSolid},
    {"asteroid_01.png", 0, false, kPictureBuffer, Shape::Square, 0, 0, kNeedSolid},
    {"enemy_02.png", 0, false, kSheetBuffer, Shape::Any, 0, 0, kNeedSolid},
    {"background_0%d.png", 6, false, kBackgroundBuffer, Shape::Ratio, 16, 9, kNeedOpaque},
    {"quit_back.png", 0, false, kPictureBuffer, Shape::Ratio, 5, 4, kNeedNothing},
    {"menu_back.png", 0, false, kPictureBuffer, Shape::Ratio, 5, 7, kNeedNothing},
    {"help_back.png", 0, false, kPictureBuffer, Shape::Ratio, 10, 9, kNeedNothing},
    {"select_back.png", 0, false, kPictureBuffer, Shape::Ratio, 10, 8, kNeedNothing},
    {"settings_back.png", 0, false, kPictureBuffer, Shape::Ratio, 8, 9, kNeedNothing},
    {"menu_header.png", 0, false, kPictureBuffer, Shape::Exact, 246, 64, kNeedNothing},
    {"button_red_big.png", 0, false, kPictureBuffer, Shape::Exact, 414, 128, kNeedOpaque},
    {"button_green_big.png", 0, false, kPictureBuffer, Shape::Exact, 414, 128, kNeedOpaque},
    {"button_red_small.png", 0, false, kPictureBuffer, Shape::Exact, 293, 128, kNeedNothing},
    {"button_green_small.png", 0, false, kPictureBuffer, Shape::Exact, 293, 128, kNeedNothing},
    {"pilots_box.png", 0, false, kPictureBuffer, Shape::Ratio, 280, 450, kNeedNothing},
    {"colonel.png", 0, false, kPictureBuffer, Shape::Square, 0, 0, kNeedOpaque},
    {"medal.png", 0, false, kPictureBuffer, Shape::Square, 0, 0, kNeedOpaque},
    {"medal_small.png", 0, false, kPictureBuffer, Shape::Square, 0, 0, kNeedOpaque},
    // The round's effects and the match result's ribbon, loaded after the rest.
    {"spark.png", 0, false, kPictureBuffer, Shape::Ratio, 4, 1, kNeedNothing},
    {"puff.png", 0, false, kPictureBuffer, Shape::Ratio, 4, 1, kNeedNothing},
    {"debris.png", 0, false, kPictureBuffer, Shape::Ratio, 4, 1, kNeedNothing},
    {"clock_glow.png", 0, false, kPictureBuffer, Shape::Ratio, 5, 2, kNeedNothing},
    {"plane_marker.png", 0, false, kPictureBuffer, Shape::Ratio, 1, 4, kNeedNothing},
    {"winner_ribbon.png", 0, false, kPictureBuffer, Shape::Exact, 640, 128, kNeedNothing},
}};

// Every picture entry the game reads, expanded from the table.
std::vector<Rule> GameRules() {
    // Rows keep their table order, and inside a sided family the number changes slowest:
    // plane_01_left, plane_01_right, plane_02_left and so on. The 32 rows expand to 75 entries: 29
    // single pictures, 20 planes, 20 pilots and 6 backgrounds.
    std::vector<Rule> rules;
    for (const RuleRow& row : kRuleRows) {
        if (row.count == 0) {
            rules.push_back({row.name, row.limit, row.shape, row.a, row.b, row.needs});
            continue;
        }
        for (int n = 1; n <= row.count; ++n) {
            for (const char* side : {"left", "right"}) {
                // snprintf cuts a longer name without an error, and a cut name would then match no
                // manifest entry. The longest name now, plane_10_right.png, has 18 characters.
                char name[64];
                if (row.sided) {
                    std::snprintf(name, sizeof name, row.name, n, side);
                } else {
                    std::snprintf(name, sizeof name, row.name, n);
                }
                // The table holds 0 for a plane sheet; here it becomes the plane number from 1,
                // which CheckManifestEntry turns into an index into PlaneFrameSizes. Raising the
                // family's count therefore needs a frame size for each added plane.
                const int a = row.shape == Shape::PlaneSheet ? n : row.a;
                rules.push_back({name, row.limit, row.shape, a, row.b, row.needs});
                // An unsided name does not contain the side, so a second pass would list the same
                // entry twice, giving 12 backgrounds instead of 6.
                if (!row.sided) break;
            }
        }
    }
    return rules;
}

// The name must match exactly, upper and lower case included. On false, rule is left as it was, so
// callers must not read it then. The whole rule list is built anew on each call.
bool FindRule(std::string_view entry, Rule& rule) {
    for (const Rule& candidate : GameRules()) {
        if (candidate.name == entry) {
            rule = candidate;
            return true;
        }
    }
    return false;
}

// The number must fill the whole text: "12px" fails because parsing stops at the p, and a leading
// space, a plus sign or a number too big for 64 bits fails too. A minus sign is accepted, so
// callers check the range themselves. Value may already have been changed when the result is
// false, as "12px" stores 12.
bool ParseInt(std::string_view text, int64_t& value) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one empty part. The parts
// are views into the caller's text and hold only as long as it does.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Tabs stay, because they separate the manifest's fields and an empty field at either end must
// still be counted. The carriage return is what a Windows line end leaves after getline on a file
// opened in binary mode.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\r')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

std::string Size(int width, int height) {
    char text[32];
    std::snprintf(text, sizeof text, "%dx%d", width, height);
    return text;
}

std::string At(int x, int y) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d)", x, y);
    return text;
}

// How far inside a body a soft (half-transparent) pixel of a collision picture may lie: the width of
// an anti-aliased rim plus a little slack, growing slowly with the picture.
int RimWidth(int frameWidth, int height) {
    // The smaller side decides: a 400x200 frame allows 200 / 40 = 5 pixels, and any frame whose
    // smaller side is under 160 gets the minimum of 3.
    return std::max(3, std::min(frameWidth, height) / 40);
}

// Checks one frame of a collision body: mostly alpha 255, soft pixels only near its rim.
std::string CheckSolidFrame(const uint8_t* rgba, int stride, int x0, int width, int height, int frame,
                            int frames) {
    const std::string where = frames > 1 ? "frame " + std::to_string(frame) + ": " : "";
    int64_t covered = 0;
    int64_t solid = 0;
    // Chessboard distance of every pixel to the nearest clear pixel (alpha 0) or the frame's edge.
    const int unreached = std::numeric_limits<int>::max();
    // One cell per pixel of this frame alone, not of the whole sheet. The unreached value also
    // marks the pixels that the spreading below has yet to visit.
    std::vector<int> distance(static_cast<size_t>(width) * height, unreached);
    std::deque<int> queue;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The stride is the sheet's width in pixels, not bytes, and x0 is the frame's first
            // column. In a sheet 1400 wide, pixel (5, 2) of a frame starting at 200 is pixel 2 *
            // 1400 + 205 = 3005, whose alpha is byte 12023.
            const uint8_t alpha = rgba[(static_cast<size_t>(y) * stride + x0 + x) * 4 + 3];
            covered += alpha > 0;
            solid += alpha == 255;
            const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            if (alpha == 0 || border) {
                const int index = y * width + x;
                // A covered pixel on the border starts at 1, as if the area outside the frame were
                // clear, so a body that touches the edge has a rim there too.
                distance[index] = alpha == 0 ? 0 : 1;
                queue.push_back(index);
            }
        }
    }
    // This also ensures that covered is at least 1 below, so the percentage never divides by zero.
    if (solid == 0) return where + "has no solid pixel (alpha 255): nothing would collide";
    // Doubling avoids a rounded percentage in the test: 50 solid of 100 covered pixels pass, 49
    // fail since 98 is below 100. Only the figure in the message is rounded down.
    if (solid * 2 < covered) {
        return where + "only " + std::to_string(solid * 100 / covered) +
               "% of its covered pixels are solid (alpha 255); a collision body needs at least 50%";
    }
    while (!queue.empty()) {
        const int index = queue.front();
        queue.pop_front();
        const int x = index % width;
        const int y = index / width;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx;
                const int ny = y + dy;
                // Staying inside the frame keeps the index within distance and stops a
                // neighbouring frame of the sheet from counting as part of this body.
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                const int next = ny * width + nx;
                // A pixel gets its distance once and is queued once, which is what makes the loop
                // end.
                if (distance[next] != unreached) continue;
                distance[next] = distance[index] + 1;
                queue.push_back(next);
            }
        }
    }
    const int rim = RimWidth(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t alpha = rgba[(static_cast<size_t>(y) * stride + x0 + x) * 4 + 3];
            const int depth = distance[y * width + x];
            // With a rim of 3, a soft pixel at depth 3 passes and one at depth 4 is refused. Clear
            // and fully solid pixels are accepted at any depth. The position reported is relative
            // to the frame, not to the sheet.
            if (alpha > 0 && alpha < 255 && depth > rim) {
                return where + "soft pixel (alpha " + std::to_string(alpha) + ") at " + At(x, y) + ", " +
                       std::to_string(depth) + " px inside the body; soft edges are allowed only within " +
                       std::to_string(rim) + " px of the rim";
            }
        }
    }
    return {};
}

}  // namespace

// Options may come in any order, and a repeated frames= or limit= takes the last value. A false
// result leaves the options read so far in place, and error is written only then. An empty option,
// such as the one after a trailing comma, is refused as unknown.
bool ParseOptions(std::string_view text, Options& options, std::string& error) {
    options = Options{};
    text = Trim(text);
    // The dash lets a manifest line without options still have its fifth field.
    if (text == "-" || text.empty()) return true;
    for (std::string_view option : Split(text, ',')) {
        option = Trim(option);
        int64_t value = 0;
        if (option == "mirror") {
            options.mirror = true;
        } else if (option == "opaque") {
            options.opaque = true;
        } else if (option == "solid") {
            options.solid = true;
        } else if (option == "palette") {
            options.palette = true;
        } else if (option.starts_with("frames=")) {
            if (!ParseInt(option.substr(7), value) || value < 1 || value > 256) {
                error = "bad option '" + std::string(option) + "' (frames=N, N from 1 to 256)";
                return false;
            }
            options.frames = static_cast<int>(value);
        } else if (option.starts_with("limit=")) {
            // Zero is refused because EffectiveLimit takes it to mean that no limit was given.
            if (!ParseInt(option.substr(6), value) || value < 1) {
                error = "bad option '" + std::string(option) + "' (limit=N, N bytes above 0)";
                return false;
            }
            options.limit = value;
        } else {
            error = "unknown option '" + std::string(option) +
                    "' (mirror, frames=N, opaque, solid, palette, limit=N)";
            return false;
        }
    }
    // Tested after the loop so that the order of the two options does not matter.
    if (options.opaque && options.solid) {
        error = "options 'opaque' and 'solid' exclude each other";
        return false;
    }
    return true;
}

// Entries are appended to what the vector already holds, and reading stops at the first bad line,
// with the entries before it kept. Only the form of a line is judged here; whether the game knows
// the entry and its size fits is left to CheckManifestEntry. Two lines for the same entry are both
// kept.
bool ReadManifest(const std::string& path, std::vector<ManifestEntry>& entries, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number in a message matches the line in an
        // editor.
        ++number;
        const std::string where = name + ":" + std::to_string(number);
        std::string_view text = line;
        const size_t hash = text.find('#');
        // The cut is made wherever the first # stands, so no field can contain one.
        if (hash != std::string_view::npos) text = text.substr(0, hash);
        if (Trim(text).empty()) continue;
        // Each tab separates, so a doubled tab used for alignment adds an empty field and the line
        // is refused. The same happens with a tab before a trailing comment; spaces there are
        // trimmed.
        const std::vector<std::string_view> fields = Split(Trim(text), '\t');
        if (fields.size() != 5) {
            error = where +
                    ": expected 5 TAB-separated fields (entry, source, width, height, options), found " +
                    std::to_string(fields.size());
            return false;
        }
        ManifestEntry entry;
        // Copied into strings because the fields are views into line, which the next getline
        // overwrites.
        entry.entry = std::string(Trim(fields[0]));
        entry.source = std::string(Trim(fields[1]));
        entry.where = where;
        int64_t width = 0;
        int64_t height = 0;
        if (!ParseInt(Trim(fields[2]), width) || !ParseInt(Trim(fields[3]), height) || width < 1 ||
            height < 1 || width > 16384 || height > 16384) {
            error = where + ": " + entry.entry + ": width and height must be whole numbers from 1 to 16384";
            return false;
        }
        entry.width = static_cast<int>(width);
        entry.height = static_cast<int>(height);
        std::string optionError;
        if (!ParseOptions(fields[4], entry.options, optionError)) {
            error = where + ": " + entry.entry + ": " + optionError;
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

// Returns 0 for an entry the game does not read.
int64_t GameBufferLimit(std::string_view entry) {
    Rule rule;
    return FindRule(entry, rule) ? rule.limit : 0;
}

// The manifest's own limit wins without being capped here; CheckManifestEntry is what refuses one
// above the game's buffer.
int64_t EffectiveLimit(const ManifestEntry& entry) {
    return entry.options.limit > 0 ? entry.options.limit : GameBufferLimit(entry.entry);
}

// Works from the manifest alone, before any picture is needed, and returns the first problem found
// or an empty string. It divides by options.frames, which must not be 0; ParseOptions accepts only
// 1 to 256.
std::string CheckManifestEntry(const ManifestEntry& entry) {
    const std::string& name = entry.entry;
    Rule rule;
    if (!FindRule(name, rule))
        return name + ": not an entry the game reads (see the data pack's entry table)";
    const Options& options = entry.options;
    const int width = entry.width;
    const int height = entry.height;
    if (options.limit > rule.limit) {
        return name + ": limit=" + std::to_string(options.limit) + " is above the game's buffer of " +
               std::to_string(rule.limit) + " bytes";
    }
    if (width % options.frames != 0) {
        return name + ": width " + std::to_string(width) + " does not split into " +
               std::to_string(options.frames) + " equal frames";
    }
    // The demand goes one way: an entry may be marked opaque or solid without the game needing it,
    // and CheckPixels then holds its picture to that mark.
    if ((rule.needs & kNeedOpaque) && !options.opaque) {
        return name + ": must be marked 'opaque' (the game draws it without alpha)";
    }
    if ((rule.needs & kNeedSolid) && !options.solid) {
        return name + ": must be marked 'solid' (collisions test alpha 255)";
    }
    switch (rule.shape) {
        case Shape::Any:
            break;
        case Shape::Exact:
            if (width != rule.a || height != rule.b) {
                return name + ": size " + Size(width, height) + ", the game needs " + Size(rule.a, rule.b);
            }
            break;
        case Shape::Ratio:
            // Cross-multiplying compares the proportions exactly, with no rounding: for 16:9,
            // 1280x720 gives 11520 on both sides, while 1281x720 gives 11529 against 11520 and is
            // refused.
            if (static_cast<int64_t>(width) * rule.b != static_cast<int64_t>(height) * rule.a) {
                return name + ": size " + Size(width, height) + " is not in the proportion " +
                       std::to_string(rule.a) + ":" + std::to_string(rule.b) + " the game draws it at";
            }
            break;
        case Shape::Square:
            if (width != height) return name + ": size " + Size(width, height) + ", the game draws it square";
            break;
        case Shape::PlaneSheet: {
            const auto [frameWidth, frameHeight] = presentation::PlaneFrameSizes[static_cast<std::size_t>(rule.a - 1)];
            // The frame count is compared as well as the size, since a sheet of the right width
            // could still be declared with a different number of frames.
            if (options.frames != kPlaneFrames || width != frameWidth * kPlaneFrames ||
                height != frameHeight) {
                return name + ": size " + Size(width, height) +
                       " with frames=" + std::to_string(options.frames) + ", the game needs frames=14 of " +
                       Size(frameWidth, frameHeight) + " (sheet " +
                       Size(frameWidth * kPlaneFrames, frameHeight) + ")";
            }
            break;
        }
    }
    return {};
}

// Expects width * height pixels of four bytes with alpha last and no padding between rows. The
// frames must divide the width, as CheckManifestEntry verifies: at 100 wide with 3 frames, each
// would be 33 wide and the last column would escape the frame checks.
std::string CheckPixels(const ManifestEntry& entry, const uint8_t* rgba, int width, int height) {
    const std::string& name = entry.entry;
    if (width != entry.width || height != entry.height) {
        return name + ": picture is " + Size(width, height) + ", the manifest says " +
               Size(entry.width, entry.height);
    }
    const size_t count = static_cast<size_t>(width) * height;
    bool anyCovered = false;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t alpha = rgba[i * 4 + 3];
        anyCovered = anyCovered || alpha > 0;
        if (entry.options.opaque && alpha != 255) {
            const int x = static_cast<int>(i % width);
            const int y = static_cast<int>(i / width);
            return name + ": marked opaque, but the pixel at " + At(x, y) + " has alpha " +
                   std::to_string(alpha);
        }
    }
    // Placed before the frame loop so that a wholly clear sheet is reported as such and not as an
    // empty frame 0.
    if (!anyCovered) return name + ": the picture is completely transparent";
    const int frames = entry.options.frames;
    const int frameWidth = width / frames;
    for (int frame = 0; frame < frames; ++frame) {
        const uint8_t* frameStart = rgba;
        bool frameCovered = false;
        for (int y = 0; y < height && !frameCovered; ++y) {
            for (int x = frame * frameWidth; x < (frame + 1) * frameWidth; ++x) {
                if (frameStart[(static_cast<size_t>(y) * width + x) * 4 + 3] > 0) {
                    frameCovered = true;
                    break;
                }
            }
        }
        // Frames are numbered from 0 in the messages, so the last of 14 is frame 13.
        if (!frameCovered) return name + ": frame " + std::to_string(frame) + " is empty";
        // The manifest's mark decides, not the game's rule. The helper gets the whole picture with
        // its width as the stride and finds the frame by its first column.
        if (entry.options.solid) {
            const std::string problem =
                CheckSolidFrame(rgba, width, frame * frameWidth, frameWidth, height, frame, frames);
            if (!problem.empty()) return name + ": " + problem;
        }
    }
    return {};
}

// The names come in the order of the rule table, with the numbered families expanded.
std::vector<std::string> GamePictureEntries() {
    std::vector<std::string> names;
    for (const Rule& rule : GameRules()) names.push_back(rule.name);
    return names;
}

}  // namespace art
