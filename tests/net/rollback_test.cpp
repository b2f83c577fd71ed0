// The rollback session through the in-process lossy link: a long soak at a bad network's figures ends with
// both machines in the state a local run of the same inputs reaches, with the events shown once each; a
// flipped bit is caught as a desync on both sides; machines that start apart come into step; computer
// pilots flying each side on its own machine are rolled back and agree; and the program takes back what a
// rollback undid.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "core/game.h"
#include "core/online.h"
#include "duel/round_effects.h"
#include "duel/round_geometry.h"
#include "harness.h"
#include "net/connection.h"
#include "net/link.h"
#include "net/rollback.h"
#include "simulation/state.h"
#include "simulation/step.h"

namespace {

using simulation::RoundSimulation;

// Under the sanitizers, which run every step many times slower, the soak is shorter.
constexpr std::int64_t SoakFrames = harness::UnderAddressSanitizer() ? 20000 : 100000;

std::uint64_t ChecksumOf(const RoundSimulation& sim) {
    std::vector<std::uint8_t> bytes;
    simulation::SaveState(sim, bytes);
    return simulation::Checksum(bytes);
}

// A person's controls: runs of held keys and pad directions, changing every few frames, firing in bursts.
class Person {
  public:
    explicit Person(unsigned seed) : random_(seed) {}
    simulation::SideInput Next() {
        if (random_() % 9 == 0) {
            held_ = {};
            const unsigned move = random_() % 4;
            held_.up = move == 1;
            held_.down = move == 2;
            held_.padUp = move == 3 && random_() % 2 == 0;
            held_.padDown = move == 3 && !held_.padUp;
            held_.fire = random_() % 3 != 0;
            held_.padFire = random_() % 5 == 0;
        }
        return held_;
    }

  private:
    std::mt19937 random_;
    simulation::SideInput held_;
};

// One machine: its copy of the round, its connection and session, and every event it was told to show
// (fresh ones added, undone ones taken away), by the round's frame.
struct Machine {
    RoundSimulation sim;
    net::Connection connection;
    net::RollbackSession session;
    net::Presentation presentation;
    std::map<std::int64_t, std::vector<simulation::Event>> shown;
    std::int64_t undoneEvents = 0;

    void Show() {
        for (const simulation::StepEvents& step : presentation.fresh) {
            std::vector<simulation::Event>& events = shown[step.frame];
            events.insert(events.end(), step.events.begin(), step.events.end());
        }
        for (const simulation::StepEvents& step : presentation.undone) {
            std::vector<simulation::Event>& events = shown[step.frame];
            for (const simulation::Event& gone : step.events) {
                ++undoneEvents;
                for (auto it = events.begin(); it != events.end(); ++it) {
                    if (it->kind == gone.kind && it->side == gone.side && it->x == gone.x &&
                        it->y == gone.y && it->value == gone.value) {
                        events.erase(it);
                        break;
                    }
                }
            }
        }
    }
};

class Rollback : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(harness::BuiltContentAvailable());
        folder_.InstallBuiltContent();
        folder_.WritePreferences(folder_.Program(),
                                 "Language = en_GB\r\nGameScreen = 1\r\nResolution = 4\r\nMusic = 0\r\n");
        run_ = std::make_unique<harness::Run>(folder_);
        ASSERT_TRUE(run_->Start());
    }

    // Round `arena` of `durationMs` between two people, started alike on both machines and on a local copy.
    void StartRound(int arena, std::int64_t durationMs) {
        core::Game& game = run_->Game();
        for (RoundSimulation* sim : {&left_.sim, &right_.sim, &local_}) {
            simulation::StartMatch(*sim, 2026);
            sim->world.left.pilot = 4;
            sim->world.right.pilot = 9;
            geometry_ = duel::MakeRoundGeometry(game.platform.video, game.display.layout, sim->world);
            simulation::StepEvents events;
            simulation::StartRound(*sim, geometry_, arena, durationMs, 0, events);
        }
    }

    void StartSessions(net::LossyLinkPair& pair, std::int64_t leftFlipsAt = -1,
                       simulation::PilotKind pilots = simulation::PilotKind::Human) {
        net::StartConnection(left_.connection, pair.A(), 0);
        net::StartConnection(right_.connection, pair.B(), 0);
        net::StartSession(left_.session, net::SessionConfig{0, 2, 1, leftFlipsAt, pilots, 11}, left_.sim);
        net::StartSession(right_.session, net::SessionConfig{1, 2, 1, -1, pilots, 12}, right_.sim);
    }

    // Both machines' frame `tick`, on the link's clock; each person presses what it chooses.
    void Tick(net::LossyLinkPair& pair, std::int64_t tick, Person& leftPerson, Person& rightPerson,
              bool rightRuns = true) {
        const std::int64_t now = tick * 1000 / 60;
        pair.SetNow(now);
        net::AdvanceFrame(left_.session, left_.connection, left_.sim, geometry_, leftPerson.Next(), true, now,
                          left_.presentation);
        left_.Show();
        if (!rightRuns) return;
        net::AdvanceFrame(right_.session, right_.connection, right_.sim, geometry_, rightPerson.Next(), true,
                          now, right_.presentation);
        right_.Show();
    }

    harness::ProgramFolder folder_;
    std::unique_ptr<harness::Run> run_;
    simulation::RoundGeometry geometry_;
    Machine left_;
    Machine right_;
    RoundSimulation local_;
};

