/*
 * Small file operations in which paths go through the link rules of SafePath: flushing files and
 * folders to disk, finding free temporary names, wording errno values in Slovak, and a lock file
 * held with flock. Failures that matter end in throwIoError, which joins the caller's sentence to
 * systemErrorText and lets throwFileError put the rule's own refusal first. FileLock keeps one
 * descriptor and its path; create or tryLock fills both, read and write work through that
 * descriptor, and unlock or destruction gives it up.
 */
#include "FileOps.h"

#include "FileAccess.h"
#include "PlatformErrors.h"
#include "SafePath.h"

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

// what: the Slovak sentence's beginning that names path ("Súbor %1 sa
// nepodarilo vytvoriť"). A link, a second name or a missing right met on the
// way is the rule's sentence with its code.
[[noreturn]] void throwIoError(const QString& what, const QString& path, int err)
{
    throwFileError(path, err,
                   what.arg(QDir::toNativeSeparators(path)) + QStringLiteral(": ") + systemErrorText(err)
                       + QLatin1Char('.'));
}

} // namespace

int renameNoReplace(const QString& from, const QString& to)
{
    return renamePath(from, to, false);
}

void syncFile(const QString& path)
{
    const int fd = openPath(path, O_RDONLY);
    if (fd < 0)
        throwIoError(QStringLiteral("Súbor %1 sa nedá otvoriť"), path, errno);
    const int rc = ::fsync(fd);
    // Saved before close, which may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (rc != 0)
        throwIoError(QStringLiteral("Súbor %1 sa nedá zapísať"), path, err);
}

// Best effort, unlike syncFile: a folder that cannot be opened or flushed is passed over silently.
void syncFolder(const QString& folder)
{
    OpenFolder open;
    if (open.open(folder) == 0)
        syncFolder(open);
}

void syncFolder(const OpenFolder& folder)
{
    if (!folder.isOpen())
        return;
    // Opening "." relative to the held descriptor reaches the same folder even if its path was
    // renamed meanwhile, and closing the new descriptor leaves the caller's open.
    const int fd = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

QString unusedName()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name;
    // sizeof counts the closing NUL, so 63 - 1 = 62, and bounded excludes its limit: indexes run
    // from 0 to 61.
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof(kChars) - 1))]);
    return name;
}

// The name is only looked up, not reserved: another process may take it before the caller creates
// it. A taken name (err 0) leads to another attempt, up to 100.
QString unusedPath(const QString& folder, const QString& prefix)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = QDir(folder).filePath(prefix + unusedName());
        struct stat st {};
        const int err = statPath(path, st);
        if (err == ENOENT)
            return path;
        // A link on the way is no taken name: tried again, it is met again.
        if (err == ELOOP || err == EMLINK || err == EACCES)
            throwFileError(refusedPath(path), err, QString());
    }
    throw InOutError(QStringLiteral("V priečinku %1 sa nenašlo voľné dočasné meno").arg(folder));
}

// Returns a fragment without capital or full stop, to follow a colon as in throwIoError. An
// unlisted number is shown as it is: 110 gives "chyba systému č. 110".
QString systemErrorText(int error)
{
    // The user reads these inside Slovak sentences.
    switch (error) {
    case ENOENT:
        return QStringLiteral("súbor alebo priečinok neexistuje");
    case ENOTDIR:
        return QStringLiteral("na ceste je súbor namiesto priečinka");
    case EISDIR:
        return QStringLiteral("na mieste súboru je priečinok");
    case EEXIST:
        return QStringLiteral("na tom mieste už niečo je");
    case EACCES:
    case EPERM:
        return QStringLiteral("chýba právo");
    case ELOOP:
        return QStringLiteral("na ceste je odkaz na iné miesto");
    case EMLINK:
        return QStringLiteral("súbor má viac mien (pevné odkazy)");
    case EROFS:
        return QStringLiteral("disk je len na čítanie");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("disk je plný");
    case EIO:
        return QStringLiteral("chyba čítania alebo zápisu na disk");
    case ENOTEMPTY:
        return QStringLiteral("priečinok nie je prázdny");
    case EXDEV:
        return QStringLiteral("cieľ je na inom disku");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("súbor práve používa iný program");
    case EAGAIN:
        return QStringLiteral("súbor sa medzitým zmenil");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("program má otvorených priveľa súborov");
    case ENAMETOOLONG:
        return QStringLiteral("meno je príliš dlhé");
    // unsafeToWrite reports another kind of file as EINVAL, hence this wording.
    case EINVAL:
        return QStringLiteral("na tom mieste nie je obyčajný súbor ani priečinok");
    default:
        return QStringLiteral("chyba systému č. %1").arg(error);
    }
}

