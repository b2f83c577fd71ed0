// The round's effects: added by the hit rules, advanced with the world, drawn after the round scene.
#include "duel/round_effects.h"

#include <algorithm>
#include <array>

#include "duel/round.h"
#include "duel/round_world.h"
#include "presentation/catalogue.h"
#include "presentation/formatted_text.h"

namespace duel {

namespace {

constexpr std::int32_t Sub = 64;  // 1/64 pixels per pixel
constexpr presentation::FontId HudFont = 1;
constexpr platform::Colour InkColour{20, 20, 31, 255};

// The debris pieces: their start within the block (in quarters of its size), their speeds and the fall,
// in thousandths of an arena unit per frame.
struct DebrisPiece {
    std::int32_t quarterX;
    std::int32_t quarterY;
    std::int32_t vx;
    std::int32_t vy;
};
constexpr std::array<DebrisPiece, DebrisPieces> Pieces = {{
    {0, 0, -12, -26},
    {2, 0, 11, -30},
    {0, 2, -7, -12},
    {2, 2, 8, -17},
}};
constexpr std::int32_t DebrisFall = 3;

std::int32_t PerMille(std::int32_t arenaUnit, std::int32_t value) {
    return arenaUnit * value * Sub / 1000;
}

// The frame of a sheet shown at `age` of `life` frames.
std::int32_t SheetFrame(std::int32_t age, std::int32_t life) {
    const std::int32_t frame = age * EffectSheetFrames / life;
    return frame < EffectSheetFrames ? frame : EffectSheetFrames - 1;
}

std::int32_t Fading(std::int32_t age, std::int32_t life, std::int32_t lowest) {
    return FullIntensity - (FullIntensity - lowest) * age / life;
}

void ShowSheetFrame(platform::Video& video, int sprite, std::int32_t frame) {
    const platform::Size image = platform::SpriteImageSize(video, sprite);
    platform::ShowSpriteFrame(video, sprite, frame * (image.width / EffectSheetFrames), 0);
}

// Clips a sheet to its first frame and draws it `width` x `height`; the same again is harmless.
void PrepareSheet(platform::Video& video, int sprite, std::int32_t width, std::int32_t height) {
    const platform::Size image = platform::SpriteImageSize(video, sprite);
    platform::ClipSprite(video, sprite, {0, 0, image.width / EffectSheetFrames, image.height});
    platform::ZoomSprite(video, sprite, width, height);
}

int ScorePopOf(int side) {
    return side == LeftSide ? ScorePopSprite : RightScorePopSprite;
}

// Where the side's pop starts: under the counter's digits, which end 60 of the box picture's 512 pixels
// from its inner edge; in 1/64 pixels. The left side's pop ends there and the right side's begins there:
// the place kept is that edge, and the drawing takes the pop's width off on the left, so the record does
// not hang on how wide a font engine makes "+N".
presentation::Point ScorePopStart(const presentation::LayoutMetrics& layout, int side) {
    const presentation::Point box = side == LeftSide ? layout.LeftScoreBox : layout.RightScoreBox;
    const std::int32_t inset = layout.ScoreBoxWidth * 60 / 512;
    const std::int32_t x = side == LeftSide ? box.x + layout.ScoreBoxWidth - inset : box.x + inset;
    return {x * Sub, (box.y + layout.ScoreBoxHeight + layout.ArenaUnit / 8) * Sub};
}

}  // namespace

// White inside a dark outline so it reads on sky and cloud alike.
void MakeScorePop(platform::Video& video, const presentation::LayoutMetrics& layout, int side,
                  std::int32_t count) {
    const int sprite = ScorePopOf(side);
    std::string text = std::to_string(count);
    text.insert(text.begin(), '+');
    const platform::Size box = platform::MeasureText(video, HudFont, text);
    const std::int32_t rim = box.height / 20 + 1;
    platform::FreeSprite(video, sprite);
    if (box.width == 0 ||
        !platform::CreateSprite(video, sprite, box.width + 2 * rim, box.height + 2 * rim, true)) {
        return;
    }
    platform::TextStyle style;
    style.colour = InkColour;
    for (std::int32_t dy = -rim; dy <= rim; dy += rim) {
        for (std::int32_t dx = -rim; dx <= rim; dx += rim) {
            platform::DrawTextIntoSprite(video, sprite, HudFont, rim + dx, rim + dy, text, style);
        }
    }
    style.colour = presentation::TextColour;
    platform::DrawTextIntoSprite(video, sprite, HudFont, rim, rim, text, style);
    const std::int32_t height = layout.ScoreBoxHeight;
    platform::ZoomSprite(video, sprite, height * (box.width + 2 * rim) / (box.height + 2 * rim), height);
    platform::PrepareFrameViews(video, sprite, 1);
}

std::int32_t SparkSize(std::int32_t arenaUnit) {
    return arenaUnit;
}
std::int32_t PuffSize(std::int32_t arenaUnit) {
    return arenaUnit * 3 / 4;
}
std::int32_t DebrisSize(std::int32_t arenaUnit) {
    return arenaUnit / 4;
}

std::int32_t GlowIntensity(std::int32_t glowFrames) {
    constexpr std::int32_t period = 30;
    const std::int32_t phase = glowFrames % period;
    const std::int32_t rise = phase < period / 2 ? phase : period - phase;
    return 80 + rise * (FullIntensity - 80) / (period / 2);
}

void ClearRoundEffects(RoundEffects& effects) {
    effects.effects.clear();
    effects.glowFrames = 0;
    effects.shownFrame = -1;
}

void AddPlaneHit(RoundEffects& effects, platform::Video& video, const presentation::LayoutMetrics& layout,
                 int side, std::int32_t x, std::int32_t y, std::int64_t frame) {
    const std::int32_t spark = SparkSize(layout.ArenaUnit);
    effects.effects.push_back({EffectKind::Sparks, (x - spark / 2) * Sub, (y - spark / 2) * Sub, 0, 0, 0,
                               SparkLife, 0, 1, frame, x, y});
    // One pop per side at a time: a hit while the side's is shown adds to it, so hits in quick succession
    // read as one number instead of a column of overlapping "+1"s.
    const auto shown = std::find_if(effects.effects.begin(), effects.effects.end(), [side](const Effect& e) {
        return e.kind == EffectKind::ScorePop && e.variant == side;
    });
    const std::int32_t count = shown == effects.effects.end() ? 1 : shown->count + 1;
    if (shown != effects.effects.end()) effects.effects.erase(shown);
    MakeScorePop(video, layout, side, count);
    const presentation::Point start = ScorePopStart(layout, side);
    Effect pop{EffectKind::ScorePop, start.x, start.y, 0, -(layout.ArenaUnit / 3) * Sub / ScorePopLife, 0,
               ScorePopLife,         side};
    pop.count = count;
    effects.effects.push_back(pop);
}

void AddBlockBreak(RoundEffects& effects, const presentation::LayoutMetrics& layout, std::int32_t x,
                   std::int32_t y, std::int64_t frame) {
    const std::int32_t unit = layout.ArenaUnit;
    const std::int32_t quarter = unit / 2 / 4;
    for (int piece = 0; piece < DebrisPieces; ++piece) {
        const DebrisPiece& p = Pieces[static_cast<std::size_t>(piece)];
        effects.effects.push_back({EffectKind::Debris, (x + p.quarterX * quarter) * Sub,
                                   (y + p.quarterY * quarter) * Sub, PerMille(unit, p.vx),
                                   PerMille(unit, p.vy), 0, DebrisLife, piece, 1, frame, x, y});
    }
}

void AddSwallowedShot(RoundEffects& effects, const presentation::LayoutMetrics& layout, std::int32_t x,
                      std::int32_t y, std::int64_t frame) {
    const std::int32_t puff = PuffSize(layout.ArenaUnit);
    effects.effects.push_back(
        {EffectKind::Puff, (x - puff / 2) * Sub, (y - puff / 2) * Sub, 0, 0, 0, PuffLife, 0, 1, frame, x, y});
}

void TakeBackPointEffect(RoundEffects& effects, EffectKind kind, std::int32_t x, std::int32_t y,
                         std::int64_t frame) {
    std::erase_if(effects.effects, [&](const Effect& e) {
        return e.kind == kind && e.frame == frame && e.originX == x && e.originY == y;
    });
}

void TakeBackPlaneHit(RoundEffects& effects, platform::Video& video,
                      const presentation::LayoutMetrics& layout, int side, std::int32_t x, std::int32_t y,
                      std::int64_t frame) {
    TakeBackPointEffect(effects, EffectKind::Sparks, x, y, frame);
    const auto shown = std::find_if(effects.effects.begin(), effects.effects.end(), [side](const Effect& e) {
        return e.kind == EffectKind::ScorePop && e.variant == side;
    });
    if (shown == effects.effects.end()) return;
    if (shown->count <= 1) {
        effects.effects.erase(shown);
        return;
    }
    --shown->count;
    MakeScorePop(video, layout, side, shown->count);
}

void StepRoundEffects(RoundEffects& effects, const presentation::LayoutMetrics& layout, bool glowing) {
    const std::int32_t fall = PerMille(layout.ArenaUnit, DebrisFall);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < effects.effects.size(); ++i) {
        Effect effect = effects.effects[i];
        if (++effect.age >= effect.life) continue;
        effect.x += effect.vx;
        effect.y += effect.vy;
        if (effect.kind == EffectKind::Debris) effect.vy += fall;
        effects.effects[kept++] = effect;
    }
    effects.effects.resize(kept);
    if (glowing) ++effects.glowFrames;
}

