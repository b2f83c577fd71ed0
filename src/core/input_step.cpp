// The input step of every frame: the keyboard, then the gamepads, through the screen state machine.
#include "core/frame_loop.h"
#include "core/game.h"
#include "core/navigation.h"

namespace core {

void RunInputStep(Game& game) {
    if (game.loop.inputStale) {
        // Back from an inactive display: what happened to the keys meanwhile is not this frame's input.
        platform::ExamineKeyboard(game.platform.input);
        game.loop.inputStale = false;
    }
    RunNavigation(game);
}

}  // namespace core
