// The lock that tells one running instance from another, and the question with two buttons.
#include "platform/instance_lock.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <utility>

#include "platform/system.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace platform {

// Ownership rests on one handle value, with -1 for none: taking stores it, releasing closes it and
// puts -1 back, and a move leaves -1 in the source, so two objects never close the same handle.
// Both platform branches try the lock without waiting and tell a conflict from other failures. The
// question is independent of the lock, and is answered by the recorded script, a message box or
// the standard error fallback, in that order.
InstanceLock::InstanceLock(InstanceLock&& other) noexcept : handle(std::exchange(other.handle, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        // Overwriting a held handle would leave its file open and locked with no owner to close
        // it.
        ReleaseInstanceLock(*this);
        handle = std::exchange(other.handle, -1);
    }
    return *this;
}

InstanceLock::~InstanceLock() {
    ReleaseInstanceLock(*this);
}

#ifdef _WIN32

// A file opened without sharing: a second open fails with a sharing violation while the first lives.
LockResult TakeInstanceLock(InstanceLock& lock, const std::string& path) {
    ReleaseInstanceLock(lock);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_SHARING_VIOLATION ? LockResult::HeldElsewhere
                                                         : LockResult::Unavailable;
    }
    lock.handle = reinterpret_cast<long long>(file);
    return LockResult::Taken;
}

void ReleaseInstanceLock(InstanceLock& lock) {
    if (lock.handle != -1) CloseHandle(reinterpret_cast<HANDLE>(lock.handle));
    lock.handle = -1;
}

#else

LockResult TakeInstanceLock(InstanceLock& lock, const std::string& path) {
    // A second open of the same file conflicts with the first even within one process, so a lock
    // still held here would read as HeldElsewhere.
    ReleaseInstanceLock(lock);
    // The flock belongs to the open file, which child processes inherit; O_CLOEXEC keeps a program
    // started from here from holding the lock on.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return LockResult::Unavailable;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may change errno.
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? LockResult::HeldElsewhere : LockResult::Unavailable;
    }
    lock.handle = fd;
    return LockResult::Taken;
}

void ReleaseInstanceLock(InstanceLock& lock) {
    // Closing the descriptor drops the flock; the file itself stays on disk.
    if (lock.handle != -1) close(static_cast<int>(lock.handle));
    lock.handle = -1;
}

#endif

bool AskYesNo(System& system, const std::string& title, const std::string& text, const std::string& yes,
              const std::string& no) {
    if (system.recordMessageBoxes) {
        system.messageBoxes.push_back({title, text});
        return system.scriptedAnswer;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool headless =
        driver != nullptr && (std::string_view(driver) == "dummy" || std::string_view(driver) == "offscreen");
    if (!headless) {
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no.c_str()},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes.c_str()},
        };
        const SDL_MessageBoxData box{
            SDL_MESSAGEBOX_WARNING, nullptr, title.c_str(), text.c_str(), 2, buttons, nullptr};
        int chosen = -1;
        // Closing the box without a button leaves -1, which counts as no; only a failed call falls
        // through to yes.
        if (SDL_ShowMessageBox(&box, &chosen) == 0) return chosen == 1;
    }
    std::cerr << title << '\n' << text << "\n(no screen to ask on: starting anyway)" << std::endl;
    return true;
}

}  // namespace platform
