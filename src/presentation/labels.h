// Label sprites: every caption, title and text page rendered once into a sprite of its own.
#pragma once

namespace core {
struct Game;
}

namespace presentation {

// Renders every label sprite of the menus and screens in the current language.
void BuildEveryLabel(core::Game& game);

}  // namespace presentation
