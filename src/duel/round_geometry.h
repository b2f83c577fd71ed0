// The round's geometry: the layout's metrics and every sprite the rules test, at its drawn size and with
// the solid pixels of each frame, for a layout of any screen size; and the display's planes set up for it.
#pragma once

#include "platform/video.h"
#include "presentation/layout.h"
#include "simulation/geometry.h"
#include "simulation/records.h"

namespace duel {

// The round's geometry for `layout`, from the pictures loaded in `video`: each sprite's drawn size as the
// loaders give it in that layout and its mask scaled from the picture's. The display's own size does not
// matter, so two machines with different displays can agree on one geometry.
simulation::RoundGeometry MakeRoundGeometry(const platform::Video& video,
                                            const presentation::LayoutMetrics& layout,
                                            const simulation::RoundWorld& world);

// Sets both players' planes up for drawing in the display's layout: the sheet shows frame 0 drawn
// `PlaneHeight` high, and every frame is scaled ahead rather than in the frames of play.
void PrepareRoundSprites(platform::Video& video, const presentation::LayoutMetrics& layout,
                         const simulation::RoundWorld& world);

}  // namespace duel
