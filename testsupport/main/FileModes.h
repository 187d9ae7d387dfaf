#pragma once
#include <QByteArray>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include <ostream>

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

// What stands at a path itself (a link not followed): whether it is there,
// its bytes (a regular file's), mode, owner, group and number of names. A
// file outside the program folder is to keep all of them.
struct FileState {
    bool exists = false;
    QByteArray bytes;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    nlink_t links = 0;

    // The same content, mode and owner; the number of names may differ (a
    // test's own link to the file comes and goes).
    bool operator==(const FileState& o) const
    {
        return exists == o.exists && bytes == o.bytes && mode == o.mode && owner == o.owner && group == o.group;
    }
};

inline std::ostream& operator<<(std::ostream& os, const FileState& s)
{
    if (!s.exists)
        return os << "(none)";
    return os << s.bytes.toStdString() << " 0" << std::oct << s.mode << std::dec << ' ' << s.owner << ':' << s.group
              << " links " << s.links;
}

inline FileState fileState(const QString& path)
{
    FileState s;
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.mode = st.st_mode & 07777;
    s.owner = st.st_uid;
    s.group = st.st_gid;
    s.links = st.st_nlink;
    QFile f(path);
    if (S_ISREG(st.st_mode) && f.open(QIODevice::ReadOnly))
        s.bytes = f.readAll();
    return s;
}

// What stands at and below folder, links not followed: each entry's path
// relative to folder ("." for folder itself), its kind, mode, owner and
// group and, for a file, a hash of its bytes (for a link, what it names),
// sorted. Two equal listings: nothing there was made, removed, written,
// chmodded or chowned in between.
inline QStringList folderListing(const QString& folder)
{
    const auto line = [&folder](const QString& path) {
        struct stat st {};
        const QByteArray native = QFile::encodeName(path);
        if (::lstat(native.constData(), &st) != 0)
            return QStringLiteral("%1 (gone)").arg(path);
        QString what;
        if (S_ISLNK(st.st_mode)) {
            what = QStringLiteral("link ") + QFile::symLinkTarget(path);
        } else if (S_ISDIR(st.st_mode)) {
            what = QStringLiteral("folder");
        } else {
            QFile f(path);
            what = QStringLiteral("file ")
                + (f.open(QIODevice::ReadOnly)
                       ? QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex())
                       : QStringLiteral("(unreadable)"));
        }
        const QString relative = path == folder ? QStringLiteral(".") : path.mid(folder.size() + 1);
        return QStringLiteral("%1 %2 0%3 %4:%5")
            .arg(relative, what)
            .arg(st.st_mode & 07777, 0, 8)
            .arg(st.st_uid)
            .arg(st.st_gid);
    };
    QStringList listing{line(folder)};
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        listing << line(it.next());
    listing.sort();
    return listing;
}

} // namespace testsupport
