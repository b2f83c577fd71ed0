// The briefing, the debriefing and the match result: their labels, the round's selection and the medals.
#include "duel/debriefing.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "core/game.h"
#include "core/navigation.h"
#include "core/screen_state.h"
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

std::string Text(core::Game& game, std::string_view key) {
    return localisation::LookupText(game.localisation, key);
}

// `text` with every "#" replaced by the round number.
std::string WithRoundNumber(std::string text, int round) {
    const std::string number = std::to_string(round);
    for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + number.size())) {
        text.replace(at, 1, number);
    }
    return text;
}

// A box label: a width x height sprite in the panel colour with the text centred on it in white.
void MakeBoxLabel(core::Game& game, int sprite, std::int32_t width, std::int32_t height,
                  std::string_view text) {
    platform::Video& video = game.platform.video;
    platform::FreeSprite(video, sprite);
    if (!platform::CreateSprite(video, sprite, width, height, false)) return;
    if (!platform::FillSpriteBox(video, sprite, {0, 0, width, height}, presentation::PanelColour)) return;
    platform::TextStyle style;
    style.colour = presentation::TextColour;
    style.transparentBackground = false;
    style.background = presentation::PanelColour;
    const platform::Size box = platform::MeasureText(video, BoxFont, text);
    platform::DrawTextIntoSprite(video, sprite, BoxFont, width / 2 - box.width / 2,
                                 height / 2 - box.height / 2, text, style);
}

// A caption of the debriefing's middle column or of the match result: ButtonWidth x U / 2.
void MakeCaption(core::Game& game, int sprite, std::string_view text) {
    const LayoutMetrics& layout = game.display.layout;
    MakeBoxLabel(game, sprite, layout.ButtonWidth, layout.ButtonHeight / 2, text);
}

void MakeHits(core::Game& game, int sprite, std::int32_t hits) {
    const LayoutMetrics& layout = game.display.layout;
    MakeBoxLabel(game, sprite, layout.ArenaUnit, layout.ButtonHeight / 2, std::to_string(hits));
}

