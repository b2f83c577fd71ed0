// Screenshots: the frame being drawn saved as a bitmap in the save folder.
#pragma once

#include <string>

#include "diagnostics/run_log.h"
#include "platform/system.h"
#include "platform/video.h"

namespace diagnostics {

// Grabs the frame drawn so far (the drawing area of `screen` size) into `sprite` and saves it as
// "Skirmora <date> <time>.bmp" in the save folder, logging "Saving screenshot:" with "OK" or "FAILED".
// True when the file was written.
bool SaveScreenshot(platform::Video& video, const platform::System& system, const std::string& saveFolder,
                    platform::Size screen, int sprite, RunLog& runLog);

// The file name for a screenshot taken now; a second one in the same second gets " (2)" and so on, so
// no screenshot replaces another.
std::string ScreenshotPath(const platform::System& system, const std::string& saveFolder);

}  // namespace diagnostics
