// Platform input: the keyboard by scan code and the gamepads.
#pragma once

namespace platform {

struct Input {};

}  // namespace platform
