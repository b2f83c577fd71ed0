// Drawing the picture of the current `ScreenState`, back to front.
#include <span>

#include "core/controls_flow.h"
#include "core/frame_loop.h"
#include "core/game.h"
#include "core/online_menu.h"
#include "core/screen_state.h"
#include "duel/debriefing.h"
#include "duel/match_setup.h"
#include "duel/pad_watch.h"
#include "duel/pilot_choice.h"
#include "duel/round_world.h"
#include "duel/screen_extras.h"

namespace core {

namespace {

using presentation::LayoutMetrics;
using presentation::Point;

// Paints the picture for the current screen state, with later draws covering earlier ones. States
// 12 to 17 get the round scene first; then the round screens, the online pages and the controls
// page are tried in turn, and the first that takes the state ends the drawing. What is left is
// looked up in a table whose rows give a background flag, fixed sprites and button slots, and a
// few states add live parts on top of their row. The order of steps and of array elements
// therefore decides what stays visible.
enum class Mode { Opaque, Transparent, Shade };  // Shade: transparent at intensity 128

// A sprite drawn at a point of the layout (or at the origin when `point` is null).
struct FixedDraw {
    int sprite;
    // A pointer to a member rather than a position: the tables are compile-time constants, while
    // the layout's coordinates are only known when a frame is drawn.
    Point LayoutMetrics::*point;
    Mode mode;
};

// The fixed part of a screen: its sprites, then one slot list drawn in array order.
struct ScreenPicture {
    int state;
    bool background;  // sprite 49 opaque at (0, 0) first
    std::span<const FixedDraw> draws;
    // A function rather than a member pointer, so that slot lists held in different members of the
    // layout all come out as one span type.
    std::span<const presentation::ButtonSlot> (*slots)(const LayoutMetrics&);
    Mode slotMode;
};

// Shared by the table's background flag and the controls page, which has no row in the table.
constexpr int kMenuBackground = 49;

constexpr FixedDraw kStudioSplash[] = {{4, nullptr, Mode::Opaque}};
constexpr FixedDraw kTitleSplash[] = {{3, nullptr, Mode::Opaque}};
constexpr FixedDraw kMainMenu[] = {{73, &LayoutMetrics::MenuPanel, Mode::Transparent},
                                   {74, &LayoutMetrics::MenuPlate, Mode::Transparent}};
constexpr FixedDraw kPilotLeft[] = {{127, &LayoutMetrics::SelectPanel, Mode::Transparent},
                                    {125, &LayoutMetrics::SelectPlate, Mode::Transparent}};
constexpr FixedDraw kPilotRight[] = {{127, &LayoutMetrics::SelectPanel, Mode::Transparent},
                                     {126, &LayoutMetrics::SelectPlate, Mode::Transparent}};
constexpr FixedDraw kRoundLength[] = {{73, &LayoutMetrics::SetupPanel, Mode::Transparent},
                                      {142, &LayoutMetrics::SetupPlate, Mode::Transparent}};
constexpr FixedDraw kRoundCount[] = {{73, &LayoutMetrics::SetupPanel, Mode::Transparent},
                                     {154, &LayoutMetrics::SetupPlate, Mode::Transparent}};
constexpr FixedDraw kCredits[] = {{90, &LayoutMetrics::CreditsPanel, Mode::Transparent},
                                  {84, &LayoutMetrics::CreditsPlate, Mode::Transparent},
                                  {82, &LayoutMetrics::CreditsText, Mode::Opaque},
                                  {85, &LayoutMetrics::CreditsButton, Mode::Opaque}};
constexpr FixedDraw kSettings[] = {{90, &LayoutMetrics::SettingsPanel, Mode::Transparent},
                                   {91, &LayoutMetrics::SettingsPlate, Mode::Transparent}};
constexpr FixedDraw kHelp[] = {{87, &LayoutMetrics::HelpPanel, Mode::Transparent},
                               {88, &LayoutMetrics::HelpPlate, Mode::Transparent},
                               {86, &LayoutMetrics::HelpText, Mode::Opaque},
                               {89, &LayoutMetrics::HelpButton, Mode::Opaque}};
constexpr FixedDraw kQuit[] = {{81, &LayoutMetrics::QuitPanel, Mode::Transparent},
                               {76, &LayoutMetrics::QuitPlate, Mode::Transparent}};
// Sprite 2 comes first, at the origin, so it shades the round scene already drawn beneath it; the
// panel and plate then go over the shading at their own strength.
constexpr FixedDraw kRoundPaused[] = {{2, nullptr, Mode::Shade},
                                      {81, &LayoutMetrics::PausePanel, Mode::Transparent},
                                      {117, &LayoutMetrics::PausePlate, Mode::Transparent}};
// The same panel and plate as the menu's quit dialog, but over the shaded round scene instead of
// the menu background, which is why its row leaves the background flag off.
constexpr FixedDraw kRoundQuit[] = {{2, nullptr, Mode::Shade},
                                    {81, &LayoutMetrics::QuitPanel, Mode::Transparent},
                                    {76, &LayoutMetrics::QuitPlate, Mode::Transparent}};

// An empty span makes the slot loop run zero times, so a row without buttons needs no null check
// before its function is called.
std::span<const presentation::ButtonSlot> NoSlots(const LayoutMetrics&) { return {}; }
std::span<const presentation::ButtonSlot> MenuSlots(const LayoutMetrics& l) { return l.MenuSlots; }
std::span<const presentation::ButtonSlot> RoundLengthSlots(const LayoutMetrics& l) { return l.RoundLengthSlots; }
std::span<const presentation::ButtonSlot> RoundCountSlots(const LayoutMetrics& l) { return l.RoundCountSlots; }
std::span<const presentation::ButtonSlot> QuitSlots(const LayoutMetrics& l) { return l.QuitSlots; }
std::span<const presentation::ButtonSlot> PauseSlots(const LayoutMetrics& l) { return l.PauseSlots; }
std::span<const presentation::ButtonSlot> SettingsSlots(const LayoutMetrics& l) { return l.SettingsSlots; }

// The screens whose picture is fixed sprites and a slot list. The pilot screens, the briefing, the round
// and the screens after it draw their dynamic parts with the duel screens. States 12 to 17 draw the round
// scene first; the screens after a round then cover it with the background.
constexpr ScreenPicture kScreens[] = {
    {StudioSplash, false, kStudioSplash, NoSlots, Mode::Opaque},
    {TitleSplash, false, kTitleSplash, NoSlots, Mode::Opaque},
    {MainMenu, true, kMainMenu, MenuSlots, Mode::Opaque},
    {PilotSelectLeft, true, kPilotLeft, NoSlots, Mode::Opaque},
    {PilotSelectRight, true, kPilotRight, NoSlots, Mode::Opaque},
    {MatchTimeSelect, true, kRoundLength, RoundLengthSlots, Mode::Opaque},
    {RoundCountSelect, true, kRoundCount, RoundCountSlots, Mode::Opaque},
    {CreditsScreen, true, kCredits, NoSlots, Mode::Opaque},
    {SettingsScreen, true, kSettings, SettingsSlots, Mode::Opaque},
    {HelpScreen, true, kHelp, NoSlots, Mode::Opaque},
    {QuitConfirm, true, kQuit, QuitSlots, Mode::Opaque},
    {RoundPaused, false, kRoundPaused, PauseSlots, Mode::Transparent},
    {RoundQuitConfirm, false, kRoundQuit, QuitSlots, Mode::Opaque},
    {DebriefingQuitConfirm, true, kQuit, QuitSlots, Mode::Opaque},
};

// Turns a table mode into one of the three platform draw calls; anything neither opaque nor shaded
// is drawn as plain transparent.
void Draw(platform::Video& video, int sprite, Point at, Mode mode) {
    if (mode == Mode::Opaque) {
        platform::DrawSpriteOpaque(video, sprite, at.x, at.y);
    } else if (mode == Mode::Shade) {
        platform::DrawSpriteIntensity(video, sprite, at.x, at.y, 128);
    } else {
        platform::DrawSpriteTransparent(video, sprite, at.x, at.y);
    }
}

// Draws the briefing (state 11), the debriefing (15) or the match result (17) with its additions, its
// labels built first; false for any other state.
bool DrawRoundScreen(Game& game, int state) {
    // With other states turned away here, the last branch below can only be the match result; a
    // state added to this test needs its own branch too.
    if (state != BriefingScreen && state != DebriefingScreen && state != MatchOverScreen) return false;
    platform::Video& video = game.platform.video;
    const LayoutMetrics& layout = game.display.layout;
    duel::FinishRoundScreenLabels(video, game.localisation, layout, game.round);
    if (state == BriefingScreen) {
        // The page is built before it is drawn, so the briefing shows the selected page even when
        // none was prepared ahead of the switch to it.
        duel::BuildSelectedBriefingPage(video, game.localisation, layout, game.round);
        duel::DrawBriefing(video, layout, game.round);
    } else if (state == DebriefingScreen) {
        duel::DrawDebriefing(video, layout, game.round, game.sim.world);
        duel::DrawDebriefingExtras(video, layout, game.round);
    } else {
        duel::DrawMatchOver(video, layout, game.sim.world);
        duel::DrawMatchOverExtras(video, layout, game.round, game.sim.world);
    }
    return true;
}

}  // namespace

void DrawScreenState(Game& game) {
    platform::Video& video = game.platform.video;
    const LayoutMetrics& layout = game.display.layout;
    const int state = game.loop.screenState;
    // Placed ahead of every early return below, so it runs on each draw whichever screen is shown.
    LetGoOfOnlinePageLabels(game);
    // Relies on the numeric order of the states, as does the choice of effects: state 12 passes
    // them, while state 15 gets the same scene with a null pointer.
    if (state >= RoundPlaying && state <= MatchOverScreen) {
        // The effects are drawn in a round and its pause and quit dialog, not on the screens after it.
        duel::DrawRoundWorld(video, layout, game.geometry, game.sim,
                             state <= RoundQuitConfirm ? &game.effects : nullptr);
    }
    // Has to follow the scene above, because the briefing is turned away by that range test but
    // the debriefing and match result lie inside it and must cover the scene.
    if (DrawRoundScreen(game, state)) return;
    if (DrawOnlinePage(game)) return;
    if (state == ControlsScreen) {
        platform::DrawSpriteOpaque(video, kMenuBackground, 0, 0);
        settings::DrawControlsPage(ControlsScreenOf(game));
        return;
    }
    // A round in play has no row, so the loop then ends without drawing and the scene from above
    // stays as the picture.
    for (const ScreenPicture& screen : kScreens) {
        if (screen.state != game.loop.screenState) continue;
        if (screen.background) platform::DrawSpriteOpaque(video, kMenuBackground, 0, 0);
        for (const FixedDraw& draw : screen.draws) {
            // The member pointer is applied to this frame's layout; a null one, as in the splash
            // rows, gives a default point, the origin.
            Draw(video, draw.sprite, draw.point ? layout.*draw.point : Point{}, draw.mode);
        }
        for (const presentation::ButtonSlot& slot : screen.slots(layout)) {
            Draw(video, slot.sprite, {slot.x, slot.y}, screen.slotMode);
        }
        // The additions from here on follow the row's sprites and slots, so they land on top of
        // the panel instead of beneath it.
        if (state == SettingsScreen)
            settings::DrawSettingsControlsButton(video, layout, game.navigation.settingsIndex);
        if (state == MainMenu) DrawMainMenuOnlineButton(game);
        if (state == RoundPaused) {
            duel::DrawPadLostMessage(video, layout, game.padWatch);
            // The value -1 stands in whenever no online match is running, so a side left over in
            // the online record is not passed on for a local pause.
            duel::DrawPausedByMessage(video, layout,
                                      game.online.phase != OnlinePhase::Off ? game.online.pausedBy : -1);
        }
        // Both sides share the grid, the extras and the choice drawing; one flag picks the side,
        // so the two pilot screens differ only in that and in their plate sprite, 125 or 126.
        if (state == PilotSelectLeft || state == PilotSelectRight) {
            const bool right = state == PilotSelectRight;
            duel::DrawPilotGrid(video, layout);
            duel::DrawPilotScreenExtras(video, layout, game.sim, game.display.padCount, right);
            duel::DrawPilotChoice(video, layout, game.sim, right ? duel::RightSide : duel::LeftSide);
        }
        // The first matching row ends the search, so a second row for the same state would not be
        // drawn.
        return;
    }
}

}  // namespace core
