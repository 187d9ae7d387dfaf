#include "SharedFileLock.h"

#include "FileAccess.h"
#include "FileOps.h"
#include "SafePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// One lock file of this process: its descriptor and the locks held through it.
struct SharedFileLock::Entry {
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    int shared = 0;
    int exclusive = 0;
};

namespace {

using Entry = SharedFileLock::Entry;

std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::unique_ptr<Entry>>& registry()
{
    static std::vector<std::unique_ptr<Entry>> entries;
    return entries;
}

Entry* findEntry(dev_t dev, ino_t ino)
{
    for (const auto& e : registry())
        if (e->dev == dev && e->ino == ino)
            return e.get();
    return nullptr;
}

// The lock on the whole file set to type; 0 or the errno.
int setLock(int fd, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    while (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

bool heldByAnother(int err)
{
    return err == EAGAIN || err == EACCES;
}

// A failure with the lock file at path. A link or a second name the rule
// met on the way to it, or at its temporary name while it was made (a name
// another member swapped), is the rule's refusal naming what it met; one at
// the lock file's own name is the lock file's.
[[noreturn]] void throwIoError(const QString& what, const QString& path, int err)
{
    const PathRefusal met = lastRefusal();
    const auto clean = [](const QString& p) { return QDir::cleanPath(QFileInfo(p).absoluteFilePath()); };
    if ((err == ELOOP || err == EMLINK) && met.err == err && !met.path.isEmpty() && clean(met.path) != clean(path))
        throw LockFileError(cannotWriteText(path, err), cannotWriteCode(err), path, err, met.path);
    throw LockFileError(what + path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err)), path, err);
}

// What the lock file is made for: like's owner, group and mode (a regular
// file, reached by the rule), else (like not given, not made yet, or a
// link the rule does not follow) those of the lock file's folder, held
// open. errno when neither can be read.
int vzorZamku(const OpenFolder& folder, const QString& like, struct stat& vzor)
{
    if (!like.isEmpty() && statPath(like, vzor) == 0 && S_ISREG(vzor.st_mode))
        return 0;
    return ::fstat(folder.fd(), &vzor) == 0 ? 0 : errno;
}

// A lock file an earlier version made for its maker alone (0640 under
// umask 022) opened by its owner, or by root: given the group and the
// group's access it would get now. Never narrowed, never replaced; a file
// of another owner stays as it is.
void zdielatAkoVzor(int fd, const OpenFolder& folder, const QString& like, const struct stat& opened)
{
    const bool root = ::geteuid() == 0;
    if (!root && opened.st_uid != ::geteuid())
        return;
    // Checked on the descriptor opened without following a link: a hard
    // link at the path would carry the change to a file outside the books.
    if (!S_ISREG(opened.st_mode) || opened.st_nlink != 1)
        return;
    struct stat vzor {};
    if (vzorZamku(folder, like, vzor) != 0)
        return;
    const uid_t vlastnik = root && opened.st_uid == 0 ? vzor.st_uid : uid_t(-1);
    if (opened.st_gid != vzor.st_gid || vlastnik != uid_t(-1)) {
        if (::fchown(fd, vlastnik, vzor.st_gid) != 0) {
            // Not a member of that group: the file keeps its own.
        }
    }
    const mode_t skupina = vzor.st_mode & (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP);
    if ((opened.st_mode & skupina) != skupina)
        if (::fchmod(fd, (opened.st_mode & 0777) | skupina) != 0) {
            // Left as it was: a later opening by its owner tries again.
        }
}

// A new lock file name in the open folder, for those who may use like
// (else the folder): made under a temporary name beside it, given like's
// group and read and write bits (and its owner when root makes it), then
// put in place without replacing anything. The descriptor, or -1 with err
// set; EEXIST when another copy put its file there first.
int createLockFile(const OpenFolder& folder, const QByteArray& name, const QString& like, int& err)
{
    struct stat vzor {};
    err = vzorZamku(folder, like, vzor);
    if (err != 0)
        return -1;
    QByteArray temporary;
    const int fd = createTemporaryAt(folder, name, temporary, O_RDWR);
    if (fd < 0) {
        err = errno;
        return -1;
    }
    // Owner and group as SQLite gives a database's -wal and -shm: root makes
    // it for like's owner, anyone else for like's group when a member of it
    // (else it keeps the default group). The mode whatever the umask.
    if (::fchown(fd, ::geteuid() == 0 ? vzor.st_uid : uid_t(-1), vzor.st_gid) != 0) {
        // Kept as made: the mode still gives its group access.
    }
    struct stat written {};
    if (::fchmod(fd, vzor.st_mode & (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP)) != 0 || ::fstat(fd, &written) != 0)
        err = errno;
    if (err == 0)
        err = commitTemporaryAt(folder, temporary, name, written, false, fd);
    if (err != 0) {
        if (::fstat(fd, &written) == 0)
            removeTemporaryAt(folder, temporary, written);
        ::close(fd);
        return -1;
    }
    // Its maker's flock goes: the lock file is locked by fcntl alone.
    ::flock(fd, LOCK_UN);
    return fd;
}

// The lock file name in the open folder, opened for reading and writing
// and never through a link, made when missing.
int openLockFile(const OpenFolder& folder, const QByteArray& name, const QString& like, int& err)
{
    for (int attempt = 0;; ++attempt) {
        int fd = openAt(folder, name, O_RDWR | O_NOFOLLOW);
        // Where the file system cannot refuse to replace a name, another
        // copy puts its new file in place through a second name that goes
        // at once: looked at again for a moment before it is refused.
        for (int wait = 0; fd < 0 && errno == EMLINK && wait < 50; ++wait) {
            ::usleep(10000);
            fd = openAt(folder, name, O_RDWR | O_NOFOLLOW);
        }
        if (fd >= 0 || errno != ENOENT) {
            err = fd >= 0 ? 0 : errno;
            return fd;
        }
        const int made = createLockFile(folder, name, like, err);
        if (made >= 0 || err != EEXIST || attempt >= 3)
            return made;
        // Another copy made it meanwhile: that one is the lock.
    }
}

} // namespace