TEST_F(Rollback, ALongRoundOverABadNetworkEndsAsALocalRunOfTheSameInputs) {
    // 150 ms of round trip and 10 % loss each way, with some jitter, duplicates and reordering.
    const net::Impairment bad{
        .delayMs = 75, .jitterMs = 8, .lossPercent = 10, .duplicatePercent = 2, .reorderPercent = 2};
    net::LossyLinkPair pair(2026, bad, bad);
    StartRound(5, SoakFrames * 1000 / 60);
    StartSessions(pair);
    Person leftPerson(1);
    Person rightPerson(2);
    std::int64_t tick = 0;
    while (!(net::RoundSettled(left_.session) && net::RoundSettled(right_.session))) {
        Tick(pair, tick++, leftPerson, rightPerson);
        ASSERT_LT(tick, SoakFrames * 2) << "the round never settled";
    }
    for (const Machine* machine : {&left_, &right_}) {
        const net::RollbackSession& session = machine->session;
        EXPECT_FALSE(session.desync.found) << "frame " << session.desync.frame;
        EXPECT_GT(session.figures.rollbacks, SoakFrames / 100);
        EXPECT_LE(session.figures.largestRollback, net::MaxFramesAhead);
        EXPECT_GE(session.figures.checksumsCompared, SoakFrames / net::ChecksumInterval);
        EXPECT_EQ(machine->sim.clock.roundRunning, 0);
        EXPECT_GT(machine->undoneEvents, 0);
    }
    EXPECT_EQ(left_.session.endFrame, right_.session.endFrame);
    EXPECT_EQ(left_.session.finalChecksum, right_.session.finalChecksum);
    EXPECT_EQ(ChecksumOf(left_.sim), ChecksumOf(right_.sim));
    EXPECT_GT(net::LossPerHundred(left_.connection.figures), 5);
    EXPECT_NEAR(left_.connection.figures.roundTripMs, 150, 20);

    // The same round stepped locally from the inputs both machines agreed on reaches the same state, and
    // each machine was told to show exactly that round's events.
    std::map<std::int64_t, std::vector<simulation::Event>> events;
    simulation::StepEvents step;
    for (std::int64_t frame = 0; frame <= left_.session.endFrame; ++frame) {
        simulation::FrameInput input;
        input.sides[0] = net::UnpackInput(left_.session.localInputs.at(static_cast<std::size_t>(frame)));
        input.sides[1] = net::UnpackInput(right_.session.localInputs.at(static_cast<std::size_t>(frame)));
        ASSERT_EQ(left_.session.remoteInputs.at(static_cast<std::size_t>(frame)),
                  right_.session.localInputs.at(static_cast<std::size_t>(frame)));
        input.clockMs = net::FrameClockMs(frame);
        simulation::Step(local_, geometry_, input, step);
        if (!step.events.empty()) events[step.frame] = step.events;
    }
    EXPECT_EQ(ChecksumOf(local_), ChecksumOf(left_.sim));
    for (const Machine* machine : {&left_, &right_}) {
        std::size_t shownFrames = 0;
        for (const auto& [frame, shown] : machine->shown) {
            if (shown.empty()) continue;
            ++shownFrames;
            const auto expected = events.find(frame);
            ASSERT_NE(expected, events.end()) << "frame " << frame;
            ASSERT_EQ(shown.size(), expected->second.size()) << "frame " << frame;
        }
        EXPECT_EQ(shownFrames, events.size());
    }
}

