#include "SafePath.h"

#include "FileAccess.h"
#include "FileOps.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

std::mutex hookMutex;
std::atomic<bool> hookSet{false};
std::function<void(const char*, const QString&)>& hookFunction()
{
    static std::function<void(const char*, const QString&)> hook;
    return hook;
}

void hook(const char* stage, const QString& path)
{
    if (!hookSet.load(std::memory_order_acquire))
        return;
    std::function<void(const char*, const QString&)> f;
    {
        const std::lock_guard<std::mutex> lock(hookMutex);
        f = hookFunction();
    }
    if (f)
        f(stage, path);
}

std::atomic<bool> flagsRefused{false};

// renameat2 with flags as the file system answers it; a test makes it answer
// as a FUSE mount (bindfs) does, which has neither the exchange nor the
// refusal to replace.
int renameWithFlags(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    if (flags != 0 && flagsRefused.load(std::memory_order_acquire)) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(fromDir, from, toDir, to, flags);
}

bool cannotDo(int err)
{
    return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP;
}

// A FUSE mount keeps a file's attributes for a while (a second by default):
// the name left after another name of the file went is still shown with
// both, and judged a file with several names. Asked of the file system anew.
void refreshAttributes(int dirFd, const char* name)
{
    struct statx sx {};
    ::statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_NLINK | STATX_INO, &sx);
}

thread_local QString lastRefused;
thread_local int lastRefusedErr = 0;

int refuse(const QString& at, int err)
{
    lastRefused = at;
    lastRefusedErr = err;
    errno = err;
    return err;
}

std::mutex rootsMutex;
QStringList& extraRoots()
{
    static QStringList roots;
    return roots;
}

QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString realFolder(const QString& folder)
{
    const QString real = QFileInfo(folder).canonicalFilePath();
    return real.isEmpty() ? cleanAbsolute(folder) : real;
}

bool beneath(const QString& path, const QString& root, QString& rest)
{
    if (root.isEmpty())
        return false;
    if (path == root) {
        rest.clear();
        return true;
    }
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return false;
    rest = path.mid(prefix.size());
    return true;
}

// The administrator's folder that path lies in (the longest), by its real
// path or as it was spelled, and the rest of path below it. A path in none
// of them is judged from the root of the file system.
void splitPath(const QString& path, QString& root, QString& rest)
{
    const QString abs = cleanAbsolute(path);
    QList<std::pair<QString, QString>> roots; // real, spelled
    roots.append({programFolder(), cleanAbsolute(programFolderAsGiven())});
    {
        const std::lock_guard<std::mutex> lock(rootsMutex);
        for (int i = 0; i + 1 < extraRoots().size(); i += 2)
            roots.append({extraRoots().at(i), extraRoots().at(i + 1)});
    }
    qsizetype best = -1;
    for (const auto& [real, spelled] : roots) {
        for (const QString& r : {real, spelled}) {
            QString tail;
            if (r.size() > best && beneath(abs, r, tail)) {
                best = r.size();
                root = real;
                rest = tail;
            }
        }
    }
    if (best < 0) {
        root = QStringLiteral("/");
        rest = abs.mid(1);
    }
}

int folderTrust(int fd, bool& trusted)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    trusted = isTrustedFolder(st);
    return 0;
}

