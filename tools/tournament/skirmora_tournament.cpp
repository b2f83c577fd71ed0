// skirmora-tournament: plays headless rounds between any two opponents in every arena and prints, per
// arena, the rounds each won, their hits and the draws; --standard plays the table the pilots are tuned
// by and checks it against their goals.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/game.h"
#include "core/startup.h"
#include "round_runner.h"

namespace {

namespace fs = std::filesystem;
using tournament::Opponent;

constexpr std::string_view Usage =
    "usage: skirmora-tournament [--standard | --left KIND --right KIND] [--rounds N] [--seed S]\n"
    "                           [--minutes M] [--arenas LIST] [--fixed-sides] [--game FOLDER]\n"
    "  KIND: cadet, veteran, ace, idle or sweeper; LIST: arena numbers such as 1,5,9 (default: all nine)\n"
    "  --rounds: rounds per arena (default 20); --minutes: round length, 1 to 4 (default 1)\n"
    "  --fixed-sides: the first named always on the left (else the sides swap every round)\n"
    "  --game: the folder with Skirmora.data and Skirmora.languages (default: ../game beside the tool)\n";

struct Options {
    bool standard = false;
    bool fixedSides = false;
    std::optional<Opponent> a;
    std::optional<Opponent> b;
    int rounds = 20;
    std::uint64_t seed = 1;
    int minutes = 1;
    std::vector<int> arenas{1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::string gameFolder;
};

struct Tally {
    int aWon = 0;
    int bWon = 0;
    int draws = 0;
    long aHits = 0;
    long bHits = 0;
    void Add(const Tally& other) {
        aWon += other.aWon;
        bWon += other.bWon;
        draws += other.draws;
        aHits += other.aHits;
        bHits += other.bHits;
    }
    double AShare() const { return aWon + bWon == 0 ? 0.0 : 100.0 * aWon / (aWon + bWon); }
};

struct PairingResult {
    Opponent a;
    Opponent b;
    Tally all;
    bool aScoredEveryRound = true;  // a hit by A in every round
};

bool ParseInt(std::string_view text, long long& value) {
    char* end = nullptr;
    const std::string copy(text);
    value = std::strtoll(copy.c_str(), &end, 10);
    return !copy.empty() && end != nullptr && *end == '\0';
}

bool ParseArguments(int argc, char** argv, Options& options, std::string& problem) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto next = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        long long number = 0;
        if (arg == "--standard") {
            options.standard = true;
        } else if (arg == "--fixed-sides") {
            options.fixedSides = true;
        } else if (arg == "--left" || arg == "--right") {
            const auto value = next();
            const auto opponent = value ? tournament::OpponentNamed(*value) : std::nullopt;
            if (!opponent) {
                problem = "unknown opponent for " + std::string(arg);
                return false;
            }
            (arg == "--left" ? options.a : options.b) = opponent;
        } else if (arg == "--rounds") {
            const auto value = next();
            if (!value || !ParseInt(*value, number) || number < 1 || number > 100000) {
                problem = "--rounds needs a number from 1 to 100000";
                return false;
            }
            options.rounds = static_cast<int>(number);
        } else if (arg == "--seed") {
            const auto value = next();
            if (!value || !ParseInt(*value, number) || number < 0) {
                problem = "--seed needs a number";
                return false;
            }
            options.seed = static_cast<std::uint64_t>(number);
        } else if (arg == "--minutes") {
            const auto value = next();
            if (!value || !ParseInt(*value, number) || number < 1 || number > 4) {
                problem = "--minutes needs a number from 1 to 4";
                return false;
            }
            options.minutes = static_cast<int>(number);
        } else if (arg == "--arenas") {
            const auto value = next();
            options.arenas.clear();
            std::string list = value ? std::string(*value) : std::string();
            std::size_t start = 0;
            while (start <= list.size() && !list.empty()) {
                const std::size_t comma = std::min(list.find(',', start), list.size());
                if (!ParseInt(std::string_view(list).substr(start, comma - start), number) || number < 1 ||
                    number > 9) {
                    problem = "--arenas needs arena numbers from 1 to 9, separated by commas";
                    return false;
                }
                options.arenas.push_back(static_cast<int>(number));
                start = comma + 1;
            }
            if (options.arenas.empty()) {
                problem = "--arenas needs at least one arena";
                return false;
            }
        } else if (arg == "--game") {
            const auto value = next();
            if (!value) {
                problem = "--game needs a folder";
                return false;
            }
            options.gameFolder = std::string(*value);
        } else {
            problem = "unknown argument " + std::string(arg);
            return false;
        }
    }
    if (!options.standard && (!options.a || !options.b)) {
        problem = "name both opponents (--left and --right) or ask for --standard";
        return false;
    }
    return true;
}

