#include "SharedFileLock.h"

#include "PlatformErrors.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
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
    throw InOutError(what + path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err)));
}

} // namespace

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

bool SharedFileLock::lockShared(const QString& path, int waitMs)
{
    return lock(path, false, waitMs);
}

bool SharedFileLock::lockExclusive(const QString& path)
{
    return lock(path, true, 0);
}

bool SharedFileLock::lock(const QString& path, bool exclusive, int waitMs)
{
    unlock();
    const QByteArray native = QFile::encodeName(path);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, waitMs));
    // Held while waiting too: a wait is short, and the process's other locks
    // of the file must not change under it.
    const std::lock_guard guard(registryMutex());
    for (int attempt = 0;; ++attempt) {
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0660);
        if (fd < 0)
            throwIoError(QStringLiteral("Cannot open "), path, errno);
        struct stat opened {};
        if (::fstat(fd, &opened) != 0) {
            const int err = errno;
            ::close(fd);
            throwIoError(QStringLiteral("Cannot open "), path, err);
        }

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
            throw InOutError(QStringLiteral("Cannot lock %1: the file is being replaced").arg(path));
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
