// Benchmarks of the archive: depacking throughput, packing speed and ratio per level, index build and lookup.
//
// The corpus is made from this machine's own files: Debian changelogs, locale sources, HTML and C headers
// (about 30 MB of text), then shared libraries from /usr/lib (the rest). SKIRMORA_BENCH_CORPUS_MB sets
// its size (default 64); memcpy over the same bytes is measured as the yardstick.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/brieflz.h"
#include "archive/data_pack.h"

namespace bench_archive {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

constexpr std::size_t kMiB = std::size_t{1} << 20;
// The packing in main, the depack loop and the container header written by WriteCorpusPack all use
// this size. They must agree, because a block is depacked into a span whose length is worked out
// from it.
constexpr std::size_t kBlockSize = kMiB;

// Gives the wanted regular files below root, at any depth. A root that does not exist sets ec at
// once and gives an empty list, so a missing folder is no error to the caller.
std::vector<fs::path> FilesUnder(const fs::path& root, bool (*wanted)(const fs::path&)) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        // is_regular_file follows links, so the symlink test is what keeps a library from being
        // taken again under each linked name.
        if (it->is_regular_file(ec) && !it->is_symlink(ec) && wanted(it->path())) files.push_back(it->path());
    }
    // Directory iteration has no fixed order; sorting gives the same corpus on each run as long as
    // the files stay the same.
    std::sort(files.begin(), files.end());
    return files;
}

