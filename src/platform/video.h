// Platform the display, sprites by number, fonts by number and the frame's draw list.
#pragma once

namespace platform {

struct Video {};

}  // namespace platform
