// The frame loop's driver and the user's storage: a plain loop natively, the page's animation frames and its
// IndexedDB-backed folder in a browser.
#include "platform/page.h"

#include <utility>

#include "platform/frame_pacing.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace platform {

#if defined(__EMSCRIPTEN__)

namespace {

// clang-format off
EM_JS(void, ShowNumber, (const char* name, int value), {
    Module.shown = Module.shown || {};
    Module.shown[UTF8ToString(name)] = value;
});
// The page mounted the user's folder on IndexedDB (web/page.js); this writes it back.
EM_JS(void, WriteBackUserFile, (const char* path), {
    if (typeof Module.keepWrittenFile === 'function') Module.keepWrittenFile(UTF8ToString(path));
});
// Hidden comes first when a tab closes, and is the last event a phone's browser is sure to send; the
// unload's pagehide follows where the page was still shown.
EM_JS(void, CallWhenHidden, (void* hiding), {
    if (typeof document === 'undefined') return;
    var call = function() { Module['_PageHides'](hiding); };
    document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') call();
    });
    window.addEventListener('pagehide', call);
});
EM_JS(int, InPage, (), { return typeof window !== 'undefined' ? 1 : 0; });
// No window under node, where the tests run: SDL's own desktop counts there.
EM_JS(int, PageWidth, (), { return typeof window !== 'undefined' ? window.innerWidth | 0 : 0; });
EM_JS(int, PageHeight, (), { return typeof window !== 'undefined' ? window.innerHeight | 0 : 0; });
// clang-format on

// What the page's frames run, held for as long as the page lives.
struct PageLoop {
    std::function<bool()> frame;
    FramePacing pacing;
    int framesRun = 0;
};

// Displays faster than 60 Hz ask for frames more often than the game runs them: a call that comes before
// the next frame's turn (less 4 ms, so the jitter of a 60 Hz display never skips one, and a 120 Hz display
// runs every other) runs nothing.
void RunPageFrame(void* argument) {
    PageLoop& loop = *static_cast<PageLoop*>(argument);
    constexpr std::int64_t EarlyNs = 4'000'000;
    const std::int64_t deadline = PaceFrame(loop.pacing, SteadyNanoseconds() + EarlyNs);
    if (deadline != 0) {
        --loop.pacing.frames;  // not run: this frame's turn is still to come
        return;
    }
    if (!loop.frame()) emscripten_cancel_main_loop();
    TellPage("frames", ++loop.framesRun);
}

}  // namespace

// What the page's handlers call (Module._PageHides), with the `hiding` it was given.
extern "C" EMSCRIPTEN_KEEPALIVE void PageHides(void* hiding);
extern "C" EMSCRIPTEN_KEEPALIVE void PageHides(void* hiding) {
    (*static_cast<std::function<void()>*>(hiding))();
}

void WhenPageHides(std::function<void()> hiding) {
    // Lives with the page, as the frames' loop does.
    CallWhenHidden(new std::function<void()>(std::move(hiding)));
}

void RunFrames(std::function<bool()> frame) {
    // Lives with the page: the browser calls it after main has returned.
    auto* loop = new PageLoop{std::move(frame), {}};
    emscripten_set_main_loop_arg(RunPageFrame, loop, 0, 0);
}

bool ProgramCanEnd() {
    return InPage() == 0;
}

bool PageAreaSize(int& width, int& height) {
    width = PageWidth();
    height = PageHeight();
    return width > 0 && height > 0;
}

void TellPage(const char* name, int value) {
    ShowNumber(name, value);
}

void KeepWrittenFile(const std::string& path) {
    WriteBackUserFile(path.c_str());
}

#else

void RunFrames(std::function<bool()> frame) {
    while (frame()) {
    }
}

bool ProgramCanEnd() {
    return true;
}

bool PageAreaSize(int& /*width*/, int& /*height*/) {
    return false;
}

void TellPage(const char* /*name*/, int /*value*/) {}

void WhenPageHides(std::function<void()> /*hiding*/) {}

void KeepWrittenFile(const std::string& /*path*/) {}

#endif

}  // namespace platform
