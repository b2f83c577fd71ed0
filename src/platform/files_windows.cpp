// Folders and files on Windows: the program's folders, sizes, folder creation and listing, safe file
// creation. Paths are UTF-8 with "/" in the program and UTF-16 at the system, so every user name works.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <fcntl.h>
#include <io.h>
#include <shlobj.h>
#include <windows.h>
// The system's ReplaceFile macro would rename the platform's operation of that name.
#undef ReplaceFile

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/system.h"

namespace platform {

namespace {

// Converts in two calls: the first only measures, the second fills. The length is passed
// explicitly, so no terminator is needed or counted.
std::wstring Wide(std::string_view text) {
    // The conversion call treats a length of zero as an error, so empty text is answered here.
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), size);
    return out;
}

// The way back from Wide, with the same two calls; a conversion that fails gives an empty string.
std::string Utf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), size, nullptr, nullptr);
    return out;
}

// The program's form of a system path: UTF-8, "/" between folders, "/" at the end.
std::string FolderText(std::wstring_view path) {
    // "C:\Users\Ann" becomes "C:/Users/Ann/". Empty text stays empty, so callers can still tell
    // that no folder was found.
    std::string folder = Utf8(path);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// For folders that are already the program's own text, such as the overrides: only the closing "/"
// is added, and backslashes stay as they are.
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Reads the wide environment, because the narrow one would lose letters outside the system's code
// page. Unset and empty variables look the same to the caller.
std::wstring EnvironmentWide(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    return value != nullptr ? std::wstring(value) : std::wstring();
}

std::string KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK && path != nullptr)
        folder = FolderText(path);
    // The shell asks for this release whether or not the call succeeded, and a null pointer is
    // accepted. FolderText has already copied the text.
    CoTaskMemFree(path);
    return folder;
}

// False means that the path is empty or its attributes cannot be read; `data` is to be used only
// after true. The size and existence checks below all go through here.
bool Attributes(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA& data) {
    return !path.empty() && GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data) != 0;
}

// '*', '?' and '[...]' (with ranges and a leading '!' or '^'), letter case counting, as fnmatch does it
// without flags.
bool Match(std::string_view name, std::string_view pattern) {
    // `n` and `p` walk the name and the pattern together. When they disagree, the latest '*' takes
    // one more letter and the walk resumes after it. With "*.sav" and "a.sav", '.' fails against
    // 'a', the star takes the 'a', and the rest matches.
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starPattern = std::string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        bool advanced = false;
        if (p < pattern.size()) {
            const char c = pattern[p];
            if (c == '*') {
                // The star first takes nothing. Remembering only the latest one is enough, because
                // letting an earlier star take more could not open up any match that the later one
                // misses.
                starPattern = p++;
                starName = n;
                continue;
            }
            if (c == '?') {
                ++p;
                ++n;
                advanced = true;
            } else if (c == '[') {
                std::size_t q = p + 1;
                const bool negate = q < pattern.size() && (pattern[q] == '!' || pattern[q] == '^');
                if (negate) ++q;
                bool matched = false;
                // A ']' directly after the opening, or after the negation sign, is a member of the
                // set and does not close it: "[]a]" takes ']' or 'a'.
                bool first = true;
                while (q < pattern.size() && (first || pattern[q] != ']')) {
                    first = false;
                    char low = pattern[q];
                    char high = low;
                    // A '-' directly before the closing ']' is an ordinary member: "[a-]" takes
                    // 'a' or '-', while "[a-c]" takes 'a' to 'c'.
                    if (q + 2 < pattern.size() && pattern[q + 1] == '-' && pattern[q + 2] != ']') {
                        high = pattern[q + 2];
                        q += 2;
                    }
                    if (name[n] >= low && name[n] <= high) matched = true;
                    ++q;
                }
                if (q < pattern.size() && matched != negate) {  // a closed set that takes this letter
                    p = q + 1;
                    ++n;
                    advanced = true;
                } else if (q >= pattern.size() && name[n] == '[') {  // no closing ']': a plain '['
                    ++p;
                    ++n;
                    advanced = true;
                }
            } else if (c == name[n]) {
                ++p;
                ++n;
                advanced = true;
            }
        }
        if (advanced) continue;
        // Without an earlier '*' there is no other way to split the name, so the first
        // disagreement is final.
        if (starPattern == std::string_view::npos) return false;
        p = starPattern + 1;
        n = ++starName;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up; the match holds only if nothing but stars was left in the pattern.
    return p == pattern.size();
}

}  // namespace

std::string ProgramFolder(const System& system) {
    if (!system.programFolderOverride.empty()) return WithSlash(system.programFolderOverride);
    std::wstring path(MAX_PATH, L'\0');
    // A result that fills the whole buffer means the path was cut short, as a complete one leaves
    // room for its terminator. The buffer then doubles, from 260 to 520 and so on, until the path
    // fits.
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    // Cuts off the executable's name together with the separator before it; FolderText puts a "/"
    // back at the end.
    return slash == std::wstring::npos ? std::string() : FolderText(path.substr(0, slash));
}

// Order of sources: the override, the USERPROFILE variable, then the shell's profile folder. Empty
// when all of them fail.
std::string HomeFolder(const System& system) {
    if (!system.homeFolderOverride.empty()) return WithSlash(system.homeFolderOverride);
    const std::wstring profile = EnvironmentWide(L"USERPROFILE");
    if (!profile.empty()) return FolderText(profile);
    return KnownFolder(FOLDERID_Profile);
}

