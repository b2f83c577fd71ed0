// Display modes, the resolution list, the aspect class and the choice of the display's size.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "presentation/layout.h"

namespace presentation {

// Values of "GameScreen".
inline constexpr std::int32_t FullscreenMode = 0;
inline constexpr std::int32_t WindowedMode = 1;
inline constexpr std::int32_t BorderlessMode = 2;
inline constexpr std::int32_t DefaultGameScreen = BorderlessMode;

// The window sizes offered in the window mode; "Resolution" indexes this list.
inline constexpr std::int32_t LastResolutionIndex = 9;
inline constexpr std::int32_t DefaultResolution = 1;
inline constexpr std::array<std::string_view, LastResolutionIndex + 1> ResolutionList{
    "1024x576",  "1280x720",  "1366x768",  "1600x900",  "1920x1080",
    "2048x1152", "2560x1440", "2880x1620", "3200x1800", "3840x2160"};

inline constexpr std::int32_t WideScreenAspectClass = 3;  // 16:9

inline constexpr std::string_view MakerWebAddress = "www.quellmark.example";
inline constexpr std::string_view WindowCaption = "Skirmora 1.1.0.0 - Quellmark (www.quellmark.example)";

// A "Resolution" value that indexes the list: itself when 0 to 9, else DefaultResolution.
std::int32_t ValidResolution(std::int32_t resolution);

// A "GameScreen" value that opens a mode: itself when 0, 1 or 2, else DefaultGameScreen.
std::int32_t ValidGameScreen(std::int32_t gameScreen);

// The width and height of a list entry (an index outside the list reads the default entry).
Size ResolutionSize(std::int32_t resolution);

// W / H in double precision as text with two decimals, rounded to nearest ("1.77" for 1360 x 768).
std::string AspectText(std::int32_t width, std::int32_t height);

// The aspect class 0 to 7 of a drawing area; 3 is 16:9.
std::int32_t AspectClass(std::int32_t width, std::int32_t height);

// The log word of a mode: "Fullscreen", "Windowed", "Borderless", or empty for any other value.
std::string_view GameScreenName(std::int32_t gameScreen);

// The run log label of opening a mode, such as "Opening screen (Windowed):".
std::string OpeningScreenLabel(std::int32_t gameScreen);

// The outcome of the start-up resolution choice: the display size and the settings to adopt.
struct DisplayChoice {
    Size size;
    std::int32_t gameScreen = DefaultGameScreen;
    std::int32_t resolution = DefaultResolution;
};

// The largest 16:9 area that fits the desktop (its width, or its height, whole): the drawing area of the
// full screen on a desktop that is not 16:9, shown centred with black bars.
Size LetterboxSize(Size desktop);

// Start-up choice of the display size from the desktop's size and the preferences. Out-of-range
// preferences are first replaced by their defaults, so the result always names a valid mode and entry.
// A desktop that is not 16:9 keeps the game in a window: the preferred entry when the window mode was
// chosen, the letterboxed 16:9 area when full screen was, else the largest entry strictly smaller than
// the desktop in both directions (or the desktop's own size when none is).
DisplayChoice ChooseDisplaySize(Size desktop, std::int32_t gameScreen, std::int32_t resolution);

// The drawing area's size when the display is (re)opened in a mode: the list entry in the window mode,
// the letterboxed area in full screen on a desktop that is not 16:9, the desktop's size otherwise.
Size DisplaySizeForMode(std::int32_t gameScreen, std::int32_t resolution, Size desktop);

}  // namespace presentation
