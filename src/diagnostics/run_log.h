// The optional diagnostic run log: label, two TABs, value lines written while the log is open.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace diagnostics {

struct RunLog {
    std::unique_ptr<std::ofstream> file;  // the open log file, or none
    bool enabled = false;                 // lines are written only while this is set
    std::string dateText;                 // start time, "%yyyy-%mm-%dd--%hh-%ii-%ss"
    std::string path;                     // the file's path, for the message when it cannot be written
};

inline constexpr const char* kLogSubsystemVersion = "1.2";
inline constexpr const char* kLanguageSubsystemVersion = "3.0";

// Facts about the machine written into the log's header.
struct SystemDetails {
    std::string cpuName;
    int totalCpuCores = 0;
    int availableCpuCores = 0;
    std::uint64_t totalPhysicalMemory = 0;
    std::uint64_t freePhysicalMemory = 0;
    int desktopCount = 0;
    int operatingSystem = 0;
};

// Creates (or replaces) the file and writes the title as its first line. False when it cannot be created
// (said on standard error).
bool OpenRunLog(RunLog& log, const std::string& path, std::string_view title);
void EnableRunLog(RunLog& log);
// Writes and flushes one line. When the file cannot take it, that is said once on standard error and the
// log is disabled.
void WriteLogLine(RunLog& log, std::string_view text);
void LogEntry(RunLog& log, std::string_view label, std::string_view value);
void LogEntry(RunLog& log, std::string_view label, std::int64_t value);
std::string TabString(int count);
// Says on standard error that `what` ("the settings", "the screenshot") could not be saved at `path`; the
// caller writes its own log line.
void ReportWriteFailure(std::string_view what, const std::string& path);
// Flushes and closes the file; later lines are dropped.
void CloseRunLog(RunLog& log);

// Writes the header from the date text down to "[PATHS]"'s "SaveTo:" line.
void WriteRunLogHeader(RunLog& log, const SystemDetails& details, const std::string& programFolder,
                       const std::string& userFolder, const std::string& saveFolder);

}  // namespace diagnostics
