// Platform files and system: folders, files, clock, random numbers, date and time, machine facts, message box.
#pragma once

namespace platform {

struct System {};

}  // namespace platform
