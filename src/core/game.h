// The program-wide game state: one object made of one record per subsystem.
#pragma once

namespace core {

struct Game {};

}  // namespace core
