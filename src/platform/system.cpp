// Machine services on Linux and SDL2: parameters, folders, clock, random numbers, dates, machine facts.
#include "platform/system.h"

namespace platform {

System::~System() = default;

}  // namespace platform
