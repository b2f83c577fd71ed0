// The start-up sequence from the first instruction to the first frame, shutdown, and the fatal exits.
#include "core/startup.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "archive/data_pack.h"
#include "core/game.h"
#include "core/rebuild.h"
#include "core/screen_state.h"
#include "platform/frame_pacing.h"
#include "platform/page.h"
#include "platform/system.h"
#include "presentation/assets.h"
#include "presentation/catalogue.h"
#include "presentation/display.h"
#include "presentation/display_modes.h"

namespace core {

namespace {

// Releases every platform resource in shutdown order; the run log's buffered lines reach the disk here.
void ReleaseEverything(Game& game) {
    platform::ReleaseInstanceLock(game.instanceLock);
    platform::QuitAudio(game.platform.audio);
    platform::QuitInput(game.platform.input);
    diagnostics::CloseRunLog(game.runLog);
    platform::QuitVideo(game.platform.video);
}

// A fatal exit ends with status 1, so a launcher can tell "could not start" from a normal quit (0).
constexpr int kNormalExit = 0;
constexpr int kFatalExit = 1;
constexpr int kUsageExit = 2;  // an online option with a value that cannot be

void EndProgram(Game& game, int exitCode) {
    game.end.ended = true;
    game.end.exitCode = exitCode;
}

// English texts for the fatal messages, used while no language gives them (the pack could not be read, or
// the program ends before it is loaded), so no message box is ever empty.
struct BuiltInText {
    std::string_view key;
    const char* text;
};
constexpr BuiltInText kBuiltInFatalTexts[] = {
    {"tErrorERROR", "Error"},
    {"tErrorASSET", "A game file could not be loaded. Please reinstall Skirmora."},
    {"tErrorSCREEN",
     "The display could not be opened. Choose another screen mode or window size in Skirmora.prefs."},
    {"tErrorSUBSYSTEM", "This part of the system could not be started"},
};

std::string FatalText(const Game& game, std::string_view key) {
    std::string text = localisation::LookupText(game.localisation, key);
    if (!text.empty()) return text;
    for (const BuiltInText& builtIn : kBuiltInFatalTexts) {
        if (builtIn.key == key) return builtIn.text;
    }
    return text;
}

void ShowFatalMessage(Game& game, const std::string& textKey, const std::string& suffix) {
    platform::ShowMessageBox(game.platform.system, FatalTitle(game), FatalText(game, textKey) + suffix);
    ReleaseEverything(game);
    EndProgram(game, kFatalExit);
}

constexpr const char* kVersionText = "Skirmora 1.1.0.0\n";
constexpr const char* kHelpText =
    "Usage: skirmora [/LOG] [--help] [--version]\n"
    "       skirmora [/LOG] --host [PORT] [--rounds N] [--minutes M] [--pilot PILOT] [--input-delay D]\n"
    "       skirmora [/LOG] --join ADDRESS[:PORT] [--pilot PILOT] [--input-delay D]\n"
    "A two-player arcade duel: two pilots fly along the screen's edges and fire across a grid of\n"
    "blocks, on one keyboard or online.\n"
    "\n"
    "  /LOG              write a run log beside the preferences (only as the first parameter)\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n"
    "  --host [PORT]     host an online match on UDP port PORT (7777 if not given) and wait for the\n"
    "                    other player; the host flies the left plane\n"
    "  --join ADDRESS[:PORT]\n"
    "                    join the online match hosted at ADDRESS (port 7777 if not given)\n"
    "  --rounds N        the host's match: 3, 5, 7 or 9 rounds (3 if not given)\n"
    "  --minutes M       the host's match: rounds of 1 to 4 minutes (1 if not given)\n"
    "  --pilot PILOT     who flies this side online: human (at the keys), rookie, cadet, veteran or ace\n"
    "  --input-delay D   frames (0 to 4, 2 if not given) between a key and its effect online\n"
    "  --fast            play the online match's frames as fast as both machines can (for tests)\n"
    "  --rematches N     choose REMATCH on the result screen by itself N times (0 to 99, 0 if not\n"
    "                    given); the next match starts when both sides chose it\n"
    "An online match started this way ends the program after its result screen (status 0), or when it\n"
    "ends early: a refusal (3), a lost connection or the other player quitting (4), a desync (5), no\n"
    "network (6); the run log tells why.\n";

// The command line before anything starts: --help and --version print and end the program (false); the
// online options are read, and a bad value of one ends the program (false) rather than start another
// match than asked; any other parameter but "/LOG" in first place is named and ignored, so a mistyped one
// never goes unnoticed and never changes how the game starts.
bool ReadCommandLine(Game& game) {
    const platform::System& system = game.platform.system;
    const int count = platform::CountProgramParameters(system);
    for (const char* option : {"--help", "--version"}) {
        for (int i = 0; i < count; ++i) {
            if (platform::ProgramParameter(system, i) != option) continue;
            std::cout << (std::string_view(option) == "--help" ? kHelpText : kVersionText) << std::flush;
            EndProgram(game, kNormalExit);
            return false;
        }
    }
    std::vector<std::string> parameters;
    for (int i = 0; i < count; ++i) parameters.push_back(platform::ProgramParameter(system, i));
    const std::size_t first = !parameters.empty() && parameters[0] == "/LOG" ? 1 : 0;
    std::vector<std::string> unknown;
    std::string error;
    if (!ReadOnlineOptions(parameters, first, game.online.request, unknown, error)) {
        std::cerr << "Skirmora: " << error << " (--help lists the options)" << std::endl;
        EndProgram(game, kUsageExit);
        return false;
    }
    for (const std::string& parameter : unknown) {
        std::cerr << "Skirmora: unknown option \"" << parameter << "\" ignored (--help lists the options)"
                  << std::endl;
    }
    return true;
}

// Step 5: the font out of the data pack. The bytes are kept in memory and every font is opened from
// them, so no file is written to a shared temporary folder where another user could plant a link.
bool ExtractFont(Game& game) {
    archive::DataPack pack;
    if (!archive::OpenDataPack(pack, game.folders.programFolder + std::string(presentation::DataPackFileName))) return false;
    std::vector<std::uint8_t> buffer;
    try {
        buffer.resize(presentation::ExtractionBufferSize);
    } catch (const std::bad_alloc&) {
        archive::CloseDataPack(pack);
        return false;
    }
    const std::uint64_t size = archive::ReadEntry(pack, presentation::FontFileName, buffer.data(), buffer.size());
    archive::CloseDataPack(pack);
    if (size == 0) return false;
    buffer.resize(static_cast<std::size_t>(size));
    buffer.shrink_to_fit();
    game.fontBytes = std::move(buffer);
    return true;
}

// Step 6: the preferences beside the program, else in the per-user folder. Without a per-user folder the
// program folder stays the save folder, so what one run saves the next one reads.
void ReadStartupPreferences(Game& game) {
    // A file too large to read is skipped but kept: the run goes on with the defaults and saves nothing
    // over it.
    auto noteTooLarge = [&game](const std::string& folder) {
        game.preferencesOrigin.tooLarge = settings::PreferencesFileTooLarge(folder);
        if (!game.preferencesOrigin.tooLarge) return;
        std::cerr << "Skirmora: the preferences are larger than " << settings::kLargestPreferencesFile
                  << " bytes and were not read; the file is kept as it is: " << folder
                  << settings::kPreferencesFileName << std::endl;
    };
    if (settings::ReadPreferences(game.preferences, game.folders.programFolder)) {
        noteTooLarge(game.folders.programFolder);
        game.preferencesOrigin.asRead = game.preferences;
        return;
    }
    if (!game.folders.userFolder.empty()) {
        if (!platform::FolderExists(game.folders.userFolder)) platform::CreateFolderPath(game.folders.userFolder);
        if (settings::ReadPreferences(game.preferences, game.folders.userFolder)) {
            noteTooLarge(game.folders.userFolder);
        }
        game.folders.saveFolder = game.folders.userFolder;
    }
    game.preferencesOrigin.asRead = game.preferences;
    if (game.preferences.language.empty()) {
        game.preferences.language = localisation::SystemLanguageCode(platform::LocaleName());
        if (game.preferences.language.empty()) game.preferences.language = localisation::kDefaultLanguage;
    }
}

// One instance per save folder, unless the player wants a second: it then starts, and each saves only
// the settings it changed (Shutdown). False when the player chose to quit.
bool CheckOtherInstance(Game& game) {
    if (game.folders.saveFolder.empty()) return true;
    const platform::LockResult lock =
        platform::TakeInstanceLock(game.instanceLock, game.folders.saveFolder + "Skirmora.lock");
    if (lock != platform::LockResult::HeldElsewhere) return true;
    // No language is loaded yet: the question is in English.
    if (platform::AskYesNo(
            game.platform.system, "Skirmora",
            "Skirmora is already running. Start it a second time anyway? Each then saves only the "
            "settings changed in it.",
            "Start anyway", "Quit")) {
        return true;
    }
    ReleaseEverything(game);
    EndProgram(game, kNormalExit);
    return false;
}

// Step 7: the run log, only when the first parameter is exactly "/LOG".
void OpenStartupRunLog(Game& game) {
    platform::System& system = game.platform.system;
    if (platform::CountProgramParameters(system) < 1) return;
    game.runLog.dateText = platform::FormatDate("%yyyy-%mm-%dd--%hh-%ii-%ss", platform::LocalDateTime(system));
    if (platform::ProgramParameter(system, 0) != "/LOG") return;
    if (!diagnostics::OpenRunLog(game.runLog, game.folders.saveFolder + "Log " + game.runLog.dateText + ".log",
                                 "Skirmora")) {
        return;
    }
    diagnostics::EnableRunLog(game.runLog);
    diagnostics::SystemDetails details;
    details.cpuName = platform::ProcessorName();
    // Processor masks hold 32 processors.
    details.totalCpuCores = std::min(platform::ProcessorCount(), 32);
    details.availableCpuCores = std::min(platform::AvailableProcessorCount(), 32);
    details.totalPhysicalMemory = platform::TotalPhysicalMemory();
    details.freePhysicalMemory = platform::FreePhysicalMemory();
    details.desktopCount = platform::DesktopCount();
    details.operatingSystem = platform::OperatingSystemCode();
    diagnostics::WriteRunLogHeader(game.runLog, details, game.folders.programFolder, game.folders.userFolder,
                                   game.folders.saveFolder);
    diagnostics::WriteLogLine(game.runLog, "");
    diagnostics::WriteLogLine(game.runLog, "[INITIAL SETTINGS]");
    diagnostics::LogEntry(game.runLog, "Language:", game.preferences.language);
    if (game.preferencesOrigin.tooLarge) {
        diagnostics::LogEntry(
            game.runLog, "Preferences:",
            "not read, larger than " + std::to_string(settings::kLargestPreferencesFile) + " bytes");
    }
}

// Step 9: discover the packs, choose the language and load it.
void LoadStartupLanguage(Game& game) {
    const std::string source = game.folders.programFolder + localisation::kLanguageSourceName;
    localisation::DiscoverLanguages(game.localisation, source);
    diagnostics::WriteLogLine(game.runLog, "");
    diagnostics::WriteLogLine(game.runLog, "[AVAILABLE LANGUAGES]");
    bool known = false;
    for (const auto& [name, info] : game.localisation.languageCatalogue) {
        diagnostics::LogEntry(game.runLog, "Language:", name);
        known = known || info.code == game.preferences.language;
    }
    diagnostics::WriteLogLine(game.runLog, "");
    diagnostics::WriteLogLine(game.runLog, "[STARTING GAME]");
    if (!known) game.preferences.language = localisation::kDefaultLanguage;
    const bool loaded = localisation::LoadLanguage(game.localisation, source, game.preferences.language);
    diagnostics::LogEntry(game.runLog, "Load language (" + game.preferences.language + "):",
                          loaded ? "OK" : "FAILED");
    localisation::PointListAtLanguage(game.localisation, game.preferences.language);
}

// Step 10: the platform subsystems; the first that fails ends the program.
bool InitSubsystems(Game& game) {
    if (!platform::InitVideo(game.platform.video)) {
        // Most often there is no display at all (a terminal without a window system): say which one.
        const char* display = std::getenv("DISPLAY");
        std::cerr << "Skirmora: "
                  << (display != nullptr && *display != '\0'
                          ? "the display \"" + std::string(display) + "\" could not be opened"
                          : std::string("there is no display to open (DISPLAY is not set)"))
                  << std::endl;
        FatalSubsystemError(game, "InitSprite:", "  : Sprite");
        return false;
    }
    diagnostics::LogEntry(game.runLog, "InitSprite:", "OK");
    if (!platform::InitKeyboard(game.platform.input)) {
        FatalSubsystemError(game, "InitKeyboard:", "  : Keyboard");
        return false;
    }
    diagnostics::LogEntry(game.runLog, "InitKeyboard:", "OK");
    if (!platform::InitAudio(game.platform.audio)) {
        FatalSubsystemError(game, "InitSound:", "  : Sound");
        return false;
    }
    diagnostics::LogEntry(game.runLog, "InitSound:", "OK");
    return true;
}

}  // namespace

std::string FatalTitle(const Game& game) {
    return "Skirmora::" + FatalText(game, "tErrorERROR");
}

void FatalSubsystemError(Game& game, const std::string& label, const std::string& suffix) {
    diagnostics::LogEntry(game.runLog, label, "FAILED");
    ShowFatalMessage(game, "tErrorSUBSYSTEM", suffix);
}

void FatalDisplayError(Game& game) { ShowFatalMessage(game, "tErrorSCREEN", ""); }

void FatalAssetError(Game& game, const std::string& name) {
    diagnostics::LogEntry(game.runLog, "Load asset (" + name + "):", "FAILED");
    // The message box says only that a game file is missing; a terminal also learns which pack it was.
    const std::string pack = game.folders.programFolder + std::string(presentation::DataPackFileName);
    std::cerr << "Skirmora: could not load "
              << (name.empty() ? std::string("the data pack ") : "\"" + name + "\" from ") << pack
              << std::endl;
    platform::CloseScreen(game.platform.video);
    ShowFatalMessage(game, "tErrorASSET", "");
}

bool Startup(Game& game, int argc, const char* const* argv) {
    platform::System& system = game.platform.system;
    // Steps 1 to 3: platform services, defaults and built-in data (tables compiled into the program).
    platform::InitSystem(system, argc, argv);
    if (!ReadCommandLine(game)) return false;

    // Step 4: folders.
    game.folders.programFolder = platform::ProgramFolder(system);
    game.folders.userFolder = platform::UserFolder(system);
    game.folders.saveFolder = game.folders.programFolder;

    if (!ExtractFont(game)) {
        FatalAssetError(game, "font");
        return false;
    }
    ReadStartupPreferences(game);
    settings::KeepInRange(game.preferences);
    settings::KeepInRange(game.preferencesOrigin.asRead);
    if (!CheckOtherInstance(game)) return false;
    OpenStartupRunLog(game);

    // Step 8: the settings the game starts with. A display mode the program does not know is taken as
    // the default mode, and the line names the mode taken, so it is never missing.
    const std::int32_t mode = presentation::ValidGameScreen(game.preferences.gameScreen);
    diagnostics::LogEntry(game.runLog, "GameScreen:", presentation::GameScreenName(mode));
    diagnostics::LogEntry(game.runLog, "Music:", game.preferences.music == 1 ? "On" : "Off");
    diagnostics::LogEntry(game.runLog, "ScreenMode:", game.preferences.resolution);

    LoadStartupLanguage(game);
    if (!InitSubsystems(game)) return false;

    // Steps 11 and 12: the desktop and the display size.
    presentation::ExamineDesktop(game.platform.video, game.display, game.runLog);
    presentation::ChooseDisplaySize(game.display, game.preferences.gameScreen, game.preferences.resolution);
    presentation::StartScreenPictures(game.display, game.folders.programFolder);

    // Step 13: the seven sounds.
    std::string failedEntry;
    if (!presentation::LoadSounds(game.platform.audio, game.folders.programFolder, game.runLog,
                                  failedEntry)) {
        FatalAssetError(game, failedEntry);
        return false;
    }

    // Steps 14 to 21: the display, the layout, the pictures, the fonts, the labels, the window.
    if (!OpenDisplayAtStartup(game)) return false;
    // The music's streams, checked whole meanwhile.
    if (!presentation::ConfirmStreamedSounds(game.platform.audio, failedEntry)) {
        FatalAssetError(game, failedEntry);
        return false;
    }

    // Step 22: the menu music.
    if (game.preferences.music == 1)
        presentation::PlayMusic(game.platform.audio, game.music, game.preferences.musicVolume,
                                presentation::MenuMusic);
    game.loop = FrameLoop{};
    // This thread runs the frame loop from here on; the loading's threads keep the usual slice.
    platform::PreferPromptWakeUps();
    platform::MapLargeBlocksApart();
    if (game.online.request.active && !StartOnlineMatch(game)) return false;
    return true;
}

void SavePreferences(Game& game) {
    // A save that fails is said once in the log and on standard error; the program still ends normally.
    const std::string path = game.folders.saveFolder + settings::kPreferencesFileName;
    // Another instance may have saved the file meanwhile: what this run did not change is taken from it.
    settings::Preferences toSave = game.preferences;
    settings::Preferences onDisk;
    if (!settings::PreferencesFileTooLarge(game.folders.saveFolder) &&
        settings::ReadPreferences(onDisk, game.folders.saveFolder)) {
        settings::KeepInRange(onDisk);
        toSave = settings::MergeChanges(game.preferences, game.preferencesOrigin.asRead, onDisk);
    }
    if (game.preferencesOrigin.tooLarge || !settings::WritePreferences(toSave, game.folders.saveFolder)) {
        diagnostics::LogEntry(game.runLog, "Saving preferences:", "FAILED");
        diagnostics::ReportWriteFailure("the settings", path);
        return;
    }
    // What is now on disk is what a later save compares this run's changes with.
    game.preferencesOrigin.asRead = toSave;
    platform::KeepWrittenFile(path);
}

void Shutdown(Game& game) {
    SavePreferences(game);
    ReleaseEverything(game);
    EndProgram(game, kNormalExit);
}

void ReturnToTitle(Game& game) {
    SavePreferences(game);
    game.loop.quitRequested = 0;
    game.loop.splashCounter = 0;
    game.loop.screenState = TitleSplash;
}

}  // namespace core
