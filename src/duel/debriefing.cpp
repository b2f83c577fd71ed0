// The briefing, the debriefing and the match result: their labels, the round's selection and the medals.
#include "duel/debriefing.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "presentation/formatted_text.h"
#include "presentation/labels.h"

namespace duel {

namespace {

using presentation::LabelEntry;
using presentation::LayoutMetrics;
using presentation::Point;

constexpr int MenuBackground = 49;
constexpr int BriefingPanelSprite = 87;
constexpr int ResultPanelSprite = 127;
constexpr int PlateBase = 75;
constexpr int RedButton = 60;
constexpr int GreenButton = 59;
constexpr presentation::FontId BoxFont = 4;

constexpr std::array<LabelEntry, 2> Briefing = {{
    {BriefingTitleSprite, "tBriefingTITLE", {}, presentation::PlateFont, PlateBase},
    {BriefingStartSprite, "tBriefingSTART", {}, presentation::ButtonFont, GreenButton},
}};

// NEXT and QUIT each appear twice with the same text key, once on either button base, so a button
// can change its look by changing its sprite number.
constexpr std::array<LabelEntry, 5> Debriefing = {{
    {DebriefTitleSprite, "tDebriefingTITLE", {}, presentation::PlateFont, PlateBase},
    {180, "tDebriefingNEXT", {}, presentation::ButtonFont, RedButton},
    {181, "tDebriefingNEXT", {}, presentation::ButtonFont, GreenButton},
    {182, "tDebriefingQUIT", {}, presentation::ButtonFont, RedButton},
    {183, "tDebriefingQUIT", {}, presentation::ButtonFont, GreenButton},
}};

constexpr std::array<LabelEntry, 2> MatchOver = {{
    {MatchOverTitleSprite, "tMatchOverTITLE", {}, presentation::PlateFont, PlateBase},
    {MatchOverMenuSprite, "tMatchOverMENU", {}, presentation::ButtonFont, GreenButton},
}};

std::string Text(const localisation::Localisation& localisation, std::string_view key) {
    return localisation::LookupText(localisation, key);
}

// `text` with every "#" replaced by the round number.
std::string WithRoundNumber(std::string text, int round) {
    const std::string number = std::to_string(round);
    // The search goes on behind the inserted number. With round 12, "#/#" becomes "12/#", the
    // search resumes at position 2 and the result is "12/12".
    for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + number.size())) {
        text.replace(at, 1, number);
    }
    return text;
}

// A box label: a width x height sprite in the panel colour with the text centred on it in white.
void MakeBoxLabel(platform::Video& video, int sprite, std::int32_t width, std::int32_t height,
                  std::string_view text) {
    // Freeing the old sprite first lets a label be made again under the same number, as happens
    // with the hit counts. If the new sprite cannot be created or filled, the function returns
    // without drawing the text.
    platform::FreeSprite(video, sprite);
    if (!platform::CreateSprite(video, sprite, width, height, false)) return;
    if (!platform::FillSpriteBox(video, sprite, {0, 0, width, height}, presentation::PanelColour)) return;
    platform::TextStyle style;
    style.colour = presentation::TextColour;
    // The text brings its own background in the colour of the box, so it blends into the fill.
    style.transparentBackground = false;
    style.background = presentation::PanelColour;
    // Measured with the font it is drawn in, or the centring would be off. In a box 200 wide, a
    // text 90 wide starts at 100 - 45 = 55. A text 260 wide starts at -30 and sticks out equally
    // on both sides.
    const platform::Size box = platform::MeasureText(video, BoxFont, text);
    platform::DrawTextIntoSprite(video, sprite, BoxFont, width / 2 - box.width / 2,
                                 height / 2 - box.height / 2, text, style);
}

// A caption of the debriefing's middle column or of the match result: ButtonWidth x U / 2.
void MakeCaption(platform::Video& video, const LayoutMetrics& layout, int sprite, std::string_view text) {
    MakeBoxLabel(video, sprite, layout.ButtonWidth, layout.ButtonHeight / 2, text);
}

