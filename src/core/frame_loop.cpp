// One frame: window events, present, then drawing, splash timers, round and input while the display is
// active, or an idle wait while it is not; the quit request ends the program at the end of the frame.
#include "core/frame_loop.h"

#include "core/game.h"
#include "core/online_overlay.h"
#include "core/round_flow.h"
#include "core/screen_state.h"
#include "core/startup.h"
#include "duel/debriefing.h"
#include "duel/round.h"
#include "platform/page.h"
#include "presentation/assets.h"

namespace core {

namespace {

constexpr int kInactiveWaitMs = 100;
constexpr int kSplashFrames = 100;

bool WindowMode(const Game& game) { return game.preferences.gameScreen == 1 || game.preferences.gameScreen == 2; }

void ResumeBothTracks(Game& game) {
    presentation::ResumeTrackIfPaused(game.platform.audio, game.music, presentation::MenuMusic);
    presentation::ResumeTrackIfPaused(game.platform.audio, game.music, presentation::RoundMusic);
}

void PauseBothTracks(Game& game) {
    presentation::PauseTrackIfPlaying(game.platform.audio, game.music, presentation::MenuMusic);
    presentation::PauseTrackIfPlaying(game.platform.audio, game.music, presentation::RoundMusic);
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
            // An online round goes on: the other machine does not stop for this window.
            if (game.loop.screenState == RoundPlaying && game.online.phase == OnlinePhase::Off &&
                !game.watch.playing)
                PauseRound(game);
            break;
        case platform::WindowEvent::Repaint:
            platform::RepaintFrame(video);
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
// from state 13 on (with the tracks each state plays, that is the playing track in states 12 and 15 to
// 17). The loop remembers it and resumes it in the first active frame, so full screen, which has no
// window events to resume it, does not come back silent.
void IdleWhileInactive(Game& game) {
    const int track = game.loop.screenState <= RoundPlaying ? presentation::RoundMusic : presentation::MenuMusic;
    if (presentation::PauseTrackIfPlaying(game.platform.audio, game.music, track))
        game.loop.trackPausedWhileInactive = track;
    game.loop.inputStale = true;
    platform::Wait(game.platform.system, kInactiveWaitMs);
    platform::PresentFrame(game.platform.video);
}

void ResumeTrackPausedWhileInactive(Game& game) {
    if (game.loop.trackPausedWhileInactive < 0) return;
    presentation::ResumeTrackIfPaused(game.platform.audio, game.music, game.loop.trackPausedWhileInactive);
    game.loop.trackPausedWhileInactive = -1;
}

void CountFramesInDrawnState(FrameLoop& loop) {
    if (loop.drawnState == loop.screenState) {
        ++loop.framesInDrawnState;
    } else {
        loop.drawnState = loop.screenState;
        loop.framesInDrawnState = 1;
    }
}

// A briefing's page is about 5 MB at 3840 x 2160 and takes a few milliseconds to make, so it is kept only
// near a briefing: none during a round, and the next briefing's made ahead on the still screens that lead
// to one (the round count, the debriefing, the match result), once such a screen has been drawn three
// times, so the work falls neither in the switch to it (its frame and the next, which presents it) nor in
// the switch to the briefing.
void KeepBriefingPageNearABriefing(Game& game) {
    const FrameLoop& loop = game.loop;
    const int state = loop.screenState;
    if (state != loop.drawnState || loop.framesInDrawnState < 3) return;
    duel::RoundState& round = game.round;
    if (state == RoundPlaying) {
        duel::FreeBriefingPage(game.platform.video, round);
        return;
    }
    int next = 0;
    if (state == RoundCountSelect || state == MatchOverScreen) {
        next = 1;
    } else if (state == DebriefingScreen) {
        next = round.roundNumber < round.roundsInMatch ? round.roundNumber + 1 : 1;
    } else {
        return;
    }
    duel::BuildBriefingPage(game.platform.video, game.localisation, game.display.layout, round, next);
}

}  // namespace

bool RunFrame(Game& game) {
    if (game.end.ended) return false;
    ++game.loop.frameNumber;
    platform::Video& video = game.platform.video;
    // The event queue is drained in every mode; only the window modes act on window events. A close
    // request also stands for the system asking the program to end (a signal), so it counts in every mode.
    for (platform::WindowEvent event : platform::PollWindowEvents(video)) {
        if (WindowMode(game)) {
            HandleWindowEvent(game, event);
        } else if (event == platform::WindowEvent::Close) {
            game.loop.quitRequested = 1;
        }
    }
    platform::PresentFrame(video);
    // An online match goes on in a window without the focus: the other machine waits for this one's
    // frames and answers, and would end the match after its silence.
    if (platform::IsScreenActive(video) || game.online.phase != OnlinePhase::Off) {
        ResumeTrackPausedWhileInactive(game);
        presentation::KeepScreenPicturesFor(game.platform.video, game.display,
                                            game.loop.screenState == StudioSplash,
                                            game.loop.screenState == TitleSplash);
        DrawScreenState(game);
        DrawOnlineOverlay(game);
        CountFramesInDrawnState(game.loop);
        AdvanceSplashTimers(game.loop);
        RunInputStep(game);
    } else {
        IdleWhileInactive(game);
    }
    // A fatal exit during the frame has already released everything; the quit request no longer counts.
    if (game.end.ended) return false;
    if (game.loop.quitRequested == 1) {
        LeaveOnlineMatch(game);
        if (!platform::ProgramCanEnd()) {
            ReturnToTitle(game);
            return true;
        }
        Shutdown(game);
        return false;
    }
    // The round screens' labels left by start-up: a step in each splash frame, the rest before any other.
    const int state = game.loop.screenState;
    duel::AdvanceRoundScreenLabels(game.platform.video, game.localisation, game.display.layout, game.round,
                                   state == StudioSplash || state == TitleSplash);
    KeepBriefingPageNearABriefing(game);
    return true;
}

void RunFrames(std::shared_ptr<Game> game) {
    // A page may be closed without a quit; a run ended by a fatal exit saves nothing, as it would natively.
    platform::WhenPageHides([game] {
        if (!game->end.ended) SavePreferences(*game);
    });
    platform::RunFrames([game] {
        const bool running = RunFrame(*game);
        // What the page's tests wait for.
        platform::TellPage("screenState", game->loop.screenState);
        return running;
    });
}

}  // namespace core
