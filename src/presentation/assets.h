// Loading the seven sounds, every picture and the fonts out of the data pack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diagnostics/run_log.h"
#include "platform/audio.h"
#include "platform/video.h"
#include "presentation/display.h"

namespace presentation {

// Each returns false when a load failed, with the name the fatal asset exit shows in `failedEntry`; the
// data pack is closed by then.

// The seven sounds, SoundId 0 to 6, from the data pack in the program folder (which ends with "/").
bool LoadSounds(platform::Audio& audio, const std::string& programFolder, diagnostics::RunLog& runLog,
                std::string& failedEntry);
// Waits for the checks of the music, whose streams are decoded whole once while the display opens; a
// stream that does not decode to its end fails with its entry's name.
bool ConfirmStreamedSounds(platform::Audio& audio, std::string& failedEntry);
// Start-up, once the display's size is known: unpacks the title and studio pictures and starts decoding
// them (the studio logo's resize to the display's width is the longest single job of start-up), for the
// picture loading to take. Nothing is logged or reported here.
void StartScreenPictures(Display& display, const std::string& programFolder);
// The title and studio pictures and every catalogued picture at its drawn size, then the full-screen shade.
bool LoadDisplayAssets(platform::Video& video, Display& display, const std::string& programFolder,
                       diagnostics::RunLog& runLog, std::string& failedEntry);
// The title and studio pictures are drawn only by their own splash screens: each picture's pixels go in the
// first frame of any other screen, made again from their PNG bytes if its splash is shown again. The flags
// say whether the screen about to draw is one of the splashes.
void KeepScreenPicturesFor(platform::Video& video, Display& display, bool studioSplash, bool titleSplash);
// Waits for the title picture being made after start-up, if it still is, and gives it to its sprite.
void HandOverTitle(platform::Video& video, Display& display);
// FontIds 0, 1, 2, 4 and 5 from the font taken out of the data pack at start-up.
void LoadFonts(platform::Video& video, const LayoutMetrics& layout,
               const std::vector<std::uint8_t>& fontBytes);

}  // namespace presentation
