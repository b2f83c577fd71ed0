// Online matches between two real game processes on loopback: a whole match ends alike on both (the
// same scores and final checksum in both run logs); a joining machine with another data pack is refused
// on both sides, naming the two checksums; a host that vanishes ends the match on the other side; a pause
// by either player pauses both; and the command line's online options with their bad values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include "child_process.h"
#include "core/game.h"
#include "core/navigation.h"
#include "core/online.h"
#include "core/screen_state.h"
#include "duel/pad_watch.h"
#include "duel/round_geometry.h"
#include "duel/screen_extras.h"
#include "harness.h"
#include "net/enet_link.h"
#include "net/match_record.h"
#include "platform/video.h"
#include "presentation/layout.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A UDP port nobody uses now, as the system hands one out: tests run side by side never share one, as
// ports worked out from process numbers could.
std::uint16_t TestPort() {
    std::string error;
    const std::unique_ptr<net::EnetLink> probe = net::EnetLink::Listen(0, error);
    return probe ? probe->LocalPort() : 0;
}

// One machine: a program folder with the built content and the executable, started as a process.
class Machine {
  public:
    Machine() {
        folder_.InstallBuiltContent();
        folder_.WritePreferences(folder_.Program(),
                                 "Language = en_GB\r\nGameScreen = 1\r\nResolution = 0\r\nMusic = 0\r\n");
        fs::copy_file(harness::BuiltGameFolder() + "/" + harness::GameExecutable,
                      folder_.Program() + harness::GameExecutable);
    }
    const harness::ProgramFolder& Folder() const { return folder_; }

    void Start(std::vector<std::string> parameters) {
        harness::ProcessLaunch launch;
        launch.arguments = harness::ProgramLauncher();
        launch.arguments.push_back(folder_.Program() + harness::GameExecutable);
        launch.arguments.push_back("/LOG");
        launch.arguments.insert(launch.arguments.end(), parameters.begin(), parameters.end());
        launch.environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + folder_.Home(),
                              "XDG_DATA_HOME=" + folder_.DataHome()};
#ifdef _WIN32
        // The system's own variables (SystemRoot, PATH, ...) stay, or Windows cannot start the program.
        for (const std::string& variable : harness::OwnEnvironment()) {
            const std::string name = variable.substr(0, variable.find('=') + 1);
            if (name != "SDL_VIDEODRIVER=" && name != "SDL_AUDIODRIVER=")
                launch.environment.push_back(variable);
        }
#else
        for (const char* name : {"LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "PATH"}) {
            if (const char* value = std::getenv(name))
                launch.environment.push_back(std::string(name) + "=" + value);
        }
#endif
        launch.errorsPath = (folder_.Root() / "stderr.txt").string();
        process_ = std::make_unique<harness::ChildProcess>(launch);
        ASSERT_TRUE(process_->Started());
    }

    // The exit status once the process ended within `limit`; -1 when it had to be killed.
    int Wait(std::chrono::seconds limit) {
        const std::optional<harness::ProcessEnd> end = process_->Wait(limit);
        return end && end->exited ? end->status : -1;
    }
    void Terminate() {
#ifndef _WIN32
        process_->AskToQuit();
#endif
    }
    void Kill() {
        process_->Kill();
    }

    // The run log's lines, "label: value" with the tabs taken out.
    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        for (const fs::path& file : harness::LogFiles(folder_.Program())) {
            for (std::string line : harness::ReadLogLines(file)) {
                const std::size_t tabs = line.find("\t\t");
                if (tabs != std::string::npos) line = line.substr(0, tabs) + " " + line.substr(tabs + 2);
                lines.push_back(line);
            }
        }
        return lines;
    }
    // The values of the log's lines whose label starts with `label`.
    std::vector<std::string> Values(const std::string& label) const {
        std::vector<std::string> values;
        for (const std::string& line : Log()) {
            if (line.rfind(label, 0) == 0)
                values.push_back(line.substr(line.find(' ', label.size() - 1) + 1));
        }
        return values;
    }
    // True once the log holds a line starting with `text`, waiting up to `limit`.
    bool WaitForLine(const std::string& text, std::chrono::seconds limit) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!Values(text).empty()) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

  private:
    harness::ProgramFolder folder_;
    std::unique_ptr<harness::ChildProcess> process_;  // killed with the machine if still running
};

