#include "SaveFile.h"

#include "FileAccess.h"
#include "FileOps.h"
#include "PlatformErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

SaveFile::SaveFile(const QString& name, QObject* parent) : QFile(parent), target_(name) {}

SaveFile::~SaveFile()
{
    discard();
}

QString SaveFile::fileName() const
{
    return target_;
}

bool SaveFile::fail(int err)
{
    error_ = err;
    const QString text = cannotWriteText(target_, err);
    setErrorString(text.isEmpty() ? systemErrorText(err) : text);
    return false;
}

void SaveFile::discard()
{
    if (QFile::isOpen())
        QFile::close();
    if (!temporary_.isEmpty())
        ::unlink(temporary_.constData());
    temporary_.clear();
}

void SaveFile::close()
{
    // Only commit() or cancelWriting() end the writing.
}

bool SaveFile::open(OpenMode mode)
{
    if (isOpen() || (mode & WriteOnly) == 0 || (mode & (ReadOnly | Append)) != 0) {
        setErrorString(QStringLiteral("Súbor %1 sa dá len zapísať celý").arg(target_));
        return false;
    }
    error_ = 0;
    const QFileInfo target(target_);
    const QString folder = target.absolutePath();
    const QByteArray native = QFile::encodeName(target_);
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(EISDIR);
        // A file this user may not write, where no group shares the folder:
        // its owner keeps it read-only.
        if (S_ISREG(st.st_mode) && ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0) {
            const int err = errno;
            if (err == EROFS || (err == EACCES && !isGroupFolder(folder)))
                return fail(err);
        }
    }
    temporary_ = QFile::encodeName(folder + QStringLiteral("/.") + target.fileName() + QStringLiteral(".tmp-XXXXXX"));
    const int fd = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        temporary_.clear();
        return fail(err);
    }
    if (const int err = setSharedFileMode(fd, folder)) {
        ::close(fd);
        discard();
        return fail(err);
    }
    if (!QFile::open(fd, mode, AutoCloseHandle)) {
        const QString why = QFile::errorString();
        ::close(fd);
        discard();
        setErrorString(why);
        error_ = EIO;
        return false;
    }
    return true;
}

bool SaveFile::commit()
{
    if (!QFile::isOpen() || temporary_.isEmpty()) {
        setErrorString(QStringLiteral("Súbor %1 nie je otvorený na zápis").arg(target_));
        return false;
    }
    if (QFile::error() != NoError || !flush()) {
        const QString why = QFile::errorString();
        discard();
        setErrorString(why);
        error_ = EIO;
        return false;
    }
    if (::fdatasync(handle()) != 0) {
        const int err = errno;
        discard();
        return fail(err);
    }
    QFile::close();
    // The name is replaced, whatever stands there: a link is never followed.
    if (::rename(temporary_.constData(), QFile::encodeName(target_).constData()) != 0) {
        const int err = errno;
        discard();
        return fail(err);
    }
    temporary_.clear();
    syncFolder(QFileInfo(target_).absolutePath());
    return true;
}

void SaveFile::cancelWriting()
{
    discard();
    setErrorString(QStringLiteral("Zápis súboru %1 bol zrušený").arg(target_));
}

void copyNewFile(const QString& from, const QString& to)
{
    const auto failed = [&](const QString& why) {
        return InOutError(QStringLiteral("Súbor %1 sa nepodarilo skopírovať do %2: %3").arg(from, to, why));
    };
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw failed(source.errorString());
    const QFileInfo target(to);
    if (target.exists() || target.isSymLink())
        throw failed(systemErrorText(EEXIST));

    const QString temporary =
        unusedPath(target.absolutePath(), QLatin1Char('.') + target.fileName() + QStringLiteral(".tmp-"));
    QFile copy(temporary);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw failed(copy.errorString());
    try {
        if (const int err = setSharedFileMode(copy.handle(), target.absolutePath()))
            throw failed(systemErrorText(err));
        while (!source.atEnd()) {
            const QByteArray block = source.read(256 * 1024);
            if (block.isEmpty() && source.error() != QFileDevice::NoError)
                throw failed(source.errorString());
            if (copy.write(block) != block.size())
                throw failed(copy.errorString());
        }
        if (!copy.flush())
            throw failed(copy.errorString());
        copy.close();
        if (const int err = renameNoReplace(temporary, to))
            throw failed(systemErrorText(err));
    } catch (...) {
        copy.close();
        QFile::remove(temporary);
        throw;
    }
}

} // namespace platform
