// Additions to the screens around the round, each drawn after what the screen draws: the side's keys and
// pad buttons under the pilot grid and each pilot's plane on its card, "NO HITS" or "DRAW" on the
// debriefing of a round nobody won, and the match result's winner banner (the winning pilot's call sign
// and side) with its REMATCH button.
#pragma once

#include <cstdint>
#include <string>

#include "duel/round.h"
#include "localisation/language.h"
#include "platform/system.h"
#include "platform/video.h"
#include "presentation/display.h"
#include "presentation/layout.h"
#include "settings/preferences.h"
#include "simulation/state.h"

namespace duel {

// Sprites of the additions (from 311; 300 to 310 are the round effects').
inline constexpr int RematchSprite = 311;
inline constexpr int RematchHighlightedSprite = 312;
inline constexpr int MatchMenuNormalSprite = 313;  // MENU shown normal while REMATCH is chosen
inline constexpr int WinnerBannerSprite = 314;
inline constexpr int DrawBannerSprite = 315;
inline constexpr int NoHitsSprite = 316;
inline constexpr int DebriefDrawSprite = 317;
inline constexpr int LeftKeysHintSprite = 318;
inline constexpr int LeftKeysAndPadHintSprite = 319;
inline constexpr int RightKeysHintSprite = 320;
inline constexpr int RightKeysAndPadHintSprite = 321;
inline constexpr int FirstPlaneBadgeSprite = 330;  // + 2 × (plane − 1), + 1 for the right side
inline constexpr int WinnerRibbonSprite = 305;

// The match result's choices: MENU (the default) and REMATCH.
inline constexpr int MatchOverMenuChoice = 0;
inline constexpr int MatchOverRematchChoice = 1;

// The free strip between the pilot grid's lower row and BACK, where the hint line stands: the hint is
// drawn at most `HintLineHeight` high and at most `width` wide.
struct HintStrip {
    std::int32_t top;
    std::int32_t height;
    std::int32_t width;
};
HintStrip PilotHintStrip(const presentation::LayoutMetrics& layout);
// Nine tenths of the strip: room for letters 12 pixels high at the smallest window.
std::int32_t HintLineHeight(const HintStrip& strip);

// The hint lines of the pilot screens in the current language: the side's bound keys by the names the
// keyboard layout gives them, and with `withPad` the side's gamepad controls after them.
std::string KeysHintText(const localisation::Localisation& texts, const settings::Preferences& prefs,
                         bool rightPlayer, bool withPad);

// The additions' sprites in the current language and layout, the round effects' included; run with the
// other label builders. The planes' badges take the first frames the display's pictures left.
void BuildScreenExtras(platform::Video& video, const localisation::Localisation& localisation,
                       presentation::Display& display, const settings::Preferences& preferences);
// The four hint lines alone, again from the current bindings.
void BuildKeyHints(platform::Video& video, const presentation::LayoutMetrics& layout,
                   const localisation::Localisation& localisation, const settings::Preferences& preferences);

// The additions of the pilot screens (states 3 and 4; the computer's side shows no keys), the debriefing
// (15) and the match result (17), drawn after the screen itself.
void DrawPilotScreenExtras(platform::Video& video, const presentation::LayoutMetrics& layout,
                           const simulation::RoundSimulation& sim, std::int32_t padCount, bool rightPlayer);
void DrawDebriefingExtras(platform::Video& video, const presentation::LayoutMetrics& layout,
                          const RoundState& round);
void DrawMatchOverExtras(platform::Video& video, const presentation::LayoutMetrics& layout,
                         const RoundState& round, const simulation::RoundWorld& world);

// The winner of the match just ended: 0 the left player, 1 the right player, -1 a draw.
int MatchWinner(const simulation::RoundWorld& world);

// The ink the ribbon's captions are drawn in: dark on the gold, at least 4.5:1 against every part of it
// the text stands on.
inline constexpr platform::Colour BannerTextColour{20, 20, 31, 255};
// The ribbon's picture is 640 pixels wide where a wide button's is 414: drawn as high as a button and
// that much wider.
inline constexpr std::int32_t RibbonPictureWidth = 640;
inline constexpr std::int32_t ButtonPictureWidth = 414;
presentation::Size BannerSize(const presentation::LayoutMetrics& layout);

// The call sign of pilot 1 to 10 in the current language (empty for any other number).
std::string PilotName(const localisation::Localisation& texts, int pilot);
// What the winner's banner says: the winning pilot's call sign, its side and that it won ("VIPER (LEFT)
// WINS"); empty for a drawn match.
std::string WinnerBannerText(const localisation::Localisation& texts, const simulation::RoundWorld& world);
// The winner's banner of the match just ended, in the current language; run when the match result is
// shown and whenever the labels are rebuilt.
void BuildWinnerBanner(platform::Video& video, const localisation::Localisation& localisation,
                       const presentation::LayoutMetrics& layout, const simulation::RoundWorld& world);

// REMATCH: a new match with the same pilots, round length and count, with the first briefing selected
// (the caller shows it).
void StartRematch(RoundState& round, simulation::RoundSimulation& sim, platform::System& system);

// Where the REMATCH button stands and how large it is drawn (beside MENU, a little smaller).
struct ButtonPlace {
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};
ButtonPlace RematchPlace(const presentation::LayoutMetrics& layout);

}  // namespace duel
