// The round's rules on their own: the random generators' numbers (the rules' and the platform's), a saved
// state that plays the rest of a round alike, refused bytes, and the sync test over computer rounds in every
// arena.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "duel/round_geometry.h"
#include "harness.h"
#include "platform/system.h"
#include "presentation/layout.h"
#include "simulation/random.h"
#include "simulation/state.h"
#include "simulation/step.h"
#include "simulation/sync_test.h"

namespace {

// Under the sanitizers, which run every step many times slower, the sync test's rounds are shorter.
constexpr std::size_t SyncTestFrames = harness::UnderAddressSanitizer() ? 1200 : 3650;

using simulation::FrameInput;
using simulation::PilotKind;
using simulation::RoundSimulation;

TEST(Random, TheSameNumbersOnEveryMachine) {
    // SplitMix64's published first outputs for the seeds 0 and 1.
    simulation::Random random;
    simulation::SeedRandom(random, 0);
    EXPECT_EQ(simulation::NextRandom(random), 0xe220a8397b1dcdafull);
    EXPECT_EQ(simulation::NextRandom(random), 0x6e789e6aa1b965f4ull);
    simulation::SeedRandom(random, 1);
    EXPECT_EQ(simulation::NextRandom(random), 0x910a2dec89025cc1ull);

    // Bounded draws stay in 0..n, reach both ends, and a bound below 1 gives 0 without drawing.
    for (std::int32_t n : {1, 2, 5, 99, 2147483647}) {
        SCOPED_TRACE(n);
        std::int32_t lowest = n;
        std::int32_t highest = 0;
        for (int i = 0; i < 2000; ++i) {
            const std::int32_t value = simulation::DrawRandom(random, n);
            ASSERT_GE(value, 0);
            ASSERT_LE(value, n);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        if (n <= 5) {
            EXPECT_EQ(lowest, 0);
            EXPECT_EQ(highest, n);
        }
    }
    const std::uint64_t before = random.state;
    EXPECT_EQ(simulation::DrawRandom(random, 0), 0);
    EXPECT_EQ(simulation::DrawRandom(random, -3), 0);
    EXPECT_EQ(random.state, before);
}

// The platform's numbers (the match seeds among them) from a fixed seed: the same on every target, whatever
// its standard library, and where that is libstdc++ the numbers its uniform_int_distribution draws, as the
// replays recorded on Linux expect.
TEST(Random, ThePlatformDrawsTheSameNumbersOnEveryMachine) {
    struct Draws {
        int n;
        std::vector<int> values;
    };
    const std::vector<Draws> expected = {
        {1, {0, 1, 1, 0}},
        {6, {5, 5, 0, 3}},
        {99, {86, 45, 60, 18}},
        {1000, {951, 830, 491, 197}},
        {2147483647, {983769532, 1115582990, 1464578839, 1035385567}},
    };
    platform::System system;
    platform::SeedRandom(system, 0x5eed5eedULL);
    for (const Draws& draws : expected) {
        SCOPED_TRACE(draws.n);
        for (int value : draws.values) EXPECT_EQ(platform::RandomInt(system, draws.n), value);
    }
#if defined(__GLIBCXX__) && defined(__SIZEOF_INT128__)
    std::mt19937_64 reference(12345);
    platform::SeedRandom(system, 12345);
    for (int n : {1, 2, 3, 7, 10, 99, 255, 1 << 20, 1'000'000'007, 2147483646, 2147483647}) {
        SCOPED_TRACE(n);
        std::uniform_int_distribution<int> distribution(0, n);
        for (int i = 0; i < 500; ++i) ASSERT_EQ(platform::RandomInt(system, n), distribution(reference));
    }
#endif
}

// A started program at 1920 x 1080 whose sprites give the rounds' shapes.
class Rules : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(harness::BuiltContentAvailable());
        folder_.InstallBuiltContent();
        folder_.WritePreferences(folder_.Program(),
                                 "Language = en_GB\r\nGameScreen = 1\r\nResolution = 4\r\nMusic = 0\r\n");
        run_ = std::make_unique<harness::Run>(folder_);
        ASSERT_TRUE(run_->Start());
    }

    // A round of arena r between the given sides, started at clock 0; pilots differ by arena.
    simulation::RoundGeometry StartRound(RoundSimulation& sim, int arena, PilotKind left, PilotKind right,
                                         std::int64_t durationMs = 60000) {
        core::Game& game = run_->Game();
        simulation::StartMatch(sim, static_cast<std::uint64_t>(arena) * 7919);
        sim.computer.kinds = {left, right};
        sim.world.left.pilot = static_cast<std::uint8_t>(arena);
        sim.world.right.pilot = static_cast<std::uint8_t>(11 - arena);
        simulation::RoundGeometry geometry =
            duel::MakeRoundGeometry(game.platform.video, game.display.layout, sim.world);
        simulation::StepEvents events;
        simulation::StartRound(sim, geometry, arena, durationMs, 0, events);
        return geometry;
    }

    harness::ProgramFolder folder_;
    std::unique_ptr<harness::Run> run_;
};

// A person's controls for every frame of a round: runs of held keys and pad directions, firing in bursts.
std::vector<FrameInput> PersonInputs(std::size_t frames, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<FrameInput> inputs(frames);
    simulation::SideInput held;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        if (random() % 12 == 0) {
            held = {};
            const unsigned move = random() % 4;
            held.up = move == 1;
            held.down = move == 2;
            held.padUp = move == 3 && random() % 2 == 0;
            held.padDown = move == 3 && !held.padUp;
            held.fire = random() % 3 != 0;
            held.padFire = random() % 5 == 0;
        }
        for (simulation::SideInput& side : inputs[frame].sides) side = held;
        inputs[frame].clockMs = static_cast<std::int64_t>(frame + 1) * 1000 / 60;
    }
    return inputs;
}

