// skirmora-tournament: plays headless rounds between any two opponents in every arena and prints, per
// arena, the rounds each won, their hits and the draws; --standard plays the table the pilots are tuned
// by, at three screen sizes, and judges each of their goals on its own figure.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/game.h"
#include "core/startup.h"
#include "duel/round_geometry.h"
#include "goals.h"
#include "round_runner.h"

namespace {

namespace fs = std::filesystem;
using tournament::Opponent;
using tournament::PairingResult;
using tournament::Tally;

// Goes to standard output for --help and to standard error after a bad argument. The defaults it
// names are set in Options, PlayTable and main, so a change there has to be repeated here.
constexpr std::string_view Usage =
    "usage: skirmora-tournament [--standard | --left KIND --right KIND] [--rounds N] [--seed S]\n"
    "                           [--minutes M] [--arenas LIST] [--fixed-sides] [--size WxH] [--jobs J]\n"
    "                           [--game FOLDER]\n"
    "  KIND: rookie, cadet, veteran, ace, idle, sweeper, wanderer or tracker\n"
    "  LIST: arena numbers such as 1,5,9 (default: all nine)\n"
    "  --rounds: rounds per arena (default 20); --minutes: round length, 1 to 4 (default 1)\n"
    "  --fixed-sides: the first named always on the left (else the sides swap every round)\n"
    "  --size: the screen the rounds are laid out for, such as 1024x576 (default 1920x1080; --standard\n"
    "          plays 1024x576, 1920x1080 and 3840x2160 unless a size is named)\n"
    "  --jobs: rounds played at once, on that many threads (default: every processor)\n"
    "  --game: the folder with Skirmora.data and Skirmora.languages (default: ../game beside the tool)\n";

struct ScreenSize {
    int width;
    int height;
};

struct Options {
    bool standard = false;
    bool fixedSides = false;
    std::optional<Opponent> a;
    std::optional<Opponent> b;
    int rounds = 20;
    std::uint64_t seed = 1;
    int minutes = 1;
    // 0 leaves the number of threads to PlayTable, which then takes one per processor; --jobs
    // itself accepts no 0.
    int jobs = 0;
    std::vector<int> arenas{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Stays empty unless --size is given; main then puts in one size, or three for --standard.
    std::vector<ScreenSize> sizes;
    std::string gameFolder;
};

// Accepts the text only if strtoll uses up all of it, so "20" passes while "20x" and an empty text
// fail. The copy is needed because a string_view need not end in a zero byte. A number too large
// for long long comes back clamped, which the upper bounds checked by the callers then refuse.
bool ParseInt(std::string_view text, long long& value) {
    char* end = nullptr;
    const std::string copy(text);
    value = std::strtoll(copy.c_str(), &end, 10);
    return !copy.empty() && end != nullptr && *end == '\0';
}

// "WxH" with both between 320 and 7680.
bool ParseSize(std::string_view text, ScreenSize& size) {
    // Splits at the first x; a second one stays in the height's text, where ParseInt refuses it,
    // as in 1024x576x2.
    const std::size_t x = text.find('x');
    long long w = 0, h = 0;
    if (x == std::string_view::npos || !ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h))
        return false;
    // The height has a range of its own, 240 to 4320.
    if (w < 320 || w > 7680 || h < 240 || h > 4320) return false;
    size = {static_cast<int>(w), static_cast<int>(h)};
    return true;
}

// Reads the arguments from left to right and stops at the first bad one, returning false with the
// reason in `problem`; `options` may be partly filled by then. A repeated option replaces its
// earlier value, except --size, which adds one more screen size to play.
bool ParseArguments(int argc, char** argv, Options& options, std::string& problem) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Hands out the argument after the current one and moves `i` past it, so the loop does not
        // take the value for an option. At the end of the line it gives nothing and leaves `i`
        // alone. Call it once per option.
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
            // A missing value and an unknown name both end up as an empty optional and share one
            // message.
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
            // The default of all nine arenas has to go first, or the named ones would be added to
            // it.
            options.arenas.clear();
            std::string list = value ? std::string(*value) : std::string();
            std::size_t start = 0;
            // Takes one piece up to the next comma or the end. For "1,5" the pieces start at 0 and
            // 2, and then start becomes 4, past the size of 3, which ends the loop. The test is <=
            // so that a trailing comma leaves one last empty piece, which ParseInt refuses: "1,"
            // fails.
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
            // Reached with nothing in the list when the value is missing or empty, as the loop is
            // skipped then.
            if (options.arenas.empty()) {
                problem = "--arenas needs at least one arena";
                return false;
            }
        } else if (arg == "--size") {
            const auto value = next();
            ScreenSize size{};
            if (!value || !ParseSize(*value, size)) {
                problem = "--size needs a screen size such as 1920x1080";
                return false;
            }
            options.sizes.push_back(size);
        } else if (arg == "--jobs") {
            const auto value = next();
            if (!value || !ParseInt(*value, number) || number < 1 || number > 256) {
                problem = "--jobs needs a number from 1 to 256";
                return false;
            }
            options.jobs = static_cast<int>(number);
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
    // With --standard the opponents come from StandardPairings, so --left and --right are not
    // required and have no effect.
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
        // mkdtemp creates the folder and writes its unique name over the X's in `pattern`, which
        // is why that is a writable array and not a pointer to a literal.
        if (mkdtemp(pattern) == nullptr) {
            problem = "cannot make a temporary folder";
            return false;
        }
        // Set as soon as the folder exists, so that the destructor removes it even if a later step
        // here fails.
        root_ = pattern;
        std::error_code error;
        fs::create_directories(root_ / "game", error);
        fs::create_directories(root_ / "home", error);
        for (const char* name : {"Skirmora.data", "Skirmora.languages"}) {
            // The link needs an absolute target: a relative one would be looked up from the
            // temporary folder holding the link, not from the folder the tool was run in.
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
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor. remove_all deletes the links themselves and does not follow them, so the
        // game's data stays in place.
        std::error_code error;
        if (!root_.empty()) fs::remove_all(root_, error);
    }
    std::string Program() const { return (root_ / "game").string() + "/"; }
    std::string Home() const { return (root_ / "home").string() + "/"; }

  private:
    fs::path root_;
};

