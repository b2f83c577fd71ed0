// The additions to the pilot screens, the debriefing and the match result: their sprites and drawing.
#include "duel/screen_extras.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "duel/debriefing.h"
#include "duel/match_setup.h"
#include "duel/pilot_choice.h"
#include "duel/round.h"
#include "duel/round_effects.h"
#include "presentation/catalogue.h"
#include "presentation/formatted_text.h"
#include "presentation/labels.h"
#include "settings/controls_screen.h"
#include "settings/key_names.h"

namespace duel {

namespace {

using presentation::LayoutMetrics;

// Backgrounds of the button labels: red for a button at rest, green for the chosen one.
constexpr int RedButton = 60;
constexpr int GreenButton = 59;
// Measuring and drawing must use the same font, or the sizes worked out from the measurement no
// longer fit the text.
constexpr presentation::FontId SmallFont = 4;

// A key the language lacks gives an empty string, so a missing text leads to an empty label and
// not to an error.
std::string Text(const localisation::Localisation& localisation, std::string_view key) {
    return localisation::LookupText(localisation, key);
}

// A width x height sprite, transparent, with the text centred on it in white.
void MakeTextBox(platform::Video& video, int sprite, std::int32_t width, std::int32_t height,
                 std::string_view text) {
    // The number is freed first because the labels are built again when the language or layout
    // changes. If the new sprite cannot be made, the number stays empty.
    platform::FreeSprite(video, sprite);
    if (!platform::CreateSprite(video, sprite, width, height, true)) return;
    const platform::Size box = platform::MeasureText(video, SmallFont, text);
    // Half the text's size is taken from half the box's: in a box 200 wide, a text 60 wide starts
    // at 100 - 30 = 70.
    platform::DrawTextIntoSprite(video, sprite, SmallFont, width / 2 - box.width / 2,
                                 height / 2 - box.height / 2, text, platform::TextStyle{});
}

// A hint line: the text at the small labels' size, drawn no higher than `height` and no wider than
// `width` (a longer line is drawn smaller, whole).
void MakeHintLine(platform::Video& video, int sprite, std::string_view text, std::int32_t width,
                  std::int32_t height) {
    // Freeing comes before the early return, so a line that has become empty does not leave its
    // old text behind.
    platform::FreeSprite(video, sprite);
    const platform::Size box = platform::MeasureText(video, SmallFont, text);
    // Besides having nothing to draw, a zero size would divide by zero in the scaling below.
    if (box.width == 0 || box.height == 0 ||
        !platform::CreateSprite(video, sprite, box.width, box.height, true)) {
        return;
    }
    platform::DrawTextIntoSprite(video, sprite, SmallFont, 0, 0, text, platform::TextStyle{});
    // The smaller height is taken, so a text is never enlarged. A text of 400 x 20 with a limit of
    // 18 is drawn 400 * 18 / 20 = 360 wide.
    std::int32_t drawnHeight = std::min(height, box.height);
    std::int32_t drawnWidth = box.width * drawnHeight / box.height;
    // The width limit wins over the height. With 300 allowed, the same 400 x 20 text becomes 300 x
    // 15, worked out from the measured size so that the first rounding is not carried along.
    if (drawnWidth > width) {
        drawnWidth = width;
        drawnHeight = box.height * width / box.width;
    }
    // The text is drawn at its full size first and the whole sprite is scaled afterwards, which
    // keeps the line complete at any width.
    platform::ZoomSprite(video, sprite, drawnWidth, drawnHeight);
}

// The small picture of a plane: its first frame at the round's size, drawn into a sprite of its own and
// shown half a unit high. The frame made while the sheet loaded is taken when there is one; otherwise it
// is drawn from the sheet, which keeps the frame it showed.
void MakePlaneBadge(platform::Video& video, presentation::Display& display, int badge, int plane,
                    bool rightPlayer) {
    platform::FreeSprite(video, badge);
    const int sheet = presentation::PlaneSprite(plane, rightPlayer);
    const std::int32_t small = display.layout.ArenaUnit / 2;
    // The kept frame is used up here: it is moved out and an empty picture put in its place. A
    // later build with the same display finds no frame, unless one was stored again, and goes on
    // to draw from the sheet.
    platform::Picture& made = display.planeFirstFrames[presentation::PlaneFrameIndex(plane, rightPlayer)];
    platform::Picture frame = std::move(made);
    made = platform::Picture{};
    // A frame whose size differs from the sheet's current drawn size does not belong to this
    // layout and is passed over. The height must also be above zero, because it divides below.
    if (frame.width == platform::SpriteWidth(video, sheet) &&
        frame.height == platform::SpriteHeight(video, sheet) && frame.width > 0 && frame.height > 0) {
        platform::PreparedSprite prepared;
        // The size is copied out before the picture is moved into the preparation, after which
        // `frame` can no longer be relied on.
        const std::int32_t width = frame.width, height = frame.height;
        // Should either step fail, control falls through to the sheet below, so the badge still
        // gets its second chance.
        if (platform::PreparePicture(std::move(frame), platform::SpriteAlpha, prepared) &&
            platform::LoadPreparedSprite(video, badge, prepared)) {
            // The height is fixed and the width follows the frame's ratio: 120 x 80 with `small`
            // at 40 gives 60 x 40.
            platform::ZoomSprite(video, badge, width * small / height, small);
            return;
        }
    }
    // The sheet is shared with the screens that draw the plane, so the part it shows is noted
    // before frame 0 is selected.
    const platform::Rect shown = platform::SpriteShownRect(video, sheet);
    platform::ShowSpriteFrame(video, sheet, 0, 0);
    // The size is asked for after frame 0 is shown, so that it is that frame's size.
    const std::int32_t width = platform::SpriteWidth(video, sheet);
    const std::int32_t height = platform::SpriteHeight(video, sheet);
    if (width > 0 && height > 0 && platform::CreateSprite(video, badge, width, height, true)) {
        platform::DrawSpriteIntoSprite(video, badge, sheet, 0, 0, false);
        platform::ZoomSprite(video, badge, width * small / height, small);
    }
    // This stands outside the condition above, so the sheet gets its frame back even when no badge
    // could be made.
    platform::ShowSpriteFrame(video, sheet, shown.x, shown.y);
}

// Planes count from 1 and take two numbers each, left before right: plane 1 on the left is 330,
// plane 3 on the right is 330 + 4 + 1 = 335.
int PlaneBadge(int plane, bool rightPlayer) {
    return FirstPlaneBadgeSprite + 2 * (plane - 1) + (rightPlayer ? 1 : 0);
}

}  // namespace

// The badges and hint lines must have been built for this same layout; here they are just chosen
// and placed.
void DrawPilotScreenExtras(platform::Video& video, const LayoutMetrics& layout,
                           const simulation::RoundSimulation& sim, std::int32_t padCount, bool rightPlayer) {
    // Each card's plane at the portrait's lower outer corner, inside the card.
    for (std::size_t row = 0; row < presentation::PilotGridRows; ++row) {
        // The grid is indexed by column first, then row.
        for (std::size_t column = 0; column < presentation::PilotGridColumns; ++column) {
            const presentation::PilotCell& cell = layout.PilotGrid[column][row];
            // The pilot's number serves as the plane's number, so the two must keep the same
            // order.
            const int badge = PlaneBadge(cell.pilotNumber, rightPlayer);
            const std::int32_t width = platform::SpriteWidth(video, badge);
            const std::int32_t height = platform::SpriteHeight(video, badge);
            // The badge keeps a sixteenth of the card's width from its edge. On a card 160 wide, a
            // badge 60 wide starts 10 in for the right player and 160 - 10 - 60 = 90 in for the
            // left.
            const std::int32_t x =
                rightPlayer ? cell.frameX + layout.PilotBoxWidth / 16
                            : cell.frameX + layout.PilotBoxWidth - layout.PilotBoxWidth / 16 - width;
            // The badge's middle lies on the portrait's lower edge, one `ArenaUnit` below its top,
            // so half of it overlaps the portrait.
            platform::DrawSpriteTransparent(video, badge, x, cell.portraitY + layout.ArenaUnit - height / 2);
        }
    }
    // A side the computer flies does not answer to its keys or pad in the round: no line names them.
    if (IsComputerSide(sim, rightPlayer ? RightSide : LeftSide)) return;
    // The side's pad is read only when it is there: the left with one pad or more, the right with two.
    const std::int32_t pads = padCount;
    const bool withPad = rightPlayer ? pads == 2 : pads >= 1;
    // All four lines exist beforehand, so a pad plugged in or pulled out changes the choice here
    // without any sprite being rebuilt.
    const int hint = rightPlayer ? (withPad ? RightKeysAndPadHintSprite : RightKeysHintSprite)
                                 : (withPad ? LeftKeysAndPadHintSprite : LeftKeysHintSprite);
    // This is the strip the lines were sized for, so the centred line fits between the cards and
    // BACK.
    const HintStrip strip = PilotHintStrip(layout);
    const std::int32_t width = platform::SpriteWidth(video, hint);
    const std::int32_t height = platform::SpriteHeight(video, hint);
    platform::DrawSpriteTransparent(video, hint, layout.ScreenWidth / 2 - width / 2,
                                    strip.top + (strip.height - height) / 2);
}

// Results 0 and 3 are the ones without a single winner; for any other value nothing is added.
void DrawDebriefingExtras(platform::Video& video, const LayoutMetrics& l, const RoundState& round) {
    const int result = round.roundResult;
    if (result == 0) {
        // Where each medal would stand, centred under the pilot, level with the medal row's caption.
        const std::int32_t width = platform::SpriteWidth(video, NoHitsSprite);
        // The medal's place is one `ArenaUnit` wide and the caption is centred on it. With a unit
        // of 100, a medal at 300 and a caption 200 wide, the caption starts at 300 + 50 - 100 =
        // 250.
        for (const presentation::Point& medal : {l.DebriefLeftMedal, l.DebriefRightMedal}) {
            platform::DrawSpriteTransparent(video, NoHitsSprite, medal.x + l.ArenaUnit / 2 - width / 2,
                                            l.DebriefWinnerLabel.y);
        }
    } else if (result == 3) {
        // Both medals stand: the draw is named where the medal row's caption stands for a winner.
        const std::int32_t width = platform::SpriteWidth(video, DebriefDrawSprite);
        platform::DrawSpriteTransparent(video, DebriefDrawSprite, l.ScreenWidth / 2 - width / 2,
                                        l.DebriefWinnerLabel.y);
    }
}

// `BuildWinnerBanner` must have run for this match's result, or the banner shows an earlier
// caption.
void DrawMatchOverExtras(platform::Video& video, const LayoutMetrics& l, const RoundState& round,
                         const simulation::RoundWorld& world) {
    const int winner = MatchWinner(world);
    const std::int32_t centreX = l.ScreenWidth / 2;
    const std::int32_t bannerX = centreX - BannerSize(l).width / 2;
    if (winner >= 0) {
        // The winner comes from the same function as the banner's caption, so portrait and name
        // cannot disagree.
        const int portrait = winner == 0 ? world.left.portraitSprite : world.right.portraitSprite;
        platform::DrawSpriteTransparent(video, portrait, centreX - l.ArenaUnit / 2,
                                        l.MatchPanel.y + l.ButtonHeight);
        // The portrait takes up one `ArenaUnit`, and the banner begins right below it.
        platform::DrawSpriteTransparent(video, WinnerBannerSprite, bannerX,
                                        l.MatchPanel.y + l.ButtonHeight + l.ArenaUnit);
    } else {
        // A draw has no portrait, so the banner moves up by half a unit into the space left free.
        platform::DrawSpriteTransparent(video, DrawBannerSprite, bannerX,
                                        l.MatchPanel.y + l.ButtonHeight + l.ArenaUnit / 2);
    }
    // The screen itself has already drawn MENU as chosen. When REMATCH is chosen instead, the
    // normal MENU picture is laid over it, opaque, so that two buttons never look chosen at once.
    const bool rematch = round.matchOverChoice == MatchOverRematchChoice;
    if (rematch)
        platform::DrawSpriteOpaque(video, MatchMenuNormalSprite, l.MatchMenuButton.x, l.MatchMenuButton.y);
    const ButtonPlace place = RematchPlace(l);
    // The sprite was built at the size `RematchPlace` gives, so its position alone is needed here.
    platform::DrawSpriteOpaque(video, rematch ? RematchHighlightedSprite : RematchSprite, place.x, place.y);
}

// Multiplying before dividing keeps the precision: a strip of 30 gives 27, whereas 9 / 10 on its
// own would be 0.
std::int32_t HintLineHeight(const HintStrip& strip) {
    return strip.height * 9 / 10;
}

HintStrip PilotHintStrip(const presentation::LayoutMetrics& layout) {
    // The first column's last card stands for the whole lower row, whose cards are taken to end at
    // the same height.
    const presentation::PilotCell& lowest = layout.PilotGrid[0][presentation::PilotGridRows - 1];
    const std::int32_t top = lowest.frameY + layout.PilotBoxHeight;
    const std::int32_t width = layout.PilotBoxWidth * 5 + layout.ButtonHeight * 2;
    // The strip reaches from the cards' lower edge to BACK's upper edge: with those at 570 and 600
    // it is 30 high. The width is that of five cards and two button heights.
    return {top, layout.SelectBackButton.y - top, width};
}

std::string KeysHintText(const localisation::Localisation& texts, const settings::Preferences& prefs,
                         bool rightPlayer, bool withPad) {
    const auto text = [&](std::string_view key) { return localisation::LookupText(texts, key); };
    const std::string gap = "  \u00B7  ";  // a middle dot between the groups
    // Index 0 holds the left side's bindings and index 1 the right's.
    const settings::SideKeys& keys = prefs.keys[rightPlayer ? 1 : 0];
    // The caption is looked up from the current binding at each call, so a line built earlier goes
    // stale once a key is bound anew; `BuildKeyHints` renews it.
    const auto key = [&](int action) {
        return settings::KeyCaption(texts, keys[static_cast<std::size_t>(action)]);
    };
    std::string line = text("tHintFLY") + " " + key(settings::UpAction) + " / " + key(settings::DownAction);
    line += gap + text("tHintFIRE") + " " + key(settings::FireAction);
    if (withPad) {
        // Button numbers are printed as the preferences hold them, with no offset.
        const int fire = rightPlayer ? prefs.fireRight : prefs.fireLeft;
        const int select = rightPlayer ? prefs.buttonRight : prefs.buttonLeft;
        // The first stick is "the stick" of the hint; the others are named.
        const int stick = rightPlayer ? prefs.padRight : prefs.padLeft;
        // Values other than 1 and 2 fall to the plain stick, so an unexpected setting still gives
        // a readable line.
        const std::string steering = stick == 1   ? text("tControlsRIGHTSTICK")
                                     : stick == 2 ? text("tControlsDPAD")
                                                  : text("tHintSTICK");
        // The pad's part says only what is not said before it, so the whole line stays readable at the
        // smallest window: "GAMEPAD: STICK · FIRE 2 · SELECT 1".
        line += gap + text("tHintPAD") + ": " + steering + gap + text("tHintFIRE") + " " +
                std::to_string(fire) + gap + text("tHintSELECT") + " " + std::to_string(select);
    }
    return line;
}

presentation::Size BannerSize(const LayoutMetrics& layout) {
    // The multiplication comes first to limit rounding: a button 207 wide gives 207 * 640 / 414 =
    // 320.
    return {layout.ButtonWidth * RibbonPictureWidth / ButtonPictureWidth, layout.ButtonHeight};
}

std::string PilotName(const localisation::Localisation& texts, int pilot) {
    // The range is checked before the key is put together, so no text is looked up for a pilot
    // that does not exist.
    if (pilot < 1 || pilot > presentation::PlaneCount) return {};
    return localisation::LookupText(texts, "tPilotNAME" + std::to_string(pilot));
}

std::string WinnerBannerText(const localisation::Localisation& texts, const simulation::RoundWorld& world) {
    const int winner = MatchWinner(world);
    // -1 must be caught here, because the choice of player below would take it for the right side.
    if (winner < 0) return {};
    const simulation::Player& player = winner == 0 ? world.left : world.right;
    // The note's first place is filled with the call sign and its second with the side; a
    // translation has to follow that numbering.
    return settings::FillNote(Text(texts, "tMatchOverWINSIDE"), PilotName(texts, player.pilot),
                              Text(texts, winner == 0 ? "tMatchOverLEFT" : "tMatchOverRIGHT"));
}

void BuildWinnerBanner(platform::Video& video, const localisation::Localisation& localisation,
                       const LayoutMetrics& layout, const simulation::RoundWorld& world) {
    // For a drawn match the caption is empty, which does not show, as `DrawMatchOverExtras` then
    // uses the separate draw banner.
    presentation::MakeLabelSprite(video, WinnerBannerSprite, WinnerRibbonSprite, presentation::ButtonFont,
                                  WinnerBannerText(localisation, world), BannerSize(layout),
                                  BannerTextColour);
}

int MatchWinner(const simulation::RoundWorld& world) {
    const std::int32_t left = world.left.roundsWon;
    const std::int32_t right = world.right.roundsWon;
    // Equal counts mean a draw, 0 to 0 included: 3 to 2 gives 0, 2 to 3 gives 1 and 2 to 2 gives
    // -1.
    return left > right ? 0 : (right > left ? 1 : -1);
}

// Both the building and the drawing of the button use this one calculation, so size and place stay
// matched. A MENU button of 240 x 60 gives 200 x 50, set 5 lower so that the two share a middle
// line.
ButtonPlace RematchPlace(const LayoutMetrics& l) {
    const std::int32_t width = l.ButtonWidth * 5 / 6;
    const std::int32_t height = l.ButtonHeight * 5 / 6;
    return {l.MatchMenuButton.x + l.ButtonWidth + l.ButtonGap / 2,
            l.MatchMenuButton.y + (l.ButtonHeight - height) / 2, width, height};
}

void StartRematch(RoundState& round, simulation::RoundSimulation& sim, platform::System& system) {
    round.roundNumber = 1;
    // A newly drawn seed keeps the rematch from repeating the match before it.
    simulation::StartMatch(sim, DrawMatchSeed(system));
    // The choice goes back to MENU, so the next match result opens on its default.
    round.matchOverChoice = MatchOverMenuChoice;
    SelectBriefing(round, 1);
}

// The planes' sheets must be loaded first, since the badges are made from them. The winner's
// banner is left out because its caption needs a match result.
void BuildScreenExtras(platform::Video& video, const localisation::Localisation& localisation,
                       presentation::Display& display, const settings::Preferences& preferences) {
    const LayoutMetrics& l = display.layout;
    // The ribbon behind the draw banner has a number from the effects' range, so the effects'
    // sprites are prepared before that label is made.
    PrepareEffectSprites(video, l);
    const ButtonPlace rematch = RematchPlace(l);
    const std::string rematchText = Text(localisation, "tMatchOverREMATCH");
    // The two states are built at one size, so drawing one in place of the other covers it
    // exactly.
    presentation::MakeLabelSprite(video, RematchSprite, RedButton, presentation::ButtonFont, rematchText,
                                  {rematch.width, rematch.height});
    presentation::MakeLabelSprite(video, RematchHighlightedSprite, GreenButton, presentation::ButtonFont,
                                  rematchText, {rematch.width, rematch.height});
    presentation::MakeLabelSprite(video, MatchMenuNormalSprite, RedButton, presentation::ButtonFont,
                                  Text(localisation, "tMatchOverMENU"), {l.ButtonWidth, l.ButtonHeight});
    // This caption names no pilot and can therefore be built ahead, unlike the winner's.
    presentation::MakeLabelSprite(video, DrawBannerSprite, WinnerRibbonSprite, presentation::ButtonFont,
                                  Text(localisation, "tMatchOverDRAW"), BannerSize(l), BannerTextColour);
    MakeTextBox(video, NoHitsSprite, l.ArenaUnit * 2, l.ButtonHeight / 2,
                Text(localisation, "tDebriefingNOHITS"));
    MakeTextBox(video, DebriefDrawSprite, l.ButtonWidth, l.ButtonHeight / 2,
                Text(localisation, "tDebriefingDRAW"));

    BuildKeyHints(video, l, localisation, preferences);
    // Planes are counted from 1 up to and including `PlaneCount`, as `PlaneBadge` expects.
    for (int plane = 1; plane <= presentation::PlaneCount; ++plane) {
        for (const bool right : {false, true}) {
            MakePlaneBadge(video, display, PlaneBadge(plane, right), plane, right);
        }
    }
}

void BuildKeyHints(platform::Video& video, const LayoutMetrics& l,
                   const localisation::Localisation& localisation, const settings::Preferences& preferences) {
    const HintStrip strip = PilotHintStrip(l);
    const std::int32_t height = HintLineHeight(strip);
    // The order matters: each side's plain line comes first and its pad line second, because the
    // loop tells them apart by odd and even index.
    const std::array<std::pair<int, bool>, 4> hints = {{{LeftKeysHintSprite, false},
                                                        {LeftKeysAndPadHintSprite, false},
                                                        {RightKeysHintSprite, true},
                                                        {RightKeysAndPadHintSprite, true}}};
    for (std::size_t i = 0; i < hints.size(); ++i) {
        // Index 1 and 3 ask for the pad's part. All four lines share the strip's limits, but each
        // is scaled by itself, so a long line may come out smaller than its neighbour.
        MakeHintLine(video, hints[i].first,
                     KeysHintText(localisation, preferences, hints[i].second, i % 2 == 1), strip.width,
                     height);
    }
}

}  // namespace duel
