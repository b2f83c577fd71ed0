// skirmora-replay: records the golden replays (from the scripted sessions or from live play), re-writes
// their expectations after an intended change, and checks them.
//   skirmora-replay record <folder> [name...]   the scripted sessions (every one without names)
//   skirmora-replay live <folder> <name>        a session played in a real window, until the game ends
//   skirmora-replay bless <folder> [name...]    plays each stored script and stores what it does now
//   skirmora-replay check <folder> [name...]    plays each stored script against its expectation
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "replay.h"

namespace {

namespace fs = std::filesystem;

// The name is a bare file stem, the same form that Names returns, so "duel" in folder "golden"
// becomes "golden/duel.replay".
std::string ScriptPath(const std::string& folder, const std::string& name) {
    return folder + "/" + name + ".replay";
}
// The last extension here is ".gz", so the scan in Names, which looks for ".replay", passes these
// files over.
std::string ExpectationPath(const std::string& folder, const std::string& name) {
    return folder + "/" + name + ".expect.gz";
}

// Writes a replay's two files as a pair, the script first and the expectation only once the script
// is written. False tells the caller to count a failure; the message has already been printed
// here.
bool Store(const std::string& folder, const std::string& name, const replay::Script& script,
           const replay::Expectation& expectation) {
    // Creates missing parent folders too; a folder that already exists is left as it is.
    fs::create_directories(folder);
    if (!replay::WriteTextFile(ScriptPath(folder, name), replay::FormatScript(script)) ||
        !replay::WriteGzipFile(ExpectationPath(folder, name), expectation.Text())) {
        std::cerr << name << ": cannot write into " << folder << "\n";
        return false;
    }
    // The sizes are read back from disk, so this must come after both writes. They are given as
    // script plus compressed expectation.
    std::cout << name << ": " << script.frames.size() << " frames, " << script.random.size()
              << " random numbers; " << fs::file_size(ScriptPath(folder, name)) << " + "
              << fs::file_size(ExpectationPath(folder, name)) << " bytes\n";
    return true;
}

// The stored replays of the folder, or the named ones.
std::vector<std::string> Names(const std::string& folder, const std::vector<std::string>& named) {
    // Given names are passed on unchecked and in the order given; one without a script file fails
    // later, in LoadScript.
    if (!named.empty()) return named;
    std::vector<std::string> names;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened yields an empty list instead
    // of an exception.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".replay") names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified; sorting makes every run visit the replays in the same order.
    std::sort(names.begin(), names.end());
    return names;
}

bool LoadScript(const std::string& folder, const std::string& name, replay::Script& script) {
    std::string text;
    std::string error;
    // When the file cannot be read, parsing is skipped and the message ends with an empty error;
    // otherwise the parser's reason is printed.
    if (!replay::ReadTextFile(ScriptPath(folder, name), text) || !replay::ParseScript(text, script, error)) {
        std::cerr << name << ": cannot read " << ScriptPath(folder, name) << " " << error << "\n";
        return false;
    }
    return true;
}

// The round state's checksum in the last frame that has one: what a check of the replay on another
// machine must end with too.
std::string LastChecksum(const replay::Expectation& expectation) {
    replay::Expectation::Reader reader(expectation);
    replay::Summary frame;
    std::string error;
    std::string checksum = "(none)";
    // Each frame is stored as differences from what the two before it predict, so the last one can
    // only be reached by reading from the first. A broken frame ends the loop and leaves the
    // checksum found so far.
    for (std::size_t i = 0; i < expectation.Frames() && reader.Next(frame, error); ++i) {
        const auto found = frame.find("checksum");
        // Later frames overwrite earlier ones, and frames without the value leave it alone: with
        // checksums in frames 10 to 50 of 80, frame 50's is returned.
        if (found != frame.end()) checksum = found->second;
    }
    return checksum;
}

int Record(const std::string& folder, const std::vector<std::string>& named) {
    int failures = 0;
    for (const replay::Scenario& scenario : replay::Scenarios()) {
        if (!named.empty() && std::find(named.begin(), named.end(), scenario.name) == named.end()) continue;
        std::cout << scenario.name << ": recording " << scenario.description << "\n";
        // Made inside the loop, so each scenario gets a program folder object of its own.
        harness::ProgramFolder programFolder;
        replay::Script script;
        replay::Expectation expectation;
        std::string error;
        // A session that strays from its steps is not stored, so files from an earlier recording
        // stay untouched, and the remaining scenarios still run.
        if (!scenario.record(programFolder, script, expectation, error)) {
            std::cerr << scenario.name << ": the session did not go as scripted: " << error << "\n";
            ++failures;
            continue;
        }
        if (!Store(folder, scenario.name, script, expectation)) ++failures;
    }
    return failures == 0 ? 0 : 1;
}

// The script is the fixed input here: the expectation starts empty and is filled only from playing
// it, without looking at the stored one. Store then writes both files again, the script in
// FormatScript's form.
int Bless(const std::string& folder, const std::vector<std::string>& named) {
    int failures = 0;
    for (const std::string& name : Names(folder, named)) {
        replay::Script script;
        replay::Expectation expectation;
        std::string error;
        // The script plays only if it loaded. LoadScript prints its own reason, so the error shown
        // below is filled by PlayScript alone.
        if (!LoadScript(folder, name, script) || !replay::PlayScript(script, expectation, error)) {
            std::cerr << name << ": " << error << "\n";
            ++failures;
            continue;
        }
        if (!Store(folder, name, script, expectation)) ++failures;
    }
    return failures == 0 ? 0 : 1;
}

// Unlike Bless, this writes no files. A replay that differs or cannot be read counts as a failure
// without stopping the others.
int Check(const std::string& folder, const std::vector<std::string>& named) {
    int failures = 0;
    for (const std::string& name : Names(folder, named)) {
        replay::Script script;
        replay::Expectation expectation;
        std::string text;
        std::string error;
        if (!LoadScript(folder, name, script) || !replay::ReadGzipFile(ExpectationPath(folder, name), text) ||
            !expectation.Parse(text, error)) {
            std::cerr << name << ": cannot read its expectation " << error << "\n";
            ++failures;
            continue;
        }
        std::string report;
        // The sync test argument is left at its default of 0, so each script is played once,
        // plainly.
        if (replay::CheckReplay(script, expectation, report)) {
            std::cout << name << ": all " << script.frames.size() << " frames as expected, the last checksum "
                      << LastChecksum(expectation) << "\n";
        } else {
            std::cout << name << ": " << report;
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

// Exit codes: 0 when everything succeeded, 1 when a replay failed, 2 for a wrong command line.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) {
        std::cerr << "usage: skirmora-replay record|live|bless|check <folder> [name...]\n";
        return 2;
    }
    const std::string& command = args[0];
    const std::string& folder = args[1];
    // The size check above guarantees at least two arguments, so this start is valid; with exactly
    // two the list is empty, which the commands taking several names read as no selection.
    const std::vector<std::string> names(args.begin() + 2, args.end());
    if (command == "record") return Record(folder, names);
    if (command == "bless") return Bless(folder, names);
    if (command == "check") return Check(folder, names);
    // A live recording needs exactly one name to be stored under; with none or several it falls
    // through to the usage message, as an unknown command does.
    if (command == "live" && names.size() == 1) {
        replay::Script script;
        replay::Expectation expectation;
        std::string error;
        std::cout << names[0] << ": play; the recording ends when the game does (Esc in the main menu)\n";
        // These are the same settings lines as WindowedEnglish in the scripted sessions.
        if (!replay::RecordLive("Language = en_GB\r\nGameScreen = 1\r\nResolution = 0\r\n", script,
                                expectation, error)) {
            std::cerr << names[0] << ": " << error << "\n";
            return 1;
        }
        return Store(folder, names[0], script, expectation) ? 0 : 1;
    }
    std::cerr << "usage: skirmora-replay record|live|bless|check <folder> [name...]\n";
    return 2;
}
