// Sync testing, as rollback libraries call it: each frame is stepped, then the state of one to N frames back
// is loaded and those frames are stepped again with the same inputs, and the state reached must have the
// checksum the first step gave. A difference means the step reads something the saved state does not hold.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "simulation/geometry.h"
#include "simulation/state.h"
#include "simulation/step.h"

namespace simulation {

struct SyncTest {
    int framesBack = 0;  // the longest rollback; 0 while the test is off
    // The state before the step of each of the last framesBack + 1 frames, and that step's input, by
    // frame number modulo framesBack + 1.
    std::vector<std::vector<std::uint8_t>> states;
    std::vector<FrameInput> inputs;
    std::int64_t history = 0;        // consecutive frames kept, the current one included
    std::uint64_t lastChecksum = 0;  // of the state after the last step
    std::int64_t steps = 0;
    std::int64_t rollbacks = 0;
    std::int64_t mismatches = 0;
    std::int64_t firstMismatchFrame = -1;
    std::vector<std::uint8_t> scratch;
    StepEvents replayed;
};

// Switches the test on for rollbacks of 1 to `framesBack` frames (0 switches it off).
void StartSyncTest(SyncTest& test, int framesBack);

// One step under the test. `show` is given the step's events, then those of every frame stepped again,
// as a game would be given them during a rollback; `out` holds the first step's events. The history
// starts again at a round's start and whenever the state changed between two steps (a pause moves the
// clock's start), since no rollback reaches across such a change.
void SyncStep(SyncTest& test, RoundSimulation& sim, const RoundGeometry& geometry, const FrameInput& input,
              StepEvents& out, const std::function<void(const StepEvents&)>& show);

}  // namespace simulation
