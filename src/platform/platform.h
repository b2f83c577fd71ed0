// The platform layer: everything the game needs from the machine, behind plain interfaces free of SDL.
#pragma once

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/video.h"

namespace platform {

// One platform per game; the parts are independent records so each can be set up and released alone.
struct Platform {
    System system;
    Video video;
    Audio audio;
    Input input;
};

}  // namespace platform
