#include "FileAccess.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr mode_t kOthers = S_IRWXO;
constexpr mode_t kSharedFile = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP;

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

// The mode of the file at path itself, never of what a link there points
// to, and without opening it: closing a descriptor of a database file would
// drop the locks that SQLite holds on it in this process.
int chmodNoFollow(const QByteArray& native, mode_t mode)
{
    if (::fchmodat(AT_FDCWD, native.constData(), mode, AT_SYMLINK_NOFOLLOW) == 0)
        return 0;
    const int err = errno;
    if (err != ENOTSUP && err != EOPNOTSUPP)
        return err;
    // A link, or a C library that cannot leave links alone.
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return errno;
    if (S_ISLNK(st.st_mode))
        return ELOOP;
    return ::chmod(native.constData(), mode) == 0 ? 0 : errno;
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

mode_t sharedFileMode()
{
    return kSharedFile & ~currentUmask();
}

int setSharedFileMode(int fd)
{
    return ::fchmod(fd, sharedFileMode()) == 0 ? 0 : errno;
}

int setSharedFileMode(const QString& path)
{
    return chmodNoFollow(QFile::encodeName(path), sharedFileMode());
}

void dropOtherAccess(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & kOthers) == 0)
        return;
    ::fchmod(fd, st.st_mode & 07777 & ~kOthers);
}

void dropOtherAccess(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & kOthers) == 0)
        return;
    chmodNoFollow(native, st.st_mode & 07777 & ~kOthers);
}

} // namespace platform
