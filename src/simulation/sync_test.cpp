// The sync test's rollbacks: a ring of saved states and inputs, stepped again and compared by checksum.
#include "simulation/sync_test.h"

#include <algorithm>

namespace simulation {

// Runs a round while repeatedly rolling it back and stepping it again, and counts the replays that
// end in a different state. StartSyncTest sizes the rings and must come first; SyncStep then saves
// the state and input, steps, loads an older slot and replays up to the present. The simulation is
// left in the replayed state, so a difference carries on into the game.
void StartSyncTest(SyncTest& test, int framesBack) {
    test = SyncTest{};
    test.framesBack = std::max(framesBack, 0);
    test.states.resize(static_cast<std::size_t>(test.framesBack + 1));
    test.inputs.resize(static_cast<std::size_t>(test.framesBack + 1));
}

void SyncStep(SyncTest& test, RoundSimulation& sim, const RoundGeometry& geometry, const FrameInput& input,
              StepEvents& out, const std::function<void(const StepEvents&)>& show) {
    if (test.framesBack <= 0) {
        Step(sim, geometry, input, out);
        show(out);
        return;
    }
    const std::int64_t ring = test.framesBack + 1;
    const std::int64_t frame = sim.clock.frame;
    SaveState(sim, test.scratch);
    if (frame == 0 || Checksum(test.scratch) != test.lastChecksum) test.history = 0;
    const std::size_t slot = static_cast<std::size_t>(frame % ring);
    test.states[slot] = test.scratch;
    test.inputs[slot] = input;
    test.history = std::min(test.history + 1, ring);

    Step(sim, geometry, input, out);
    show(out);
    SaveState(sim, test.scratch);
    const std::uint64_t stepped = Checksum(test.scratch);

    // With framesBack 3 the depth cycles 1, 2, 3, cut to the history at hand. At frame 10, depth 3
    // loads state 8 and replays 8, 9 and 10.
    const std::int64_t back = std::min<std::int64_t>(1 + test.steps % test.framesBack, test.history);
    ++test.steps;
    test.lastChecksum = stepped;
    if (back < 1) return;
    const std::int64_t from = frame - back + 1;
    if (!LoadState(sim, test.states[static_cast<std::size_t>(from % ring)])) {
        ++test.mismatches;
        return;
    }
    for (std::int64_t again = from; again <= frame; ++again) {
        Step(sim, geometry, test.inputs[static_cast<std::size_t>(again % ring)], test.replayed);
        show(test.replayed);
    }
    ++test.rollbacks;
    SaveState(sim, test.scratch);
    if (Checksum(test.scratch) != stepped) {
        if (test.mismatches == 0) test.firstMismatchFrame = frame + 1;
        ++test.mismatches;
    }
}

}  // namespace simulation
