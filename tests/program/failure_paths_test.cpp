// Every way the start can go wrong, through the real program: a copy of the built executable in a folder of
// its own, started as a process, with the outcome read from its exit status, its standard error (where the
// message box goes without a screen to show it on), its run log and the files it leaves.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "core/game.h"
#include "core/navigation.h"
#include "harness.h"

namespace {

namespace fs = std::filesystem;
using harness::ProcessLaunch;

// Fatal exits end the process with a failure status; a normal quit with 0.
constexpr int FatalStatus = 1;

constexpr const char* AssetText = "A game file could not be loaded. Please reinstall Skirmora.";
constexpr const char* ScreenText =
    "The display could not be opened. Choose another screen mode or window size in Skirmora.prefs.";
constexpr const char* SubsystemText = "This part of the system could not be started";

struct Outcome {
    bool exited = false;  // ended by itself (not by a signal, not hanging)
    int status = -1;      // the exit status, or minus the signal that ended it
    std::string errors;   // standard error
    std::string output;   // standard output
};

struct Launch {
    std::vector<std::string> environment;  // "NAME=value", in place of the defaults
    std::vector<std::string> parameters{"/LOG"};
    std::vector<std::string> wrapper;  // a command the program is started through (an X server, ...)
    bool quit = false;                 // a program that starts is asked to quit once it can be
    int user = 0;                      // another user to run as (needs root), 0 for this one
    std::vector<std::string> unset;    // variables of the defaults left out
    std::string killAfterLogLine;      // once the run log holds this line, the program is killed (SIGKILL)
    std::string quitOnceExists;        // with `quit`, the request waits until this file exists
};

// A run that is to quit normally needs a close request: under Wine with SDL's dummy video a Windows
// program has no window to close and no console to break, so there the test, or its rest, is skipped.
#ifdef _WIN32
#define REQUIRE_CLOSE_REQUESTS() \
    GTEST_SKIP() << "nothing can ask the program to quit under Wine without a window or a console"
#else
#define REQUIRE_CLOSE_REQUESTS()
#endif

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Copies the built executable into the program folder, once.
void InstallExecutable(const harness::ProgramFolder& folder) {
    const std::string executable = folder.Program() + harness::GameExecutable;
    if (!fs::exists(executable))
        fs::copy_file(harness::BuiltGameFolder() + "/" + harness::GameExecutable, executable);
}

#ifndef _WIN32
// Writing the run log's header starts and stops the video subsystem once to count the desktops, and
// with it SDL's close request: a SIGTERM in that moment would end the program by default. A run with
// the log is asked to quit only once the keyboard, which holds the events for good, has started.
bool PastTheRunLogsHeader(const harness::ProgramFolder& folder, const Launch& launch) {
    if (std::find(launch.parameters.begin(), launch.parameters.end(), "/LOG") == launch.parameters.end())
        return true;
    // The log is opened before SDL starts, in the program folder or else the user's: a program that
    // takes the request and has no log could not write one, and so never counted the desktops.
    std::vector<fs::path> logs = harness::LogFiles(folder.Program());
    for (const fs::path& log : harness::LogFiles(folder.UserFolder())) logs.push_back(log);
    if (logs.empty()) return true;
    for (const fs::path& log : logs) {
        for (const std::string& line : harness::ReadLogLines(log)) {
            if (line.rfind("InitKeyboard:", 0) == 0) return true;
        }
    }
    return false;
}
#endif

// Runs the program in `folder` and waits (at most a minute) for its end. With `quit`, once the program
// has taken over SIGTERM (SDL turns it into a close request, as a desktop's logout does), it is sent one.
Outcome RunProgram(const harness::ProgramFolder& folder, const Launch& launch) {
    InstallExecutable(folder);
    const std::string executable = folder.Program() + harness::GameExecutable;
    // Named for the moment, so runs side by side in one folder keep their outputs apart.
    const std::string run = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::string errorsPath = (folder.Root() / ("stderr-" + run + ".txt")).string();
    const std::string outputPath = (folder.Root() / ("stdout-" + run + ".txt")).string();
    std::map<std::string, std::string> environment{{"SDL_VIDEODRIVER", "dummy"},
                                                   {"SDL_AUDIODRIVER", "dummy"},
                                                   {"HOME", folder.Home()},
                                                   {"XDG_DATA_HOME", folder.DataHome()},
                                                   {"TMPDIR", folder.Root().string()}};
    for (const char* name : {"LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "PATH"}) {
        if (const char* value = std::getenv(name)) environment[name] = value;
    }
#ifdef _WIN32
    // The system's own variables (SystemRoot, PATH, ...) stay, and the temporary folder is the test's. The
    // roaming application-data folder is the system's (the build's Wine prefix): the tests that run here
    // keep their preferences beside the program.
    for (const std::string& variable : harness::OwnEnvironment())
        environment.emplace(variable.substr(0, variable.find('=')), variable.substr(variable.find('=') + 1));
    environment["TEMP"] = environment["TMP"] = folder.Root().string();
#endif
    for (const std::string& variable : launch.environment) {
        environment[variable.substr(0, variable.find('='))] = variable.substr(variable.find('=') + 1);
    }
    for (const std::string& name : launch.unset) environment.erase(name);
    ProcessLaunch process;
    for (const auto& [name, value] : environment) process.environment.push_back(name + "=" + value);
    process.arguments = launch.wrapper;
    for (const std::string& word : harness::ProgramLauncher()) process.arguments.push_back(word);
    process.arguments.push_back(executable);
    process.arguments.insert(process.arguments.end(), launch.parameters.begin(), launch.parameters.end());
    process.workingFolder = folder.Root().string();
    process.outputPath = outputPath;
    process.errorsPath = errorsPath;
    // A group of its own, so a program that hangs goes with everything it started (the X server).
    process.ownGroup = true;
    process.user = launch.user;

    Outcome outcome;
    harness::ChildProcess program(process);
    if (!program.Started()) return outcome;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool asked = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const std::optional<harness::ProcessEnd> end = program.Ended()) {
            outcome.exited = end->exited;
            outcome.status = end->status;
            break;
        }
        if (!launch.killAfterLogLine.empty() && !asked) {
            const std::vector<fs::path> logs = harness::LogFiles(folder.Program());
            if (logs.size() == 1 && Contains(harness::ReadLogLines(logs[0]), launch.killAfterLogLine)) {
                program.Kill();
                asked = true;
            }
        }
#ifndef _WIN32
        if (launch.quit && !asked && program.TakesCloseRequest() && PastTheRunLogsHeader(folder, launch) &&
            (launch.quitOnceExists.empty() || fs::exists(launch.quitOnceExists))) {
            // The frame loop acts on the request in its next frame.
            program.AskToQuit();
            asked = true;
        }
#endif
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!outcome.exited && outcome.status == -1) program.Kill();
    std::ifstream errors(errorsPath, std::ios::binary);
    outcome.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
    std::ifstream output(outputPath, std::ios::binary);
    outcome.output.assign(std::istreambuf_iterator<char>(output), std::istreambuf_iterator<char>());
#ifdef _WIN32
    // The C runtime writes a text stream's line ends as CR LF on Windows.
    for (std::string* text : {&outcome.errors, &outcome.output}) {
        for (std::size_t at = text->find("\r\n"); at != std::string::npos; at = text->find("\r\n", at))
            text->erase(at, 1);
    }
#endif
    return outcome;
}

