// What an online match shows over every screen: "waiting for the other player" with the seconds counted
// while nothing arrives, and the network panel that F3 shows and hides.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "localisation/language.h"
#include "platform/video.h"
#include "presentation/layout.h"

namespace presentation {

// The link's figures as the panel shows them.
struct NetworkFigures {
    int roundTripMs = -1;  // -1 until the first answer
    int lastRollback = 0;  // frames
    int largestRollback = 0;
    int framesAhead = 0;
    int lossPerHundred = 0;
    int bytesInPerSecond = 0;
    int bytesOutPerSecond = 0;
    friend bool operator==(const NetworkFigures&, const NetworkFigures&) = default;
};

struct OnlineOverlay {
    bool panelShown = false;
    // What the sprites hold, so each is made again only when its text or the display changes.
    std::string waitingText;  // empty: no message
    std::string rematchText;  // the result screen's line of REMATCH, empty elsewhere
    std::vector<std::string> panelLines;
    std::int32_t builtForWidth = 0;
    std::int32_t rematchBuiltForWidth = 0;
    std::int64_t panelBuiltMs = 0;
};

inline constexpr int WaitingSprite = 2200;
inline constexpr int NetworkPanelSprite = 2201;
inline constexpr int RematchSprite = 2202;

// What the result screen of an online match says of REMATCH: nothing chosen yet, this side chose it and
// waits for the other, the other chose it, or the other left.
enum class RematchNote : std::uint8_t { Choose, Waiting, OtherChose, OtherLeft };
inline constexpr RematchNote RematchNotes[] = {RematchNote::Choose, RematchNote::Waiting,
                                               RematchNote::OtherChose, RematchNote::OtherLeft};

// Silence before the message shows, and how often the panel's figures are read again.
inline constexpr std::int64_t WaitingAfterMs = 1000;
inline constexpr std::int64_t PanelRefreshMs = 500;

// The message after `silenceMs` without a packet, seconds counted; empty before WaitingAfterMs.
std::string WaitingText(const localisation::Localisation& localisation, std::int64_t silenceMs);
// The result screen's line for the note.
std::string RematchText(const localisation::Localisation& localisation, RematchNote note);
// The panel's lines for the figures.
std::vector<std::string> NetworkPanelLines(const localisation::Localisation& localisation,
                                           const NetworkFigures& figures);

// Keeps the overlay's sprites up to date for this frame: the message while the other is silent, the
// panel while shown (its figures read every PanelRefreshMs).
void UpdateOnlineOverlay(OnlineOverlay& overlay, platform::Video& video,
                         const localisation::Localisation& localisation, const LayoutMetrics& layout,
                         std::int64_t silenceMs, const NetworkFigures& figures, std::int64_t nowMs);

// Keeps the result screen's line up to date: `text` empty while no online result is shown.
void UpdateRematchLine(OnlineOverlay& overlay, platform::Video& video, const LayoutMetrics& layout,
                       const std::string& text);

// Draws the message, centred on the screen, the result screen's line above its buttons, and the panel:
// over a round at the bottom in the middle, where it hides only blocks; over the other screens in the
// bottom-left corner, clear of their buttons.
void DrawOnlineOverlay(platform::Video& video, const LayoutMetrics& layout, const OnlineOverlay& overlay,
                       bool overRound);

// The message's and the panel's drawn rectangles as DrawOnlineOverlay places them (empty when not shown).
platform::Rect WaitingRect(const platform::Video& video, const LayoutMetrics& layout,
                           const OnlineOverlay& overlay);
platform::Rect RematchRect(const platform::Video& video, const LayoutMetrics& layout,
                           const OnlineOverlay& overlay);
platform::Rect NetworkPanelRect(const platform::Video& video, const LayoutMetrics& layout,
                                const OnlineOverlay& overlay, bool overRound);

}  // namespace presentation
