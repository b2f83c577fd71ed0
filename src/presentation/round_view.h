// How a round fought in one geometry is drawn in the window's layout: an online round is played in the
// 1920 x 1080 layout's geometry on both machines, and each draws it at its own display's size. Positions
// scale by the ratio of the two layouts; sprites keep the sizes the window's layout draws them at.
#pragma once

#include <cstdint>

#include "presentation/layout.h"
#include "simulation/geometry.h"

namespace presentation {

struct RoundView {
    bool scaled = false;  // false: the round is fought in the window's own layout and drawn as it stands
    Size from{1, 1};      // the round's screen
    Size to{1, 1};        // the window's
    Point fromGrid;       // the block grid's top-left corner in each, and the arena unit its cells follow
    Point toGrid;
    std::int32_t fromUnit = 1;
    std::int32_t toUnit = 1;
};

// The view of a round fought in `geometry`, drawn in `layout`. A geometry of the layout's own size, or
// none yet (a zero size), draws positions unchanged.
RoundView MakeRoundView(const simulation::RoundGeometry& geometry, const LayoutMetrics& layout);

// Where a sprite `fromSize` wide at x in the round is drawn, `toSize` wide in the window. The edge of the
// screen nearer to the sprite's middle keeps its distance in scale, so a plane or portrait against an edge
// stays against it whatever the two sizes round to.
std::int32_t ViewX(const RoundView& view, std::int32_t x, std::int32_t fromSize, std::int32_t toSize);
std::int32_t ViewY(const RoundView& view, std::int32_t y, std::int32_t fromSize, std::int32_t toSize);

// A point of the round (a hit, a swallowed shot) in the window.
Point ViewPoint(const RoundView& view, Point at);

// A block cell's corner: the grid's cells follow the arena unit from the grid's corner, so neighbouring
// blocks meet without a seam as in a round fought in the window's layout.
Point ViewGridCell(const RoundView& view, Point at);

}  // namespace presentation
