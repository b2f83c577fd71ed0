// The choice of who flies a side, on the pilot screens: a person or the computer at one of its levels,
// shown under the title plate with a hint naming the key and the button that change it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "localisation/language.h"
#include "platform/audio.h"
#include "platform/video.h"
#include "presentation/catalogue.h"
#include "presentation/layout.h"
#include "simulation/computer_pilot.h"
#include "simulation/state.h"

namespace duel {

using simulation::NextPilotKind;
using simulation::PilotKind;
using simulation::PilotKindCount;

// Whether the computer flies the side.
bool IsComputerSide(const simulation::RoundSimulation& sim, int side);

// Sprites of the choice: one label per kind (human, rookie, cadet, veteran, ace), then the hint.
inline constexpr int FirstPilotKindSprite = 230;
inline constexpr int PilotChoiceHintSprite = 235;

// A text of the choice, drawn on its own in white, centred in a transparent box as wide as
// PilotChoiceWidth and one line of its font high.
struct ChoiceText {
    int sprite;
    std::string_view key;
    presentation::FontId font;
};
inline constexpr presentation::FontId ChoiceFont = 4;  // the small labels' font
inline constexpr presentation::FontId HintFont = 6;    // between the pages' and the small labels' size
inline constexpr std::array<ChoiceText, PilotKindCount + 1> PilotChoiceTexts = {{
    {FirstPilotKindSprite + 0, "tStartHUMAN", ChoiceFont},
    {FirstPilotKindSprite + 1, "tStartROOKIE", ChoiceFont},
    {FirstPilotKindSprite + 2, "tStartCADET", ChoiceFont},
    {FirstPilotKindSprite + 3, "tStartVETERAN", ChoiceFont},
    {FirstPilotKindSprite + 4, "tStartACE", ChoiceFont},
    {PilotChoiceHintSprite, "tStartCOMPUTERHINT", HintFont},
}};

// How far the hint's box reaches up into the choice's, out of a choice box `height` high: its empty
// bottom, a fifth of it.
constexpr std::int32_t ChoiceDescent(std::int32_t height) {
    return height / 5;
}

// The width of the choice's boxes in this layout: the selection panel's less a button height.
std::int32_t PilotChoiceWidth(const presentation::LayoutMetrics& layout);

// The side's choice (the side of the pilot screen shown) steps to the next kind, with the navigation click.
void StepPilotChoice(platform::Audio& audio, int soundEffectsOn, simulation::RoundSimulation& sim, int side);

// The labels of the choice in the current language and layout.
void BuildPilotChoiceLabels(platform::Video& video, const localisation::Localisation& localisation,
                            const presentation::LayoutMetrics& layout);

// Draws the side's choice under the title plate and the hint under it, the hint resting on the grid's
// top, on the side's pilot screen.
void DrawPilotChoice(platform::Video& video, const presentation::LayoutMetrics& layout,
                     const simulation::RoundSimulation& sim, int side);

}  // namespace duel
