// Saving screenshots.
#include "diagnostics/screenshot.h"

namespace diagnostics {

// Builds a dated file name that is still free, grabs the drawn frame into a sprite, writes it
// there and logs the outcome.
std::string ScreenshotPath(const platform::System& system, const std::string& saveFolder) {
    const std::string stem =
        saveFolder + "Skirmora " +
        platform::FormatDate("%dd-%mm-%yyyy %hh-%ii-%ss", platform::LocalDateTime(system));
    std::string path = stem + ".bmp";
    // FileSize gives -1 for a free name. If "X.bmp" is taken, "X (2).bmp" is tried next, then "X
    // (3).bmp".
    for (int copy = 2; platform::FileSize(path) != -1; ++copy) path = stem + " (" + std::to_string(copy) + ").bmp";
    return path;
}

bool SaveScreenshot(platform::Video& video, const platform::System& system, const std::string& saveFolder,
                    platform::Size screen, int sprite, RunLog& runLog) {
    const platform::Rect frame{0, 0, screen.width, screen.height};
    const std::string path = ScreenshotPath(system, saveFolder);
    // A failed grab skips the save, and both failures end in the same log entry and report.
    const bool saved = platform::GrabFrame(video, sprite, frame) && platform::SaveSpriteBmp(video, sprite, path);
    LogEntry(runLog, "Saving screenshot:", saved ? "OK" : "FAILED");
    if (!saved) ReportWriteFailure("the screenshot", path);
    return saved;
}

}  // namespace diagnostics
