// Mapping a round's positions from the geometry it is fought in to the window it is drawn in.
#include "presentation/round_view.h"

namespace presentation {

namespace {

// value * to / from, to the nearest pixel (halves away from zero), in 64 bits so no size overflows.
std::int32_t Scale(std::int32_t value, std::int32_t to, std::int32_t from) {
    const std::int64_t product = std::int64_t{value} * to * 2;
    const std::int64_t twice = product >= 0 ? (product + from) / (2 * std::int64_t{from})
                                            : -((-product + from) / (2 * std::int64_t{from}));
    return static_cast<std::int32_t>(twice);
}

// Flooring, as the layout's own grid arithmetic does for cells on the right of and below the corner.
std::int32_t ScaleDown(std::int32_t value, std::int32_t to, std::int32_t from) {
    const std::int64_t product = std::int64_t{value} * to;
    std::int64_t quotient = product / from;
    if (product % from != 0 && product < 0) --quotient;
    return static_cast<std::int32_t>(quotient);
}

std::int32_t Along(std::int32_t at, std::int32_t fromSize, std::int32_t toSize, std::int32_t fromScreen,
                   std::int32_t toScreen) {
    const std::int64_t middleTwice = std::int64_t{at} * 2 + fromSize;
    if (middleTwice <= fromScreen) return Scale(at, toScreen, fromScreen);
    return Scale(at + fromSize, toScreen, fromScreen) - toSize;
}

}  // namespace

RoundView MakeRoundView(const simulation::RoundGeometry& geometry, const LayoutMetrics& layout) {
    RoundView view;
    if (geometry.screenWidth <= 0 || geometry.screenHeight <= 0 || geometry.arenaUnit <= 0) return view;
    if (geometry.screenWidth == layout.ScreenWidth && geometry.screenHeight == layout.ScreenHeight)
        return view;
    view.scaled = true;
    view.from = {geometry.screenWidth, geometry.screenHeight};
    view.to = {layout.ScreenWidth, layout.ScreenHeight};
    view.fromGrid = {geometry.gridLeft, geometry.gridTop};
    view.toGrid = {layout.GridLeft, layout.GridTop};
    view.fromUnit = geometry.arenaUnit;
    view.toUnit = layout.ArenaUnit;
    return view;
}

std::int32_t ViewX(const RoundView& view, std::int32_t x, std::int32_t fromSize, std::int32_t toSize) {
    if (!view.scaled) return x;
    return Along(x, fromSize, toSize, view.from.width, view.to.width);
}

std::int32_t ViewY(const RoundView& view, std::int32_t y, std::int32_t fromSize, std::int32_t toSize) {
    if (!view.scaled) return y;
    return Along(y, fromSize, toSize, view.from.height, view.to.height);
}

Point ViewPoint(const RoundView& view, Point at) {
    if (!view.scaled) return at;
    return {Scale(at.x, view.to.width, view.from.width), Scale(at.y, view.to.height, view.from.height)};
}

Point ViewGridCell(const RoundView& view, Point at) {
    if (!view.scaled) return at;
    return {view.toGrid.x + ScaleDown(at.x - view.fromGrid.x, view.toUnit, view.fromUnit),
            view.toGrid.y + ScaleDown(at.y - view.fromGrid.y, view.toUnit, view.fromUnit)};
}

}  // namespace presentation