// Needs out.size() <= limit: the subtraction below is unsigned, and a larger out would wrap it to
// a huge number and let the whole file in. BuildCorpus checks the size before each call. A file
// that cannot be opened reads as empty and adds nothing.
void AppendFile(Bytes& out, const fs::path& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes.resize(std::min(bytes.size(), limit - out.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void AppendGzip(Bytes& out, const fs::path& path, std::size_t limit) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) return;
    char chunk[65536];
    int n = 0;
    // The size is tested first, so the subtraction below cannot wrap. gzread gives 0 at the end
    // and a negative number on an error; both end the loop, and what was unpacked until then stays
    // in out.
    while (out.size() < limit && (n = gzread(file, chunk, sizeof chunk)) > 0) {
        out.insert(out.end(), chunk,
                   chunk + std::min<std::size_t>(static_cast<std::size_t>(n), limit - out.size()));
    }
    gzclose(file);
}

bool IsChangelog(const fs::path& p) {
    // The prefix lets in changelog.gz as well as changelog.Debian.gz.
    return p.filename().string().starts_with("changelog") && p.extension() == ".gz";
}
bool IsHtml(const fs::path& p) {
    return p.extension() == ".html";
}
bool IsHeader(const fs::path& p) {
    return p.extension() == ".h";
}
bool IsAny(const fs::path&) {
    return true;
}
bool IsSharedLibrary(const fs::path& p) {
    // Searched for anywhere in the name, since a versioned library such as libz.so.1 has the
    // extension ".1".
    return p.filename().string().find(".so") != std::string::npos;
}

// Fills the text part source by source, then tops up with libraries, so text that is missing is
// made up by more library bytes. The result has exactly `size` bytes, whatever the machine holds.
Bytes BuildCorpus(std::size_t size) {
    Bytes corpus;
    // Room for the final size up front, so tens of megabytes are not moved again and again as the
    // corpus grows.
    corpus.reserve(size);
    const std::size_t textLimit = size * 15 / 32;  // about 30 of 64 MB
    struct Source {
        const char* root;
        bool (*wanted)(const fs::path&);
        // Chooses AppendGzip, so that the unpacked text goes into the corpus and not bytes that
        // are already compressed.
        bool gzip;
        std::size_t share;  // parts of the text in 16ths
    };
    // The shares add up to 16. With a text limit of 30 MiB they come to 9.375, 5.625, 5.625 and
    // 9.375 MiB.
    const Source text[] = {{"/usr/share/doc", IsChangelog, true, 5},
                           {"/usr/share/doc", IsHtml, false, 3},
                           {"/usr/share/i18n/locales", IsAny, false, 3},
                           {"/usr/include", IsHeader, false, 5}};
    std::size_t limit = 0;
    for (const Source& source : text) {
        // The limit is a running total, not a quota for one source: at 30 MiB it goes 9.375, 15,
        // 20.625, 30. What one source lacks is therefore open to the next; without any changelogs,
        // HTML may fill all of the first 15 MiB.
        limit = std::min(textLimit, limit + textLimit * source.share / 16);
        for (const fs::path& path : FilesUnder(source.root, source.wanted)) {
            if (corpus.size() >= limit) break;
            source.gzip ? AppendGzip(corpus, path, limit) : AppendFile(corpus, path, limit);
        }
        limit = std::max(limit, corpus.size());
    }
    for (const fs::path& path : FilesUnder("/usr/lib/x86_64-linux-gnu", IsSharedLibrary)) {
        if (corpus.size() >= size) break;
        AppendFile(corpus, path, size);
    }
    // A machine short of files still gets a corpus of the asked size: repeat what there is.
    for (std::size_t i = 0; corpus.size() < size && !corpus.empty(); ++i) corpus.push_back(corpus[i]);
    // Still short here only if no file gave a single byte, as the repeat loop needs something to
    // copy; the corpus is then all zeros.
    corpus.resize(size, 0);
    return corpus;
}

// blocks and fullTag run in parallel, one element per block in corpus order.
struct PackedCorpus {
    std::vector<Bytes> blocks;
    // The sum of the block bytes alone, without a container header or delimiter words;
    // WriteCorpusPack adds those itself.
    std::size_t packedSize = 0;
    std::vector<bool> fullTag;  // the block's last tag word is used up
};

// Cuts the corpus into blocks and packs each on its own; the last may be shorter, and an empty
// corpus gives no blocks. blockSize must not be 0, or `at` would never advance.
PackedCorpus PackCorpus(const Bytes& corpus, int level, std::size_t blockSize) {
    PackedCorpus packed;
    for (std::size_t at = 0; at < corpus.size(); at += blockSize) {
        const std::size_t n = std::min(blockSize, corpus.size() - at);
        archive::PackedBlock block = archive::PackBlock(std::span(corpus).subspan(at, n), level);
        packed.fullTag.push_back(block.unusedTagBits == 0);
        packed.blocks.push_back(std::move(block.bytes));
        // Taken from the stored block, because block.bytes has just been moved from.
        packed.packedSize += packed.blocks.back().size();
    }
    return packed;
}

// The 77 entry names the game reads from its data pack.
std::vector<std::string> GameEntryNames() {
    // The groups add up to 10 + 20 + 1 + 6 + 20 + 20 = 77, the number that the Index benchmarks
    // carry in their names.
    std::vector<std::string> names = {"BebasNeue-Regular.ttf",
                                      "music1.ogg",
                                      "music2.ogg",
                                      "ui_menu_button_click_24.ogg",
                                      "ui_button_simple_click_01.ogg",
                                      "alarm_siren_loop_04.ogg",
                                      "sci-fi_weapon_laser_small_01.ogg",
                                      "sci-fi_weapon_laser_small_02.ogg",
                                      "title_16x9.png",
                                      "vtl_16x9.png"};
    // Pads to two digits: 7 becomes "07", 10 stays "10".
    auto two = [](int i) {
        std::string digits = std::to_string(i);
        if (digits.size() < 2) digits.insert(digits.begin(), '0');
        return digits;
    };
    for (int i = 1; i <= 10; ++i) names.push_back("plane_" + two(i) + "_left.png");
    for (int i = 1; i <= 10; ++i) names.push_back("plane_" + two(i) + "_right.png");
    names.push_back("enemy_02.png");
    for (int i = 1; i <= 6; ++i) names.push_back("background_0" + std::to_string(i) + ".png");
    for (int i = 1; i <= 10; ++i) names.push_back("pilot_" + two(i) + "_left.png");
    for (int i = 1; i <= 10; ++i) names.push_back("pilot_" + two(i) + "_right.png");
    for (const char* name : {"bullet_left.png",
                             "bullet_right.png",
                             "shadow.png",
                             "score.png",
                             "object_01.png",
                             "asteroid_01.png",
                             "quit_back.png",
                             "menu_back.png",
                             "help_back.png",
                             "select_back.png",
                             "settings_back.png",
                             "menu_header.png",
                             "button_red_big.png",
                             "button_green_big.png",
                             "button_red_small.png",
                             "button_green_small.png",
                             "pilots_box.png",
                             "colonel.png",
                             "medal.png",
                             "medal_small.png"}) {
        names.push_back(name);
    }
    return names;
}

// Lowest byte first on any machine: 0x0102 is written as 02 01 and six zero bytes.
void Append64(Bytes& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A data pack whose entries "level:N" hold the corpus as block containers of the packed blocks, and
// "delimited:N" the same as a packer that ends every block with a delimiter bit writes them (a word 0x00 0x80
// after each block whose tag word is used up).
bool WriteCorpusPack(const std::string& path, const Bytes& corpus, const std::vector<PackedCorpus>& byLevel) {
    Bytes file = {'2', 'z', 'l', 'p'};
    for (const char* kind : {"level:", "delimited:"}) {
        for (int level : {archive::kFastestLevel, archive::kBestLevel}) {
            // Indexed by the level itself, so main must have filled the elements of both these
            // levels.
            const PackedCorpus& packed = byLevel[static_cast<std::size_t>(level)];
            const bool delimited = kind[0] == 'd';
            const std::string name = kind + std::to_string(level);
            // Counted before anything is written, since the entry's stored size stands ahead of
            // its data.
            std::size_t words = 0;
            for (bool full : packed.fullTag) words += delimited && full ? 1 : 0;
            Append64(file, corpus.size());
            // Must match what follows to the byte: the header, the blocks and two bytes for each
            // delimiter word. With three full tag words, the delimited entry is 6 bytes longer
            // than the plain one.
            Append64(file, archive::kContainerHeaderSize + packed.packedSize + 2 * words);
            // One byte holds the length, so a name must stay below 256 characters; these have
            // little more than ten.
            file.push_back(static_cast<std::uint8_t>(name.size()));
            file.push_back(0);
            file.insert(file.end(), name.begin(), name.end());
            // With the two 64-bit numbers after it, this header takes 4 + 4 + 8 + 8 = 24 bytes,
            // which the stored size above counts as kContainerHeaderSize.
            file.insert(file.end(), {'1', 'z', 'l', 'b', 0, 0, 0, 0});
            Append64(file, corpus.size());
            Append64(file, kBlockSize);
            for (std::size_t i = 0; i < packed.blocks.size(); ++i) {
                file.insert(file.end(), packed.blocks[i].begin(), packed.blocks[i].end());
                // The same condition as in the count above; if one changes, the other must too.
                if (delimited && packed.fullTag[i]) file.insert(file.end(), {0x00, 0x80});
            }
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

// Only registers: the lambdas run later, in RunSpecifiedBenchmarks, and hold references to these
// arguments. The caller must keep them alive and unchanged until then. Loop variables such as
// level and kind are captured by value, as they are gone by that time.
void RegisterAll(const Bytes& corpus, const std::vector<PackedCorpus>& byLevel, const std::string& packPath,
                 const std::vector<std::string>& names, const std::string& corpusPackPath) {
    const double total = static_cast<double>(corpus.size());

    benchmark::RegisterBenchmark("Memcpy/corpus", [&corpus](benchmark::State& state) {
        // Made before the timed loop, and its pages are already touched by the zero fill, so
        // neither cost counts towards the copy.
        Bytes out(corpus.size());
        for (auto _ : state) {
            std::memcpy(out.data(), corpus.data(), corpus.size());
            // This and the clobber make the compiler treat the copied bytes as read; otherwise it
            // could drop the copy.
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.size()));
    })->Unit(benchmark::kMillisecond);

    for (int level : {archive::kFastestLevel, archive::kBestLevel}) {
        // Refers to an element of byLevel, not to a local copy, so the lambda may keep the
        // reference after this loop has ended.
        const PackedCorpus& packed = byLevel[static_cast<std::size_t>(level)];
        benchmark::RegisterBenchmark(
            ("Depack/1MiB-blocks/level:" + std::to_string(level)).c_str(),
            [&corpus, &packed, total](benchmark::State& state) {
                Bytes out(corpus.size());
                for (auto _ : state) {
                    std::size_t at = 0;
                    for (const Bytes& block : packed.blocks) {
                        // Each block gets an output span of exactly the length it was packed from.
                        const std::size_t n = std::min(kBlockSize, corpus.size() - at);
                        const archive::DepackResult r =
                            archive::DepackBlock(block, std::span(out).subspan(at, n));
                        if (!r.ok) state.SkipWithError("block did not decode");
                        at += n;
                    }
                    benchmark::DoNotOptimize(out.data());
                    benchmark::ClobberMemory();
                }
                // Compared after the timed loop, so the check costs no measured time.
                if (out != corpus) state.SkipWithError("depacked bytes differ");
                // Counts unpacked bytes, as the memcpy benchmark does, so the two rates can be
                // compared directly.
                state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.size()));
                // Packed over unpacked, so smaller is better: 16 MiB left of 64 gives 0.25.
                state.counters["ratio"] = static_cast<double>(packed.packedSize) / total;
            })
            ->Unit(benchmark::kMillisecond);
    }

    // The whole reader: the stored bytes read from the file and the container unpacked block by block.
    for (const std::string kind : {"level:", "delimited:"}) {
        for (int level : {archive::kFastestLevel, archive::kBestLevel}) {
            benchmark::RegisterBenchmark(
                ("ReadEntry/1MiB-blocks/" + kind + std::to_string(level)).c_str(),
                [&corpus, &corpusPackPath, kind, level](benchmark::State& state) {
                    // Opened once outside the timing; the loop measures ReadEntry alone.
                    archive::DataPack pack;
                    archive::OpenDataPack(pack, corpusPackPath);
                    Bytes out(corpus.size());
                    // Has to be put together just as WriteCorpusPack does it, or the entry is not
                    // found.
                    const std::string name = kind + std::to_string(level);
                    for (auto _ : state) {
                        if (archive::ReadEntry(pack, name, out.data(), out.size()) != corpus.size())
                            state.SkipWithError("entry did not read");
                        benchmark::DoNotOptimize(out.data());
                        benchmark::ClobberMemory();
                    }
                    if (out != corpus) state.SkipWithError("read bytes differ");
                    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.size()));
                })
                ->Unit(benchmark::kMillisecond);
        }
    }

    // Runs every level, unlike the depacking above. With one iteration the corpus is packed once
    // per level, so the time is a single sample and not an average.
    for (int level = archive::kFastestLevel; level <= archive::kBestLevel; ++level) {
        benchmark::RegisterBenchmark(
            ("Pack/1MiB-blocks/level:" + std::to_string(level)).c_str(),
            [&corpus, level, total](benchmark::State& state) {
                std::size_t packedSize = 0;
                for (auto _ : state) packedSize = PackCorpus(corpus, level, kBlockSize).packedSize;
                state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.size()));
                state.counters["ratio"] = static_cast<double>(packedSize) / total;
            })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }

    // The archive writer, with each level's own block size.
    for (int level : {archive::kFastestLevel, 4, archive::kBestLevel}) {
        benchmark::RegisterBenchmark(
            ("PackEntryData/level:" + std::to_string(level)).c_str(),
            [&corpus, level, total](benchmark::State& state) {
                std::size_t packedSize = 0;
                // Takes the whole corpus in one call, where the benchmark above cuts it into 1 MiB
                // blocks; the ratio is that of the complete entry data.
                for (auto _ : state) packedSize = archive::PackEntryData(corpus, level).size();
                state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.size()));
                state.counters["ratio"] = static_cast<double>(packedSize) / total;
            })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }

    benchmark::RegisterBenchmark("Index/open-and-scan-77-entries", [&packPath](benchmark::State& state) {
        for (auto _ : state) {
            // A new pack in each iteration, so opening, scanning and tearing down are all in the
            // time.
            archive::DataPack pack;
            archive::OpenDataPack(pack, packPath);
            archive::BeginEntryScan(pack);
            benchmark::DoNotOptimize(pack.index.entries.data());
        }
    })->Unit(benchmark::kMicrosecond);

    benchmark::RegisterBenchmark("Index/lookup-all-77-entries", [&packPath, &names](benchmark::State& state) {
        archive::DataPack pack;
        archive::OpenDataPack(pack, packPath);
        archive::BeginEntryScan(pack);
        // Enough for the 4-byte payload that main gives every entry, so the time is mostly lookup
        // and hardly any copying.
        std::uint8_t buffer[8];
        for (auto _ : state) {
            for (const std::string& name : names) {
                benchmark::DoNotOptimize(archive::ReadEntry(pack, name, buffer, sizeof buffer));
            }
        }
        // An item is one lookup, 77 to an iteration.
        state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
    })->Unit(benchmark::kMicrosecond);
}

}  // namespace
}  // namespace bench_archive

