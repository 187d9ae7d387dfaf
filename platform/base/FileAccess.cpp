#include "FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr mode_t kOthers = S_IRWXO;
constexpr mode_t kSharedFile = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP;
constexpr mode_t kSharedFolder = S_IRWXU | S_IRWXG;

// Linux tells the umask in /proc; umask() itself can read it only by setting
// another one for a moment.
bool umaskFromProc(mode_t& mask)
{
    std::FILE* f = std::fopen("/proc/self/status", "re");
    if (!f)
        return false;
    char line[256];
    unsigned value = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f))
        found = std::sscanf(line, "Umask: %o", &value) == 1;
    std::fclose(f);
    if (found)
        mask = mode_t(value) & 0777;
    return found;
}

// The folder's group when the folder is a group's: its group may write in
// it and others may not.
bool groupOfFolder(const QString& folder, gid_t& group)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData(), &st) != 0
        || !S_ISDIR(st.st_mode) || (st.st_mode & S_IWGRP) == 0 || (st.st_mode & S_IWOTH) != 0)
        return false;
    group = st.st_gid;
    return true;
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// The file the descriptor is open on may be changed by this process: a
// regular file with a single name (a hard link elsewhere would carry the
// change out of the books), its own or any when root.
bool mayChange(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && (st.st_uid == ::geteuid() || ::geteuid() == 0);
}

// chmod through a descriptor that may be an O_PATH one (which fchmod
// refuses): its /proc entry names the file itself, never a link.
int chmodDescriptor(int fd, mode_t mode, bool pathOnly)
{
    if (!pathOnly)
        return ::fchmod(fd, mode) == 0 ? 0 : errno;
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    return ::chmod(proc, mode) == 0 ? 0 : errno;
}

int chgrpDescriptor(int fd, gid_t group, bool pathOnly)
{
    const int rc = pathOnly ? ::fchownat(fd, "", uid_t(-1), group, AT_EMPTY_PATH) : ::fchown(fd, uid_t(-1), group);
    return rc == 0 ? 0 : errno;
}

int kindError(const struct stat& st)
{
    if (S_ISLNK(st.st_mode))
        return ELOOP;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    return st.st_nlink > 1 ? EMLINK : 0;
}

// What a file just made in folder gets: the mode and, in a group's folder,
// the group. A maker that is no member of that group keeps its own group.
int shareNew(int fd, const QString& folder, bool pathOnly)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    if (const int err = kindError(st))
        return err;
    gid_t group = 0;
    if (groupOfFolder(folder, group) && st.st_gid != group && chgrpDescriptor(fd, group, pathOnly) != 0) {
        // Not a member of the folder's group: the mode still gives the
        // file's own group its access.
    }
    return chmodDescriptor(fd, sharedFileMode(folder), pathOnly);
}

void shareExisting(int fd, const QString& folder, bool pathOnly)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !mayChange(st))
        return;
    mode_t mode = st.st_mode & 07777 & ~kOthers;
    gid_t group = 0;
    if (groupOfFolder(folder, group)) {
        // The group gets what the owner has: a file its owner keeps read-only
        // stays so.
        mode |= (st.st_mode & (S_IRUSR | S_IWUSR)) >> 3;
        if (st.st_gid != group && chgrpDescriptor(fd, group, pathOnly) != 0) {
            // Not a member: the file keeps its group.
        }
    }
    if (mode != (st.st_mode & 07777))
        chmodDescriptor(fd, mode, pathOnly);
}

QString ownerName(uid_t uid)
{
    if (const struct passwd* pw = ::getpwuid(uid))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(uid);
}

} // namespace

void restrictFileAccess()
{
    // The stricter mask stands for the moment in between.
    const mode_t previous = ::umask(S_IRWXG | S_IRWXO);
    ::umask(previous | kOthers);
}

mode_t currentUmask()
{
    mode_t mask = 0;
    if (umaskFromProc(mask))
        return mask;
    mask = ::umask(S_IRWXG | S_IRWXO);
    ::umask(mask);
    return mask;
}

bool isGroupFolder(const QString& folder)
{
    gid_t group = 0;
    return groupOfFolder(folder, group);
}

mode_t sharedFileMode(const QString& folder)
{
    return isGroupFolder(folder) ? kSharedFile : kSharedFile & ~currentUmask();
}

mode_t sharedFolderMode(const QString& folder)
{
    // Set-group-ID, so that what others make inside takes the group too.
    return isGroupFolder(folder) ? kSharedFolder | S_ISGID : kSharedFolder & ~currentUmask();
}

int setSharedFileMode(int fd, const QString& folder)
{
    return shareNew(fd, folder, false);
}

int setSharedFileMode(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int err = shareNew(fd, folderOf(path), true);
    ::close(fd);
    return err;
}

int makeFolders(const QString& folder)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    const QString parent = folderOf(path);
    if (parent != path) {
        if (const int err = makeFolders(parent))
            return err;
    }
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0) {
        const int err = errno;
        // Made meanwhile by another copy.
        if (err == EEXIST && ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return 0;
        return err;
    }
    return setSharedFolderMode(path);
}