LockFileError::LockFileError(const QString& message, const QString& path, int error)
    : InOutError(message)
    , path_(path)
    , error_(error)
{
}

LockFileError::LockFileError(const QString& message, const QString& refusalCode, const QString& path, int error,
                             const QString& refused)
    : InOutError(message, refusalCode)
    , path_(path)
    , error_(error)
    , refused_(refused)
{
}

SharedFileLock::~SharedFileLock()
{
    unlock();
}

SharedFileLock::SharedFileLock(SharedFileLock&& other) noexcept
    : entry_(other.entry_)
    , exclusive_(other.exclusive_)
    , path_(std::move(other.path_))
{
    other.entry_ = nullptr;
    other.exclusive_ = false;
    other.path_.clear();
}

SharedFileLock& SharedFileLock::operator=(SharedFileLock&& other) noexcept
{
    if (this != &other) {
        unlock();
        entry_ = other.entry_;
        exclusive_ = other.exclusive_;
        path_ = std::move(other.path_);
        other.entry_ = nullptr;
        other.exclusive_ = false;
        other.path_.clear();
    }
    return *this;
}

bool SharedFileLock::lockShared(const QString& path, int waitMs, const QString& like)
{
    return lock(path, false, waitMs, like);
}

bool SharedFileLock::lockExclusive(const QString& path, const QString& like)
{
    return lock(path, true, 0, like);
}

