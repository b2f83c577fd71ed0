// The input step of every frame: menu keys act on release.
#include "core/frame_loop.h"
#include "core/game.h"
#include "core/screen_state.h"

namespace core {

namespace {

constexpr int kKeyEscape = 1;

void HandleEscape(Game& game) {
    FrameLoop& loop = game.loop;
    switch (loop.screenState) {
        case StudioSplash:
            loop.screenState = TitleSplash;
            loop.splashCounter = 0;
            break;
        case TitleSplash:
            loop.screenState = MainMenu;
            loop.splashCounter = 0;
            break;
        case MainMenu:
            loop.quitRequested = 1;
            break;
        default:
            break;
    }
}

}  // namespace

void RunInputStep(Game& game) {
    platform::Input& input = game.platform.input;
    if (game.loop.inputStale) {
        // Back from an inactive display: what happened to the keys meanwhile is not this frame's input.
        platform::ExamineKeyboard(input);
        game.loop.inputStale = false;
    }
    platform::ExamineKeyboard(input);
    if (platform::KeyReleased(input, kKeyEscape)) HandleEscape(game);
}

}  // namespace core
