// The data pack reader (index, lookup, block container unpacking) and the archive writer.
#include "archive/data_pack.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <new>

#include "archive/brieflz.h"

namespace archive {
namespace {

constexpr std::uint64_t kLargestBlockSize = 64u << 20;


constexpr std::array<std::uint8_t, 4> kSignatureVersion1 = {0x31, 0x7A, 0x6C, 0x70};   // "1zlp"
constexpr std::array<std::uint8_t, 4> kSignatureVersion2 = {0x32, 0x7A, 0x6C, 0x70};   // "2zlp"
constexpr std::array<std::uint8_t, 4> kContainerSignature = {0x31, 0x7A, 0x6C, 0x62};  // "1zlb"

// Raw entries are copied to files in pieces of this size.
constexpr std::size_t kCopyChunk = std::size_t{1} << 20;

std::uint64_t Get64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

void Put64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

bool ReadAt(DataPack& pack, std::uint64_t position, void* destination, std::uint64_t size) {
    if (!pack.file || position > pack.fileSize || size > pack.fileSize - position) return false;
    std::ifstream& file = *pack.file;
    file.clear();
    file.seekg(static_cast<std::streamoff>(position));
    if (!file) return false;
    file.read(static_cast<char*>(destination), static_cast<std::streamsize>(size));
    const bool complete = static_cast<std::uint64_t>(file.gcount()) == size;
    file.clear();
    return complete;
}

// Headers are read together with the start of what follows, so a short name comes with its header.
constexpr std::uint64_t kHeaderReadAhead = 256;

// Records where and why the index stops early.
void EndIndex(DataPack& pack, IndexEnd end, std::uint64_t position) {
    pack.index.end = end;
    pack.index.endPosition = position;
}

void BuildIndex(DataPack& pack) {
    if (pack.index.built || !pack.file) return;
    pack.index.built = true;
    std::array<std::uint8_t, kHeaderSizeVersion1 + kHeaderReadAhead> header{};
    std::uint64_t position = kSignatureSize;
    while (position < pack.fileSize) {
        if (pack.fileSize - position < pack.headerSize) return EndIndex(pack, IndexEnd::HeaderCutShort, position);
        const std::uint64_t got =
            std::min<std::uint64_t>(pack.headerSize + kHeaderReadAhead, pack.fileSize - position);
        if (!ReadAt(pack, position, header.data(), got)) return EndIndex(pack, IndexEnd::Unreadable, position);
        PackEntry entry;
        entry.unpackedSize = Get64(header.data());
        entry.storedSize = Get64(header.data() + 8);
        const std::size_t nameLength = header[16] | static_cast<std::size_t>(header[17]) << 8;
        // Past the valid range no entry can start here; what follows is not an index.
        if (nameLength > kMaxNameLength) return EndIndex(pack, IndexEnd::BadNameLength, position);
        const std::uint64_t nameStart = position + pack.headerSize;
        if (pack.fileSize - nameStart < nameLength) return EndIndex(pack, IndexEnd::NamePastEnd, position);
        if (pack.headerSize + nameLength <= got) {
            const auto* name = reinterpret_cast<const char*>(header.data() + pack.headerSize);
            entry.name.assign(name, nameLength);
        } else {
            entry.name.resize(nameLength);
            if (!ReadAt(pack, nameStart, entry.name.data(), nameLength))
                return EndIndex(pack, IndexEnd::Unreadable, position);
        }
        entry.dataOffset = nameStart + nameLength;
        const bool dataComplete = entry.storedSize <= pack.fileSize - entry.dataOffset;
        const std::uint64_t next = entry.dataOffset + (dataComplete ? entry.storedSize : 0);
        pack.index.entries.push_back(std::move(entry));
        // Data cut short: this entry's read fails and no header can follow it.
        if (!dataComplete) return EndIndex(pack, IndexEnd::DataPastEnd, position);
        position = next;
    }
}

const PackEntry* FindEntry(DataPack& pack, std::string_view name) {
    BuildIndex(pack);
    for (const PackEntry& entry : pack.index.entries) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// Where decoded blocks go: one contiguous buffer, or a scratch block handed to `flush` after each block.
struct BlockOutput {
    std::uint8_t* buffer = nullptr;  // whole entry; null with `flush`, or to check the stream only
    std::uint8_t* scratch = nullptr;
    std::function<bool(std::span<const std::uint8_t>)> flush;
};

// One unpacking of a container: its blocks, where their bytes go and whether a block could start in two
// places so far.
struct BlockWalk {
    std::span<const std::uint8_t> stored;
    std::uint64_t unpackedSize = 0;
    std::uint64_t blockSize = 0;
    std::uint64_t blockCount = 0;
    const BlockOutput& output;
    bool choiceSeen = false;

    std::size_t Length(std::uint64_t block) const {
        return static_cast<std::size_t>(std::min(blockSize, unpackedSize - block * blockSize));
    }

    // Decodes a block into where its bytes go (only checks it when there is no output).
    DepackResult Decode(std::uint64_t block, std::size_t start) const {
        const std::span<const std::uint8_t> source = stored.subspan(start);
        const std::size_t n = Length(block);
        if (output.buffer != nullptr) {
            return DepackBlock(source, {output.buffer + block * blockSize, n});
        }
        if (output.scratch != nullptr) return DepackBlock(source, {output.scratch, n});
        return MeasureBlock(source, n);
    }

    DepackResult Measure(std::uint64_t block, std::size_t start) const {
        return MeasureBlock(stored.subspan(start), Length(block));
    }

    // Hands a block decoded into the scratch block on.
    bool Flush(std::uint64_t block) const {
        return output.scratch == nullptr || output.flush({output.scratch, Length(block)});
    }

    // Two bytes 0x00 0x80 after a used-up tag word: a newer packer's delimiter word, or the first literal and
    // tag word of a block from a packer that writes none.
    bool Ambiguous(std::size_t end, const DepackResult& result) const {
        return result.unusedTagBits == 0 && stored.size() - end >= 2 && stored[end] == 0x00 &&
               stored[end + 1] == 0x80;
    }

    // The last block ends at the end of the stored bytes, or just before a delimiter word there.
    bool EndsContainer(std::size_t end, const DepackResult& result) const {
        return end == stored.size() || (stored.size() - end == 2 && Ambiguous(end, result));
    }
};

// Readings followed at once while a choice is open. Each ambiguous block adds one, a reading that fails
// drops out at once, so real data need two or three; more is damage, and the work stays linear.
constexpr std::size_t kMostReadings = 4;

// The places a block of an undecided stretch can start, in order of preference (after a delimiter word
// first). For each: which start of the previous block it follows, and whether it skips a delimiter word.
struct Fork {
    std::array<std::uint8_t, kMostReadings> parent{};
    std::array<bool, kMostReadings> skip{};
    std::uint8_t chosen = 0;
};

// Decides an ambiguous start: block `first` may begin at `end` + 2 or at `end`. Each reading is followed,
// checking blocks only, until one reading is left or the last block is reached; there only a reading that
// ends the container counts, and the first in order of preference wins.
// The chosen reading's blocks then go to the output. Returns where the next block starts (block `next`), or
// false when no reading holds.
bool DecideFork(BlockWalk& walk, std::uint64_t first, std::size_t end, std::uint64_t& next,
                std::size_t& nextStart) {
    walk.choiceSeen = true;
    std::vector<Fork> forks;
    std::array<std::size_t, kMostReadings> starts = {end + 2, end};
    std::size_t count = 2;
    forks.push_back({{}, {true, false}, 0});

    // The first block goes to the output from the first start that decodes, so the usual outcome (the other
    // reading fails at once) needs no second decoding.
    std::array<std::size_t, 2> firstEnds{};
    std::array<bool, 2> firstOk{};
    int written = -1;
    std::size_t survivorStart = 0;
    int survivor = -1;
    bool atEnd = false;
    for (std::uint64_t block = first;; ++block) {
        std::array<std::size_t, 2 * kMostReadings> nextStarts{};
        std::array<std::uint8_t, 2 * kMostReadings> parents{};
        std::array<bool, 2 * kMostReadings> skips{};
        std::size_t nextCount = 0;
        const bool last = block + 1 == walk.blockCount;
        for (std::size_t i = 0; i < count; ++i) {
            DepackResult result;
            if (block == first && written < 0) {
                result = walk.Decode(block, starts[i]);
                if (result.ok) written = static_cast<int>(i);
            } else {
                result = walk.Measure(block, starts[i]);
            }
            if (!result.ok) continue;
            const std::size_t e = starts[i] + result.consumed;
            if (block == first) {
                firstEnds[i] = e;
                firstOk[i] = true;
            }
            if (last) {
                if (survivor < 0 && walk.EndsContainer(e, result)) survivor = static_cast<int>(i);
                continue;
            }
            auto add = [&](std::size_t start, bool skip) {
                for (std::size_t k = 0; k < nextCount; ++k) {
                    if (nextStarts[k] == start)
                        return;  // the same stream from here: the earlier reading wins
                }
                nextStarts[nextCount] = start;
                parents[nextCount] = static_cast<std::uint8_t>(i);
                skips[nextCount] = skip;
                ++nextCount;
            };
            if (walk.Ambiguous(e, result)) add(e + 2, true);
            add(e, false);
        }
        if (last) {
            if (survivor < 0) return false;
            atEnd = true;
            forks.back().chosen = static_cast<std::uint8_t>(survivor);
            break;
        }
        if (nextCount == 0 || nextCount > kMostReadings) return false;
        if (nextCount == 1) {
            forks.back().chosen = parents[0];
            survivorStart = nextStarts[0];
            next = block + 1;
            break;
        }
        Fork fork;
        std::copy_n(parents.begin(), nextCount, fork.parent.begin());
        std::copy_n(skips.begin(), nextCount, fork.skip.begin());
        forks.push_back(fork);
        std::copy_n(nextStarts.begin(), nextCount, starts.begin());
        count = nextCount;
    }
    // The chosen reading, traced back from the block where the choice fell.
    for (std::size_t k = forks.size() - 1; k > 0; --k) {
        forks[k - 1].chosen = forks[k].parent[forks[k].chosen];
    }

    // Its blocks to the output, in order.
    std::size_t at = 0;
    for (std::size_t k = 0; k < forks.size(); ++k) {
        const std::uint64_t block = first + k;
        const std::uint8_t chosen = forks[k].chosen;
        if (k == 0) {
            if (!firstOk[chosen]) return false;
            if (written != chosen) {
                const std::size_t start = chosen == 0 ? end + 2 : end;
                if (!walk.Decode(block, start).ok) return false;
            }
            at = firstEnds[chosen];
        } else {
            const std::size_t start = at + (forks[k].skip[chosen] ? 2 : 0);
            const DepackResult result = walk.Decode(block, start);
            if (!result.ok) return false;
            at = start + result.consumed;
        }
        if (!walk.Flush(block)) return false;
    }
    if (atEnd) {
        next = walk.blockCount;
        return true;
    }
    nextStart = survivorStart;
    return true;
}

// Follows the preferred reading from block `block` at `start` to the last block: every ambiguous start after
// its delimiter word. True when it decodes completely and ends the container. With `decode` the blocks go
// to the output as they are read.
bool ReadPreferred(const BlockWalk& walk, std::uint64_t block, std::size_t start, bool decode) {
    for (;; ++block) {
        const DepackResult result = decode ? walk.Decode(block, start) : walk.Measure(block, start);
        if (!result.ok || (decode && !walk.Flush(block))) return false;
        const std::size_t end = start + result.consumed;
        if (block + 1 == walk.blockCount) return walk.EndsContainer(end, result);
        start = walk.Ambiguous(end, result) ? end + 2 : end;
    }
}

// Unpacks a "1zlb" container holding `unpackedSize` bytes. Blocks carry no length, so each one starts where
// the previous block's decoding stopped, or two bytes later when those are a delimiter word; where both are
// possible the rest of the entry decides.
bool UnpackContainer(std::span<const std::uint8_t> stored, std::uint64_t unpackedSize,
                     const BlockOutput& output) {
    if (stored.size() < kContainerHeaderSize) return false;
    if (!std::equal(kContainerSignature.begin(), kContainerSignature.end(), stored.begin())) return false;
    if (Get64(stored.data() + 8) != unpackedSize) return false;
    const std::uint64_t blockSize = Get64(stored.data() + 16);
    // Packers write blocks of at most 1 MiB; a larger claim only serves to demand memory.
    if (blockSize == 0 || blockSize > kLargestBlockSize) return false;

    BlockWalk walk{stored, unpackedSize, blockSize,
                   unpackedSize / blockSize + (unpackedSize % blockSize != 0), output};
    std::size_t start = kContainerHeaderSize;
    for (std::uint64_t block = 0; block < walk.blockCount;) {
        const DepackResult result = walk.Decode(block, start);
        if (!result.ok || !walk.Flush(block)) return false;
        const std::size_t end = start + result.consumed;
        if (block + 1 == walk.blockCount) return !walk.choiceSeen || walk.EndsContainer(end, result);
        if (walk.Ambiguous(end, result)) {
            // Such a boundary mostly comes from a packer that writes delimiter words, whose reading is the
            // preferred one: when it holds to the end, nothing else needs to be looked at. Into a buffer it
            // is decoded at once (a failure is overwritten below); blocks handed on are checked first.
            if (!walk.choiceSeen) {
                walk.choiceSeen = true;
                const bool direct = walk.output.scratch == nullptr;
                if (ReadPreferred(walk, block + 1, end + 2, direct)) {
                    return direct || ReadPreferred(walk, block + 1, end + 2, true);
                }
            }
            if (!DecideFork(walk, block + 1, end, block, start)) return false;
        } else {
            ++block;
            start = end;
        }
    }
    return true;
}

bool ReadStored(DataPack& pack, const PackEntry& entry, std::vector<std::uint8_t>& stored) {
    if (entry.storedSize > pack.fileSize - std::min(entry.dataOffset, pack.fileSize)) return false;
    stored.resize(static_cast<std::size_t>(entry.storedSize));
    return ReadAt(pack, entry.dataOffset, stored.data(), entry.storedSize);
}

std::uint64_t UnpackToFile(DataPack& pack, const PackEntry& entry, const std::string& destination) {
    const bool raw = entry.storedSize == entry.unpackedSize;
    std::vector<std::uint8_t> stored;
    if (raw) {
        if (entry.storedSize > pack.fileSize - entry.dataOffset) return 0;
    } else {
        // Check the whole container before the destination is touched.
        if (!ReadStored(pack, entry, stored) || !UnpackContainer(stored, entry.unpackedSize, {})) return 0;
    }

    // Emptying the archive itself would destroy it.
    std::error_code ec;
    if (std::filesystem::equivalent(pack.path, destination, ec)) return 0;
    std::ofstream out(destination, std::ios::binary | std::ios::trunc);
    if (!out) return 0;
    auto write = [&out](std::span<const std::uint8_t> bytes) {
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    };

    bool complete = true;
    if (raw) {
        std::vector<std::uint8_t> chunk(
            static_cast<std::size_t>(std::min<std::uint64_t>(kCopyChunk, entry.storedSize)));
        for (std::uint64_t done = 0; complete && done < entry.storedSize;) {
            const std::size_t n =
                static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), entry.storedSize - done));
            complete = ReadAt(pack, entry.dataOffset + done, chunk.data(), n) && write({chunk.data(), n});
            done += n;
        }
    } else if (entry.unpackedSize != 0) {
        const std::uint64_t blockSize = std::min(Get64(stored.data() + 16), kLargestBlockSize);
        std::unique_ptr<std::uint8_t[]> scratch(new (
            std::nothrow) std::uint8_t[static_cast<std::size_t>(std::min(blockSize, entry.unpackedSize))]);
        BlockOutput output;
        output.scratch = scratch.get();
        output.flush = write;
        complete = scratch != nullptr && UnpackContainer(stored, entry.unpackedSize, output);
    }
    out.flush();
    complete = complete && static_cast<bool>(out);
    out.close();
    if (!complete || out.fail()) {
        std::remove(destination.c_str());
        return 0;
    }
    return entry.unpackedSize;
}

