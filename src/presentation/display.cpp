// Opening the display in its three modes and sizing it from the desktop and the settings.
#include "presentation/display.h"

#include "presentation/display_modes.h"

namespace presentation {

namespace {

Size DesktopOf(const Display& display) {
    return {display.desktopWidth, display.desktopHeight};
}

// Touches only the desktop fields. The drawing area keeps its old size until the caller sets it,
// so the two can differ in between.
void ReadDesktop(const platform::Video& video, Display& display) {
    const platform::Size desktop = platform::DesktopSize(video);
    display.desktopWidth = desktop.width;
    display.desktopHeight = desktop.height;
}

}  // namespace

bool OpenScreenInMode(platform::Video& video, const Display& display, std::int32_t gameScreen, bool reopening,
                      diagnostics::RunLog& runLog) {
    // Replaced before anything below uses it, so a stored 7 opens, and is logged, as Borderless.
    const std::int32_t mode = ValidGameScreen(gameScreen);
    // Full screen covers the desktop; an area smaller than it (not 16:9) is shown letterboxed.
    const bool fullScreen = mode == FullscreenMode;
    // The last two arguments carry the desktop's size only in full screen; the window and
    // borderless modes pass 0 and 0.
    const bool opened =
        platform::OpenScreen(video, mode, display.screenWidth, display.screenHeight, WindowCaption,
                             fullScreen ? display.desktopWidth : 0, fullScreen ? display.desktopHeight : 0);
    // Borderless hides the pointer, so a later change to the window has to bring it back. At the
    // first opening nothing has hidden it here yet.
    if (mode == WindowedMode && reopening) platform::ShowPointer(video, true);
    if (mode == BorderlessMode) platform::ShowPointer(video, false);
    // Logged before the early return, so a failed opening still leaves its line; the two size
    // lines follow only a success.
    diagnostics::LogEntry(runLog, OpeningScreenLabel(mode), opened ? "OK" : "FAILED");
    if (!opened) return false;
    diagnostics::LogEntry(runLog, "Screenwidth:", display.screenWidth);
    diagnostics::LogEntry(runLog, "Screenheight:", display.screenHeight);
    return true;
}

void ExamineDesktop(platform::Video& video, Display& display, diagnostics::RunLog& runLog) {
    ReadDesktop(video, display);
    // The drawing area starts as the whole desktop, until ChooseDisplaySize or CloseAndSizeDisplay
    // sets another size.
    display.screenWidth = display.desktopWidth;
    display.screenHeight = display.desktopHeight;
    display.aspectClass = AspectClass(display.desktopWidth, display.desktopHeight);
    diagnostics::LogEntry(runLog, "ScreenWidth:", display.desktopWidth);
    diagnostics::LogEntry(runLog, "ScreenHeight:", display.desktopHeight);
    diagnostics::LogEntry(runLog, "AspectRatio:", display.aspectClass);
}

void ChooseDisplaySize(Display& display, int& gameScreen, int& resolution) {
    // The Size argument selects the overload from display_modes.h, so this is not recursion. Both
    // settings are written back because the choice can change them: borderless on a 1280 x 800
    // desktop becomes the window mode with entry 0, 1024 x 576, since 1280 x 720 is not strictly
    // narrower.
    const DisplayChoice choice = presentation::ChooseDisplaySize(DesktopOf(display), gameScreen, resolution);
    display.screenWidth = choice.size.width;
    display.screenHeight = choice.size.height;
    gameScreen = choice.gameScreen;
    resolution = choice.resolution;
}

void CloseAndSizeDisplay(platform::Video& video, Display& display, std::int32_t mode,
                         std::int32_t resolution) {
    platform::CloseScreen(video);
    // A window takes its size from the resolution list alone, so the desktop last read can stay.
    if (ValidGameScreen(mode) != WindowedMode) ReadDesktop(video, display);
    const Size size = DisplaySizeForMode(ValidGameScreen(mode), resolution, DesktopOf(display));
    display.screenWidth = size.width;
    display.screenHeight = size.height;
}

}  // namespace presentation