int main(int argc, char** argv) {
    using namespace bench_archive;
    benchmark::Initialize(&argc, argv);
    std::size_t megabytes = 64;
    // atoi gives 0 for text that is no number, and max lifts that and negative values to 1: "abc"
    // and "-5" both mean 1 MiB.
    if (const char* env = std::getenv("SKIRMORA_BENCH_CORPUS_MB")) megabytes = std::max(1, std::atoi(env));
    const Bytes corpus = BuildCorpus(megabytes * kMiB);

    // One element more than the best level, so that a level is its own index. Only the two packed
    // below are filled; the others stay empty and are not read.
    std::vector<PackedCorpus> byLevel(archive::kBestLevel + 1);
    for (int level : {archive::kFastestLevel, archive::kBestLevel}) {
        byLevel[static_cast<std::size_t>(level)] = PackCorpus(corpus, level, kBlockSize);
    }

    // A data pack of the game's 77 entries, each a few bytes, in a private temporary folder.
    std::string folder = (fs::temp_directory_path() / "bench-archive-XXXXXX").string();
    // Replaces the X's in place, so folder holds the real name only after this call, and the paths
    // must be built below it.
    if (mkdtemp(folder.data()) == nullptr) return 1;
    const std::string packPath = folder + "/Skirmora.data";
    const std::vector<std::string> names = GameEntryNames();
    std::vector<archive::PackInput> inputs;
    const Bytes payload = {'d', 'a', 't', 'a'};
    for (const std::string& name : names) inputs.push_back({name, payload});
    if (!archive::WriteDataPack(packPath, inputs, {})) return 1;
    const std::string corpusPackPath = folder + "/corpus.data";
    if (!WriteCorpusPack(corpusPackPath, corpus, byLevel)) return 1;

    std::cout << "corpus: " << corpus.size() << " bytes\n";
    // Both packs must be on disk by now, as the benchmarks open them by path while they run.
    RegisterAll(corpus, byLevel, packPath, names, corpusPackPath);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // After the run, because the index benchmark opens its pack anew in each iteration. The
    // error_code form keeps a failed removal from throwing.
    fs::remove_all(folder, ec);
    return 0;
}