// Each round's line without the figures in brackets: "Round 1: 3 - 1".
std::vector<std::string> Scores(const Machine& machine) {
    std::vector<std::string> scores;
    for (const std::string& line : machine.Log()) {
        if (line.rfind("Round ", 0) == 0 && line.size() > 6 &&
            std::isdigit(static_cast<unsigned char>(line[6])))
            scores.push_back(line.substr(0, line.find(" (")));
    }
    return scores;
}

TEST(OnlineMatch, TwoProcessesPlayAWholeMatchAlike) {
    ASSERT_TRUE(harness::BuiltContentAvailable());
    Machine host;
    Machine guest;
    const std::string port = std::to_string(TestPort());
    host.Start({"--host", port, "--rounds", "3", "--minutes", "1", "--pilot", "ace", "--fast"});
    ASSERT_TRUE(host.WaitForLine("Hosting:", 30s));
    guest.Start({"--join", "127.0.0.1:" + port, "--pilot", "cadet", "--fast"});
    EXPECT_EQ(guest.Wait(300s), 0);
    EXPECT_EQ(host.Wait(30s), 0);
    EXPECT_EQ(host.Values("Hosting:"), std::vector<std::string>{"UDP port " + port});
    ASSERT_EQ(guest.Values("Peer:").size(), 1u);
    EXPECT_EQ(guest.Values("Peer:")[0].rfind("127.0.0.1:" + port + ", connected in ", 0), 0u);
    EXPECT_EQ(host.Values("Peer:")[0].rfind("127.0.0.1:", 0), 0u);
    EXPECT_EQ(Scores(host).size(), 3u);
    EXPECT_EQ(Scores(host), Scores(guest));
    EXPECT_EQ(host.Values("Final score:"), guest.Values("Final score:"));
    ASSERT_EQ(host.Values("Final checksum:").size(), 1u);
    EXPECT_EQ(host.Values("Final checksum:"), guest.Values("Final checksum:"));
    EXPECT_EQ(host.Values("Match settings:")[0].substr(0, 40),
              guest.Values("Match settings:")[0].substr(0, 40));
    EXPECT_EQ(host.Values("Other pilot:"), std::vector<std::string>{"plane 2, cadet"});
    EXPECT_EQ(guest.Values("Other pilot:"), std::vector<std::string>{"plane 1, ace"});
    EXPECT_EQ(host.Values("Online match ended:"), std::vector<std::string>{"the match is over"});
    EXPECT_EQ(guest.Values("Online match ended:"), std::vector<std::string>{"the match is over"});

    // The guest's record of the match, played again here on the rules alone, ends in the same state.
    ASSERT_EQ(guest.Values("Replay:").size(), 1u);
    const std::string path = guest.Values("Replay:")[0];
#ifdef _WIN32
    // Windows names the per-user folder from its own store of known folders, one for every process (here
    // the build's Wine prefix's): the record is read from there and removed.
    EXPECT_NE(path.find("/Vantrel/Skirmora/Online "), std::string::npos) << path;
    const std::string recordText = guest.Folder().ReadFile(path);
    fs::remove(path);
    for (const std::string& hostRecord : host.Values("Replay:")) fs::remove(hostRecord);
#else
    EXPECT_EQ(path.rfind(guest.Folder().UserFolder() + "Online ", 0), 0u) << path;
    const std::string recordText = guest.Folder().ReadFile(path);
#endif
    net::MatchRecord record;
    ASSERT_TRUE(net::ReadMatchRecord(recordText, record));
    ASSERT_EQ(record.played.size(), 3u);
    EXPECT_EQ(record.kinds[0], static_cast<std::uint8_t>(simulation::PilotKind::Ace));
    EXPECT_EQ(record.kinds[1], static_cast<std::uint8_t>(simulation::PilotKind::Cadet));
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    harness::Run run(folder);
    ASSERT_TRUE(run.Start());
    simulation::RoundSimulation sim;
    const std::uint64_t checksum =
        net::PlayMatchRecord(record, sim, [&run](const simulation::RoundWorld& world) {
            return duel::MakeRoundGeometry(run.Game().platform.video, presentation::ComputeLayout(1920, 1080),
                                           world);
        });
    EXPECT_EQ(net::ChecksumText(checksum), host.Values("Final checksum:")[0]);
    EXPECT_EQ(std::to_string(sim.world.left.roundsWon) + " - " + std::to_string(sim.world.right.roundsWon),
              host.Values("Final score:")[0]);

    // Watched from the ONLINE page's WATCH in the program: every round shown, the same end.
    const std::string userFolder = run.Game().folders.userFolder;
    ASSERT_FALSE(userFolder.empty());
    fs::create_directories(userFolder);
    // Dated ahead of every real match, so it is the newest; on Windows the per-user folder is every
    // process's, so it is removed again.
    const std::string copyPath = userFolder + "Online 2999-12-31--20-00-00.replay";
    {
        std::ofstream copy(copyPath, std::ios::binary);
        copy << recordText;
    }
    run.Frames(202);
    platform::SkipRasterising(run.Game().platform.video, true);
    for (int key : {core::KeyRight, core::KeyEnter, core::KeyDown, core::KeyDown, core::KeyEnter})
        run.Tap(key);
    ASSERT_EQ(run.Game().loop.screenState, core::OnlineWatchPage);
    ASSERT_FALSE(run.Game().watch.entries.empty());
    EXPECT_EQ(run.Game().watch.entries[0].name, "2999-12-31 20:00:00");
    run.Tap(core::KeyEnter);
    fs::remove(copyPath);
    ASSERT_TRUE(run.Game().watch.playing);
    std::vector<int> debriefed;
    for (int frame = 0; frame < 3 * 3800 && run.Game().loop.screenState != core::MatchOverScreen; ++frame) {
        run.Frames(1);
        if (run.Game().loop.screenState == core::DebriefingScreen &&
            (debriefed.empty() || debriefed.back() != run.Game().round.roundNumber))
            debriefed.push_back(run.Game().round.roundNumber);
    }
    ASSERT_EQ(run.Game().loop.screenState, core::MatchOverScreen);
    EXPECT_EQ(debriefed, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(net::ChecksumText(run.Game().watch.finalChecksum), host.Values("Final checksum:")[0]);
    const simulation::RoundWorld& watched = run.Game().sim.world;
    EXPECT_EQ(std::to_string(watched.left.roundsWon) + " - " + std::to_string(watched.right.roundsWon),
              host.Values("Final score:")[0]);
    run.Tap(core::KeyEnter);  // back to the list
    EXPECT_EQ(run.Game().loop.screenState, core::OnlineWatchPage);
    EXPECT_FALSE(run.Game().watch.playing);
}

// REMATCH chosen on both sides plays a second match with a fresh seed from the host, alike on both; a side
// that leaves at the result instead lets the other end too, with what it saw in its log.
TEST(OnlineMatch, ARematchPlaysAgainAlikeAndLeavingAtTheResultEndsBoth) {
    ASSERT_TRUE(harness::BuiltContentAvailable());
    struct Case {
        int hostRematches;
        int guestRematches;
        std::size_t matches;  // played on both
        const char* hostEnd;
    };
    const Case cases[] = {
        {2, 2, 3, "the match is over"},
        {1, 0, 1, "the other player left after the result"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rematches " + std::to_string(c.hostRematches) + " and " +
                     std::to_string(c.guestRematches));
        Machine host;
        Machine guest;
        const std::string port = std::to_string(TestPort());
        host.Start(
            {"--host", port, "--pilot", "ace", "--fast", "--rematches", std::to_string(c.hostRematches)});
        ASSERT_TRUE(host.WaitForLine("Hosting:", 30s));
        guest.Start({"--join", "127.0.0.1:" + port, "--pilot", "veteran", "--fast", "--rematches",
                     std::to_string(c.guestRematches)});
        EXPECT_EQ(guest.Wait(300s), 0);
        EXPECT_EQ(host.Wait(60s), 0);
        ASSERT_EQ(host.Values("Final checksum:").size(), c.matches);
        EXPECT_EQ(host.Values("Final checksum:"), guest.Values("Final checksum:"));
        EXPECT_EQ(host.Values("Final score:"), guest.Values("Final score:"));
        EXPECT_EQ(Scores(host).size(), 3 * c.matches);
        EXPECT_EQ(Scores(host), Scores(guest));
        // Every match its own seed, the same on both sides, and its own record.
        const std::vector<std::string> settings = host.Values("Match settings:");
        ASSERT_EQ(settings.size(), c.matches);
        ASSERT_EQ(guest.Values("Match settings:").size(), c.matches);
        for (std::size_t match = 0; match < c.matches; ++match) {
            EXPECT_EQ(settings[match].substr(0, 40), guest.Values("Match settings:")[match].substr(0, 40));
            for (std::size_t other = 0; other < match; ++other)
                EXPECT_NE(settings[match].substr(0, 40), settings[other].substr(0, 40));
        }
        const std::vector<std::string> replays = guest.Values("Replay:");
        ASSERT_EQ(replays.size(), c.matches);
        EXPECT_EQ(std::set<std::string>(replays.begin(), replays.end()).size(), c.matches);
#ifdef _WIN32
        for (const std::string& path : replays) fs::remove(path);
        for (const std::string& path : host.Values("Replay:")) fs::remove(path);
#endif
        EXPECT_EQ(host.Values("Online match ended:"), std::vector<std::string>{c.hostEnd});
        EXPECT_EQ(guest.Values("Online match ended:"), std::vector<std::string>{"the match is over"});
    }
}

// The game in this process hosts from its ONLINE page; a process joins from the command line. It does not
// announce itself, so a JOIN page tested beside it never lists it.
class MenuHost {
  public:
    explicit MenuHost(std::uint16_t port) {
        folder_.InstallBuiltContent();
        folder_.WritePreferences(folder_.Program(),
                                 "Language = en_GB\r\nGameScreen = 1\r\nResolution = 0\r\n"
                                 "Music = 0\r\nOnlinePort = " +
                                     std::to_string(port) + "\r\nLanDiscovery = 0\r\n");
        run_ = std::make_unique<harness::Run>(folder_);
    }
    // To the host page: Right to ONLINE, Enter, Enter on HOST.
    bool Host() {
        if (!run_->Start()) return false;
        run_->Frames(202);
        platform::SkipRasterising(Game().platform.video, true);
        for (int key : {core::KeyRight, core::KeyEnter, core::KeyEnter}) run_->Tap(key);
        platform::SetFrameCap(Game().platform.video, false);  // as fast as the other side's --fast
        return State() == core::OnlineHostPage && Game().online.phase == core::OnlinePhase::WaitingForPeer;
    }
    // Frames until `done` holds or `limit` has passed, noting the states seen.
    template <typename Done>
    bool FramesUntil(Done done, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (int frame = 0; std::chrono::steady_clock::now() < deadline; ++frame) {
            if (done()) return true;
            run_->Frame();
            seen_.push_back(State());
            if (frame % 8 == 0) std::this_thread::sleep_for(1ms);  // the other process's turn
        }
        return done();
    }
    bool Saw(int state) const { return std::find(seen_.begin(), seen_.end(), state) != seen_.end(); }
    core::Game& Game() { return run_->Game(); }
    void Tap(int key) { run_->Tap(key); }
    int State() { return Game().loop.screenState; }
    bool Ended() const { return run_->Ended(); }

  private:
    harness::ProgramFolder folder_;
    std::unique_ptr<harness::Run> run_;
    std::vector<int> seen_;
};

// A match hosted from the menu plays through to its result, which stays until the player chooses: the
// other's REMATCH shows there, REMATCH here plays the next match alike on both, and when the other then
// leaves the screen says so and Esc goes back to the ONLINE page, the program going on; the command
// line's side ends by itself as ever. A match whose other side is killed comes back to the ONLINE page
// with the reason.
TEST(OnlineMatch, AMatchHostedFromTheMenuEndsBackInTheMenus) {
#if defined(__SANITIZE_THREAD__)
    // Under ThreadSanitizer this in-process host runs many times slower than the joining process, and the
    // match was lost between its first two rounds: open, to be found in the plain and ASan runs' timing.
    GTEST_SKIP() << "the in-process host is too slow under ThreadSanitizer";
#endif
    ASSERT_TRUE(harness::BuiltContentAvailable());
    {
        const std::uint16_t port = TestPort();
        MenuHost host(port);
        ASSERT_TRUE(host.Host());
        Machine guest;
        guest.Start({"--join", "127.0.0.1:" + std::to_string(port), "--pilot", "cadet", "--fast",
                     "--rematches", "1"});
        core::OnlineMatch& online = host.Game().online;
        const auto atResult = [&] {
            return online.phase == core::OnlinePhase::Result && host.State() == core::MatchOverScreen;
        };
        std::vector<std::string> checksums;
        std::vector<std::string> scores;
        for (int match = 1; match <= 2; ++match) {
            ASSERT_TRUE(host.FramesUntil(atResult, 300s)) << "match " << match;
            checksums.push_back(net::ChecksumText(online.session.finalChecksum));
            const simulation::RoundWorld& world = host.Game().sim.world;
            scores.push_back(std::to_string(world.left.roundsWon) + " - " +
                             std::to_string(world.right.roundsWon));
            // The banner names the winner as after a local match (empty for a draw).
            EXPECT_EQ(platform::SpriteText(host.Game().platform.video, duel::WinnerBannerSprite),
                      duel::WinnerBannerText(host.Game().localisation, world));
            if (world.left.roundsWon != world.right.roundsWon) {
                EXPECT_NE(platform::SpriteText(host.Game().platform.video, duel::WinnerBannerSprite), "");
            }
            if (match == 2) break;
            // The guest chooses REMATCH by itself; this side's result stays until its player chooses.
            ASSERT_TRUE(host.FramesUntil([&] { return online.remoteRematch; }, 30s));
            host.FramesUntil([] { return false; }, 1s);
            EXPECT_EQ(online.phase, core::OnlinePhase::Result);
            EXPECT_EQ(core::RematchNoteOf(online), presentation::RematchNote::OtherChose);
            EXPECT_EQ(host.Game().onlineOverlay.rematchText, "The other player chose REMATCH");
            host.Tap(core::KeyRight);
            host.Tap(core::KeyEnter);
            ASSERT_TRUE(host.FramesUntil([&] { return host.State() == core::RoundPlaying; }, 30s));
            EXPECT_EQ(online.matchNumber, 2);
        }
        // The guest has had its rematch and leaves: the result says so and waits for this side's choice.
        EXPECT_EQ(guest.Wait(30s), 0);
        ASSERT_TRUE(host.FramesUntil([&] { return online.remoteLeft; }, 30s));
        host.FramesUntil([] { return false; }, 1s);
        EXPECT_EQ(online.phase, core::OnlinePhase::Result);
        EXPECT_EQ(host.Game().onlineOverlay.rematchText, "The other player left");
        host.Tap(core::KeyEscape);
        EXPECT_EQ(online.phase, core::OnlinePhase::Off);
        EXPECT_EQ(host.State(), core::OnlinePage);
        EXPECT_EQ(host.Game().onlineMenu.note, core::OnlineNote::None);
        EXPECT_FALSE(host.Ended());
        EXPECT_TRUE(host.Saw(core::RoundPlaying));
        EXPECT_TRUE(host.Saw(core::MatchOverScreen));
        EXPECT_EQ(guest.Values("Final score:"), scores);
        EXPECT_EQ(guest.Values("Final checksum:"), checksums);
        EXPECT_EQ(host.Game().sim.clock.roundRunning, 0);
    }
    {
        const std::uint16_t port = TestPort();
        MenuHost host(port);
        ASSERT_TRUE(host.Host());
        host.Tap(core::KeyRight);  // the host page's match: 5 rounds
        Machine guest;
        guest.Start({"--join", "127.0.0.1:" + std::to_string(port), "--pilot", "cadet", "--fast"});
        ASSERT_TRUE(host.FramesUntil([&] { return host.State() == core::RoundPlaying; }, 60s));
        ASSERT_EQ(guest.Values("Match settings:").size(), 1u);
        EXPECT_EQ(guest.Values("Match settings:")[0].rfind("5 rounds of 1 min", 0), 0u);
        guest.Kill();
        // 10 s without a word, on this game's clock.
        ASSERT_TRUE(
            host.FramesUntil([&] { return host.Game().online.phase == core::OnlinePhase::Off; }, 60s));
        EXPECT_EQ(host.State(), core::OnlinePage);
        EXPECT_EQ(host.Game().onlineMenu.note, core::OnlineNote::Silent);
        EXPECT_FALSE(host.Ended());
        EXPECT_EQ(host.Game().sim.clock.roundRunning, 0);
    }
}

TEST(OnlineMatch, ARecordReadsBackAndNothingElseReads) {
    net::MatchRecord record;
    record.seed = 0xfedcba9876543210ull;
    record.rounds = 5;
    record.minutes = 2;
    record.pilots = {3, 10};
    record.kinds = {0, 3};
    record.played.resize(2);
    record.played[0].inputs = {std::vector<net::PackedInput>{0, 63, 5},
                               std::vector<net::PackedInput>{1, 2, 4}};
    const std::string text = net::WriteMatchRecord(record);
    net::MatchRecord read;
    ASSERT_TRUE(net::ReadMatchRecord(text, read));
    EXPECT_EQ(net::WriteMatchRecord(read), text);
    EXPECT_EQ(read.seed, record.seed);
    EXPECT_EQ(read.played[0].inputs[1], record.played[0].inputs[1]);
    EXPECT_TRUE(read.played[1].inputs[0].empty());
    auto replaced = [&text](const std::string& from, const std::string& to) {
        std::string changed = text;
        changed.replace(changed.find(from), from.size(), to);
        return changed;
    };
    for (const std::string& bad :
         {replaced("rounds 5", "rounds 4"), replaced("minutes 2", "minutes 0"),
          replaced("pilots 3 10", "pilots 3 11"), replaced("kinds 0 3", "kinds 0 9"),
          replaced("003f05", "003f40"), replaced("003f05", "003f0"), replaced("frames 3", "frames 99999"),
          replaced("Skirmora", "Skirmore"), text + "frames 0\n\n\nframes 0\n\n\nframes 0\n\n\nframes 0\n\n\n",
          text + "junk"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(net::ReadMatchRecord(bad, read));
    }
}

TEST(OnlineMatch, AnotherDataPackIsRefusedOnBothSides) {
    ASSERT_TRUE(harness::BuiltContentAvailable());
    Machine host;
    Machine guest;
    ASSERT_TRUE(guest.Folder().RewriteDataPack({}, {{"extra.txt", "another pack"}}));
    const std::string port = std::to_string(TestPort());
    host.Start({"--host", port, "--fast"});
    ASSERT_TRUE(host.WaitForLine("Hosting:", 30s));
    guest.Start({"--join", "127.0.0.1:" + port});
    EXPECT_EQ(guest.Wait(60s), 3);
    EXPECT_EQ(host.Wait(30s), 3);
    ASSERT_EQ(guest.Values("Online match ended:").size(), 1u);
    EXPECT_EQ(
        guest.Values("Online match ended:")[0].rfind("refused by the host: data pack differs: host ", 0), 0u);
    ASSERT_EQ(host.Values("Online match ended:").size(), 1u);
    EXPECT_EQ(host.Values("Online match ended:")[0].rfind("refused the joining player: data pack differs", 0),
              0u);
}

TEST(OnlineMatch, AHostThatVanishesEndsTheMatchOnTheOtherSide) {
    ASSERT_TRUE(harness::BuiltContentAvailable());
    Machine host;
    Machine guest;
    const std::string port = std::to_string(TestPort());
    // At 60 frames a second, so the match is still on when the host goes.
    host.Start({"--host", port, "--pilot", "ace"});
    ASSERT_TRUE(host.WaitForLine("Hosting:", 30s));
    guest.Start({"--join", "127.0.0.1:" + port, "--pilot", "ace"});
    ASSERT_TRUE(guest.WaitForLine("Other pilot:", 30s));
    std::this_thread::sleep_for(500ms);
    host.Kill();
    const auto killed = std::chrono::steady_clock::now();
    EXPECT_EQ(guest.Wait(30s), 4);
    EXPECT_LT(std::chrono::steady_clock::now() - killed, 12s);
    const std::vector<std::string> log = guest.Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "Online: waiting for the other player"), log.end());
    EXPECT_EQ(guest.Values("Online match ended:"),
              std::vector<std::string>{"no answer from the other player for 10 s"});
    ASSERT_EQ(guest.Values("Score so far:").size(), 1u);
    EXPECT_EQ(
        guest.Values("Score so far:")[0].rfind("rounds won 0 - 0 after 0 of 3 rounds; round 1 stood at ", 0),
        0u);
}

