// The round scene, drawn from the round's records.
#include "duel/round_world.h"

namespace duel {

namespace {

// A sprite at a round position of a shape `from` in the round's geometry, mapped to the window.
presentation::Point OnScreen(platform::Video& video, const presentation::RoundView& view, int sprite,
                             std::int32_t x, std::int32_t y, const simulation::SpriteShape& from) {
    // `from` is read just for a scaled view. An unscaled one takes the record's position as the
    // window position, so an empty shape does no harm there.
    if (!view.scaled) return {x, y};
    // The mapping takes both sizes, the shape's in the round's geometry and the sprite's as drawn
    // now, so a sprite must already show the right frame when this is called.
    return {presentation::ViewX(view, x, from.width, platform::SpriteWidth(video, sprite)),
            presentation::ViewY(view, y, from.height, platform::SpriteHeight(video, sprite))};
}

// The side is told by address, not by content: `player` has to be the world's own record, since a
// copy of the left player would count as the right one.
std::size_t SideOf(const RoundWorld& world, const Player& player) {
    return static_cast<std::size_t>(&player == &world.left ? simulation::LeftSide : simulation::RightSide);
}

}  // namespace

// The empty geometry stands for "the layout's own", and the sizes in it are then not read for
// placing sprites.
void DrawRoundWorld(platform::Video& video, const presentation::LayoutMetrics& layout,
                    const simulation::RoundSimulation& sim, const RoundEffects* effects) {
    DrawRoundWorld(video, layout, simulation::RoundGeometry{}, sim, effects);
}

// The records stay untouched, but each plane's sheet is left showing the frame drawn here. The
// order of the blocks below decides what covers what.
void DrawRoundWorld(platform::Video& video, const presentation::LayoutMetrics& layout,
                    const simulation::RoundGeometry& geometry, const simulation::RoundSimulation& sim,
                    const RoundEffects* effects) {
    const RoundWorld& world = sim.world;
    const presentation::RoundView view = presentation::MakeRoundView(geometry, layout);

    platform::DrawSpriteOpaque(video, world.roundBackground, 0, 0);
    platform::DrawSpriteTransparent(video, LeftScoreSprite, layout.LeftScoreBox.x, layout.LeftScoreBox.y);
    platform::DrawSpriteTransparent(video, RightScoreSprite, layout.RightScoreBox.x, layout.RightScoreBox.y);
    for (const Player* player : {&world.left, &world.right}) {
        const std::size_t side = SideOf(world, *player);
        // Only the portrait's x is mapped, as its top edge stands at 0 in either case.
        const std::int32_t x =
            view.scaled ? presentation::ViewX(view, player->portraitX, geometry.sides[side].portraitWidth,
                                              platform::SpriteWidth(video, player->portraitSprite))
                        : player->portraitX;
        platform::DrawSpriteTransparent(video, player->portraitSprite, x, 0);
    }
    for (const auto& column : world.blocks) {
        for (const BlockCell& cell : column) {
            // A destroyed cell keeps its place in the grid and is recognised by its zero hit
            // points alone.
            if (cell.hitPoints == 0) continue;
            const presentation::Point at = presentation::ViewGridCell(view, {cell.x, cell.y});
            platform::DrawSpriteIntensity(video, cell.sprite, at.x, at.y, cell.alpha);
        }
    }
    // All bullets go down before either plane, so a plane covers the bullets it overlaps.
    for (const Player* player : {&world.left, &world.right}) {
        const std::size_t side = SideOf(world, *player);
        for (const Bullet& bullet : player->bullets) {
            const presentation::Point at =
                OnScreen(video, view, player->bulletSprite, bullet.x, bullet.y, geometry.sides[side].bullet);
            platform::DrawSpriteTransparent(video, player->bulletSprite, at.x, at.y);
        }
    }
    // The starting value is the unmapped record position; the loop replaces it with the window
    // position, which is what the effects are given.
    presentation::Point rightPlane{world.right.x, world.right.y};
    for (const Player* player : {&world.left, &world.right}) {
        const std::size_t side = SideOf(world, *player);
        // The drawn size stays PlaneHeight high and wide by the frame's ratio, as set at the round's start.
        platform::ShowSpriteFrame(video, player->planeSprite, player->animationFrame * player->frameWidth, 0);
        // Each frame has a shape of its own. The remainder keeps the index inside the shape table,
        // while the sheet's offset above uses the frame number as it stands: frame 2 of width 100
        // starts at 200.
        const auto frame = static_cast<std::size_t>(player->animationFrame) % simulation::PlaneFrames;
        const presentation::Point at = OnScreen(video, view, player->planeSprite, player->x, player->y,
                                                geometry.sides[side].plane[frame]);
        if (player == &world.right) rightPlane = at;
        platform::DrawSpriteIntensity(video, player->planeSprite, at.x, at.y, player->intensity);
    }
    // The flag decides, not the records: with asteroids off, whatever the array holds stays
    // undrawn. The enemy craft below follow the same rule.
    if (world.asteroidsEnabled != 0) {
        for (const Asteroid& asteroid : world.asteroids) {
            const presentation::Point at =
                OnScreen(video, view, simulation::AsteroidSprite, asteroid.x, asteroid.y, geometry.asteroid);
            platform::DrawSpriteTransparent(video, simulation::AsteroidSprite, at.x, at.y);
        }
    }
    if (world.enemyCraftEnabled != 0) {
        for (const EnemyCraft& craft : world.enemyCraft) {
            const presentation::Point at =
                OnScreen(video, view, simulation::EnemyCraftSprite, craft.x, craft.y, geometry.craft);
            platform::DrawSpriteTransparent(video, simulation::EnemyCraftSprite, at.x, at.y);
        }
    }
    platform::DrawSpriteTransparent(video, ClockSprite, layout.ClockBox.x, layout.ClockBox.y);
    // The effects come last and so lie over the clock box too.
    if (effects != nullptr) DrawRoundEffects(video, layout, sim, *effects, rightPlane);
}

}  // namespace duel
