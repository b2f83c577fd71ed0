// The round scene: the world of the round's rules drawn back to front, with the HUD and the effects.
#pragma once

#include "duel/round_effects.h"
#include "platform/video.h"
#include "presentation/layout.h"
#include "presentation/round_view.h"
#include "simulation/geometry.h"
#include "simulation/records.h"
#include "simulation/state.h"

namespace duel {

// The round's records, as the rest of the game names them.
using simulation::AnimationDelayFrames;
using simulation::Asteroid;
using simulation::AsteroidInterval;
using simulation::BlockCell;
using simulation::BlockGrid;
using simulation::BlockHitPoints;
using simulation::BlockSprite;
using simulation::Bullet;
using simulation::EnemyCraft;
using simulation::FirstRoundBackground;
using simulation::FullIntensity;
using simulation::GridColumns;
using simulation::GridRows;
using simulation::LeftBulletSprite;
using simulation::Player;
using simulation::RightBulletSprite;
using simulation::RoundWorld;

// Sprites of the round's HUD.
inline constexpr int LeftScoreSprite = 54;
inline constexpr int RightScoreSprite = 55;
inline constexpr int ClockSprite = 57;

// Draws the round scene back to front, the score boxes and the clock box included; each plane shows the
// animation frame of its record; then the effects, when given (none on the screens after the round).
// The round's positions are those of `geometry`, drawn scaled when the layout is of another size.
void DrawRoundWorld(platform::Video& video, const presentation::LayoutMetrics& layout,
                    const simulation::RoundGeometry& geometry, const simulation::RoundSimulation& sim,
                    const RoundEffects* effects);
// The same for a round fought in the layout's own geometry.
void DrawRoundWorld(platform::Video& video, const presentation::LayoutMetrics& layout,
                    const simulation::RoundSimulation& sim, const RoundEffects* effects);

}  // namespace duel
