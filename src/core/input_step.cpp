// The input step of every frame: the keyboard read, the pads' comings and goings, a running round stepped
// with this frame's controls, then the keyboard and the gamepads through the screen state machine.
#include "core/frame_loop.h"
#include "core/game.h"
#include "core/navigation.h"
#include "core/online.h"
#include "core/online_menu.h"
#include "core/online_overlay.h"
#include "core/round_flow.h"
#include "core/screen_state.h"
#include "duel/round.h"

namespace core {

void RunInputStep(Game& game) {
    if (game.loop.inputStale) {
        // Back from an inactive display: what happened to the keys meanwhile is not this frame's input.
        platform::ExamineKeyboard(game.platform.input);
        game.loop.inputStale = false;
    }
    platform::ExamineKeyboard(game.platform.input);
    // An online match runs its own frames: the menus stay out of it, but for the ONLINE pages, where Esc
    // gives up a match still connecting, and the result screen's choice.
    if (game.online.phase != OnlinePhase::Off) {
        UpdateOnlineMatch(game);
        RunOnlineKeys(game);
        if (OnlinePageShown(game)) {
            UpdateOnlinePages(game);
            RunNavigation(game);
        } else if (game.online.phase == OnlinePhase::Result && game.online.request.fromMenu &&
                   game.loop.screenState == MatchOverScreen) {
            // The result screen's MENU and REMATCH, which the match takes from there.
            RunNavigation(game);
        }
        return;
    }
    // A saved match being watched steps its own frames from its record.
    if (game.watch.playing) {
        UpdateWatch(game);
        return;
    }
    UpdateOnlinePages(game);
    // A pad plugged in this frame is read in it, and one gone pauses the round before its step.
    WatchPads(game);
    // The round's world moves on before the menus read the keys, and its planes take this frame's controls.
    UpdateRound(game);
    RunNavigation(game);
}

}  // namespace core
