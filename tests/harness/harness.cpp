// The headless test harness.
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>

#include "archive/data_pack.h"
#include "core/frame_loop.h"
#include "core/round_flow.h"
#include "core/screen_state.h"
#include "core/startup.h"
#include "duel/round.h"
#include "duel/round_geometry.h"
#include "simulation/arena.h"

namespace harness {

namespace fs = std::filesystem;

// Gives each test a throwaway program folder and runs the game inside it without a real screen,
// sound device, clock or keyboard. A ProgramFolder is filled first with content, preferences or a
// changed data pack; a Run then points the game at it, Start performs the start-up, and Frame,
// Hold and Tap drive it. Time moves by a fixed step per Frame, so runs do not depend on the
// machine's speed. SetUpArena and StepRound take a shorter way, stepping the simulation directly
// without the frame loop. The remaining functions read logs, process details and build settings.
ProgramFolder::ProgramFolder() {
    std::random_device device;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name =
        std::string("skirmora-") + (test ? test->name() : "run") + "-" + std::to_string(device());
    root_ = fs::temp_directory_path() / name;
    fs::remove_all(root_);
    fs::create_directories(root_ / "game");
    fs::create_directories(root_ / "home");
}

ProgramFolder::~ProgramFolder() {
    std::error_code error;
    // The overload with an error code does not throw for a file that cannot be removed, as an
    // exception leaving a destructor would end the test program.
    fs::remove_all(root_, error);
}

void ProgramFolder::InstallBuiltContent() const {
    const fs::path game(BuiltGameFolder());
    fs::copy_file(game / "Skirmora.data", root_ / "game/Skirmora.data", fs::copy_options::overwrite_existing);
    if (fs::is_directory(game / "Skirmora.languages")) {
        fs::copy(game / "Skirmora.languages", root_ / "game/Skirmora.languages",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
}

// Writes a changed copy of the built pack into this folder and leaves the built one as it is. A
// name in `replaced` that the pack lacks is added, and one that is also in `leftOut` is still
// written with its new bytes.
bool ProgramFolder::RewriteDataPack(const std::vector<std::string>& leftOut,
                                    const std::map<std::string, std::string>& replaced) const {
    archive::DataPack pack;
    if (!archive::OpenDataPack(pack, BuiltGameFolder() + "/Skirmora.data") ||
        !archive::BeginEntryScan(pack)) {
        return false;
    }
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> entries;
    while (archive::NextEntry(pack)) {
        const archive::PackEntry* entry = archive::CurrentEntry(pack);
        if (std::find(leftOut.begin(), leftOut.end(), entry->name) != leftOut.end()) continue;
        if (replaced.count(entry->name) != 0) continue;
        // The scan only notes names and makes room of the unpacked size; the bytes are read in a
        // second pass, after the scan has finished.
        entries.emplace_back(entry->name, std::vector<std::uint8_t>(entry->unpackedSize));
    }
    for (auto& [name, bytes] : entries) {
        if (archive::ReadEntry(pack, name, bytes.data(), bytes.size()) != bytes.size()) return false;
    }
    archive::CloseDataPack(pack);
    for (const auto& [name, bytes] : replaced)
        entries.emplace_back(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    std::vector<archive::PackInput> inputs;
    for (const auto& [name, bytes] : entries) inputs.push_back({name, bytes});
    archive::PackSettings settings;
    settings.level = 0;
    return archive::WriteDataPack(Program() + "Skirmora.data", inputs, settings);
}

void ProgramFolder::WriteFile(const std::string& path, const std::string& bytes) const {
    // Relative paths belong to the game folder; an absolute path is used as it stands, which is
    // how files get into other folders such as the home folder.
    const fs::path target = fs::path(path).is_absolute() ? fs::path(path) : root_ / "game" / path;
    fs::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << bytes;
}

std::string ProgramFolder::ReadFile(const std::string& path) const {
    const fs::path source = fs::path(path).is_absolute() ? fs::path(path) : root_ / "game" / path;
    std::ifstream file(source, std::ios::binary);
    // A missing file reads as an empty string, just like an empty one.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void ProgramFolder::WritePreferences(const std::string& folder, const std::string& settingsLines) const {
    // The folder must end in a separator, since the name is simply appended. The file opens with
    // the UTF-8 byte order mark, and each settings line brings its own line end.
    WriteFile(folder + "Skirmora.prefs", "\xEF\xBB\xBF\r\n[Settings]\r\n" + settingsLines);
}

std::string BuiltGameFolder() {
    return SKIRMORA_GAME_DIR;
}

std::vector<std::string> ProgramLauncher() {
    std::vector<std::string> words;
#ifdef _WIN32
    // The build's launcher (Wine) is what runs these tests: inside it a built program starts as any Windows
    // program does.
    return words;
#endif
    // Splits at blanks, so a launcher path that contains a blank would come apart. An empty
    // setting gives no words, meaning programs are started directly.
    std::istringstream launcher(SKIRMORA_TOOL_LAUNCHER);
    for (std::string word; launcher >> word;) words.push_back(word);
    return words;
}

bool TakesCloseRequest(int pid) {
    const fs::path process = fs::path("/proc") / std::to_string(pid);
    if (ProgramLauncher().empty()) {
        std::ifstream status(process / "status");
        for (std::string line; std::getline(status, line);) {
            // SigCgt is a hexadecimal mask of the signals with a handler, signal n at bit n - 1.
            // SIGTERM is 15, so bit 14 (0x4000) is tested: a mask of 4002 passes, 0002 does not.
            if (line.rfind("SigCgt:", 0) == 0)
                return (std::stoull(line.substr(7), nullptr, 16) & (1ULL << (SIGTERM - 1))) != 0;
        }
        return false;
    }
    std::error_code error;
    // Under a launcher the sign is a thread whose name begins with SDLAudio instead of the signal
    // mask. If the process has gone, the error code leaves the loop empty and the answer is false.
    for (const fs::directory_entry& task : fs::directory_iterator(process / "task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind("SDLAudio", 0) == 0) return true;
    }
    return false;
}

bool BuiltContentAvailable() {
    return fs::exists(fs::path(BuiltGameFolder()) / "Skirmora.data");
}

// Only prepares the game: folders, clock, date and keyboard are replaced here so that they are
// already in place when Start runs the start-up.
Run::Run(const ProgramFolder& folder) : game_(std::make_unique<core::Game>()) {
    for (const char* name : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"}) {
        if (std::getenv(name) != nullptr) continue;  // a test's own choice stays
#ifdef _WIN32
        _putenv_s(name, "dummy");
#else
        setenv(name, "dummy", 0);
#endif
    }
    platform::System& system = game_->platform.system;
    system.programFolderOverride = folder.Program();
    system.homeFolderOverride = folder.Home();
    system.applicationDataFolderOverride = folder.DataHome();
    fs::create_directories(folder.Root() / "tmp");
    system.recordMessageBoxes = true;
    // The clock stands at 1000 ms until something advances it; Frame is what does so here.
    platform::UseScriptedClock(system, 1000);
    platform::UseScriptedDate(system, platform::DateTime{2026, 12, 31, 9, 5, 7});
    platform::UseScriptedKeyboard(game_->platform.input, true);
}

Run::~Run() = default;

bool Run::Start(const std::vector<std::string>& parameters) {
    // The pointers refer to the caller's strings, which outlive the start-up call.
    std::vector<const char*> argv{"skirmora"};
    for (const std::string& parameter : parameters) argv.push_back(parameter.c_str());
    const bool started = core::Startup(*game_, static_cast<int>(argv.size()), argv.data());
    if (!started) {
        // Message boxes are recorded and not shown, so a failed start would otherwise leave no
        // reason in the test's output.
        for (const auto& box : game_->platform.system.messageBoxes) {
            std::cerr << "start-up ended: [" << box.title << "] " << box.text << "\n";
        }
    }
    if (started) {
        // Without the cap frames run as fast as they can. Recording is what gives LastFrameDraws
        // its list.
        platform::SetFrameCap(game_->platform.video, false);
        platform::RecordFrames(game_->platform.video, true);
    }
    return started;
}

bool Run::Frame() {
    // Time moves before the frame runs, so the frame sees the new time; 30 frames advance the
    // clock by 480 ms.
    platform::AdvanceScriptedClock(game_->platform.system, 16);
    return core::RunFrame(*game_);
}

int Run::Frames(int n) {
    int ran = 0;
    while (ran < n && Frame()) ++ran;
    // Less than n when the game asked to end; the frame that returned false is not counted.
    return ran;
}

void Run::Hold(int key, bool held) {
    platform::SetScriptedKey(game_->platform.input, key, held);
}

void Run::Tap(int key) {
    // The key is down for one frame and up for the next, so a following Tap of the same key is a
    // new press. Each Tap costs two frames, or 32 ms of game time.
    Hold(key, true);
    Frame();
    Hold(key, false);
    Frame();
}

const std::vector<platform::DrawRecord>& Run::LastFrameDraws() {
    return platform::FrameDrawList(game_->platform.video);
}

const std::vector<platform::MessageBoxRecord>& Run::MessageBoxes() const {
    return game_->platform.system.messageBoxes;
}

std::vector<std::string> ReadLogLines(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        // "a\r\n\r\nb" gives "a", an empty line and "b". A last line without an end is kept, a
        // closing line end adds no empty line, and a lone \n stays inside its line.
        lines.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos) break;
        pos = end + 2;
    }
    return lines;
}

std::vector<fs::path> LogFiles(const std::string& folder) {
    std::vector<fs::path> logs;
    std::error_code error;
    // The folder's order is unspecified, so callers cannot take the first entry as the oldest. A
    // missing folder gives an empty list.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("Log ") && name.ends_with(".log")) logs.push_back(entry.path());
    }
    return logs;
}

std::int64_t ProcessMemory(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon keeps a field from matching a longer name that begins the same way. The file
        // counts in kB: "VmRSS: 2048 kB" gives 2097152 bytes. A field that is not found gives 0.
        if (line.rfind(field + ":", 0) == 0) return std::atoll(line.c_str() + field.size() + 1) * 1024;
    }
    return 0;
}

void SetUpArena(core::Game& game, int arena) {
    game.round.roundNumber = arena;
    duel::PrepareRoundSprites(game.platform.video, game.display.layout, game.sim.world);
    // The geometry has to be made before the world is set up, because SetUpRoundWorld and every
    // later Step read it.
    game.geometry = duel::MakeRoundGeometry(game.platform.video, game.display.layout, game.sim.world);
    simulation::SetUpRoundWorld(game.sim, game.geometry, arena);
    game.loop.screenState = core::RoundPlaying;
    simulation::RoundClock& clock = game.sim.clock;
    clock.roundRunning = 1;
    clock.roundStartTime = platform::Milliseconds(game.platform.system);
    // Long enough not to run out in a test: at 16 ms a frame this is 37500 frames.
    clock.roundDuration = 600000;
}

void StepRound(core::Game& game, simulation::FrameInput input) {
    // Overwrites any time the caller put into the input. The clock is not advanced here, so a test
    // that needs time to pass must move it between steps.
    input.clockMs = platform::Milliseconds(game.platform.system);
    simulation::Step(game.sim, game.geometry, input, game.stepEvents);
    // The events of this step are presented at once, from the same list that Step was given to
    // fill.
    core::PresentRoundEvents(game, game.stepEvents);
}

}  // namespace harness