FileLock::~FileLock()
{
    unlock();
}

// Closing the descriptor releases the flock; the file itself stays on disk. Calling it again does
// nothing.
void FileLock::unlock()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    path_.clear();
}

// Any lock held before is released first, so a create that throws leaves the object holding
// nothing.
void FileLock::create(const QString& path)
{
    unlock();
    OpenFolder folder;
    QByteArray name;
    if (const int err = openParent(path, folder, name))
        throwIoError(QStringLiteral("Súbor %1 sa nepodarilo vytvoriť"), path, err);
    removeLeftovers(folder, name);
    QByteArray temporary;
    const int fd = createTemporaryAt(folder, name, temporary, O_RDWR);
    if (fd < 0)
        throwIoError(QStringLiteral("Súbor %1 sa nepodarilo vytvoriť"), path, errno);
    struct stat written {};
    // Callers pass errno as an argument, so it is copied before fstat and close here can change
    // it. The fresh fstat identifies the temporary file to be removed.
    const auto fail = [&](const QString& what, int err) {
        if (::fstat(fd, &written) == 0)
            removeTemporaryAt(folder, temporary, written);
        ::close(fd);
        throwIoError(what, path, err);
    };
    // Made locked: the lock is the point of the file.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        fail(QStringLiteral("Súbor %1 sa nedá zamknúť"), errno);
    if (const int err = setSharedFileModeIn(fd, folder.fd()))
        fail(QStringLiteral("Súbor %1 sa nepodarilo vytvoriť"), err);
    // Taken after the mode and group are set, so written describes the file as it is committed.
    if (::fstat(fd, &written) != 0)
        fail(QStringLiteral("Súbor %1 sa nepodarilo vytvoriť"), errno);
    // Seen under its name only once locked, never over a file there, and
    // only as the file locked.
    if (const int err = commitTemporaryAt(folder, temporary, name, written, false, fd))
        fail(QStringLiteral("Súbor %1 sa nepodarilo vytvoriť"), err);
    // Only now does the object own the descriptor; every earlier failure has closed it in fail.
    fd_ = fd;
    path_ = path;
}

// Never waits and never says why it failed: a missing file, a missing right and a lock held
// elsewhere all give false.
bool FileLock::tryLock(const QString& path)
{
    unlock();
    OpenFolder folder;
    QByteArray name;
    if (openParent(path, folder, name) != 0)
        return false;
    const int fd = openAt(folder, name, O_RDWR | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // flock belongs to the open file, not the process, so a second FileLock in this same process
    // is refused too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // A holder removes the file before it lets go: the lock of a file that
    // no longer stands at path holds nothing.
    struct stat held {};
    struct stat named {};
    // Example: inode 12 is opened, its holder removes it and a new file with inode 15 takes the
    // name. Locking 12 succeeds, but the name now gives 15, so the result is false.
    if (::fstat(fd, &held) != 0 || ::fstatat(folder.fd(), name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0
        || held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    return true;
}

// pread takes its own offset, so each call starts at the beginning whatever was read before. A
// file of 5000 bytes comes as 4096, then 904, then 0, which ends the loop.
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

// Replaces the whole content, emptying the file first so that a shorter text leaves no old tail. A
// throw here leaves the lock held.
void FileLock::write(const QByteArray& bytes)
{
    if (fd_ < 0)
        throw InOutError(QStringLiteral("Zámok súboru nie je zabratý."));
    if (::ftruncate(fd_, 0) != 0)
        throwIoError(QStringLiteral("Súbor %1 sa nedá zapísať"), path_, errno);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd_, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throwIoError(QStringLiteral("Súbor %1 sa nedá zapísať"), path_, errno);
        // pwrite may take fewer bytes than asked; the next round continues from done.
        done += n;
    }
    if (::fsync(fd_) != 0)
        throwIoError(QStringLiteral("Súbor %1 sa nedá zapísať"), path_, errno);
}

} // namespace platform
