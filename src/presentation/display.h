// The display: the desktop, the chosen size, opening and reopening in a mode with everything that
// depends on the size.
#pragma once

#include <array>
#include <cstdint>
#include <future>

#include "platform/png_codec.h"
#include "presentation/catalogue.h"
#include "presentation/layout.h"

namespace core {
struct Game;
}

namespace presentation {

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
    // The title picture resized to the display's width on a worker, started while the pictures load and
    // handed to its sprite before a screen after the studio splash draws; invalid once handed over.
    std::future<platform::Picture> titlePicture;
};

inline std::size_t PlaneFrameIndex(std::int32_t plane, bool rightPlayer) {
    return static_cast<std::size_t>(2 * (plane - 1) + (rightPlayer ? 1 : 0));
}

// Start-up: the primary desktop's size and its aspect class, logged.
void ExamineDesktop(core::Game& game);

// Start-up: `ScreenWidth` and `ScreenHeight` from the desktop and the preferences, which it may change.
void ChooseDisplaySize(core::Game& game);

// Start-up: opens the display in the chosen mode and size and builds everything on it. False when the
// program ended through a fatal exit.
bool OpenDisplayAtStartup(core::Game& game);

// Closes the display and opens it again in another mode and window size, rebuilding the layout, every
// picture, the fonts and every label. False when the program ended through a fatal exit.
bool OpenDisplay(core::Game& game, std::int32_t mode, std::int32_t resolution);

}  // namespace presentation
