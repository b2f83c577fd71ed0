// The 60-frames-a-second hold-back of presents: one sleep to each frame's absolute deadline.
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/frame_pacing.h"

#if defined(__linux__)
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace platform {

namespace {

constexpr std::int64_t NsPerSecond = 1'000'000'000;
constexpr std::int64_t FramesPerSecond = 60;
// The loop's time slice: a fair thread that asks for a short one is run at once when it wakes, ahead of a
// thread in the middle of a long one (the kernel's default is about 3 ms on a machine of this size, which is
// how late a frame's sleep otherwise ends on busy cores). A frame's work is mostly shorter than this.
constexpr std::uint64_t LoopSliceNs = 500'000;

#if defined(__linux__)
// The kernel's struct sched_attr in its first form (its size tells the kernel which form it is).
struct SchedulingAttributes {
    std::uint32_t size = sizeof(SchedulingAttributes);
    std::uint32_t policy = 0;  // SCHED_OTHER
    std::uint64_t flags = 0;
    std::int32_t nice = 0;
    std::uint32_t priority = 0;
    std::uint64_t runtime = 0;  // for a fair thread: the slice it asks for
    std::uint64_t deadline = 0;
    std::uint64_t period = 0;
};
#endif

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

void PreferPromptWakeUps() {
#if defined(__linux__) && defined(SYS_sched_getattr) && defined(SYS_sched_setattr)
    // Keeps the thread's policy and nice value as they are; kernels without custom slices refuse or ignore
    // it.
    SchedulingAttributes attributes;
    if (syscall(SYS_sched_getattr, 0, &attributes, sizeof(attributes), 0) != 0 || attributes.policy != 0)
        return;
    attributes.size = sizeof(attributes);
    attributes.flags = 0;
    attributes.runtime = LoopSliceNs;
    syscall(SYS_sched_setattr, 0, &attributes, 0);
#endif
}

}  // namespace platform
