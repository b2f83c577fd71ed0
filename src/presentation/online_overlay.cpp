// The online match's message and network panel: texts from the language, made into sprites when they
// change, drawn over whatever screen is shown.
#include "presentation/online_overlay.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "presentation/catalogue.h"
#include "presentation/formatted_text.h"

namespace presentation {

namespace {

constexpr FontId MessageFont = 4;  // the small labels' font, as the pause screen's messages
constexpr FontId PanelFont = 6;    // smaller: the panel is for those who look for it
constexpr int PanelIntensity = 215;
constexpr platform::Colour RimColour{110, 110, 140, 255};

constexpr std::array<std::string_view, 2> Marks = {"%1", "%2"};

// `text` with "%1" and "%2" replaced.
std::string Fill(std::string text, const std::array<std::string, 2>& values) {
    // Marks are replaced one after the other over the whole text. The search resumes behind the
    // inserted value, so a value containing its own mark can't loop forever. A first value
    // containing "%2" would still be changed by the second pass.
    for (std::size_t i = 0; i < Marks.size(); ++i) {
        for (std::size_t at = text.find(Marks[i]); at != std::string::npos;
             at = text.find(Marks[i], at + values[i].size()))
            text.replace(at, Marks[i].size(), values[i]);
    }
    return text;
}

std::string Number(int value) {
    // A negative figure shows as a dash, while 0 is printed as a real measurement.
    return value < 0 ? "-" : std::to_string(value);
}

// Lines of text on the panel colour, left aligned (centred when there is one), a button gap around them.
void MakeTextBox(platform::Video& video, const LayoutMetrics& layout, int sprite, FontId font,
                 const std::vector<std::string>& lines) {
    // Freed before the empty check, so passing no lines is the way to remove the box, and a failed
    // creation below leaves no old text on screen.
    platform::FreeSprite(video, sprite);
    if (lines.empty()) return;
    // This is the margin on each side, half a button gap but at least 2 pixels: a gap of 24 gives
    // 12.
    const std::int32_t margin = std::max(layout.ButtonGap / 2, 2);
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<platform::Size> boxes;
    for (const std::string& line : lines) {
        // `boxes` keeps the order of `lines`; the drawing loop relies on equal indices to place
        // each line and step down by its height.
        boxes.push_back(platform::MeasureText(video, font, line));
        width = std::max(width, boxes.back().width);
        height += boxes.back().height;
    }
    // The box is cut to the display, but the lines are neither wrapped nor shortened to fit.
    width = std::min(width + 2 * margin, layout.ScreenWidth);
    height = std::min(height + 2 * margin, layout.ScreenHeight);
    if (!platform::CreateSprite(video, sprite, width, height, false)) return;
    // A lighter rim sets the box off from the menus' panels, which have its colour.
    const std::int32_t rim = std::max(layout.ButtonGap / 10, 1);
    // The rim colour fills the whole box and the panel colour then covers all but the edge, so the
    // order matters. A button gap of 24 leaves a rim of 2 pixels.
    platform::FillSpriteBox(video, sprite, {0, 0, width, height}, RimColour);
    platform::FillSpriteBox(video, sprite, {rim, rim, width - 2 * rim, height - 2 * rim}, PanelColour);
    platform::TextStyle style;
    style.transparentBackground = false;
    style.background = PanelColour;
    std::int32_t y = margin;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::int32_t x = lines.size() == 1 ? width / 2 - boxes[i].width / 2 : margin;
        platform::DrawTextIntoSprite(video, sprite, font, x, y, lines[i], style);
        y += boxes[i].height;
    }
}

}  // namespace

std::string WaitingText(const localisation::Localisation& localisation, std::int64_t silenceMs) {
    // An empty string stands for no message; UpdateOnlineOverlay and WaitingRect both depend on
    // that.
    if (silenceMs < WaitingAfterMs) return {};
    // Whole seconds, truncated: 7900 ms shows as 7. The text thus changes at most once a second,
    // and the sprite is remade no more often while the silence grows.
    return Fill(localisation::LookupText(localisation, "tNetWAITING"),
                {std::to_string(silenceMs / 1000), ""});
}

std::string RematchText(const localisation::Localisation& localisation, RematchNote note) {
    // The order must follow the values of RematchNote, since the note is used directly as an
    // unchecked index.
    constexpr std::string_view keys[] = {"tNetREMATCHBOTH", "tNetREMATCHWAIT", "tNetREMATCHOTHER",
                                         "tNetREMATCHLEFT"};
    return std::string(localisation::LookupText(localisation, keys[static_cast<std::size_t>(note)]));
}

void UpdateRematchLine(OnlineOverlay& overlay, platform::Video& video, const LayoutMetrics& layout,
                       const std::string& text) {
    // Made again, like the waiting message, when the display was opened afresh.
    if (text == overlay.rematchText && overlay.rematchBuiltForWidth == layout.ScreenWidth) return;
    overlay.rematchText = text;
    overlay.rematchBuiltForWidth = layout.ScreenWidth;
    // An empty text becomes an empty list, not a list with one empty line, so that the sprite is
    // removed instead of drawn as a bare box.
    MakeTextBox(video, layout, RematchSprite, MessageFont,
                text.empty() ? std::vector<std::string>{} : std::vector<std::string>{text});
}