std::string Box(const std::string& title, const std::string& text) {
    return title + "\n" + text + "\n";
}

std::vector<std::string> LogOf(const std::string& folder) {
    const std::vector<fs::path> logs = harness::LogFiles(folder);
    return logs.size() == 1 ? harness::ReadLogLines(logs[0]) : std::vector<std::string>{};
}

class FailurePaths : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!harness::BuiltContentAvailable()) GTEST_SKIP() << "the data pack has not been built";
    }
    void English(const harness::ProgramFolder& folder) {
        folder.WritePreferences(folder.Program(), "Language = en_GB\r\nGameScreen = 1\r\nResolution = 0\r\n");
    }
};

// Each fatal exit: its message box (on standard error here), its log line, its status, and no crash.
TEST_F(FailurePaths, EveryFatalExitShowsItsMessageAndEnds) {
    struct Case {
        const char* what;
        std::string
            pack;  // "built", "none", "garbage", "no languages", or "without:<entry>" / "broken:<entry>"
        std::vector<std::string> environment;
        std::string before;   // the line before the message box; "%" stands for the program folder
        std::string message;  // the message box (standard error holds the line before, then it)
        std::string logLine;  // a line the run log ends with, empty for none
        // Windows shows this box without SDL's video (MessageBoxW; under Wine without a display, unseen),
        // so nothing of it goes to standard error there.
        bool boxBySystem = false;
    };
    // The font comes before any language: its message box has the program's own English texts.
    const std::string title = "Skirmora::Error";
    const std::string font = "Skirmora: could not load \"font\" from %Skirmora.data\n";
    const std::vector<Case> cases{
        {"no data pack", "none", {}, font, Box(title, AssetText), ""},
        {"a data pack of garbage", "garbage", {}, font, Box(title, AssetText), ""},
        {"a data pack without the font",
         "without:BebasNeue-Regular.ttf",
         {},
         font,
         Box(title, AssetText),
         ""},
        {"a data pack without a sound",
         "without:music2.ogg",
         {},
         "Skirmora: could not load \"music2.ogg\" from %Skirmora.data\n",
         Box(title, AssetText),
         "Load asset (music2.ogg):\t\tFAILED"},
        {"a data pack without a picture",
         "without:plane_04_right.png",
         {},
         "Skirmora: could not load \"plane_04_right.png\" from %Skirmora.data\n",
         Box(title, AssetText),
         "Load asset (plane_04_right.png):\t\tFAILED"},
        {"a picture that is no PNG",
         "broken:object_01.png",
         {},
         "Skirmora: could not load \"object_01.png\" from %Skirmora.data\n",
         Box(title, AssetText),
         "Load asset (object_01.png):\t\tFAILED"},
        {"a title picture that is no PNG",
         "broken:title_16x9.png",
         {},
         "Skirmora: could not load \"image - title\" from %Skirmora.data\n",
         Box(title, AssetText),
         "Load asset (image - title):\t\tFAILED"},
        {"no video subsystem",
         "built",
         {"SDL_VIDEODRIVER=no-such-driver"},
         "Skirmora: there is no display to open (DISPLAY is not set)\n",
         Box(title, std::string(SubsystemText) + "  : Sprite"),
         "InitSprite:\t\tFAILED",
         true},
        {"no sound subsystem",
         "built",
         {"SDL_AUDIODRIVER=no-such-driver"},
         "",
         Box(title, std::string(SubsystemText) + "  : Sound"),
         "InitSound:\t\tFAILED"},
        {"no sound subsystem and no language",
         "no languages",
         {"SDL_AUDIODRIVER=no-such-driver"},
         "",
         Box(title, std::string(SubsystemText) + "  : Sound"),
         "InitSound:\t\tFAILED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness::ProgramFolder folder;
        if (c.pack != "none") folder.InstallBuiltContent();
        if (c.pack == "garbage") folder.WriteFile("Skirmora.data", std::string(70000, '\x5a'));
        if (c.pack == "no languages") fs::remove_all(folder.Program() + "Skirmora.languages");
        if (c.pack.rfind("without:", 0) == 0) {
            ASSERT_TRUE(folder.RewriteDataPack({c.pack.substr(8)}, {}));
        }
        if (c.pack.rfind("broken:", 0) == 0) {
            ASSERT_TRUE(
                folder.RewriteDataPack({}, {{c.pack.substr(7), "\x89PNG\r\n\x1a\n but nothing after"}}));
        }
        English(folder);
        Launch launch;
        launch.environment = c.environment;
        const Outcome outcome = RunProgram(folder, launch);
        EXPECT_TRUE(outcome.exited) << "status " << outcome.status << "\n" << outcome.errors;
        EXPECT_EQ(outcome.status, FatalStatus);
        std::string before = c.before;
        if (const std::size_t at = before.find('%'); at != std::string::npos) {
            std::string program = folder.Program();
            // The program names its paths with "/" on every system.
            std::replace(program.begin(), program.end(), '\\', '/');
            before.replace(at, 1, program);
        }
        std::string message = c.message;
#ifdef _WIN32
        if (c.boxBySystem) message.clear();
#endif
        EXPECT_EQ(outcome.errors, before + message);
        const std::vector<std::string> log = LogOf(folder.Program());
        if (!c.logLine.empty()) {
            ASSERT_FALSE(log.empty());
            EXPECT_EQ(log.back(), c.logLine);
        }
        EXPECT_EQ(folder.ReadFile("Skirmora.prefs").find("MusicVolume"), std::string::npos)
            << "a fatal exit saved the preferences";
    }
}

// A program folder whose name holds blanks and letters outside ASCII: the command line (wide on Windows)
// reaches the program whole, and the program names its own folder right in its message.
TEST_F(FailurePaths, AFolderNamedWithBlanksAndAccentsReachesTheProgramWhole) {
    harness::ProgramFolder folder;
    const std::u8string name = u8"Späte Runde ñ";
    const fs::path place = folder.Root() / fs::path(name);
    fs::create_directories(place);
    fs::copy_file(fs::path(harness::BuiltGameFolder()) / harness::GameExecutable,
                  place / harness::GameExecutable);
    const std::u8string placeText = (place / "").generic_u8string();
    const std::string placeUtf8(placeText.begin(), placeText.end());
    ProcessLaunch launch;
    launch.arguments = harness::ProgramLauncher();
    launch.arguments.push_back(placeUtf8 + harness::GameExecutable);
    launch.environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + folder.Home(),
                          "XDG_DATA_HOME=" + folder.DataHome()};
#ifdef _WIN32
    for (const std::string& variable : harness::OwnEnvironment()) launch.environment.push_back(variable);
#endif
    launch.errorsPath = (folder.Root() / "errors.txt").string();
    harness::ChildProcess program(launch);
    ASSERT_TRUE(program.Started());
    const std::optional<harness::ProcessEnd> end = program.Wait(std::chrono::seconds(60));
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->exited);
    EXPECT_EQ(end->status, FatalStatus);
    std::string errors = folder.ReadFile(launch.errorsPath);
    errors.erase(std::remove(errors.begin(), errors.end(), '\r'), errors.end());
    EXPECT_EQ(errors, "Skirmora: could not load \"font\" from " + placeUtf8 + "Skirmora.data\n" +
                          Box("Skirmora::Error", AssetText));
}

