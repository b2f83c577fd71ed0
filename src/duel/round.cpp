// The round's life cycle and its HUD: start, clock and alarm, score counters, pause, resume and the end.
#include "duel/round.h"

#include <array>
#include <string_view>
#include <utility>

#include "duel/round_effects.h"
#include "duel/round_world.h"
#include "presentation/catalogue.h"
#include "presentation/labels.h"

namespace duel {

namespace {

constexpr presentation::FontId HudFont = 1;
constexpr int HudTextTop = 20;      // top of the HUD text in the score picture's own pixels
constexpr int ScoreTextInset = 60;  // the counters' text ends (left) or starts (right) this far from the edge

// The effects' sprites drawn zoomed in a round, with the frames of their sheets.
constexpr std::array<std::pair<int, int>, 7> RoundSceneSheets{{
    {SparkSprite, EffectSheetFrames},
    {PuffSprite, EffectSheetFrames},
    {DebrisSprite, EffectSheetFrames},
    {ClockGlowSprite, 1},
    {PlaneMarkerSprite, 1},
    {ScorePopSprite, 1},
    {RightScorePopSprite, 1},
}};

constexpr std::array<presentation::LabelEntry, 5> PauseLabels = {{
    {PauseTitleSprite, "tInGamePAUSED", {}, presentation::PlateFont, 75},
    {ResumeSprite, "tInGameRESUME", {}, presentation::ButtonFont, 60},
    {ResumeHighlightedSprite, "tInGameRESUME", {}, presentation::ButtonFont, 59},
    {QuitSprite, "tInGameQUIT", {}, presentation::ButtonFont, 60},
    {QuitHighlightedSprite, "tInGameQUIT", {}, presentation::ButtonFont, 59},
}};

// A count that is not negative in decimal, padded on the left with "0" to `width` characters.
std::string ZeroPadded(std::int64_t value, std::size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

// Makes `sprite` a fresh copy of the score picture with `text` in white, hard-edged, its box's left edge
// at x(picture width, text width), and gives it the score box's drawn size. The copy replaces the sprite's
// pixels in place, keeping its texture.
template <typename TextX>
void DrawHudSprite(platform::Video& video, const presentation::LayoutMetrics& layout, int sprite,
                   const std::string& text, TextX textX) {
    if (!platform::CopySprite(video, sprite, ScoreBaseSprite, true)) return;
    platform::TextStyle style;
    style.alphaBlend = false;
    const int pictureWidth = platform::SpriteImageSize(video, sprite).width;
    const int textWidth = platform::MeasureText(video, HudFont, text).width;
    platform::DrawTextIntoSprite(video, sprite, HudFont, textX(pictureWidth, textWidth), HudTextTop, text,
                                 style);
    platform::ZoomSprite(video, sprite, layout.ScoreBoxWidth, layout.ScoreBoxHeight);
}

}  // namespace

std::string ClockText(std::int64_t remaining) {
    // A round whose time ran out while the display was away can be far past its end; it reads 00:00
    // rather than negative digits.
    const std::int64_t t = remaining > 0 ? remaining : 0;
    const std::int64_t minutes = t / 60000;
    const std::int64_t seconds = t / 1000 - minutes * 60;
    return ZeroPadded(minutes, 2) + ":" + ZeroPadded(seconds, 2);
}

void DrawClock(platform::Video& video, const presentation::LayoutMetrics& layout, RoundState& round,
               std::int64_t remaining) {
    const std::string text = ClockText(remaining);
    // The same text draws the same picture: the sprite is rebuilt only when the text changes.
    if (text != round.clockText) {
        DrawHudSprite(video, layout, ClockSprite, text,
                      [](int picture, int width) { return picture / 2 - width / 2; });
        round.clockText = text;
    }
}

std::string ScoreText(std::int32_t hits) {
    return ZeroPadded(hits, 5);
}

void DrawScoreCounter(platform::Video& video, const presentation::LayoutMetrics& layout, int side,
                      std::int32_t hits) {
    const std::string text = ScoreText(hits);
    if (side == LeftSide) {
        DrawHudSprite(video, layout, LeftScoreSprite, text,
                      [](int picture, int width) { return picture - width - ScoreTextInset; });
    } else {
        DrawHudSprite(video, layout, RightScoreSprite, text, [](int, int) { return ScoreTextInset; });
    }
}

void HighlightPauseMenu(presentation::LayoutMetrics& layout, int choice) {
    auto& slots = layout.PauseSlots;
    slots[0].sprite = choice == 0 ? ResumeHighlightedSprite : ResumeSprite;
    slots[1].sprite = choice == 1 ? QuitHighlightedSprite : QuitSprite;
}

void BuildPauseLabels(platform::Video& video, const localisation::Localisation& localisation,
                      const presentation::LayoutMetrics& layout) {
    presentation::BuildLabels(video, localisation, layout, PauseLabels);
}

void PrepareRoundSceneSprites(platform::Video& video) {
    for (const auto& [sprite, frames] : RoundSceneSheets) platform::PrepareFrameViews(video, sprite, frames);
}

}  // namespace duel
