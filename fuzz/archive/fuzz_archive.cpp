// Fuzzes the data pack reader: open the input as an archive, scan it, and read every entry both ways.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive/data_pack.h"

namespace {

// Entries larger than this are read with a smaller buffer only (which must fail cleanly).
constexpr std::uint64_t kLargestBuffer = std::uint64_t{1} << 22;

// A fresh temporary file holding `bytes`; removed when the object goes.
class TempFile {
  public:
    explicit TempFile(const std::uint8_t* bytes, std::size_t size) {
        // Memory-backed when the system has it: every run writes two files.
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const auto folder =
            std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        path_ = (folder / "fuzz-archive-XXXXXX").string();
        const int fd = mkstemp(path_.data());
        if (fd < 0) std::abort();
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = write(fd, bytes + done, size - done);
            if (n <= 0) std::abort();
            done += static_cast<std::size_t>(n);
        }
        close(fd);
    }
    ~TempFile() { unlink(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TempFile input(data, size);
    const TempFile output(nullptr, 0);
    archive::DataPack pack;
    if (!archive::OpenDataPack(pack, input.Path())) return 0;
    if (!archive::BeginEntryScan(pack)) std::abort();

    std::vector<archive::PackEntry> entries;
    while (archive::NextEntry(pack)) entries.push_back(*archive::CurrentEntry(pack));

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const archive::PackEntry& entry = entries[i];
        // Lookups find the first entry of a name; later ones are only reached by the scan.
        const bool first = std::none_of(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(i),
                                        [&](const archive::PackEntry& e) { return e.name == entry.name; });
        if (!first) continue;
        const std::uint64_t capacity = std::min(entry.unpackedSize, kLargestBuffer);
        // Left uninitialised: a header may ask for megabytes that the data never fill.
        const std::unique_ptr<std::uint8_t[]> buffer(
            new std::uint8_t[static_cast<std::size_t>(capacity) + 1]);
        const std::uint64_t n = archive::ReadEntry(pack, entry.name, buffer.get(), capacity);
        if (n != 0 && n != entry.unpackedSize) std::abort();
        if (n != 0 && capacity > 0) {
            // One byte short must fail without touching the buffer.
            if (archive::ReadEntry(pack, entry.name, buffer.get(), capacity - 1) != 0) std::abort();
        }
        if (entry.unpackedSize <= kLargestBuffer) {
            const std::uint64_t written = archive::ReadEntryToFile(pack, entry.name, output.Path());
            if (written != 0 && written != entry.unpackedSize) std::abort();
            // Both ways of reading agree on which entries are sound (the first of equal names is read).
            if ((written != 0) != (n != 0)) std::abort();
        }
    }
    archive::CloseDataPack(pack);
    return 0;
}