std::uint64_t ChecksumOf(const RoundSimulation& sim) {
    std::vector<std::uint8_t> bytes;
    simulation::SaveState(sim, bytes);
    return simulation::Checksum(bytes);
}

// A match of two rounds (arena r, then the next) played from the start, and again from states saved along
// the way: each copy, loaded into a fresh record, reaches every later frame with the same checksum.
TEST_F(Rules, ASavedStateAndTheLaterInputsPlayTheRestOfTheMatchAlike) {
    struct Case {
        int arena;
        PilotKind left;
        PilotKind right;
    };
    constexpr std::size_t RoundFrames = 3700;  // a one-minute round and a little
    for (const Case c :
         {Case{2, PilotKind::Cadet, PilotKind::Ace}, Case{5, PilotKind::Human, PilotKind::Veteran},
          Case{8, PilotKind::Ace, PilotKind::Human}, Case{9, PilotKind::Rookie, PilotKind::Cadet}}) {
        SCOPED_TRACE(testing::Message() << "arena " << c.arena);
        RoundSimulation sim;
        const simulation::RoundGeometry geometry = StartRound(sim, c.arena, c.left, c.right);
        const std::vector<FrameInput> inputs = PersonInputs(2 * RoundFrames, static_cast<unsigned>(c.arena));
        simulation::StepEvents events;
        // The frames from `first` on; the second round starts as Enter in its briefing would start it (a
        // state saved in that frame holds the start already).
        const auto play = [&](RoundSimulation& match, std::size_t first, const auto& afterFrame) {
            for (std::size_t frame = first; frame < inputs.size(); ++frame) {
                if (frame == RoundFrames && frame != first) {
                    simulation::StartRound(match, geometry, c.arena + 1, 60000, inputs[frame].clockMs - 16,
                                           events);
                }
                afterFrame(frame, match);
                simulation::Step(match, geometry, inputs[frame], events);
            }
        };
        const std::vector<std::size_t> saveAt{0, 1, 233, 1800, 3590, RoundFrames, RoundFrames + 977};
        std::vector<std::vector<std::uint8_t>> saved;
        std::vector<std::uint64_t> checksums;
        play(sim, 0, [&](std::size_t frame, const RoundSimulation& match) {
            if (frame > 0) checksums.push_back(ChecksumOf(match));
            if (std::find(saveAt.begin(), saveAt.end(), frame) != saveAt.end()) {
                saved.emplace_back();
                simulation::SaveState(match, saved.back());
            }
        });
        checksums.push_back(ChecksumOf(sim));
        ASSERT_EQ(sim.clock.roundRunning, 0);
        ASSERT_GT(sim.world.left.roundsWon + sim.world.right.roundsWon, 0);
        for (std::size_t i = 0; i < saveAt.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "saved before frame " << saveAt[i] + 1);
            RoundSimulation loaded;  // a fresh record: everything the rest needs is in the bytes
            ASSERT_TRUE(simulation::LoadState(loaded, saved[i]));
            std::size_t mismatches = 0;
            play(loaded, saveAt[i], [&](std::size_t frame, const RoundSimulation& match) {
                if (frame > saveAt[i] && ChecksumOf(match) != checksums[frame - 1]) ++mismatches;
            });
            EXPECT_EQ(mismatches, 0u);
            EXPECT_EQ(ChecksumOf(loaded), checksums.back());
        }
    }
}

