// The present's hold-back: deadlines counted from a start so frames average 60 a second exactly, a late
// frame keeping its place in the count, a stall starting it afresh; the sleep to a deadline; and the loop
// thread's short time slice.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "platform/frame_pacing.h"

namespace {

using platform::FramePacing;
using platform::PaceFrame;

constexpr std::int64_t Start = 5'000'000'000;
constexpr std::int64_t Second = 1'000'000'000;

TEST(FramePacing, DeadlinesAverageSixtyASecondAndALateFrameKeepsItsPlace) {
    FramePacing pacing;
    EXPECT_EQ(PaceFrame(pacing, Start), 0) << "the first frame goes at once and starts the count";
    // Frames that end at once are held back to exactly start + n / 60 s: no drift from rounding a period.
    std::int64_t deadline = 0;
    for (int frame = 1; frame <= 600; ++frame) deadline = PaceFrame(pacing, deadline == 0 ? Start : deadline);
    EXPECT_EQ(deadline, Start + 10 * Second);
    // A frame 10 ms late (less than a period) waits for nothing and the next is due on the old count.
    EXPECT_EQ(PaceFrame(pacing, Start + 10 * Second + Second / 60 + 10'000'000), 0);
    EXPECT_EQ(PaceFrame(pacing, Start + 10 * Second + Second / 60 + 11'000'000),
              Start + 10 * Second + Second / 30);
    // A stall of half a second starts the count afresh: no burst of frames to catch up.
    const std::int64_t stall = Start + 11 * Second;
    EXPECT_EQ(PaceFrame(pacing, stall), 0);
    EXPECT_EQ(PaceFrame(pacing, stall + 1'000'000), stall + Second / 60);
}

TEST(FramePacing, SleepUntilReturnsAtTheDeadlineAndAtOnceForOnePassed) {
    const std::int64_t deadline = platform::SteadyNanoseconds() + 5'000'000;
    platform::SleepUntil(deadline);
    EXPECT_GE(platform::SteadyNanoseconds(), deadline);
    const std::int64_t before = platform::SteadyNanoseconds();
    platform::SleepUntil(before - Second);
    EXPECT_LT(platform::SteadyNanoseconds() - before, Second / 2);
}

#if defined(__linux__) && defined(SYS_sched_getattr)
// The kernel's struct sched_attr in its first form.
struct Attributes {
    std::uint32_t size = sizeof(Attributes);
    std::uint32_t policy = 0;
    std::uint64_t flags = 0;
    std::int32_t nice = 0;
    std::uint32_t priority = 0;
    std::uint64_t runtime = 0;
    std::uint64_t deadline = 0;
    std::uint64_t period = 0;
};

// The thread that asks for prompt wake-ups gets a half-millisecond slice, and keeps its policy and nice
// value: it asks to be run promptly, not for a larger share. Other threads keep the kernel's slice.
TEST(FramePacing, TheLoopThreadAsksForAShortSliceOnly) {
    Attributes before, after, other;
    bool read = false;
    std::thread loop([&] {
        setpriority(PRIO_PROCESS, 0, 3);  // a nice value the call must leave alone
        read = syscall(SYS_sched_getattr, 0, &before, sizeof(before), 0) == 0;
        platform::PreferPromptWakeUps();
        read = read && syscall(SYS_sched_getattr, 0, &after, sizeof(after), 0) == 0;
    });
    loop.join();
    std::thread([&] { syscall(SYS_sched_getattr, 0, &other, sizeof(other), 0); }).join();
    ASSERT_TRUE(read);
    if (after.runtime == 0) GTEST_SKIP() << "this kernel keeps no custom slices for fair threads";
    EXPECT_EQ(after.runtime, 500'000u);
    EXPECT_EQ(after.policy, before.policy);
    EXPECT_EQ(after.nice, 3);
    EXPECT_NE(other.runtime, 500'000u);
}
#endif

}  // namespace
