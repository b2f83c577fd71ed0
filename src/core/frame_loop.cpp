// One frame: window events, present, then drawing, splash timers, round and input while the display is
// active, or an idle wait while it is not; the quit request ends the program at the end of the frame.
#include "core/frame_loop.h"

#include "core/game.h"
#include "core/screen_state.h"
#include "core/startup.h"
#include "duel/round.h"

namespace core {

namespace {

constexpr int kInactiveWaitMs = 100;
constexpr int kSplashFrames = 100;

bool WindowMode(const Game& game) { return game.preferences.gameScreen == 1 || game.preferences.gameScreen == 2; }

void ResumeBothTracks(Game& game) {
    presentation::ResumeTrackIfPaused(game, presentation::MenuMusic);
    presentation::ResumeTrackIfPaused(game, presentation::RoundMusic);
}

void PauseBothTracks(Game& game) {
    presentation::PauseTrackIfPlaying(game, presentation::MenuMusic);
    presentation::PauseTrackIfPlaying(game, presentation::RoundMusic);
}

void HandleWindowEvent(Game& game, platform::WindowEvent event) {
    platform::Video& video = game.platform.video;
    switch (event) {
        case platform::WindowEvent::Activated:
        case platform::WindowEvent::Restored:
            ResumeBothTracks(game);
            break;
        case platform::WindowEvent::Minimised:
            if (game.preferences.gameScreen == 1) PauseBothTracks(game);
            break;
        case platform::WindowEvent::Deactivated:
            if (game.preferences.gameScreen == 2) {
                PauseBothTracks(game);
                if (game.loop.displayReopened == 1) {
                    game.loop.displayReopened = 0;
                } else {
                    platform::MinimiseWindow(video);
                }
            }
            if (game.loop.screenState == RoundPlaying) duel::PauseRound(game);
            break;
        case platform::WindowEvent::Repaint:
            platform::PresentFrame(video);
            break;
        case platform::WindowEvent::Close:
            game.loop.quitRequested = 1;
            break;
    }
}

void AdvanceSplashTimers(FrameLoop& loop) {
    if (loop.screenState == StudioSplash && ++loop.splashCounter > kSplashFrames) {
        loop.screenState = TitleSplash;
        loop.splashCounter = 0;
    }
    if (loop.screenState == TitleSplash && ++loop.splashCounter > kSplashFrames) {
        loop.screenState = MainMenu;
        loop.splashCounter = 0;
    }
}

// While the display is inactive one track is paused: the round track up to state 12, the menu track
// from state 13 on; only the track the state actually plays is on `MusicChannel`, so only that one stops.
void IdleWhileInactive(Game& game) {
    const int track = game.loop.screenState <= RoundPlaying ? presentation::RoundMusic : presentation::MenuMusic;
    presentation::PauseTrackIfPlaying(game, track);
    platform::Wait(game.platform.system, kInactiveWaitMs);
    platform::PresentFrame(game.platform.video);
}

}  // namespace

bool RunFrame(Game& game) {
    if (game.end.ended) return false;
    ++game.loop.frameNumber;
    platform::Video& video = game.platform.video;
    // The event queue is drained in every mode; only the window modes act on the events.
    const std::vector<platform::WindowEvent>& events = platform::PollWindowEvents(video);
    if (WindowMode(game)) {
        for (platform::WindowEvent event : events) HandleWindowEvent(game, event);
    }
    platform::PresentFrame(video);
    if (platform::IsScreenActive(video)) {
        DrawScreenState(game);
        AdvanceSplashTimers(game.loop);
        duel::UpdateRound(game);
        RunInputStep(game);
    } else {
        IdleWhileInactive(game);
    }
    if (game.loop.quitRequested == 1) {
        Shutdown(game);
        return false;
    }
    return !game.end.ended;
}

}  // namespace core