bool Fail(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
}

void AppendEntry(std::vector<std::uint8_t>& out, const PackInput& input, std::span<const std::uint8_t> data,
                 int formatVersion) {
    Put64(out, input.bytes.size());
    Put64(out, data.size());
    out.push_back(static_cast<std::uint8_t>(input.name.size() & 0xFF));
    out.push_back(static_cast<std::uint8_t>(input.name.size() >> 8));
    if (formatVersion == 1) out.insert(out.end(), 6, 0);
    out.insert(out.end(), input.name.begin(), input.name.end());
    out.insert(out.end(), data.begin(), data.end());
}

bool CheckInputs(std::span<const PackInput> inputs, const PackSettings& settings, std::string* error) {
    if (settings.formatVersion != 1 && settings.formatVersion != 2)
        return Fail(error, "unknown format version");
    for (const PackInput& input : inputs) {
        if (input.name.size() > kMaxNameLength) return Fail(error, "entry name longer than 32767 bytes");
    }
    return true;
}

const std::array<std::uint8_t, 4>& SignatureFor(int formatVersion) {
    return formatVersion == 1 ? kSignatureVersion1 : kSignatureVersion2;
}

}  // namespace

bool OpenDataPack(DataPack& pack, const std::string& path) {
    CloseDataPack(pack);
    auto file = std::make_unique<std::ifstream>(PathFromUtf8(path), std::ios::binary);
    if (!*file) return false;
    file->seekg(0, std::ios::end);
    const std::streamoff size = file->tellg();
    if (!*file || size < static_cast<std::streamoff>(kSignatureSize)) return false;
    file->seekg(0);
    std::array<std::uint8_t, 4> signature{};
    file->read(reinterpret_cast<char*>(signature.data()), signature.size());
    if (!*file) return false;
    if (signature == kSignatureVersion2) {
        pack.signatureVersion = 2;
        pack.headerSize = kHeaderSizeVersion2;
    } else if (signature == kSignatureVersion1) {
        pack.signatureVersion = 1;
        pack.headerSize = kHeaderSizeVersion1;
    } else {
        return false;
    }
    pack.file = std::move(file);
    pack.path = path;
    pack.fileSize = static_cast<std::uint64_t>(size);
    return true;
}