int setSharedFolderMode(const QString& folder)
{
    // Through a descriptor of the folder: a link put in its place meanwhile
    // is refused, not followed.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const QString parent = folderOf(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    struct stat st {};
    gid_t group = 0;
    if (groupOfFolder(parent, group) && ::fstat(fd, &st) == 0 && st.st_gid != group
        && ::fchown(fd, uid_t(-1), group) != 0) {
        // Not a member of the folder's group: the folder keeps its own.
    }
    const int err = ::fchmod(fd, sharedFolderMode(parent)) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

void shareExistingFile(int fd, const QString& folder)
{
    shareExisting(fd, folder, false);
}

void shareExistingFile(const QString& path)
{
    // Never a descriptor that could read or write: closing one would drop the
    // locks SQLite holds on a database through its own.
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    shareExisting(fd, folderOf(path), true);
    ::close(fd);
}

int unsafeToWrite(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return kindError(st);
}

int openForWriting(const QString& path, int flags)
{
    const QByteArray native = QFile::encodeName(path);
    const bool create = (flags & O_CREAT) != 0;
    const bool truncate = (flags & O_TRUNC) != 0;
    // Checked before a byte is cut; a FIFO must not block the open.
    const int base = (flags & ~(O_CREAT | O_EXCL | O_TRUNC | O_ACCMODE)) | O_WRONLY | O_NOFOLLOW | O_CLOEXEC
        | O_NOCTTY | O_NONBLOCK;
    int fd = -1;
    bool made = false;
    if (create) {
        fd = ::open(native.constData(), base | O_CREAT | O_EXCL, 0600);
        made = fd >= 0;
        if (fd < 0 && errno != EEXIST)
            return -1;
    }
    if (fd < 0) {
        fd = ::open(native.constData(), base);
        if (fd < 0) {
            // A pipe nobody reads: no file either.
            if (errno == ENXIO)
                errno = EINVAL;
            return -1;
        }
    }
    struct stat st {};
    int err = ::fstat(fd, &st) == 0 ? kindError(st) : errno;
    if (err == 0 && (flags & O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        err = errno;
    // A file written gets the shared mode whatever mode it had; another
    // member's keeps its own (only its owner may change it).
    if (err == 0 && (made || mayChange(st)))
        err = setSharedFileMode(fd, folderOf(path));
    if (err == 0 && truncate && !made && ::ftruncate(fd, 0) != 0)
        err = errno;
    if (err != 0) {
        ::close(fd);
        if (made)
            ::unlink(native.constData());
        errno = err;
        return -1;
    }
    return fd;
}

QString cannotWriteText(const QString& path, int err)
{
    const QString name = QDir::toNativeSeparators(path);
    switch (err) {
    case EACCES:
    case EPERM: {
        const QString advice = QStringLiteral(
            "Správca počítača musí skupine používateľov programu dať právo čítať a zapisovať do priečinka programu "
            "a do všetkého v ňom (inštalácia pre kanceláriu v README), potom to skúste znova.");
        // The file's owner when it can be seen, else its folder's.
        struct stat st {};
        QString what;
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
            what = (S_ISDIR(st.st_mode) ? QStringLiteral("do priečinka %1") : QStringLiteral("do súboru %1")).arg(name);
        } else if (::lstat(QFile::encodeName(folderOf(path)).constData(), &st) == 0) {
            what = QStringLiteral("do priečinka %1").arg(QDir::toNativeSeparators(folderOf(path)));
        } else {
            return QStringLiteral("K súboru %1 nemáte prístup: nemáte právo na jeho priečinok. ").arg(name) + advice;
        }
        return QStringLiteral("Nemáte právo zapisovať %1 (vlastník %2). ").arg(what, ownerName(st.st_uid)) + advice;
    }
    case EROFS:
        return QStringLiteral("Súbor %1 sa nedá zapísať: disk je len na čítanie.").arg(name);
    case ELOOP:
        return QStringLiteral("Súbor %1 je odkaz na iný súbor. Program cez odkaz nezapisuje, aby nezmenil súbor mimo "
                              "svojich údajov: správca počítača musí odkaz odstrániť, potom to skúste znova.")
            .arg(name);
    case EMLINK:
        return QStringLiteral("Súbor %1 má viac mien (pevné odkazy). Program doň nezapisuje, aby nezmenil súbor mimo "
                              "svojich údajov: správca počítača musí toto meno súboru odstrániť, potom to skúste "
                              "znova.")
            .arg(name);
    case EISDIR:
        return QStringLiteral("Súbor %1 sa nedá zapísať: na jeho mieste je priečinok. Premenujte alebo odstráňte ho, "
                              "potom to skúste znova.")
            .arg(name);
    case EINVAL:
    case ENXIO:
        return QStringLiteral("Súbor %1 sa nedá zapísať: na jeho mieste nie je obyčajný súbor. Správca počítača ho "
                              "musí odstrániť, potom to skúste znova.")
            .arg(name);
    default:
        return {};
    }
}

QString cannotWriteCode(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("077");
    default:
        return QStringLiteral("078");
    }
}

} // namespace platform
