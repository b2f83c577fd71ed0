// Runs the real program in-process under SDL's dummy drivers, with a private program folder per test,
// a scripted clock and keyboard, frames back to back and every frame's draw list recorded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"

namespace harness {

// A fresh program folder (and a fresh home for the per-user folder) under the system's temporary folder,
// removed again at the end of the test.
class ProgramFolder {
  public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::string Program() const { return (root_ / "game").string() + "/"; }  // the program folder
    std::string Home() const { return (root_ / "home").string() + "/"; }
    std::string DataHome() const { return (root_ / "home/.local/share").string() + "/"; }
    std::string UserFolder() const { return DataHome() + "Vantrel/Skirmora/"; }

    // Copies the built data pack and language packs into the program folder.
    void InstallBuiltContent() const;
    // Rewrites the program folder's data pack from the built one, leaving out the named entries and
    // replacing (or adding) the given ones. False when the built pack cannot be read.
    bool RewriteDataPack(const std::vector<std::string>& leftOut,
                         const std::map<std::string, std::string>& replaced) const;
    // Writes the file into the program folder (a relative path) or at an absolute path.
    void WriteFile(const std::string& path, const std::string& bytes) const;
    std::string ReadFile(const std::string& path) const;
    // Writes "Skirmora.prefs" into `folder` with these lines inside the "Settings" group.
    void WritePreferences(const std::string& folder, const std::string& settingsLines) const;

  private:
    std::filesystem::path root_;
};

// The built game folder (executable, data pack, languages).
std::string BuiltGameFolder();
// What goes in front of a built program's path to start it on this machine: nothing natively, the
// emulator's command when the tests run under one (nothing in the Windows tests, which Wine runs whole).
std::vector<std::string> ProgramLauncher();
// True once the started program `pid` takes SIGTERM as a close request: SDL installs its handler as the
// video starts. Natively the kernel's list of caught signals tells; an emulator catches every signal
// itself, so there it is SDL's audio thread, which the program starts after the video.
bool TakesCloseRequest(int pid);
bool BuiltContentAvailable();

// A program run: a game whose platform looks at the test's folders, with time, keys and message boxes
// under the test's control.
class Run {
  public:
    explicit Run(const ProgramFolder& folder);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Runs start-up with the given program parameters. False when it ended through a fatal exit.
    bool Start(const std::vector<std::string>& parameters = {});
    // Runs one frame; false once the program has ended.
    bool Frame();
    // Runs frames until n have run or the program ended; returns how many ran.
    int Frames(int n);
    // Holds the key for one frame, then lets it go for one frame (menu keys act on release).
    void Tap(int key);
    void Hold(int key, bool held);

    core::Game& Game() { return *game_; }
    const std::vector<platform::DrawRecord>& LastFrameDraws();
    const std::vector<platform::MessageBoxRecord>& MessageBoxes() const;
    bool Ended() const { return game_->end.ended; }

  private:
    std::unique_ptr<core::Game> game_;
};

// The lines of a run log file, without line ends.
std::vector<std::string> ReadLogLines(const std::filesystem::path& path);
// The run log files in a folder.
std::vector<std::filesystem::path> LogFiles(const std::string& folder);

// A memory figure of this process in bytes ("VmRSS", "VmHWM", ...), from /proc/self/status; 0 when absent.
std::int64_t ProcessMemory(const std::string& field);

// True in a build under AddressSanitizer, which runs everything many times slower: long tests play less.
constexpr bool UnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

// Puts arena r on screen as a running round without the briefing's start: the round's shapes from the
// display, the world of arena r for the players' pilots, and the clock running for ten minutes from now.
void SetUpArena(core::Game& game, int arena);
// One frame of the round's rules with `input` at the clock's reading, shown as the game shows it.
void StepRound(core::Game& game, simulation::FrameInput input = {});

}  // namespace harness
