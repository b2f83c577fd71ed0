// The round's life cycle and its HUD: start, clock and alarm, score counters, pause, resume and the end.
#include "duel/round.h"

#include <array>
#include <string_view>
#include <utility>

#include "core/game.h"
#include "core/screen_state.h"
#include "duel/controls.h"
#include "duel/debriefing.h"
#include "duel/round_effects.h"
#include "duel/round_geometry.h"
#include "duel/round_world.h"
#include "presentation/catalogue.h"
#include "presentation/labels.h"
#include "presentation/music.h"

namespace duel {

namespace {

constexpr presentation::FontId HudFont = 1;
constexpr int HudTextTop = 20;      // top of the HUD text in the score picture's own pixels
constexpr int ScoreTextInset = 60;  // the counters' text ends (left) or starts (right) this far from the edge
constexpr int ShotVolume = 50;

// The effects' sprites drawn zoomed in a round, with the frames of their sheets.
constexpr std::array<std::pair<int, int>, 6> RoundSceneSheets{{
    {SparkSprite, EffectSheetFrames},
    {PuffSprite, EffectSheetFrames},
    {DebrisSprite, EffectSheetFrames},
    {ClockGlowSprite, 1},
    {PlaneMarkerSprite, 1},
    {ScorePopSprite, 1},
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

std::int64_t Now(const core::Game& game) {
    return platform::Milliseconds(game.platform.system);
}

// Makes `sprite` a fresh copy of the score picture with `text` in white, hard-edged, its box's left edge
// at x(picture width, text width), and gives it the score box's drawn size. The copy replaces the sprite's
// pixels in place, keeping its texture.
template <typename TextX>
void DrawHudSprite(core::Game& game, int sprite, const std::string& text, TextX textX) {
    platform::Video& video = game.platform.video;
    if (!platform::CopySprite(video, sprite, ScoreBaseSprite, true)) return;
    platform::TextStyle style;
    style.alphaBlend = false;
    const int pictureWidth = platform::SpriteImageSize(video, sprite).width;
    const int textWidth = platform::MeasureText(video, HudFont, text).width;
    platform::DrawTextIntoSprite(video, sprite, HudFont, textX(pictureWidth, textWidth), HudTextTop, text,
                                 style);
    const presentation::LayoutMetrics& layout = game.display.layout;
    platform::ZoomSprite(video, sprite, layout.ScoreBoxWidth, layout.ScoreBoxHeight);
}

}  // namespace

void StartRound(core::Game& game) {
    RoundState& round = game.round;
    presentation::PlayEffect(game.platform.audio, game.preferences.soundFx, presentation::ConfirmationClick);
    if (game.preferences.music == 1) {
        presentation::StopMusic(game.platform.audio, game.music, presentation::MenuMusic);
        presentation::PlayMusic(game.platform.audio, game.music, game.preferences.musicVolume,
                                presentation::RoundMusic);
    }
    game.display.padCount = platform::InitGamepads(game.platform.input);
    round.pauseChoice = 0;
    game.geometry = MakeRoundGeometry(game.platform.video, game.display.layout, game.sim.world);
    // Every frame of the effects scaled now, rather than one by one in the frames of play.
    for (const auto& [sprite, frames] : RoundSceneSheets)
        platform::PrepareFrameViews(game.platform.video, sprite, frames);
    simulation::StartRound(game.sim, game.geometry, round.roundNumber, round.roundDuration, Now(game),
                           game.stepEvents);
    ClearRoundEffects(game.effects);
    DrawScoreCounter(game, LeftSide, 0);
    DrawScoreCounter(game, RightSide, 0);
    round.clockText.clear();
    PresentRoundEvents(game, game.stepEvents);
    game.loop.screenState = core::RoundPlaying;
}

void UpdateRound(core::Game& game) {
    if (game.loop.screenState != core::RoundPlaying || game.sim.clock.roundRunning != 1) return;
    simulation::FrameInput input = ReadRoundInput(game);
    input.clockMs = Now(game);
    // Under a sync test the frame is also stepped again from states saved before it; what the frames
    // stepped again did is shown once only.
    simulation::SyncStep(game.syncTest, game.sim, game.geometry, input, game.stepEvents,
                         [&game](const simulation::StepEvents& step) { PresentRoundEvents(game, step); });
}

void PresentRoundEvents(core::Game& game, const simulation::StepEvents& step) {
    RoundEffects& effects = game.effects;
    if (step.frame <= effects.shownFrame) return;
    effects.shownFrame = step.frame;
    int alarms = 0;
    for (const simulation::Event& event : step.events) alarms += event.kind == simulation::EventKind::Alarm;
    // The glow pulses from the frame after the first alarm.
    if (step.frame > 0) StepRoundEffects(game, game.sim.clock.alarmStage - alarms >= 1);
    bool ended = false;
    std::int32_t result = 0;
    for (const simulation::Event& event : step.events) {
        switch (event.kind) {
            case simulation::EventKind::Shot:
                presentation::PlayEffect(
                    game.platform.audio, game.preferences.soundFx,
                    event.side == LeftSide ? presentation::LeftShot : presentation::RightShot, ShotVolume);
                break;
            case simulation::EventKind::Alarm:
                presentation::PlayEffect(game.platform.audio, game.preferences.soundFx, presentation::Alarm);
                break;
            case simulation::EventKind::PlaneHit:
                AddPlaneHit(game, event.side, event.x, event.y);
                break;
            case simulation::EventKind::ScoreChanged:
                DrawScoreCounter(game, event.side, event.value);
                break;
            case simulation::EventKind::BlockBroken:
                AddBlockBreak(game, event.x, event.y);
                break;
            case simulation::EventKind::ShotSwallowed:
                AddSwallowedShot(game, event.x, event.y);
                break;
            case simulation::EventKind::RoundEnded:
                ended = true;
                result = event.value;
                break;
        }
    }
    DrawClock(game, game.sim.clock.remainingTime);
    if (ended) EndRound(game, result);
}

std::string ClockText(std::int64_t remaining) {
    // A round whose time ran out while the display was away can be far past its end; it reads 00:00
    // rather than negative digits.
    const std::int64_t t = remaining > 0 ? remaining : 0;
    const std::int64_t minutes = t / 60000;
    const std::int64_t seconds = t / 1000 - minutes * 60;
    return ZeroPadded(minutes, 2) + ":" + ZeroPadded(seconds, 2);
}

void DrawClock(core::Game& game, std::int64_t remaining) {
    const std::string text = ClockText(remaining);
    RoundState& round = game.round;
    // The same text draws the same picture: the sprite is rebuilt only when the text changes.
    if (text != round.clockText) {
        DrawHudSprite(game, ClockSprite, text,
                      [](int picture, int width) { return picture / 2 - width / 2; });
        round.clockText = text;
    }
}

std::string ScoreText(std::int32_t hits) {
    return ZeroPadded(hits, 5);
}

void DrawScoreCounter(core::Game& game, int side, std::int32_t hits) {
    const std::string text = ScoreText(hits);
    if (side == LeftSide) {
        DrawHudSprite(game, LeftScoreSprite, text,
                      [](int picture, int width) { return picture - width - ScoreTextInset; });
    } else {
        DrawHudSprite(game, RightScoreSprite, text, [](int, int) { return ScoreTextInset; });
    }
}

void PauseRound(core::Game& game) {
    game.round.pauseStartTime = Now(game);
    game.loop.screenState = core::RoundPaused;
    game.round.pauseChoice = 0;
    HighlightPauseMenu(game, 0);
}

void ResumeRound(core::Game& game, bool withClick) {
    RoundState& round = game.round;
    if (withClick)
        presentation::PlayEffect(game.platform.audio, game.preferences.soundFx,
                                 presentation::ConfirmationClick);
    // A pad plugged in during the pause is found here.
    game.display.padCount = platform::InitGamepads(game.platform.input);
    round.pauseChoice = 0;
    game.loop.screenState = core::RoundPlaying;
    simulation::ResumeClock(game.sim.clock, Now(game) - round.pauseStartTime);
}

void HighlightPauseMenu(core::Game& game, int choice) {
    auto& slots = game.display.layout.PauseSlots;
    slots[0].sprite = choice == 0 ? ResumeHighlightedSprite : ResumeSprite;
    slots[1].sprite = choice == 1 ? QuitHighlightedSprite : QuitSprite;
}

void EndRound(core::Game& game, std::int32_t result) {
    RoundState& round = game.round;
    round.roundResult = result;
    round.debriefChoice = 0;
    round.debriefRoundSprite = FirstDebriefRoundSprite + round.roundNumber;
    if (game.preferences.music == 1) {
        presentation::StopMusic(game.platform.audio, game.music, presentation::RoundMusic);
        presentation::PlayMusic(game.platform.audio, game.music, game.preferences.musicVolume,
                                presentation::MenuMusic);
    }
    PrepareDebriefing(game);
    game.loop.screenState = core::DebriefingScreen;
}

void BuildPauseLabels(core::Game& game) {
    presentation::BuildLabels(game.platform.video, game.localisation, game.display.layout, PauseLabels);
}

}  // namespace duel