// The command line: the help and the version print and end at once; any other parameter but "/LOG" in first
// place is named on standard error and the game starts as it would without it.
TEST_F(FailurePaths, HelpAndVersionPrintAndEndAndOtherParametersAreNamed) {
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    English(folder);
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        Launch launch;
        launch.parameters = {"/LOG", option};
        launch.unset = {"SDL_VIDEODRIVER"};  // nothing of the display is touched
        const Outcome outcome = RunProgram(folder, launch);
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.errors, "");
        if (std::string(option) == "--version") {
            EXPECT_EQ(outcome.output, "Skirmora 1.1.0.0\n");
        } else {
            EXPECT_EQ(outcome.output.rfind("Usage: skirmora [/LOG] [--help] [--version]\n", 0), 0u)
                << outcome.output;
        }
        EXPECT_TRUE(harness::LogFiles(folder.Program()).empty());
        EXPECT_EQ(folder.ReadFile("Skirmora.prefs").find("MusicVolume"), std::string::npos);
    }
    REQUIRE_CLOSE_REQUESTS();
    Launch launch;
    launch.parameters = {"/LOG", "--fullscreen", "/LOG"};
    launch.quit = true;
    const Outcome outcome = RunProgram(folder, launch);
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.errors,
              "Skirmora: unknown option \"--fullscreen\" ignored (--help lists the options)\n"
              "Skirmora: unknown option \"/LOG\" ignored (--help lists the options)\n");
    EXPECT_TRUE(Contains(LogOf(folder.Program()), "Opening screen (Windowed):\t\tOK"));
}

