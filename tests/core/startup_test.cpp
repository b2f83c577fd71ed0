// Start-up and shutdown of the real program: where it looks for its files, the run log, the fatal exits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "harness.h"
#include "platform/png_codec.h"

namespace {

namespace fs = std::filesystem;

#define REQUIRE_CONTENT() \
    if (!harness::BuiltContentAvailable()) GTEST_SKIP() << "the data pack has not been built"

// Sets an environment variable for one test.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(Startup, WithoutDataPackEndsWithEmptyFontMessage) {
    harness::ProgramFolder folder;
    harness::Run run(folder);
    EXPECT_FALSE(run.Start({"/LOG"}));
    EXPECT_TRUE(run.Ended());
    EXPECT_EQ(run.Game().end.exitCode, 0);
    ASSERT_EQ(run.MessageBoxes().size(), 1u);
    EXPECT_EQ(run.MessageBoxes()[0].title, "Skirmora::");
    EXPECT_EQ(run.MessageBoxes()[0].text, "");
    // The font comes before the preferences and the log: nothing was created.
    EXPECT_FALSE(fs::exists(folder.UserFolder()));
    EXPECT_TRUE(harness::LogFiles(folder.Program()).empty());
}

TEST(Startup, FirstRunCreatesUserFolderAndSavesThereAtQuit) {
    REQUIRE_CONTENT();
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    harness::Run run(folder);
    ASSERT_TRUE(run.Start());
    EXPECT_TRUE(fs::is_directory(folder.UserFolder()));
    EXPECT_EQ(run.Game().folders.saveFolder, folder.UserFolder());
    EXPECT_EQ(run.Game().folders.programFolder, folder.Program());
    // The dummy desktop (1024 x 768) is not 16:9, and no list entry fits strictly inside it: the game
    // takes a window of the desktop's own size.
    EXPECT_EQ(run.Game().preferences.gameScreen, 1);
    EXPECT_EQ(run.Game().display.screenWidth, 1024);
    EXPECT_EQ(run.Game().display.screenHeight, 768);
    run.Game().loop.quitRequested = 1;
    EXPECT_FALSE(run.Frame());
    const std::string saved = folder.ReadFile(folder.UserFolder() + "Skirmora.prefs");
    EXPECT_NE(saved.find("GameScreen = 1\r\n"), std::string::npos);
    EXPECT_FALSE(saved.find("Language = \r\n") != std::string::npos);
    EXPECT_FALSE(fs::exists(folder.Program() + "Skirmora.prefs"));
}

TEST(Startup, PreferencesBesideTheProgramWinAndEmptyLanguageBecomesEnglish) {
    REQUIRE_CONTENT();
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    folder.WritePreferences(folder.Program(), "Language = \r\nGameScreen = 1\r\nResolution = 0\r\n");
    folder.WritePreferences(folder.UserFolder(), "Language = de_DE\r\nMusic = 0\r\n");
    harness::Run run(folder);
    ASSERT_TRUE(run.Start({"/LOG"}));
    EXPECT_EQ(run.Game().folders.saveFolder, folder.Program());
    EXPECT_EQ(run.Game().preferences.language, "en_GB");
    EXPECT_EQ(run.Game().preferences.music, 1);
    EXPECT_EQ(run.Game().display.screenWidth, 1024);
    EXPECT_EQ(run.Game().display.screenHeight, 576);
    EXPECT_EQ(harness::LogFiles(folder.Program()).size(), 1u);
    run.Game().loop.quitRequested = 1;
    run.Frame();
    EXPECT_NE(folder.ReadFile("Skirmora.prefs").find("Language = en_GB\r\n"), std::string::npos);
}

TEST(Startup, RunLogOnlyForExactFirstParameter) {
    REQUIRE_CONTENT();
    struct Case {
        std::vector<std::string> parameters;
        bool log;
    };
    const Case cases[] = {{{}, false}, {{"/log"}, false}, {{"x", "/LOG"}, false}, {{"/LOG", "x"}, true}};
    for (const Case& c : cases) {
        harness::ProgramFolder folder;
        folder.InstallBuiltContent();
        folder.WritePreferences(folder.Program(), "GameScreen = 1\r\n");
        harness::Run run(folder);
        ASSERT_TRUE(run.Start(c.parameters));
        run.Game().loop.quitRequested = 1;
        run.Frame();
        EXPECT_EQ(harness::LogFiles(folder.Program()).size(), c.log ? 1u : 0u) << c.parameters.size();
    }
}

