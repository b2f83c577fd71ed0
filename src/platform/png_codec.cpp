// PNG pictures in memory through libpng's simplified API.
#include "platform/png_codec.h"

#include <png.h>

#include <bit>

namespace platform {

namespace {

// 0xAARRGGBB as a 32-bit word is B, G, R, A in memory on little-endian machines, A, R, G, B on big.
constexpr bool LittleEndian() {
    return std::endian::native == std::endian::little;
}

png_uint_32 WordFormat() {
    return LittleEndian() ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
}

}  // namespace

bool DecodePng(const void* data, std::size_t size, Picture& picture) {
    picture = Picture{};
    if (data == nullptr || size == 0) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > MaxPictureSide ||
        image.height > MaxPictureSide) {
        png_image_free(&image);
        return false;
    }
    image.format = WordFormat();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), static_cast<png_int_32>(image.width * 4),
                               nullptr)) {
        png_image_free(&image);
        return false;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels = std::move(pixels);
    return true;
}

std::vector<std::uint8_t> EncodePng(const Picture& picture) {
    std::vector<std::uint8_t> bytes;
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
        return bytes;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = WordFormat();
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.pixels.data(), picture.width * 4,
                                   nullptr)) {
        return bytes;
    }
    bytes.resize(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.pixels.data(), picture.width * 4,
                                   nullptr)) {
        bytes.clear();
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace platform