// Without any display (no video driver asked for, no DISPLAY): SDL would fall back to a screen nobody
// sees and the game would run there; instead the start ends with the video subsystem's message, after a
// line that names the display.
TEST_F(FailurePaths, WithoutADisplayTheFatalExitNamesIt) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows always has its desktop to open a window on";
#endif
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    English(folder);
    Launch launch;
    launch.unset = {"SDL_VIDEODRIVER"};
    launch.quit = true;
    const Outcome outcome = RunProgram(folder, launch);
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, FatalStatus);
    // SDL's Wayland probe may add a line of its own before.
    EXPECT_NE(outcome.errors.find("Skirmora: there is no display to open (DISPLAY is not set)\n" +
                                  Box("Skirmora::Error", std::string(SubsystemText) + "  : Sprite")),
              std::string::npos)
        << outcome.errors;
    ASSERT_FALSE(LogOf(folder.Program()).empty());
    EXPECT_EQ(LogOf(folder.Program()).back(), "InitSprite:\t\tFAILED");
}

// Hostile files cost nothing: preferences far too large are neither read nor replaced (and the run says
// so); a language pack too large, or with one overlong line, is refused like a damaged one.
TEST_F(FailurePaths, OversizedPreferencesAndLanguagePacksAreRefusedUnread) {
    REQUIRE_CLOSE_REQUESTS();
    {
        SCOPED_TRACE("preferences of 2 GiB");
        harness::ProgramFolder folder;
        folder.InstallBuiltContent();
        const std::string prefs = folder.Program() + "Skirmora.prefs";
        folder.WriteFile("Skirmora.prefs", "\xEF\xBB\xBF[Settings]\r\nMusic = 0\r\n");
        fs::resize_file(prefs, std::uintmax_t{2} << 30);  // sparse: costs no disk
        Launch launch;
        launch.quit = true;
        const Outcome outcome = RunProgram(folder, launch);
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.errors,
                  "Skirmora: the preferences are larger than 65536 bytes and were not read; the "
                  "file is kept as it is: " +
                      prefs + "\nSkirmora: the settings could not be saved: " + prefs + "\n");
        EXPECT_EQ(fs::file_size(prefs), std::uintmax_t{2} << 30);
        const std::vector<std::string> log = LogOf(folder.Program());
        EXPECT_TRUE(Contains(log, "Preferences:\t\tnot read, larger than 65536 bytes"));
        EXPECT_TRUE(Contains(log, "Music:\t\tOn"));  // the default, not the file's first line
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "Saving preferences:\t\tFAILED");
    }
    const std::string english = harness::BuiltGameFolder() + "/Skirmora.languages/en_GB.language";
    struct Case {
        const char* what;
        std::uintmax_t sparseSize;  // a pack of this many zero bytes (one line), or 0
        std::size_t lineLength;     // else the built pack with one more line of this length
    };
    const Case cases[] = {{"a pack of one 100 MB line", 100u << 20, 0},
                          {"a pack with a line of 5000 bytes", 0, 5000},
                          {"a pack of 1.5 MiB", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness::ProgramFolder folder;
        folder.InstallBuiltContent();
        English(folder);
        const std::string pack = folder.Program() + "Skirmora.languages/en_GB.language";
        if (c.sparseSize > 0) {
            folder.WriteFile(pack, "");
            fs::resize_file(pack, c.sparseSize);
        } else if (c.lineLength > 0) {
            folder.WriteFile(
                pack, folder.ReadFile(english) + "tMenuSTART = " + std::string(c.lineLength, 'x') + "\r\n");
        } else {
            std::string lines = folder.ReadFile(english);
            while (lines.size() < (3u << 19)) lines += "; " + std::string(1000, '-') + "\r\n";
            folder.WriteFile(pack, lines);
        }
        Launch launch;
        launch.quit = true;
        const Outcome outcome = RunProgram(folder, launch);
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.status, 0);
        const std::vector<std::string> log = LogOf(folder.Program());
        EXPECT_TRUE(Contains(log, "Load language (en_GB):\t\tFAILED"));
        EXPECT_FALSE(Contains(log, "Language:\t\tEnglish"));
        EXPECT_TRUE(Contains(log, "Language:\t\tDeutsch"));
    }
}

