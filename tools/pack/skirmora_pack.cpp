// skirmora-pack: creates, lists and extracts data packs from the command line.
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "archive/data_pack.h"

namespace pack {
namespace {

// Runs one of three commands on a data pack: build it from files, list its entries or copy one
// entry out. main hands over to Run, which passes the words after the command to Create, List or
// Extract. Each of these checks its arguments, does its work through the archive functions and
// returns the exit code. Usage and Failure print the message and supply that code, so a command
// can report and leave in one statement.
constexpr std::string_view kUsage =
    "usage: skirmora-pack create [--format 1|2] [--level 0-8] ARCHIVE FILE...\n"
    "       skirmora-pack list ARCHIVE\n"
    "       skirmora-pack extract ARCHIVE NAME OUTFILE\n";

// Scripts can tell the two apart: 1 means the work failed, 2 that the command line was wrong.
constexpr int kFailure = 1;
constexpr int kUsageError = 2;

int Usage(std::string_view problem) {
    std::cerr << "skirmora-pack: " << problem << "\n" << kUsage;
    return kUsageError;
}

int Failure(const std::string& archive, std::string_view cause) {
    std::cerr << "skirmora-pack: " << archive << ": " << cause << "\n";
    return kFailure;
}

// The whole text must be a number within low to high. value is written only on success, so a
// refused option leaves the default in place.
bool ParseNumber(std::string_view text, int low, int high, int& value) {
    int parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

// Sizes the buffer from the file system, reads once, then checks that the size was right. On
// false, bytes may hold part of the data.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // A file too large for memory counts as unreadable, so the caller can name it in the message.
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return false;
    }
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that changed size while being read is read again as it now is.
    if (static_cast<std::uintmax_t>(in.gcount()) != size || in.peek() != std::ifstream::traits_type::eof()) {
        // The short read or the peek may have set the end-of-file state, and seekg would fail
        // without this.
        in.clear();
        in.seekg(0);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return !in.bad();
}

// Why an archive did not open, for the message.
std::string OpenFailureCause(const std::string& archive) {
    std::error_code ec;
    if (!std::filesystem::exists(archive, ec)) return "no such file";
    if (!std::filesystem::is_regular_file(archive, ec)) return "not a regular file";
    std::ifstream in(archive, std::ios::binary);
    if (!in) return "cannot open the file for reading";
    return "not a data pack (no \"2zlp\" or \"1zlp\" signature)";
}

// Reads every input before WriteDataPack is called, so an unreadable or badly named input ends the
// command with the archive path untouched.
int Create(const std::vector<std::string>& args) {
    archive::PackSettings settings;
    std::size_t at = 0;
    // Options count only before the archive name; after it, each word is an input file. A repeated
    // option takes its last value.
    while (at < args.size() && args[at].starts_with("--")) {
        const std::string& option = args[at];
        if (option == "--format" || option == "--level") {
            if (at + 1 >= args.size()) return Usage(option + " needs a value");
            const bool format = option == "--format";
            // One path serves both options: the reference picks the field to fill and the same
            // flag picks the range, 1 to 2 for the format or 0 to 8 for the level.
            int& target = format ? settings.formatVersion : settings.level;
            if (!ParseNumber(args[at + 1], format ? 1 : 0, format ? 2 : 8, target)) {
                return Usage("bad value for " + option + ": " + args[at + 1]);
            }
            at += 2;
        } else {
            return Usage("unknown option " + option);
        }
    }
    if (at >= args.size()) return Usage("create needs an ARCHIVE");
    const std::string& archivePath = args[at++];

    std::vector<std::vector<std::uint8_t>> contents;
    std::vector<archive::PackInput> inputs;
    std::set<std::string> names;
    // With room for all files set aside, adding one does not move the byte vectors already used in
    // inputs.
    contents.reserve(args.size() - at);
    for (; at < args.size(); ++at) {
        const std::string& file = args[at];
        // Only the last path component is stored, so "a/x.wav" and "b/x.wav" clash as "x.wav". A
        // path ending in a slash has no such component and gives an empty name.
        std::string name = std::filesystem::path(file).filename().string();
        if (name.empty()) return Failure(archivePath, "no file name in '" + file + "'");
        if (name.size() > archive::kMaxNameLength) return Failure(archivePath, "file name too long: " + file);
        // A second entry of the same name could never be read: the first one wins every lookup.
        if (!names.insert(name).second) return Failure(archivePath, "two inputs are named '" + name + "'");
        contents.emplace_back();
        if (!ReadWholeFile(file, contents.back()))
            return Failure(archivePath, "cannot read input '" + file + "'");
        inputs.push_back({std::move(name), contents.back()});
    }

    std::string error;
    if (!archive::WriteDataPack(archivePath, inputs, settings, &error)) return Failure(archivePath, error);
    return 0;
}

// What stopped the index early, for the message.
std::string_view IndexDamage(archive::IndexEnd end) {
    switch (end) {
        case archive::IndexEnd::Complete:
            return "";
        case archive::IndexEnd::HeaderCutShort:
            return "an entry header cut short";
        case archive::IndexEnd::BadNameLength:
            return "a name length above 32767";
        case archive::IndexEnd::NamePastEnd:
            return "a name running past the end of the file";
        case archive::IndexEnd::DataPastEnd:
            return "entry data running past the end of the file";
        case archive::IndexEnd::Unreadable:
            return "the file cannot be read there";
        case archive::IndexEnd::OutOfMemory:
            return "out of memory";
    }
    return "unknown damage";
}

// Prints name, unpacked size and stored size, separated by tabs. Entries ahead of any damage are
// still listed, but the exit code is then 1.
int List(const std::vector<std::string>& args) {
    if (args.size() != 1) return Usage("list needs exactly one ARCHIVE");
    const std::string& archivePath = args[0];
    archive::DataPack pack;
    if (!archive::OpenDataPack(pack, archivePath)) return Failure(archivePath, OpenFailureCause(archivePath));
    archive::BeginEntryScan(pack);
    while (archive::NextEntry(pack)) {
        const archive::PackEntry& entry = *archive::CurrentEntry(pack);
        std::cout << entry.name << '\t' << entry.unpackedSize << '\t' << entry.storedSize << '\n';
    }
    // The end state and position are taken while the pack is still open, for use in the message
    // after it is closed.
    const archive::IndexEnd end = archive::IndexEndOf(pack);
    const std::uint64_t endPosition = pack.index.endPosition;
    archive::CloseDataPack(pack);
    // Output may still sit in the buffer, so it is flushed first; otherwise a full disk could go
    // unnoticed by the test below.
    std::cout.flush();
    if (!std::cout) return Failure(archivePath, "cannot write the listing");
    if (end != archive::IndexEnd::Complete) {
        return Failure(archivePath, "the index is damaged at byte " + std::to_string(endPosition) + ": " +
                                        std::string(IndexDamage(end)) +
                                        "; the entries listed are those before it");
    }
    return 0;
}

int Extract(const std::vector<std::string>& args) {
    if (args.size() != 3) return Usage("extract needs ARCHIVE NAME OUTFILE");
    const std::string& archivePath = args[0];
    const std::string& name = args[1];
    const std::string& outPath = args[2];
    archive::DataPack pack;
    if (!archive::OpenDataPack(pack, archivePath)) return Failure(archivePath, OpenFailureCause(archivePath));
    // Under any name (another spelling, a link) the archive itself is never the output.
    std::error_code ec;
    // Must come before anything opens the output, which would truncate the archive. An output that
    // does not exist yet compares as false, and the error code form keeps that case from throwing.
    if (std::filesystem::equivalent(archivePath, outPath, ec)) {
        return Failure(archivePath, "will not write '" + name + "' over the archive itself");
    }
    archive::BeginEntryScan(pack);
    const archive::PackEntry* found = nullptr;
    // Stops at the first exact match, so an entry that lies before a damaged part of the index can
    // still be extracted.
    while (found == nullptr && archive::NextEntry(pack)) {
        if (archive::CurrentEntry(pack)->name == name) found = archive::CurrentEntry(pack);
    }
    if (found == nullptr) return Failure(archivePath, "no entry named '" + name + "'");
    if (found->unpackedSize == 0) {
        // The reader reports an empty entry as 0 bytes, like a failure; here it is simply an empty file, once
        // its stored bytes are nothing or an empty container.
        if (!archive::EntryIsWhole(pack, name))
            return Failure(archivePath, "cannot extract '" + name + "': the entry is damaged");
        // Opening with trunc is all that is needed: it creates the file or empties an existing
        // one.
        std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
        if (!out) return Failure(archivePath, "cannot write '" + outPath + "'");
        return 0;
    }
    // Here 0 can only mean failure, because empty entries have already been dealt with above.
    if (archive::ReadEntryToFile(pack, name, outPath) == 0) {
        return Failure(archivePath, "cannot extract '" + name + "': the entry is damaged or '" + outPath +
                                        "' cannot be written");
    }
    return 0;
}

int Run(int argc, char** argv) {
    // This test must come first: argv + 2 below lies within the array's bounds only when a command
    // is present. With a command alone, args is empty.
    if (argc < 2) return Usage("no command given");
    const std::string_view command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "create") return Create(args);
    if (command == "list") return List(args);
    if (command == "extract") return Extract(args);
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    return Usage("unknown command " + std::string(command));
}

}  // namespace
}  // namespace pack

int main(int argc, char** argv) {
    // Exceptions from below, such as running out of memory, end as a message and exit code 1, the
    // same code as other failures.
    try {
        return pack::Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "skirmora-pack: " << e.what() << "\n";
        return 1;
    }
}
