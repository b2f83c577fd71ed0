// Screenshots of the real program: the file, its picture size, the log line and a failing save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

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

// A disk that fills while the picture is written (a limit on the size of any file this process writes,
// far below a picture's): the save fails, says so, and leaves no file, neither partial nor empty.
TEST(Screenshot, AFullDiskLeavesNoFileAndSaysSo) {
    if (!harness::BuiltContentAvailable()) GTEST_SKIP() << "the data pack has not been built";
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    folder.WritePreferences(folder.Program(), "Language = en_GB\r\nGameScreen = 1\r\nResolution = 1\r\n");
    harness::Run run(folder);
    ASSERT_TRUE(run.Start({"/LOG"}));
    run.Frames(3);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit full = old;
    full.rlim_cur = 64 * 1024;
    // A write past the limit then fails with EFBIG, as one on a full disk fails with ENOSPC.
    const sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    testing::internal::CaptureStderr();
    const bool first = SaveScreenshot(run.Game());
    const bool second = SaveScreenshot(run.Game());
    const std::string errors = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    for (const auto& entry : fs::directory_iterator(folder.Program())) {
        EXPECT_EQ(entry.path().filename().string().rfind("Skirmora ", 0), std::string::npos) << entry.path();
    }
    const std::string line = "Skirmora: the screenshot could not be saved: " + folder.Program() +
                             "Skirmora 31-12-2026 09-05-07.bmp\n";
    EXPECT_EQ(errors, line + line);
    const auto lines = harness::ReadLogLines(harness::LogFiles(folder.Program()).at(0));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Saving screenshot:\t\tFAILED"), 2);
}

}  // namespace
