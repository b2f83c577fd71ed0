// The machine facts of the run log in a browser page: what the page may know (logical processors, the
// program's memory, the browser and its language), asked through the page's own objects.
#include <emscripten.h>
#include <emscripten/heap.h>

#include <cstdlib>
#include <memory>

#include "platform/system.h"

namespace platform {

namespace {

// A text the page computes (a JavaScript expression), or empty where it is not known (under node, say).
// clang-format off
EM_JS(char*, PageText, (int which), {
    var text = "";
    var page = typeof navigator !== 'undefined' ? navigator : null;
    if (page) text = which === 0 ? (page.language || "") : (page.userAgent || "");
    return allocateUTF8(text);
});
EM_JS(int, PageProcessors, (), {
    return typeof navigator !== 'undefined' && navigator.hardwareConcurrency ? navigator.hardwareConcurrency : 1;
});
// clang-format on

std::string TakeText(char* text) {
    const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

// A page is not told the processor's name.
std::string ProcessorName() {
    return {};
}

int ProcessorCount() {
    return PageProcessors();
}

// The page runs on one thread of the processors the browser reports.
int AvailableProcessorCount() {
    return 1;
}

// The memory the program may grow to, and what of it is not yet taken: the page is told nothing of the
// machine's.
std::uint64_t TotalPhysicalMemory() {
    return emscripten_get_heap_max();
}

std::uint64_t FreePhysicalMemory() {
    return emscripten_get_heap_max() - emscripten_get_heap_size();
}

std::string OperatingSystemVersion() {
    return TakeText(PageText(1));
}

// No version number for a browser.
int OperatingSystemCode() {
    return 0;
}

// The browser's language, "en-GB" written "en_GB".
std::string LocaleName() {
    std::string name = TakeText(PageText(0));
    for (char& c : name) {
        if (c == '-') c = '_';
    }
    return LocaleNameOf(name);
}

}  // namespace platform
