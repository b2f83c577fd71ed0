// The additions to the pilot screens, the debriefing and the match result: their sprites and drawing.
#include "duel/screen_extras.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "core/game.h"
#include "core/screen_state.h"
#include "duel/computer_pilot.h"
#include "duel/controls.h"
#include "duel/debriefing.h"
#include "duel/round.h"
#include "presentation/catalogue.h"
#include "presentation/formatted_text.h"
#include "presentation/labels.h"

namespace duel {

namespace {

using presentation::LayoutMetrics;

constexpr int RedButton = 60;
constexpr int GreenButton = 59;
constexpr presentation::FontId SmallFont = 4;

std::string Text(core::Game& game, std::string_view key) {
    return localisation::LookupText(game.localisation, key);
}

// A width x height sprite, transparent, with the text centred on it in white.
void MakeTextBox(core::Game& game, int sprite, std::int32_t width, std::int32_t height,
                 std::string_view text) {
    platform::Video& video = game.platform.video;
    platform::FreeSprite(video, sprite);
    if (!platform::CreateSprite(video, sprite, width, height, true)) return;
    const platform::Size box = platform::MeasureText(video, SmallFont, text);
    platform::DrawTextIntoSprite(video, sprite, SmallFont, width / 2 - box.width / 2,
                                 height / 2 - box.height / 2, text, platform::TextStyle{});
}

// A hint line: the text at the small labels' size, drawn no higher than `height` and no wider than
// `width` (a longer line is drawn smaller, whole).
void MakeHintLine(core::Game& game, int sprite, std::string_view text, std::int32_t width,
                  std::int32_t height) {
    platform::Video& video = game.platform.video;
    platform::FreeSprite(video, sprite);
    const platform::Size box = platform::MeasureText(video, SmallFont, text);
    if (box.width == 0 || box.height == 0 ||
        !platform::CreateSprite(video, sprite, box.width, box.height, true)) {
        return;
    }
    platform::DrawTextIntoSprite(video, sprite, SmallFont, 0, 0, text, platform::TextStyle{});
    std::int32_t drawnHeight = std::min(height, box.height);
    std::int32_t drawnWidth = box.width * drawnHeight / box.height;
    if (drawnWidth > width) {
        drawnWidth = width;
        drawnHeight = box.height * width / box.width;
    }
    platform::ZoomSprite(video, sprite, drawnWidth, drawnHeight);
}

// The small picture of a plane: its first frame at the round's size, drawn into a sprite of its own and
// shown half a unit high. The frame made while the sheet loaded is taken when there is one; otherwise it
// is drawn from the sheet, which keeps the frame it showed.
void MakePlaneBadge(core::Game& game, int badge, int plane, bool rightPlayer) {
    platform::Video& video = game.platform.video;
    platform::FreeSprite(video, badge);
    const int sheet = presentation::PlaneSprite(plane, rightPlayer);
    const std::int32_t small = game.display.layout.ArenaUnit / 2;
    platform::Picture& made =
        game.display.planeFirstFrames[presentation::PlaneFrameIndex(plane, rightPlayer)];
    platform::Picture frame = std::move(made);
    made = platform::Picture{};
    if (frame.width == platform::SpriteWidth(video, sheet) &&
        frame.height == platform::SpriteHeight(video, sheet) && frame.width > 0 && frame.height > 0) {
        platform::PreparedSprite prepared;
        const std::int32_t width = frame.width, height = frame.height;
        if (platform::PreparePicture(std::move(frame), platform::SpriteAlpha, prepared) &&
            platform::LoadPreparedSprite(video, badge, prepared)) {
            platform::ZoomSprite(video, badge, width * small / height, small);
            return;
        }
    }
    const platform::Rect shown = platform::SpriteShownRect(video, sheet);
    platform::ShowSpriteFrame(video, sheet, 0, 0);
    const std::int32_t width = platform::SpriteWidth(video, sheet);
    const std::int32_t height = platform::SpriteHeight(video, sheet);
    if (width > 0 && height > 0 && platform::CreateSprite(video, badge, width, height, true)) {
        platform::DrawSpriteIntoSprite(video, badge, sheet, 0, 0, false);
        platform::ZoomSprite(video, badge, width * small / height, small);
    }
    platform::ShowSpriteFrame(video, sheet, shown.x, shown.y);
}

int PlaneBadge(int plane, bool rightPlayer) {
    return FirstPlaneBadgeSprite + 2 * (plane - 1) + (rightPlayer ? 1 : 0);
}

void DrawPilotScreenExtras(core::Game& game, bool rightPlayer) {
    platform::Video& video = game.platform.video;
    const LayoutMetrics& layout = game.display.layout;
    // Each card's plane at the portrait's lower outer corner, inside the card.
    for (std::size_t row = 0; row < presentation::PilotGridRows; ++row) {
        for (std::size_t column = 0; column < presentation::PilotGridColumns; ++column) {
            const presentation::PilotCell& cell = layout.PilotGrid[column][row];
            const int badge = PlaneBadge(cell.pilotNumber, rightPlayer);
            const std::int32_t width = platform::SpriteWidth(video, badge);
            const std::int32_t height = platform::SpriteHeight(video, badge);
            const std::int32_t x =
                rightPlayer ? cell.frameX + layout.PilotBoxWidth / 16
                            : cell.frameX + layout.PilotBoxWidth - layout.PilotBoxWidth / 16 - width;
            platform::DrawSpriteTransparent(video, badge, x, cell.portraitY + layout.ArenaUnit - height / 2);
        }
    }
    // A side the computer flies does not answer to its keys or pad in the round: no line names them.
    if (IsComputerSide(game, rightPlayer ? RightSide : LeftSide)) return;
    // The side's pad is read only when it is there: the left with one pad or more, the right with two.
    const std::int32_t pads = game.display.padCount;
    const bool withPad = rightPlayer ? pads == 2 : pads >= 1;
    const int hint = rightPlayer ? (withPad ? RightKeysAndPadHintSprite : RightKeysHintSprite)
                                 : (withPad ? LeftKeysAndPadHintSprite : LeftKeysHintSprite);
    const HintStrip strip = PilotHintStrip(layout);
    const std::int32_t width = platform::SpriteWidth(video, hint);
    const std::int32_t height = platform::SpriteHeight(video, hint);
    platform::DrawSpriteTransparent(video, hint, layout.ScreenWidth / 2 - width / 2,
                                    strip.top + (strip.height - height) / 2);
}

void DrawDebriefingExtras(core::Game& game) {
    platform::Video& video = game.platform.video;
    const LayoutMetrics& l = game.display.layout;
    const int result = game.round.roundResult;
    if (result == 0) {
        // Where each medal would stand, centred under the pilot, level with the medal row's caption.
        const std::int32_t width = platform::SpriteWidth(video, NoHitsSprite);
        for (const presentation::Point& medal : {l.DebriefLeftMedal, l.DebriefRightMedal}) {
            platform::DrawSpriteTransparent(video, NoHitsSprite, medal.x + l.ArenaUnit / 2 - width / 2,
                                            l.DebriefWinnerLabel.y);
        }
    } else if (result == 3) {
        // Both medals stand: the draw is named under the caption of the medal row.
        const std::int32_t width = platform::SpriteWidth(video, DebriefDrawSprite);
        platform::DrawSpriteTransparent(video, DebriefDrawSprite, l.ScreenWidth / 2 - width / 2,
                                        l.DebriefWinnerLabel.y + l.ButtonHeight / 2);
    }
}

void DrawMatchOverExtras(core::Game& game) {
    platform::Video& video = game.platform.video;
    const LayoutMetrics& l = game.display.layout;
    const int winner = MatchWinner(game);
    const std::int32_t centreX = l.ScreenWidth / 2;
    if (winner >= 0) {
        const int portrait = winner == 0 ? game.world.left.portraitSprite : game.world.right.portraitSprite;
        platform::DrawSpriteTransparent(video, portrait, centreX - l.ArenaUnit / 2,
                                        l.MatchPanel.y + l.ButtonHeight);
        platform::DrawSpriteTransparent(video, WinnerBannerSprite, centreX - l.ButtonWidth / 2,
                                        l.MatchPanel.y + l.ButtonHeight + l.ArenaUnit);
    } else {
        platform::DrawSpriteTransparent(video, DrawBannerSprite, centreX - l.ButtonWidth / 2,
                                        l.MatchPanel.y + l.ButtonHeight + l.ArenaUnit / 2);
    }
    const bool rematch = game.round.matchOverChoice == MatchOverRematchChoice;
    if (rematch)
        platform::DrawSpriteOpaque(video, MatchMenuNormalSprite, l.MatchMenuButton.x, l.MatchMenuButton.y);
    const ButtonPlace place = RematchPlace(game);
    platform::DrawSpriteOpaque(video, rematch ? RematchHighlightedSprite : RematchSprite, place.x, place.y);
}

}  // namespace

HintStrip PilotHintStrip(const presentation::LayoutMetrics& layout) {
    const presentation::PilotCell& lowest = layout.PilotGrid[0][presentation::PilotGridRows - 1];
    const std::int32_t top = lowest.frameY + layout.PilotBoxHeight;
    const std::int32_t width = layout.PilotBoxWidth * 5 + layout.ButtonHeight * 2;
    return {top, layout.SelectBackButton.y - top, width};
}

std::string KeysHintText(const localisation::Localisation& texts, const settings::Preferences& prefs,
                         bool rightPlayer, bool withPad) {
    const auto text = [&](std::string_view key) { return localisation::LookupText(texts, key); };
    const std::string gap = "   \u00B7   ";  // a middle dot between the groups
    const settings::SideKeys& keys = prefs.keys[rightPlayer ? 1 : 0];
    const auto key = [&](int action) { return KeyCaption(texts, keys[static_cast<std::size_t>(action)]); };
    std::string line = text("tHintFLY") + " " + key(settings::UpAction) + " / " + key(settings::DownAction);
    line += gap + text("tHintFIRE") + " " + key(settings::FireAction);
    if (withPad) {
        const int fire = rightPlayer ? prefs.fireRight : prefs.fireLeft;
        const int select = rightPlayer ? prefs.buttonRight : prefs.buttonLeft;
        const std::string button = text("tHintBUTTON") + " ";
        // The first stick is "the stick" of the hint; the others are named.
        const int stick = rightPlayer ? prefs.padRight : prefs.padLeft;
        const std::string steering = stick == 1   ? text("tControlsRIGHTSTICK")
                                     : stick == 2 ? text("tControlsDPAD")
                                                  : text("tHintSTICK");
        line += gap + text("tHintPAD") + ":  " + text("tHintFLY") + " " + steering + gap + text("tHintFIRE") +
                " " + button + std::to_string(fire) + gap + text("tHintSELECT") + " " + button +
                std::to_string(select);
    }
    return line;
}

int MatchWinner(const core::Game& game) {
    const std::int32_t left = game.world.left.roundsWon;
    const std::int32_t right = game.world.right.roundsWon;
    return left > right ? 0 : (right > left ? 1 : -1);
}

ButtonPlace RematchPlace(const core::Game& game) {
    const LayoutMetrics& l = game.display.layout;
    const std::int32_t width = l.ButtonWidth * 5 / 6;
    const std::int32_t height = l.ButtonHeight * 5 / 6;
    return {l.MatchMenuButton.x + l.ButtonWidth + l.ButtonGap / 2,
            l.MatchMenuButton.y + (l.ButtonHeight - height) / 2, width, height};
}

void StartRematch(core::Game& game) {
    game.round.roundNumber = 1;
    game.world.left.roundsWon = 0;
    game.world.right.roundsWon = 0;
    game.round.matchOverChoice = MatchOverMenuChoice;
    SelectBriefing(game, 1);
    game.loop.screenState = core::BriefingScreen;
}

void BuildScreenExtras(core::Game& game) {
    PrepareEffectSprites(game);
    const LayoutMetrics& l = game.display.layout;
    const ButtonPlace rematch = RematchPlace(game);
    const std::string rematchText = Text(game, "tMatchOverREMATCH");
    presentation::MakeLabelSprite(game, RematchSprite, RedButton, presentation::ButtonFont, rematchText,
                                  {rematch.width, rematch.height});
    presentation::MakeLabelSprite(game, RematchHighlightedSprite, GreenButton, presentation::ButtonFont,
                                  rematchText, {rematch.width, rematch.height});
    presentation::MakeLabelSprite(game, MatchMenuNormalSprite, RedButton, presentation::ButtonFont,
                                  Text(game, "tMatchOverMENU"), {l.ButtonWidth, l.ButtonHeight});
    presentation::MakeLabelSprite(game, WinnerBannerSprite, WinnerRibbonSprite, presentation::ButtonFont,
                                  Text(game, "tMatchOverWINNER"), {l.ButtonWidth, l.ButtonHeight});
    presentation::MakeLabelSprite(game, DrawBannerSprite, WinnerRibbonSprite, presentation::ButtonFont,
                                  Text(game, "tMatchOverDRAW"), {l.ButtonWidth, l.ButtonHeight});
    MakeTextBox(game, NoHitsSprite, l.ArenaUnit * 2, l.ButtonHeight / 2, Text(game, "tDebriefingNOHITS"));
    MakeTextBox(game, DebriefDrawSprite, l.ButtonWidth, l.ButtonHeight / 2, Text(game, "tDebriefingDRAW"));

    BuildKeyHints(game);
    for (int plane = 1; plane <= presentation::PlaneCount; ++plane) {
        for (const bool right : {false, true}) {
            MakePlaneBadge(game, PlaneBadge(plane, right), plane, right);
        }
    }
}

void BuildKeyHints(core::Game& game) {
    const LayoutMetrics& l = game.display.layout;
    const HintStrip strip = PilotHintStrip(l);
    const std::int32_t height = strip.height * 4 / 5;
    const std::array<std::pair<int, bool>, 4> hints = {{{LeftKeysHintSprite, false},
                                                        {LeftKeysAndPadHintSprite, false},
                                                        {RightKeysHintSprite, true},
                                                        {RightKeysAndPadHintSprite, true}}};
    for (std::size_t i = 0; i < hints.size(); ++i) {
        MakeHintLine(game, hints[i].first,
                     KeysHintText(game.localisation, game.preferences, hints[i].second, i % 2 == 1),
                     strip.width, height);
    }
}

void DrawScreenExtras(core::Game& game, int state) {
    switch (state) {
        case core::PilotSelectLeft:
        case core::PilotSelectRight:
            DrawPilotScreenExtras(game, state == core::PilotSelectRight);
            break;
        case core::DebriefingScreen:
            DrawDebriefingExtras(game);
            break;
        case core::MatchOverScreen:
            DrawMatchOverExtras(game);
            break;
        default:
            break;
    }
}

}  // namespace duel