// The user's roaming application-data folder.
std::string ApplicationDataFolder(const System& system) {
    if (!system.applicationDataFolderOverride.empty()) return WithSlash(system.applicationDataFolderOverride);
    // Here the shell is asked first and the APPDATA variable is only the fallback, the reverse of
    // the order in HomeFolder.
    std::string folder = KnownFolder(FOLDERID_RoamingAppData);
    if (!folder.empty()) return folder;
    const std::wstring appData = EnvironmentWide(L"APPDATA");
    return appData.empty() ? std::string() : FolderText(appData);
}

std::string UserFolder(const System& system) {
    std::string data = ApplicationDataFolder(system);
    // Only builds the name and creates nothing. An empty base stays empty, so the result never
    // becomes a relative path.
    return data.empty() ? std::string() : data + "Vantrel/Skirmora/";
}

std::int64_t FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!Attributes(path, data)) return -1;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return -2;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                     data.nFileSizeLow);
}

// Whatever has attributes and is not a folder counts as a file.
bool FileExists(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return Attributes(path, data) && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FolderExists(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return Attributes(path, data) && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateFolderPath(const std::string& path) {
    if (path.empty()) return false;
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::error_code error;
    // The path goes in as UTF-16, because a narrow string would be read in the system's code page.
    // The error is not looked at: FolderExists decides, so an existing folder is a success.
    std::filesystem::create_directories(std::filesystem::path(Wide(folder)), error);
    return FolderExists(folder);
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    return Match(name, pattern);
}

std::vector<FolderEntry> ListFolder(const std::string& folder, std::string_view pattern) {
    std::vector<FolderEntry> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(std::filesystem::path(Wide(folder)), error);
    if (error) return entries;
    // An error while stepping ends the loop without throwing, and the entries found so far are
    // returned.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::filesystem::directory_entry& entry = *it;
        std::string name = Utf8(entry.path().filename().wstring());
        if (!MatchesPattern(name, pattern)) continue;
        // Kept apart from `error`, so that one entry whose kind cannot be read does not stop the
        // listing.
        std::error_code kindError;
        entries.push_back({name, entry.is_directory(kindError)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

// Takes the stream and leaves null behind, so that exactly one File closes it.
File::File(File&& other) noexcept : stream(std::exchange(other.stream, nullptr)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        // The file held so far is closed before its stream is overwritten, or it would stay open
        // with no owner.
        CloseFile(*this);
        stream = std::exchange(other.stream, nullptr);
    }
    return *this;
}

File::~File() {
    // The result of closing is lost here; code that must know whether the last bytes were written
    // calls CloseFile itself.
    CloseFile(*this);
}

bool CreateNewFile(File& file, const std::string& path, CreateMode mode) {
    // Whatever `file` held is closed first, and every failure below leaves its stream null.
    CloseFile(file);
    // A private file is a new one only; the user folder's own permissions keep it the user's.
    const DWORD disposition = mode == CreateMode::Private ? CREATE_NEW : CREATE_ALWAYS;
    HANDLE handle = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    // From here the descriptor owns the handle, and after _fdopen the stream owns the descriptor.
    // Each failure path therefore closes just the outermost owner. Binary mode keeps "\n" from
    // being written as "\r\n".
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return false;
    }
    file.stream = _fdopen(fd, "wb");
    if (file.stream == nullptr) {
        _close(fd);
        return false;
    }
    return true;
}

// Windows' rename does not replace an existing file: MoveFileExW does, and with write-through it returns
// only once the move is on the disk.
bool ReplaceFile(const std::string& path, const void* data, std::size_t size) {
    const std::wstring target = Wide(path);
    // A missing target is fine and is created by the move. A folder, a device or a read-only file
    // is refused before anything is written.
    const DWORD existing = GetFileAttributesW(target.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES &&
        (existing & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        return false;
    }
    // Written beside the target, so the move stays on one volume and the old content remains until
    // the new content is complete.
    const std::wstring partial = target + L".new";
    DeleteFileW(partial.c_str());  // a leftover of an interrupted save
    // Sharing is 0, so nobody else can open the half-written file. CREATE_NEW fails if the
    // leftover could not be deleted.
    HANDLE handle =
        CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const char* bytes = static_cast<const char*>(data);
    bool ok = true;
    while (ok && size > 0) {
        // WriteFile takes a 32-bit count, so large data goes out in pieces of at most 1 GiB: 2.5
        // GiB takes at least three rounds.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD written = 0;
        // A write that succeeds but takes nothing counts as a failure; otherwise the loop would
        // never end.
        ok = WriteFile(handle, bytes, chunk, &written, nullptr) != 0 && written > 0;
        bytes += written;
        size -= written;
    }
    ok = ok && FlushFileBuffers(handle) != 0;
    // Closed on failure too, and before the move: a handle opened without sharing would block both
    // the move and the deletion.
    ok = CloseHandle(handle) != 0 && ok;
    if (!ok ||
        !MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(partial.c_str());
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (!FileExists(path)) return false;
    try {
        // Opened through a wide path, so that names outside the code page work.
        std::ifstream in(std::filesystem::path(Wide(path)), std::ios::binary);
        if (!in) return false;
        in.seekg(0, std::ios::end);
        std::streamoff size = in.tellg();
        if (size < 0) return false;
        in.seekg(0, std::ios::beg);
        bytes.resize(static_cast<std::size_t>(size));
        // An empty file skips the read and succeeds with an empty vector; a short read clears the
        // partly filled one.
        if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
            bytes.clear();
            return false;
        }
    } catch (const std::exception&) {
        bytes.clear();
        return false;
    }
    return true;
}

bool DeleteFilePath(const std::string& path) {
    // Folders are refused here; DeleteFileW's own answer decides for everything else, a missing
    // file included.
    if (FolderExists(path)) return false;
    return DeleteFileW(Wide(path).c_str()) != 0;
}

}  // namespace platform
