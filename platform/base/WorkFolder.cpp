#include "WorkFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

QString workFolderLockName()
{
    return QStringLiteral(".zamok");
}

WorkFolder::WorkFolder(const QString& parent, const QString& prefix)
    : dir_(QDir(parent).filePath(prefix))
{
    if (!dir_.isValid())
        return;
    // A failure here leaves the folder to dir_, which removes it.
    lock_.create(QDir(dir_.path()).filePath(workFolderLockName()));
    // From here on it goes only by remove(): the lock file last.
    dir_.setAutoRemove(false);
}

WorkFolder::~WorkFolder()
{
    if (!kept_)
        remove();
}

int WorkFolder::remove()
{
    if (!dir_.isValid())
        return 0;
    if (const int err = removeAllButLock(dir_.path()))
        return err;
    if (dir_.remove() == 0)
        return 0;
    // A FUSE mount keeps a file removed while it is open under a hidden name
    // of its own until it is let go: the lock file's, here.
    lock_.unlock();
    return dir_.remove();
}

int removeAllButLock(const QString& folder)
{
    OpenFolder open;
    if (const int err = open.open(folder))
        return err == ENOENT ? 0 : err;
    std::vector<QByteArray> names;
    if (const int err = listFolder(open, names))
        return err;
    const QByteArray lock = QFile::encodeName(workFolderLockName());
    int first = 0;
    for (const QByteArray& name : names) {
        if (name == lock)
            continue;
        const int err = removeTreeAt(open, name);
        if (err != 0 && first == 0)
            first = err;
    }
    return first;
}

QStringList removeAbandonedWorkFolders(const QString& parent, const QString& prefix, const QStringList& skip)
{
    QStringList removed;
    OpenFolder open;
    std::vector<QByteArray> names;
    if (open.open(parent) != 0 || listFolder(open, names) != 0)
        return removed;
    const QByteArray start = QFile::encodeName(prefix);
    for (const QByteArray& name : names) {
        struct stat st {};
        // A link is none of ours: the programs never make one there.
        if (!name.startsWith(start) || name.size() == start.size()
            || ::fstatat(open.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
            continue;
        const QString folder = QDir(open.path()).filePath(QFile::decodeName(name));
        if (skip.contains(folder))
            continue;
        FileLock lock;
        if (!lock.tryLock(QDir(folder).filePath(workFolderLockName())))
            continue;
        // Under its own lock, the lock file last: a removal that stops
        // half-way is found again the next time.
        if (removeAllButLock(folder) == 0 && removeTreeAt(open, name) == 0)
            removed << folder;
    }
    return removed;
}

} // namespace platform
