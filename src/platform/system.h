// Platform files and system: folders, files, clock, random numbers, date and time, machine facts, message
// box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A local date and time.
struct DateTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;
};

struct MessageBoxRecord {
    std::string title;
    std::string text;
};

// The process's machine services. The fields marked as seams let a test replace what the machine gives.
struct System {
    std::vector<std::string> parameters;  // program parameters, without the program's own name

    // Seams: a non-empty folder replaces what the machine gives (each ends with "/").
    std::string programFolderOverride;
    std::string applicationDataFolderOverride;
    std::string homeFolderOverride;

    // Seam: the scripted clock. While `scriptedClock` is set the millisecond clock reads `scriptedMs`,
    // and Wait advances it instead of sleeping.
    bool scriptedClock = false;
    std::int64_t scriptedMs = 0;

    // Seam: the scripted date. While set, LocalDateTime returns `scriptedDate`.
    bool scriptedDateSet = false;
    DateTime scriptedDate;

    // Random numbers: a seeded generator, or (seam) scripted values handed out in turn.
    std::mt19937_64 random{0x5eed5eedULL};
    std::vector<int> scriptedRandom;
    std::size_t scriptedRandomNext = 0;
    // Seam: while set, every number RandomInt hands out is appended to `randomDrawn` (for replays).
    bool recordRandom = false;
    std::vector<int> randomDrawn;

    // Seam: while set, message boxes are recorded here instead of being shown.
    bool recordMessageBoxes = false;
    std::vector<MessageBoxRecord> messageBoxes;
    bool scriptedAnswer = true;  // the answer to every recorded question (AskYesNo)

    System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;
};

// Keeps the program parameters (argv[1] onwards) and seeds the random source from the machine.
void InitSystem(System& system, int argc, const char* const* argv);

int CountProgramParameters(const System& system);
// Parameter `index` counting from 0; empty when there is none.
std::string ProgramParameter(const System& system, int index);

// Folders. Every folder path ends with "/"; an empty result means the machine could not name it.
// The folder holding the executable (from /proc/self/exe, else SDL_GetBasePath).
std::string ProgramFolder(const System& system);
// $XDG_DATA_HOME when it is an absolute path, else the home folder + ".local/share/".
std::string ApplicationDataFolder(const System& system);
// $HOME, else the home folder of the user's account.
std::string HomeFolder(const System& system);
// The per-user folder: ApplicationDataFolder + "Vantrel/Skirmora/"; empty when no home folder is known.
// Not created here.
std::string UserFolder(const System& system);

// Files and folders by path.
// The size in bytes of a file; -1 when nothing is there, -2 for a folder.
std::int64_t FileSize(const std::string& path);
bool FileExists(const std::string& path);  // a regular file (links followed)
bool FolderExists(const std::string& path);
// Creates a folder and every missing folder on its path (mode 0755 less the umask). True when the folder
// exists afterwards.
bool CreateFolderPath(const std::string& path);

struct FolderEntry {
    std::string name;
    bool isFolder = false;
};
// The entries of a folder whose names match a shell pattern such as "*.language" ('*', '?', '[...]';
// letter case counts), without "." and "..", sorted by name so every run sees the same order. Empty when
// the folder cannot be read.
std::vector<FolderEntry> ListFolder(const std::string& folder, std::string_view pattern);
// Shell-pattern match of one name, as ListFolder uses it.
bool MatchesPattern(std::string_view name, std::string_view pattern);

enum class CreateMode {
    Replace,  // create or truncate; an existing file of that name is replaced
    Private,  // a new file only: fails if anything (a link included) exists there; readable by the user only
};
// A file open for writing, buffered. Moves, does not copy; closes itself.
struct File {
    std::FILE* stream = nullptr;

