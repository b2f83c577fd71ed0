// The pilot screens' choice of a person or the computer for the side: stepping it, its labels, drawing.
#include "duel/pilot_choice.h"

#include <string>

#include "core/game.h"
#include "core/screen_state.h"
#include "duel/round.h"
#include "presentation/music.h"

namespace duel {

namespace {

int SideOfScreen(int state) {
    return state == core::PilotSelectRight ? RightSide : LeftSide;
}

bool PilotScreen(int state) {
    return state == core::PilotSelectLeft || state == core::PilotSelectRight;
}

}  // namespace

bool IsComputerSide(const core::Game& game, int side) {
    return simulation::IsComputerSide(game.sim.computer, side);
}

std::int32_t PilotChoiceWidth(const presentation::LayoutMetrics& layout) {
    return layout.ButtonHeight * 9;
}

void StepPilotChoice(core::Game& game, int state) {
    if (!PilotScreen(state)) return;
    presentation::PlayEffect(game.platform.audio, game.preferences.soundFx, presentation::NavigationClick);
    PilotKind& kind = game.sim.computer.kinds[static_cast<std::size_t>(SideOfScreen(state))];
    kind = NextPilotKind(kind);
}

void BuildPilotChoiceLabels(core::Game& game) {
    platform::Video& video = game.platform.video;
    const std::int32_t width = PilotChoiceWidth(game.display.layout);
    for (const ChoiceText& text : PilotChoiceTexts) {
        const std::string words = localisation::LookupText(game.localisation, text.key);
        const platform::Size box = platform::MeasureText(video, text.font, words);
        const std::int32_t height = platform::MeasureText(video, text.font, "").height;
        platform::FreeSprite(video, text.sprite);
        if (width <= 0 || height <= 0 || !platform::CreateSprite(video, text.sprite, width, height, true))
            continue;
        platform::DrawTextIntoSprite(video, text.sprite, text.font, width / 2 - box.width / 2, 0, words,
                                     platform::TextStyle{});
    }
}

void DrawPilotChoice(core::Game& game, int state) {
    if (!PilotScreen(state)) return;
    platform::Video& video = game.platform.video;
    const presentation::LayoutMetrics& layout = game.display.layout;
    const PilotKind kind = game.sim.computer.kinds[static_cast<std::size_t>(SideOfScreen(state))];
    const int label = FirstPilotKindSprite + static_cast<int>(kind);
    const std::int32_t x = layout.ScreenWidth / 2 - PilotChoiceWidth(layout) / 2;
    // Between the title plate and the grid, resting on the grid: the choice, then the hint below it.
    const std::int32_t hintTop = layout.PilotGridTop - platform::SpriteHeight(video, PilotChoiceHintSprite);
    platform::DrawSpriteTransparent(video, label, x, hintTop - platform::SpriteHeight(video, label));
    platform::DrawSpriteTransparent(video, PilotChoiceHintSprite, x, hintTop);
}

}  // namespace duel