TEST_F(Rollback, AFlippedBitIsCaughtOnBothSidesAtTheNextChecksum) {
    const net::Impairment fair{.delayMs = 30, .jitterMs = 5, .lossPercent = 5};
    net::LossyLinkPair pair(9, fair, fair);
    StartRound(3, 60000);
    StartSessions(pair, 100);
    Person leftPerson(3);
    Person rightPerson(4);
    for (std::int64_t tick = 0; tick < 400 && !(left_.session.desync.found && right_.session.desync.found);
         ++tick)
        Tick(pair, tick, leftPerson, rightPerson);
    ASSERT_TRUE(left_.session.desync.found);
    ASSERT_TRUE(right_.session.desync.found);
    // The bit flipped in frame 100's step: the state before frame 120 is the first checked that differs.
    EXPECT_EQ(left_.session.desync.frame, 120);
    EXPECT_EQ(right_.session.desync.frame, 120);
    EXPECT_EQ(left_.session.desync.local, right_.session.desync.remote);
    EXPECT_EQ(left_.session.desync.remote, right_.session.desync.local);
    EXPECT_NE(left_.session.desync.local, left_.session.desync.remote);
    EXPECT_EQ(left_.session.figures.checksumsCompared, 4);
    EXPECT_TRUE(net::RoundSettled(left_.session));
}

TEST_F(Rollback, MachinesThatStartApartComeIntoStepAndNoneRunsTooFarAhead) {
    const net::Impairment fair{.delayMs = 40, .jitterMs = 5, .lossPercent = 3};
    net::LossyLinkPair pair(5, fair, fair);
    StartRound(1, 60000);
    StartSessions(pair);
    Person leftPerson(5);
    Person rightPerson(6);
    // The right machine starts 30 frames late: the left one waits for it after 8 frames of its own.
    std::int64_t tick = 0;
    for (; tick < 30; ++tick) Tick(pair, tick, leftPerson, rightPerson, false);
    EXPECT_LE(left_.session.frame, net::MaxFramesAhead + 1);
    for (; tick < 1200; ++tick) {
        Tick(pair, tick, leftPerson, rightPerson);
        ASSERT_LE(left_.session.frame - 1 - left_.session.remoteConfirmed, net::MaxFramesAhead);
    }
    EXPECT_LE(std::abs(left_.session.frame - right_.session.frame), 1);
    EXPECT_GT(left_.session.figures.holds, 0);
    EXPECT_FALSE(left_.session.desync.found);
    EXPECT_FALSE(right_.session.desync.found);
}

// A machine that plays as fast as it can and waits for the other sends it no more than it would at the
// frame rate: thousands of copies of the same inputs would bury a slower machine's socket.
TEST_F(Rollback, AWaitingMachineCalledOverAndOverSendsAtTheFrameRate) {
    net::LossyLinkPair pair(7, net::Impairment{}, net::Impairment{});
    StartRound(1, 60000);
    StartSessions(pair);
    Person leftPerson(5);
    Person rightPerson(6);
    for (std::int64_t tick = 0; tick < 30; ++tick) Tick(pair, tick, leftPerson, rightPerson, false);
    const std::int64_t waitingAt = left_.session.frame;
    const std::uint64_t sentBefore = pair.A().Counters().datagramsSent;
    // A thousand calls within one frame's time, then a thousand in each of the next two.
    const std::int64_t now = 30 * 1000 / 60;
    for (std::int64_t ms : {now, now + 17, now + 34}) {
        pair.SetNow(ms);
        for (int call = 0; call < 1000; ++call) {
            net::AdvanceFrame(left_.session, left_.connection, left_.sim, geometry_, leftPerson.Next(), true,
                              ms, left_.presentation);
        }
    }
    EXPECT_EQ(left_.session.frame, waitingAt);
    EXPECT_LE(pair.A().Counters().datagramsSent - sentBefore, 6u);
    // Once the other runs, both go on.
    for (std::int64_t tick = 33; tick < 300; ++tick) Tick(pair, tick, leftPerson, rightPerson);
    EXPECT_GT(left_.session.frame, waitingAt);
    EXPECT_FALSE(left_.session.desync.found);
}

