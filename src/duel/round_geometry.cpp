// The round's geometry from a layout and the loaded pictures, and the planes' drawing set-up.
#include "duel/round_geometry.h"

#include "presentation/catalogue.h"

namespace duel {

namespace {

// A sprite's frame `shown` (in the picture's pixels) as drawn in the layout.
simulation::SpriteShape ShapeOf(const platform::Video& video, const presentation::LayoutMetrics& layout,
                                int sprite, platform::Rect shown) {
    // The drawn size comes from the frame's own size, not the sheet's, and the mask below is
    // scaled to that same size, so shape and size agree pixel for pixel.
    const presentation::Size drawn =
        presentation::SpriteDrawnSize(sprite, layout, {shown.width, shown.height});
    return {drawn.width, drawn.height,
            simulation::ScaleMask(platform::SpritePictureMask(video, sprite), shown.x, shown.y, shown.width,
                                  shown.height, drawn.width, drawn.height)};
}

// The whole picture as drawn.
simulation::SpriteShape ShapeOf(const platform::Video& video, const presentation::LayoutMetrics& layout,
                                int sprite) {
    const platform::Size image = platform::SpriteImageSize(video, sprite);
    return ShapeOf(video, layout, sprite, {0, 0, image.width, image.height});
}

// Gathers one side's sprites and shapes. The sheets and the frame size all come from the one
// checked pilot number, so the frame cuts match the sheet they are taken from.
simulation::SideShapes SideOf(const platform::Video& video, const presentation::LayoutMetrics& layout,
                              const simulation::Player& player, bool rightPlayer) {
    const std::uint8_t pilot = simulation::ValidPilot(player.pilot);
    const presentation::Size frame = presentation::PlaneFrameSize(pilot);
    simulation::SideShapes side;
    side.planeSprite = presentation::PlaneSprite(pilot, rightPlayer);
    side.portraitSprite = presentation::PortraitSprite(pilot, rightPlayer);
    side.frameWidth = frame.width;
    side.frameHeight = frame.height;
    // The frames lie side by side in one row, so frame k starts at k times the frame width: with
    // frames 100 wide, frame 2 starts at x = 200. Each frame gets a mask of its own.
    for (int k = 0; k < simulation::PlaneFrames; ++k) {
        side.plane[static_cast<std::size_t>(k)] =
            ShapeOf(video, layout, side.planeSprite, {k * frame.width, 0, frame.width, frame.height});
    }
    // Only the width is kept; the portrait's mask is dropped.
    side.portraitWidth = ShapeOf(video, layout, side.portraitSprite).width;
    side.bullet =
        ShapeOf(video, layout, rightPlayer ? simulation::RightBulletSprite : simulation::LeftBulletSprite);
    return side;
}

}  // namespace

// Reads the sprites without changing them, so their pictures must be loaded first. The result
// holds for this layout and these two pilots; when either changes, it has to be made again.
simulation::RoundGeometry MakeRoundGeometry(const platform::Video& video,
                                            const presentation::LayoutMetrics& layout,
                                            const simulation::RoundWorld& world) {
    simulation::RoundGeometry g;
    g.screenWidth = layout.ScreenWidth;
    g.screenHeight = layout.ScreenHeight;
    g.arenaUnit = layout.ArenaUnit;
    g.playfieldTop = layout.PlayfieldTop;
    g.planeHeight = layout.PlaneHeight;
    g.blockSize = layout.BlockSize;
    g.gridLeft = layout.GridLeft;
    g.gridTop = layout.GridTop;
    g.planeSpeed = layout.PlaneSpeed;
    g.sides[simulation::LeftSide] = SideOf(video, layout, world.left, false);
    g.sides[simulation::RightSide] = SideOf(video, layout, world.right, true);
    g.block = ShapeOf(video, layout, simulation::BlockSprite);
    g.asteroid = ShapeOf(video, layout, simulation::AsteroidSprite);
    g.craft = ShapeOf(video, layout, simulation::EnemyCraftSprite);
    return g;
}

void PrepareRoundSprites(platform::Video& video, const presentation::LayoutMetrics& layout,
                         const simulation::RoundWorld& world) {
    for (const simulation::Player* player : {&world.left, &world.right}) {
        const std::uint8_t pilot = simulation::ValidPilot(player->pilot);
        // Comparing addresses, not pilots, tells the sides apart even when both players fly the
        // same plane.
        const int sprite = presentation::PlaneSprite(pilot, player == &world.right);
        const presentation::Size frame = presentation::PlaneFrameSize(pilot);
        platform::ClipSprite(video, sprite, {0, 0, frame.width, frame.height});
        // Multiplying before dividing keeps the proportions in whole numbers: a 200 x 150 frame at
        // plane height 90 becomes 90 * 200 / 150 = 120 wide, while 200 / 150 taken first would
        // give 1 and a width of 90.
        platform::ZoomSprite(video, sprite, layout.PlaneHeight * frame.width / frame.height,
                             layout.PlaneHeight);
        // Runs after the clip and zoom, so the views are made at the size just set.
        platform::PrepareFrameViews(video, sprite, presentation::PlaneFrameCount);
    }
}

}  // namespace duel
