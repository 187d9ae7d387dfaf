#pragma once
#include <QString>

namespace platform {

// A lock file that the running copies of the programs hold shared while each
// works in what it stands for (an organisation's folder), and that one copy
// holds alone while it replaces or reworks it. Open-file-description locks
// (fcntl F_OFD_SETLK) on the whole file: the kernel lets them go when the
// holder's process ends, however it ends; a change between shared and
// exclusive is one step that lets nobody in between, and a change that is
// refused keeps what was held. The file is never removed, so every copy
// always locks the same file.
//
// Within one process every lock of one file goes through one descriptor
// (opened O_CLOEXEC: a program started from here inherits nothing), so the
// process's own locks never refuse each other: a shared lock is granted at
// once while the process holds the file alone, an exclusive one is taken
// over the process's shared ones, and the exclusive one goes back to shared
// when it is let go while shared ones of the process remain. The process
// lets go of the file when its last lock goes. Safe to use from any thread.
class SharedFileLock {
public:
    SharedFileLock() = default;
    ~SharedFileLock();
    SharedFileLock(SharedFileLock&& other) noexcept;
    SharedFileLock& operator=(SharedFileLock&& other) noexcept;
    SharedFileLock(const SharedFileLock&) = delete;
    SharedFileLock& operator=(const SharedFileLock&) = delete;

    // Takes the lock file at path shared, making it (0660 less the umask)
    // when it is missing; its folder must exist. While another copy holds it
    // alone, waits up to waitMs for it to let go. False when it still holds
    // it then. Throws InOutError when the file cannot be made or opened.
    bool lockShared(const QString& path, int waitMs = 0);
    // Takes the lock file at path alone, without waiting. False while
    // another copy holds it in any way, or this process holds it alone
    // already. Throws InOutError as lockShared.
    bool lockExclusive(const QString& path);
    // Lets go of this lock; the file stays.
    void unlock();

    bool isLocked() const { return entry_ != nullptr; }
    bool isExclusive() const { return entry_ != nullptr && exclusive_; }
    // The path the lock was taken by; empty when none is held.
    const QString& path() const { return path_; }

    struct Entry;

private:
    bool lock(const QString& path, bool exclusive, int waitMs);

    Entry* entry_ = nullptr;
    bool exclusive_ = false;
    QString path_;
};

} // namespace platform