// One round of the table: who plays whom, where, and its outcome once played.
struct Job {
    // The index into the pairings given to PlayTable, by which the outcomes are gathered again
    // after play.
    std::size_t pairing;
    int arena;
    int round;
    tournament::RoundSetup setup;
    // Whether A flew on the left in this round; needed to turn left and right hits back into A's
    // and B's.
    bool aLeft;
    tournament::RoundOutcome outcome;
};

struct Pairing {
    Opponent a;
    Opponent b;
};

// The table of `pairings` at one screen size, played on `jobs` threads; each pairing's figures are printed
// in the order named, whatever order the rounds finish in.
std::vector<PairingResult> PlayTable(const platform::Video& video, const Options& options, ScreenSize size,
                                     const std::vector<Pairing>& pairings) {
    const presentation::LayoutMetrics layout = presentation::ComputeLayout(size.width, size.height);
    // Both sides fly pilot n in the rounds n - 1, n + 9, ...: one geometry per pilot, made before any
    // thread starts, as the sprites are read through the platform.
    std::vector<simulation::RoundGeometry> geometries;
    // Pilot n lands at index n - 1, which is how the workers look it up.
    for (int pilot = 1; pilot <= 10; ++pilot) {
        simulation::RoundWorld world;
        world.left.pilot = world.right.pilot = static_cast<std::uint8_t>(pilot);
        geometries.push_back(duel::MakeRoundGeometry(video, layout, world));
    }
    std::vector<Job> jobs;
    for (std::size_t p = 0; p < pairings.size(); ++p) {
        const Pairing pairing = pairings[p];
        // Two of one level keep their sides, as swapping equals would change nothing but blur
        // which side won; JudgeGoals reads their A as the left side.
        const bool alternate = pairing.a != pairing.b && !options.fixedSides;
        for (int arena : options.arenas) {
            for (int round = 0; round < options.rounds; ++round) {
                // With swapping, A is on the left in the even rounds and on the right in the odd
                // ones, so an odd --rounds gives A one more round on the left in each arena.
                Job job{p, arena, round, {}, !alternate || round % 2 == 0, {}};
                job.setup.left = job.aLeft ? pairing.a : pairing.b;
                job.setup.right = job.aLeft ? pairing.b : pairing.a;
                job.setup.arena = arena;
                job.setup.durationMs = options.minutes * 60000LL;
                // Rounds 0 to 9 fly pilots 1 to 10, and round 10 starts again at 1. Both sides
                // must share the pilot, since the geometries were made for equal pairs only.
                job.setup.leftPilot = job.setup.rightPilot = round % 10 + 1;
                // The same round of the same arena gets the same seed in every pairing and every table.
                job.setup.seed = options.seed * 1000003ULL + static_cast<std::uint64_t>(arena * 1000 + round);
                jobs.push_back(job);
            }
        }
    }
    // Each worker claims the next unplayed index with an atomic increment, so no job is played
    // twice and no lock is needed. A worker writes only to the outcome of the job it claimed, and
    // `jobs` must not grow while the threads run, since that could move its elements.
    std::atomic<std::size_t> next{0};
    const auto work = [&]() {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            Job& job = jobs[i];
            job.outcome = tournament::PlayRound(geometries[static_cast<std::size_t>(job.setup.leftPilot - 1)],
                                                job.setup);
        }
    };
    // hardware_concurrency may return 0 when the number is unknown; max turns that into one
    // thread.
    const int threads =
        options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too: --jobs 4 starts three threads, and
    // --jobs 1 starts none.
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // The outcomes may be read only after every thread is joined.
    for (std::thread& thread : pool) thread.join();

    std::vector<PairingResult> results;
    for (std::size_t p = 0; p < pairings.size(); ++p) {
        PairingResult result;
        result.a = pairings[p].a;
        result.b = pairings[p].b;
        for (int arena : options.arenas) {
            Tally tally;
            // Picks this pairing's rounds in this arena out of the whole list. The sums do not
            // depend on the order of play, so the figures are the same for any number of threads.
            for (const Job& job : jobs) {
                if (job.pairing != p || job.arena != arena) continue;
                // Undoes the swap: if A flew on the right and the round ended 2:5, A is given 5
                // hits and B 2.
                const int aHits = job.aLeft ? job.outcome.leftHits : job.outcome.rightHits;
                const int bHits = job.aLeft ? job.outcome.rightHits : job.outcome.leftHits;
                tally.Count(aHits, bHits);
            }
            result.arenas.push_back({arena, tally});
            result.all.Add(tally);
        }
        results.push_back(result);
    }
    return results;
}

