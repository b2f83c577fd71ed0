// Display modes, the resolution list, the aspect class and the choice of the display's size.
#include "presentation/display_modes.h"

#include <charconv>
#include <cstdio>

namespace presentation {

namespace {

// Each class and the two-decimal texts that select it; any other text is class 7.
struct AspectRule {
    std::string_view text;
    std::int32_t aspectClass;
};

constexpr auto AspectRules = std::to_array<AspectRule>({
    {"1.50", 0},
    {"1.33", 1},
    {"1.25", 2},
    {"1.77", 3},
    {"1.78", 3},
    {"1.60", 4},
    {"1.89", 5},
    {"1.90", 5},
    {"2.37", 6},
    {"2.38", 6},
    {"2.39", 6},
});
constexpr std::int32_t OtherAspectClass = 7;

constexpr std::array<std::string_view, 3> GameScreenNames{"Fullscreen", "Windowed", "Borderless"};

// The numeric value of a text of decimal digits; 0 when it has none.
std::int32_t NumberOf(std::string_view text) {
    std::int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

std::int32_t ValidResolution(std::int32_t resolution) {
    return (resolution >= 0 && resolution <= LastResolutionIndex) ? resolution : DefaultResolution;
}

std::int32_t ValidGameScreen(std::int32_t gameScreen) {
    return (gameScreen >= FullscreenMode && gameScreen <= BorderlessMode) ? gameScreen : DefaultGameScreen;
}

Size ResolutionSize(std::int32_t resolution) {
    const std::string_view entry = ResolutionList[static_cast<std::size_t>(ValidResolution(resolution))];
    const std::size_t cross = entry.find('x');
    return Size{NumberOf(entry.substr(0, cross)), NumberOf(entry.substr(cross + 1))};
}

std::string AspectText(std::int32_t width, std::int32_t height) {
    const double quotient = static_cast<double>(width) / static_cast<double>(height);
    std::array<char, 64> text{};
#if defined(__cpp_lib_to_chars)
    // to_chars rounds the exact binary value correctly (halves to even) and ignores the locale.
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), quotient, std::chars_format::fixed, 2);
    if (result.ec != std::errc{}) return {};
    return std::string(text.data(), result.ptr);
#else
    // A standard library without to_chars for double (the browser build's): its printf rounds the exact
    // binary value correctly as well; the program never leaves the C locale, whose decimal point is '.'.
    const int length = std::snprintf(text.data(), text.size(), "%.2f", quotient);
    if (length <= 0 || static_cast<std::size_t>(length) >= text.size()) return {};
    return std::string(text.data(), static_cast<std::size_t>(length));
#endif
}

std::int32_t AspectClass(std::int32_t width, std::int32_t height) {
    const std::string text = AspectText(width, height);
    for (const AspectRule& rule : AspectRules) {
        if (rule.text == text) return rule.aspectClass;
    }
    return OtherAspectClass;
}

std::string_view GameScreenName(std::int32_t gameScreen) {
    if (gameScreen < FullscreenMode || gameScreen > BorderlessMode) return {};
    return GameScreenNames[static_cast<std::size_t>(gameScreen)];
}

std::string OpeningScreenLabel(std::int32_t gameScreen) {
    return "Opening screen (" + std::string(GameScreenName(gameScreen)) + "):";
}

Size LetterboxSize(Size desktop) {
    if (desktop.width <= 0 || desktop.height <= 0) return desktop;
    const std::int64_t width = desktop.width, height = desktop.height;
    if (width * 9 <= height * 16) return {desktop.width, static_cast<std::int32_t>(width * 9 / 16)};
    return {static_cast<std::int32_t>(height * 16 / 9), desktop.height};
}

DisplayChoice ChooseDisplaySize(Size desktop, std::int32_t gameScreen, std::int32_t resolution) {
    DisplayChoice choice{desktop, ValidGameScreen(gameScreen), ValidResolution(resolution)};
    if (AspectClass(desktop.width, desktop.height) == WideScreenAspectClass) {
        if (choice.gameScreen == WindowedMode) choice.size = ResolutionSize(choice.resolution);
        return choice;
    }
    if (choice.gameScreen == WindowedMode) {
        // The preferred window is opened as asked, even when larger than the desktop.
        choice.size = ResolutionSize(choice.resolution);
        return choice;
    }
    if (choice.gameScreen == FullscreenMode) {
        // Full screen, chosen on the settings screen, keeps its mode: a 16:9 area with black bars.
        choice.size = LetterboxSize(desktop);
        return choice;
    }
    choice.gameScreen = WindowedMode;
    for (std::int32_t index = LastResolutionIndex; index >= 0; --index) {
        const Size entry = ResolutionSize(index);
        if (entry.width < desktop.width && entry.height < desktop.height) {
            choice.size = entry;
            choice.resolution = index;
            return choice;
        }
    }
    return choice;
}

Size DisplaySizeForMode(std::int32_t gameScreen, std::int32_t resolution, Size desktop) {
    if (ValidGameScreen(gameScreen) == WindowedMode) return ResolutionSize(resolution);
    if (ValidGameScreen(gameScreen) == FullscreenMode &&
        AspectClass(desktop.width, desktop.height) != WideScreenAspectClass)
        return LetterboxSize(desktop);
    return desktop;
}

}  // namespace presentation
