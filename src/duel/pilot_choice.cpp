// The pilot screens' choice of a person or the computer for the side: stepping it, its labels, drawing.
#include "duel/pilot_choice.h"

#include <string>

#include "duel/round.h"
#include "presentation/music.h"

namespace duel {

bool IsComputerSide(const simulation::RoundSimulation& sim, int side) {
    return simulation::IsComputerSide(sim.computer, side);
}

std::int32_t PilotChoiceWidth(const presentation::LayoutMetrics& layout) {
    return layout.ButtonHeight * 9;
}

void StepPilotChoice(platform::Audio& audio, int soundEffectsOn, simulation::RoundSimulation& sim, int side) {
    presentation::PlayEffect(audio, soundEffectsOn, presentation::NavigationClick);
    PilotKind& kind = sim.computer.kinds[static_cast<std::size_t>(side)];
    kind = NextPilotKind(kind);
}

void BuildPilotChoiceLabels(platform::Video& video, const localisation::Localisation& localisation,
                            const presentation::LayoutMetrics& layout) {
    const std::int32_t width = PilotChoiceWidth(layout);
    for (const ChoiceText& text : PilotChoiceTexts) {
        const std::string words = localisation::LookupText(localisation, text.key);
        const platform::Size box = platform::MeasureText(video, text.font, words);
        const std::int32_t height = platform::MeasureText(video, text.font, "").height;
        platform::FreeSprite(video, text.sprite);
        if (width <= 0 || height <= 0 || !platform::CreateSprite(video, text.sprite, width, height, true))
            continue;
        platform::DrawTextIntoSprite(video, text.sprite, text.font, width / 2 - box.width / 2, 0, words,
                                     platform::TextStyle{});
    }
}

void DrawPilotChoice(platform::Video& video, const presentation::LayoutMetrics& layout,
                     const simulation::RoundSimulation& sim, int side) {
    const PilotKind kind = sim.computer.kinds[static_cast<std::size_t>(side)];
    const int label = FirstPilotKindSprite + static_cast<int>(kind);
    const std::int32_t x = layout.ScreenWidth / 2 - PilotChoiceWidth(layout) / 2;
    // Between the title plate and the grid, resting on the grid: the choice, then the hint below it. The
    // choice's line box reaches below its capitals by a fifth of its height (the font's descent, which no
    // capital uses): the hint's box may start there, which leaves the hint room to be read at the
    // smallest window.
    const std::int32_t hintTop = layout.PilotGridTop - platform::SpriteHeight(video, PilotChoiceHintSprite);
    const std::int32_t labelHeight = platform::SpriteHeight(video, label);
    platform::DrawSpriteTransparent(video, label, x, hintTop - labelHeight + ChoiceDescent(labelHeight));
    platform::DrawSpriteTransparent(video, PilotChoiceHintSprite, x, hintTop);
}

}  // namespace duel