QString join(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Opens the folders of parts below root, one by one.
int walk(const QString& root, const QStringList& parts, int& out, bool& trusted)
{
    int fd = ::open(QFile::encodeName(root).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    QString shown = root;
    for (const QString& part : parts) {
        if (const int err = folderTrust(fd, trusted)) {
            ::close(fd);
            return err;
        }
        shown = join(shown, part);
        hook("walk", shown);
        const QByteArray name = QFile::encodeName(part);
        int next = ::openat(fd, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int err = next < 0 ? errno : 0;
        if (next < 0 && (err == ENOTDIR || err == ELOOP)) {
            struct stat st {};
            if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
                if (trusted) {
                    next = ::openat(fd, name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
                    err = next < 0 ? errno : 0;
                } else {
                    err = refuse(shown, ELOOP);
                }
            }
        }
        ::close(fd);
        if (next < 0)
            return err;
        fd = next;
    }
    if (const int err = folderTrust(fd, trusted)) {
        ::close(fd);
        return err;
    }
    out = fd;
    return 0;
}

// Where the descriptor's file really is: its /proc entry names it; empty
// when that cannot be read.
QString descriptorPath(int fd)
{
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    char buffer[4096];
    const ssize_t n = ::readlink(proc, buffer, sizeof buffer - 1);
    return n > 0 ? QFile::decodeName(QByteArray(buffer, int(n))) : QString();
}

// Opens the descriptor of an O_PATH one anew with flags: the very file that
// was judged, whatever stands at its name now.
int reopen(int pathFd, int flags)
{
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", pathFd);
    return ::open(proc, (flags & ~(O_CREAT | O_EXCL | O_NOFOLLOW)) | O_CLOEXEC);
}

} // namespace

void addAdministratorsFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    const QString real = realFolder(folder);
    const QString spelled = cleanAbsolute(folder);
    const std::lock_guard<std::mutex> lock(rootsMutex);
    QStringList& roots = extraRoots();
    for (int i = 0; i + 1 < roots.size(); i += 2)
        if (roots.at(i) == real && roots.at(i + 1) == spelled)
            return;
    roots << real << spelled;
}

bool isTrustedFolder(const struct stat& st)
{
    const uid_t me = ::geteuid();
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 && (st.st_uid == me || st.st_uid == 0);
}

OpenFolder::~OpenFolder()
{
    close();
}

OpenFolder::OpenFolder(OpenFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), trusted_(other.trusted_), path_(std::move(other.path_))
{
}

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        trusted_ = other.trusted_;
        path_ = std::move(other.path_);
    }
    return *this;
}

void OpenFolder::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

QString OpenFolder::realPath() const
{
    if (fd_ < 0)
        return QString();
    const QString real = descriptorPath(fd_);
    return real.isEmpty() ? path_ : real;
}

int OpenFolder::open(const QString& folder)
{
    close();
    lastRefused.clear();
    lastRefusedErr = 0;
    path_ = folder;
    QString root;
    QString rest;
    splitPath(folder.isEmpty() ? QStringLiteral(".") : folder, root, rest);
    return walk(root, rest.split(QLatin1Char('/'), Qt::SkipEmptyParts), fd_, trusted_);
}