TEST(OnlineMatch, APlayerWhoClosesTheProgramTellsTheOther) {
#ifdef _WIN32
    GTEST_SKIP() << "nothing can ask the program to quit under Wine without a window or a console";
#endif
    ASSERT_TRUE(harness::BuiltContentAvailable());
    Machine host;
    Machine guest;
    const std::string port = std::to_string(TestPort());
    host.Start({"--host", port, "--pilot", "veteran"});
    ASSERT_TRUE(host.WaitForLine("Hosting:", 30s));
    guest.Start({"--join", "127.0.0.1:" + port});
    ASSERT_TRUE(host.WaitForLine("Other pilot:", 30s));
    // SDL takes SIGTERM as the window's close request, as a desktop's logout sends it.
    std::this_thread::sleep_for(500ms);
    guest.Terminate();
    const auto closed = std::chrono::steady_clock::now();
    EXPECT_EQ(guest.Wait(30s), 0);
    EXPECT_EQ(host.Wait(30s), 4);
    EXPECT_LT(std::chrono::steady_clock::now() - closed, 5s);
    EXPECT_EQ(guest.Values("Online match ended:"), std::vector<std::string>{"this player quit"});
    EXPECT_EQ(host.Values("Online match ended:"), std::vector<std::string>{"the other player quit"});
    // Both logs tell the score of the match cut short.
    for (Machine* machine : {&host, &guest}) {
        ASSERT_EQ(machine->Values("Score so far:").size(), 1u);
        EXPECT_EQ(machine->Values("Score so far:")[0].rfind(
                      "rounds won 0 - 0 after 0 of 3 rounds; round 1 stood at ", 0),
                  0u);
    }
}