std::vector<std::string> NetworkPanelLines(const localisation::Localisation& localisation,
                                           const NetworkFigures& figures) {
    // A text with a single figure leaves `second` at 0, which has no effect unless the language
    // text contains "%2".
    const auto text = [&](std::string_view key, int first, int second = 0) {
        return Fill(localisation::LookupText(localisation, key), {Number(first), Number(second)});
    };
    return {
        text("tNetROUNDTRIP", figures.roundTripMs),
        text("tNetROLLBACK", figures.lastRollback, figures.largestRollback),
        text("tNetAHEAD", figures.framesAhead),
        text("tNetLOSS", figures.lossPerHundred),
        text("tNetTRAFFIC", figures.bytesInPerSecond, figures.bytesOutPerSecond),
    };
}

void UpdateOnlineOverlay(OnlineOverlay& overlay, platform::Video& video,
                         const localisation::Localisation& localisation, const LayoutMetrics& layout,
                         std::int64_t silenceMs, const NetworkFigures& figures, std::int64_t nowMs) {
    // A display opened afresh has its own fonts and sizes: both sprites are made again for it.
    const bool newDisplay = overlay.builtForWidth != layout.ScreenWidth;
    overlay.builtForWidth = layout.ScreenWidth;
    const std::string waiting = WaitingText(localisation, silenceMs);
    if (waiting != overlay.waitingText || newDisplay) {
        overlay.waitingText = waiting;
        MakeTextBox(video, layout, WaitingSprite, MessageFont,
                    waiting.empty() ? std::vector<std::string>{} : std::vector<std::string>{waiting});
    }
    if (!overlay.panelShown) {
        if (!overlay.panelLines.empty()) platform::FreeSprite(video, NetworkPanelSprite);
        // The cleared lines record that no panel sprite exists. The next showing then skips the
        // refresh delay and builds at once, and repeated calls while hidden free nothing more.
        overlay.panelLines.clear();
        return;
    }
    if (!overlay.panelLines.empty() && !newDisplay && nowMs - overlay.panelBuiltMs < PanelRefreshMs) return;
    // Stamped even if the lines turn out unchanged, so the figures are compared once per refresh
    // interval and not on every call.
    overlay.panelBuiltMs = nowMs;
    std::vector<std::string> lines = NetworkPanelLines(localisation, figures);
    if (lines == overlay.panelLines && !newDisplay) return;
    overlay.panelLines = std::move(lines);
    MakeTextBox(video, layout, NetworkPanelSprite, PanelFont, overlay.panelLines);
}

platform::Rect WaitingRect(const platform::Video& video, const LayoutMetrics& layout,
                           const OnlineOverlay& overlay) {
    // The zero width of this empty rectangle is what DrawOnlineOverlay tests to skip the sprite.
    if (overlay.waitingText.empty()) return {};
    const std::int32_t width = platform::SpriteWidth(video, WaitingSprite);
    const std::int32_t height = platform::SpriteHeight(video, WaitingSprite);
    return {layout.ScreenWidth / 2 - width / 2, layout.ScreenHeight / 2 - height / 2, width, height};
}

// The position hangs on the match screen's button: with that button at 786, a gap of 24 and a
// sprite 60 high, the top is 786 - 60 - 48 = 678.
platform::Rect RematchRect(const platform::Video& video, const LayoutMetrics& layout,
                           const OnlineOverlay& overlay) {
    if (overlay.rematchText.empty()) return {};
    const std::int32_t width = platform::SpriteWidth(video, RematchSprite);
    const std::int32_t height = platform::SpriteHeight(video, RematchSprite);
    // Above MENU and REMATCH, clear of the rounds won.
    return {layout.ScreenWidth / 2 - width / 2, layout.MatchMenuButton.y - height - 2 * layout.ButtonGap,
            width, height};
}

platform::Rect NetworkPanelRect(const platform::Video& video, const LayoutMetrics& layout,
                                const OnlineOverlay& overlay, bool overRound) {
    if (overlay.panelLines.empty()) return {};
    const std::int32_t width = platform::SpriteWidth(video, NetworkPanelSprite);
    const std::int32_t height = platform::SpriteHeight(video, NetworkPanelSprite);
    // During a round the panel is centred at the bottom; on other screens it sits one button gap
    // from the left edge.
    const std::int32_t x = overRound ? layout.ScreenWidth / 2 - width / 2 : layout.ButtonGap;
    return {x, layout.ScreenHeight - height - layout.ButtonGap, width, height};
}

// Later sprites cover earlier ones, so the two messages lie over the network panel wherever they
// overlap. The Update functions must have run for this display first, as nothing is built here.
void DrawOnlineOverlay(platform::Video& video, const LayoutMetrics& layout, const OnlineOverlay& overlay,
                       bool overRound) {
    const platform::Rect panel = NetworkPanelRect(video, layout, overlay, overRound);
    if (panel.width > 0)
        platform::DrawSpriteIntensity(video, NetworkPanelSprite, panel.x, panel.y, PanelIntensity);
    const platform::Rect waiting = WaitingRect(video, layout, overlay);
    if (waiting.width > 0) platform::DrawSpriteOpaque(video, WaitingSprite, waiting.x, waiting.y);
    const platform::Rect rematch = RematchRect(video, layout, overlay);
    if (rematch.width > 0) platform::DrawSpriteOpaque(video, RematchSprite, rematch.x, rematch.y);
}

}  // namespace presentation