int OpenFolder::openIn(const OpenFolder& parent, const QByteArray& name)
{
    close();
    lastRefused.clear();
    lastRefusedErr = 0;
    path_ = join(parent.path(), QFile::decodeName(name));
    hook("walk", path_);
    int fd = ::openat(parent.fd(), name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int err = fd < 0 ? errno : 0;
    if (fd < 0 && (err == ENOTDIR || err == ELOOP)) {
        struct stat st {};
        if (::fstatat(parent.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
            if (parent.trusted()) {
                fd = ::openat(parent.fd(), name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
                err = fd < 0 ? errno : 0;
            } else {
                err = refuse(path_, ELOOP);
            }
        }
    }
    if (fd < 0)
        return err;
    if (const int trustErr = folderTrust(fd, trusted_)) {
        ::close(fd);
        return trustErr;
    }
    fd_ = fd;
    return 0;
}

int openParent(const QString& path, OpenFolder& folder, QByteArray& name)
{
    folder.close();
    const QString abs = cleanAbsolute(path);
    const QFileInfo info(abs);
    name = QFile::encodeName(info.fileName());
    if (name.isEmpty())
        name = QByteArrayLiteral(".");
    return folder.open(info.path());
}

int openAt(const OpenFolder& folder, const QByteArray& name, int flags, mode_t mode)
{
    const QString shown = join(folder.path(), QFile::decodeName(name));
    for (int attempt = 0; attempt < 8; ++attempt) {
        int pathFd = ::openat(folder.fd(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (pathFd < 0) {
            if (errno != ENOENT || (flags & O_CREAT) == 0)
                return -1;
            const int fd = ::openat(folder.fd(), name.constData(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                    mode);
            if (fd >= 0 || errno != EEXIST || (flags & O_EXCL) != 0)
                return fd;
            continue; // made meanwhile by another
        }
        if ((flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) {
            ::close(pathFd);
            errno = EEXIST;
            return -1;
        }
        struct stat st {};
        if (freshStat(pathFd, st) != 0) {
            const int err = errno;
            ::close(pathFd);
            errno = err;
            return -1;
        }
        bool followed = false;
        if (S_ISLNK(st.st_mode)) {
            ::close(pathFd);
            if (!folder.trusted() || (flags & O_NOFOLLOW) != 0) {
                refuse(shown, ELOOP);
                return -1;
            }
            pathFd = ::openat(folder.fd(), name.constData(), O_PATH | O_CLOEXEC);
            if (pathFd < 0)
                return -1;
            if (freshStat(pathFd, st) != 0) {
                const int err = errno;
                ::close(pathFd);
                errno = err;
                return -1;
            }
            followed = true;
        }
        int err = 0;
        if (S_ISDIR(st.st_mode)) {
            if ((flags & O_ACCMODE) != O_RDONLY)
                err = EISDIR;
        } else if (!S_ISREG(st.st_mode)) {
            err = EINVAL;
        } else if ((flags & O_DIRECTORY) != 0) {
            err = ENOTDIR;
        } else if (st.st_nlink > 1 && !folder.trusted() && !followed) {
            err = refuse(shown, EMLINK);
        }
        if (err != 0) {
            ::close(pathFd);
            errno = err;
            return -1;
        }
        hook("open", shown);
        int fd = reopen(pathFd, flags);
        if (fd < 0 && errno == ENOENT && ::access("/proc/self/fd", X_OK) != 0) {
            // No /proc: the name again, and the file must be the one judged.
            fd = ::openat(folder.fd(), name.constData(), (flags & ~(O_CREAT | O_EXCL)) | O_NOFOLLOW | O_CLOEXEC);
            struct stat now {};
            if (fd >= 0 && (::fstat(fd, &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino)) {
                ::close(fd);
                fd = -1;
                errno = EAGAIN;
            }
        }
        const int openErr = errno;
        ::close(pathFd);
        errno = openErr;
        return fd;
    }
    errno = EAGAIN;
    return -1;
}

int openPath(const QString& path, int flags, mode_t mode)
{
    QString root;
    QString rest;
    splitPath(path, root, rest);
    OpenFolder folder;
    QByteArray name;
    if (rest.isEmpty()) {
        // The administrator's folder itself.
        return ::open(QFile::encodeName(root).constData(), flags | O_CLOEXEC, mode);
    }
    if (const int err = openParent(path, folder, name)) {
        errno = err;
        return -1;
    }
    return openAt(folder, name, flags, mode);
}

int freshStatAt(int dirFd, const char* name, struct stat& st, int flags)
{
    struct statx sx {};
    if (::statx(dirFd, name, flags | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &sx) != 0)
        return -1;
    st = {};
    st.st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    st.st_ino = sx.stx_ino;
    st.st_mode = sx.stx_mode;
    st.st_nlink = sx.stx_nlink;
    st.st_uid = sx.stx_uid;
    st.st_gid = sx.stx_gid;
    st.st_rdev = makedev(sx.stx_rdev_major, sx.stx_rdev_minor);
    st.st_size = off_t(sx.stx_size);
    st.st_blksize = blksize_t(sx.stx_blksize);
    st.st_blocks = blkcnt_t(sx.stx_blocks);
    st.st_atim = {time_t(sx.stx_atime.tv_sec), long(sx.stx_atime.tv_nsec)};
    st.st_mtim = {time_t(sx.stx_mtime.tv_sec), long(sx.stx_mtime.tv_nsec)};
    st.st_ctim = {time_t(sx.stx_ctime.tv_sec), long(sx.stx_ctime.tv_nsec)};
    return 0;
}

int freshStat(int fd, struct stat& st)
{
    return freshStatAt(fd, "", st, AT_EMPTY_PATH);
}

int statPath(const QString& path, struct stat& st)
{
    OpenFolder folder;
    QByteArray name;
    if (const int err = openParent(path, folder, name))
        return err;
    if (::fstatat(folder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (S_ISLNK(st.st_mode) && folder.trusted()) {
        struct stat target {};
        if (::fstatat(folder.fd(), name.constData(), &target, 0) == 0)
            st = target;
    }
    return 0;
}

int removePath(const QString& path)
{
    OpenFolder folder;
    QByteArray name;
    if (const int err = openParent(path, folder, name))
        return err;
    return ::unlinkat(folder.fd(), name.constData(), 0) == 0 ? 0 : errno;
}

namespace {

int removeEntry(int dirFd, const QByteArray& name, const QString& shown);

int listNames(int dirFd, std::vector<QByteArray>& names)
{
    names.clear();
    // A descriptor of its own for the listing: closedir closes it.
    const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return errno;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        const int err = errno;
        ::close(listFd);
        return err;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray n(entry->d_name);
        if (n != "." && n != "..")
            names.push_back(n);
    }
    ::closedir(dir);
    return 0;
}

int removeAllIn(int dirFd, const QString& shown)
{
    hook("remove", shown);
    std::vector<QByteArray> names;
    if (const int err = listNames(dirFd, names))
        return err;
    int first = 0;
    for (const QByteArray& n : names) {
        const int err = removeEntry(dirFd, n, join(shown, QFile::decodeName(n)));
        if (err != 0 && first == 0)
            first = err;
    }
    return first;
}

int removeEntry(int dirFd, const QByteArray& name, const QString& shown)
{
    struct stat st {};
    if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(dirFd, name.constData(), 0) == 0 || errno == ENOENT ? 0 : errno;
    const int sub = ::openat(dirFd, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) {
        // Swapped for a link (or a file) since: that goes itself.
        if (errno == ENOTDIR || errno == ELOOP)
            return ::unlinkat(dirFd, name.constData(), 0) == 0 || errno == ENOENT ? 0 : errno;
        return errno == ENOENT ? 0 : errno;
    }
    int err = removeAllIn(sub, shown);
    ::close(sub);
    if (::unlinkat(dirFd, name.constData(), AT_REMOVEDIR) != 0) {
        const int rmErr = errno;
        if (rmErr == ENOTDIR) {
            // The folder was swapped for a link while its contents went: the
            // link goes, the folder it was moved to stays (emptied).
            if (::unlinkat(dirFd, name.constData(), 0) != 0 && err == 0)
                err = errno;
        } else if (rmErr != ENOENT && err == 0) {
            err = rmErr;
        }
    }
    return err;
}

} // namespace

int listFolder(const OpenFolder& folder, std::vector<QByteArray>& names)
{
    const int err = listNames(folder.fd(), names);
    std::sort(names.begin(), names.end());
    return err;
}

int removeTree(const QString& path)
{
    OpenFolder folder;
    QByteArray name;
    if (const int err = openParent(path, folder, name))
        return err == ENOENT ? 0 : err;
    return removeEntry(folder.fd(), name, cleanAbsolute(path));
}

int removeTreeAt(const OpenFolder& folder, const QByteArray& name)
{
    return removeEntry(folder.fd(), name, join(folder.path(), QFile::decodeName(name)));
}

TemporaryFolder::TemporaryFolder(const QString& pathPrefix)
{
    QByteArray prefix;
    error_ = openParent(pathPrefix, parent_, prefix);
    if (error_ != 0)
        return;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = prefix + QFile::encodeName(unusedName());
        if (::mkdirat(parent_.fd(), name.constData(), 0700) != 0) {
            error_ = errno;
            if (error_ == EEXIST)
                continue;
            return;
        }
        error_ = setSharedFolderModeAt(parent_.fd(), name);
        if (error_ != 0) {
            ::unlinkat(parent_.fd(), name.constData(), AT_REMOVEDIR);
            return;
        }
        name_ = name;
        path_ = join(parent_.path(), QFile::decodeName(name));
        return;
    }
}

TemporaryFolder::~TemporaryFolder()
{
    if (autoRemove_)
        remove();
}

QString TemporaryFolder::errorString() const
{
    return error_ == 0 ? QString() : systemErrorText(error_);
}

int TemporaryFolder::remove()
{
    if (name_.isEmpty())
        return 0;
    const int err = removeTreeAt(parent_, name_);
    if (err == 0)
        name_.clear();
    return err;
}

int removeContents(const OpenFolder& folder)
{
    return removeAllIn(folder.fd(), folder.path());
}

int renamePath(const QString& from, const QString& to, bool replace)
{
    OpenFolder fromFolder;
    OpenFolder toFolder;
    QByteArray fromName;
    QByteArray toName;
    if (const int err = openParent(from, fromFolder, fromName))
        return err;
    if (const int err = openParent(to, toFolder, toName))
        return err;
    hook("rename", to);
    if (replace)
        return ::renameat(fromFolder.fd(), fromName.constData(), toFolder.fd(), toName.constData()) == 0 ? 0 : errno;
    if (renameWithFlags(fromFolder.fd(), fromName.constData(), toFolder.fd(), toName.constData(), RENAME_NOREPLACE)
        == 0)
        return 0;
    int err = errno;
    if (!cannotDo(err))
        return err;
    // A file system that cannot refuse the replacement itself: a hard link
    // never replaces (folders cannot be linked).
    struct stat st {};
    if (::fstatat(fromFolder.fd(), fromName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode)) {
        if (::linkat(fromFolder.fd(), fromName.constData(), toFolder.fd(), toName.constData(), 0) == 0) {
            ::unlinkat(fromFolder.fd(), fromName.constData(), 0);
            refreshAttributes(toFolder.fd(), toName.constData());
            return 0;
        }
        err = errno;
        if (err != EPERM && !cannotDo(err))
            return err;
    }
    if (::fstatat(toFolder.fd(), toName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(fromFolder.fd(), fromName.constData(), toFolder.fd(), toName.constData()) == 0 ? 0 : errno;
}

int makeFolderAt(const OpenFolder& folder, const QByteArray& name)
{
    if (::mkdirat(folder.fd(), name.constData(), 0700) != 0) {
        const int err = errno;
        struct stat st {};
        if (err == EEXIST && ::fstatat(folder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISDIR(st.st_mode))
                return 0;
            if (S_ISLNK(st.st_mode) && folder.trusted() && ::fstatat(folder.fd(), name.constData(), &st, 0) == 0
                && S_ISDIR(st.st_mode))
                return 0;
            return S_ISLNK(st.st_mode) ? refuse(join(folder.path(), QFile::decodeName(name)), ELOOP) : ENOTDIR;
        }
        return err;
    }
    return setSharedFolderModeAt(folder.fd(), name);
}

QString realPath(const QString& path, int* err)
{
    int ignored = 0;
    int& e = err ? *err : ignored;
    e = 0;
    QString root;
    QString rest;
    splitPath(path, root, rest);
    if (rest.isEmpty())
        return root;
    OpenFolder folder;
    QByteArray name;
    if (const int failed = openParent(path, folder, name)) {
        e = failed;
        if (failed != ENOENT)
            return QString();
        // A folder still to be made: nothing of it can lead elsewhere yet.
        return cleanAbsolute(path);
    }
    struct stat st {};
    if (::fstatat(folder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
        if (!folder.trusted()) {
            e = refuse(join(folder.path(), QFile::decodeName(name)), ELOOP);
            return QString();
        }
        const int fd = ::openat(folder.fd(), name.constData(), O_PATH | O_CLOEXEC);
        if (fd >= 0) {
            const QString real = descriptorPath(fd);
            ::close(fd);
            if (!real.isEmpty())
                return real;
        }
    }
    return join(folder.realPath(), QFile::decodeName(name));
}

QByteArray readAll(int fd, const QString& path)
{
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw InOutError(QStringLiteral("Súbor %1 sa nedá prečítať: %2")
                                 .arg(QDir::toNativeSeparators(path), systemErrorText(errno)));
        if (n == 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

QByteArray readFile(const QString& path)
{
    const int fd = openPath(path, O_RDONLY);
    if (fd < 0) {
        const int err = errno;
        // A right missing to read is no write's: only a link or another kind
        // of file gets the rule's sentence here.
        throwFileError(path, err == ELOOP || err == EMLINK || err == EINVAL ? err : 0,
                       QStringLiteral("Súbor %1 sa nedá otvoriť: %2")
                           .arg(QDir::toNativeSeparators(path), systemErrorText(err)));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    return readAll(fd, path);
}

QString refusedPath(const QString& path)
{
    if (lastRefused.isEmpty())
        return path;
    const QString abs = cleanAbsolute(path);
    const QString refused = cleanAbsolute(lastRefused);
    if (abs == refused || abs.startsWith(refused + QLatin1Char('/')))
        return lastRefused;
    // The temporary name of a save of path, swapped while it was saved.
    const QFileInfo file(abs);
    const QFileInfo met(refused);
    if (met.path() == file.path()
        && met.fileName().startsWith(QFile::decodeName(leftoverPrefix(QFile::encodeName(file.fileName())))))
        return lastRefused;
    return path;
}

PathRefusal lastRefusal()
{
    return PathRefusal{lastRefused, lastRefusedErr};
}

QByteArray leftoverPrefix(const QByteArray& name)
{
    return QByteArrayLiteral(".") + name + QByteArrayLiteral(".tmp-");
}

int createTemporaryAt(const OpenFolder& folder, const QByteArray& name, QByteArray& temporary, int flags)
{
    const int access = (flags & O_ACCMODE) == O_RDWR ? O_RDWR : O_WRONLY;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = leftoverPrefix(name) + QFile::encodeName(unusedName());
        const int fd = ::openat(folder.fd(), temporary.constData(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                0600);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST)
            break;
    }
    const int err = errno;
    temporary.clear();
    errno = err;
    return -1;
}

namespace {

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether name in the folder is the file written: 0, the errno of fstatat,
// or what the rule calls what stands there instead (EMLINK for a second
// name of another file, ELOOP for a link or anything else swapped in).
int holdsWritten(int folderFd, const QByteArray& name, const struct stat& written)
{
    struct stat st {};
    if (freshStatAt(folderFd, name.constData(), st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (sameFile(st, written))
        return 0;
    return S_ISREG(st.st_mode) && st.st_nlink > 1 ? EMLINK : ELOOP;
}

// A folder of this user's alone, made beside name for one commit and
// removed with it: what is moved in there no other member can rename, swap
// or replace.
class OwnFolder {
public:
    OwnFolder() = default;
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;
    ~OwnFolder()
    {
        if (fd_ < 0)
            return;
        // Only the folder made here, and only empty: one another member
        // renamed it to stays where he put it.
        struct stat now {};
        if (::fstatat(dir_, name_.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(now, made_))
            ::unlinkat(dir_, name_.constData(), AT_REMOVEDIR);
        ::close(fd_);
    }

    // 0, or the errno.
    int make(int dir, const QByteArray& name)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray candidate = leftoverPrefix(name) + QFile::encodeName(unusedName());
            if (::mkdirat(dir, candidate.constData(), 0700) != 0) {
                if (errno == EEXIST)
                    continue;
                return errno;
            }
            // Judged as opened: a folder another member swapped in at once
            // is his, and left to him.
            const int fd = ::openat(dir, candidate.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            struct stat st {};
            if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
                if (fd >= 0)
                    ::close(fd);
                continue;
            }
            if ((st.st_mode & 077) != 0) {
                // A default ACL of the folder gave the group its access.
                char proc[64];
                std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
                if (::chmod(proc, 0700) != 0 || ::fstat(fd, &st) != 0 || (st.st_mode & 077) != 0) {
                    ::close(fd);
                    ::unlinkat(dir, candidate.constData(), AT_REMOVEDIR);
                    return EPERM;
                }
            }
            dir_ = dir;
            name_ = candidate;
            fd_ = fd;
            made_ = st;
            return 0;
        }
        return EAGAIN;
    }

    int fd() const { return fd_; }

private:
    int dir_ = -1;
    QByteArray name_;
    int fd_ = -1;
    struct stat made_ {};
};

// A FUSE mount (libfuse's own, bindfs) takes each name of a file for a file
// of its own: it only renames a name that goes while a descriptor of it is
// open (to ".fuse_hidden…"), so that the file keeps a second name until the
// descriptor closes, and a lock (flock) taken through one name is not seen
// through another. The descriptor the caller keeps of the file written
// (locked, as createTemporaryAt made it) is opened anew at name and locked
// there before the temporary name goes. Where both names are one file to
// the kernel, the new descriptor cannot take the lock the kept one holds,
// and the kept one stays as it is.
void moveDescriptor(int dir, const QByteArray& name, const struct stat& written, int held)
{
    if (held < 0)
        return;
    const int status = ::fcntl(held, F_GETFL);
    const int descriptor = ::fcntl(held, F_GETFD);
    if (status < 0 || descriptor < 0)
        return;
    const int fd = ::openat(dir, name.constData(), (status & (O_ACCMODE | O_APPEND)) | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && sameFile(st, written) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const off_t at = ::lseek(held, 0, SEEK_CUR);
        if (at >= 0)
            ::lseek(fd, at, SEEK_SET);
        ::dup3(fd, held, (descriptor & FD_CLOEXEC) != 0 ? O_CLOEXEC : 0);
    }
    ::close(fd);
}

// Puts the file written in place where the file system can neither exchange
// two names nor refuse to replace one (a FUSE mount such as bindfs). The
// temporary name is first moved into a folder of this user's own and judged
// there: anything another member swapped in goes back to the temporary
// name, and name keeps what it held. From that folder nobody else can take
// it, so a plain rename replaces name with the file written and nothing
// else; without replace a hard link takes name only where nothing stands
// (EEXIST). Never a moment without the old file or the new at name.
int commitWithoutExchange(const OpenFolder& folder, const QByteArray& temporary, const QByteArray& name,
                          const struct stat& written, bool replace, int held,
                          const std::function<int(int)>& swapped)
{
    static const char kInside[] = "subor";
    const int dir = folder.fd();
    OwnFolder own;
    if (const int err = own.make(dir, name))
        return err;
    if (::renameat(dir, temporary.constData(), own.fd(), kInside) != 0) {
        const int err = errno;
        const int there = holdsWritten(dir, temporary, written);
        return there == 0 ? err : swapped(there);
    }
    const auto back = [&] { ::renameat(own.fd(), kInside, dir, temporary.constData()); };
    if (const int err = holdsWritten(own.fd(), kInside, written)) {
        back();
        return swapped(err);
    }
    if (replace) {
        if (::renameat(own.fd(), kInside, dir, name.constData()) != 0) {
            const int err = errno;
            back();
            return err;
        }
        return 0;
    }
    if (::linkat(own.fd(), kInside, dir, name.constData(), 0) != 0) {
        int err = errno;
        if (err == EPERM || cannotDo(err)) {
            // Without hard links either: a check before the rename.
            struct stat st {};
            if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                err = EEXIST;
            else if (errno != ENOENT)
                err = errno;
            else if (::renameat(own.fd(), kInside, dir, name.constData()) == 0)
                return 0;
            else
                err = errno;
        }
        back();
        return err;
    }
    moveDescriptor(dir, name, written, held);
    ::unlinkat(own.fd(), kInside, 0);
    refreshAttributes(dir, name.constData());
    return 0;
}

} // namespace

int commitTemporaryAt(const OpenFolder& folder, const QByteArray& temporary, const QByteArray& name,
                      const struct stat& written, bool replace, int held)
{
    const int dir = folder.fd();
    const char* const from = temporary.constData();
    const char* const to = name.constData();
    const std::function<int(int)> swapped = [&](int err) {
        return refuse(join(folder.path(), QFile::decodeName(temporary)), err == ENOENT ? ELOOP : err);
    };
    if (const int err = holdsWritten(dir, temporary, written))
        return err == ENOENT ? ENOENT : swapped(err);
    hook("rename", join(folder.path(), QFile::decodeName(name)));
    for (int attempt = 0; attempt < 4; ++attempt) {
        struct stat there {};
        const bool taken = ::fstatat(dir, to, &there, AT_SYMLINK_NOFOLLOW) == 0;
        if (!taken && errno != ENOENT)
            return errno;
        if (taken && !replace)
            return EEXIST;
        if (taken) {
            if (S_ISDIR(there.st_mode))
                return EISDIR;
            if (renameWithFlags(dir, from, dir, to, RENAME_EXCHANGE) == 0) {
                // The file replaced now stands at the temporary name.
                struct stat replaced {};
                int err = holdsWritten(dir, name, written);
                if (err == 0 && ::fstatat(dir, from, &replaced, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(replaced.st_mode))
                    err = EISDIR;
                if (err != 0) {
                    renameWithFlags(dir, from, dir, to, RENAME_EXCHANGE);
                    return err == EISDIR ? EISDIR : swapped(err);
                }
                ::unlinkat(dir, from, 0);
                return 0;
            }
            const int err = errno;
            if (err == ENOENT)
                continue; // removed meanwhile: put in place as a new name
            if (!cannotDo(err))
                return err;
            return commitWithoutExchange(folder, temporary, name, written, true, held, swapped);
        }
        if (renameWithFlags(dir, from, dir, to, RENAME_NOREPLACE) == 0) {
            // Judged at name once moved: anything else than the file
            // written goes back to the temporary name.
            const int err = holdsWritten(dir, name, written);
            if (err == 0)
                return 0;
            renameWithFlags(dir, to, dir, from, RENAME_NOREPLACE);
            return swapped(err);
        }
        int err = errno;
        if (err == EEXIST)
            continue; // made meanwhile
        if (!cannotDo(err))
            return err;
        return commitWithoutExchange(folder, temporary, name, written, replace, held, swapped);
    }
    return EAGAIN;
}

void removeTemporaryAt(const OpenFolder& folder, const QByteArray& temporary, const struct stat& written)
{
    if (folder.isOpen() && !temporary.isEmpty() && holdsWritten(folder.fd(), temporary, written) == 0)
        ::unlinkat(folder.fd(), temporary.constData(), 0);
}

void removeLeftovers(const OpenFolder& folder, const QByteArray& name)
{
    const QByteArray prefix = leftoverPrefix(name);
    removeLeftovers(folder, [&prefix](const QByteArray& n) { return n.startsWith(prefix) && n.size() > prefix.size(); });
}

void removeLeftovers(const OpenFolder& folder, const std::function<bool(const QByteArray& name)>& isTemporary)
{
    const int listFd = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    std::vector<QByteArray> found;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray n(entry->d_name);
        if (isTemporary(n))
            found.push_back(n);
    }
    ::closedir(dir);
    const time_t now = std::time(nullptr);
    for (const QByteArray& n : found) {
        // The folder of a commit killed midway on a file system without the
        // exchange (only its maker's), with the file it was putting in place.
        struct stat own {};
        if (::fstatat(folder.fd(), n.constData(), &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(own.st_mode)) {
            if (own.st_uid == ::geteuid() && (own.st_mode & 077) == 0 && now - own.st_mtime > 60)
                removeTreeAt(folder, n);
            continue;
        }
        const int fd = ::openat(folder.fd(), n.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        struct stat named {};
        // A writer locks its temporary file at once; the minute covers the
        // moment between making it and locking it.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && now - st.st_mtime > 60
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(folder.fd(), n.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && named.st_dev == st.st_dev && named.st_ino == st.st_ino)
            ::unlinkat(folder.fd(), n.constData(), 0);
        ::close(fd);
    }
}

namespace testing {

void setPathHook(std::function<void(const char* stage, const QString& path)> f)
{
    const std::lock_guard<std::mutex> lock(hookMutex);
    hookFunction() = std::move(f);
    hookSet.store(static_cast<bool>(hookFunction()), std::memory_order_release);
}

void setRenameFlagsRefused(bool refused)
{
    flagsRefused.store(refused, std::memory_order_release);
}

} // namespace testing

} // namespace platform
