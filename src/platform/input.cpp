// Keyboard and gamepads on SDL2.
#include "platform/input.h"

namespace platform {

Input::~Input() = default;

}  // namespace platform
