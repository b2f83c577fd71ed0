// Writes small seed archives for fuzz_archive: both versions, every parser, raw and packed entries.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "archive/data_pack.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Walks the 70-character phrase seven characters at a time, which alone would repeat every ten
// bytes. The i / 13 term moves the walk on by one every 13 bytes: index 13 reads position (91 + 1)
// % 70 = 22 instead of 21.
Bytes Text(std::size_t size) {
    const std::string words = "the pilot fires across the grid of blocks; asteroid round medal score ";
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(words[(i * 7 + i / 13) % words.size()]);
    return bytes;
}

// A xorshift generator with a fixed start, so every run gives the same bytes. The start must not
// be zero, since the shifts and xors would keep it at zero for good.
Bytes Noise(std::size_t size) {
    Bytes bytes(size);
    std::uint32_t x = 2463534242u;
    for (auto& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<std::uint8_t>(x);
    }
    return bytes;
}

// A file that cannot be opened leaves the stream failed, so the one test at the end reports that
// as well as a failed write.
bool Save(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_archive_seeds FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    // Takes the error code so that a failure does not throw here; the first Save then fails and
    // main returns 1.
    std::filesystem::create_directories(folder, ec);

    const Bytes text = Text(3000);
    const Bytes noise = Noise(200);
    const Bytes zeros(9000, 0);
    // Differs from the '1zlp' signature written below only in its fourth character.
    const Bytes lookalike = {'1', 'z', 'l', 'b', 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0};
    // Named, since an entry only views its bytes.
    const Bytes shortText = Text(40);
    // The second menu_back.png is reached only by the entry scan, as lookups by name find the
    // first. The nameless entry has no bytes.
    const std::vector<archive::PackInput> inputs = {{"menu_back.png", text}, {"music1.ogg", noise},
                                                    {"zeros", zeros},        {"", {}},
                                                    {"raw", lookalike},      {"menu_back.png", shortText}};

    struct Seed {
        const char* name;
        int format;
        int level;
    };
    const Seed seeds[] = {{"v2-level0.data", 2, 0},
                          {"v2-level4.data", 2, 4},
                          {"v2-level8.data", 2, 8},
                          {"v1-level2.data", 1, 2},
                          {"v1-level6.data", 1, 6}};
    for (const Seed& seed : seeds) {
        Bytes archive;
        if (!archive::BuildDataPack(inputs, archive::PackSettings{seed.format, seed.level}, archive) ||
            !Save(folder / seed.name, archive)) {
            std::cerr << "make_archive_seeds: cannot write " << (folder / seed.name).string() << "\n";
            return 1;
        }
    }
    if (!Save(folder / "signature-only.data", {'2', 'z', 'l', 'p'}) ||
        !Save(folder / "signature-only-v1.data", {'1', 'z', 'l', 'p'})) {
        std::cerr << "make_archive_seeds: cannot write to " << folder.string() << "\n";
        return 1;
    }
    return 0;
}
