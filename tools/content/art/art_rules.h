// The picture rules of the content build: manifest lines, the entries the game reads and their checks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace art {

// Options of one manifest line.
struct Options {
    bool mirror = false;
    int frames = 1;
    bool opaque = false;
    bool solid = false;
    bool palette = false;
    int64_t limit = 0;  // 0: the game's buffer for the entry
};

// One picture of a manifest.
struct ManifestEntry {
    std::string entry;
    std::string source;  // relative to content/art/
    int width = 0;
    int height = 0;
    Options options;
    std::string where;  // "ui.tsv:12", for messages
};

// Parses an options field ("-" or a comma list). False and a message on an unknown or bad option.
bool ParseOptions(std::string_view text, Options& options, std::string& error);

// Reads every picture line of a manifest file. False and a message naming the line on a bad line.
bool ReadManifest(const std::string& path, std::vector<ManifestEntry>& entries, std::string& error);

// The byte limit the game puts on an entry (its unpacking buffer), or 0 when the game does not read
// a picture of that name.
int64_t GameBufferLimit(std::string_view entry);

// The limit in force for a manifest line: its own limit= or the game's buffer.
int64_t EffectiveLimit(const ManifestEntry& entry);

// Checks a manifest line against what the game needs of that entry (known name, size, frames,
// required options). Empty when fine, else a one-line message.
std::string CheckManifestEntry(const ManifestEntry& entry);

// Checks decoded straight-alpha RGBA pixels against the line's size and alpha rules.
std::string CheckPixels(const ManifestEntry& entry, const uint8_t* rgba, int width, int height);

// Every picture entry name the game reads, in the order the game loads them.
std::vector<std::string> GamePictureEntries();

}  // namespace art