    File() = default;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();
};
bool CreateNewFile(File& file, const std::string& path, CreateMode mode = CreateMode::Replace);
bool IsFileOpen(const File& file);
// Writes bytes through the file's buffer; false when the file is not open or the write fails.
bool WriteToFile(File& file, const void* data, std::size_t size);
bool WriteToFile(File& file, std::string_view text);
// Flushes and closes; false when the flush or close failed (the data may not have reached the disk).
bool CloseFile(File& file);
// Creates (as CreateNewFile), writes and closes a whole file in one step.
bool WriteWholeFile(const std::string& path, const void* data, std::size_t size,
                    CreateMode mode = CreateMode::Replace);
// Replaces the file at `path` with the bytes without ever leaving it half written: the bytes go to a
// new file beside it (name + ".new"), which is flushed to the disk and then renamed over it. A symbolic
// link is followed and its target replaced, in the target's folder. The new file takes the old one's
// mode (and, where allowed, its owner). A file that is not a regular file, or that nobody may write (no
// write permission for this user, or no write bit at all), is left unchanged. False when nothing was
// replaced or created.
bool ReplaceFile(const std::string& path, const void* data, std::size_t size);
// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);
bool DeleteFilePath(const std::string& path);

// The upper-case form of one Unicode letter, from the system's Unicode table; other code points, and
// letters without a single upper-case code point, come back unchanged.
char32_t UpperCaseLetter(char32_t code);

// Time. A monotonic millisecond clock (or the scripted clock), and waiting.
std::int64_t Milliseconds(const System& system);
// Sleeps `ms` milliseconds; with the scripted clock, advances it by `ms` at once.
void Wait(System& system, int ms);
void UseScriptedClock(System& system, std::int64_t startMs);
void AdvanceScriptedClock(System& system, std::int64_t ms);

// The local date and time now (or the scripted date).
DateTime LocalDateTime(const System& system);
void UseScriptedDate(System& system, const DateTime& date);
// Replaces "%yyyy" (four-digit year), "%yy" (two-digit year), "%mm", "%dd", "%hh" (00 to 23), "%ii"
// (minutes) and "%ss", each two digits with a leading zero; every other character is copied.
std::string FormatDate(std::string_view mask, const DateTime& date);

// Random numbers. A uniform integer from 0 to n inclusive (0 when n <= 0). Scripted values, when given,
// are handed out in turn and wrap around; each is brought into 0..n by taking it modulo n + 1.
int RandomInt(System& system, int n);
void SeedRandom(System& system, std::uint64_t seed);
void UseScriptedRandom(System& system, std::vector<int> values);

// Machine facts.
// The processor's name from /proc/cpuinfo without leading blanks and tabs; empty when none is reported.
std::string ProcessorName();
// Processors the machine has, and processors this process may run on.
int ProcessorCount();
int AvailableProcessorCount();
std::uint64_t TotalPhysicalMemory();
// Memory available to programs now (MemAvailable), in bytes.
std::uint64_t FreePhysicalMemory();
// The kernel's name and release, for example "Linux 6.1.0-18-amd64".
std::string OperatingSystemVersion();
// The kernel's release as a number: major × 100 + minor (601 for 6.1.x); 0 when unknown.
int OperatingSystemCode();
// The user's locale name in "en_GB" form, from LC_ALL, LC_MESSAGES or LANG (the first one set); empty
// for the C and POSIX locales or when none is set.
std::string LocaleName();
// The "en_GB" form of one POSIX locale name: "en_GB.UTF-8" and "en_GB@euro" give "en_GB", "C" gives "".
std::string LocaleNameOf(std::string_view posixLocale);

// Hands memory the allocator holds but no longer uses back to the system (after loading, when worker
// threads have freed their decode buffers).
void ReturnFreeMemory();
// From now on, blocks of 1 MiB and more (views, decoded pictures) get pages of their own, returned to the
// system when freed; for after start-up.
void MapLargeBlocksApart();

// Shows a message box with an OK button and waits for it. With no display (or the dummy video driver),
// writes the title and the text as two lines on standard error instead.
void ShowMessageBox(System& system, const std::string& title, const std::string& text);

}  // namespace platform
