// BriefLZ block codec: the bounds-checked depacker and the packer with its greedy, lazy and optimal parsers.
#include "archive/brieflz.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace archive {
namespace {

// Gamma-coded values beyond this cannot describe a length or offset of any real block; stopping there
// keeps the shifts of a hostile code from overflowing.
constexpr std::uint64_t kGammaCeiling = std::uint64_t{1} << 62;

constexpr std::size_t kMinMatch = 4;

// Eight tag bits of a gamma code decoded at once: value << 3 | pairs used when the code ends within them;
// 16 + the four value bits (pairs 0) when it runs on.
constexpr std::array<std::uint8_t, 256> MakeGammaTable() {
    std::array<std::uint8_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned value = 1;
        unsigned pairs = 0;
        for (unsigned pair = 1; pair <= 4 && pairs == 0; ++pair) {
            const unsigned bits = byte >> (8 - 2 * pair);
            value = (value << 1) | ((bits >> 1) & 1u);
            if ((bits & 1u) == 0) pairs = pair;
        }
        table[byte] = static_cast<std::uint8_t>(value << 3 | pairs);
    }
    return table;
}
constexpr std::array<std::uint8_t, 256> kGammaTable = MakeGammaTable();

// Reads one block. With kWrite false nothing is written and `destination` may be null: the stream is only
// checked against the same rules.
template <bool kWrite>
DepackResult Depack(const std::uint8_t* source, std::size_t sourceSize, std::uint8_t* destination,
                    std::uint64_t size) {
    DepackResult result;
    if (size == 0) {
        result.ok = true;
        return result;
    }
    if (sourceSize == 0) return result;

    const std::uint8_t* in = source;
    const std::uint8_t* const end = source + sourceSize;
    if constexpr (kWrite) destination[0] = *in;
    ++in;
    std::uint64_t out = 1;

    // Unread tag bits sit at the top of `tag`, the next one in bit 31.
    std::uint32_t tag = 0;
    unsigned bitsLeft = 0;
    const std::uint64_t gammaLimit = std::min(size, kGammaCeiling) + 2;

    auto loadTag = [&]() -> bool {
        if (end - in < 2) return false;
        tag = (static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8) << 16;
        in += 2;
        bitsLeft = 16;
        return true;
    };
    // Next tag bit, or -1 when the stream ends first.
    auto nextBit = [&]() -> int {
        if (bitsLeft == 0 && !loadTag()) return -1;
        const int bit = static_cast<int>(tag >> 31);
        tag <<= 1;
        --bitsLeft;
        return bit;
    };
    auto gamma = [&](std::uint64_t& value) -> bool {
        // No byte is read inside a gamma code, so the tag word after the current one is at `in`: look at
        // both together. Bits past the valid ones read as 0, so a code counts only when it ends within them.
        std::uint32_t window = tag;
        unsigned valid = bitsLeft;
        if (bitsLeft < 16 && end - in >= 2) {
            window |= (static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8)
                      << (16 - bitsLeft);
            valid += 16;
        }
        std::uint64_t v = 1;
        for (unsigned used = 0; used < 32; used += 8) {
            const unsigned entry = kGammaTable[(window << used) >> 24];
            const unsigned pairs = entry & 7u;
            if (pairs == 0) {
                v = (v << 4) | ((entry >> 3) ^ 16u);
                continue;
            }
            v = (v << pairs) | ((entry >> 3) ^ (1u << pairs));
            used += 2 * pairs;
            if (used > valid) break;
            if (used <= bitsLeft) {
                tag <<= used;
                bitsLeft -= used;
            } else {
                // The code went on into the next tag word, which is then loaded, just as bit by bit.
                in += 2;
                tag = window << used;
                bitsLeft = valid - used;
            }
            value = v;
            return v <= gammaLimit;
        }
        // Longer than the window, or the stream ends inside it: bit by bit.
        v = 1;
        for (;;) {
            const int bit = nextBit();
            if (bit < 0) return false;
            v = (v << 1) | static_cast<unsigned>(bit);
            if (v > gammaLimit) return false;
            const int more = nextBit();
            if (more < 0) return false;
            if (more == 0) break;
        }
        value = v;
        return true;
    };

    while (out < size) {
        if (bitsLeft == 0 && !loadTag()) return result;
        // A run of 0 bits is a run of literals: copy them in one go.
        std::uint64_t run = std::min<unsigned>(static_cast<unsigned>(std::countl_zero(tag)), bitsLeft);
        if (run != 0) {
            run = std::min(run, size - out);
            if (static_cast<std::uint64_t>(end - in) < run) return result;
            if constexpr (kWrite) {
                // Runs are at most 16 long: a fixed-size copy is cheaper where both sides have room.
                if (end - in >= 16 && size - out >= 16) {
                    std::memcpy(destination + out, in, 16);
                } else {
                    std::memcpy(destination + out, in, static_cast<std::size_t>(run));
                }
            }
            in += run;
            out += run;
            tag <<= run;
            bitsLeft -= static_cast<unsigned>(run);
            continue;
        }
        tag <<= 1;
        --bitsLeft;

        std::uint64_t lengthCode = 0;
        std::uint64_t offsetCode = 0;
        if (!gamma(lengthCode) || !gamma(offsetCode)) return result;
        if (in == end) return result;
        // offset - 1 = (offsetCode - 2) * 256 + low byte; it must point into what this block produced.
        if (offsetCode - 2 > (out >> 8)) return result;
        const std::uint64_t offset = ((offsetCode - 2) << 8) + *in++ + 1;
        const std::uint64_t length = lengthCode + 2;
        if (offset > out || length > size - out) return result;

        if constexpr (kWrite) {
            std::uint8_t* to = destination + out;
            const std::uint8_t* from = to - offset;
            const auto count = static_cast<std::size_t>(length);
            if (offset >= 16 && size - out - length >= 16) {
                // Whole chunks; the last may spill into the block's own not-yet-written output, which later
                // items overwrite.
                for (std::size_t i = 0; i < count; i += 16) std::memcpy(to + i, from + i, 16);
            } else if (offset >= 8 && size - out - length >= 8) {
                for (std::size_t i = 0; i < count; i += 8) std::memcpy(to + i, from + i, 8);
            } else if (offset == 1) {
                std::memset(to, *from, count);
            } else {
                for (std::size_t i = 0; i < count; ++i) to[i] = from[i];
            }
        }
        out += length;
    }

    result.ok = true;
    result.consumed = static_cast<std::size_t>(in - source);
    result.unusedTagBits = bitsLeft;
    return result;
}