// A run killed outright keeps its log up to the kill: every line reaches the file as it is written.
TEST_F(FailurePaths, AKilledRunKeepsItsLog) {
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    English(folder);
    Launch launch;
    launch.killAfterLogLine = "Joystick:\t\t0";
    const Outcome outcome = RunProgram(folder, launch);
    EXPECT_EQ(outcome.status, harness::KilledStatus);
    const std::vector<std::string> log = LogOf(folder.Program());
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "Skirmora");
    EXPECT_EQ(log[3], "[SYSTEM DETAILS]");
    EXPECT_TRUE(Contains(log, "Opening screen (Windowed):\t\tOK"));
    EXPECT_TRUE(Contains(log, "Joystick:\t\t0"));
}

// Two instances on one save folder: the second says the game is already running and, as the player may,
// starts anyway (without a screen to ask on it says so and starts); when both quit, each has saved only
// what it changed, so the music switched off in the one that quit first stays off.
TEST_F(FailurePaths, ASecondInstanceSaysSoAndNeitherLosesTheOthersChanges) {
    REQUIRE_CLOSE_REQUESTS();
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    English(folder);
    const std::string go = (folder.Root() / "first may quit").string();
    Launch first;
    first.quit = true;
    first.quitOnceExists = go;
    std::future<Outcome> firstRun = std::async(std::launch::async, [&] { return RunProgram(folder, first); });
    for (int i = 0; i < 3000 && !Contains(LogOf(folder.Program()), "Joystick:\t\t0"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(Contains(LogOf(folder.Program()), "Joystick:\t\t0")) << "the first instance did not start";

    Launch second;
    second.parameters = {};
    second.quit = true;
    const Outcome headless = RunProgram(folder, second);
    EXPECT_EQ(headless.status, 0);
    EXPECT_NE(headless.errors.find("Skirmora is already running. Start it a second time anyway?"),
              std::string::npos)
        << headless.errors;
    EXPECT_NE(headless.errors.find("(no screen to ask on: starting anyway)"), std::string::npos);

    {
        harness::Run third(folder);
        ASSERT_TRUE(third.Start());
        ASSERT_EQ(third.MessageBoxes().size(), 1u);
        EXPECT_EQ(third.MessageBoxes()[0].title, "Skirmora");
        third.Frames(2);
        third.Tap(core::KeyM);
        EXPECT_EQ(third.Game().preferences.music, 0);
        third.Game().loop.quitRequested = 1;
        third.Frame();
        ASSERT_TRUE(third.Ended());
    }
    EXPECT_NE(folder.ReadFile("Skirmora.prefs").find("Music = 0\r\n"), std::string::npos);

    folder.WriteFile(go, "");
    const Outcome outcome = firstRun.get();
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.errors, "");
    const std::string saved = folder.ReadFile("Skirmora.prefs");
    EXPECT_NE(saved.find("Music = 0\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Resolution = 0\r\n"), std::string::npos) << saved;
}

// A display that cannot be opened: an X server of 8 bits per pixel, on which no window of the game's kind
// can be made (nor a message box shown, so its text goes to standard error).
TEST_F(FailurePaths, ADisplayThatCannotOpenEndsWithTheScreenMessage) {
#ifdef _WIN32
    GTEST_SKIP() << "the X server of 8 bits per pixel is one of POSIX's, started through its shell";
#endif
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    English(folder);
    Launch launch;
    launch.environment = {"SDL_VIDEODRIVER=x11"};
    // The server picks a free display itself and names it once it listens (-displayfd), so tests and
    // other servers started at the same moment never race for a number, as `xvfb-run -a` can.
    const std::string displayFile = (folder.Root() / "display").string();
    launch.wrapper = {"sh", "-c",
                      "exec 3>\"$0\"; Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x720x8 >\"$0.log\" 2>&1 &"
                      " server=$!; exec 3>&-;"
                      " for i in $(seq 200); do [ -s \"$0\" ] && break; sleep 0.05; done;"
                      " DISPLAY=:$(cat \"$0\") \"$@\"; status=$?; kill $server; wait $server; exit $status",
                      displayFile};
    // On a heavily loaded machine the program now and then cannot reach the fresh server at all (the
    // video subsystem fails before any display is tried); that says nothing about the display, so such
    // a run is tried again.
    Outcome outcome;
    std::vector<std::string> log;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        for (const fs::path& old : harness::LogFiles(folder.Program())) fs::remove(old);
        fs::remove(displayFile);
        outcome = RunProgram(folder, launch);
        log = LogOf(folder.Program());
        if (log.empty() || log.back() != "InitSprite:\t\tFAILED") break;
        std::printf("attempt %d: the X server could not be reached; its output:\n%s\n", attempt,
                    folder.ReadFile(displayFile + ".log").c_str());
        std::fflush(stdout);  // before the next fork, so the child does not write it again
    }
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, FatalStatus);
    EXPECT_NE(outcome.errors.find(Box("Skirmora::Error", ScreenText)), std::string::npos) << outcome.errors;
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Opening screen (Windowed):\t\tFAILED");
}

