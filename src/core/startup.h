// Start-up, shutdown and the three fatal exits.
#pragma once

#include <string>

namespace core {

struct Game;

// Runs the start-up sequence up to the first frame. False when it ended the program through a fatal exit or
// because the command line asked only for the help or the version (the game is then released and
// `game.end` says how it ended).
bool Startup(Game& game, int argc, const char* const* argv);

// Saves the preferences, releases everything and marks the program ended with exit code 0.
void Shutdown(Game& game);

// Writes the preferences into the save folder, keeping what another instance saved meanwhile and this run
// did not change: the quit's save, and in a browser page, which can be closed without a quit, also the save
// when the settings are confirmed and when the page is hidden.
void SavePreferences(Game& game);

// Where the program cannot end (a browser page): saves the preferences as Shutdown does and shows the title
// again, with the quit request cleared.
void ReturnToTitle(Game& game);

// Each shows its message box, releases everything without saving and marks the program ended with exit
// code 1.
void FatalSubsystemError(Game& game, const std::string& label, const std::string& suffix);
void FatalDisplayError(Game& game);
void FatalAssetError(Game& game, const std::string& name);

// The title of every fatal message box: "Skirmora::" followed by the language's error title.
std::string FatalTitle(const Game& game);

}  // namespace core
