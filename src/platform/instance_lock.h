// Telling whether another instance of the game uses the same save folder, and asking whether to start
// anyway.
#pragma once

#include <string>

namespace platform {

struct System;

// A lock held on a file for the life of the process (the system drops it when the process ends, however
// it ends, so a crashed run leaves none behind). Moves, does not copy; releases itself.
struct InstanceLock {
    long long handle = -1;  // the open lock file (a descriptor, or a Windows handle), -1 for none

    InstanceLock() = default;
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();
};

enum class LockResult {
    Taken,          // no other instance holds it
    HeldElsewhere,  // another running instance holds it
    Unavailable,    // the lock file cannot be made (a read-only folder): nothing is known
};

// Takes the lock on the file at `path` (created when missing, never followed as a link).
LockResult TakeInstanceLock(InstanceLock& lock, const std::string& path);
void ReleaseInstanceLock(InstanceLock& lock);

// Shows a question with two buttons and waits; true for `yes`. Without a screen to show it on (or when
// the box cannot be shown) the question goes to standard error with the words "starting anyway" and the
// answer is yes. While message boxes are recorded (a test), the question is recorded as a box and the
// answer is `system.scriptedAnswer`.
bool AskYesNo(System& system, const std::string& title, const std::string& text, const std::string& yes,
              const std::string& no);

}  // namespace platform