TEST(Startup, RunLogRecordsTheStartInOrder) {
    REQUIRE_CONTENT();
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    folder.WritePreferences(folder.Program(), "Language = fr_FR\r\nGameScreen = 1\r\nResolution = 4\r\n");
    harness::Run run(folder);
    ASSERT_TRUE(run.Start({"/LOG"}));
    run.Game().loop.quitRequested = 1;
    run.Frame();
    const auto logs = harness::LogFiles(folder.Program());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].filename().string(), "Log 2026-12-31--09-05-07.log");
    const std::vector<std::string> lines = harness::ReadLogLines(logs[0]);
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Skirmora");
    EXPECT_EQ(lines[1], "2026-12-31--09-05-07");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "[SYSTEM DETAILS]");
    EXPECT_TRUE(lines[4].starts_with("CPU Name:\t\t"));
    // Key lines appear in start-up order.
    const std::vector<std::string> expected = {
        "Language:\t\tfr_FR",
        "GameScreen:\t\tWindowed",
        "Music:\t\tOn",
        "ScreenMode:\t\t4",
        "[AVAILABLE LANGUAGES]",
        "[STARTING GAME]",
        "Load language (fr_FR):\t\tOK",
        "InitSprite:\t\tOK",
        "InitKeyboard:\t\tOK",
        "InitSound:\t\tOK",
        "ScreenWidth:\t\t1024",
        "Load asset (music1.ogg):\t\tOK",
        "Load asset (sci-fi_weapon_laser_small_02.ogg):\t\tOK",
        "Opening screen (Windowed):\t\tOK",
        "Screenwidth:\t\t1920",
        "Screenheight:\t\t1080",
        "Joystick:\t\t0",
        "AspectRatio:  16:9",
        "Load asset (title):\t\tOK",
        "Load asset (vtl):\t\tOK",
        "Load asset (plane_01_left.png):\t\tOK",
        "Load asset (medal_small.png):\t\tOK",
    };
    auto at = lines.begin();
    for (const std::string& line : expected) {
        const auto found = std::find(at, lines.end(), line);
        ASSERT_NE(found, lines.end()) << "missing or out of order: " << line;
        at = found;
    }
}

TEST(Startup, UnknownLanguageFallsBackToEnglish) {
    REQUIRE_CONTENT();
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    folder.WritePreferences(folder.Program(), "Language = xx_XX\r\nGameScreen = 1\r\n");
    harness::Run run(folder);
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.Game().preferences.language, "en_GB");
    EXPECT_FALSE(localisation::LookupText(run.Game().localisation, "tMenuSTART").empty());
}

TEST(Startup, SoundSubsystemFailureIsFatalWithItsSuffix) {
    REQUIRE_CONTENT();
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    folder.WritePreferences(folder.Program(), "Language = en_GB\r\nGameScreen = 1\r\n");
    ScopedEnvironment audio("SDL_AUDIODRIVER", "no-such-driver");
    harness::Run run(folder);
    EXPECT_FALSE(run.Start({"/LOG"}));
    ASSERT_EQ(run.MessageBoxes().size(), 1u);
    const auto& text = run.Game().localisation.textTable;
    EXPECT_EQ(run.MessageBoxes()[0].title, "Skirmora::" + text.at("tErrorERROR"));
    EXPECT_EQ(run.MessageBoxes()[0].text, text.at("tErrorSUBSYSTEM") + "  : Sound");
    const std::vector<std::string> lines = harness::ReadLogLines(harness::LogFiles(folder.Program()).at(0));
    EXPECT_EQ(lines.back(), "InitSound:\t\tFAILED");
}

TEST(Startup, MissingAssetsAreFatalWithTheirNames) {
    REQUIRE_CONTENT();
    struct Case {
        std::string leftOut;
        std::string logLine;  // empty: the font, before any log or language
        bool displayOpened;
    };
    const Case cases[] = {
        {"BebasNeue-Regular.ttf", "", false},
        {"music2.ogg", "Load asset (music2.ogg):\t\tFAILED", false},
        {"vtl_16x9.png", "Load asset (vtl_16x9.png):\t\tFAILED", true},
        {"medal_small.png", "Load asset (medal_small.png):\t\tFAILED", true},
    };
    for (const Case& c : cases) {
        harness::ProgramFolder folder;
        folder.InstallBuiltContent();
        ASSERT_TRUE(folder.RewriteDataPack({c.leftOut}, {}));
        folder.WritePreferences(folder.Program(), "Language = en_GB\r\nGameScreen = 1\r\n");
        harness::Run run(folder);
        EXPECT_FALSE(run.Start({"/LOG"})) << c.leftOut;
        EXPECT_EQ(run.Game().end.exitCode, 0);
        ASSERT_EQ(run.MessageBoxes().size(), 1u) << c.leftOut;
        if (c.logLine.empty()) {
            EXPECT_EQ(run.MessageBoxes()[0].title, "Skirmora::");
            EXPECT_EQ(run.MessageBoxes()[0].text, "");
            EXPECT_TRUE(harness::LogFiles(folder.Program()).empty());
            continue;
        }
        const auto& text = run.Game().localisation.textTable;
        EXPECT_EQ(run.MessageBoxes()[0].title, "Skirmora::" + text.at("tErrorERROR"));
        EXPECT_EQ(run.MessageBoxes()[0].text, text.at("tErrorASSET")) << c.leftOut;
        const std::vector<std::string> lines = harness::ReadLogLines(harness::LogFiles(folder.Program()).at(0));
        EXPECT_EQ(lines.back(), c.logLine);
        EXPECT_EQ(Contains(lines, "Opening screen (Windowed):\t\tOK"), c.displayOpened) << c.leftOut;
        // A fatal exit does not save the preferences.
        EXPECT_EQ(folder.ReadFile("Skirmora.prefs").find("; Skirmora Preferences"), std::string::npos);
    }
}

