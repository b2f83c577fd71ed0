// The data pack archive: reading entries by name or in file order, and writing archives for the tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace archive {

inline constexpr std::uint64_t kSignatureSize = 4;
inline constexpr std::uint64_t kHeaderSizeVersion1 = 24;
inline constexpr std::uint64_t kHeaderSizeVersion2 = 18;
inline constexpr std::uint64_t kContainerHeaderSize = 24;
inline constexpr std::size_t kMaxNameLength = 32767;

// One entry of the index, in file order.
struct PackEntry {
    std::string name;  // UTF-8 bytes
    std::uint64_t unpackedSize = 0;
    std::uint64_t storedSize = 0;
    std::uint64_t dataOffset = 0;  // file position of the first data byte
};

// Why the index ends where it does: at the end of the file, or where the file stops making sense.
enum class IndexEnd {
    Complete,        // the last entry's data end exactly at the end of the file
    HeaderCutShort,  // fewer bytes than a whole header are left
    BadNameLength,   // a name length above 32,767
    NamePastEnd,     // the name runs past the end of the file
    DataPastEnd,     // the entry's stored data run past the end of the file (the entry is still listed)
    Unreadable,      // the file could not be read there
    OutOfMemory,     // the index could not grow
};

struct PackIndex {
    bool built = false;
    std::vector<PackEntry> entries;
    IndexEnd end = IndexEnd::Complete;
    std::uint64_t endPosition = 0;  // file position of the header where the index stops early
};

// An open archive. Fill it with OpenDataPack; everything else here is the reader's own state.
struct DataPack {
    std::unique_ptr<std::ifstream> file;
    std::string path;
    std::uint64_t fileSize = 0;
    int signatureVersion = 0;  // 1 or 2; 0 while closed
    std::uint64_t headerSize = 0;
    PackIndex index;
    std::size_t walkPosition = 0;  // 0: before the first entry; k: on entry k - 1
};

// Opens the archive at `path`. Fails when the file cannot be read, is shorter than 4 bytes or does not begin
// with "2zlp" or "1zlp". An archive already open in `pack` is closed first.
// The system's path for one of the program's paths, which are UTF-8: on Windows a narrow path would be
// read in the ANSI code page, and a folder name outside it could not be opened.
inline std::filesystem::path PathFromUtf8(std::string_view path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

bool OpenDataPack(DataPack& pack, const std::string& path);

// Unpacks the first entry called `name` (exact bytes) into `buffer`. Returns the entry's unpacked size, or 0
// when it is missing, larger than `capacity`, damaged or empty; nothing is copied when it does not fit.
std::uint64_t ReadEntry(DataPack& pack, std::string_view name, void* buffer, std::uint64_t capacity);

// Unpacks the entry into the file at `destination`, created or emptied. Returns the bytes written, 0 on any
// failure (a failed write removes the file). A damaged entry leaves `destination` untouched, and so does a
// destination that is the archive itself. A 0-byte entry leaves an empty file and returns 0.
std::uint64_t ReadEntryToFile(DataPack& pack, std::string_view name, const std::string& destination);

// True when the entry is there and its data are whole: raw bytes inside the file, or a block container that
// unpacks to exactly its unpacked size. An empty entry is whole when it stores nothing or an empty container.
bool EntryIsWhole(DataPack& pack, std::string_view name);

// Builds the index if needed and places the walk before the first entry.
bool BeginEntryScan(DataPack& pack);

// After BeginEntryScan: whether the index reached the end of the file or stopped at damage, and where.
IndexEnd IndexEndOf(const DataPack& pack);

// Steps to the next entry in file order; false after the last one.
bool NextEntry(DataPack& pack);

// Name of the entry the walk stands on; empty before the first and after the last.
std::string CurrentEntryName(const DataPack& pack);

// The entry the walk stands on, or null.
const PackEntry* CurrentEntry(const DataPack& pack);

// Releases the index and the file.
void CloseDataPack(DataPack& pack);

// ---- writing ----

struct PackInput {
    std::string name;  // entry name, UTF-8, at most kMaxNameLength bytes
    std::span<const std::uint8_t> bytes;
};

struct PackSettings {
    int formatVersion = 2;  // 2: "2zlp" with 18-byte headers; 1: "1zlp" with 24-byte headers
    int level = 8;          // 0 (fast, 8 KiB blocks) to 8 (best, 1 MiB blocks)
};

// The stored form of one entry's bytes: a "1zlb" block container when that is smaller, else the bytes.
std::vector<std::uint8_t> PackEntryData(std::span<const std::uint8_t> bytes, int level);

// A whole archive in memory. Fails (empty result, message in `error`) on a bad name or format version.
bool BuildDataPack(std::span<const PackInput> inputs, const PackSettings& settings,
                   std::vector<std::uint8_t>& out, std::string* error = nullptr);

// Writes an archive to `path`; a failure removes the partial file and describes the cause in `error`.
bool WriteDataPack(const std::string& path, std::span<const PackInput> inputs, const PackSettings& settings,
                   std::string* error = nullptr);

}  // namespace archive
