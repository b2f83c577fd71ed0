// Writing of the run log.
#include "diagnostics/run_log.h"

#include <iostream>

namespace diagnostics {

namespace {

// Every line goes to the file at once, so a run that is killed or crashes keeps its log up to that moment.
void WriteRaw(std::ofstream& file, std::string_view text) {
    // The length is passed explicitly because a string_view need not end in a null character.
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // OpenRunLog opens the file in binary mode, so these two bytes arrive unchanged; text mode on
    // Windows would expand the "\n" again.
    file.write("\r\n", 2);
    file.flush();
}

void ReportLogFailure(const std::string& path) {
    std::cerr << "Skirmora: the run log could not be written: " << path << std::endl;
}

}  // namespace

bool OpenRunLog(RunLog& log, const std::string& path, std::string_view title) {
    // The stream is built in a local and moved into the log only once the title is written, so a
    // failure leaves the log record as it was. The second test covers both a file that did not
    // open and a title that could not be written.
    auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (*file) WriteRaw(*file, title);
    if (!*file) {
        ReportLogFailure(path);
        return false;
    }
    log.file = std::move(file);
    log.path = path;
    return true;
}

void EnableRunLog(RunLog& log) {
    // Opening alone does not start logging: until this sets the flag, WriteLogLine drops each
    // line. Without an open file the call does nothing.
    if (log.file) log.enabled = true;
}

void WriteLogLine(RunLog& log, std::string_view text) {
    if (!log.enabled) return;
    if (!log.file || !*log.file) {
        log.enabled = false;
        return;
    }
    WriteRaw(*log.file, text);
    // Testing after WriteRaw works because it flushes: an error held back by buffering shows up in
    // the stream state here, not some lines later.
    if (!*log.file) {
        // A full disk, say: said once, and the lines after it are dropped.
        ReportLogFailure(log.path);
        log.enabled = false;
    }
}

void ReportWriteFailure(std::string_view what, const std::string& path) {
    std::cerr << "Skirmora: " << what << " could not be saved: " << path << std::endl;
}

// A negative count gives an empty string; cast directly to the unsigned size, -1 would become an
// enormous length.
std::string TabString(int count) { return std::string(static_cast<std::size_t>(count > 0 ? count : 0), '\t'); }

void LogEntry(RunLog& log, std::string_view label, std::string_view value) {
    // WriteLogLine makes the same test, but returning here avoids building the joined string while
    // logging is off.
    if (!log.enabled) return;
    WriteLogLine(log, std::string(label) + TabString(2) + std::string(value));
}

void LogEntry(RunLog& log, std::string_view label, std::int64_t value) {
    // The view points into a temporary string, which lives until the end of this statement and so
    // outlasts the call.
    LogEntry(log, label, std::string_view(std::to_string(value)));
}

void CloseRunLog(RunLog& log) {
    // Closing flushes what is left. With the file reset, a second call is harmless and
    // EnableRunLog has no effect until a file is opened again.
    if (log.file) log.file->close();
    log.file.reset();
    log.enabled = false;
}

void WriteRunLogHeader(RunLog& log, const SystemDetails& details, const std::string& programFolder,
                       const std::string& userFolder, const std::string& saveFolder) {
    // The caller fills dateText beforehand. Each line passes the enabled test on its own, so if
    // the file fails midway the rest of the header is dropped.
    WriteLogLine(log, log.dateText);
    WriteLogLine(log, "");
    WriteLogLine(log, "[SYSTEM DETAILS]");
    LogEntry(log, "CPU Name:", details.cpuName.empty() ? std::string("Unknown CPU") : details.cpuName);
    LogEntry(log, "Total CPU cores:", details.totalCpuCores);
    LogEntry(log, "Available CPU cores:", details.availableCpuCores);
    LogEntry(log, "Total physical memory:", static_cast<std::int64_t>(details.totalPhysicalMemory));
    LogEntry(log, "Free physical memory:", static_cast<std::int64_t>(details.freePhysicalMemory));
    LogEntry(log, "Number of desktops:", details.desktopCount);
    LogEntry(log, "Operating system:", details.operatingSystem);
    WriteLogLine(log, "");
    WriteLogLine(log, "[GAME DETAILS]");
    LogEntry(log, "Title:", "Skirmora");
    LogEntry(log, "Family:", "Glimmerfold");
    // The --version text in startup.cpp holds this number as a separate literal, so both need
    // changing together.
    LogEntry(log, "Version:", "1.1.0.0");
    LogEntry(log, "Directory:", "Vantrel\\Skirmora");
    LogEntry(log, "Bit:", "(x86)");
    WriteLogLine(log, "");
    WriteLogLine(log, "[CODE SUBSYSTEMS]");
    LogEntry(log, "Language:", kLanguageSubsystemVersion);
    LogEntry(log, "Log:", kLogSubsystemVersion);
    WriteLogLine(log, "");
    WriteLogLine(log, "[PATHS]");
    LogEntry(log, "GameDir:", programFolder);
    LogEntry(log, "UserDir:", userFolder);
    LogEntry(log, "SaveTo:", saveFolder);
}

}  // namespace diagnostics