// A private program folder: links to the game's data and languages, and preferences for a silent
// 1920 × 1080 window, so nothing of the player's own files is read or written.
class Workshop {
  public:
    bool Make(const std::string& gameFolder, std::string& problem) {
        char pattern[] = "/tmp/skirmora-tournament-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            problem = "cannot make a temporary folder";
            return false;
        }
        root_ = pattern;
        std::error_code error;
        fs::create_directories(root_ / "game", error);
        fs::create_directories(root_ / "home", error);
        for (const char* name : {"Skirmora.data", "Skirmora.languages"}) {
            const fs::path target = fs::absolute(fs::path(gameFolder) / name, error);
            if (!fs::exists(target)) {
                problem = "no " + target.string() + " (build the game, or name its folder with --game)";
                return false;
            }
            fs::create_symlink(target, root_ / "game" / name, error);
            if (error) {
                problem = "cannot link " + target.string();
                return false;
            }
        }
        std::ofstream prefs(root_ / "game/Skirmora.prefs", std::ios::binary);
        prefs << "\xEF\xBB\xBF\r\n[Settings]\r\nLanguage = en_GB\r\nMusic = 0\r\nSoundfx = 0\r\nGameScreen = "
                 "1\r\n"
                 "Resolution = 4\r\n";
        return static_cast<bool>(prefs);
    }
    ~Workshop() {
        std::error_code error;
        if (!root_.empty()) fs::remove_all(root_, error);
    }
    std::string Program() const { return (root_ / "game").string() + "/"; }
    std::string Home() const { return (root_ / "home").string() + "/"; }

  private:
    fs::path root_;
};

PairingResult PlayPairing(const platform::Video& video, const presentation::LayoutMetrics& layout,
                          const Options& options, Opponent a, Opponent b) {
    PairingResult result{a, b, {}, true};
    const bool alternate = a != b && !options.fixedSides;
    const int W = layout.ScreenWidth;
    const int H = layout.ScreenHeight;
    std::printf("\n%s vs %s: %d rounds per arena, %d-minute rounds at %dx%d, seed %llu, %s\n",
                std::string(NameOf(a)).c_str(), std::string(NameOf(b)).c_str(), options.rounds,
                options.minutes, W, H, static_cast<unsigned long long>(options.seed),
                alternate ? "sides swapped every round" : "first named on the left");
    const std::string an = std::string(NameOf(a)) + (a == b ? " left" : "");
    const std::string bn = std::string(NameOf(b)) + (a == b ? " right" : "");
    std::printf("%5s %12s %12s %6s %12s %12s\n", "arena", (an + " won").c_str(), (bn + " won").c_str(),
                "draws", (an + " hits").c_str(), (bn + " hits").c_str());
    for (int arena : options.arenas) {
        Tally tally;
        for (int round = 0; round < options.rounds; ++round) {
            tournament::RoundSetup setup;
            const bool aLeft = !alternate || round % 2 == 0;
            setup.left = aLeft ? a : b;
            setup.right = aLeft ? b : a;
            setup.arena = arena;
            setup.durationMs = options.minutes * 60000LL;
            setup.leftPilot = setup.rightPilot = round % 10 + 1;
            // The same round of the same arena gets the same seed in every pairing and every table.
            setup.seed = options.seed * 1000003ULL + static_cast<std::uint64_t>(arena * 1000 + round);
            const tournament::RoundOutcome outcome = tournament::PlayRound(video, layout, setup);
            const int aHits = aLeft ? outcome.leftHits : outcome.rightHits;
            const int bHits = aLeft ? outcome.rightHits : outcome.leftHits;
            tally.aHits += aHits;
            tally.bHits += bHits;
            if (aHits > bHits) {
                ++tally.aWon;
            } else if (bHits > aHits) {
                ++tally.bWon;
            } else {
                ++tally.draws;
            }
            if (aHits == 0) result.aScoredEveryRound = false;
        }
        std::printf("%5d %12d %12d %6d %12ld %12ld\n", arena, tally.aWon, tally.bWon, tally.draws,
                    tally.aHits, tally.bHits);
        result.all.Add(tally);
    }
    const Tally& t = result.all;
    std::printf("%5s %12d %12d %6d %12ld %12ld\n", "all", t.aWon, t.bWon, t.draws, t.aHits, t.bHits);
    std::printf("%s won %.1f %% of the decided rounds%s\n", an.c_str(), t.AShare(),
                result.aScoredEveryRound ? (", and scored in every round") : "");
    std::fflush(stdout);
    return result;
}

