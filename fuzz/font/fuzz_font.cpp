// Fuzzes the font and label path as damaged font bytes in a data pack would reach it: the bytes opened as a
// font at a size, a text measured and drawn into a label sprite of the measured size. Input: the text, a
// NUL, one byte of points, then the font's bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/video.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// One display for the whole run: libFuzzer calls the target many times in one process, and opening a
// display for each input would cost more than the input. Made by LLVMFuzzerInitialize.
struct Screen {
    platform::Video video;
};
std::unique_ptr<Screen> screen;

constexpr int kFont = 1;
constexpr int kLabel = 1;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    screen = std::make_unique<Screen>();
    Require(platform::InitVideo(screen->video));
    Require(platform::OpenScreen(screen->video, 1, 640, 360, "fuzz_font"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const void* nul = std::memchr(data, 0, size < 256 ? size : 256);
    if (nul == nullptr) return 0;
    const std::size_t textLength = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - data);
    if (size < textLength + 2) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), textLength);
    const int points = 1 + data[textLength + 1] % 96;
    const std::uint8_t* font = data + textLength + 2;
    const std::size_t fontSize = size - textLength - 2;

    platform::Video& video = screen->video;
    if (!platform::LoadFont(video, kFont, font, fontSize, points)) return 0;
    const platform::Size box = platform::MeasureText(video, kFont, text);
    Require(box.width >= 0 && box.height >= 0);
    // A label of the measured size, capped as the screens' labels are by the display's size.
    const int width = box.width < 1 ? 1 : (box.width > 2048 ? 2048 : box.width);
    const int height = box.height < 1 ? 1 : (box.height > 2048 ? 2048 : box.height);
    if (platform::CreateSprite(video, kLabel, width, height, true)) {
        platform::DrawTextIntoSprite(video, kLabel, kFont, 0, 0, text, platform::TextStyle{});
        platform::FreeSprite(video, kLabel);
    }
    platform::FreeFont(video, kFont);
    return 0;
}
