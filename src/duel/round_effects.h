// What the round shows on top of its rules: sparks where a shot hits a plane, a rising "+1" at the
// shooter's counter (hits that come while it is still shown make it one growing "+N"), debris where a block
// breaks, a puff where an obstacle swallows a shot, the clock's red glow in the last seconds and the right
// plane's mark when both fly the same plane. None of it touches a collision or a rule; it lives in the round
// world and is advanced with it, frame by frame, without chance, so a replayed round shows the same effects.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/video.h"
#include "presentation/layout.h"
#include "simulation/records.h"
#include "simulation/state.h"

namespace duel {

enum class EffectKind : std::uint8_t { Sparks, ScorePop, Debris, Puff };

// One effect in flight. Positions and speeds are in 1/64 pixels so slow falls stay smooth.
struct Effect {
    EffectKind kind = EffectKind::Sparks;
    std::int32_t x = 0;  // top-left corner, 1/64 pixels
    std::int32_t y = 0;
    std::int32_t vx = 0;  // 1/64 pixels per frame
    std::int32_t vy = 0;
    std::int32_t age = 0;      // frames drawn so far
    std::int32_t life = 0;     // frames it is drawn
    std::int32_t variant = 0;  // the debris piece's picture; a score pop's side
    std::int32_t count = 1;    // the hits a score pop stands for
    // The event it shows: the round's frame and the event's point, so a rollback can take it back.
    std::int64_t frame = -1;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
};

struct RoundEffects {
    std::vector<Effect> effects;  // oldest first, drawn in this order
    std::int32_t glowFrames = 0;  // frames of play since the first alarm, the glow's pulse
    // The last frame of the round whose events were shown: a frame stepped again shows nothing twice.
    std::int64_t shownFrame = -1;
};

// Sprites of the effects (300 on: the additions' own numbers).
inline constexpr int SparkSprite = 300;
inline constexpr int PuffSprite = 301;
inline constexpr int DebrisSprite = 302;
inline constexpr int ClockGlowSprite = 303;
inline constexpr int PlaneMarkerSprite = 304;
inline constexpr int ScorePopSprite = 310;       // the left side's "+N", "+1" until hits merge into it
inline constexpr int RightScorePopSprite = 306;  // the right side's

inline constexpr int EffectSheetFrames = 4;
inline constexpr std::int32_t SparkLife = 15;     // a quarter of a second
inline constexpr std::int32_t ScorePopLife = 45;  // three quarters of a second
inline constexpr std::int32_t DebrisLife = 40;
inline constexpr std::int32_t PuffLife = 18;
inline constexpr int DebrisPieces = 4;

// A round starts without effects, and with no frame shown.
void ClearRoundEffects(RoundEffects& effects);
// A shot of `side` hit the other plane at the point (x, y): sparks there and "+1" at the side's counter,
// or, while the side's pop is still shown, that pop counting one more, drawn afresh from its start.
// `frame` is the round's frame of the event, in this and the next two.
void AddPlaneHit(RoundEffects& effects, platform::Video& video, const presentation::LayoutMetrics& layout,
                 int side, std::int32_t x, std::int32_t y, std::int64_t frame);
// The block at (x, y) lost its last hit point: its debris.
void AddBlockBreak(RoundEffects& effects, const presentation::LayoutMetrics& layout, std::int32_t x,
                   std::int32_t y, std::int64_t frame);
// An obstacle swallowed a shot at the point (x, y).
void AddSwallowedShot(RoundEffects& effects, const presentation::LayoutMetrics& layout, std::int32_t x,
                      std::int32_t y, std::int64_t frame);
// A rollback undid the hit of frame `frame`: its sparks go, and the side's pop counts one hit less (and
// goes when it stood for that hit alone).
void TakeBackPlaneHit(RoundEffects& effects, platform::Video& video,
                      const presentation::LayoutMetrics& layout, int side, std::int32_t x, std::int32_t y,
                      std::int64_t frame);
// A rollback undid the block's break or the swallowed shot of frame `frame`: its debris or puff goes.
void TakeBackPointEffect(RoundEffects& effects, EffectKind kind, std::int32_t x, std::int32_t y,
                         std::int64_t frame);
// One frame of the effects: each ages and moves, and goes once its life is over; the glow pulses on while
// `glowing` (an alarm was given before this frame).
void StepRoundEffects(RoundEffects& effects, const presentation::LayoutMetrics& layout, bool glowing);
// Draws the effects over the round scene (the caller draws them in states 12 to 14 only); `rightPlane` is
// where the right plane was drawn.
void DrawRoundEffects(platform::Video& video, const presentation::LayoutMetrics& layout,
                      const simulation::RoundSimulation& sim, const RoundEffects& effects,
                      presentation::Point rightPlane);
// The side's score pop sprite: "+count" in the HUD's font, as high as the score boxes.
void MakeScorePop(platform::Video& video, const presentation::LayoutMetrics& layout, int side,
                  std::int32_t count);
// The effect sheets clipped to one frame at their drawn sizes, and both sides' "+1"; run with the labels.
void PrepareEffectSprites(platform::Video& video, const presentation::LayoutMetrics& layout);

// Drawn sizes of the effects in this layout.
std::int32_t SparkSize(std::int32_t arenaUnit);
std::int32_t PuffSize(std::int32_t arenaUnit);
std::int32_t DebrisSize(std::int32_t arenaUnit);
// The glow's intensity after `glowFrames` frames: it pulses twice a second between 80 and 255.
std::int32_t GlowIntensity(std::int32_t glowFrames);

}  // namespace duel
