#include "FileOps.h"

#include "FileAccess.h"
#include "PlatformErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool unsupported(int err)
{
    return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP;
}

[[noreturn]] void throwIoError(const QString& what, const QString& path, int err)
{
    throw InOutError(what + path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err)));
}

} // namespace

int renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    int err = errno;
    if (!unsupported(err))
        return err;
    // A hard link never replaces either (folders cannot be linked).
    if (!QFileInfo(from).isDir()) {
        if (::link(a.constData(), b.constData()) == 0) {
            ::unlink(a.constData());
            return 0;
        }
        err = errno;
        if (err != EPERM && !unsupported(err))
            return err;
    }
    const QFileInfo target(to);
    if (target.exists() || target.isSymLink())
        return EEXIST;
    return ::rename(a.constData(), b.constData()) == 0 ? 0 : errno;
}

void syncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throwIoError(QStringLiteral("Cannot open "), path, errno);
    const int rc = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    if (rc != 0)
        throwIoError(QStringLiteral("Cannot write "), path, err);
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

QString unusedPath(const QString& folder, const QString& prefix)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = prefix;
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof(kChars) - 1))]);
        const QString path = QDir(folder).filePath(name);
        const QFileInfo fi(path);
        if (!fi.exists() && !fi.isSymLink())
            return path;
    }
    throw InOutError(QStringLiteral("V priečinku %1 sa nenašlo voľné dočasné meno").arg(folder));
}

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

FileLock::~FileLock()
{
    unlock();
}

void FileLock::unlock()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    path_.clear();
}

void FileLock::create(const QString& path)
{
    unlock();
    const QFileInfo target(path);
    const QString temporary = unusedPath(target.absolutePath(), QLatin1Char('.') + target.fileName() + QStringLiteral(".tmp-"));
    const QByteArray native = QFile::encodeName(temporary);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throwIoError(QStringLiteral("Cannot create "), temporary, errno);
    if (const int err = setSharedFileMode(fd, target.absolutePath())) {
        ::close(fd);
        ::unlink(native.constData());
        throwIoError(QStringLiteral("Cannot create "), temporary, err);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(native.constData());
        throwIoError(QStringLiteral("Cannot lock "), temporary, err);
    }
    // Seen under its name only once locked.
    if (const int err = renameNoReplace(temporary, path)) {
        ::close(fd);
        ::unlink(native.constData());
        throwIoError(QStringLiteral("Cannot create "), path, err);
    }
    fd_ = fd;
    path_ = path;
}

bool FileLock::tryLock(const QString& path)
{
    unlock();
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // A holder removes the file before it lets go: the lock of a file that
    // no longer stands at path holds nothing.
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || ::lstat(native.constData(), &named) != 0 || held.st_dev != named.st_dev
        || held.st_ino != named.st_ino) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    return true;
}

QByteArray FileLock::read() const
{
    QByteArray bytes;
    if (fd_ < 0)
        return bytes;
    char buffer[4096];
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(fd_, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, n);
        offset += n;
    }
    return bytes;
}

void FileLock::write(const QByteArray& bytes)
{
    if (fd_ < 0)
        throw InOutError(QStringLiteral("The lock is not held"));
    if (::ftruncate(fd_, 0) != 0)
        throwIoError(QStringLiteral("Cannot write "), path_, errno);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd_, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throwIoError(QStringLiteral("Cannot write "), path_, errno);
        done += n;
    }
    if (::fsync(fd_) != 0)
        throwIoError(QStringLiteral("Cannot write "), path_, errno);
}

} // namespace platform
