// Screenshots: the frame being drawn saved as a bitmap in the save folder.
#pragma once

#include <string>

namespace core {
struct Game;
}

namespace diagnostics {

// Grabs the frame drawn so far into sprite 0 and saves it as "Skirmora <date> <time>.bmp" in the save
// folder, logging "Saving screenshot:" with "OK" or "FAILED". True when the file was written.
bool SaveScreenshot(core::Game& game);

// The file name for a screenshot taken now; a second one in the same second gets " (2)" and so on, so
// no screenshot replaces another.
std::string ScreenshotPath(core::Game& game);

}  // namespace diagnostics
