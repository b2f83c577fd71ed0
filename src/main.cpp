// Entry point: start-up, then the frame loop until the program ends.
#include <memory>

#include "core/frame_loop.h"
#include "core/game.h"
#include "core/startup.h"

int main(int argc, char** argv) {
    // Shared with the frame loop, which in a browser page goes on after main has returned.
    const auto game = std::make_shared<core::Game>();
    if (core::Startup(*game, argc, argv)) core::RunFrames(game);
    return game->end.exitCode;
}