// What is not fatal: the program starts, runs and quits normally, saving where it can.
TEST_F(FailurePaths, WhatIsNotFatalLetsTheProgramRunAndQuitNormally) {
    REQUIRE_CLOSE_REQUESTS();
    {
        SCOPED_TRACE("no language folder");
        harness::ProgramFolder folder;
        folder.InstallBuiltContent();
        fs::remove_all(folder.Program() + "Skirmora.languages");
        English(folder);
        Launch launch;
        launch.quit = true;
        const Outcome outcome = RunProgram(folder, launch);
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.errors, "");
        const std::vector<std::string> log = LogOf(folder.Program());
        EXPECT_TRUE(Contains(log, "Load language (en_GB):\t\tFAILED"));
        EXPECT_NE(folder.ReadFile("Skirmora.prefs").find("Language = en_GB\r\n"), std::string::npos);
    }
    {
        // Preferences that cannot be read as a file (a folder of that name) or that are garbage: the
        // defaults stand. The folder in the way cannot be replaced either, so the per-user folder, where
        // the program then reads and saves, gets the preferences.
        SCOPED_TRACE("unreadable and garbage preferences");
        harness::ProgramFolder folder;
        folder.InstallBuiltContent();
        fs::create_directories(folder.Program() + "Skirmora.prefs");
        Launch launch;
        launch.quit = true;
        const Outcome outcome = RunProgram(folder, launch);
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.errors, "");
        EXPECT_TRUE(fs::is_directory(folder.Program() + "Skirmora.prefs"));
        EXPECT_NE(folder.ReadFile(folder.UserFolder() + "Skirmora.prefs").find("[Settings]"),
                  std::string::npos);

        harness::ProgramFolder garbage;
        garbage.InstallBuiltContent();
        const char bytes[] = "\xFF\xFE\x00[Sett\x01ngs]\r\nMusic = \xC3\r\n=\r\n[";
        garbage.WriteFile("Skirmora.prefs", std::string(bytes, sizeof bytes - 1));
        const Outcome second = RunProgram(garbage, launch);
        EXPECT_TRUE(second.exited);
        EXPECT_EQ(second.status, 0);
        EXPECT_EQ(second.errors, "");
        EXPECT_NE(garbage.ReadFile("Skirmora.prefs").find("Music = 1\r\n"), std::string::npos);
    }
}