// The medal grid's places, row by row from the top, left to right: the first `won` are shown.
void ShowMedals(presentation::MedalGrid& grid, std::int32_t won) {
    for (int row = 0; row < presentation::MedalGridRows; ++row) {
        for (int column = 0; column < presentation::MedalGridColumns; ++column) {
            auto& place = grid[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
            place.shown = won > 0 ? 1 : 0;
            --won;
        }
    }
}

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

void DrawPlaced(platform::Video& video, std::span<const Placed> draws) {
    for (const Placed& draw : draws) {
        if (draw.transparent) {
            platform::DrawSpriteTransparent(video, draw.sprite, draw.at.x, draw.at.y);
        } else {
            platform::DrawSpriteOpaque(video, draw.sprite, draw.at.x, draw.at.y);
        }
    }
}

void DrawBriefing(core::Game& game) {
    const LayoutMetrics& l = game.display.layout;
    const RoundState& round = game.round;
    const std::array<Placed, 6> draws = {{
        {BriefingPanelSprite, l.BriefingPanel, true},
        {BriefingTitleSprite, l.BriefingPlate, true},
        {ColonelSprite, l.ColonelPortrait, false},
        {round.briefingRoundSprite, l.RoundLabel, false},
        {round.briefingPageSprite, l.BriefingText, false},
        {BriefingStartSprite, l.BriefingStartButton, false},
    }};
    platform::DrawSpriteOpaque(game.platform.video, MenuBackground, 0, 0);
    DrawPlaced(game.platform.video, draws);
}

void DrawDebriefing(core::Game& game) {
    platform::Video& video = game.platform.video;
    const LayoutMetrics& l = game.display.layout;
    const int result = game.round.roundResult;
    platform::DrawSpriteOpaque(video, MenuBackground, 0, 0);
    const std::array<Placed, 3> front = {{
        {ResultPanelSprite, l.DebriefPanel, true},
        {DebriefTitleSprite, l.DebriefPlate, true},
        {game.round.debriefRoundSprite, l.DebriefRoundLabel, false},
    }};
    DrawPlaced(video, front);
    // Result 3, a draw with hits, is a round for both sides.
    if (result == 1 || result == 3) {
        platform::DrawSpriteOpaque(video, RoundMedalSprite, l.DebriefLeftMedal.x, l.DebriefLeftMedal.y);
    }
    if (result == 2 || result == 3) {
        platform::DrawSpriteOpaque(video, RoundMedalSprite, l.DebriefRightMedal.x, l.DebriefRightMedal.y);
    }
    const std::array<Placed, 6> rest = {{
        {DebriefScoreCaptionSprite, l.DebriefScoreLabel, false},
        {DebriefWinnerCaptionSprite, l.DebriefWinnerLabel, false},
        {LeftHitsSprite, l.DebriefLeftScore, false},
        {RightHitsSprite, l.DebriefRightScore, false},
        {game.sim.world.left.portraitSprite, l.DebriefLeftPortrait, true},
        {game.sim.world.right.portraitSprite, l.DebriefRightPortrait, true},
    }};
    DrawPlaced(video, rest);
    for (const presentation::ButtonSlot& slot : l.DebriefSlots) {
        platform::DrawSpriteTransparent(video, slot.sprite, slot.x, slot.y);
    }
}

void DrawMatchOver(core::Game& game) {
    platform::Video& video = game.platform.video;
    const LayoutMetrics& l = game.display.layout;
    const std::array<Placed, 5> draws = {{
        {ResultPanelSprite, l.MatchPanel, true},
        {MatchOverTitleSprite, l.MatchPlate, true},
        {MatchOverWinsSprite, l.MatchWinsLabel, false},
        {game.sim.world.left.portraitSprite, l.MatchLeftPortrait, true},
        {game.sim.world.right.portraitSprite, l.MatchRightPortrait, true},
    }};
    platform::DrawSpriteOpaque(video, MenuBackground, 0, 0);
    DrawPlaced(video, draws);
    DrawMedals(video, l.LeftMedalGrid);
    DrawMedals(video, l.RightMedalGrid);
    platform::DrawSpriteTransparent(video, MatchOverMenuSprite, l.MatchMenuButton.x, l.MatchMenuButton.y);
}

}  // namespace

namespace {

void BuildBriefingTitleAndRounds(core::Game& game) {
    presentation::BuildLabels(game.platform.video, game.localisation, game.display.layout, Briefing);
    const std::int32_t side = presentation::NearestInteger(game.display.layout.ButtonHeight * 2.5);
    const std::string label = Text(game, "tBriefingROUND");
    for (int round = 1; round <= BriefedRounds; ++round) {
        MakeBoxLabel(game, FirstBriefingRoundSprite + round, side, game.display.layout.ButtonHeight,
                     WithRoundNumber(label, round));
    }
}

void BuildBriefingPage(core::Game& game, int round) {
    const std::int32_t unit = game.display.layout.ButtonHeight;
    presentation::MakeFormattedPage(game.platform.video, game.display.layout, FirstBriefingPageSprite + round,
                                    unit * 5, unit * 7, Text(game, "tBriefingTEXT" + std::to_string(round)));
}

// The steps of the round screens' labels: the briefing's title, START and round labels, its nine pages
// one a step, then the debriefing and the match result.
constexpr int RoundLabelSteps = BriefedRounds + 3;

void BuildRoundLabelStep(core::Game& game, int step) {
    if (step == 0) {
        BuildBriefingTitleAndRounds(game);
    } else if (step <= BriefedRounds) {
        BuildBriefingPage(game, step);
    } else if (step == BriefedRounds + 1) {
        BuildDebriefingLabels(game);
    } else {
        BuildMatchOverLabels(game);
    }
}

}  // namespace

