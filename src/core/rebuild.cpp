// Opening the display and rebuilding what depends on its size and on the language, over every screen.
#include "core/rebuild.h"

#include <string>

#include "core/controls_flow.h"
#include "core/game.h"
#include "core/settings_apply.h"
#include "core/startup.h"
#include "duel/debriefing.h"
#include "duel/match_setup.h"
#include "duel/pilot_choice.h"
#include "duel/round.h"
#include "duel/screen_extras.h"
#include "presentation/assets.h"
#include "presentation/display.h"
#include "presentation/display_modes.h"
#include "presentation/labels.h"
#include "settings/key_names.h"

namespace core {

namespace {

// Everything that follows the display's size, on the display just opened: the layout, the pictures,
// the fonts and the labels, then the window shown. False when the program ended through a fatal exit.
// At start-up the round screens' labels are left for the splash frames.
bool BuildOnDisplay(Game& game, bool atStartup) {
    presentation::Display& display = game.display;
    presentation::ComputeLayout(display.screenWidth, display.screenHeight, display.layout);
    std::string failedEntry;
    if (!presentation::LoadDisplayAssets(game.platform.video, display, game.folders.programFolder,
                                         game.runLog, failedEntry)) {
        FatalAssetError(game, failedEntry);
        return false;
    }
    presentation::LoadFonts(game.platform.video, display.layout, game.fontBytes);
    BuildEveryLabel(game, atStartup);
    if (presentation::ValidGameScreen(game.preferences.gameScreen) != presentation::FullscreenMode) {
        platform::ShowAndActivateWindow(game.platform.video);
    }
    return true;
}

}  // namespace

void BuildHelpPage(Game& game) {
    // The page names the keys as the keyboard layout and the bindings have them.
    presentation::BuildHelpLabels(
        game.platform.video, game.localisation, game.display.layout,
        settings::FillKeyNames(game.localisation, game.preferences,
                               localisation::LookupText(game.localisation, "tHelpTEXT")));
}

void BuildEveryLabel(Game& game, bool roundScreensLater) {
    platform::Video& video = game.platform.video;
    const presentation::LayoutMetrics& layout = game.display.layout;
    // Start-up order.
    presentation::BuildMainMenuLabels(video, game.localisation, layout);
    presentation::BuildQuitLabels(video, game.localisation, layout);
    presentation::BuildCreditsLabels(video, game.localisation, layout);
    BuildHelpPage(game);
    settings::BuildSettingsLabels(SettingsScreenOf(game));
    settings::BuildControlsLabels(ControlsScreenOf(game));
    BuildOnlineLabels(game);
    duel::BuildPauseLabels(video, game.localisation, layout);
    duel::BuildMatchSetupLabels(video, game.localisation, layout);
    if (roundScreensLater) {
        duel::DeferRoundScreenLabels(game.round);
    } else {
        duel::BuildRoundScreenLabels(video, game.localisation, layout, game.round);
    }
    duel::BuildScreenExtras(video, game.localisation, game.display, game.preferences);
    duel::BuildWinnerBanner(video, game.localisation, game.display.layout, game.sim.world);
    duel::BuildPilotChoiceLabels(video, game.localisation, layout);
}

bool OpenDisplayAtStartup(Game& game) {
    if (!presentation::OpenScreenInMode(game.platform.video, game.display, game.preferences.gameScreen, false,
                                        game.runLog)) {
        FatalDisplayError(game);
        return false;
    }
    game.display.padCount = platform::InitGamepads(game.platform.input);
    diagnostics::LogEntry(game.runLog, "Joystick:", game.display.padCount);
    return BuildOnDisplay(game, true);
}

bool OpenDisplay(Game& game, std::int32_t mode, std::int32_t resolution) {
    presentation::Display& display = game.display;
    game.preferences.gameScreen = mode;
    game.preferences.resolution = resolution;
    presentation::CloseAndSizeDisplay(game.platform.video, display, mode, resolution);
    if (!presentation::OpenScreenInMode(game.platform.video, display, game.preferences.gameScreen, true,
                                        game.runLog)) {
        FatalDisplayError(game);
        return false;
    }
    display.padCount = platform::InitGamepads(game.platform.input);
    diagnostics::LogEntry(game.runLog, "Joystick: ", display.padCount);
    display.aspectClass = presentation::AspectClass(display.screenWidth, display.screenHeight);
    diagnostics::LogEntry(game.runLog, "AspectRatio:", display.aspectClass);
    return BuildOnDisplay(game, false);
}

}  // namespace core
