#include "FileOps.h"

#include "PlatformErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

} // namespace platform
