// Screenshots of the real program: the file, its picture size, the log line and a failing save.
#include <gtest/gtest.h>

#include <filesystem>

#include "diagnostics/screenshot.h"
#include "harness.h"
#include "presentation/catalogue.h"

namespace {

namespace fs = std::filesystem;

// Width and height from a BMP file's header.
std::pair<int, int> BmpSize(const std::string& bytes) {
    auto word = [&bytes](std::size_t at) {
        return static_cast<int>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8 |
                                static_cast<unsigned char>(bytes[at + 2]) << 16 |
                                static_cast<unsigned char>(bytes[at + 3]) << 24);
    };
    if (bytes.size() < 26 || bytes.substr(0, 2) != "BM") return {0, 0};
    return {word(18), std::abs(word(22))};
}

// F2's screenshot of the running game.
bool SaveScreenshot(core::Game& game) {
    return diagnostics::SaveScreenshot(game.platform.video, game.platform.system, game.folders.saveFolder,
                                       {game.display.screenWidth, game.display.screenHeight},
                                       presentation::ScreenshotSprite, game.runLog);
}

TEST(Screenshot, SavesTheFrameDrawnSoFarUnderTheDateAndNeverOverwrites) {
    if (!harness::BuiltContentAvailable()) GTEST_SKIP() << "the data pack has not been built";
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    folder.WritePreferences(folder.Program(), "Language = en_GB\r\nGameScreen = 1\r\nResolution = 1\r\n");
    harness::Run run(folder);
    ASSERT_TRUE(run.Start({"/LOG"}));
    run.Frames(3);  // the studio logo is drawn
    EXPECT_TRUE(SaveScreenshot(run.Game()));
    EXPECT_TRUE(SaveScreenshot(run.Game()));  // the same second
    const std::string first = folder.Program() + "Skirmora 31-12-2026 09-05-07.bmp";
    const std::string second = folder.Program() + "Skirmora 31-12-2026 09-05-07 (2).bmp";
    ASSERT_TRUE(fs::exists(first));
    ASSERT_TRUE(fs::exists(second));
    EXPECT_EQ(BmpSize(folder.ReadFile(first)), std::make_pair(1280, 720));

    run.Game().folders.saveFolder = folder.Program() + "missing/";
    EXPECT_FALSE(SaveScreenshot(run.Game()));
    run.Game().loop.quitRequested = 1;
    run.Frame();
    const auto lines = harness::ReadLogLines(harness::LogFiles(folder.Program()).at(0));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Saving screenshot:\t\tOK"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Saving screenshot:\t\tFAILED"), 1);
}

}  // namespace