// ---- packer ----

enum class Parser { kGreedy, kLazy, kOptimal, kOptimalTree };

struct LevelSettings {
    std::uint64_t blockSize;
    Parser parser;
    unsigned chainDepth;  // hash-chain candidates examined per position
    unsigned niceLength;  // a match this long ends the search (and, when parsing optimally, is taken)
};

constexpr std::array<LevelSettings, 9> kLevels = {{
    {8192, Parser::kGreedy, 1, 32},
    {32768, Parser::kGreedy, 4, 32},
    {65536, Parser::kLazy, 4, 64},
    {98304, Parser::kLazy, 8, 64},
    {131072, Parser::kLazy, 16, 128},
    {262144, Parser::kOptimal, 8, 64},
    {524288, Parser::kOptimal, 16, 96},
    {786432, Parser::kOptimalTree, 16, 64},
    {1048576, Parser::kOptimalTree, 32, 128},
}};

const LevelSettings& SettingsFor(int level) {
    return kLevels[static_cast<std::size_t>(std::clamp(level, kFastestLevel, kBestLevel))];
}

// One coded item: a literal (length 1, offset 0) or a match.
struct Item {
    std::uint32_t length;
    std::uint32_t offset;
};

struct Match {
    std::uint32_t length;
    std::uint32_t offset;
};