void BuildBriefingLabels(core::Game& game) {
    BuildBriefingTitleAndRounds(game);
    for (int round = 1; round <= BriefedRounds; ++round) BuildBriefingPage(game, round);
}

void BuildDebriefingLabels(core::Game& game) {
    presentation::BuildLabels(game.platform.video, game.localisation, game.display.layout, Debriefing);
    const std::string label = Text(game, "tDebriefingROUND");
    for (int round = 1; round <= BriefedRounds; ++round) {
        MakeCaption(game, FirstDebriefRoundSprite + round, WithRoundNumber(label, round));
    }
    MakeCaption(game, DebriefScoreCaptionSprite, Text(game, "tDebriefingSCORE"));
    MakeCaption(game, DebriefWinnerCaptionSprite, Text(game, "tDebriefingWINNER"));
}

void BuildMatchOverLabels(core::Game& game) {
    presentation::BuildLabels(game.platform.video, game.localisation, game.display.layout, MatchOver);
    MakeCaption(game, MatchOverWinsSprite, Text(game, "tMatchOverWINS"));
}

void BuildRoundScreenLabels(core::Game& game) {
    BuildBriefingLabels(game);
    BuildDebriefingLabels(game);
    BuildMatchOverLabels(game);
    game.round.roundLabelStepsLeft = 0;
    SelectBriefing(game, game.round.roundNumber);
}

void DeferRoundScreenLabels(core::Game& game) {
    game.round.roundLabelStepsLeft = RoundLabelSteps;
    SelectBriefing(game, game.round.roundNumber);
}

void AdvanceRoundScreenLabels(core::Game& game) {
    const int state = game.loop.screenState;
    const bool splash = state == core::StudioSplash || state == core::TitleSplash;
    while (game.round.roundLabelStepsLeft > 0) {
        BuildRoundLabelStep(game, RoundLabelSteps - game.round.roundLabelStepsLeft);
        --game.round.roundLabelStepsLeft;
        if (splash) break;
    }
}

void FinishRoundScreenLabels(core::Game& game) {
    while (game.round.roundLabelStepsLeft > 0) {
        BuildRoundLabelStep(game, RoundLabelSteps - game.round.roundLabelStepsLeft);
        --game.round.roundLabelStepsLeft;
    }
}

void BuildDebriefScores(core::Game& game) {
    MakeHits(game, LeftHitsSprite, game.sim.world.left.roundHits);
    MakeHits(game, RightHitsSprite, game.sim.world.right.roundHits);
}

void PrepareDebriefing(core::Game& game) {
    BuildDebriefScores(game);
    game.round.debriefRoundSprite =
        FirstDebriefRoundSprite + std::clamp(game.round.roundNumber, 1, BriefedRounds);
    core::HighlightDebriefing(game, 0);
}

void SelectBriefing(core::Game& game, int round) {
    const int r = std::clamp(round, 1, BriefedRounds);
    game.round.briefingRoundSprite = FirstBriefingRoundSprite + r;
    game.round.briefingPageSprite = FirstBriefingPageSprite + r;
}

void ShowMatchResult(core::Game& game) {
    LayoutMetrics& layout = game.display.layout;
    ShowMedals(layout.LeftMedalGrid, game.sim.world.left.roundsWon);
    ShowMedals(layout.RightMedalGrid, game.sim.world.right.roundsWon);
    game.round.matchOverChoice = 0;  // MENU, so Enter and Esc keep their meaning
    game.loop.screenState = core::MatchOverScreen;
}

bool DrawRoundScreen(core::Game& game, int state) {
    if (state == core::BriefingScreen || state == core::DebriefingScreen || state == core::MatchOverScreen) {
        FinishRoundScreenLabels(game);
    }
    switch (state) {
        case core::BriefingScreen:
            DrawBriefing(game);
            return true;
        case core::DebriefingScreen:
            DrawDebriefing(game);
            return true;
        case core::MatchOverScreen:
            DrawMatchOver(game);
            return true;
        default:
            return false;
    }
}

}  // namespace duel
