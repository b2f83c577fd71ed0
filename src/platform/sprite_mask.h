// The sprites' collision masks: the round's own mask type, which the video layer builds at load time.
#pragma once

#include "simulation/solid_mask.h"

namespace platform {

using simulation::EmptyMask;
using simulation::FullMask;
using simulation::MaskFromAlpha;
using simulation::MasksOverlap;
using simulation::ScaleMask;
using simulation::SolidMask;

}  // namespace platform
