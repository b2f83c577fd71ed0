// The program-wide game state.
#include "core/game.h"
