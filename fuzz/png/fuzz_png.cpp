// Fuzzes the picture decoder as the game loads a picture: decode within the size caps, fit a screen picture
// to a width (refused beyond the caps), and prepare the sprite's pixels and collision mask.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/png_codec.h"
#include "platform/video.h"
#include "presentation/catalogue.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// Widths a picture is fitted to, and the most pixels a fitted picture may have here.
constexpr std::int32_t kFittedWidths[] = {1, 3, 16, 64, 200};
constexpr long long kResizeBudget = 1 << 16;

bool WithinCaps(const platform::Picture& picture) {
    return picture.width > 0 && picture.height > 0 && picture.width <= platform::MaxPictureSide &&
           picture.height <= platform::MaxPictureSide &&
           static_cast<long long>(picture.width) * picture.height <= platform::MaxPicturePixels &&
           picture.pixels.size() ==
               static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Picture picture;
    if (!platform::DecodePng(data, size, picture)) {
        Require(picture.pixels.empty() || WithinCaps(picture));
        return 0;
    }
    Require(WithinCaps(picture));

    // Small pictures go through the encoder and back unchanged.
    if (picture.pixels.size() <= 4096) {
        const std::vector<std::uint8_t> png = platform::EncodePng(picture);
        platform::Picture again;
        Require(!png.empty() && platform::DecodePng(png.data(), png.size(), again));
        Require(again.width == picture.width && again.height == picture.height &&
                again.pixels == picture.pixels);
    }

    // As a screen picture: resized to the display's width, the height kept in proportion. A size beyond
    // the caps gives no picture, so the sprite fails to load instead of exhausting memory.
    const presentation::Size onScreen =
        presentation::ScreenPictureSize({picture.width, picture.height}, 1920);
    if (static_cast<long long>(onScreen.width) * onScreen.height > platform::MaxPicturePixels ||
        onScreen.height > platform::MaxPictureSide) {
        Require(platform::ResizePicture(picture, onScreen.width, onScreen.height).pixels.empty());
    }
    // Smaller widths the same way, both shrinking and enlarging, within a budget of pixels that keeps the
    // fuzzer fast under the sanitizers.
    const std::int32_t width = kFittedWidths[size % std::size(kFittedWidths)];
    const presentation::Size fitted = presentation::ScreenPictureSize({picture.width, picture.height}, width);
    platform::Picture screen;
    if (static_cast<long long>(fitted.width) * fitted.height <= kResizeBudget) {
        screen = platform::ResizePicture(picture, fitted.width, fitted.height);
        Require(fitted.height <= 0 || (screen.width == fitted.width && screen.height == fitted.height));
        Require(screen.pixels.empty() || WithinCaps(screen));
    }

    platform::PreparedSprite prepared;
    const unsigned options = (data[size / 2] & 1 ? platform::SpriteAlpha : 0u) | platform::SpriteMask;
    Require(
        platform::PreparePicture(std::move(screen.pixels.empty() ? picture : screen), options, prepared) &&
        prepared.ready);
    return 0;
}