// A save folder that cannot be written: no preferences, no run log, and the program runs and quits as
// usual. As root (to whom every folder is writable) the program runs as a user without an account.
TEST_F(FailurePaths, AReadOnlySaveFolderWritesNothingAndQuitsNormally) {
#ifdef _WIN32
    GTEST_SKIP() << "a folder's read-only mark does not keep files out of it on Windows (its access lists "
                    "would, which Wine does not keep)";
#else
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    Launch launch;
    launch.quit = true;
    if (geteuid() == 0) {
        launch.user = 54329;
        fs::permissions(folder.Root(), fs::perms::all);
    }
    fs::create_directories(folder.UserFolder());
    InstallExecutable(folder);
    ASSERT_EQ(chmod(folder.UserFolder().c_str(), 0555), 0);
    ASSERT_EQ(chmod(folder.Program().c_str(), 0555), 0);
    const Outcome outcome = RunProgram(folder, launch);
    chmod(folder.UserFolder().c_str(), 0755);
    chmod(folder.Program().c_str(), 0755);
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0);
    // Each save that fails is said once.
    const std::string errors = outcome.errors;
    EXPECT_EQ(errors.substr(0, errors.find(" could not be written: ")), "Skirmora: the run log") << errors;
    EXPECT_NE(errors.find(" could not be written: " + folder.UserFolder() + "Log "), std::string::npos)
        << errors;
    EXPECT_NE(errors.find(".log\nSkirmora: the settings could not be saved: " + folder.UserFolder() +
                          "Skirmora.prefs\n"),
              std::string::npos)
        << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2);
    EXPECT_FALSE(fs::exists(folder.UserFolder() + "Skirmora.prefs"));
    EXPECT_FALSE(fs::exists(folder.Program() + "Skirmora.prefs"));
    EXPECT_TRUE(harness::LogFiles(folder.UserFolder()).empty());
#endif
}

}  // namespace