// The number after "at frame " in a log value.
std::int64_t FrameIn(const std::string& value) {
    const std::size_t at = value.rfind("at frame ");
    return at == std::string::npos ? -1 : std::stoll(value.substr(at + 9));
}

// Either player's Esc pauses both machines and the pause screen names the side that paused; Esc again
// goes on on both. This test's own program is one side, its keys scripted and its frames paced at the
// other's 60 a second; a real process is the other side: first the host, then the joining player.
TEST(OnlineMatch, APauseByEitherPlayerPausesBoth) {
    ASSERT_TRUE(harness::BuiltContentAvailable());
    for (const bool hereHosts : {true, false}) {
        SCOPED_TRACE(hereHosts ? "this side hosts" : "this side joins");
        Machine other;
        harness::ProgramFolder folder;
        folder.InstallBuiltContent();
        folder.WritePreferences(folder.Program(),
                                "Language = en_GB\r\nGameScreen = 1\r\nResolution = 0\r\nMusic = 0\r\n");
        harness::Run here(folder);
        const std::string port = std::to_string(TestPort());
        if (hereHosts) {
            ASSERT_TRUE(here.Start({"--host", port, "--pilot", "ace"}));
            other.Start({"--join", "127.0.0.1:" + port, "--pilot", "ace"});
        } else {
            other.Start({"--host", port, "--pilot", "ace"});
            ASSERT_TRUE(other.WaitForLine("Hosting:", 30s));
            ASSERT_TRUE(here.Start({"--join", "127.0.0.1:" + port, "--pilot", "ace"}));
        }
        core::Game& game = here.Game();
        const auto frames = [&here](int count) {
            for (int i = 0; i < count; ++i) {
                here.Frame();
                std::this_thread::sleep_for(16ms);
            }
        };
        // The other's log line of the shared pause that starts with `text`, waited for frame by frame.
        const auto otherLogs = [&](const std::string& text) {
            for (int i = 0; i < 300; ++i) {
                for (const std::string& value : other.Values("Online:")) {
                    if (value.rfind(text, 0) == 0) return value;
                }
                frames(1);
            }
            return std::string();
        };
        for (int i = 0; i < 1200 && game.online.phase != core::OnlinePhase::Playing; ++i) frames(1);
        ASSERT_EQ(game.online.phase, core::OnlinePhase::Playing);
        frames(60);
        const std::string side = hereHosts ? "the left pilot" : "the right pilot";

        here.Tap(core::KeyEscape);
        frames(1);
        EXPECT_EQ(game.loop.screenState, core::RoundPaused);
        EXPECT_EQ(game.online.pausedBy, game.online.localSide);
        const auto& draws = here.LastFrameDraws();
        EXPECT_TRUE(std::any_of(draws.begin(), draws.end(), [](const platform::DrawRecord& d) {
            return d.sprite == duel::PausedBySprite;
        }));
        const std::string paused = otherLogs("paused by ");
        ASSERT_EQ(paused.rfind("paused by " + side + " at frame ", 0), 0u) << paused;
        const std::int64_t pausedHere = game.online.session.frame;
        frames(60);
        EXPECT_EQ(game.online.session.frame, pausedHere);

        here.Tap(core::KeyEscape);
        EXPECT_EQ(game.loop.screenState, core::RoundPlaying);
        EXPECT_EQ(game.online.pausedBy, -1);
        const std::string resumed = otherLogs("going on, ");
        ASSERT_EQ(resumed.rfind("going on, resumed by " + side + " at frame ", 0), 0u) << resumed;
        // The other stepped no frame between the pause and its end.
        EXPECT_EQ(FrameIn(resumed), FrameIn(paused));
        frames(30);
        EXPECT_GT(game.online.session.frame, pausedHere + 10);
        EXPECT_EQ(game.online.session.desync.found, false);
    }
}

