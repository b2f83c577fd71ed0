// Opening the display in its three modes and rebuilding what depends on its size.
#include "presentation/display.h"

#include "core/game.h"
#include "core/startup.h"
#include "presentation/assets.h"
#include "presentation/display_modes.h"
#include "presentation/labels.h"

namespace presentation {

namespace {

Size DesktopOf(const core::Game& game) { return {game.display.desktopWidth, game.display.desktopHeight}; }

void ReadDesktop(core::Game& game) {
    const platform::Size desktop = platform::DesktopSize(game.platform.video);
    game.display.desktopWidth = desktop.width;
    game.display.desktopHeight = desktop.height;
}

// Opens the display in the current mode at `ScreenWidth` × `ScreenHeight`, with its log lines.
// A mode other than 0, 1 and 2 opens the default borderless mode, so a broken preference cannot make
// every start fail.
bool OpenScreenInMode(core::Game& game, bool reopening) {
    platform::Video& video = game.platform.video;
    const std::int32_t mode = ValidGameScreen(game.preferences.gameScreen);
    // Full screen covers the desktop; an area smaller than it (not 16:9) is shown letterboxed.
    const bool fullScreen = mode == FullscreenMode;
    const bool opened = platform::OpenScreen(video, mode, game.display.screenWidth, game.display.screenHeight,
                                             WindowCaption, fullScreen ? game.display.desktopWidth : 0,
                                             fullScreen ? game.display.desktopHeight : 0);
    if (mode == WindowedMode && reopening) platform::ShowPointer(video, true);
    if (mode == BorderlessMode) platform::ShowPointer(video, false);
    diagnostics::LogEntry(game.runLog, OpeningScreenLabel(mode), opened ? "OK" : "FAILED");
    if (!opened) return false;
    diagnostics::LogEntry(game.runLog, "Screenwidth:", game.display.screenWidth);
    diagnostics::LogEntry(game.runLog, "Screenheight:", game.display.screenHeight);
    return true;
}

// Everything that follows the display's size, on the display just opened: the layout, the pictures,
// the fonts and the labels, then the window shown. False when the program ended through a fatal exit.
// At start-up the round screens' labels are left for the splash frames.
bool BuildOnDisplay(core::Game& game, bool atStartup) {
    ComputeLayout(game.display.screenWidth, game.display.screenHeight, game.display.layout);
    if (!LoadDisplayAssets(game)) return false;
    LoadFonts(game);
    BuildEveryLabel(game, atStartup);
    if (ValidGameScreen(game.preferences.gameScreen) != FullscreenMode) {
        platform::ShowAndActivateWindow(game.platform.video);
    }
    return true;
}

}  // namespace

void ExamineDesktop(core::Game& game) {
    ReadDesktop(game);
    game.display.screenWidth = game.display.desktopWidth;
    game.display.screenHeight = game.display.desktopHeight;
    game.display.aspectClass = AspectClass(game.display.desktopWidth, game.display.desktopHeight);
    diagnostics::LogEntry(game.runLog, "ScreenWidth:", game.display.desktopWidth);
    diagnostics::LogEntry(game.runLog, "ScreenHeight:", game.display.desktopHeight);
    diagnostics::LogEntry(game.runLog, "AspectRatio:", game.display.aspectClass);
}

void ChooseDisplaySize(core::Game& game) {
    const DisplayChoice choice =
        presentation::ChooseDisplaySize(DesktopOf(game), game.preferences.gameScreen, game.preferences.resolution);
    game.display.screenWidth = choice.size.width;
    game.display.screenHeight = choice.size.height;
    game.preferences.gameScreen = choice.gameScreen;
    game.preferences.resolution = choice.resolution;
}

bool OpenDisplayAtStartup(core::Game& game) {
    if (!OpenScreenInMode(game, false)) {
        core::FatalDisplayError(game);
        return false;
    }
    game.display.padCount = platform::InitGamepads(game.platform.input);
    diagnostics::LogEntry(game.runLog, "Joystick:", game.display.padCount);
    return BuildOnDisplay(game, true);
}

bool OpenDisplay(core::Game& game, std::int32_t mode, std::int32_t resolution) {
    platform::CloseScreen(game.platform.video);
    game.preferences.gameScreen = mode;
    game.preferences.resolution = resolution;
    if (ValidGameScreen(mode) != WindowedMode) ReadDesktop(game);
    const Size size = DisplaySizeForMode(ValidGameScreen(mode), resolution, DesktopOf(game));
    game.display.screenWidth = size.width;
    game.display.screenHeight = size.height;
    if (!OpenScreenInMode(game, true)) {
        core::FatalDisplayError(game);
        return false;
    }
    game.display.padCount = platform::InitGamepads(game.platform.input);
    diagnostics::LogEntry(game.runLog, "Joystick: ", game.display.padCount);
    game.display.aspectClass = AspectClass(game.display.screenWidth, game.display.screenHeight);
    diagnostics::LogEntry(game.runLog, "AspectRatio:", game.display.aspectClass);
    return BuildOnDisplay(game, false);
}

}  // namespace presentation
