// The online overlay's keys and figures: what the match's link and rollback session measure, shown.
#include "core/online_overlay.h"

#include <algorithm>

#include "core/game.h"
#include "core/navigation.h"
#include "core/screen_state.h"
#include "diagnostics/screenshot.h"
#include "presentation/online_overlay.h"

namespace core {

namespace {

// The phases in which the other machine is expected to speak: from the first datagram on, until the
// result, after which its leaving is no fault.
bool ListeningToOther(OnlinePhase phase) {
    switch (phase) {
        case OnlinePhase::WaitingForHello:
        case OnlinePhase::WaitingForAnswer:
        case OnlinePhase::Setup:
        case OnlinePhase::Playing:
        case OnlinePhase::BetweenRounds:
            return true;
        case OnlinePhase::Off:
        case OnlinePhase::WaitingForPeer:
        case OnlinePhase::Result:
            return false;
    }
    // Reached only by a value that none of the cases names; it counts as not listening, so the
    // silence shown stays 0.
    return false;
}

// Gathers the link's measurements and the rollback session's into the one struct that the panel
// takes.
presentation::NetworkFigures FiguresOf(const OnlineMatch& online) {
    const net::ConnectionFigures& link = online.connection.figures;
    const net::SessionFigures& session = online.session.figures;
    presentation::NetworkFigures figures;
    figures.roundTripMs = link.roundTripMs;
    figures.lastRollback = session.lastRollback;
    // The match keeps a largest rollback of its own beside the session's, and the larger wins: 7
    // kept and 4 in the session shows 7.
    figures.largestRollback = std::max(online.largestRollback, session.largestRollback);
    figures.framesAhead = session.framesAhead;
    figures.lossPerHundred = net::LossPerHundred(link);
    figures.bytesInPerSecond = link.bytesInPerSecond;
    figures.bytesOutPerSecond = link.bytesOutPerSecond;
    return figures;
}

}  // namespace

void RunOnlineKeys(Game& game) {
    if (game.online.phase == OnlinePhase::Off) return;
    platform::Input& input = game.platform.input;
    if (platform::KeyReleased(input, KeyF2)) {
        diagnostics::SaveScreenshot(game.platform.video, game.platform.system, game.folders.saveFolder,
                                    {game.display.screenWidth, game.display.screenHeight},
                                    presentation::ScreenshotSprite, game.runLog);
    }
    // A negative binding means that no plane uses F3. When one does, the key stays with the plane
    // and the panel keeps its state.
    if (platform::KeyReleased(input, KeyF3) && settings::BindingOfKey(game.preferences.keys, KeyF3) < 0)
        game.onlineOverlay.panelShown = !game.onlineOverlay.panelShown;
}

void DrawOnlineOverlay(Game& game) {
    const OnlineMatch& online = game.online;
    presentation::OnlineOverlay& overlay = game.onlineOverlay;
    // With no match running, the texts are emptied so that nothing of the last match is left for
    // the next one, and nothing is drawn.
    if (online.phase == OnlinePhase::Off) {
        overlay.waitingText.clear();
        overlay.panelLines.clear();
        overlay.rematchText.clear();
        return;
    }
    const std::int64_t now = platform::Milliseconds(game.platform.system);
    // In milliseconds: last heard at 9000 and now 12500 gives 3500. Outside the listening phases
    // it is 0, however old the last datagram is.
    const std::int64_t silence = ListeningToOther(online.phase) ? now - online.connection.lastHeardMs : 0;
    presentation::UpdateOnlineOverlay(overlay, game.platform.video, game.localisation, game.display.layout,
                                      silence, FiguresOf(online), now);
    const int state = game.loop.screenState;
    // Both the phase and the screen must agree; otherwise the rematch line gets an empty text.
    const bool result = online.phase == OnlinePhase::Result && state == MatchOverScreen;
    presentation::UpdateRematchLine(
        overlay, game.platform.video, game.display.layout,
        result ? presentation::RematchText(game.localisation, RematchNoteOf(online)) : std::string());
    // This test relies on the order of the screen states: those from RoundPlaying to
    // RoundQuitConfirm must stay together in their enumeration.
    presentation::DrawOnlineOverlay(game.platform.video, game.display.layout, overlay,
                                    state >= RoundPlaying && state <= RoundQuitConfirm);
}

}  // namespace core
