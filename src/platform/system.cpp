// Machine services on SDL2: parameters, clock, random numbers, dates, message box (the machine facts are
// in system_facts_*.cpp, one file per operating system).
#include "platform/system.h"

#include <SDL.h>
#include <cstdio>
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include <chrono>
#include <ctime>
#include <iostream>
#include <thread>

#include "platform/page.h"

namespace platform {

namespace {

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
    // A sleep would spin on a browser page's only thread and hold the whole page: the page's own frames,
    // which a hidden page slows down, do the waiting there.
    if (InBrowserPage) return;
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
#ifdef _WIN32
    if (localtime_s(&local, &now) != 0) return {};
#else
    if (localtime_r(&now, &local) == nullptr) return {};
#endif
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

// The high 64 bits of bits × range (range below 2^32), with the low 64 bits in `low`.
std::uint64_t MultiplyHigh(std::uint64_t bits, std::uint64_t range, std::uint64_t& low) {
    const std::uint64_t lowPart = (bits & 0xffffffffu) * range;
    const std::uint64_t highPart = (bits >> 32) * range;
    const std::uint64_t middle = (highPart & 0xffffffffu) + (lowPart >> 32);
    low = (middle << 32) | (lowPart & 0xffffffffu);
    return (highPart >> 32) + (middle >> 32);
}

// A uniform draw from 0 to n (n >= 1) of the generator's numbers, the same with every standard library (a
// std::uniform_int_distribution draws differently in each): the multiply-and-reject method of Lemire, as
// libstdc++ draws from a 64-bit generator, so the numbers of Linux and Windows stay those they always were.
int BoundedDraw(std::mt19937_64& random, int n) {
    const std::uint64_t range = static_cast<std::uint64_t>(n) + 1;
    std::uint64_t low = 0;
    std::uint64_t high = MultiplyHigh(random(), range, low);
    if (low < range) {
        const std::uint64_t threshold = (0 - range) % range;
        while (low < threshold) high = MultiplyHigh(random(), range, low);
    }
    return static_cast<int>(high);
}

int DrawRandom(System& system, int n) {
    if (n <= 0) return 0;
    if (!system.scriptedRandom.empty()) {
        long long value = system.scriptedRandom[system.scriptedRandomNext % system.scriptedRandom.size()];
        ++system.scriptedRandomNext;
        long long range = static_cast<long long>(n) + 1;
        return static_cast<int>(((value % range) + range) % range);
    }
    return BoundedDraw(system.random, n);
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

std::string LocaleNameOf(std::string_view posixLocale) {
    std::string_view name = posixLocale.substr(0, posixLocale.find_first_of(".@"));
    if (name == "C" || name == "POSIX") return {};
    return std::string(name);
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

void MapLargeBlocksApart() {
#ifdef __GLIBC__
    // glibc raises its bound for blocks with pages of their own to the largest block freed (up to 32 MiB),
    // so a screen of pixels freed would stay in the heap and another screen's scaled background would add
    // to it. Fixed at 1 MiB, such blocks go back to the system when freed: the panels' views, pictures
    // decoded for a frame and pages of text at large sizes are 1 to 8 MiB, and left in the heap they kept
    // the 4K peak up to 13 MB higher, depending on where they fell. Start-up keeps the heap's reuse: it
    // makes and frees many large pictures on the thread the first frame waits for, and fresh pages cost a
    // fault each.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace platform
