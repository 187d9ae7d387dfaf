#pragma once
#include <QString>

namespace platform {

class OpenFolder;

// rename(2) that never replaces what stands at to: the kernel's no-replace
// rename, else (a file system that cannot refuse the replacement itself) a
// hard link and an unlink, else a check before the rename — the program is
// the only writer of its folders. Files and folders alike, both reached by
// the rule of SafePath. Returns 0, or the errno of the failure (EEXIST when
// to is taken).
int renameNoReplace(const QString& from, const QString& to);

// Flushes a file's contents to the disk (reached by the rule of SafePath).
// Throws InOutError.
void syncFile(const QString& path);
// Makes a rename in the folder durable. Some file systems cannot sync a
// folder; the rename itself has happened then all the same, so nothing is
// raised.
void syncFolder(const QString& folder);
void syncFolder(const OpenFolder& folder);

// Six random letters or digits, for a temporary name.
QString unusedName();

// A path in folder that nothing holds yet: prefix followed by six random
// letters or digits. Throws InOutError when none is found.
QString unusedPath(const QString& folder, const QString& prefix);

// The text of an errno value.
QString systemErrorText(int error);

// An exclusive advisory lock (flock) on a file, held while the object lives.
// The kernel lets it go when the process ends, however it ends, so that a
// lock that can be taken tells that its former holder is gone.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Makes a new file at path that is locked from its first moment: written
    // under a temporary name beside it, locked, then renamed to path (never
    // over an existing file). Throws InOutError.
    void create(const QString& path);
    // Takes the lock of an existing file without waiting. False when another
    // holds it, or the file is missing, cannot be opened, or was replaced or
    // removed while the lock was taken.
    bool tryLock(const QString& path);
    bool isLocked() const { return fd_ >= 0; }
    void unlock();

    // The file's contents, read and replaced through the held lock. write
    // throws InOutError.
    QByteArray read() const;
    void write(const QByteArray& bytes);

private:
    int fd_ = -1;
    QString path_;
};

} // namespace platform