unsigned GammaBits(std::uint64_t value) {
    return 2 * (static_cast<unsigned>(std::bit_width(value)) - 1);
}

unsigned MatchBits(std::uint64_t length, std::uint64_t offset) {
    return 1 + GammaBits(length - 2) + GammaBits(((offset - 1) >> 8) + 2) + 8;
}

constexpr unsigned kLiteralBits = 9;

std::uint32_t Load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint64_t Load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Length of the common prefix of a and b, from `n` on, up to `limit`.
std::size_t MatchLength(const std::uint8_t* a, const std::uint8_t* b, std::size_t limit, std::size_t n = 0) {
    while (n + 8 <= limit) {
        const std::uint64_t diff = Load64(a + n) ^ Load64(b + n);
        if (diff != 0) return n + static_cast<std::size_t>(std::countr_zero(diff) / 8);
        n += 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

unsigned HashBits(std::size_t size) {
    return std::clamp(static_cast<unsigned>(std::bit_width(size)), 10u, 17u);
}

// Hash chains over one block: for every position, the earlier positions whose next four bytes hash alike.
class MatchFinder {
  public:
    MatchFinder(std::span<const std::uint8_t> input, const LevelSettings& settings)
        : data_(input.data()), size_(input.size()), depth_(settings.chainDepth), nice_(settings.niceLength) {
        const unsigned bits = HashBits(size_);
        shift_ = 32 - bits;
        head_.assign(std::size_t{1} << bits, -1);
        prev_.resize(size_);
    }

    // Adds `pos` to its chain without searching.
    void Insert(std::size_t pos) {
        if (pos + kMinMatch > size_) return;
        std::int32_t& head = head_[Hash(pos)];
        prev_[pos] = head;
        head = static_cast<std::int32_t>(pos);
    }

    // Adds `pos` and stores in `out` the matches found at it, longer ones later and each with the smallest
    // offset seen for its length. Returns how many were stored.
    std::size_t Find(std::size_t pos, Match* out) {
        if (pos + kMinMatch > size_) return 0;
        std::int32_t& head = head_[Hash(pos)];
        std::int32_t candidate = head;
        prev_[pos] = candidate;
        head = static_cast<std::int32_t>(pos);

        const std::size_t limit = size_ - pos;
        const std::uint8_t* here = data_ + pos;
        std::size_t best = kMinMatch - 1;
        std::size_t count = 0;
        for (unsigned tries = depth_; candidate >= 0 && tries > 0; --tries) {
            const std::uint8_t* there = data_ + candidate;
            if (there[best] == here[best] && Load32(there) == Load32(here)) {
                const std::size_t length = MatchLength(there, here, limit);
                if (length > best) {
                    best = length;
                    out[count++] = {static_cast<std::uint32_t>(length),
                                    static_cast<std::uint32_t>(pos - static_cast<std::size_t>(candidate))};
                    if (length >= nice_ || length == limit || count == kMaxMatches) break;
                }
            }
            candidate = prev_[static_cast<std::size_t>(candidate)];
        }
        return count;
    }

    static constexpr std::size_t kMaxMatches = 32;

  private:
    std::size_t Hash(std::size_t pos) const { return (Load32(data_ + pos) * 2654435761u) >> shift_; }

    const std::uint8_t* data_;
    std::size_t size_;
    unsigned depth_;
    std::size_t nice_;
    unsigned shift_ = 0;
    std::vector<std::int32_t> head_;
    std::vector<std::int32_t> prev_;
};

// Binary search trees over one block, one per hash of four bytes: every position is inserted as the root
// of its tree, splitting the older positions by how their bytes compare. A search meets the longest matches
// of all earlier positions, not just the most recent ones.
class TreeMatchFinder {
  public:
    TreeMatchFinder(std::span<const std::uint8_t> input, const LevelSettings& settings)
        : data_(input.data()), size_(input.size()), depth_(settings.chainDepth), nice_(settings.niceLength) {
        const unsigned bits = HashBits(size_);
        shift_ = 32 - bits;
        head_.assign(std::size_t{1} << bits, -1);
        children_.resize(2 * size_);
    }

    void Insert(std::size_t pos) { Walk(pos, nullptr); }
    std::size_t Find(std::size_t pos, Match* out) { return Walk(pos, out); }

    static constexpr std::size_t kMaxMatches = MatchFinder::kMaxMatches;

  private:
    std::size_t Walk(std::size_t pos, Match* out) {
        if (pos + kMinMatch > size_) return 0;
        std::int32_t& head = head_[(Load32(data_ + pos) * 2654435761u) >> shift_];
        std::int32_t candidate = head;
        head = static_cast<std::int32_t>(pos);

        const std::uint8_t* here = data_ + pos;
        const std::size_t limit = std::min(nice_, size_ - pos);
        std::int32_t* smaller = &children_[2 * pos];     // where the next position sorting below goes
        std::int32_t* larger = &children_[2 * pos + 1];  // ... and above
        std::size_t smallerLength = 0;
        std::size_t largerLength = 0;
        std::size_t best = kMinMatch - 1;
        std::size_t count = 0;
        for (unsigned tries = depth_;; --tries) {
            if (candidate < 0 || tries == 0) {
                *smaller = *larger = -1;
                break;
            }
            const auto c = static_cast<std::size_t>(candidate);
            const std::uint8_t* there = data_ + c;
            std::size_t length = std::min(smallerLength, largerLength);
            length = MatchLength(there, here, limit, length);
            if (length > best && out != nullptr && count < kMaxMatches) {
                best = length;
                std::size_t full = length;
                if (length == limit) full = MatchLength(there, here, size_ - pos, length);
                out[count++] = {static_cast<std::uint32_t>(full), static_cast<std::uint32_t>(pos - c)};
            }
            if (length == limit) {
                // Equal as far as it looks: the candidate's subtrees become this position's.
                *smaller = children_[2 * c];
                *larger = children_[2 * c + 1];
                break;
            }
            if (there[length] < here[length]) {
                *smaller = candidate;
                smaller = &children_[2 * c + 1];
                candidate = *smaller;
                smallerLength = length;
            } else {
                *larger = candidate;
                larger = &children_[2 * c];
                candidate = *larger;
                largerLength = length;
            }
        }
        return count;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    unsigned depth_;
    std::size_t nice_;
    unsigned shift_ = 0;
    std::vector<std::int32_t> head_;
    std::vector<std::int32_t> children_;
};

void PushLiterals(std::vector<Item>& items, std::size_t count) {
    items.insert(items.end(), count, Item{1, 0});
}

// Greedy or one-step lazy parse of positions 1.. (position 0 is always the block's first literal).
std::vector<Item> ParseGreedy(std::span<const std::uint8_t> input, const LevelSettings& settings, bool lazy) {
    const std::size_t size = input.size();
    MatchFinder finder(input, settings);
    finder.Insert(0);
    std::vector<Item> items;
    items.reserve(size / 2);
    std::array<Match, MatchFinder::kMaxMatches> found{};
    std::array<Match, MatchFinder::kMaxMatches> next{};

    std::size_t pos = 1;
    std::size_t count = finder.Find(pos, found.data());
    while (pos < size) {
        if (count == 0) {
            PushLiterals(items, 1);
            ++pos;
            if (pos < size) count = finder.Find(pos, found.data());
            continue;
        }
        Match match = found[count - 1];
        if (lazy && pos + 1 < size) {
            const std::size_t nextCount = finder.Find(pos + 1, next.data());
            if (nextCount != 0) {
                const Match later = next[nextCount - 1];
                // Worth a literal first when the later match saves more bits than the literal costs.
                const long gainNow = static_cast<long>(match.length) * kLiteralBits -
                                     static_cast<long>(MatchBits(match.length, match.offset));
                const long gainLater = static_cast<long>(later.length) * kLiteralBits -
                                       static_cast<long>(MatchBits(later.length, later.offset)) -
                                       static_cast<long>(kLiteralBits);
                if (gainLater > gainNow) {
                    PushLiterals(items, 1);
                    ++pos;
                    found = next;
                    count = nextCount;
                    continue;
                }
            }
            items.push_back({match.length, match.offset});
            for (std::size_t p = pos + 2; p < pos + match.length; ++p) finder.Insert(p);
        } else {
            items.push_back({match.length, match.offset});
            for (std::size_t p = pos + 1; p < pos + match.length; ++p) finder.Insert(p);
        }
        pos += match.length;
        count = pos < size ? finder.Find(pos, found.data()) : 0;
    }
    return items;
}

// Shortest path over the block's positions with the exact bit cost of every literal and match.
template <typename Finder>
std::vector<Item> ParseOptimal(std::span<const std::uint8_t> input, const LevelSettings& settings) {
    const std::size_t size = input.size();
    Finder finder(input, settings);
    finder.Insert(0);
    constexpr std::uint32_t kUnreached = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> cost(size + 1, kUnreached);
    std::vector<Item> step(size + 1, Item{1, 0});
    cost[1] = 0;
    std::array<Match, Finder::kMaxMatches> found{};

    std::size_t pos = 1;
    while (pos < size) {
        const std::uint32_t here = cost[pos];
        if (here + kLiteralBits < cost[pos + 1]) {
            cost[pos + 1] = here + kLiteralBits;
            step[pos + 1] = {1, 0};
        }
        const std::size_t count = finder.Find(pos, found.data());
        if (count == 0) {
            ++pos;
            continue;
        }
        const Match longest = found[count - 1];
        if (longest.length >= settings.niceLength) {
            // A long match is taken as it stands; the positions it covers are only indexed.
            const std::size_t target = pos + longest.length;
            const std::uint32_t total = here + MatchBits(longest.length, longest.offset);
            if (total < cost[target]) {
                cost[target] = total;
                step[target] = {longest.length, longest.offset};
            }
            for (std::size_t p = pos + 1; p < target; ++p) finder.Insert(p);
            pos = target;
            continue;
        }
        std::size_t length = kMinMatch;
        for (std::size_t i = 0; i < count; ++i) {
            const Match m = found[i];
            for (; length <= m.length; ++length) {
                const std::uint32_t total = here + MatchBits(length, m.offset);
                if (total < cost[pos + length]) {
                    cost[pos + length] = total;
                    step[pos + length] = {static_cast<std::uint32_t>(length), m.offset};
                }
            }
        }
        ++pos;
    }

    std::vector<Item> items;
    for (std::size_t at = size; at > 1; at -= step[at].length) items.push_back(step[at]);
    std::reverse(items.begin(), items.end());
    return items;
}

// Turns the items covering the last `tail` bytes into literals (a match cut short keeps its head when that
// is still a match).
void ForceLiteralTail(std::vector<Item>& items, std::size_t size, std::size_t tail) {
    if (size < 2) return;
    tail = std::min(tail, size - 1);
    const std::size_t keepEnd = size - tail;
    std::size_t pos = size;
    Item cut{1, 0};
    while (!items.empty() && pos > keepEnd) {
        cut = items.back();
        items.pop_back();
        pos -= cut.length;
    }
    const std::size_t head = keepEnd - pos;
    if (head >= kMinMatch) {
        items.push_back({static_cast<std::uint32_t>(head), cut.offset});
    } else {
        PushLiterals(items, head);
    }
    PushLiterals(items, tail);
}

// Writes tag bits and bytes in the order a decoder reads them.
class BitWriter {
  public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void PutBit(unsigned bit) {
        if (bitsLeft_ == 0) {
            StoreTag();
            tagPos_ = out_.size();
            out_.push_back(0);
            out_.push_back(0);
            hasTag_ = true;
            bitsLeft_ = 16;
        }
        tag_ = (tag_ << 1) | bit;
        --bitsLeft_;
    }

    void PutGamma(std::uint64_t value) {
        for (int bit = std::bit_width(value) - 2; bit >= 0; --bit) {
            PutBit(static_cast<unsigned>(value >> bit) & 1u);
            PutBit(bit > 0 ? 1u : 0u);
        }
    }

    void PutByte(std::uint8_t byte) { out_.push_back(byte); }

    // Stores the last tag word; returns its unused bits.
    unsigned Finish() {
        tag_ <<= bitsLeft_;
        StoreTag();
        return hasTag_ ? bitsLeft_ : 0;
    }

  private:
    void StoreTag() {
        if (!hasTag_) return;
        out_[tagPos_] = static_cast<std::uint8_t>(tag_ & 0xFF);
        out_[tagPos_ + 1] = static_cast<std::uint8_t>((tag_ >> 8) & 0xFF);
    }

    std::vector<std::uint8_t>& out_;
    std::size_t tagPos_ = 0;
    std::uint32_t tag_ = 0;
    unsigned bitsLeft_ = 0;
    bool hasTag_ = false;
};

PackedBlock Encode(std::span<const std::uint8_t> input, const std::vector<Item>& items) {
    PackedBlock block;
    if (input.empty()) return block;
    block.bytes.reserve(input.size() + input.size() / 8 + 8);
    BitWriter writer(block.bytes);
    writer.PutByte(input[0]);
    std::size_t pos = 1;
    for (const Item& item : items) {
        if (item.offset == 0) {
            for (std::uint32_t i = 0; i < item.length; ++i) {
                writer.PutBit(0);
                writer.PutByte(input[pos + i]);
            }
        } else {
            writer.PutBit(1);
            writer.PutGamma(item.length - 2);
            writer.PutGamma(((item.offset - 1) >> 8) + 2);
            writer.PutByte(static_cast<std::uint8_t>((item.offset - 1) & 0xFF));
        }
        pos += item.length;
    }
    block.unusedTagBits = writer.Finish();
    return block;
}

std::vector<Item> Parse(std::span<const std::uint8_t> input, const LevelSettings& settings) {
    const std::size_t size = input.size();
    if (size < 2) return {};
    // Positions are kept in 32 bits and optimal costs in 32-bit bit counts; far larger blocks than the
    // level table's still pack, only with a simpler parse.
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return std::vector<Item>(size - 1, Item{1, 0});
    }
    if (size > (std::size_t{1} << 28) && settings.parser >= Parser::kOptimal) {
        return ParseGreedy(input, settings, true);
    }
    switch (settings.parser) {
        case Parser::kGreedy:
            return ParseGreedy(input, settings, false);
        case Parser::kLazy:
            return ParseGreedy(input, settings, true);
        case Parser::kOptimal:
            return ParseOptimal<MatchFinder>(input, settings);
        case Parser::kOptimalTree:
            return ParseOptimal<TreeMatchFinder>(input, settings);
    }
    return {};
}

}  // namespace

DepackResult DepackBlock(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination) {
    return Depack<true>(source.data(), source.size(), destination.data(), destination.size());
}

DepackResult MeasureBlock(std::span<const std::uint8_t> source, std::uint64_t size) {
    return Depack<false>(source.data(), source.size(), nullptr, size);
}

std::uint64_t BlockSizeForLevel(int level) {
    return SettingsFor(level).blockSize;
}

PackedBlock PackBlock(std::span<const std::uint8_t> input, int level) {
    return Encode(input, Parse(input, SettingsFor(level)));
}

PackedBlock PackBlockWithLiteralTail(std::span<const std::uint8_t> input, int level,
                                     std::size_t literalTail) {
    std::vector<Item> items = Parse(input, SettingsFor(level));
    ForceLiteralTail(items, input.size(), literalTail);
    return Encode(input, items);
}

}  // namespace archive