// A screen picture is fitted to the display's width with its height in proportion: a damaged pack's picture
// one pixel wide would ask for a picture of billions of pixels. It fails like a picture that does not decode.
TEST(Startup, AScreenPictureThatWouldGrowBeyondTheCapsIsAnAssetError) {
    REQUIRE_CONTENT();
    const std::vector<std::uint8_t> png =
        platform::EncodePng(platform::Picture{1, 16384, std::vector<std::uint32_t>(16384, 0xFF336699u)});
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    ASSERT_TRUE(folder.RewriteDataPack({}, {{"title_16x9.png", std::string(png.begin(), png.end())}}));
    folder.WritePreferences(folder.Program(), "Language = en_GB\r\nGameScreen = 1\r\n");
    harness::Run run(folder);
    EXPECT_FALSE(run.Start({"/LOG"}));
    ASSERT_EQ(run.MessageBoxes().size(), 1u);
    EXPECT_EQ(run.MessageBoxes()[0].text, run.Game().localisation.textTable.at("tErrorASSET"));
    const std::vector<std::string> lines = harness::ReadLogLines(harness::LogFiles(folder.Program()).at(0));
    EXPECT_EQ(lines.back(), "Load asset (image - title):\t\tFAILED");
}

TEST(Startup, FirstRunTakesTheSystemLanguage) {
    REQUIRE_CONTENT();
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    ScopedEnvironment locale("LC_ALL", "de_DE.UTF-8");
    harness::Run run(folder);
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.Game().preferences.language, "de_DE");
    EXPECT_EQ(localisation::LookupText(run.Game().localisation, "tLangFileNAME"), "Deutsch");
}

TEST(Startup, PreferencesBesideTheProgramLeaveTheUserFolderAlone) {
    REQUIRE_CONTENT();
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    folder.WritePreferences(folder.Program(), "GameScreen = 1\r\n");
    harness::Run run(folder);
    ASSERT_TRUE(run.Start());
    run.Game().loop.quitRequested = 1;
    run.Frame();
    EXPECT_FALSE(fs::exists(folder.UserFolder()));
}

TEST(Startup, UnusableFilesAreNoReasonToStop) {
    REQUIRE_CONTENT();
    // A folder where the preferences and the log would be: the defaults stay and no log is written.
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    fs::create_directories(folder.Program() + "Skirmora.prefs");
    fs::create_directories(folder.UserFolder() + "Log 2026-12-31--09-05-07.log");
    harness::Run run(folder);
    ASSERT_TRUE(run.Start({"/LOG"}));
    EXPECT_EQ(run.Game().folders.saveFolder, folder.UserFolder());
    EXPECT_TRUE(fs::is_directory(folder.UserFolder() + "Log 2026-12-31--09-05-07.log"));
    run.Game().loop.quitRequested = 1;
    EXPECT_FALSE(run.Frame());
    EXPECT_TRUE(fs::is_regular_file(folder.UserFolder() + "Skirmora.prefs"));
}

TEST(Startup, OutOfRangeDisplayPreferencesStillOpenADisplay) {
    REQUIRE_CONTENT();
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    folder.WritePreferences(folder.Program(), "GameScreen = 7\r\nResolution = 42\r\n");
    harness::Run run(folder);
    ASSERT_TRUE(run.Start());
    EXPECT_GT(run.Game().display.screenWidth, 0);
    run.Game().loop.quitRequested = 1;
    run.Frame();
    const std::string saved = folder.ReadFile("Skirmora.prefs");
    EXPECT_NE(saved.find("GameScreen = 1\r\n"), std::string::npos);
    EXPECT_NE(saved.find("Resolution = 1\r\n"), std::string::npos);
}

}  // namespace
