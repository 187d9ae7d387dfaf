#pragma once
#include "PlatformErrors.h"

#include <QString>

namespace platform {

// A lock file that cannot be made, opened or locked: its path and the errno
// (0 when it kept being replaced while it was taken).
class LockFileError : public InOutError {
public:
    LockFileError(const QString& message, const QString& path, int error);
    // A link or a second name that the file-access rule met on the way to
    // the lock file, or at its temporary name while it was made (a name
    // another member swapped): message is the rule's sentence naming it
    // (cannotWriteText), refusalCode its code (078), refused what it met.
    LockFileError(const QString& message, const QString& refusalCode, const QString& path, int error,
                  const QString& refused);
    const QString& path() const { return path_; }
    int error() const { return error_; }
    // What the rule refused on the way; empty when the lock file itself
    // could not be used (a link, a second name, a folder at its own name).
    const QString& refusedPath() const { return refused_; }

private:
    QString path_;
    int error_;
    QString refused_;
};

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

    // Takes the lock file at path shared, making it when it is missing; its
    // folder must exist. The file and its folder are reached by the rule of
    // SafePath and the folder is held while the file is opened, made and
    // judged. While another copy holds it alone, waits up to
    // waitMs for it to let go. False when it still holds it then. Throws
    // LockFileError when the file cannot be made, opened or locked.
    //
    // A file made here is for everyone who may use what it stands for,
    // whatever the umask of its maker: it takes the group and the read and
    // write bits of like (the database it guards; the folder of path when
    // like is empty or missing), and when made by root, like's owner too. It
    // is made whole under a temporary name and put in place without
    // replacing a file another copy made meanwhile; an existing file is
    // never replaced, and opened by its owner (or root) it gains like's
    // group and group access when it lacks them (an earlier version made it
    // for its maker alone).
    bool lockShared(const QString& path, int waitMs = 0, const QString& like = QString());
    // Takes the lock file at path alone, without waiting. False while
    // another copy holds it in any way, or this process holds it alone
    // already. Makes it and throws as lockShared.
    bool lockExclusive(const QString& path, const QString& like = QString());
    // Lets go of this lock; the file stays.
    void unlock();

    bool isLocked() const { return entry_ != nullptr; }
    bool isExclusive() const { return entry_ != nullptr && exclusive_; }
    // The path the lock was taken by; empty when none is held.
    const QString& path() const { return path_; }

    struct Entry;

private:
    bool lock(const QString& path, bool exclusive, int waitMs, const QString& like);

    Entry* entry_ = nullptr;
    bool exclusive_ = false;
    QString path_;
};

} // namespace platform
