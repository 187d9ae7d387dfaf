#pragma once
#include "FileOps.h"
#include "SafePath.h"

#include <QString>
#include <QStringList>

namespace platform {

// The name of a working folder's lock file.
QString workFolderLockName();

// A working folder of a run (a backup's or an upgrade's copy of the data, a
// restore's unpacked archive): a new folder "<parent>/<prefix>" and six
// random letters (TemporaryFolder), held by this process through an advisory
// lock on its file ".zamok", locked from its first moment, until the object
// removes the folder with its contents, the lock file last. A run killed
// midway leaves it unlocked, and removeAbandonedWorkFolders removes it then;
// one a running process (of any user) holds stays.
class WorkFolder {
public:
    // Makes the folder and its lock file. error() tells why the folder could
    // not be made; a lock file that cannot be made throws InOutError, and the
    // folder goes.
    WorkFolder(const QString& parent, const QString& prefix);
    // Removes it unless kept.
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isValid() const { return dir_.isValid(); }
    // The errno of a failure to make it; 0 when it was made.
    int error() const { return dir_.error(); }
    QString path() const { return dir_.path(); }
    // Removes it now, everything but the lock file first: 0, or the errno of
    // the first failure (what could go is gone, the lock file stays, so that
    // the folder is still known as a working folder).
    int remove();
    // Kept when the object goes; the lock is let go of then.
    void keep() { kept_ = true; }
    // The lock held: its file's contents are a record for whoever finds the
    // folder after a run killed midway.
    FileLock& lock() { return lock_; }

private:
    FileLock lock_; // let go of only after the folder is gone
    TemporaryFolder dir_;
    bool kept_ = false;
};

// Removes everything in the working folder but its lock file, relative to
// its descriptor: 0 (also when the folder is gone), or the errno of the first
// failure.
int removeAllButLock(const QString& folder);

// Removes the working folders "<prefix>*" in parent that runs killed midway
// left: each whose lock file nobody holds, under that lock, its contents
// first and the lock file last, through descriptors, never following a link.
// A folder without its lock file (not known to be a working folder, or one
// just being made) stays, as do those named in skip. Returns the folders
// removed, by full path.
QStringList removeAbandonedWorkFolders(const QString& parent, const QString& prefix, const QStringList& skip = {});

} // namespace platform
