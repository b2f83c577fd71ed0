// A round seen from the game: start, step, pause, resume and end, over the rules, the HUD and the music.
#include "core/round_flow.h"

#include "core/game.h"
#include "core/navigation.h"
#include "core/screen_state.h"
#include "duel/controls.h"
#include "duel/debriefing.h"
#include "duel/round_effects.h"
#include "duel/round_geometry.h"
#include "presentation/catalogue.h"
#include "presentation/music.h"
#include "presentation/round_view.h"

namespace core {

namespace {

// Passed for shots alone; the alarm and the confirmation click are played without a volume
// argument.
constexpr int kShotVolume = 50;

// The one clock for local rounds: the start time, each frame's time and the length of a pause must
// all come from it, since they are set against each other.
std::int64_t Now(const Game& game) {
    return platform::Milliseconds(game.platform.system);
}

}  // namespace

void StartRound(Game& game) {
    duel::PrepareRoundSprites(game.platform.video, game.display.layout, game.sim.world);
    // Made after PrepareRoundSprites has run on the same video and world, so this order must stay.
    StartRoundIn(game, duel::MakeRoundGeometry(game.platform.video, game.display.layout, game.sim.world),
                 Now(game));
}

// The caller must have set round.roundNumber and round.roundDuration, which is in milliseconds:
// the playback of a saved match turns 3 minutes into 180000. The clock given here sets the scale
// for every later frame's clockMs, so a round started at 0 has to be stepped on a clock that
// counts from 0.
void StartRoundIn(Game& game, const simulation::RoundGeometry& geometry, std::int64_t clockMs) {
    duel::RoundState& round = game.round;
    presentation::PlayEffect(game.platform.audio, game.preferences.soundFx, presentation::ConfirmationClick);
    if (game.preferences.music == 1) {
        presentation::StopMusic(game.platform.audio, game.music, presentation::MenuMusic);
        presentation::PlayMusic(game.platform.audio, game.music, game.preferences.musicVolume,
                                presentation::RoundMusic);
    }
    game.display.padCount = platform::InitGamepads(game.platform.input);
    round.pauseChoice = 0;
    // Kept in the game as well as used for the start, because UpdateRound steps with it and
    // EventPoint maps positions from it into the window's layout, which may have another size.
    game.geometry = geometry;
    duel::PrepareRoundSceneSprites(game.platform.video);
    simulation::StartRound(game.sim, game.geometry, round.roundNumber, round.roundDuration, clockMs,
                           game.stepEvents);
    // Has to come before PresentRoundEvents below, which compares the step's frame with the
    // shownFrame held in these effects.
    duel::ClearRoundEffects(game.effects);
    duel::DrawScoreCounter(game.platform.video, game.display.layout, duel::LeftSide, 0);
    duel::DrawScoreCounter(game.platform.video, game.display.layout, duel::RightSide, 0);
    // The last round's clock text goes before PresentRoundEvents draws the new round's clock.
    round.clockText.clear();
    PresentRoundEvents(game, game.stepEvents);
    game.loop.screenState = RoundPlaying;
}

void UpdateRound(Game& game) {
    // Leaving RoundPlaying is enough to halt the round, which is how a pause works: PauseRound
    // leaves roundRunning as it is.
    if (game.loop.screenState != RoundPlaying || game.sim.clock.roundRunning != 1) return;
    simulation::FrameInput input = duel::ReadRoundInput(game.platform.input, game.display.padCount,
                                                        game.preferences, game.sim, game.round);
    input.clockMs = Now(game);
    // Under a sync test the frame is also stepped again from states saved before it; what the frames
    // stepped again did is shown once only.
    simulation::SyncStep(game.syncTest, game.sim, game.geometry, input, game.stepEvents,
                         [&game](const simulation::StepEvents& step) { PresentRoundEvents(game, step); });
}

namespace {

// The sound, effect, rumble or counter of one event of the round's frame `frame`.
// Where an event of the round is drawn in the window: the round's positions mapped into its layout.
presentation::Point EventPoint(const Game& game, const simulation::Event& event) {
    // The view is made afresh for each event from the current geometry and layout.
    const presentation::RoundView view = presentation::MakeRoundView(game.geometry, game.display.layout);
    // A broken block carries a grid cell in x and y, while the other kinds carry a point, so each
    // needs its own mapping.
    return event.kind == simulation::EventKind::BlockBroken
               ? presentation::ViewGridCell(view, {event.x, event.y})
               : presentation::ViewPoint(view, {event.x, event.y});
}

// Shared by the normal and the late path, so it neither checks shownFrame nor ends the round.
void PresentEvent(Game& game, const simulation::Event& event, std::int64_t frame) {
    // Worked out for every kind, but used only by the plane hit, the broken block and the
    // swallowed shot.
    const presentation::Point at = EventPoint(game, event);
    switch (event.kind) {
        case simulation::EventKind::Shot:
            presentation::PlayEffect(
                game.platform.audio, game.preferences.soundFx,
                event.side == duel::LeftSide ? presentation::LeftShot : presentation::RightShot, kShotVolume);
            break;
        case simulation::EventKind::Alarm:
            presentation::PlayEffect(game.platform.audio, game.preferences.soundFx, presentation::Alarm);
            break;
        case simulation::EventKind::PlaneHit:
            duel::AddPlaneHit(game.effects, game.platform.video, game.display.layout, event.side, at.x, at.y,
                              frame);
            // The event's side is the shooter's: the pad that rumbles is the other player's.
            duel::RumbleForHit(game.platform.input, game.display.padCount, game.preferences, game.sim,
                               event.side == duel::LeftSide ? duel::RightSide : duel::LeftSide);
            break;
        case simulation::EventKind::ScoreChanged:
            // The event's value is drawn as the score itself, not added to what the counter shows.
            duel::DrawScoreCounter(game.platform.video, game.display.layout, event.side, event.value);
            break;
        case simulation::EventKind::BlockBroken:
            duel::AddBlockBreak(game.effects, game.display.layout, at.x, at.y, frame);
            break;
        case simulation::EventKind::ShotSwallowed:
            duel::AddSwallowedShot(game.effects, game.display.layout, at.x, at.y, frame);
            break;
        // Nothing to show here: PresentRoundEvents looks for this event itself and ends the round
        // after its loop.
        case simulation::EventKind::RoundEnded:
            break;
    }
}

}  // namespace

void PresentRoundEvents(Game& game, const simulation::StepEvents& step) {
    duel::RoundEffects& effects = game.effects;
    // A step at or below the last shown frame is dropped whole, its round end included. With
    // shownFrame at 120, frame 120 does nothing and frame 121 goes on.
    if (step.frame <= effects.shownFrame) return;
    effects.shownFrame = step.frame;
    int alarms = 0;
    for (const simulation::Event& event : step.events) alarms += event.kind == simulation::EventKind::Alarm;
    // The glow pulses from the frame after the first alarm.
    if (step.frame > 0)
        duel::StepRoundEffects(game.effects, game.display.layout, game.sim.clock.alarmStage - alarms >= 1);
    bool ended = false;
    std::int32_t result = 0;
    for (const simulation::Event& event : step.events) {
        PresentEvent(game, event, step.frame);
        if (event.kind == simulation::EventKind::RoundEnded) {
            ended = true;
            result = event.value;
        }
    }
    duel::DrawClock(game.platform.video, game.display.layout, game.round, game.sim.clock.remainingTime);
    // Held back until the loop and the clock are done, so events listed after the round's end are
    // still shown before EndRound switches to the debriefing.
    if (ended) EndRound(game, result);
}

// Skips the shownFrame test on purpose, as these frames were already shown and PresentRoundEvents
// would drop them. Nothing here stops a repeat, so the caller must pass each added event once.
void PresentLateRoundEvents(Game& game, const simulation::StepEvents& step) {
    for (const simulation::Event& event : step.events) PresentEvent(game, event, step.frame);
}

void TakeBackRoundEvents(Game& game, const simulation::StepEvents& step) {
    for (const simulation::Event& event : step.events) {
        // Found the same way as when the effect was added, so that position and frame name that
        // same effect.
        const presentation::Point at = EventPoint(game, event);
        switch (event.kind) {
            case simulation::EventKind::PlaneHit:
                duel::TakeBackPlaneHit(game.effects, game.platform.video, game.display.layout, event.side,
                                       at.x, at.y, step.frame);
                break;
            case simulation::EventKind::BlockBroken:
                // Debris undoes AddBlockBreak, as Puff below undoes AddSwallowedShot.
                duel::TakeBackPointEffect(game.effects, duel::EffectKind::Debris, at.x, at.y, step.frame);
                break;
            case simulation::EventKind::ShotSwallowed:
                duel::TakeBackPointEffect(game.effects, duel::EffectKind::Puff, at.x, at.y, step.frame);
                break;
            default:
                // A sound played is not taken back; the counters are drawn again from the state.
                break;
        }
    }
}

// Fades the round's track, where EndRound cuts it. The screen state is left to the caller.
void MenuMusicAfterRound(Game& game) {
    if (game.preferences.music != 1) return;
    presentation::FadeOutAndStop(game.platform.audio, game.music, game.preferences.musicVolume,
                                 presentation::RoundMusic);
    presentation::PlayMusic(game.platform.audio, game.music, game.preferences.musicVolume,
                            presentation::MenuMusic);
}

void PauseRound(Game& game) {
    // ResumeRound measures the pause from here, so pausing again while paused would lose the time
    // already waited and charge it to the round.
    game.round.pauseStartTime = Now(game);
    game.loop.screenState = RoundPaused;
    game.round.pauseChoice = 0;
    duel::HighlightPauseMenu(game.display.layout, 0);
}

void ResumeRound(Game& game, bool withClick) {
    duel::RoundState& round = game.round;
    if (withClick)
        presentation::PlayEffect(game.platform.audio, game.preferences.soundFx,
                                 presentation::ConfirmationClick);
    // A pad plugged in during the pause is found here.
    game.display.padCount = platform::InitGamepads(game.platform.input);
    round.pauseChoice = 0;
    game.loop.screenState = RoundPlaying;
    // Paused at 70000 and resumed at 75000, the clock is moved on by 5000.
    simulation::ResumeClock(game.sim.clock, Now(game) - round.pauseStartTime);
}

// The playback of a saved match passes 0 when neither side has a hit, 3 for equal hits, 1 when the
// left side has more and 2 when the right has. roundRunning is not cleared here; the change of
// screen is what keeps UpdateRound from stepping on.
void EndRound(Game& game, std::int32_t result) {
    duel::RoundState& round = game.round;
    round.roundResult = result;
    round.debriefChoice = 0;
    // Round numbers start at 1, so the first round shows the sprite one after
    // FirstDebriefRoundSprite.
    round.debriefRoundSprite = duel::FirstDebriefRoundSprite + round.roundNumber;
    if (game.preferences.music == 1) {
        presentation::StopMusic(game.platform.audio, game.music, presentation::RoundMusic);
        presentation::PlayMusic(game.platform.audio, game.music, game.preferences.musicVolume,
                                presentation::MenuMusic);
    }
    // Comes after the result and the sprite number are stored in round, which it is given, and
    // before the highlight is set.
    duel::PrepareDebriefing(game.platform.video, game.display.layout, round, game.sim.world);
    HighlightDebriefing(game, 0);
    game.loop.screenState = DebriefingScreen;
}

}  // namespace core
