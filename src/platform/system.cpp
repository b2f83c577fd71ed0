// Machine services on Linux and SDL2: parameters, clock, random numbers, dates, machine facts, message box.
#include "platform/system.h"

#include <SDL.h>
#include <cstdio>
#include <sched.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <thread>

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

bool IsHeadlessVideoDriver(const char* name) {
    if (name == nullptr) return false;
    std::string_view driver(name);
    return driver == "dummy" || driver == "offscreen";
}

}  // namespace

void InitSystem(System& system, int argc, const char* const* argv) {
    system.parameters.clear();
    for (int i = 1; i < argc; ++i) system.parameters.emplace_back(argv[i] != nullptr ? argv[i] : "");
    std::random_device device;
    SeedRandom(system, (static_cast<std::uint64_t>(device()) << 32) ^ device());
#ifdef __GLIBC__
    // The loading workers allocate pictures of megabytes and free them on another thread: with an arena
    // of their own each, that memory would stay with their arenas, unused, for the program's life.
    mallopt(M_ARENA_MAX, 1);
#endif
}

int CountProgramParameters(const System& system) {
    return static_cast<int>(system.parameters.size());
}

std::string ProgramParameter(const System& system, int index) {
    if (index < 0 || index >= CountProgramParameters(system)) return {};
    return system.parameters[static_cast<std::size_t>(index)];
}

std::int64_t Milliseconds(const System& system) {
    if (system.scriptedClock) return system.scriptedMs;
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

void Wait(System& system, int ms) {
    if (ms <= 0) return;
    if (system.scriptedClock) {
        system.scriptedMs += ms;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void UseScriptedClock(System& system, std::int64_t startMs) {
    system.scriptedClock = true;
    system.scriptedMs = startMs;
}

void AdvanceScriptedClock(System& system, std::int64_t ms) {
    system.scriptedMs += ms;
}

DateTime LocalDateTime(const System& system) {
    if (system.scriptedDateSet) return system.scriptedDate;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void UseScriptedDate(System& system, const DateTime& date) {
    system.scriptedDateSet = true;
    system.scriptedDate = date;
}

std::string FormatDate(std::string_view mask, const DateTime& date) {
    struct Field {
        std::string_view token;
        int DateTime::*value;
        int digits;
        int modulo;
    };
    // Longer tokens first, so "%yyyy" is not read as "%yy" followed by "yy".
    constexpr Field fields[] = {
        {"%yyyy", &DateTime::year, 4, 10000}, {"%yy", &DateTime::year, 2, 100},
        {"%mm", &DateTime::month, 2, 100},    {"%dd", &DateTime::day, 2, 100},
        {"%hh", &DateTime::hour, 2, 100},     {"%ii", &DateTime::minute, 2, 100},
        {"%ss", &DateTime::second, 2, 100},
    };
    std::string out;
    std::size_t i = 0;
    while (i < mask.size()) {
        const Field* match = nullptr;
        for (const Field& field : fields) {
            if (mask.substr(i, field.token.size()) == field.token) {
                match = &field;
                break;
            }
        }
        if (match == nullptr) {
            out += mask[i++];
            continue;
        }
        int value = date.*(match->value);
        value = ((value % match->modulo) + match->modulo) % match->modulo;
        char digits[8];
        std::snprintf(digits, sizeof digits, "%0*d", match->digits, value);
        out += digits;
        i += match->token.size();
    }
    return out;
}

namespace {

int DrawRandom(System& system, int n) {
    if (n <= 0) return 0;
    if (!system.scriptedRandom.empty()) {
        long long value = system.scriptedRandom[system.scriptedRandomNext % system.scriptedRandom.size()];
        ++system.scriptedRandomNext;
        long long range = static_cast<long long>(n) + 1;
        return static_cast<int>(((value % range) + range) % range);
    }
    std::uniform_int_distribution<int> distribution(0, n);
    return distribution(system.random);
}

}  // namespace

int RandomInt(System& system, int n) {
    const int value = DrawRandom(system, n);
    if (system.recordRandom) system.randomDrawn.push_back(value);
    return value;
}

void SeedRandom(System& system, std::uint64_t seed) {
    system.random.seed(seed);
    system.scriptedRandom.clear();
    system.scriptedRandomNext = 0;
}

void UseScriptedRandom(System& system, std::vector<int> values) {
    system.scriptedRandom = std::move(values);
    system.scriptedRandomNext = 0;
}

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

std::string LocaleNameOf(std::string_view posixLocale) {
    std::string_view name = posixLocale.substr(0, posixLocale.find_first_of(".@"));
    if (name == "C" || name == "POSIX") return {};
    return std::string(name);
}

std::string LocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return LocaleNameOf(value);
    }
    return {};
}

void ShowMessageBox(System& system, const std::string& title, const std::string& text) {
    if (system.recordMessageBoxes) {
        system.messageBoxes.push_back({title, text});
        return;
    }
    // A headless video driver has no screen to show the box on; SDL would otherwise try X11 behind it.
    const char* driver =
        SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : std::getenv("SDL_VIDEODRIVER");
    if (!IsHeadlessVideoDriver(driver) &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) == 0) {
        return;
    }
    std::cerr << title << '\n' << text << std::endl;
}

void ReturnFreeMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace platform