struct Goal {
    Opponent a;
    Opponent b;
    const char* what;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string problem;
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << Usage;
        return 0;
    }
    if (!ParseArguments(argc, argv, options, problem)) {
        std::cerr << "skirmora-tournament: " << problem << "\n" << Usage;
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    auto game = std::make_unique<core::Game>();
    platform::System& system = game->platform.system;
    if (options.gameFolder.empty()) {
        options.gameFolder = platform::ProgramFolder(system) + "../game";
    }
    Workshop workshop;
    if (!workshop.Make(options.gameFolder, problem)) {
        std::cerr << "skirmora-tournament: " << problem << "\n";
        return 1;
    }
    system.programFolderOverride = workshop.Program();
    system.homeFolderOverride = workshop.Home();
    system.applicationDataFolderOverride = workshop.Home();
    system.recordMessageBoxes = true;
    platform::UseScriptedClock(system, 1000);
    const char* const programArgv[] = {"skirmora-tournament"};
    if (!core::Startup(*game, 1, programArgv)) {
        for (const auto& box : system.messageBoxes) std::cerr << box.title << ": " << box.text << "\n";
        std::cerr << "skirmora-tournament: the game did not start\n";
        return 1;
    }
    platform::SetFrameCap(game->platform.video, false);
    platform::RecordFrames(game->platform.video, false);

    const auto began = std::chrono::steady_clock::now();
    std::int64_t rounds = 0;
    if (!options.standard) {
        PlayPairing(game->platform.video, game->display.layout, options, *options.a, *options.b);
        rounds = static_cast<std::int64_t>(options.rounds) * static_cast<std::int64_t>(options.arenas.size());
    } else {
        const struct {
            Opponent a;
            Opponent b;
        } pairings[] = {{Opponent::Cadet, Opponent::Idle},    {Opponent::Veteran, Opponent::Idle},
                        {Opponent::Ace, Opponent::Idle},      {Opponent::Ace, Opponent::Sweeper},
                        {Opponent::Veteran, Opponent::Cadet}, {Opponent::Ace, Opponent::Veteran},
                        {Opponent::Ace, Opponent::Cadet},     {Opponent::Ace, Opponent::Ace}};
        std::vector<PairingResult> results;
        for (const auto& pairing : pairings) {
            results.push_back(
                PlayPairing(game->platform.video, game->display.layout, options, pairing.a, pairing.b));
            rounds +=
                static_cast<std::int64_t>(options.rounds) * static_cast<std::int64_t>(options.arenas.size());
        }
        std::printf("\ngoals\n");
        bool met = true;
        const auto report = [&](bool ok, const std::string& text) {
            std::printf("  %s  %s\n", ok ? "met " : "MISS", text.c_str());
            met = met && ok;
        };
        for (int i = 0; i < 3; ++i) {
            report(results[static_cast<std::size_t>(i)].aScoredEveryRound,
                   std::string(NameOf(results[static_cast<std::size_t>(i)].a)) +
                       " scores in every round against idle");
        }
        const auto share = [&](int i) { return results[static_cast<std::size_t>(i)].all.AShare(); };
        char line[160];
        std::snprintf(line, sizeof line, "ace beats sweeper in %.1f %% of decided rounds (at least 80)",
                      share(3));
        report(share(3) >= 80.0, line);
        std::snprintf(line, sizeof line, "veteran beats cadet in %.1f %% (at least 65)", share(4));
        report(share(4) >= 65.0, line);
        std::snprintf(line, sizeof line, "ace beats veteran in %.1f %% (at least 65)", share(5));
        report(share(5) >= 65.0, line);
        std::snprintf(line, sizeof line, "ace beats cadet in %.1f %% (at least 90)", share(6));
        report(share(6) >= 90.0, line);
        std::snprintf(line, sizeof line, "ace on the left wins %.1f %% against ace on the right (40 to 60)",
                      share(7));
        report(share(7) >= 40.0 && share(7) <= 60.0, line);
        std::printf("%s\n", met ? "every goal met" : "some goals missed");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("\n%lld rounds in %.1f s: %.0f x real time\n", static_cast<long long>(rounds), seconds,
                seconds > 0 ? rounds * options.minutes * 60.0 / seconds : 0.0);
    core::Shutdown(*game);
    return 0;
}
