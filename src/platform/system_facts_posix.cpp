// The machine facts of the run log on Linux: processor, memory, kernel version and locale, from /proc,
// sysinfo, uname and the locale variables.
#include <sched.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/system.h"

namespace platform {

namespace {

// Reads the value after the colon of the first /proc line whose key is one of `keys`, in the keys' order.
std::string ProcValue(const char* path, std::initializer_list<std::string_view> keys) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (std::string_view key : keys) {
        for (const std::string& line : lines) {
            std::size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string_view name(line.data(), colon);
            while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
            if (name != key) continue;
            std::size_t start = line.find_first_not_of(" \t", colon + 1);
            std::size_t end = line.find_last_not_of(" \t\r");
            if (start == std::string::npos || end < start) return {};
            return line.substr(start, end - start + 1);
        }
    }
    return {};
}

}  // namespace

std::string ProcessorName() {
    // x86 names the processor "model name"; other architectures use one of the later keys.
    return ProcValue("/proc/cpuinfo", {"model name", "Processor", "cpu model", "Hardware", "cpu"});
}

int ProcessorCount() {
    long count = sysconf(_SC_NPROCESSORS_CONF);
    return count > 0 ? static_cast<int>(count) : 1;
}

int AvailableProcessorCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) return ProcessorCount();
    return CPU_COUNT(&set);
}

std::uint64_t TotalPhysicalMemory() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    return static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
}

std::uint64_t FreePhysicalMemory() {
    std::string available = ProcValue("/proc/meminfo", {"MemAvailable"});
    if (!available.empty()) {
        try {
            return static_cast<std::uint64_t>(std::stoull(available)) * 1024;  // the value is in kB
        } catch (...) {
        }
    }
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    return static_cast<std::uint64_t>(info.freeram) * info.mem_unit;
}

std::string OperatingSystemVersion() {
    struct utsname name {};
    if (uname(&name) != 0) return {};
    return std::string(name.sysname) + " " + name.release;
}

int OperatingSystemCode() {
    struct utsname name {};
    if (uname(&name) != 0) return 0;
    int major = 0;
    int minor = 0;
    if (std::sscanf(name.release, "%d.%d", &major, &minor) < 1) return 0;
    return major * 100 + minor;
}

std::string LocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return LocaleNameOf(value);
    }
    return {};
}

}  // namespace platform
