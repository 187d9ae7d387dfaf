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
#include <sys/file.h>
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
    struct stat written {};
    if (!temporary_.isEmpty() && lock_ >= 0 && ::fstat(lock_, &written) == 0)
        removeTemporaryAt(folder_, temporary_, written);
    temporary_.clear();
    if (lock_ >= 0)
        ::close(lock_);
    lock_ = -1;
    folder_.close();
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
    discard();
    if (const int err = openParent(target_, folder_, name_))
        return fail(err);
    struct stat st {};
    if (folder_.trusted() && ::fstatat(folder_.fd(), name_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISLNK(st.st_mode)) {
        // Put by this user or root: the file it leads to is the one saved.
        int err = 0;
        const QString real = realPath(target_, &err);
        if (real.isEmpty())
            return fail(err != 0 ? err : ELOOP);
        if (const int openErr = openParent(real, folder_, name_))
            return fail(openErr);
    }
    if (::fstatat(folder_.fd(), name_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(EISDIR);
        // A file this user may not write, where no group shares the folder:
        // its owner keeps it read-only.
        if (S_ISREG(st.st_mode)
            && ::faccessat(folder_.fd(), name_.constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
            const int err = errno;
            if (err == EROFS || (err == EACCES && !isGroupFolder(folder_.fd())))
                return fail(err);
        }
    }
    removeLeftovers(folder_, name_);
    const int fd = createTemporaryAt(folder_, name_, temporary_);
    if (fd < 0)
        return fail(errno);
    // Its lock is held until the rename: a later save takes only an
    // unlocked one for left over.
    lock_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lock_ < 0) {
        const int err = errno;
        ::unlinkat(folder_.fd(), temporary_.constData(), 0);
        ::close(fd);
        discard();
        return fail(err);
    }
    if (const int err = setSharedFileModeIn(fd, folder_.fd())) {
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
    // Put in place only as the file written (the lock's descriptor is one of
    // it): a temporary name another member swapped meanwhile is refused.
    struct stat written {};
    int err = ::fstat(lock_, &written) == 0 ? 0 : errno;
    if (err == 0)
        err = commitTemporaryAt(folder_, temporary_, name_, written, true);
    if (err != 0) {
        discard();
        return fail(err);
    }
    temporary_.clear();
    syncFolder(folder_);
    discard();
    return true;
}

void SaveFile::cancelWriting()
{
    discard();
    setErrorString(QStringLiteral("Zápis súboru %1 bol zrušený").arg(target_));
}

void copyNewFile(const QString& from, const QString& to)
{
    const int source = openPath(from, O_RDONLY);
    if (source < 0)
        throw InOutError(
            QStringLiteral("Súbor %1 sa nepodarilo skopírovať do %2: %3").arg(from, to, systemErrorText(errno)));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{source};
    copyNewFile(source, from, to);
}

namespace {

// Copies the bytes of the open source into a file put at to by
// commitTemporaryAt: a new name only, or with replace what stands there.
void copyInto(int source, const QString& from, const QString& to, bool replace)
{
    const auto failed = [&](const QString& why) {
        return InOutError(QStringLiteral("Súbor %1 sa nepodarilo skopírovať do %2: %3").arg(from, to, why));
    };
    // A link or a second name another member put at to: named by the rule.
    const auto refusedAt = [&](int err) {
        QString code;
        const QString text = ruleRefusalText(to, err, &code);
        return text.isEmpty() ? failed(systemErrorText(err)) : InOutError(text, code);
    };
    OpenFolder folder;
    QByteArray name;
    QByteArray temporary;
    struct stat written {};
    int copy = -1;
    try {
        if (const int err = openParent(to, folder, name))
            throw refusedAt(err);
        struct stat st {};
        if (!replace && ::fstatat(folder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            throw refusedAt(EEXIST);
        removeLeftovers(folder, name);
        copy = createTemporaryAt(folder, name, temporary);
        if (copy < 0)
            throw failed(systemErrorText(errno));
        if (const int err = setSharedFileModeIn(copy, folder.fd()))
            throw failed(systemErrorText(err));
        QByteArray block(256 * 1024, Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::read(source, block.data(), size_t(block.size()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw failed(systemErrorText(errno));
            if (n == 0)
                break;
            for (ssize_t done = 0; done < n;) {
                const ssize_t w = ::write(copy, block.constData() + done, size_t(n - done));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w < 0)
                    throw failed(systemErrorText(errno));
                done += w;
            }
        }
        // On the disk before its name is: a crash never leaves a name on a
        // file that is not whole.
        if (::fsync(copy) != 0 || ::fstat(copy, &written) != 0)
            throw failed(systemErrorText(errno));
        if (const int err = commitTemporaryAt(folder, temporary, name, written, replace, copy)) {
            // Its temporary name swapped by another member.
            if (err == ELOOP || err == EMLINK)
                throw InOutError(cannotWriteText(to, err), cannotWriteCode(err));
            throw refusedAt(err);
        }
        temporary.clear();
        ::close(copy);
        syncFolder(folder);
    } catch (...) {
        if (copy >= 0) {
            if (!temporary.isEmpty() && ::fstat(copy, &written) == 0)
                removeTemporaryAt(folder, temporary, written);
            ::close(copy);
        }
        throw;
    }
}

} // namespace

void copyNewFile(int source, const QString& from, const QString& to)
{
    copyInto(source, from, to, false);
}

void copyOverFile(const QString& from, const QString& to)
{
    const int source = openPath(from, O_RDONLY);
    if (source < 0) {
        const int err = errno;
        if (err == ELOOP || err == EMLINK)
            throw InOutError(cannotWriteText(from, err), cannotWriteCode(err));
        throw InOutError(
            QStringLiteral("Súbor %1 sa nepodarilo skopírovať do %2: %3").arg(from, to, systemErrorText(err)));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{source};
    copyInto(source, from, to, true);
}

} // namespace platform
