// The frame loop: one pass per frame at 60 frames per second until the program ends.
#pragma once

#include <memory>

namespace core {

struct Game;

// Runs frames until the program ends. In a browser page the page's frames go on running them after this
// has returned, and keep the game alive meanwhile.
void RunFrames(std::shared_ptr<Game> game);

// Runs one frame. False once the program has ended (at the end of this frame or earlier).
bool RunFrame(Game& game);

// Draws the picture of the current `ScreenState` into the back buffer.
void DrawScreenState(Game& game);

// The input step: the keyboard read, a running round advanced one frame with the sides' controls, then
// the keyboard, the left and the right gamepad through the screen state machine.
void RunInputStep(Game& game);

}  // namespace core
