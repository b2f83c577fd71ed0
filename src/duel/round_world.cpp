// The round scene, drawn from the round's records.
#include "duel/round_world.h"

namespace duel {

void DrawRoundWorld(platform::Video& video, const presentation::LayoutMetrics& layout,
                    const simulation::RoundSimulation& sim, const RoundEffects* effects) {
    const RoundWorld& world = sim.world;

    platform::DrawSpriteOpaque(video, world.roundBackground, 0, 0);
    platform::DrawSpriteTransparent(video, LeftScoreSprite, layout.LeftScoreBox.x, layout.LeftScoreBox.y);
    platform::DrawSpriteTransparent(video, RightScoreSprite, layout.RightScoreBox.x, layout.RightScoreBox.y);
    platform::DrawSpriteTransparent(video, world.left.portraitSprite, world.left.portraitX, 0);
    platform::DrawSpriteTransparent(video, world.right.portraitSprite, world.right.portraitX, 0);
    for (const auto& column : world.blocks) {
        for (const BlockCell& cell : column) {
            if (cell.hitPoints != 0)
                platform::DrawSpriteIntensity(video, cell.sprite, cell.x, cell.y, cell.alpha);
        }
    }
    for (const Player* player : {&world.left, &world.right}) {
        for (const Bullet& bullet : player->bullets) {
            platform::DrawSpriteTransparent(video, player->bulletSprite, bullet.x, bullet.y);
        }
    }
    for (const Player* player : {&world.left, &world.right}) {
        // The drawn size stays PlaneHeight high and wide by the frame's ratio, as set at the round's start.
        platform::ShowSpriteFrame(video, player->planeSprite, player->animationFrame * player->frameWidth, 0);
        platform::DrawSpriteIntensity(video, player->planeSprite, player->x, player->y, player->intensity);
    }
    if (world.asteroidsEnabled != 0) {
        for (const Asteroid& asteroid : world.asteroids) {
            platform::DrawSpriteTransparent(video, simulation::AsteroidSprite, asteroid.x, asteroid.y);
        }
    }
    if (world.enemyCraftEnabled != 0) {
        for (const EnemyCraft& craft : world.enemyCraft) {
            platform::DrawSpriteTransparent(video, simulation::EnemyCraftSprite, craft.x, craft.y);
        }
    }
    platform::DrawSpriteTransparent(video, ClockSprite, layout.ClockBox.x, layout.ClockBox.y);
    if (effects != nullptr) DrawRoundEffects(video, layout, sim, *effects);
}

}  // namespace duel
