// One frame of the round world and the round scene.
#include "duel/round_world.h"

#include "core/game.h"
#include "duel/round.h"

namespace duel {

namespace {

// Keeps, in order, the entries for which `hit` is false; `hit` sees every entry once, oldest first.
template <typename List, typename Hit>
void RemoveWhere(List& list, Hit hit) {
    std::size_t kept = 0;
    for (std::size_t index = 0; index < list.size(); ++index) {
        if (hit(list[index])) continue;
        if (kept != index) list[kept] = list[index];
        ++kept;
    }
    list.resize(kept);
}

void Animate(platform::Video& video, Player& left, Player& right) {
    if (left.animationDelay == 0) {
        const std::int32_t frame = left.animationFrame < LastAnimationFrame ? left.animationFrame + 1 : 0;
        for (Player* player : {&left, &right}) {
            player->animationFrame = frame;
            // The drawn size stays PlaneHeight high and wide by the frame's ratio, as set at round start.
            platform::ShowSpriteFrame(video, player->planeSprite, frame * player->frameWidth, 0);
            player->animationDelay = AnimationDelayFrames;
        }
    } else {
        --left.animationDelay;
        --right.animationDelay;
    }
}

void MoveAsteroids(core::Game& game, RoundWorld& world) {
    platform::Video& video = game.platform.video;
    const presentation::LayoutMetrics& layout = game.display.layout;
    if (world.asteroidCountdown > 0) --world.asteroidCountdown;
    if (world.asteroidCountdown == 0) {
        const std::int32_t centre = layout.ScreenWidth / 2 - platform::SpriteWidth(video, AsteroidSprite) / 2;
        const std::int32_t lane = platform::RandomInt(game.platform.system, 2);
        const std::int32_t x = lane == 0   ? centre - layout.ArenaUnit
                               : lane == 1 ? centre
                                           : centre + layout.ArenaUnit;
        world.asteroids.push_back({x, layout.ScreenHeight - 1});
        world.asteroidCountdown = AsteroidInterval;
    }
    for (Asteroid& asteroid : world.asteroids) asteroid.y -= AsteroidSpeed;
    const std::int32_t gone = -platform::SpriteHeight(video, AsteroidSprite);
    RemoveWhere(world.asteroids, [gone](const Asteroid& asteroid) { return asteroid.y < gone; });
}

void MoveEnemyCraft(core::Game& game, RoundWorld& world) {
    const presentation::LayoutMetrics& layout = game.display.layout;
    const std::int32_t lowest =
        layout.ScreenHeight - platform::SpriteHeight(game.platform.video, EnemyCraftSprite);
    for (EnemyCraft& craft : world.enemyCraft) {
        if (craft.movingUp != 0) {
            craft.y -= EnemyCraftSpeed;
            if (craft.y < layout.PlayfieldTop) craft.movingUp = 0;
        } else {
            craft.y += EnemyCraftSpeed;
            if (craft.y > lowest) craft.movingUp = 1;
        }
    }
}

// The front tip of a shot, where it meets what it hits: the right player's shots fly left.
presentation::Point ShotTip(platform::Video& video, const Player& shooter, const Bullet& bullet) {
    const std::int32_t front =
        shooter.bulletSprite == RightBulletSprite ? 0 : platform::SpriteWidth(video, shooter.bulletSprite);
    return {bullet.x + front, bullet.y + platform::SpriteHeight(video, shooter.bulletSprite) / 2};
}

// The shooter's bullets against the target's plane: each hit scores and dims the target for a frame.
void HitPlane(core::Game& game, Player& shooter, Player& target, int side) {
    platform::Video& video = game.platform.video;
    RemoveWhere(shooter.bullets, [&](const Bullet& bullet) {
        if (!platform::PixelCollision(video, target.planeSprite, target.x, target.y, shooter.bulletSprite,
                                      bullet.x, bullet.y)) {
            return false;
        }
        ++shooter.roundHits;
        target.intensity = HitIntensity;
        DrawScoreCounter(game, side, shooter.roundHits);
        const presentation::Point tip = ShotTip(video, shooter, bullet);
        AddPlaneHit(game, side, tip.x, tip.y);
        return true;
    });
}

// Each bullet wears down the first live block it overlaps, column by column, row by row.
void HitBlocks(core::Game& game, BlockGrid& blocks, Player& shooter) {
    platform::Video& video = game.platform.video;
    RemoveWhere(shooter.bullets, [&](const Bullet& bullet) {
        for (auto& column : blocks) {
            for (BlockCell& cell : column) {
                if (cell.hitPoints < 1) continue;
                if (!platform::PixelCollision(video, BlockSprite, cell.x, cell.y, shooter.bulletSprite,
                                              bullet.x, bullet.y)) {
                    continue;
                }
                --cell.hitPoints;
                cell.alpha -= BlockAlphaPerHit;
                if (cell.alpha == 3) cell.alpha = 0;
                if (cell.hitPoints == 0) AddBlockBreak(game, cell.x, cell.y);
                return true;
            }
        }
        return false;
    });
}

// Obstacles swallow the bullets that touch them and take no harm.
template <typename List>
void HitObstacles(core::Game& game, const List& obstacles, int obstacleSprite, Player& shooter) {
    platform::Video& video = game.platform.video;
    RemoveWhere(shooter.bullets, [&](const Bullet& bullet) {
        for (const auto& obstacle : obstacles) {
            if (platform::PixelCollision(video, shooter.bulletSprite, bullet.x, bullet.y, obstacleSprite,
                                         obstacle.x, obstacle.y)) {
                const presentation::Point tip = ShotTip(video, shooter, bullet);
                AddSwallowedShot(game, tip.x, tip.y);
                return true;
            }
        }
        return false;
    });
}

}  // namespace

void UpdateRoundWorld(core::Game& game) {
    RoundWorld& world = game.world;
    Player& left = world.left;
    Player& right = world.right;
    platform::Video& video = game.platform.video;
    const std::int32_t W = game.display.layout.ScreenWidth;

    StepRoundEffects(game);
    Animate(video, left, right);
    left.intensity = FullIntensity;
    right.intensity = FullIntensity;
    for (Player* player : {&left, &right}) {
        if (player->fireCooldown > 0) --player->fireCooldown;
    }
    if (world.asteroidsEnabled != 0) MoveAsteroids(game, world);
    if (world.enemyCraftEnabled != 0) MoveEnemyCraft(game, world);

    HitPlane(game, left, right, LeftSide);
    HitPlane(game, right, left, RightSide);
    HitBlocks(game, world.blocks, left);
    HitBlocks(game, world.blocks, right);
    if (world.asteroidsEnabled != 0) {
        HitObstacles(game, world.asteroids, AsteroidSprite, left);
        HitObstacles(game, world.asteroids, AsteroidSprite, right);
    }
    if (world.enemyCraftEnabled != 0) {
        HitObstacles(game, world.enemyCraft, EnemyCraftSprite, left);
        HitObstacles(game, world.enemyCraft, EnemyCraftSprite, right);
    }

    RemoveWhere(left.bullets, [&](Bullet& bullet) {
        if (bullet.x > W) return true;
        bullet.x += left.bulletSpeed;
        return false;
    });
    RemoveWhere(right.bullets, [&](Bullet& bullet) {
        if (bullet.x < 0) return true;
        bullet.x -= right.bulletSpeed;
        return false;
    });

    ClockStep(game);
}

void DrawRoundWorld(core::Game& game) {
    const RoundWorld& world = game.world;
    platform::Video& video = game.platform.video;
    const presentation::LayoutMetrics& layout = game.display.layout;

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
        platform::DrawSpriteIntensity(video, player->planeSprite, player->x, player->y, player->intensity);
    }
    if (world.asteroidsEnabled != 0) {
        for (const Asteroid& asteroid : world.asteroids) {
            platform::DrawSpriteTransparent(video, AsteroidSprite, asteroid.x, asteroid.y);
        }
    }
    if (world.enemyCraftEnabled != 0) {
        for (const EnemyCraft& craft : world.enemyCraft) {
            platform::DrawSpriteTransparent(video, EnemyCraftSprite, craft.x, craft.y);
        }
    }
    platform::DrawSpriteTransparent(video, ClockSprite, layout.ClockBox.x, layout.ClockBox.y);
    DrawRoundEffects(game);
}

}  // namespace duel
