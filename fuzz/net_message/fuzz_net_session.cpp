// Fuzzes the rollback session with what a hostile peer could send: the input is a run of datagrams (a
// length byte, then that many bytes), one or a few arriving each frame while this machine plays on. Whatever
// arrives, the session stays within its bounds: never more frames ahead than allowed, inputs and checksums
// kept only within reach, a bounded inbox, and a state that still loads.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <span>
#include <vector>

#include "duel/round_geometry.h"
#include "net/connection.h"
#include "net/link.h"
#include "net/rollback.h"
#include "presentation/layout.h"
#include "simulation/solid_mask.h"
#include "simulation/state.h"
#include "simulation/step.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// A link whose arrivals are the fuzzer's datagrams; what the session sends goes nowhere.
class FedLink final : public net::Link {
  public:
    void Send(net::Channel, std::span<const std::uint8_t> bytes) override {
        ++counters_.datagramsSent;
        counters_.bytesSent += bytes.size();
    }
    bool Receive(net::Datagram& datagram) override {
        if (arrivals.empty()) return false;
        datagram = std::move(arrivals.front());
        arrivals.pop_front();
        return true;
    }
    bool Connected() const override { return true; }
    const net::LinkCounters& Counters() const override { return counters_; }

    std::deque<net::Datagram> arrivals;

  private:
    net::LinkCounters counters_;
};

// The round's shapes of the 1920 x 1080 layout with solid boxes for sprites, so shots hit and the rules
// run their whole course without the game's pictures.
simulation::RoundGeometry BoxGeometry() {
    simulation::RoundGeometry geometry = duel::RoundMetrics(presentation::ComputeLayout(1920, 1080));
    auto box = [](std::int32_t width, std::int32_t height) {
        simulation::SpriteShape shape;
        shape.width = width;
        shape.height = height;
        shape.mask = simulation::FullMask(width, height);
        return shape;
    };
    for (simulation::SideShapes& side : geometry.sides) {
        side.frameWidth = 120;
        side.frameHeight = 72;
        side.portraitWidth = 100;
        for (simulation::SpriteShape& frame : side.plane)
            frame = box(geometry.planeHeight * 5 / 3, geometry.planeHeight);
        side.bullet = box(24, 8);
    }
    geometry.block = box(geometry.blockSize, geometry.blockSize);
    geometry.asteroid = box(64, 64);
    geometry.craft = box(64, 48);
    return geometry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const simulation::RoundGeometry geometry = BoxGeometry();
    simulation::RoundSimulation sim;
    simulation::StartMatch(sim, 7);
    simulation::StepEvents events;
    simulation::StartRound(sim, geometry, 1 + static_cast<int>(size % 9), 60000, 0, events);
    FedLink link;
    net::Connection connection;
    net::StartConnection(connection, link, 0);
    net::RollbackSession session;
    net::StartSession(session, net::SessionConfig{0, 2, 1, -1}, sim);
    net::Presentation presentation;

    std::size_t at = 0;
    std::int64_t frame = 0;
    std::vector<std::uint8_t> bytes;
    while (at < size && frame < 4000) {
        // The first byte's low bits say how many datagrams arrive this frame (0 to 3).
        const std::size_t count = data[at] & 3;
        ++at;
        for (std::size_t i = 0; i < count && at < size; ++i) {
            const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
            ++at;
            link.arrivals.push_back(
                {(data[at - 1] & 0x80) != 0 ? net::Channel::Reliable : net::Channel::Unreliable,
                 std::vector<std::uint8_t>(data + at, data + at + length)});
            at += length;
        }
        simulation::SideInput local;
        local.up = (frame / 20) % 2 == 0;
        local.down = !local.up;
        local.fire = true;
        net::AdvanceFrame(session, connection, sim, geometry, local, true, frame * 16, presentation);
        ++frame;
        Require(session.frame - 1 - session.remoteConfirmed <= net::MaxFramesAhead);
        Require(session.remoteKnown.size() <=
                session.localInputs.size() + net::MaxFramesAhead + net::MaxInputDelay + 1);
        Require(session.remoteChecksums.size() <= 16 && session.localChecksums.size() <= 17);
        Require(connection.inbox.size() <= net::MaxInboxMessages);
        Require(session.figures.largestRollback <= net::MaxFramesAhead);
    }
    simulation::SaveState(sim, bytes);
    Require(simulation::LoadState(sim, bytes));
    return 0;
}
