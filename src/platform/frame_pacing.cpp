// The 60-frames-a-second hold-back of presents: one sleep to each frame's absolute deadline.
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/frame_pacing.h"

#if defined(__linux__)
#include <time.h>
#endif

namespace platform {

namespace {

constexpr std::int64_t NsPerSecond = 1'000'000'000;
constexpr std::int64_t FramesPerSecond = 60;

std::int64_t Deadline(const FramePacing& pacing, std::int64_t frame) {
    return pacing.startNs + frame * NsPerSecond / FramesPerSecond;
}

}  // namespace

std::int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t PaceFrame(FramePacing& pacing, std::int64_t nowNs) {
    if (pacing.startNs != 0) {
        const std::int64_t deadline = Deadline(pacing, pacing.frames + 1);
        if (nowNs < deadline || nowNs - deadline < NsPerSecond / FramesPerSecond) {
            ++pacing.frames;
            return nowNs < deadline ? deadline : 0;
        }
    }
    pacing.startNs = nowNs;
    pacing.frames = 0;
    return 0;
}

// The absolute form wakes once, at the deadline, also when a signal cuts the sleep short; a sleep for a
// duration would add the time taken to read the clock, and a sleep cut short to a spin is what this avoids.
void SleepUntil(std::int64_t deadlineNs) {
#if defined(__linux__)
    // libstdc++'s steady_clock is CLOCK_MONOTONIC.
    const timespec at{static_cast<time_t>(deadlineNs / NsPerSecond),
                      static_cast<long>(deadlineNs % NsPerSecond)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
#else
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::nanoseconds(deadlineNs)));
#endif
}

}  // namespace platform
