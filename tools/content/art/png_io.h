// Compact PNG encoding and PNG decoding of straight-alpha RGBA pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // straight (not premultiplied) alpha, rows top to bottom
};

// How an encoding came out, for the build's messages.
struct EncodeReport {
    std::string format;  // "RGB", "RGBA", "palette 143", "palette 256 (reduced)"
    int maxChannelError = 0;
};

// Encodes the smallest PNG among the lossless forms (RGB when every pixel is opaque, an exact palette
// when 256 colours or fewer), each tried with several row filters at zlib level 9. With allowReduced,
// a reduced 256-colour palette is also tried and kept when its worst channel error stays small.
std::vector<uint8_t> EncodePng(const Image& image, bool allowReduced, EncodeReport& report);

// Decodes a PNG in memory to straight RGBA. False and a message on failure.
bool DecodePng(const std::vector<uint8_t>& bytes, Image& image, std::string& error);

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes);
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace art