void DrawRoundEffects(platform::Video& video, const presentation::LayoutMetrics& layout,
                      const simulation::RoundSimulation& sim, const RoundEffects& effects,
                      presentation::Point rightPlane) {
    const RoundWorld& world = sim.world;

    // The glow is cut out where the clock's box is, so it lights only the sky around the box.
    if (sim.clock.alarmStage >= 1) {
        const std::int32_t margin = layout.ArenaUnit / 4;
        platform::DrawSpriteIntensity(video, ClockGlowSprite, layout.ClockBox.x - margin,
                                      layout.ClockBox.y - margin, GlowIntensity(effects.glowFrames));
    }
    // Both on the same plane: the right one carries a bracket in its side's colour beside its outer edge.
    if (world.left.pilot == world.right.pilot) {
        const std::int32_t planeWidth = platform::SpriteWidth(video, world.right.planeSprite);
        platform::DrawSpriteTransparent(video, PlaneMarkerSprite,
                                        rightPlane.x + planeWidth + layout.ArenaUnit / 16, rightPlane.y);
    }
    for (const Effect& effect : effects.effects) {
        const std::int32_t x = effect.x / Sub;
        const std::int32_t y = effect.y / Sub;
        switch (effect.kind) {
            case EffectKind::Sparks:
                ShowSheetFrame(video, SparkSprite, SheetFrame(effect.age, effect.life));
                platform::DrawSpriteIntensity(video, SparkSprite, x, y, Fading(effect.age, effect.life, 140));
                break;
            case EffectKind::Puff:
                ShowSheetFrame(video, PuffSprite, SheetFrame(effect.age, effect.life));
                platform::DrawSpriteIntensity(video, PuffSprite, x, y, Fading(effect.age, effect.life, 60));
                break;
            case EffectKind::Debris:
                ShowSheetFrame(video, DebrisSprite, effect.variant);
                platform::DrawSpriteIntensity(video, DebrisSprite, x, y, Fading(effect.age, effect.life, 0));
                break;
            case EffectKind::ScorePop: {
                const int sprite = ScorePopOf(effect.variant);
                const std::int32_t left =
                    effect.variant == LeftSide ? x - platform::SpriteWidth(video, sprite) : x;
                platform::DrawSpriteIntensity(video, sprite, left, y, Fading(effect.age, effect.life, 0));
                break;
            }
        }
    }
}

void PrepareEffectSprites(platform::Video& video, const presentation::LayoutMetrics& layout) {
    const std::int32_t unit = layout.ArenaUnit;
    PrepareSheet(video, SparkSprite, SparkSize(unit), SparkSize(unit));
    PrepareSheet(video, PuffSprite, PuffSize(unit), PuffSize(unit));
    PrepareSheet(video, DebrisSprite, DebrisSize(unit), DebrisSize(unit));
    for (const int side : {LeftSide, RightSide}) MakeScorePop(video, layout, side, 1);
}

}  // namespace duel