TEST_F(Rules, BytesThatAreNotAStateAreRefused) {
    RoundSimulation sim;
    const simulation::RoundGeometry geometry = StartRound(sim, 8, PilotKind::Veteran, PilotKind::Cadet);
    simulation::StepEvents events;
    for (const FrameInput& input : PersonInputs(600, 3)) simulation::Step(sim, geometry, input, events);
    std::vector<std::uint8_t> bytes;
    simulation::SaveState(sim, bytes);
    RoundSimulation target;
    ASSERT_TRUE(simulation::LoadState(target, bytes));
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        ASSERT_FALSE(simulation::LoadState(target, std::span(bytes.data(), length))) << length;
    }
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(simulation::LoadState(target, longer));
    std::vector<std::uint8_t> wrong = bytes;
    wrong[0] ^= 1;
    EXPECT_FALSE(simulation::LoadState(target, wrong));
    // Random bytes after the mark: refused or read, never a crash or a list as long as the count claims.
    std::mt19937 random(5);
    for (int trial = 0; trial < 2000; ++trial) {
        std::vector<std::uint8_t> noise = bytes;
        for (int flip = 0; flip < 8; ++flip)
            noise[4 + random() % (noise.size() - 4)] ^= std::uint8_t(random());
        simulation::LoadState(target, noise);
    }
    ASSERT_TRUE(simulation::LoadState(target, bytes));
    EXPECT_EQ(ChecksumOf(target), simulation::Checksum(bytes));
}

// Computer rounds in every arena, every frame stepped again from 1 to 8 frames back: no rollback reaches
// another state.
TEST_F(Rules, TheSyncTestFindsNoDifferenceInLongComputerRounds) {
    const PilotKind pairs[][2] = {{PilotKind::Cadet, PilotKind::Ace},
                                  {PilotKind::Veteran, PilotKind::Veteran},
                                  {PilotKind::Ace, PilotKind::Human}};
    std::int64_t rollbacks = 0;
    for (int arena = 1; arena <= 9; ++arena) {
        for (const auto& pair : pairs) {
            SCOPED_TRACE(testing::Message() << "arena " << arena);
            RoundSimulation sim;
            const simulation::RoundGeometry geometry =
                StartRound(sim, arena, pair[0], pair[1], SyncTestFrames * 1000 / 60 - 500);
            simulation::SyncTest test;
            simulation::StartSyncTest(test, 8);
            simulation::StepEvents events;
            std::int64_t shown = 0;
            for (const FrameInput& input : PersonInputs(SyncTestFrames, static_cast<unsigned>(arena * 31))) {
                simulation::SyncStep(test, sim, geometry, input, events,
                                     [&shown](const simulation::StepEvents&) { ++shown; });
            }
            EXPECT_EQ(sim.clock.roundRunning, 0);
            EXPECT_EQ(test.mismatches, 0) << "first in frame " << test.firstMismatchFrame;
            EXPECT_EQ(test.rollbacks, test.steps);
            EXPECT_GT(shown, test.steps);
            rollbacks += test.rollbacks;
        }
    }
    EXPECT_GT(rollbacks, static_cast<std::int64_t>(9 * 3 * (SyncTestFrames - 60)));
}

bool SameShape(const simulation::SpriteShape& a, const simulation::SpriteShape& b) {
    return a.width == b.width && a.height == b.height && a.mask.width == b.mask.width &&
           a.mask.height == b.mask.height && a.mask.words == b.mask.words && a.mask.minX == b.mask.minX &&
           a.mask.maxX == b.mask.maxX && a.mask.minY == b.mask.minY && a.mask.maxY == b.mask.maxY;
}

// Every value and shape of two geometries, sides and plane frames included.
void ExpectSameGeometry(const simulation::RoundGeometry& a, const simulation::RoundGeometry& b) {
    EXPECT_EQ(a.screenWidth, b.screenWidth);
    EXPECT_EQ(a.screenHeight, b.screenHeight);
    EXPECT_EQ(a.arenaUnit, b.arenaUnit);
    EXPECT_EQ(a.playfieldTop, b.playfieldTop);
    EXPECT_EQ(a.planeHeight, b.planeHeight);
    EXPECT_EQ(a.blockSize, b.blockSize);
    EXPECT_EQ(a.gridLeft, b.gridLeft);
    EXPECT_EQ(a.gridTop, b.gridTop);
    EXPECT_EQ(a.planeSpeed, b.planeSpeed);
    EXPECT_TRUE(SameShape(a.block, b.block));
    EXPECT_TRUE(SameShape(a.asteroid, b.asteroid));
    EXPECT_TRUE(SameShape(a.craft, b.craft));
    for (std::size_t side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        EXPECT_EQ(a.sides[side].planeSprite, b.sides[side].planeSprite);
        EXPECT_EQ(a.sides[side].portraitWidth, b.sides[side].portraitWidth);
        EXPECT_TRUE(SameShape(a.sides[side].bullet, b.sides[side].bullet));
        for (std::size_t frame = 0; frame < a.sides[side].plane.size(); ++frame)
            EXPECT_TRUE(SameShape(a.sides[side].plane[frame], b.sides[side].plane[frame]))
                << "frame " << frame;
    }
}

