// The controls page's place among the screens, and what a change of the bindings rebuilds.
#include "core/controls_flow.h"

#include "core/game.h"
#include "core/rebuild.h"
#include "core/screen_state.h"
#include "core/settings_apply.h"
#include "duel/screen_extras.h"

namespace core {

namespace {

// Moves the game between the settings screen and the controls page. Enter and Esc each make a
// fresh page record over the game's subsystems, hand it to the settings code and act on the
// outcome it returns. Both ways out share one leaving step, which takes up changed bindings before
// it puts the settings cursor back on the CONTROLS entry and switches the screen state.
void LeaveControlsPage(Game& game) {
    TakeBindingsChange(game);
    game.navigation.settingsIndex = settings::ControlsEntry;
    settings::HighlightSettings(SettingsScreenOf(game), settings::ControlsEntry);
    game.loop.screenState = SettingsScreen;
}

}  // namespace

settings::ControlsScreen ControlsScreenOf(Game& game) {
    return {game.platform.video,      game.display.layout, game.platform.audio,
            game.preferences.soundFx, game.localisation,   game.platform.input,
            game.preferences,         game.controls,       game.display.padCount};
}

void OpenControlsPage(Game& game) {
    settings::OpenControlsPage(ControlsScreenOf(game));
    game.loop.screenState = ControlsScreen;
}

void EnterOnControlsPage(Game& game) {
    const settings::ControlsOutcome outcome = settings::EnterOnControlsPage(ControlsScreenOf(game));
    if (outcome == settings::ControlsOutcome::Leave) {
        LeaveControlsPage(game);
    } else {
        TakeBindingsChange(game);
    }
}

void EscapeOnControlsPage(Game& game) {
    if (settings::EscapeOnControlsPage(ControlsScreenOf(game)) == settings::ControlsOutcome::Leave)
        LeaveControlsPage(game);
}

void TakeBindingsChange(Game& game) {
    if (!game.controls.bindingsChanged) return;
    // Cleared before the rebuild, so one change builds the hints and the help page once and later
    // calls return at the check above.
    game.controls.bindingsChanged = false;
    duel::BuildKeyHints(game.platform.video, game.display.layout, game.localisation, game.preferences);
    BuildHelpPage(game);
}

}  // namespace core
