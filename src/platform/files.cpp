// Folders and files on POSIX: the program's folders, sizes, folder creation and listing, safe file creation.
#include <SDL.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/system.h"

namespace platform {

namespace {

// Adds the closing "/" so that callers can append a name directly. An empty string stays empty: a
// lone "/" would turn "no folder" into the root.
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// An unset variable and an empty one both come back as an empty string, since std::string cannot
// be built from the null that getenv returns.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

// Tries the override, then the folder of the running executable, then SDL's answer; empty when
// none of them gives a folder.
std::string ProgramFolder(const System& system) {
    if (!system.programFolderOverride.empty()) return WithSlash(system.programFolderOverride);
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && exe.has_parent_path()) return WithSlash(exe.parent_path().string());
    char* base = SDL_GetBasePath();
    if (base == nullptr) return {};
    // SDL hands over ownership of the string, so it is copied before it is freed.
    std::string folder = WithSlash(base);
    SDL_free(base);
    return folder;
}

std::string HomeFolder(const System& system) {
    if (!system.homeFolderOverride.empty()) return WithSlash(system.homeFolderOverride);
    std::string home = Environment("HOME");
    if (!home.empty()) return WithSlash(home);
    // getpwuid_r keeps the entry's strings in this buffer, so the folder must be copied out before
    // the buffer goes.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    // A user without an entry gives 0 and a null result, so the return value alone does not prove
    // success.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr && *result->pw_dir != '\0') {
        return WithSlash(result->pw_dir);
    }
    return {};
}

std::string ApplicationDataFolder(const System& system) {
    if (!system.applicationDataFolderOverride.empty()) return WithSlash(system.applicationDataFolderOverride);
    // XDG asks to ignore a relative XDG_DATA_HOME.
    std::string xdg = Environment("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return WithSlash(xdg);
    std::string home = HomeFolder(system);
    // `home` already ends in "/": HOME=/home/ann gives "/home/ann/.local/share/".
    return home.empty() ? std::string() : home + ".local/share/";
}

std::string UserFolder(const System& system) {
    std::string data = ApplicationDataFolder(system);
    // An empty base stays empty; appending to it would give a path relative to the current folder.
    return data.empty() ? std::string() : data + "Vantrel/Skirmora/";
}

// Returns the size in bytes, -1 when the path cannot be examined and -2 for a folder. Links are
// followed, so a link reports its target.
std::int64_t FileSize(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return -1;
    if (S_ISDIR(info.st_mode)) return -2;
    return static_cast<std::int64_t>(info.st_size);
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FolderExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Success is judged by FolderExists at the end, not by `error`, so a folder that was already there
// counts as success.
bool CreateFolderPath(const std::string& path) {
    if (path.empty()) return false;
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return FolderExists(folder);
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // fnmatch needs terminated strings, which a view does not promise. With no flags, '*' also
    // takes a leading dot and '/'.
    return fnmatch(std::string(pattern).c_str(), std::string(name).c_str(), 0) == 0;
}

std::vector<FolderEntry> ListFolder(const std::string& folder, std::string_view pattern) {
    std::vector<FolderEntry> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return entries;
    // A read error ends the loop without throwing, and the entries gathered so far are still
    // returned.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::filesystem::directory_entry& entry = *it;
        std::string name = entry.path().filename().string();
        if (!MatchesPattern(name, pattern)) continue;
        // A separate error keeps one entry that cannot be examined from ending the listing; it is
        // then listed as not a folder.
        std::error_code kindError;
        entries.push_back({name, entry.is_directory(kindError)});
    }
    // The system gives entries in no fixed order. Names compare by bytes, so "B" comes before "a".
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

// The source is left with a null stream, so its destructor does not close the file a second time.
File::File(File&& other) noexcept : stream(std::exchange(other.stream, nullptr)) {}

File& File::operator=(File&& other) noexcept {
    // Without this check a self-move would close the stream it is meant to keep.
    if (this != &other) {
        CloseFile(*this);
        stream = std::exchange(other.stream, nullptr);
    }
    return *this;
}

File::~File() {
    // A failed flush or close cannot be reported from here; a caller that needs to know calls
    // CloseFile first, as WriteWholeFile does.
    CloseFile(*this);
}

bool CreateNewFile(File& file, const std::string& path, CreateMode mode) {
    CloseFile(file);
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    mode_t permissions = 0666;
    if (mode == CreateMode::Private) {
        // O_EXCL makes the call fail when the name exists, even as a link, so a private file is
        // always newly made and readable by its owner only.
        flags |= O_EXCL | O_NOFOLLOW;
        permissions = 0600;
    } else {
        flags |= O_TRUNC;
    }
    int fd = open(path.c_str(), flags, permissions);
    if (fd < 0) return false;
    file.stream = fdopen(fd, "wb");
    if (file.stream == nullptr) {
        // Until fdopen succeeds the descriptor has no other owner; afterwards fclose closes it
        // with the stream.
        close(fd);
        return false;
    }
    return true;
}

namespace {

// The file a path names once every symbolic link on the way is followed (it need not exist); empty when
// the links go round in a loop or cannot be read.
std::string FollowLinks(std::string path) {
    constexpr int kMaxLinks = 40;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat info {};
        // A path that does not exist is returned as it is, which lets ReplaceFile create a new
        // file.
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) return {};
        // A relative target counts from the link's own folder: "/a/b/link" to "../c" becomes
        // "/a/b/../c".
        path = target.is_absolute() ? target.string()
                                    : (std::filesystem::path(path).parent_path() / target).string();
    }
    return {};
}

// write may take fewer bytes than asked: of 100 bytes it may take 60, and the next round sends the
// other 40. An interrupted call is simply repeated.
bool WriteAllAndSync(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return fsync(fd) == 0;
}

}  // namespace

