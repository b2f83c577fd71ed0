// The present's hold-back: deadlines counted from a start so frames average 60 a second exactly, a late
// frame keeping its place in the count, a stall starting it afresh; and the sleep to a deadline.
#include <gtest/gtest.h>

#include <cstdint>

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

}  // namespace