std::uint64_t ReadEntry(DataPack& pack, std::string_view name, void* buffer, std::uint64_t capacity) {
    if (!pack.file) return 0;
    try {
        const PackEntry* entry = FindEntry(pack, name);
        if (entry == nullptr || entry->unpackedSize > capacity || entry->unpackedSize == 0) return 0;
        if (buffer == nullptr) return 0;
        auto* out = static_cast<std::uint8_t*>(buffer);
        if (entry->storedSize == entry->unpackedSize) {
            return ReadAt(pack, entry->dataOffset, out, entry->storedSize) ? entry->unpackedSize : 0;
        }
        std::vector<std::uint8_t> stored;
        if (!ReadStored(pack, *entry, stored)) return 0;
        BlockOutput output;
        output.buffer = out;
        return UnpackContainer(stored, entry->unpackedSize, output) ? entry->unpackedSize : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

std::uint64_t ReadEntryToFile(DataPack& pack, std::string_view name, const std::string& destination) {
    if (!pack.file) return 0;
    try {
        const PackEntry* entry = FindEntry(pack, name);
        return entry == nullptr ? 0 : UnpackToFile(pack, *entry, destination);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

bool EntryIsWhole(DataPack& pack, std::string_view name) {
    if (!pack.file) return false;
    try {
        const PackEntry* entry = FindEntry(pack, name);
        if (entry == nullptr) return false;
        if (entry->storedSize == entry->unpackedSize) {
            return entry->storedSize <= pack.fileSize - std::min(entry->dataOffset, pack.fileSize);
        }
        std::vector<std::uint8_t> stored;
        return ReadStored(pack, *entry, stored) && UnpackContainer(stored, entry->unpackedSize, {});
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool BeginEntryScan(DataPack& pack) {
    if (!pack.file) return false;
    try {
        BuildIndex(pack);
    } catch (const std::bad_alloc&) {
        // Whatever was indexed before memory ran out stays usable.
        if (pack.index.end == IndexEnd::Complete) {
            const std::uint64_t position =
                pack.index.entries.empty()
                    ? kSignatureSize
                    : pack.index.entries.back().dataOffset + pack.index.entries.back().storedSize;
            EndIndex(pack, IndexEnd::OutOfMemory, position);
        }
    }
    pack.walkPosition = 0;
    return true;
}

IndexEnd IndexEndOf(const DataPack& pack) {
    return pack.index.end;
}

bool NextEntry(DataPack& pack) {
    if (!pack.file || !pack.index.built) return false;
    if (pack.walkPosition < pack.index.entries.size()) {
        ++pack.walkPosition;
        return true;
    }
    pack.walkPosition = pack.index.entries.size() + 1;
    return false;
}

const PackEntry* CurrentEntry(const DataPack& pack) {
    if (pack.walkPosition == 0 || pack.walkPosition > pack.index.entries.size()) return nullptr;
    return &pack.index.entries[pack.walkPosition - 1];
}

std::string CurrentEntryName(const DataPack& pack) {
    const PackEntry* entry = CurrentEntry(pack);
    return entry != nullptr ? entry->name : std::string();
}

void CloseDataPack(DataPack& pack) {
    pack = DataPack{};
}

std::vector<std::uint8_t> PackEntryData(std::span<const std::uint8_t> bytes, int level) {
    auto raw = [bytes] { return std::vector<std::uint8_t>(bytes.begin(), bytes.end()); };
    if (bytes.size() < 2) return raw();
    const std::uint64_t blockSize = BlockSizeForLevel(level);

    std::vector<PackedBlock> blocks;
    std::uint64_t total = kContainerHeaderSize;
    for (std::uint64_t start = 0; start < bytes.size() && total < bytes.size(); start += blockSize) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, bytes.size() - start));
        blocks.push_back(PackBlock(bytes.subspan(static_cast<std::size_t>(start), n), level));
        total += blocks.back().bytes.size();
    }
    if (total >= bytes.size()) return raw();

    // A block that fills its last tag word, followed by a block that begins 0x00 0x80, looks like a block
    // with a delimiter word to the reader. Coding a few last bytes as literals moves where its bits end.
    for (std::size_t k = 0; k + 1 < blocks.size(); ++k) {
        const std::vector<std::uint8_t>& next = blocks[k + 1].bytes;
        if (blocks[k].unusedTagBits != 0 || next.size() < 2 || next[0] != 0x00 || next[1] != 0x80) continue;
        const std::span<const std::uint8_t> input =
            bytes.subspan(static_cast<std::size_t>(k * blockSize), static_cast<std::size_t>(blockSize));
        for (std::size_t tail = 1; tail <= 32 && blocks[k].unusedTagBits == 0; ++tail) {
            total -= blocks[k].bytes.size();
            blocks[k] = PackBlockWithLiteralTail(input, level, tail);
            total += blocks[k].bytes.size();
        }
    }
    if (total >= bytes.size()) return raw();

    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(total));
    out.insert(out.end(), kContainerSignature.begin(), kContainerSignature.end());
    out.insert(out.end(), 4, 0);
    Put64(out, bytes.size());
    Put64(out, blockSize);
    for (const PackedBlock& block : blocks) out.insert(out.end(), block.bytes.begin(), block.bytes.end());
    return out;
}

bool BuildDataPack(std::span<const PackInput> inputs, const PackSettings& settings,
                   std::vector<std::uint8_t>& out, std::string* error) {
    out.clear();
    if (!CheckInputs(inputs, settings, error)) return false;
    try {
        const auto& signature = SignatureFor(settings.formatVersion);
        out.assign(signature.begin(), signature.end());
        for (const PackInput& input : inputs) {
            AppendEntry(out, input, PackEntryData(input.bytes, settings.level), settings.formatVersion);
        }
    } catch (const std::bad_alloc&) {
        out.clear();
        return Fail(error, "out of memory");
    }
    return true;
}

bool WriteDataPack(const std::string& path, std::span<const PackInput> inputs, const PackSettings& settings,
                   std::string* error) {
    if (!CheckInputs(inputs, settings, error)) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return Fail(error, "cannot create the file");
    bool written = true;
    std::string cause = "cannot write the file";
    try {
        const auto& signature = SignatureFor(settings.formatVersion);
        file.write(reinterpret_cast<const char*>(signature.data()), signature.size());
        std::vector<std::uint8_t> entry;
        for (const PackInput& input : inputs) {
            if (!file) break;
            entry.clear();
            AppendEntry(entry, input, PackEntryData(input.bytes, settings.level), settings.formatVersion);
            file.write(reinterpret_cast<const char*>(entry.data()),
                       static_cast<std::streamsize>(entry.size()));
        }
        file.flush();
    } catch (const std::bad_alloc&) {
        written = false;
        cause = "out of memory";
    }
    written = written && static_cast<bool>(file);
    file.close();
    if (!written || file.fail()) {
        std::remove(path.c_str());
        return Fail(error, cause);
    }
    return true;
}

}  // namespace archive