bool SharedFileLock::lock(const QString& path, bool exclusive, int waitMs, const QString& like)
{
    unlock();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, waitMs));
    // Held while waiting too: a wait is short, and the process's other locks
    // of the file must not change under it.
    const std::lock_guard guard(registryMutex());
    for (int attempt = 0;; ++attempt) {
        // Its folder reached by the rule and held: a link another member
        // swaps into the path meanwhile is never followed.
        OpenFolder folder;
        QByteArray name;
        if (const int err = openParent(path, folder, name))
            throwIoError(QStringLiteral("Cannot open "), path, err);
        int openError = 0;
        const int fd = openLockFile(folder, name, like, openError);
        if (fd < 0)
            throwIoError(QStringLiteral("Cannot open "), path, openError);
        struct stat opened {};
        if (::fstat(fd, &opened) != 0) {
            const int err = errno;
            ::close(fd);
            throwIoError(QStringLiteral("Cannot open "), path, err);
        }
        // The program makes its lock files regular, with a single name:
        // anything else at the path was put there by someone else.
        if (!S_ISREG(opened.st_mode) || opened.st_nlink != 1) {
            ::close(fd);
            throwIoError(QStringLiteral("Cannot open "), path, S_ISREG(opened.st_mode) ? EMLINK : EINVAL);
        }
        zdielatAkoVzor(fd, folder, like, opened);

        if (Entry* entry = findEntry(opened.st_dev, opened.st_ino)) {
            // The process's descriptor carries its locks; closing another
            // descriptor of the file leaves them (they belong to the open
            // file description).
            ::close(fd);
            if (exclusive) {
                if (entry->exclusive > 0)
                    return false;
                if (entry->shared > 0) {
                    // Over the process's own shared locks; refused, they stay.
                    const int err = setLock(entry->fd, F_WRLCK);
                    if (err != 0) {
                        if (heldByAnother(err))
                            return false;
                        throwIoError(QStringLiteral("Cannot lock "), path, err);
                    }
                }
                ++entry->exclusive;
            } else {
                ++entry->shared;
            }
            entry_ = entry;
            exclusive_ = exclusive;
            path_ = path;
            return true;
        }

        int err = 0;
        for (;;) {
            err = setLock(fd, exclusive ? F_WRLCK : F_RDLCK);
            if (err == 0 || !heldByAnother(err) || std::chrono::steady_clock::now() >= deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (err != 0) {
            ::close(fd);
            if (heldByAnother(err))
                return false;
            throwIoError(QStringLiteral("Cannot lock "), path, err);
        }
        // The lock counts only for the file that stands at its name: one
        // removed and made anew meanwhile is not the one the others lock.
        struct stat named {};
        if (::fstatat(folder.fd(), name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != opened.st_dev
            || named.st_ino != opened.st_ino) {
            ::close(fd);
            if (attempt < 3)
                continue;
            throw LockFileError(QStringLiteral("Cannot lock %1: the file is being replaced").arg(path), path, 0);
        }
        auto entry = std::make_unique<Entry>();
        entry->fd = fd;
        entry->dev = opened.st_dev;
        entry->ino = opened.st_ino;
        (exclusive ? entry->exclusive : entry->shared) = 1;
        entry_ = entry.get();
        exclusive_ = exclusive;
        path_ = path;
        registry().push_back(std::move(entry));
        return true;
    }
}

void SharedFileLock::unlock()
{
    if (!entry_)
        return;
    const std::lock_guard guard(registryMutex());
    Entry* entry = entry_;
    --(exclusive_ ? entry->exclusive : entry->shared);
    if (entry->exclusive == 0 && entry->shared == 0) {
        ::close(entry->fd);
        auto& entries = registry();
        entries.erase(std::find_if(entries.begin(), entries.end(), [entry](const auto& e) { return e.get() == entry; }));
    } else if (exclusive_ && entry->exclusive == 0) {
        // Back to shared: that conflicts with nobody. Should it fail, the
        // process keeps the file alone until its last lock goes.
        setLock(entry->fd, F_RDLCK);
    }
    entry_ = nullptr;
    exclusive_ = false;
    path_.clear();
}

} // namespace platform
