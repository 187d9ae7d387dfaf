#include "SharedFileLock.h"

#include "FileOps.h"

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

[[noreturn]] void throwIoError(const QString& what, const QString& path, int err)
{
    throw LockFileError(what + path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err)), path, err);
}

// A new lock file at native, for those who may use like (else the folder):
// made under a temporary name beside it, given like's group and read and
// write bits (and its owner when root makes it), then put in place without
// replacing anything. The descriptor, or -1 with err set; EEXIST when
// another copy put its file there first.
// What the lock file at native is made for: like's owner, group and mode,
// else (like not given or not made yet) those of the file's folder. errno
// when neither can be read.
int vzorZamku(const QByteArray& native, const QString& like, struct stat& vzor)
{
    if (!like.isEmpty() && ::stat(QFile::encodeName(like).constData(), &vzor) == 0)
        return 0;
    const QFileInfo target(QFile::decodeName(native));
    return ::stat(QFile::encodeName(target.absolutePath()).constData(), &vzor) == 0 ? 0 : errno;
}

// A lock file an earlier version made for its maker alone (0640 under
// umask 022) opened by its owner, or by root: given the group and the
// group's access it would get now. Never narrowed, never replaced; a file
// of another owner stays as it is.
void zdielatAkoVzor(int fd, const QByteArray& native, const QString& like, const struct stat& opened)
{
    const bool root = ::geteuid() == 0;
    if (!root && opened.st_uid != ::geteuid())
        return;
    // Checked on the descriptor opened without following a link: a hard
    // link at the path would carry the change to a file outside the books.
    if (!S_ISREG(opened.st_mode) || opened.st_nlink != 1)
        return;
    struct stat vzor {};
    if (vzorZamku(native, like, vzor) != 0)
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

int createLockFile(const QByteArray& native, const QString& like, int& err)
{
    err = 0;
    const QFileInfo target(QFile::decodeName(native));
    struct stat vzor {};
    err = vzorZamku(native, like, vzor);
    if (err != 0)
        return -1;
    QByteArray temporary =
        QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".tmp-XXXXXX"));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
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
    if (::fchmod(fd, vzor.st_mode & (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP)) != 0)
        err = errno;
    if (err == 0)
        err = renameNoReplace(QFile::decodeName(temporary), QFile::decodeName(native));
    if (err != 0) {
        ::close(fd);
        ::unlink(temporary.constData());
        return -1;
    }
    return fd;
}

// The lock file at native opened for reading and writing, made when missing.
int openLockFile(const QByteArray& native, const QString& like, int& err)
{
    for (int attempt = 0;; ++attempt) {
        const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0 || errno != ENOENT) {
            err = fd >= 0 ? 0 : errno;
            return fd;
        }
        const int made = createLockFile(native, like, err);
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
    const QByteArray native = QFile::encodeName(path);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, waitMs));
    // Held while waiting too: a wait is short, and the process's other locks
    // of the file must not change under it.
    const std::lock_guard guard(registryMutex());
    for (int attempt = 0;; ++attempt) {
        int openError = 0;
        const int fd = openLockFile(native, like, openError);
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
        zdielatAkoVzor(fd, native, like, opened);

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
        // The lock counts only for the file that stands at path: one removed
        // and made anew meanwhile is not the one the others lock.
        struct stat named {};
        if (::lstat(native.constData(), &named) != 0 || named.st_dev != opened.st_dev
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
