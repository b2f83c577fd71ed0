// Loading the seven sounds, every picture and the fonts out of the data pack.
#pragma once

namespace core {
struct Game;
}

namespace presentation {

// Each returns false when it ended the program through the fatal asset exit.

// The seven sounds, SoundId 0 to 6, from the data pack in the program folder.
bool LoadSounds(core::Game& game);
// Waits for the checks of the music, whose streams are decoded whole once while the display opens; a
// stream that does not decode to its end ends the program through the asset exit with its entry's name.
bool ConfirmStreamedSounds(core::Game& game);
// The title and studio pictures and every catalogued picture at its drawn size, then the full-screen shade.
bool LoadDisplayAssets(core::Game& game);
// The title and studio pictures are drawn only by the two splash screens: their pixels go in the first
// frame of any other screen, made again from their PNG bytes if a splash screen is shown again.
void KeepScreenPicturesFor(core::Game& game, int screenState);
// Waits for the title picture being made after start-up, if it still is, and gives it to its sprite.
void HandOverTitle(core::Game& game);
// FontIds 0, 1, 2, 4 and 5 from the font taken out of the data pack at start-up.
void LoadFonts(core::Game& game);

}  // namespace presentation
