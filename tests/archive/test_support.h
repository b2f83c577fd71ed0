// Shared helpers of the archive tests: temporary folders, files, sample data and a hand-written BriefLZ
// stream.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace archive_test {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with its contents at the end of the test.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skirmora-archive-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(std::string_view name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Bytes FromText(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

inline Bytes RandomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// Text-like data: words from a small vocabulary, so matches of many lengths and distances occur.
inline Bytes TextBytes(std::size_t size, std::uint32_t seed) {
    static constexpr std::string_view kWords[] = {
        "the ",   "pilot ",  "fires ",  "across ", "grid ",  "of ",   "blocks ", "asteroid ",
        "round ", "medal\n", "score, ", "enemy ",  "plane ", "left ", "right ",  "Skirmora "};
    std::mt19937 random(seed);
    Bytes bytes;
    bytes.reserve(size + 16);
    while (bytes.size() < size) {
        const std::string_view word = kWords[random() % std::size(kWords)];
        bytes.insert(bytes.end(), word.begin(), word.end());
    }
    bytes.resize(size);
    return bytes;
}

// Runs of repeated bytes and short repeated patterns of varying lengths.
inline Bytes RunBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes;
    bytes.reserve(size);
    while (bytes.size() < size) {
        const std::size_t period = 1 + random() % 9;
        const std::size_t length = 1 + random() % 700;
        Bytes pattern(period);
        for (auto& b : pattern) b = static_cast<std::uint8_t>(random() % 4);
        for (std::size_t i = 0; i < length && bytes.size() < size; ++i) bytes.push_back(pattern[i % period]);
    }
    return bytes;
}

// Writes a BriefLZ stream item by item, exactly as the format lays it out, and keeps the bytes it stands for.
class StreamBuilder {
  public:
    explicit StreamBuilder(std::uint8_t first) {
        stream_.push_back(first);
        output_.push_back(first);
    }

    StreamBuilder& Literal(std::uint8_t byte) {
        Bit(0);
        stream_.push_back(byte);
        output_.push_back(byte);
        return *this;
    }

    // A match without checking that it is valid, so tests can also write broken ones.
    StreamBuilder& Match(std::uint64_t length, std::uint64_t offset) {
        Bit(1);
        Gamma(length - 2);
        Gamma(((offset - 1) >> 8) + 2);
        stream_.push_back(static_cast<std::uint8_t>((offset - 1) & 0xFF));
        // Lengths no real block reaches are only written, never expanded.
        if (length > (std::uint64_t{1} << 26)) return *this;
        for (std::uint64_t i = 0; i < length; ++i) {
            output_.push_back(offset <= output_.size() ? output_[output_.size() - offset] : 0);
        }
        return *this;
    }

    StreamBuilder& Gamma(std::uint64_t value) {
        int top = 63;
        while (((value >> top) & 1) == 0) --top;
        for (int bit = top - 1; bit >= 0; --bit) {
            Bit(static_cast<unsigned>(value >> bit) & 1u);
            Bit(bit > 0 ? 1u : 0u);
        }
        return *this;
    }

    StreamBuilder& Bit(unsigned bit) {
        if (bitsLeft_ == 0) {
            Store();
            tagPos_ = stream_.size();
            stream_.push_back(0);
            stream_.push_back(0);
            bitsLeft_ = 16;
            hasTag_ = true;
        }
        tag_ = (tag_ << 1) | bit;
        --bitsLeft_;
        return *this;
    }

    // Bits still free in the current tag word (0 when it is full or none was started).
    unsigned FreeBits() const { return bitsLeft_; }

    // The finished stream; with `delimiter`, ends it with one 1 bit as BriefLZ 1.1.0 and later do.
    Bytes Finish(bool delimiter = false) {
        if (delimiter) Bit(1);
        tag_ <<= bitsLeft_;
        Store();
        return stream_;
    }

    const Bytes& Output() const { return output_; }

  private:
    void Store() {
        if (!hasTag_) return;
        stream_[tagPos_] = static_cast<std::uint8_t>(tag_ & 0xFF);
        stream_[tagPos_ + 1] = static_cast<std::uint8_t>((tag_ >> 8) & 0xFF);
    }

    Bytes stream_;
    Bytes output_;
    std::size_t tagPos_ = 0;
    std::uint32_t tag_ = 0;
    unsigned bitsLeft_ = 0;
    bool hasTag_ = false;
};

}  // namespace archive_test
