// The display: the desktop, the chosen size, opening and reopening in a mode with everything that
// depends on the size.
#pragma once

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "diagnostics/run_log.h"
#include "platform/png_codec.h"
#include "platform/video.h"
#include "presentation/catalogue.h"
#include "presentation/layout.h"

namespace presentation {

// One picture's bytes as unpacked from the data pack, and its decoded form from a worker.
struct DecodedPicture {
    bool allocated = false;
    bool read = false;
    platform::PreparedSprite prepared;
    std::shared_ptr<std::uint8_t[]> png;  // the unpacked bytes
    std::uint64_t pngSize = 0;
    platform::Picture firstFrame;  // a plane sheet's first frame at its drawn size
    platform::Picture native;      // a screen picture left to resize later, as decoded
};

struct Display {
    std::int32_t desktopWidth = 0;  // the primary desktop, as last examined
    std::int32_t desktopHeight = 0;
    std::int32_t screenWidth = 0;  // `ScreenWidth` and `ScreenHeight`: the drawing area
    std::int32_t screenHeight = 0;
    std::int32_t aspectClass = 0;
    std::int32_t padCount = 0;  // gamepads found when the display was last opened
    LayoutMetrics layout;
    // Each plane sheet's first frame at its drawn size, made while the pictures load and taken by the
    // planes' badges when the labels are built (by PlaneFrameIndex); empty otherwise.
    std::array<platform::Picture, 2 * PlaneCount> planeFirstFrames;
    // The title picture resized to the display's width on a worker, started once the pictures are loaded and
    // handed to its sprite before a screen after the studio splash draws; invalid once handed over.
    std::future<platform::Picture> titlePicture;
    // The two screen pictures (title, studio logo) decoding on workers since start-up knew the display's
    // width (`screenPicturesWidth`), before the display opened; taken by the start-up's picture loading.
    std::vector<std::future<DecodedPicture>> screenPicturesAhead;
    std::int32_t screenPicturesWidth = 0;
};

inline std::size_t PlaneFrameIndex(std::int32_t plane, bool rightPlayer) {
    return static_cast<std::size_t>(2 * (plane - 1) + (rightPlayer ? 1 : 0));
}

// Start-up: the primary desktop's size and its aspect class, logged.
void ExamineDesktop(platform::Video& video, Display& display, diagnostics::RunLog& runLog);

// Start-up: `ScreenWidth` and `ScreenHeight` from the desktop and the preferences' "GameScreen" and
// "Resolution", which it may change.
void ChooseDisplaySize(Display& display, int& gameScreen, int& resolution);

// Reopening: closes the display and sets `ScreenWidth` and `ScreenHeight` for the mode and window size,
// reading the desktop again unless the mode is the window.
void CloseAndSizeDisplay(platform::Video& video, Display& display, std::int32_t mode,
                         std::int32_t resolution);

// Opens the display in `gameScreen` at `ScreenWidth` x `ScreenHeight`, with its log lines. A mode other
// than 0, 1 and 2 opens the default borderless mode, so a broken preference cannot make every start fail.
// `reopening` shows the pointer again in the window.
bool OpenScreenInMode(platform::Video& video, const Display& display, std::int32_t gameScreen, bool reopening,
                      diagnostics::RunLog& runLog);

}  // namespace presentation
