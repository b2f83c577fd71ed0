// The 60-frames-a-second hold-back of presents: each frame's absolute deadline, and one sleep to it.
#pragma once

#include <cstdint>

namespace platform {

// Frame deadlines counted from a start, so that they average 60 a second exactly.
struct FramePacing {
    std::int64_t startNs = 0;  // steady-clock time of frame 0 of the count; 0 before the first frame
    std::int64_t frames = 0;   // frames counted since then
};

// The steady clock in nanoseconds.
std::int64_t SteadyNanoseconds();

// Counts a frame that ends at `nowNs` and returns the deadline it must be held back to, or 0 when it may go
// at once: on time, it waits for the next deadline of the count; late by less than a period, it keeps its
// place in the count and waits for nothing; later than that (or the first), it starts the count afresh.
std::int64_t PaceFrame(FramePacing& pacing, std::int64_t nowNs);

// Sleeps until the steady clock reads `deadlineNs`, in one sleep to that absolute time.
void SleepUntil(std::int64_t deadlineNs);

// Asks the system to run the calling thread (the frame loop's) promptly when its sleep ends, also on busy
// cores; it gets no larger share of the processor. Does nothing where that cannot be asked.
void PreferPromptWakeUps();

}  // namespace platform