// Two computer aces, each flown on its own machine, send real inputs: across a link of 50 ± 10 ms each way
// with 5 % loss, duplicates and reordering, predictions go wrong and are rolled back within bounds, both
// machines end as a local run of the inputs they agreed on, and the same link plays the same round again.
TEST_F(Rollback, ComputerPilotsFlyingOnTheirOwnMachinesAreRolledBackAndAgree) {
    const net::Impairment rig{
        .delayMs = 50, .jitterMs = 10, .lossPercent = 5, .duplicatePercent = 2, .reorderPercent = 2};
    std::vector<std::uint64_t> finals;
    for (int run = 0; run < 2; ++run) {
        net::LossyLinkPair pair(31, rig, rig);
        left_ = Machine{};
        right_ = Machine{};
        StartRound(4, 20000);
        StartSessions(pair, -1, simulation::PilotKind::Ace);
        std::int64_t tick = 0;
        while (!(net::RoundSettled(left_.session) && net::RoundSettled(right_.session))) {
            const std::int64_t now = tick * 1000 / 60;
            pair.SetNow(now);
            net::AdvanceFrame(left_.session, left_.connection, left_.sim, geometry_, {}, true, now,
                              left_.presentation);
            net::AdvanceFrame(right_.session, right_.connection, right_.sim, geometry_, {}, true, now,
                              right_.presentation);
            ASSERT_LT(++tick, 4000) << "the round never settled";
        }
        simulation::StepEvents step;
        for (std::int64_t frame = 0; frame <= left_.session.endFrame; ++frame) {
            simulation::FrameInput input;
            input.sides[0] = net::UnpackInput(left_.session.localInputs.at(static_cast<std::size_t>(frame)));
            input.sides[1] = net::UnpackInput(right_.session.localInputs.at(static_cast<std::size_t>(frame)));
            input.clockMs = net::FrameClockMs(frame);
            simulation::Step(local_, geometry_, input, step);
        }
        EXPECT_EQ(ChecksumOf(local_), ChecksumOf(left_.sim));
        EXPECT_EQ(ChecksumOf(left_.sim), ChecksumOf(right_.sim));
        EXPECT_GT(left_.sim.world.left.roundHits + left_.sim.world.right.roundHits, 0);
        for (const Machine* machine : {&left_, &right_}) {
            const net::RollbackSession& session = machine->session;
            EXPECT_FALSE(session.desync.found);
            EXPECT_GT(session.figures.rollbacks, 50);
            EXPECT_LE(session.figures.largestRollback, net::MaxFramesAhead);
            // The side's own pilot moved and fired: its inputs are not the neutral ones.
            std::uint8_t pressed = 0;
            for (net::PackedInput input : session.localInputs) pressed |= input;
            EXPECT_EQ(pressed & 7, 7);
        }
        finals.push_back(left_.session.finalChecksum);
    }
    EXPECT_EQ(finals[0], finals[1]);
}

// The left machine's frames shown by the real program over a bad link: a hit that a rollback undoes takes
// its sparks and its share of the score pop with it, and no effect is left of an event no longer shown.
TEST_F(Rollback, AHitThatARollbackUndoesDisappears) {
    const net::Impairment bad{.delayMs = 75, .jitterMs = 8, .lossPercent = 10, .reorderPercent = 2};
    net::LossyLinkPair pair(44, bad, bad);
    StartRound(1, 60000);
    StartSessions(pair);
    core::Game& game = run_->Game();
    duel::ClearRoundEffects(game.effects);
    Person leftPerson(7);
    Person rightPerson(8);
    const auto pop = [&game](int side) -> const duel::Effect* {
        for (const duel::Effect& effect : game.effects.effects) {
            if (effect.kind == duel::EffectKind::ScorePop && effect.variant == side) return &effect;
        }
        return nullptr;
    };
    const auto hitsOf = [](const std::vector<simulation::StepEvents>& steps, int side) {
        int hits = 0;
        for (const simulation::StepEvents& step : steps) {
            for (const simulation::Event& event : step.events)
                hits += event.kind == simulation::EventKind::PlaneHit && event.side == side;
        }
        return hits;
    };
    int undoneHits = 0;
    for (std::int64_t tick = 0; tick < 3000; ++tick) {
        std::array<int, 2> before{};
        std::array<bool, 2> expiring{};
        for (int side : {0, 1}) {
            const duel::Effect* shown = pop(side);
            before[static_cast<std::size_t>(side)] = shown != nullptr ? shown->count : 0;
            expiring[static_cast<std::size_t>(side)] = shown != nullptr && shown->age + 1 >= shown->life;
        }
        Tick(pair, tick, leftPerson, rightPerson);
        core::PresentSessionEvents(game, left_.presentation);
        for (int side : {0, 1}) {
            const int undone = hitsOf(left_.presentation.undone, side);
            undoneHits += undone;
            if (expiring[static_cast<std::size_t>(side)]) continue;
            const duel::Effect* shown = pop(side);
            const int expected = std::max(before[static_cast<std::size_t>(side)] - undone, 0) +
                                 hitsOf(left_.presentation.fresh, side);
            ASSERT_EQ(shown != nullptr ? shown->count : 0, expected) << "side " << side << ", tick " << tick;
        }
        for (const duel::Effect& effect : game.effects.effects) {
            if (effect.kind != duel::EffectKind::Sparks) continue;
            const std::vector<simulation::Event>& shown = left_.shown[effect.frame];
            const bool found = std::any_of(shown.begin(), shown.end(), [&effect](const simulation::Event& e) {
                return e.kind == simulation::EventKind::PlaneHit && e.x == effect.originX &&
                       e.y == effect.originY;
            });
            ASSERT_TRUE(found) << "sparks of frame " << effect.frame << " outlive their hit, tick " << tick;
        }
    }
    EXPECT_GT(undoneHits, 0);
    EXPECT_FALSE(left_.session.desync.found);
}

}  // namespace
