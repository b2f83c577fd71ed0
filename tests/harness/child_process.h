// A built program started as a process of its own, on POSIX and on Windows alike: its command line and
// environment, its output into files, its end awaited within a limit, a kill, and on POSIX a close request.
// (Under Wine with SDL's dummy video a Windows program has neither a window to close nor a console to
// break, so nothing there asks it to quit as the system would.)
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace harness {

// The file name of the built game's executable.
#ifdef _WIN32
inline constexpr const char* GameExecutable = "skirmora.exe";
#else
inline constexpr const char* GameExecutable = "skirmora";
#endif

// The status of a process ended by a kill, on every system (minus SIGKILL where there are signals).
inline constexpr int KilledStatus = -9;

struct ProcessLaunch {
    std::vector<std::string> arguments;    // the program first; UTF-8 (wide on Windows)
    std::vector<std::string> environment;  // "NAME=value": the whole environment of the process
    std::string workingFolder;             // empty: this process's own
    std::string outputPath;                // standard output into this file; empty: discarded
    std::string errorsPath;                // standard error into this file; empty: discarded
    bool ownGroup = false;                 // POSIX: a process group of its own, killed with the process
    int user = 0;                          // POSIX: another user to run as (needs root), 0 for this one
};

struct ProcessEnd {
    bool exited = false;  // ended by itself (not by a signal or a kill)
    int status = -1;      // the exit status, or minus the signal that ended it (KilledStatus for a kill)
};

class ChildProcess {
  public:
    explicit ChildProcess(const ProcessLaunch& launch);
    ~ChildProcess();  // kills a process still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const;
    // How the process ended; nothing while it runs.
    std::optional<ProcessEnd> Ended();
    // Waits at most `limit` for the end; a process still running then is killed, and nothing is returned.
    std::optional<ProcessEnd> Wait(std::chrono::milliseconds limit);
#ifndef _WIN32
    // True once the program takes a close request: SDL has made SIGTERM its quit event (harness.h's
    // TakesCloseRequest).
    bool TakesCloseRequest() const;
    // Asks the program to close as the system does at a logout: SIGTERM.
    void AskToQuit();
#endif
    // Ends the process at once (with its group, where it has one of its own).
    void Kill();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// This process's environment as "NAME=value" lines.
std::vector<std::string> OwnEnvironment();

}  // namespace harness