// The geometry of a size is the same whatever display the program has open, and it is the shapes the
// display's sprites are drawn with and tested by when the display has that size.
TEST(RoundGeometry, TheSameForASizeWhateverTheDisplay) {
    ASSERT_TRUE(harness::BuiltContentAvailable());
    simulation::RoundWorld world;
    world.left.pilot = 4;
    world.right.pilot = 9;
    std::vector<simulation::RoundGeometry> fullHd;
    for (const char* resolution : {"0", "4"}) {  // a 1024 x 576 window, then a 1920 x 1080 one
        SCOPED_TRACE(resolution);
        harness::ProgramFolder folder;
        folder.InstallBuiltContent();
        folder.WritePreferences(folder.Program(),
                                std::string("Language = en_GB\r\nGameScreen = 1\r\nResolution = ") +
                                    resolution + "\r\nMusic = 0\r\n");
        harness::Run run(folder);
        ASSERT_TRUE(run.Start());
        platform::Video& video = run.Game().platform.video;
        fullHd.push_back(duel::MakeRoundGeometry(video, presentation::ComputeLayout(1920, 1080), world));
        // The display's own geometry against its sprites as drawn.
        const presentation::LayoutMetrics& layout = run.Game().display.layout;
        duel::PrepareRoundSprites(video, layout, world);
        const simulation::RoundGeometry own = duel::MakeRoundGeometry(video, layout, world);
        for (std::size_t side = 0; side < 2; ++side) {
            const int sheet = own.sides[side].planeSprite;
            for (int frame = 0; frame < simulation::PlaneFrames; ++frame) {
                platform::ShowSpriteFrame(video, sheet, frame * own.sides[side].frameWidth, 0);
                const simulation::SpriteShape drawn{platform::SpriteWidth(video, sheet),
                                                    platform::SpriteHeight(video, sheet),
                                                    platform::SpriteCollisionMask(video, sheet)};
                EXPECT_TRUE(SameShape(own.sides[side].plane[static_cast<std::size_t>(frame)], drawn))
                    << frame;
            }
        }
        for (const auto& [sprite, shape] :
             {std::pair{58, own.block}, std::pair{203, own.craft}, std::pair{204, own.asteroid},
              std::pair{45, own.sides[0].bullet}, std::pair{46, own.sides[1].bullet}}) {
            const simulation::SpriteShape drawn{platform::SpriteWidth(video, sprite),
                                                platform::SpriteHeight(video, sprite),
                                                platform::SpriteCollisionMask(video, sprite)};
            EXPECT_TRUE(SameShape(shape, drawn)) << sprite;
        }
    }
    ExpectSameGeometry(fullHd[0], fullHd[1]);
}

// The ladder stays within what people do: each level reacts sooner, notices more of the shots, aims
// tighter, plans further ahead and lapses less often than the one below; the ace reacts in 12 to 15
// frames, and no level notices more than 90 % of the shots or remembers less than it reacts by.
TEST(PilotLevels, RiseWithinHumanRanges) {
    const PilotKind ladder[] = {PilotKind::Rookie, PilotKind::Cadet, PilotKind::Veteran, PilotKind::Ace};
    for (std::size_t i = 0; i < std::size(ladder); ++i) {
        const simulation::PilotLevel& level = simulation::LevelOf(ladder[i]);
        SCOPED_TRACE(i);
        EXPECT_LE(level.noticePercent, 90);
        EXPECT_LE(level.reactionFrames, simulation::MaxReactionFrames);
        EXPECT_GE(level.reactionFrames, 12);
        EXPECT_LE(level.dodgeHorizon, simulation::PlanHorizon);
        if (i == 0) continue;
        const simulation::PilotLevel& below = simulation::LevelOf(ladder[i - 1]);
        EXPECT_LT(level.reactionFrames, below.reactionFrames);
        EXPECT_GT(level.noticePercent, below.noticePercent);
        EXPECT_LT(level.aimErrorPercent, below.aimErrorPercent);
        EXPECT_GT(level.dodgeHorizon, below.dodgeHorizon);
        EXPECT_LT(level.lapsePercent, below.lapsePercent);
    }
    EXPECT_LE(simulation::LevelOf(PilotKind::Ace).reactionFrames, 15);
    EXPECT_LE(simulation::MaxReactionFrames + 16, simulation::SightingHistory);
}

}  // namespace
