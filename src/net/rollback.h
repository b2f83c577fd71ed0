// The rollback session of one round between two machines. Each machine steps the round every frame with
// its own input and, for the other side, the input it predicts (the other's last known one), runs ahead
// at most a few frames that way, and when the real input turns out different it loads the state before
// the first wrong frame and steps to the present again within the same frame. Both keep their frame counts
// together, exchange checksums of confirmed states, and report a desync with both checksums.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "net/connection.h"
#include "net/message.h"
#include "simulation/computer_pilot.h"
#include "simulation/geometry.h"
#include "simulation/state.h"
#include "simulation/step.h"

namespace net {

inline constexpr int MaxInputDelay = 4;
inline constexpr int DefaultInputDelay = 2;
inline constexpr int MaxFramesAhead = 8;
inline constexpr int ChecksumInterval = 30;
inline constexpr int MinimumResent = 10;  // inputs sent again in every datagram, acknowledged or not
inline constexpr int HoldInterval = 20;   // frames at least between two frames held to keep in step

struct SessionConfig {
    int localSide = 0;                   // simulation::LeftSide or RightSide
    int inputDelay = DefaultInputDelay;  // 0 to MaxInputDelay frames from a press to its frame
    std::uint8_t round = 1;              // the round's number, which every input and checksum carries
    std::int64_t flipBitAtFrame = -1;    // a test's desync: this frame's step flips one bit of the state
    // A computer pilot flying the local side on this machine: it chooses the side's input each new frame,
    // in the place of the input AdvanceFrame is given, from its own draws starting at `pilotSeed`.
    simulation::PilotKind localPilot = simulation::PilotKind::Human;
    std::uint64_t pilotSeed = 0;
};

// Figures for the network panel and the run log.
struct SessionFigures {
    int lastRollback = 0;  // frames stepped again by the last rollback
    int largestRollback = 0;
    std::array<std::int64_t, MaxFramesAhead + 1> rollbackLengths{};  // how many rollbacks of 1 to 8 frames
    std::int64_t rollbacks = 0;
    std::int64_t framesStepped = 0;  // first steps and steps again
    std::int64_t holds = 0;          // frames held to keep the two in step
    std::int64_t stalls = 0;         // frames waited because the other's inputs were too far behind
    std::int64_t checksumsCompared = 0;
    int framesAhead = 0;  // of the newest frame whose inputs are all known
};

struct Desync {
    bool found = false;
    std::int32_t frame = 0;  // the state before this frame differs
    std::uint64_t local = 0;
    std::uint64_t remote = 0;
};

// What one frame of the session means for what the players see and hear: the events of frames stepped for
// the first time and those that stepping again added (`fresh`: play and show them), and those that
// stepping again took back (`undone`: take their effect away, silently). A frame stepped again with the
// same events appears in neither.
struct Presentation {
    std::vector<simulation::StepEvents> fresh;
    std::vector<simulation::StepEvents> undone;
    bool rolledBack = false;  // the state changed under frames already shown: draw the HUD from the state
};

struct RollbackSession {
    SessionConfig config;
    std::int64_t frame = 0;                 // the next frame to step: frames 0 .. frame - 1 are stepped
    std::vector<PackedInput> localInputs;   // by frame; the first inputDelay frames are neutral
    std::vector<PackedInput> remoteInputs;  // by frame, valid where remoteKnown
    std::vector<std::uint8_t> remoteKnown;
    std::vector<PackedInput> usedRemote;  // the other's input each stepped frame was last stepped with
    std::int64_t remoteConfirmed = -1;    // every input of the other up to this frame has arrived
    std::int64_t remoteAckOfLocal = -1;   // every input of ours up to this frame has reached the other
    std::int64_t remoteFrame = 0;         // the other's newest frame as it told
    int remoteAdvantage = 0;
    std::int64_t firstWrong = std::numeric_limits<std::int64_t>::max();
    std::int64_t lastHold = 0;
    // When inputs last went out; at first long before any clock time.
    std::int64_t lastInputsSentMs = -1000;
    std::int64_t endFrame = -1;  // the frame whose step ended the round, once stepped
    // The state before each of the last frames, and the events shown for it, by frame modulo the ring.
    std::vector<std::vector<std::uint8_t>> states;
    std::vector<std::vector<simulation::Event>> shown;
    // Checksums of states before frames, kept until the other's for the same frame arrives.
    std::int64_t nextChecksumFrame = ChecksumInterval;
    bool finalChecksumSent = false;
    std::uint64_t finalChecksum = 0;
    std::map<std::int32_t, std::uint64_t> localChecksums;
    std::map<std::int32_t, std::uint64_t> remoteChecksums;
    Desync desync;
    SessionFigures figures;
    std::uint64_t droppedInputs = 0;  // inputs or checksums of another round or out of range
    simulation::OwnPilot pilot;       // the local side's computer pilot, when one flies it
    simulation::StepEvents scratchEvents;
    std::vector<std::uint8_t> scratchState;
    std::vector<simulation::SideInput> scratchPending;
};

// A session for the round `sim` holds, just started (its frame 0): both machines start it from the same
// StartRound.
void StartSession(RollbackSession& session, const SessionConfig& config,
                  const simulation::RoundSimulation& sim);

// One frame: reads what arrived, steps again from the first frame found predicted wrong, sends and checks
// the checksums of newly confirmed states, then, when `mayStep` and neither too far ahead nor holding,
// takes `local` (or the local computer pilot's choice) as the input of frame + inputDelay and steps one
// frame; finally sends every input the other lacks. Call it every frame, also while paused or after the round
// ended (mayStep false), so the other machine gets what it needs.
void AdvanceFrame(RollbackSession& session, Connection& connection, simulation::RoundSimulation& sim,
                  const simulation::RoundGeometry& geometry, const simulation::SideInput& local, bool mayStep,
                  std::int64_t nowMs, Presentation& out);

// The round's end is confirmed on both machines: every input up to the ending frame is known here and has
// reached the other, and the checksums of the final state were compared (equal, or `desync` tells).
bool RoundSettled(const RollbackSession& session);

// The millisecond clock reading a frame's step carries: online the round's clock counts frames.
std::int64_t FrameClockMs(std::int64_t frame);

PackedInput PackInput(const simulation::SideInput& input);
simulation::SideInput UnpackInput(PackedInput packed);

}  // namespace net
