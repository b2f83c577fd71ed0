// The rollback session: inputs by frame, a ring of saved states, stepping again from the first wrong
// prediction, checksums of confirmed states, and holding a frame now and then to stay in step.
#include "net/rollback.h"

#include <algorithm>

namespace net {

namespace {

// States are kept for the frames that may still be stepped again, and one more.
constexpr std::int64_t RingSize = MaxFramesAhead + 2;
// How far past our own inputs the other's may reach: it runs at most MaxFramesAhead frames past the
// inputs of ours it has, and its inputs are MaxInputDelay frames ahead of its frames.
constexpr std::int64_t RemoteReach = MaxFramesAhead + MaxInputDelay + 1;
constexpr std::size_t MaxPendingChecksums = 16;

std::size_t Slot(std::int64_t frame) {
    return static_cast<std::size_t>(frame % RingSize);
}

bool SameEvent(const simulation::Event& a, const simulation::Event& b) {
    return a.kind == b.kind && a.side == b.side && a.x == b.x && a.y == b.y && a.value == b.value;
}

// The events of `from` that `other` lacks, each matched at most once.
std::vector<simulation::Event> Missing(const std::vector<simulation::Event>& from,
                                       const std::vector<simulation::Event>& other) {
    std::vector<simulation::Event> missing;
    std::vector<bool> matched(other.size(), false);
    for (const simulation::Event& event : from) {
        bool found = false;
        for (std::size_t i = 0; i < other.size() && !found; ++i) {
            if (!matched[i] && SameEvent(event, other[i])) found = matched[i] = true;
        }
        if (!found) missing.push_back(event);
    }
    return missing;
}

// The other's input for `frame`: the real one once known, else the newest known before it.
PackedInput RemoteInputFor(const RollbackSession& session, std::int64_t frame) {
    for (std::int64_t f =
             std::min<std::int64_t>(frame, static_cast<std::int64_t>(session.remoteKnown.size()) - 1);
         f >= 0; --f) {
        if (session.remoteKnown[static_cast<std::size_t>(f)] != 0)
            return session.remoteInputs[static_cast<std::size_t>(f)];
        if (f <= session.remoteConfirmed) break;
    }
    return 0;
}

// Steps frame `frame` (the state in `sim` is the one before it) and records what it used and did.
void StepFrame(RollbackSession& session, simulation::RoundSimulation& sim,
               const simulation::RoundGeometry& geometry, std::int64_t frame) {
    const int localSide = session.config.localSide;
    const PackedInput remote = RemoteInputFor(session, frame);
    simulation::FrameInput input;
    input.sides[static_cast<std::size_t>(localSide)] =
        UnpackInput(session.localInputs[static_cast<std::size_t>(frame)]);
    input.sides[static_cast<std::size_t>(1 - localSide)] = UnpackInput(remote);
    input.clockMs = FrameClockMs(frame);
    if (session.usedRemote.size() <= static_cast<std::size_t>(frame))
        session.usedRemote.resize(static_cast<std::size_t>(frame) + 1);
    session.usedRemote[static_cast<std::size_t>(frame)] = remote;
    simulation::Step(sim, geometry, input, session.scratchEvents);
    // The random generator's state: a flipped bit there stays (a plane's position could be rounded back).
    if (frame == session.config.flipBitAtFrame) sim.random.state ^= 1;
    ++session.figures.framesStepped;
    for (const simulation::Event& event : session.scratchEvents.events) {
        if (event.kind == simulation::EventKind::RoundEnded) session.endFrame = frame;
    }
}

void ReadInputs(RollbackSession& session, const Inputs& inputs) {
    if (inputs.round != session.config.round) {
        ++session.droppedInputs;
        return;
    }
    const std::int64_t reach = static_cast<std::int64_t>(session.localInputs.size()) + RemoteReach;
    for (std::size_t i = 0; i < inputs.inputs.size(); ++i) {
        const std::int64_t frame =
            static_cast<std::int64_t>(inputs.firstFrame) + static_cast<std::int64_t>(i);
        if (frame >= reach) {
            ++session.droppedInputs;
            break;
        }
        const std::size_t at = static_cast<std::size_t>(frame);
        if (session.remoteKnown.size() <= at) {
            session.remoteKnown.resize(at + 1, 0);
            session.remoteInputs.resize(at + 1, 0);
        }
        if (session.remoteKnown[at] != 0) continue;
        session.remoteKnown[at] = 1;
        session.remoteInputs[at] = inputs.inputs[i];
        if (frame < session.frame && session.usedRemote[at] != inputs.inputs[i])
            session.firstWrong = std::min(session.firstWrong, frame);
    }
    while (static_cast<std::size_t>(session.remoteConfirmed + 1) < session.remoteKnown.size() &&
           session.remoteKnown[static_cast<std::size_t>(session.remoteConfirmed + 1)] != 0)
        ++session.remoteConfirmed;
    const std::int64_t newestLocal = static_cast<std::int64_t>(session.localInputs.size()) - 1;
    session.remoteAckOfLocal =
        std::max(session.remoteAckOfLocal, std::min<std::int64_t>(inputs.ackFrame, newestLocal));
    if (inputs.frame >= session.remoteFrame) {
        session.remoteFrame = std::min<std::int64_t>(inputs.frame, reach);
        session.remoteAdvantage = inputs.advantage;
    }
}

void ReadChecksum(RollbackSession& session, const StateChecksum& checksum) {
    const bool pending = session.remoteChecksums.size() < MaxPendingChecksums;
    if (checksum.round != session.config.round || !pending ||
        checksum.frame > session.frame + RemoteReach + ChecksumInterval) {
        ++session.droppedInputs;
        return;
    }
    session.remoteChecksums.emplace(checksum.frame, checksum.checksum);
}

// Steps again from the first frame stepped with a wrong prediction to the present, and tells the
// presentation what the frames stepped again changed.
void RollBack(RollbackSession& session, simulation::RoundSimulation& sim,
              const simulation::RoundGeometry& geometry, Presentation& out) {
    const std::int64_t from = session.firstWrong;
    session.firstWrong = std::numeric_limits<std::int64_t>::max();
    // The ring reaches back to every frame a prediction can be wrong in, since no frame is stepped more
    // than MaxFramesAhead past the confirmed ones.
    if (from >= session.frame || from <= session.frame - RingSize) return;
    if (!simulation::LoadState(sim, session.states[Slot(from)])) return;
    for (std::int64_t f = from; f < session.frame; ++f) {
        if (f > from) simulation::SaveState(sim, session.states[Slot(f)]);
        StepFrame(session, sim, geometry, f);
        // A local computer pilot remembers the states as they are now; its decisions stand.
        if (f + 1 < session.frame)
            simulation::ResightOwnPilot(session.pilot, sim.world, session.config.localSide, f + 1);
        std::vector<simulation::Event>& shown = session.shown[Slot(f)];
        const std::vector<simulation::Event>& now = session.scratchEvents.events;
        std::vector<simulation::Event> added = Missing(now, shown);
        std::vector<simulation::Event> taken = Missing(shown, now);
        if (!added.empty()) out.fresh.push_back({session.scratchEvents.frame, std::move(added)});
        if (!taken.empty()) out.undone.push_back({session.scratchEvents.frame, std::move(taken)});
        shown = now;
    }
    const int length = static_cast<int>(session.frame - from);
    SessionFigures& figures = session.figures;
    figures.lastRollback = length;
    figures.largestRollback = std::max(figures.largestRollback, length);
    ++figures.rollbacks;
    ++figures.rollbackLengths[static_cast<std::size_t>(std::min(length, MaxFramesAhead))];
    out.rolledBack = true;
}

// Sends the checksums of the states whose frames before them are all confirmed now: every
// ChecksumInterval frames and the state the round ended in.
void ExchangeChecksums(RollbackSession& session, Connection& connection,
                       const simulation::RoundSimulation& sim) {
    for (;;) {
        const std::int64_t finalFrame = session.endFrame >= 0 && !session.finalChecksumSent
                                            ? session.endFrame + 1
                                            : std::numeric_limits<std::int64_t>::max();
        const std::int64_t at = std::min(session.nextChecksumFrame, finalFrame);
        if (at > session.frame || at - 1 > session.remoteConfirmed) break;
        const std::vector<std::uint8_t>* bytes = &session.scratchState;
        if (at == session.frame) {
            simulation::SaveState(sim, session.scratchState);
        } else if (at > session.frame - RingSize) {
            bytes = &session.states[Slot(at)];
        } else {
            bytes = nullptr;  // too old to check: cannot happen while the frames ahead are bounded
        }
        if (bytes != nullptr) {
            const std::uint64_t checksum = simulation::Checksum(*bytes);
            SendReliable(connection,
                         StateChecksum{session.config.round, static_cast<std::int32_t>(at), checksum});
            session.localChecksums[static_cast<std::int32_t>(at)] = checksum;
            if (at == finalFrame) session.finalChecksum = checksum;
        }
        if (at == finalFrame) session.finalChecksumSent = true;
        if (at == session.nextChecksumFrame) session.nextChecksumFrame += ChecksumInterval;
    }
    for (auto local = session.localChecksums.begin(); local != session.localChecksums.end();) {
        const auto remote = session.remoteChecksums.find(local->first);
        if (remote == session.remoteChecksums.end()) {
            ++local;
            continue;
        }
        ++session.figures.checksumsCompared;
        if (remote->second != local->second && !session.desync.found)
            session.desync = Desync{true, local->first, local->second, remote->second};
        session.remoteChecksums.erase(remote);
        local = session.localChecksums.erase(local);
    }
    // The other's checksums of frames this machine has long passed without one of its own are stale.
    while (session.localChecksums.size() > MaxPendingChecksums)
        session.localChecksums.erase(session.localChecksums.begin());
}

// The local computer pilot's input for frame + inputDelay, chosen from the state before frame: the inputs
// of the frames between are its own choices still to act.
simulation::SideInput PilotInput(RollbackSession& session, const simulation::RoundSimulation& sim,
                                 const simulation::RoundGeometry& geometry) {
    session.scratchPending.clear();
    for (std::size_t f = static_cast<std::size_t>(session.frame); f < session.localInputs.size(); ++f)
        session.scratchPending.push_back(UnpackInput(session.localInputs[f]));
    return simulation::DecideOwnPilot(session.pilot, sim, geometry, session.config.localSide, session.frame,
                                      session.scratchPending);
}

int Advantage(const RollbackSession& session, const Connection& connection) {
    const int roundTrip = std::max(connection.figures.roundTripMs, 0);
    const std::int64_t remoteNow = session.remoteFrame + roundTrip * 60 / 2000;
    return static_cast<int>(std::clamp<std::int64_t>(session.frame - remoteNow, -100, 100));
}

void SendLocalInputs(RollbackSession& session, Connection& connection) {
    const std::int64_t size = static_cast<std::int64_t>(session.localInputs.size());
    const std::int64_t first =
        std::max<std::int64_t>(std::min(session.remoteAckOfLocal + 1, size - MinimumResent), 0);
    const std::int64_t count = std::min<std::int64_t>(size - first, MaxInputsPerMessage);
    if (count <= 0) return;
    Inputs inputs;
    inputs.round = session.config.round;
    inputs.firstFrame = static_cast<std::int32_t>(first);
    inputs.inputs.assign(session.localInputs.begin() + first, session.localInputs.begin() + first + count);
    inputs.ackFrame = static_cast<std::int32_t>(session.remoteConfirmed);
    inputs.frame = static_cast<std::int32_t>(session.frame);
    inputs.advantage = static_cast<std::int8_t>(Advantage(session, connection));
    SendInputs(connection, std::move(inputs));
}

}  // namespace

std::int64_t FrameClockMs(std::int64_t frame) {
    return (frame + 1) * 1000 / 60;
}

PackedInput PackInput(const simulation::SideInput& input) {
    return static_cast<PackedInput>((input.up ? 1 : 0) | (input.down ? 2 : 0) | (input.fire ? 4 : 0) |
                                    (input.padUp ? 8 : 0) | (input.padDown ? 16 : 0) |
                                    (input.padFire ? 32 : 0));
}

simulation::SideInput UnpackInput(PackedInput packed) {
    simulation::SideInput input;
    input.up = (packed & 1) != 0;
    input.down = (packed & 2) != 0;
    input.fire = (packed & 4) != 0;
    input.padUp = (packed & 8) != 0;
    input.padDown = (packed & 16) != 0;
    input.padFire = (packed & 32) != 0;
    return input;
}

void StartSession(RollbackSession& session, const SessionConfig& config,
                  const simulation::RoundSimulation& sim) {
    session = RollbackSession{};
    session.config = config;
    session.config.localSide = config.localSide == 0 ? 0 : 1;
    session.config.inputDelay = std::clamp(config.inputDelay, 0, MaxInputDelay);
    session.localInputs.assign(static_cast<std::size_t>(session.config.inputDelay), 0);
    session.states.resize(static_cast<std::size_t>(RingSize));
    session.shown.resize(static_cast<std::size_t>(RingSize));
    simulation::StartOwnPilot(session.pilot, config.localPilot, config.pilotSeed);
    simulation::SaveState(sim, session.states[0]);
}

void AdvanceFrame(RollbackSession& session, Connection& connection, simulation::RoundSimulation& sim,
                  const simulation::RoundGeometry& geometry, const simulation::SideInput& local, bool mayStep,
                  std::int64_t nowMs, Presentation& out) {
    out.fresh.clear();
    out.undone.clear();
    out.rolledBack = false;
    PollConnection(connection, nowMs);
    for (auto it = connection.inbox.begin(); it != connection.inbox.end();) {
        if (const Inputs* inputs = std::get_if<Inputs>(&*it)) {
            ReadInputs(session, *inputs);
        } else if (const StateChecksum* checksum = std::get_if<StateChecksum>(&*it)) {
            ReadChecksum(session, *checksum);
        } else {
            ++it;
            continue;
        }
        it = connection.inbox.erase(it);
    }
    if (session.firstWrong < session.frame) RollBack(session, sim, geometry, out);
    ExchangeChecksums(session, connection, sim);

    const int advantage = Advantage(session, connection);
    const bool ended = sim.clock.roundRunning != 1;
    const bool tooFarAhead = session.frame > session.remoteConfirmed + MaxFramesAhead;
    const bool hold =
        (advantage - session.remoteAdvantage) / 2 >= 1 && session.frame - session.lastHold >= HoldInterval;
    if (mayStep && !ended && tooFarAhead) ++session.figures.stalls;
    if (mayStep && !ended && !tooFarAhead && hold) {
        ++session.figures.holds;
        session.lastHold = session.frame;
    }
    const bool stepping = mayStep && !ended && !tooFarAhead && !hold;
    if (stepping) {
        const bool flown = session.config.localPilot != simulation::PilotKind::Human;
        const PackedInput chosen = PackInput(flown ? PilotInput(session, sim, geometry) : local);
        session.localInputs.push_back(chosen);
        const std::int64_t frame = session.frame;
        simulation::SaveState(sim, session.states[Slot(frame)]);
        StepFrame(session, sim, geometry, frame);
        session.shown[Slot(frame)] = session.scratchEvents.events;
        out.fresh.push_back(session.scratchEvents);
        ++session.frame;
        ExchangeChecksums(session, connection, sim);
    }
    session.figures.framesAhead =
        static_cast<int>(std::max<std::int64_t>(session.frame - 1 - session.remoteConfirmed, 0));
    // A machine that steps no frame (waiting for the other, or between rounds) sends its inputs again
    // once a frame's time, not on every call: one playing as fast as it can would otherwise bury a
    // slower machine's socket under stale copies (a Windows program under Wine falls behind for good).
    if (stepping || nowMs - session.lastInputsSentMs >= FrameClockMs(0)) {
        SendLocalInputs(session, connection);
        session.lastInputsSentMs = nowMs;
    }
    connection.link->Flush();
}

bool RoundSettled(const RollbackSession& session) {
    if (session.desync.found) return true;
    const std::int64_t end = session.endFrame;
    return end >= 0 && session.frame == end + 1 && session.remoteConfirmed >= end &&
           session.remoteAckOfLocal >= end && session.finalChecksumSent &&
           session.localChecksums.count(static_cast<std::int32_t>(end + 1)) == 0;
}

}  // namespace net
