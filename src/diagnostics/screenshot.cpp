// Saving screenshots.
#include "diagnostics/screenshot.h"

#include "core/game.h"
#include "presentation/catalogue.h"

namespace diagnostics {

std::string ScreenshotPath(core::Game& game) {
    const std::string stem =
        game.folders.saveFolder + "Skirmora " +
        platform::FormatDate("%dd-%mm-%yyyy %hh-%ii-%ss", platform::LocalDateTime(game.platform.system));
    std::string path = stem + ".bmp";
    for (int copy = 2; platform::FileSize(path) != -1; ++copy) path = stem + " (" + std::to_string(copy) + ").bmp";
    return path;
}

bool SaveScreenshot(core::Game& game) {
    platform::Video& video = game.platform.video;
    const platform::Rect frame{0, 0, game.display.screenWidth, game.display.screenHeight};
    const std::string path = ScreenshotPath(game);
    const bool saved = platform::GrabFrame(video, presentation::ScreenshotSprite, frame) &&
                       platform::SaveSpriteBmp(video, presentation::ScreenshotSprite, path);
    LogEntry(game.runLog, "Saving screenshot:", saved ? "OK" : "FAILED");
    if (!saved) ReportWriteFailure("the screenshot", path);
    return saved;
}

}  // namespace diagnostics
