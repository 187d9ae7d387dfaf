#pragma once
#include <QFile>
#include <QString>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

// File modes for the tests of what the programs create and rewrite.
namespace testsupport {

// The process's umask for one test; the earlier one is put back.
class Umask {
public:
    explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
    ~Umask() { ::umask(previous_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t previous_;
};

// The permission bits of path itself (a link is not followed); -1 when it
// cannot be read.
inline mode_t modeOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode & 07777;
}

// chmod; false when it failed.
inline bool setMode(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// User and group IDs that name nobody on this machine, above after: the
// other users of a shared installation in the tests that run as root.
inline uid_t unusedUid(uid_t after = 60999)
{
    uid_t uid = after + 1;
    while (::getpwuid(uid))
        ++uid;
    return uid;
}

inline gid_t unusedGid(gid_t after = 60999)
{
    gid_t gid = after + 1;
    while (::getgrgid(gid))
        ++gid;
    return gid;
}

} // namespace testsupport