TEST(OnlineMatch, TheCommandLinesOnlineOptions) {
    struct Case {
        std::vector<std::string> parameters;
        const char* error;  // empty when the options are good
    };
    const Case cases[] = {
        {{}, ""},
        {{"--host"}, ""},
        {{"--host", "9000", "--rounds", "9", "--minutes", "4", "--pilot", "ace"}, ""},
        {{"--join", "10.0.0.2:9000", "--pilot", "veteran", "--input-delay", "0"}, ""},
        {{"--host", "0"}, "--host: the port must be from 1 to 65535"},
        {{"--host", "70000"}, "--host: the port must be from 1 to 65535"},
        {{"--join"}, "--join needs a value"},
        {{"--join", "10.0.0.2:x"}, "--join: \"10.0.0.2:x\" is not ADDRESS or ADDRESS:PORT"},
        {{"--host", "--join", "a"}, "--host and --join cannot both be given"},
        {{"--host", "--rounds", "4"}, "--rounds: the match has 3, 5, 7 or 9 rounds"},
        {{"--host", "--minutes", "5"}, "--minutes: a round lasts 1 to 4 minutes"},
        {{"--join", "a", "--rounds", "3"}, "--rounds and --minutes are the host's choice (with --host)"},
        {{"--host", "--pilot", "pilot"}, "--pilot: \"pilot\" is not a pilot of this game"},
        {{"--pilot", "ace"}, "--pilot and --fast go with --host or --join"},
        {{"--host", "--input-delay", "5"}, "--input-delay: 0 to 4 frames"},
        {{"--join", "a", "--rematches", "99"}, ""},
        {{"--host", "--rematches", "100"}, "--rematches: 0 to 99 matches"},
        {{"--host", "--rematches", "-1"}, "--rematches: 0 to 99 matches"},
        {{"--rematches", "1"}, "--rematches goes with --host or --join"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters.empty() ? std::string("none") : c.parameters[0] + " " + c.error);
        core::OnlineRequest request;
        std::vector<std::string> unknown;
        std::string error;
        EXPECT_EQ(core::ReadOnlineOptions(c.parameters, 0, request, unknown, error),
                  std::string(c.error).empty());
        EXPECT_EQ(error, c.error);
    }
    core::OnlineRequest request;
    std::vector<std::string> unknown;
    std::string error;
    ASSERT_TRUE(core::ReadOnlineOptions({"/LOG", "--host", "9000", "--what", "--rounds", "5"}, 1, request,
                                        unknown, error));
    EXPECT_TRUE(request.active);
    EXPECT_TRUE(request.hosting);
    EXPECT_EQ(request.port, 9000);
    EXPECT_EQ(request.rounds, 5);
    EXPECT_EQ(unknown, std::vector<std::string>{"--what"});
    ASSERT_TRUE(core::ReadOnlineOptions({"--join", "host.example"}, 0, request = {}, unknown, error));
    EXPECT_EQ(request.address, "host.example");
    EXPECT_EQ(request.port, 7777);
    EXPECT_FALSE(request.hosting);
}

}  // namespace