// Prints one line per arena, then the sum of them all and A's share. Between two of one level the
// names would be alike, so the columns are told apart as left and right.
void PrintPairing(const Options& options, ScreenSize size, const PairingResult& result) {
    const Opponent a = result.a;
    const Opponent b = result.b;
    // Has to stay the same condition as in PlayTable, or the heading would misstate how the sides
    // were dealt.
    const bool alternate = a != b && !options.fixedSides;
    std::printf("\n%s vs %s: %d rounds per arena, %d-minute rounds at %dx%d, seed %llu, %s\n",
                std::string(NameOf(a)).c_str(), std::string(NameOf(b)).c_str(), options.rounds,
                options.minutes, size.width, size.height, static_cast<unsigned long long>(options.seed),
                alternate ? "sides swapped every round" : "first named on the left");
    const std::string an = std::string(NameOf(a)) + (a == b ? " left" : "");
    const std::string bn = std::string(NameOf(b)) + (a == b ? " right" : "");
    std::printf("%5s %14s %14s %6s %5s %14s %14s\n", "arena", (an + " won").c_str(), (bn + " won").c_str(),
                "draws", "0:0", (an + " hits").c_str(), (bn + " hits").c_str());
    for (const auto& [arena, t] : result.arenas) {
        std::printf("%5d %14d %14d %6d %5d %14ld %14ld\n", arena, t.aWon, t.bWon, t.draws, t.scoreless,
                    t.aHits, t.bHits);
    }
    const Tally& t = result.all;
    std::printf("%5s %14d %14d %6d %5d %14ld %14ld\n", "all", t.aWon, t.bWon, t.draws, t.scoreless, t.aHits,
                t.bHits);
    std::printf("%s won %.1f %% of the decided rounds\n", an.c_str(), t.AShare());
    // Brings the figures out at once even into a pipe or file, before the table of the next screen
    // size is played.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string problem;
    // Recognised only as the sole argument; beside others ParseArguments reports it as unknown.
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << Usage;
        return 0;
    }
    if (!ParseArguments(argc, argv, options, problem)) {
        std::cerr << "skirmora-tournament: " << problem << "\n" << Usage;
        return 2;
    }
    // Filled in only after parsing, because --standard may come anywhere among the arguments and
    // decides which default applies.
    if (options.sizes.empty()) {
        if (options.standard) {
            options.sizes = {{1024, 576}, {1920, 1080}, {3840, 2160}};
        } else {
            options.sizes = {{1920, 1080}};
        }
    }
    // SDL's dummy drivers need neither a display nor a sound device. The final 1 overrides
    // whatever the environment already names, and both must be set before SDL starts up.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    auto game = std::make_unique<core::Game>();
    platform::System& system = game->platform.system;
    if (options.gameFolder.empty()) {
        options.gameFolder = platform::ProgramFolder(system) + "../game";
    }
    // Lives until main returns, so on a normal run the folder is removed only after Shutdown.
    Workshop workshop;
    if (!workshop.Make(options.gameFolder, problem)) {
        std::cerr << "skirmora-tournament: " << problem << "\n";
        return 1;
    }
    // The folders, the recording of message boxes and the clock are all set before Startup, so
    // that it already runs with them.
    system.programFolderOverride = workshop.Program();
    system.homeFolderOverride = workshop.Home();
    system.applicationDataFolderOverride = workshop.Home();
    system.recordMessageBoxes = true;
    platform::UseScriptedClock(system, 1000);
    const char* const programArgv[] = {"skirmora-tournament"};
    if (!core::Startup(*game, 1, programArgv)) {
        // The recorded boxes carry the reason for a failed start, which is printed here in place
        // of a dialog.
        for (const auto& box : system.messageBoxes) std::cerr << box.title << ": " << box.text << "\n";
        std::cerr << "skirmora-tournament: the game did not start\n";
        return 1;
    }
    platform::SetFrameCap(game->platform.video, false);
    platform::RecordFrames(game->platform.video, false);

    const auto began = std::chrono::steady_clock::now();
    std::int64_t rounds = 0;
    std::vector<Pairing> pairings;
    if (options.standard) {
        // Keeps the order of StandardPairings, without which JudgeGoals would return no
        // judgements.
        for (const tournament::GoalPairing& pairing : tournament::StandardPairings)
            pairings.push_back({pairing.a, pairing.b});
    } else {
        pairings.push_back({*options.a, *options.b});
    }
    std::vector<tournament::Judgement> judgements;
    for (const ScreenSize size : options.sizes) {
        const std::vector<PairingResult> results = PlayTable(game->platform.video, options, size, pairings);
        for (const PairingResult& result : results) PrintPairing(options, size, result);
        // The default standard table has 11 pairings of 20 rounds in 9 arenas: 1980 rounds a size,
        // 5940 over its three sizes.
        rounds += static_cast<std::int64_t>(results.size()) * options.rounds *
                  static_cast<std::int64_t>(options.arenas.size());
        if (options.standard) {
            const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
            // JudgeGoals leaves `size` empty, so it is filled in before the judgements of several
            // tables are put in one list.
            for (tournament::Judgement& j : tournament::JudgeGoals(results)) {
                j.size = name;
                judgements.push_back(j);
            }
        }
    }
    if (options.standard) {
        std::printf("\ngoals\n");
        // Counts over all the sizes together: each table gives 20 judgements, 8 between different
        // opponents and 12 between equals, so three sizes give 60.
        int missed = 0;
        for (const tournament::Judgement& j : judgements) {
            std::printf("  %-9s  %-8s  %s\n", j.size.c_str(), j.met ? "met" : "NOT MET", j.text.c_str());
            missed += j.met ? 0 : 1;
        }
        if (missed == 0) {
            std::printf("every goal met\n");
        } else {
            std::printf("%d of %zu goals not met\n", missed, judgements.size());
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Played time over elapsed time: 180 rounds of one minute in 10 s are 10800 s of play, or 1080
    // x.
    std::printf("\n%lld rounds in %.1f s: %.0f x real time\n", static_cast<long long>(rounds), seconds,
                seconds > 0 ? rounds * options.minutes * 60.0 / seconds : 0.0);
    core::Shutdown(*game);
    // The exit status is 0 even when goals are not met; a script has to read the printed lines.
    // Bad arguments end with 2, and a failed start with 1.
    return 0;
}