// A hit count is one arena unit wide, unlike the captions, which take the button's width.
void MakeHits(platform::Video& video, const LayoutMetrics& layout, int sprite, std::int32_t hits) {
    MakeBoxLabel(video, sprite, layout.ArenaUnit, layout.ButtonHeight / 2, std::to_string(hits));
}

// The medal grid's places, row by row from the top, left to right: the first `won` are shown.
void ShowMedals(presentation::MedalGrid& grid, std::int32_t won) {
    for (int row = 0; row < presentation::MedalGridRows; ++row) {
        for (int column = 0; column < presentation::MedalGridColumns; ++column) {
            auto& place = grid[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
            // The count drops at each place and may go below zero, which hides the rest. With two
            // wins, the places see 2, 1, 0, -1 and so on, so the first two are shown. Every place
            // is written, so an earlier match leaves nothing behind, and wins beyond the grid's
            // size are not shown.
            place.shown = won > 0 ? 1 : 0;
            --won;
        }
    }
}

// Draws just the places that ShowMedals marked, so ShowMatchResult has to run before the match
// result is drawn.
void DrawMedals(platform::Video& video, const presentation::MedalGrid& grid) {
    for (int row = 0; row < presentation::MedalGridRows; ++row) {
        for (int column = 0; column < presentation::MedalGridColumns; ++column) {
            const auto& place = grid[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
            if (place.shown) platform::DrawSpriteOpaque(video, SmallMedalSprite, place.x, place.y);
        }
    }
}

// A sprite of a screen at a point of the layout.
struct Placed {
    int sprite;
    Point at;
    bool transparent;
};

// The list order is the drawing order: later entries cover earlier ones, so panels stand before
// what lies on them.
void DrawPlaced(platform::Video& video, std::span<const Placed> draws) {
    for (const Placed& draw : draws) {
        if (draw.transparent) {
            platform::DrawSpriteTransparent(video, draw.sprite, draw.at.x, draw.at.y);
        } else {
            platform::DrawSpriteOpaque(video, draw.sprite, draw.at.x, draw.at.y);
        }
    }
}

}  // namespace

// The round label and the page are whatever SelectBriefing chose last. This function builds
// nothing, so the chosen page must have been built beforehand.
void DrawBriefing(platform::Video& video, const LayoutMetrics& l, const RoundState& round) {
    const std::array<Placed, 6> draws = {{
        {BriefingPanelSprite, l.BriefingPanel, true},
        {BriefingTitleSprite, l.BriefingPlate, true},
        {ColonelSprite, l.ColonelPortrait, false},
        {round.briefingRoundSprite, l.RoundLabel, false},
        {round.briefingPageSprite, l.BriefingText, false},
        {BriefingStartSprite, l.BriefingStartButton, false},
    }};
    // The background is drawn before the list, since it would otherwise cover the panel and
    // everything on it.
    platform::DrawSpriteOpaque(video, MenuBackground, 0, 0);
    DrawPlaced(video, draws);
}

// Needs PrepareDebriefing first, which makes the two hit counts and picks the round label. The
// caption and button labels must have been built too.
void DrawDebriefing(platform::Video& video, const LayoutMetrics& l, const RoundState& round,
                    const simulation::RoundWorld& world) {
    // Result 1 gives the left side the medal, 2 the right side, and 3 both. With any other value,
    // neither a medal nor the winner caption is drawn.
    const int result = round.roundResult;
    platform::DrawSpriteOpaque(video, MenuBackground, 0, 0);
    const std::array<Placed, 3> front = {{
        {ResultPanelSprite, l.DebriefPanel, true},
        {DebriefTitleSprite, l.DebriefPlate, true},
        {round.debriefRoundSprite, l.DebriefRoundLabel, false},
    }};
    DrawPlaced(video, front);
    // Result 3, a draw with hits, is a round for both sides.
    if (result == 1 || result == 3) {
        platform::DrawSpriteOpaque(video, RoundMedalSprite, l.DebriefLeftMedal.x, l.DebriefLeftMedal.y);
    }
    // A separate test and not an else, because result 3 has to pass both.
    if (result == 2 || result == 3) {
        platform::DrawSpriteOpaque(video, RoundMedalSprite, l.DebriefRightMedal.x, l.DebriefRightMedal.y);
    }
    platform::DrawSpriteOpaque(video, DebriefScoreCaptionSprite, l.DebriefScoreLabel.x,
                               l.DebriefScoreLabel.y);
    // A round without hits has no winner, and a draw is named in the caption's place (screen_extras).
    if (result == 1 || result == 2) {
        platform::DrawSpriteOpaque(video, DebriefWinnerCaptionSprite, l.DebriefWinnerLabel.x,
                                   l.DebriefWinnerLabel.y);
    }
    // The portraits come from the world, where the round's set-up put them, so the world must
    // still hold this round's players.
    const std::array<Placed, 4> rest = {{
        {LeftHitsSprite, l.DebriefLeftScore, false},
        {RightHitsSprite, l.DebriefRightScore, false},
        {world.left.portraitSprite, l.DebriefLeftPortrait, true},
        {world.right.portraitSprite, l.DebriefRightPortrait, true},
    }};
    DrawPlaced(video, rest);
    // Each slot carries its own sprite number, so the button look shown here is the one the layout
    // holds at this moment.
    for (const presentation::ButtonSlot& slot : l.DebriefSlots) {
        platform::DrawSpriteTransparent(video, slot.sprite, slot.x, slot.y);
    }
}

void DrawMatchOver(platform::Video& video, const LayoutMetrics& l, const simulation::RoundWorld& world) {
    const std::array<Placed, 5> draws = {{
        {ResultPanelSprite, l.MatchPanel, true},
        {MatchOverTitleSprite, l.MatchPlate, true},
        {MatchOverWinsSprite, l.MatchWinsLabel, false},
        {world.left.portraitSprite, l.MatchLeftPortrait, true},
        {world.right.portraitSprite, l.MatchRightPortrait, true},
    }};
    platform::DrawSpriteOpaque(video, MenuBackground, 0, 0);
    DrawPlaced(video, draws);
    // The medals go on after the panel, which would hide them otherwise. Their shown flags are
    // kept in the layout's grids, next to their places.
    DrawMedals(video, l.LeftMedalGrid);
    DrawMedals(video, l.RightMedalGrid);
    platform::DrawSpriteTransparent(video, MatchOverMenuSprite, l.MatchMenuButton.x, l.MatchMenuButton.y);
}

namespace {

void BuildBriefingTitleAndRounds(platform::Video& video, const localisation::Localisation& localisation,
                                 const LayoutMetrics& layout) {
    presentation::BuildLabels(video, localisation, layout, Briefing);
    // The round label is two and a half button heights wide: a height of 120 gives 300.
    const std::int32_t side = presentation::NearestInteger(layout.ButtonHeight * 2.5);
    const std::string label = Text(localisation, "tBriefingROUND");
    for (int round = 1; round <= BriefedRounds; ++round) {
        // WithRoundNumber works on its own copy, so the label keeps its "#" for the next pass.
        // Sprites are numbered from the base plus 1, the same offset that SelectBriefing uses.
        MakeBoxLabel(video, FirstBriefingRoundSprite + round, side, layout.ButtonHeight,
                     WithRoundNumber(label, round));
    }
}

// The round number picks both the text and the sprite: round 3 takes "tBriefingTEXT3" and goes to
// FirstBriefingPageSprite + 3. The number is used as given, so the caller clamps it, and the
// caller also records which page exists.
void MakeBriefingPage(platform::Video& video, const localisation::Localisation& localisation,
                      const LayoutMetrics& layout, int round) {
    const std::int32_t unit = layout.ButtonHeight;
    presentation::MakeFormattedPage(video, layout, FirstBriefingPageSprite + round, unit * 5, unit * 7,
                                    Text(localisation, "tBriefingTEXT" + std::to_string(round)));
}

// The steps of the round screens' labels: the briefing's title, START and round labels, the selected
// round's page, then the debriefing and the match result.
constexpr int RoundLabelSteps = 4;

void BuildRoundLabelStep(platform::Video& video, const localisation::Localisation& localisation,
                         const LayoutMetrics& layout, RoundState& round, int step) {
    // Steps run from 0 to RoundLabelSteps - 1, and the last branch takes step 3. A further step
    // needs its own branch here and a higher RoundLabelSteps.
    if (step == 0) {
        BuildBriefingTitleAndRounds(video, localisation, layout);
    } else if (step == 1) {
        // This step relies on SelectBriefing having set the page sprite, which
        // DeferRoundScreenLabels does when it starts the count.
        BuildSelectedBriefingPage(video, localisation, layout, round);
    } else if (step == 2) {
        BuildDebriefingLabels(video, localisation, layout);
    } else {
        BuildMatchOverLabels(video, localisation, layout);
    }
}

}  // namespace

// Makes the labels shared by the briefings, but no page. Pages are built one at a time by
// BuildBriefingPage.
void BuildBriefingLabels(platform::Video& video, const localisation::Localisation& localisation,
                         const LayoutMetrics& layout) {
    BuildBriefingTitleAndRounds(video, localisation, layout);
}

void BuildBriefingPage(platform::Video& video, const localisation::Localisation& localisation,
                       const LayoutMetrics& layout, RoundState& round, int number) {
    // Numbers outside the briefed rounds fall back to the nearest one, so 0 builds page 1.
    const int wanted = std::clamp(number, 1, BriefedRounds);
    // A page that is already there is kept as it is, even if the language or layout has changed
    // since. To force a new one, call FreeBriefingPage first, as BuildRoundScreenLabels does.
    if (round.briefingPageBuilt == wanted) return;
    // A page is 5 by 7 units, about 5 MB at 3840 x 2160: only one is kept.
    FreeBriefingPage(video, round);
    MakeBriefingPage(video, localisation, layout, wanted);
    // FreeBriefingPage finds the sprite to free through this number, so it must always name the
    // page in memory.
    round.briefingPageBuilt = wanted;
}

void BuildSelectedBriefingPage(platform::Video& video, const localisation::Localisation& localisation,
                               const LayoutMetrics& layout, RoundState& round) {
    // Turns the selected sprite number back into a round number: FirstBriefingPageSprite + 4 gives
    // 4. This is the reverse of SelectBriefing, so both must use the same base.
    BuildBriefingPage(video, localisation, layout, round, round.briefingPageSprite - FirstBriefingPageSprite);
}

void FreeBriefingPage(platform::Video& video, RoundState& round) {
    // Zero stands for no page, so calling this twice in a row frees only once.
    if (round.briefingPageBuilt == 0) return;
    platform::FreeSprite(video, FirstBriefingPageSprite + round.briefingPageBuilt);
    round.briefingPageBuilt = 0;
}

// The labels of all briefed rounds are made ahead, so PrepareDebriefing only has to pick one when
// a round ends.
void BuildDebriefingLabels(platform::Video& video, const localisation::Localisation& localisation,
                           const LayoutMetrics& layout) {
    presentation::BuildLabels(video, localisation, layout, Debriefing);
    const std::string label = Text(localisation, "tDebriefingROUND");
    for (int round = 1; round <= BriefedRounds; ++round) {
        MakeCaption(video, layout, FirstDebriefRoundSprite + round, WithRoundNumber(label, round));
    }
    MakeCaption(video, layout, DebriefScoreCaptionSprite, Text(localisation, "tDebriefingSCORE"));
    MakeCaption(video, layout, DebriefWinnerCaptionSprite, Text(localisation, "tDebriefingWINNER"));
}

void BuildMatchOverLabels(platform::Video& video, const localisation::Localisation& localisation,
                          const LayoutMetrics& layout) {
    presentation::BuildLabels(video, localisation, layout, MatchOver);
    MakeCaption(video, layout, MatchOverWinsSprite, Text(localisation, "tMatchOverWINS"));
}

// Builds everything at once, whatever state the stepwise build is in.
void BuildRoundScreenLabels(platform::Video& video, const localisation::Localisation& localisation,
                            const LayoutMetrics& layout, RoundState& round) {
    BuildBriefingLabels(video, localisation, layout);
    BuildDebriefingLabels(video, localisation, layout);
    BuildMatchOverLabels(video, localisation, layout);
    // Steps still waiting from DeferRoundScreenLabels are dropped, as their labels have just been
    // made.
    round.roundLabelStepsLeft = 0;
    // Has to come before the page is built, because BuildSelectedBriefingPage reads the round from
    // the selected page sprite.
    SelectBriefing(round, round.roundNumber);
    // The texts or the layout may have changed: the page is made again.
    FreeBriefingPage(video, round);
    BuildSelectedBriefingPage(video, localisation, layout, round);
}

// Builds nothing itself. It only sets the counter that AdvanceRoundScreenLabels and
// FinishRoundScreenLabels work off, and selects the briefing that the page step will need.
void DeferRoundScreenLabels(RoundState& round) {
    round.roundLabelStepsLeft = RoundLabelSteps;
    round.briefingPageBuilt = 0;
    SelectBriefing(round, round.roundNumber);
}

// During the splash, each call does one step, which spreads the work over several calls. Without
// the splash, one call does all the steps left, and with none left it does nothing.
void AdvanceRoundScreenLabels(platform::Video& video, const localisation::Localisation& localisation,
                              const LayoutMetrics& layout, RoundState& round, bool splash) {
    while (round.roundLabelStepsLeft > 0) {
        // The step follows from the count left: 4 left is step 0 and 1 left is step 3. The count
        // must therefore go down only after the step is done.
        BuildRoundLabelStep(video, localisation, layout, round, RoundLabelSteps - round.roundLabelStepsLeft);
        --round.roundLabelStepsLeft;
        if (splash) break;
    }
}

// Does the same as AdvanceRoundScreenLabels without the splash: it completes whatever is still
// waiting, and does nothing when all is built.
void FinishRoundScreenLabels(platform::Video& video, const localisation::Localisation& localisation,
                             const LayoutMetrics& layout, RoundState& round) {
    while (round.roundLabelStepsLeft > 0) {
        BuildRoundLabelStep(video, localisation, layout, round, RoundLabelSteps - round.roundLabelStepsLeft);
        --round.roundLabelStepsLeft;
    }
}

// Must run before the next round is set up, because SetUpRoundWorld puts roundHits back to 0.
void BuildDebriefScores(platform::Video& video, const LayoutMetrics& layout,
                        const simulation::RoundWorld& world) {
    MakeHits(video, layout, LeftHitsSprite, world.left.roundHits);
    MakeHits(video, layout, RightHitsSprite, world.right.roundHits);
}

void PrepareDebriefing(platform::Video& video, const LayoutMetrics& layout, RoundState& round,
                       const simulation::RoundWorld& world) {
    BuildDebriefScores(video, layout, world);
    // A round number above BriefedRounds shows the last label and one below 1 the first, so the
    // sprite is always one that BuildDebriefingLabels makes.
    round.debriefRoundSprite = FirstDebriefRoundSprite + std::clamp(round.roundNumber, 1, BriefedRounds);
}

// Only chooses the sprite numbers. The page behind them exists once BuildBriefingPage or
// BuildSelectedBriefingPage has run for this round.
void SelectBriefing(RoundState& round, int number) {
    const int r = std::clamp(number, 1, BriefedRounds);
    round.briefingRoundSprite = FirstBriefingRoundSprite + r;
    round.briefingPageSprite = FirstBriefingPageSprite + r;
}

// Changes the layout itself, because the medal grids in it hold the shown flags that DrawMatchOver
// reads. Call it after the last round's win has been added to roundsWon.
void ShowMatchResult(LayoutMetrics& layout, RoundState& round, const simulation::RoundWorld& world) {
    ShowMedals(layout.LeftMedalGrid, world.left.roundsWon);
    ShowMedals(layout.RightMedalGrid, world.right.roundsWon);
    round.matchOverChoice = 0;  // MENU, so Enter and Esc keep their meaning
}

}  // namespace duel
