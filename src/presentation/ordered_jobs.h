// Runs independent jobs on worker threads and hands their results to the calling thread in job order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <system_error>
#include <utility>

#include "platform/system.h"
#include "platform/threads.h"

namespace presentation {

// How many jobs may run ahead of the one being handed over: two a core the program may run on (its affinity,
// not the machine's count: more decoded pictures waiting only raise the peak of memory), from two to eight.
// Two a core keep the cores busy while the loading thread waits for a long job (the studio logo's resize).
inline std::size_t DecodeLookahead() {
    return std::clamp<std::size_t>(2 * platform::AvailableProcessorCount(), 2, 8);
}

// For i = 0 .. count - 1: start(i) runs on the calling thread and returns the work for job i (a callable
// giving a Result), which runs on a worker; finish(i, result) runs on the calling thread, in order. At most
// `lookahead` jobs are started ahead of the one being finished. When finish returns false no further job is
// started or finished, and the call waits for the jobs already running before it returns false.
// A job that throws (no memory, say) gives a default-made Result, which must read as a failure; when no
// thread can be started (or the build has none) the job runs on the calling thread instead, when its
// result is taken.
template <class Result, class Start, class Finish>
bool RunOrderedJobs(std::size_t count, std::size_t lookahead, Start start, Finish finish) {
    std::deque<std::future<Result>> running;
    auto launch = [&](std::size_t job) {
        std::function<Result()> work;
        try {
            work = start(job);
        } catch (...) {
            work = [] { return Result{}; };
        }
        auto guarded = [work = std::move(work)]() noexcept {
            try {
                return work();
            } catch (...) {
                return Result{};
            }
        };
        try {
            // A copy: when no thread can be made the call throws after taking its argument.
            running.push_back(std::async(platform::BackgroundLaunch, guarded));
        } catch (const std::system_error&) {
            running.push_back(std::async(std::launch::deferred, std::move(guarded)));
        }
    };
    std::size_t next = 0;
    for (std::size_t i = 0; i < count; ++i) {
        while (next < count && next < i + lookahead) launch(next++);
        Result result = running.front().get();
        running.pop_front();
        if (!finish(i, std::move(result))) return false;
    }
    return true;
}

}  // namespace presentation
