// PNG pictures in memory: decoding to 0xAARRGGBB pixels, smooth resizing, and encoding (for tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The largest picture side accepted, so a corrupt header cannot ask for gigabytes.
inline constexpr int MaxPictureSide = 16384;
// The most pixels a picture may hold (64 MiB of pixels): a small file cannot demand gigabytes.
inline constexpr long long MaxPicturePixels = 16LL << 20;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row by row, straight alpha
};

// Decodes PNG bytes of any colour type; pictures without alpha come out opaque. False on bad bytes.
bool DecodePng(const void* data, std::size_t size, Picture& picture);
// Decodes PNG bytes of a width x height picture (as DecodePng decodes them) into rows of `pitch` pixels
// at `out`. False on bad bytes or another size.
bool DecodePngInto(const void* data, std::size_t size, int width, int height, std::uint32_t* out, int pitch);
// Resizes smoothly to width x height: a triangle (bilinear) filter widened to the scale when shrinking,
// so every source pixel counts, worked on premultiplied alpha so transparent pixels add no colour. An empty
// picture when either size is not positive or the result would pass the caps above.
Picture ResizePicture(const Picture& picture, int width, int height);
// Encodes 0xAARRGGBB pixels as an RGBA PNG. Empty on failure.
std::vector<std::uint8_t> EncodePng(const Picture& picture);

}  // namespace platform
