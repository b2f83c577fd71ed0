// Fuzzes the BriefLZ depacker alone: any stream decoded into a block of any size up to 64 KiB must stay
// within its buffers, agree with the measuring pass, and the packer's output of the decoded bytes must
// decode back to them.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "archive/brieflz.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    // The first two bytes choose the unpacked size and the third the packer level; the rest is the stream.
    const std::size_t unpacked = static_cast<std::size_t>(data[0]) | static_cast<std::size_t>(data[1]) << 8;
    const int level = data[2] % (archive::kBestLevel + 1);
    const std::span<const std::uint8_t> stream(data + 3, size - 3);

    std::vector<std::uint8_t> output(unpacked);
    const archive::DepackResult depacked = archive::DepackBlock(stream, output);
    const archive::DepackResult measured = archive::MeasureBlock(stream, unpacked);
    Require(depacked.ok == measured.ok);
    Require(depacked.consumed <= stream.size());
    if (!depacked.ok) return 0;
    Require(depacked.consumed == measured.consumed && depacked.unusedTagBits == measured.unusedTagBits);

    const archive::PackedBlock packed = archive::PackBlock(output, level);
    std::vector<std::uint8_t> again(unpacked);
    const archive::DepackResult back = archive::DepackBlock(packed.bytes, again);
    Require(back.ok && back.consumed == packed.bytes.size() && again == output);
    return 0;
}
