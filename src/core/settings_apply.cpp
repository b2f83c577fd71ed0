// Leaving the settings screen: Cancel, and the apply that reaches the music, the language and the display.
#include "core/settings_apply.h"

#include <string_view>

#include "core/controls_flow.h"
#include "core/game.h"
#include "core/navigation.h"
#include "core/rebuild.h"
#include "core/screen_state.h"
#include "core/startup.h"
#include "platform/page.h"
#include "presentation/display_modes.h"
#include "presentation/music.h"

namespace core {

namespace {

// Only 1 is logged as "ON"; any other value comes out as "OFF".
void LogSwitch(Game& game, std::string_view label, int on) {
    diagnostics::LogEntry(game.runLog, label, on == 1 ? "ON" : "OFF");
}

}  // namespace

settings::SettingsScreen SettingsScreenOf(Game& game) {
    // The values are matched by position, so their order has to follow the declaration of
    // SettingsScreen.
    return {game.platform.video,           game.display.layout,      game.platform.audio,
            game.preferences.soundFx,      game.localisation,        game.pendingSettings,
            game.navigation.settingsIndex, game.display.aspectClass, game.controls.settingsReturn};
}

void EnterInSettings(Game& game) {
    if (game.navigation.settingsIndex == settings::ControlsEntry) {
        presentation::PlayEffect(game.platform.audio, game.preferences.soundFx,
                                 presentation::ConfirmationClick);
        OpenControlsPage(game);
    } else if (game.navigation.settingsIndex == settings::OkEntry) {
        // No click is played in this branch because ApplySettings plays its own.
        ApplySettings(game);
    } else if (game.navigation.settingsIndex == settings::CancelEntry) {
        presentation::PlayEffect(game.platform.audio, game.preferences.soundFx,
                                 presentation::ConfirmationClick);
        CancelSettings(game);
    }
}

void EscapeSettings(Game& game) {
    // The pending music, language and display choices need no undoing here, since only
    // ApplySettings copies them into the preferences. Bindings are the exception: when the restore
    // reports true, the change flag is raised first and then TakeBindingsChange runs.
    if (settings::RestoreBindingsAtOpen(game.pendingSettings, game.preferences)) {
        game.controls.bindingsChanged = true;
        TakeBindingsChange(game);
    }
    game.loop.screenState = MainMenu;
}

void CancelSettings(Game& game) {
    EscapeSettings(game);
    game.navigation.settingsIndex = 0;
}

bool ApplySettings(Game& game) {
    settings::Preferences& prefs = game.preferences;
    // A copy, so the values being applied stay fixed while the calls below work on the whole game
    // record; prefs is a reference, so writes to it land in the game at once.
    const settings::PendingSettings pending = game.pendingSettings;
    // This runs before soundFx is overwritten below, so the click follows the old setting:
    // switching effects from 1 to 0 still passes 1 here.
    presentation::PlayEffect(game.platform.audio, game.preferences.soundFx, presentation::ConfirmationClick);
    // Music is touched only on a real change: 1 to 1 enters neither block. After 1 to 0 the second
    // block cannot fire, because it needs a pending value of 1.
    if (prefs.music == 1 && pending.music == 0) {
        presentation::FadeOutAndStop(game.platform.audio, game.music, game.preferences.musicVolume,
                                     presentation::MenuMusic);
        prefs.music = 0;
        LogSwitch(game, "Music:", 0);
    }
    if (prefs.music == 0 && pending.music == 1) {
        presentation::PlayMusic(game.platform.audio, game.music, game.preferences.musicVolume,
                                presentation::MenuMusic);
        prefs.music = 1;
        LogSwitch(game, "Music:", 1);
    }
    prefs.soundFx = pending.soundEffects;
    LogSwitch(game, "Sounds:", prefs.soundFx);

    game.loop.displayReopened = 0;
    // A new resolution counts only when the pending mode is windowed; changed while staying in
    // another mode, it does not reopen the display.
    const bool reopen =
        pending.gameScreen != prefs.gameScreen ||
        (pending.gameScreen == presentation::WindowedMode && pending.resolution != prefs.resolution);

    if (pending.language != prefs.language) {
        // The new code stays in the preferences even when the load fails; the failure is only
        // logged and the apply goes on.
        prefs.language = pending.language;
        const bool loaded = localisation::LoadLanguage(
            game.localisation, game.folders.programFolder + localisation::kLanguageSourceName,
            prefs.language);
        diagnostics::LogEntry(game.runLog,
                              "Load language (" + prefs.language + "):", loaded ? "OK" : "FAILED");
        // The labels are rebuilt after LoadLanguage so that they use the newly loaded texts.
        if (!reopen) {
            BuildEveryLabel(game);
            game.navigation.mainMenuIndex = 1;
        }
    }
    if (reopen) {
        game.loop.displayReopened = 1;
        // On failure the function leaves before the save, the menu highlight and the screen
        // change, though music, effects and language have already been applied.
        if (!OpenDisplay(game, pending.gameScreen, pending.resolution)) return false;
        game.navigation.mainMenuIndex = 1;
    }
    // A program that ends saves at its quit; a browser page may be closed without one, so the confirmed
    // settings are stored at once.
    if (!platform::ProgramCanEnd()) SavePreferences(game);
    // The index is 1 after a language or display change, otherwise the entry last selected, so
    // this has to follow both blocks.
    HighlightMainMenu(game, game.navigation.mainMenuIndex);
    game.loop.screenState = MainMenu;
    return true;
}

}  // namespace core
