// The label builders of the menus and screens.
#include "presentation/labels.h"

#include "core/game.h"

namespace presentation {

void BuildEveryLabel(core::Game& game) {
    // The builders render here, in start-up order, as the screens that show them land.
    static_cast<void>(game);
}

}  // namespace presentation
