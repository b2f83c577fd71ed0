// Entry point: start-up, then the frame loop until the program ends.
#include "core/frame_loop.h"
#include "core/game.h"
#include "core/startup.h"

int main(int argc, char** argv) {
    auto game = std::make_unique<core::Game>();
    if (core::Startup(*game, argc, argv)) {
        while (core::RunFrame(*game)) {
        }
    }
    return game->end.exitCode;
}
