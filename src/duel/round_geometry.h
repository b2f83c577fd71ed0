// The round's geometry made from the display: the layout's metrics and every sprite the rules test, at its
// drawn size and with the solid pixels of each frame.
#pragma once

#include "platform/video.h"
#include "presentation/layout.h"
#include "simulation/geometry.h"
#include "simulation/records.h"

namespace duel {

// Sets the planes of both players' pilots up for the round (frame 0 shown, drawn `PlaneHeight` high, every
// frame scaled ahead) and returns the round's geometry from the layout and the sprites as drawn now.
simulation::RoundGeometry MakeRoundGeometry(platform::Video& video, const presentation::LayoutMetrics& layout,
                                            const simulation::RoundWorld& world);

}  // namespace duel
