// Whether this build can start threads, and the launch policy of background work that follows from it.
#pragma once

#include <future>

namespace platform {

// The browser build runs on the page's one thread: threads there would need a cross-origin isolated page.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool HasThreads = false;
#else
inline constexpr bool HasThreads = true;
#endif

// std::launch::async where threads can be had. Without threads an async launch would wait forever for a
// thread that never starts, so the work is deferred: it runs on the calling thread when its result is asked
// for, in the order the results are taken.
inline constexpr std::launch BackgroundLaunch = HasThreads ? std::launch::async : std::launch::deferred;

}  // namespace platform
