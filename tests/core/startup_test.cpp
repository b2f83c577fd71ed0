// Start-up and shutdown of the real program: where it looks for its files, the run log, the fatal exits.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "child_process.h"
#include "harness.h"
#include "platform/png_codec.h"

namespace {

namespace fs = std::filesystem;

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: in a
// helper it would leave only the helper and the test would go on. The caller's semicolon ends the
// streamed message.
#define REQUIRE_CONTENT() \
    if (!harness::BuiltContentAvailable()) GTEST_SKIP() << "the data pack has not been built"

// Sets an environment variable for one test.
class ScopedEnvironment {
public:
    // Remembers the variable's present state before overwriting it, so the destructor can put it
    // back. The name is kept as a pointer and must outlive the object; the tests pass string
    // literals.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        // Copied at once, since the text getenv points to may change or vanish when the variable
        // is set below.
        if (had_) old_ = old;
        Set(name, value);
    }
    // Puts back the state from before the test, so later tests in this process see the environment
    // they would have had. A variable that did not exist is removed, not left behind empty.
    ~ScopedEnvironment() {
        if (had_) {
            Set(name_, old_.c_str());
        } else {
#ifdef _WIN32
            _putenv_s(name_, "");  // an empty value removes the variable there
#else
            unsetenv(name_);
#endif
        }
    }
    // A copy would restore the variable a second time, possibly while the original is still meant
    // to hold its value.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
  static void Set(const char* name, const char* value) {
#ifdef _WIN32
      _putenv_s(name, value);
#else
      // The 1 makes setenv replace a value that is already there; with 0 the old one would stay.
      setenv(name, value, 1);
#endif
  }
  const char* name_;
  std::string old_;
  // Tells a variable that was unset from one that was set but empty; old_ is empty in both cases.
  bool had_ = false;
};

// Compares whole lines, not parts of them, so looking for "UserDir:\t\t" succeeds only when
// nothing follows the tabs.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The font comes before any language, so its message box has the program's own English texts.
TEST(Startup, WithoutDataPackEndsWithTheBuiltInFontMessage) {
    harness::ProgramFolder folder;
    harness::Run run(folder);
    EXPECT_FALSE(run.Start({"/LOG"}));
    EXPECT_TRUE(run.Ended());
    EXPECT_EQ(run.Game().end.exitCode, 1);
    // ASSERT and not EXPECT, as the checks below index the first box and must not run on an empty
    // list.
    ASSERT_EQ(run.MessageBoxes().size(), 1u);
    EXPECT_EQ(run.MessageBoxes()[0].title, "Skirmora::Error");
    EXPECT_EQ(run.MessageBoxes()[0].text, "A game file could not be loaded. Please reinstall Skirmora.");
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
    // With no preferences beside the program, the user folder becomes the place to save.
    EXPECT_EQ(run.Game().folders.saveFolder, folder.UserFolder());
    EXPECT_EQ(run.Game().folders.programFolder, folder.Program());
    // The dummy desktop (1024 x 768) is not 16:9, and no list entry fits strictly inside it: the game
    // takes a window of the desktop's own size.
    EXPECT_EQ(run.Game().preferences.gameScreen, 1);
    EXPECT_EQ(run.Game().display.screenWidth, 1024);
    EXPECT_EQ(run.Game().display.screenHeight, 768);
    // The quit is requested first and carried out by the next frame, which returns false to say
    // that the game has ended. The saved file is read only after that.
    run.Game().loop.quitRequested = 1;
    EXPECT_FALSE(run.Frame());
    const std::string saved = folder.ReadFile(folder.UserFolder() + "Skirmora.prefs");
    EXPECT_NE(saved.find("GameScreen = 1\r\n"), std::string::npos);
    // The language may depend on the machine, so the test asks only that the saved entry is not
    // empty.
    EXPECT_FALSE(saved.find("Language = \r\n") != std::string::npos);
    EXPECT_FALSE(fs::exists(folder.Program() + "Skirmora.prefs"));
}

