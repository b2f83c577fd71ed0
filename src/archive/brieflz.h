// BriefLZ block codec: a bounds-checked depacker that reports where a block ends, and a packer with levels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace archive {

// Outcome of decoding one BriefLZ block.
struct DepackResult {
    bool ok = false;             // the block decoded to exactly the requested number of bytes
    std::size_t consumed = 0;    // packed bytes read: every literal, offset byte and loaded tag word
    unsigned unusedTagBits = 0;  // bits left unread in the last tag word (0 when it was used up)
};

// Decodes one block into exactly destination.size() bytes. Never reads outside `source` and never writes
// outside `destination`; a stream that would, or that refers to output before the block's start, gives
// ok = false. A zero-sized destination decodes nothing and consumes nothing.
DepackResult DepackBlock(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination);

// Checks a block as DepackBlock does, without producing output: `size` is the block's unpacked size.
DepackResult MeasureBlock(std::span<const std::uint8_t> source, std::uint64_t size);

// Packer levels run from fast (0) to best (8, a near-optimal parse); higher values act as 8.
inline constexpr int kFastestLevel = 0;
inline constexpr int kBestLevel = 8;

// Block size the archive writer uses for a level (0: 8 KiB ... 8 and above: 1 MiB).
std::uint64_t BlockSizeForLevel(int level);

// A packed block and the number of unused bits in its last tag word.
struct PackedBlock {
    std::vector<std::uint8_t> bytes;
    unsigned unusedTagBits = 0;
};

// Packs `input` as one BriefLZ block (empty input gives no bytes). The stream carries no trailing
// delimiter bit, so decoding exactly input.size() bytes consumes every byte of it.
PackedBlock PackBlock(std::span<const std::uint8_t> input, int level);

// As PackBlock, but the last `literalTail` bytes are always coded as literals. The archive writer uses this
// to change where a block's tag bits end.
PackedBlock PackBlockWithLiteralTail(std::span<const std::uint8_t> input, int level, std::size_t literalTail);

}  // namespace archive
