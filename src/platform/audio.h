// Platform sound: decoded sounds by number played on mixer channels.
#pragma once

namespace platform {

struct Audio {};

}  // namespace platform