TEST(Startup, PreferencesBesideTheProgramWinAndEmptyLanguageBecomesEnglish) {
    REQUIRE_CONTENT();
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    folder.WritePreferences(folder.Program(), "Language = \r\nGameScreen = 1\r\nResolution = 0\r\n");
    // This second file differs on purpose. If the two were merged, or the user folder's won, the
    // language would come out as de_DE and the music as 0 instead of en_GB and 1.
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
    // The English chosen for the empty entry is also written back at quit, so the file no longer
    // has an empty language.
    EXPECT_NE(folder.ReadFile("Skirmora.prefs").find("Language = en_GB\r\n"), std::string::npos);
}

TEST(Startup, RunLogOnlyForExactFirstParameter) {
    REQUIRE_CONTENT();
    struct Case {
        std::vector<std::string> parameters;
        bool log;
    };
    // In turn: no parameter, the wrong case, the right word in second place, and the right word
    // first with another after it. Only the last one writes a log.
    const Case cases[] = {{{}, false}, {{"/log"}, false}, {{"x", "/LOG"}, false}, {{"/LOG", "x"}, true}};
    for (const Case& c : cases) {
        harness::ProgramFolder folder;
        folder.InstallBuiltContent();
        folder.WritePreferences(folder.Program(), "GameScreen = 1\r\n");
        harness::Run run(folder);
        ASSERT_TRUE(run.Start(c.parameters));
        run.Game().loop.quitRequested = 1;
        run.Frame();
        // Counted in the program folder because the preferences lie there, which makes it the save
        // folder as well.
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
    // The file name carries the same date and time as the log's second line, so both are compared
    // with one fixed moment.
    EXPECT_EQ(logs[0].filename().string(), "Log 2026-12-31--09-05-07.log");
    const std::vector<std::string> lines = harness::ReadLogLines(logs[0]);
    // The checks below read up to index 4, so at least five lines must exist.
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
    // Each search starts where the previous one ended, so a line that exists only earlier in the
    // log counts as missing. Other lines may stand between the expected ones. "ScreenWidth" with
    // 1024, before the screen opens, and "Screenwidth" with 1920, after it, differ in one capital
    // and are separate entries.
    auto at = lines.begin();
    for (const std::string& line : expected) {
        const auto found = std::find(at, lines.end(), line);
        ASSERT_NE(found, lines.end()) << "missing or out of order: " << line;
        at = found;
    }
}

TEST(Startup, RunLogWritesEveryInitialSettingWhateverTheFileHolds) {
    REQUIRE_CONTENT();
    struct Case {
        std::string preferences;
        std::vector<std::string> lines;  // after "[INITIAL SETTINGS]", in this order
    };
    // The first two cases hold values out of range: 7 and -1 are both logged as Borderless, a
    // music value of 5 as Off and a resolution of 42 as 1. The third leaves out music and
    // resolution and gets On and 1.
    const Case cases[] = {
        {"Language = en_GB\r\nGameScreen = 7\r\nMusic = 0\r\nResolution = 3\r\n",
         {"Language:\t\ten_GB", "GameScreen:\t\tBorderless", "Music:\t\tOff", "ScreenMode:\t\t3"}},
        {"Language = en_GB\r\nGameScreen = -1\r\nMusic = 5\r\nResolution = 42\r\n",
         {"Language:\t\ten_GB", "GameScreen:\t\tBorderless", "Music:\t\tOff", "ScreenMode:\t\t1"}},
        {"Language = en_GB\r\nGameScreen = 0\r\n",
         {"Language:\t\ten_GB", "GameScreen:\t\tFullscreen", "Music:\t\tOn", "ScreenMode:\t\t1"}},
    };
    for (const Case& c : cases) {
        harness::ProgramFolder folder;
        folder.InstallBuiltContent();
        folder.WritePreferences(folder.Program(), c.preferences);
        harness::Run run(folder);
        ASSERT_TRUE(run.Start({"/LOG"}));
        run.Game().loop.quitRequested = 1;
        run.Frame();
        const std::vector<std::string> lines =
            harness::ReadLogLines(harness::LogFiles(folder.Program()).at(0));
        const auto section = std::find(lines.begin(), lines.end(), "[INITIAL SETTINGS]");
        ASSERT_NE(section, lines.end());
        // The heading and the four settings after it make five lines. With fewer, the range copied
        // below would run past the end of the log.
        ASSERT_GE(lines.end() - section, 5);
        // From section + 1 up to but not including section + 5: the four lines right after the
        // heading, with nothing between them.
        EXPECT_EQ(std::vector<std::string>(section + 1, section + 5), c.lines) << c.preferences;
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
    // The language code alone could be corrected without any texts behind it; a menu text that is
    // not empty shows that a language was really loaded.
    EXPECT_FALSE(localisation::LookupText(run.Game().localisation, "tMenuSTART").empty());
}

TEST(Startup, SoundSubsystemFailureIsFatalWithItsSuffix) {
    REQUIRE_CONTENT();
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    folder.WritePreferences(folder.Program(), "Language = en_GB\r\nGameScreen = 1\r\n");
    // Set before the run starts, so that SDL finds a driver name it does not know when the sound
    // is opened. Declared before the run, it is also destroyed after it, and the run ends with the
    // same environment.
    ScopedEnvironment audio("SDL_AUDIODRIVER", "no-such-driver");
    harness::Run run(folder);
    EXPECT_FALSE(run.Start({"/LOG"}));
    ASSERT_EQ(run.MessageBoxes().size(), 1u);
    // The language is loaded before the sound, so this message box uses the loaded texts, unlike
    // the one for a missing font. The expected strings come from the same table and hold whatever
    // the translation says.
    const auto& text = run.Game().localisation.textTable;
    EXPECT_EQ(run.MessageBoxes()[0].title, "Skirmora::" + text.at("tErrorERROR"));
    EXPECT_EQ(run.MessageBoxes()[0].text, text.at("tErrorSUBSYSTEM") + "  : Sound");
    const std::vector<std::string> lines = harness::ReadLogLines(harness::LogFiles(folder.Program()).at(0));
    // Being the last line, it also shows that the start went no further.
    EXPECT_EQ(lines.back(), "InitSound:\t\tFAILED");
}

TEST(Startup, MissingAssetsAreFatalWithTheirNames) {
    REQUIRE_CONTENT();
    struct Case {
        std::string leftOut;
        std::string logLine;  // empty: the font, before any log or language
        bool displayOpened;
    };
    // The cases follow the start-up order: the font fails before there is a log, the music before
    // the screen opens, and the two pictures after it. The last field states whether the line for
    // the opened screen must be in the log.
    const Case cases[] = {
        {"BebasNeue-Regular.ttf", "", false},
        {"music2.ogg", "Load asset (music2.ogg):\t\tFAILED", false},
        {"vtl_16x9.png", "Load asset (vtl_16x9.png):\t\tFAILED", true},
        {"medal_small.png", "Load asset (medal_small.png):\t\tFAILED", true},
    };
    for (const Case& c : cases) {
        harness::ProgramFolder folder;
        folder.InstallBuiltContent();
        // The first argument lists the entries to leave out, the second those to replace. Here one
        // file is dropped and the rest of the pack stays usable.
        ASSERT_TRUE(folder.RewriteDataPack({c.leftOut}, {}));
        folder.WritePreferences(folder.Program(), "Language = en_GB\r\nGameScreen = 1\r\n");
        harness::Run run(folder);
        EXPECT_FALSE(run.Start({"/LOG"})) << c.leftOut;
        EXPECT_EQ(run.Game().end.exitCode, 1);
        ASSERT_EQ(run.MessageBoxes().size(), 1u) << c.leftOut;
        if (c.logLine.empty()) {
            EXPECT_EQ(run.MessageBoxes()[0].title, "Skirmora::Error");
            EXPECT_EQ(run.MessageBoxes()[0].text,
                      "A game file could not be loaded. Please reinstall Skirmora.");
            EXPECT_TRUE(harness::LogFiles(folder.Program()).empty());
            // The checks below need the language texts and a log, and this failure comes before
            // both.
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
    // One pixel wide and 16384 high. Fitted to a width of 1024, for example, the height becomes
    // 16384 x 1024 = 16,777,216 rows, which is about 17 billion pixels. The file itself is a valid
    // PNG, so the failure has to come from the size asked for and not from the decoding.
    const std::vector<std::uint8_t> png =
        platform::EncodePng(platform::Picture{1, 16384, std::vector<std::uint32_t>(16384, 0xFF336699u)});
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    // The string only carries the PNG's bytes. It is built from a pair of iterators because the
    // data contains zero bytes, at which a C string would end.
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
#ifdef _WIN32
    // The skip returns here, so the rest of the body is compiled on Windows but not run.
    GTEST_SKIP() << "Windows gives the user's default locale, which a process cannot set for itself";
#endif
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    // LC_ALL takes precedence over LANG and the single LC_ variables, so the locale of the machine
    // running the test is overridden.
    ScopedEnvironment locale("LC_ALL", "de_DE.UTF-8");
    harness::Run run(folder);
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.Game().preferences.language, "de_DE");
    // This text is the language file's own name for itself, so it shows which file was loaded and
    // not just which code was stored.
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
    // Checked after the quit, so that it covers the saving of the preferences as well as the
    // start.
    EXPECT_FALSE(fs::exists(folder.UserFolder()));
}

TEST(Startup, UnusableFilesAreNoReasonToStop) {
    REQUIRE_CONTENT();
    // A folder where the preferences and the log would be: the defaults stay and no log is written.
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    // A folder with the file's name exists but cannot be opened as a file. It must not count as
    // preferences beside the program either, which is why the user folder is expected as the save
    // folder below.
    fs::create_directories(folder.Program() + "Skirmora.prefs");
    // The name is the one the log would get at the harness's fixed time, in the folder where it
    // would be written.
    fs::create_directories(folder.UserFolder() + "Log 2026-12-31--09-05-07.log");
    harness::Run run(folder);
    ASSERT_TRUE(run.Start({"/LOG"}));
    EXPECT_EQ(run.Game().folders.saveFolder, folder.UserFolder());
    EXPECT_TRUE(fs::is_directory(folder.UserFolder() + "Log 2026-12-31--09-05-07.log"));
    run.Game().loop.quitRequested = 1;
    EXPECT_FALSE(run.Frame());
    // Only the program folder's name is blocked, so the save at quit still works in the user
    // folder.
    EXPECT_TRUE(fs::is_regular_file(folder.UserFolder() + "Skirmora.prefs"));
}

TEST(Startup, OutOfRangeDisplayPreferencesStillOpenADisplay) {
    REQUIRE_CONTENT();
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    folder.WritePreferences(folder.Program(), "GameScreen = 7\r\nResolution = 42\r\n");
    harness::Run run(folder);
    ASSERT_TRUE(run.Start());
    // Just positive, since the test is about a display being opened at all and not about which
    // size is picked.
    EXPECT_GT(run.Game().display.screenWidth, 0);
    run.Game().loop.quitRequested = 1;
    run.Frame();
    const std::string saved = folder.ReadFile("Skirmora.prefs");
    // The saved file holds usable values in place of those it was given: the screen mode 7 has
    // become 1, and the resolution 42 has also become 1.
    EXPECT_NE(saved.find("GameScreen = 1\r\n"), std::string::npos);
    EXPECT_NE(saved.find("Resolution = 1\r\n"), std::string::npos);
}

// The real program, started as a launcher would: a copy of the built executable in the test's program
// folder, under SDL's dummy drivers, by default with the test's home.
struct Launch {
    std::vector<std::string> environment;  // before the defaults: the program takes the first of a name
    bool home = true;                      // HOME and XDG_DATA_HOME name the test's home
    int user = 0;                          // another user to run as (the test must be root), 0 for this one
    std::vector<std::string> parameters;
};

// Copies the built executable into the program folder (once) and gives its path.
std::string InstallExecutable(const harness::ProgramFolder& folder) {
    const std::string executable = folder.Program() + harness::GameExecutable;
    // fs::copy_file reports an error when the target exists, and a test may start the program
    // twice from one folder. The check also lets a test install the executable first and then take
    // away the right to write there.
    if (!fs::exists(executable))
        fs::copy_file(harness::BuiltGameFolder() + "/" + harness::GameExecutable, executable);
    return executable;
}

// Runs the executable as a child process. The constructor puts together the command, the
// environment and the user and starts it; after that a test calls Quit to end it from outside, or
// ExitStatus when it is expected to end by itself.
class Program {
  public:
    Program(const harness::ProgramFolder& folder, const Launch& launch) {
        harness::ProcessLaunch process;
        // The harness's launcher words come first, then the executable and then the launch's
        // parameters. This order matters, as a launcher takes the executable as its own argument.
        process.arguments = harness::ProgramLauncher();
        process.arguments.push_back(InstallExecutable(folder));
        process.arguments.insert(process.arguments.end(), launch.parameters.begin(), launch.parameters.end());
        // The launch's own values win over the defaults; each name once, since a program may read either
        // of two values given for one name (an emulator keeps the last).
        process.environment = launch.environment;
        // Looks for the name with its "=" at the very start of an entry, so HOME does not match a
        // longer name such as HOMEDRIVE. It captures the process by reference and therefore also
        // sees the entries added further down.
        const auto given = [&](const std::string& name) {
            return std::any_of(process.environment.begin(), process.environment.end(),
                               [&](const std::string& v) { return v.rfind(name + "=", 0) == 0; });
        };
        // For a launch that gives SDL_AUDIODRIVER=no-such-driver, only SDL_VIDEODRIVER=dummy is
        // added, and the broken sound driver stays in force.
        for (const char* name : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"}) {
            if (!given(name)) process.environment.push_back(std::string(name) + "=dummy");
        }
        // Without a home neither variable is added, not even as an empty value.
        if (launch.home) {
            process.environment.push_back("HOME=" + folder.Home());
            process.environment.push_back("XDG_DATA_HOME=" + folder.DataHome());
        }
#ifdef _WIN32
        // The system's own variables (SystemRoot, PATH, ...), or Windows cannot start the program.
        for (const std::string& variable : harness::OwnEnvironment()) {
            // These are added last and only where the name is still free, so the dummy drivers and
            // the test's home are not replaced by the values of the machine.
            if (!given(variable.substr(0, variable.find('=')))) process.environment.push_back(variable);
        }
#endif
        // The program therefore has to find its files by its own location; looking in the current
        // folder would find none of them.
        process.workingFolder = folder.Root().string();  // not the program folder
        process.user = launch.user;
        process_ = std::make_unique<harness::ChildProcess>(process);
    }

    bool Started() const {
        return process_->Started();
    }
#ifndef _WIN32
    // Waits until the program is far enough to take a close request, sends it and gives the exit status.
    int Quit() {
        // A steady clock, so that a change of the system time neither shortens nor prolongs the
        // wait. The request is sent even if the deadline passes, and ExitStatus then waits up to
        // another minute, which bounds the whole call at about two minutes.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!process_->TakesCloseRequest() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        process_->AskToQuit();
        return ExitStatus();
    }
#endif
    // The exit status, or -1 when the program did not exit by itself within a minute.
    int ExitStatus() {
        const std::optional<harness::ProcessEnd> end = process_->Wait(std::chrono::seconds(60));
        // An empty result means the time ran out, and exited is false when the process ended in
        // some other way. Both give -1, which differs from the 0 and 1 the tests expect.
        return end && end->exited ? end->status : -1;
    }

  private:
    std::unique_ptr<harness::ChildProcess> process_;  // killed with the program if still running
};

TEST(Program, FatalExitsEndWithStatusOneAndANormalQuitWithZero) {
    REQUIRE_CONTENT();
    struct Case {
        const char* what;
        bool content;
        std::vector<std::string> environment;
    };
    // The first case fails at the font, before the preferences are read, and the second at the
    // sound. Both have to reach the caller as status 1.
    const Case fatal[] = {
        {"no data pack", false, {}},
        {"no sound", true, {"SDL_AUDIODRIVER=no-such-driver"}},
    };
    for (const Case& c : fatal) {
        harness::ProgramFolder folder;
        if (c.content) folder.InstallBuiltContent();
        folder.WritePreferences(folder.Program(), "Language = en_GB\r\nGameScreen = 1\r\n");
        Launch launch;
        launch.environment = c.environment;
        Program program(folder, launch);
        ASSERT_TRUE(program.Started()) << c.what;
        EXPECT_EQ(program.ExitStatus(), 1) << c.what;
    }
#ifdef _WIN32
    // The fatal cases above have already run on Windows; only the normal quit is left out there.
    GTEST_SKIP() << "nothing can ask the program to quit under Wine without a window or a console";
#else
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    folder.WritePreferences(folder.Program(), "Language = en_GB\r\nGameScreen = 1\r\nMusicVolume = 41\r\n");
    // The empty braces give a default Launch: the test's home, the present user and no parameters.
    Program program(folder, {});
    ASSERT_TRUE(program.Started());
    EXPECT_EQ(program.Quit(), 0);
    EXPECT_NE(folder.ReadFile("Skirmora.prefs").find("MusicVolume = 41\r\n"), std::string::npos);
#endif
}

// A user without a home: no HOME, no XDG_DATA_HOME and no entry in the password database.
TEST(Program, WithoutAPerUserFolderThePreferencesStayInTheProgramFolder) {
    REQUIRE_CONTENT();
#ifdef _WIN32
    GTEST_SKIP() << "a user without an account, and folder modes, are POSIX's";
#else
    if (geteuid() != 0) GTEST_SKIP() << "running as a user without an account needs root";
    uid_t nobody = 0;
    // Looks from 54321 to 54399 for a number that is neither a user nor a group, because it serves
    // as both in the chown below. The loop stops at the first free one; if there is none, the
    // value stays 0, which is root, and the assertion ends the test.
    for (uid_t candidate = 54321; nobody == 0 && candidate < 54400; ++candidate) {
        if (getpwuid(candidate) == nullptr && getgrgid(candidate) == nullptr) nobody = candidate;
    }
    ASSERT_NE(nobody, 0u);
    Launch launch;
    launch.home = false;
    launch.user = nobody;
    launch.parameters = {"/LOG"};
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    fs::permissions(folder.Root(), fs::perms::all);  // the temporary root is the test's own
    // The new user must own the program folder, or it could not create the preferences and the log
    // in it.
    ASSERT_EQ(chown(folder.Program().c_str(), nobody, nobody), 0);
    {
        Program first(folder, launch);
        ASSERT_TRUE(first.Started());
        EXPECT_EQ(first.Quit(), 0);
    }
    ASSERT_TRUE(fs::exists(folder.Program() + "Skirmora.prefs"));
    ASSERT_EQ(harness::LogFiles(folder.Program()).size(), 1u);
    const std::vector<std::string> lines = harness::ReadLogLines(harness::LogFiles(folder.Program())[0]);
    // Nothing after the tabs: the program found no user folder, and the next check shows that it
    // saves beside itself instead.
    EXPECT_TRUE(Contains(lines, "UserDir:\t\t"));
    EXPECT_TRUE(Contains(lines, "SaveTo:\t\t" + folder.Program()));
    // What the first run saved, the next one reads: the music it switches off stays off.
    const std::string saved = folder.ReadFile("Skirmora.prefs");
    // Replaces the first "Music = 1" and keeps all other text: "Music = 1" has 9 characters, so
    // the tail starts 9 after the match. "MusicVolume = ..." cannot match, because a space has to
    // follow "Music".
    folder.WriteFile("Skirmora.prefs", saved.substr(0, saved.find("Music = 1")) + "Music = 0" +
                                           saved.substr(saved.find("Music = 1") + 9));
    {
        Program second(folder, launch);
        EXPECT_EQ(second.Quit(), 0);
    }
    // Read after the second run has saved again. Had that run ignored the file and used its
    // default, the entry would be back at 1.
    EXPECT_NE(folder.ReadFile("Skirmora.prefs").find("Music = 0\r\n"), std::string::npos);

    // A program folder the user cannot write: nothing is written, and the game runs and quits as usual.
    harness::ProgramFolder locked;
    locked.InstallBuiltContent();
    fs::permissions(locked.Root(), fs::perms::all);
    // Copied while the folder can still be written; the Program constructor then finds the
    // executable in place and copies nothing.
    InstallExecutable(locked);
    // Read and enter but not write, for everyone. Root is not held back by these bits, so the
    // check depends on the launch running the program as the other user.
    ASSERT_EQ(chmod(locked.Program().c_str(), 0555), 0);
    Program program(locked, launch);
    ASSERT_TRUE(program.Started());
    // Neither the log asked for by /LOG nor the preferences can be created here, and the status
    // must still be 0, not the 1 of a fatal exit.
    EXPECT_EQ(program.Quit(), 0);
    EXPECT_FALSE(fs::exists(locked.Program() + "Skirmora.prefs"));
    EXPECT_TRUE(harness::LogFiles(locked.Program()).empty());
    chmod(locked.Program().c_str(), 0755);
#endif
}

}  // namespace