bool ReplaceFile(const std::string& path, const void* data, std::size_t size) {
    // Links are resolved first, so that the rename replaces the file itself and not the link that
    // leads to it.
    const std::string target = FollowLinks(path);
    if (target.empty()) return false;
    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists) {
        if (!S_ISREG(existing.st_mode)) return false;
        // Root may write anything; a file without any write bit is read-only on purpose all the same.
        if ((existing.st_mode & 0222) == 0 || faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return false;
    }
    // The new file stands beside the old one because rename cannot cross file systems. Until the
    // rename, `target` keeps its old content.
    const std::string partial = target + ".new";
    unlink(partial.c_str());  // a leftover of an interrupted save, or anything planted there
    const int fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = true;
    if (exists) {
        // Only root may give a file away; a user's own file keeps its owner anyway, so a refusal is fine.
        [[maybe_unused]] const int owner = fchown(fd, existing.st_uid, existing.st_gid);
        // Set after the owner, because a change of owner can clear the set-id bits; fchmod also
        // ignores the umask that open applied.
        ok = fchmod(fd, existing.st_mode & 07777) == 0;
    }
    // The data must be on the disk before the rename, or a power cut could leave the new name on
    // incomplete content.
    ok = ok && WriteAllAndSync(fd, data, size);
    ok = close(fd) == 0 && ok;
    if (!ok || rename(partial.c_str(), target.c_str()) != 0) {
        unlink(partial.c_str());
        return false;
    }
    // The rename reaches the disk with the folder's own entry; until then a power cut may undo it.
    const int folder =
        open(std::filesystem::path(target).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The replacement is already in place, so a failure to open or sync the folder does not change
    // the result.
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (!FileExists(path)) return false;  // a regular file: a folder or a pipe would fail or block
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        in.seekg(0, std::ios::end);
        std::streamoff size = in.tellg();
        if (size < 0) return false;
        in.seekg(0, std::ios::beg);
        bytes.resize(static_cast<std::size_t>(size));
        // An empty file succeeds with an empty vector, while every failure also leaves `bytes`
        // empty; only the return value tells them apart.
        if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
            bytes.clear();
            return false;
        }
    } catch (const std::exception&) {  // the stream library reports some read errors by throwing
        bytes.clear();
        return false;
    }
    return true;
}

bool DeleteFilePath(const std::string& path) {
    struct stat info {};
    // lstat looks at the link itself, so a link to a folder is removed and the folder stays.
    if (lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    return unlink(path.c_str()) == 0;
}

}  // namespace platform
