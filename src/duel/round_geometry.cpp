// The round's geometry from the display's layout and sprites.
#include "duel/round_geometry.h"

#include "presentation/catalogue.h"

namespace duel {

namespace {

simulation::SpriteShape ShapeOf(platform::Video& video, int sprite) {
    return {platform::SpriteWidth(video, sprite), platform::SpriteHeight(video, sprite),
            platform::SpriteCollisionMask(video, sprite)};
}

simulation::SideShapes SideOf(platform::Video& video, const presentation::LayoutMetrics& layout,
                              const simulation::Player& player, bool rightPlayer) {
    const std::uint8_t pilot = simulation::ValidPilot(player.pilot);
    const presentation::Size frame = presentation::PlaneFrameSize(pilot);
    simulation::SideShapes side;
    side.planeSprite = presentation::PlaneSprite(pilot, rightPlayer);
    side.portraitSprite = presentation::PortraitSprite(pilot, rightPlayer);
    side.frameWidth = frame.width;
    side.frameHeight = frame.height;
    // The sheet shows frame 0 at its drawn size; every frame is scaled now rather than in the frames of play.
    platform::ClipSprite(video, side.planeSprite, {0, 0, frame.width, frame.height});
    platform::ZoomSprite(video, side.planeSprite, layout.PlaneHeight * frame.width / frame.height,
                         layout.PlaneHeight);
    platform::PrepareFrameViews(video, side.planeSprite, presentation::PlaneFrameCount);
    for (int k = 0; k < simulation::PlaneFrames; ++k) {
        platform::ShowSpriteFrame(video, side.planeSprite, k * frame.width, 0);
        side.plane[static_cast<std::size_t>(k)] = ShapeOf(video, side.planeSprite);
    }
    platform::ShowSpriteFrame(video, side.planeSprite, 0, 0);
    side.portraitWidth = platform::SpriteWidth(video, side.portraitSprite);
    side.bullet = ShapeOf(video, rightPlayer ? simulation::RightBulletSprite : simulation::LeftBulletSprite);
    return side;
}

}  // namespace

simulation::RoundGeometry MakeRoundGeometry(platform::Video& video, const presentation::LayoutMetrics& layout,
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
    g.block = ShapeOf(video, simulation::BlockSprite);
    g.asteroid = ShapeOf(video, simulation::AsteroidSprite);
    g.craft = ShapeOf(video, simulation::EnemyCraftSprite);
    return g;
}

}  // namespace duel
