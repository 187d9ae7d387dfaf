#pragma once
#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

#include <fcntl.h>

#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

// Where the programs follow a link. The program folder and the folders above
// it are the administrator's: taken at their real path once, a link there
// works. Below it, trust follows who may write a folder. In a folder that
// only its owner may write, and that owner is this user or root, a link was
// put there by one of them and is followed. In a folder the group or others
// may write (an office's folders), nothing is read, written, created,
// renamed or removed through a symbolic link, nor at a file with a second
// hard-link name, in any folder of the path. The work goes through
// descriptors of folders opened without following links, and what is open
// is judged, never a path checked and then used again: a name another
// member swaps meanwhile changes nothing.
//
// A path outside the administrator's folders (an export or a backup the user
// chose elsewhere) is judged by the same rule from the root of the file
// system.

// The update tool's installation folder is the administrator's too, taken at
// its real path. The program folder always is.
void addAdministratorsFolder(const QString& folder);

// Whether a link in the folder described by st could only have been put
// there by this user or root.
bool isTrustedFolder(const struct stat& st);

// A folder opened by the rule (an O_PATH descriptor), for the *at calls.
class OpenFolder {
public:
    OpenFolder() = default;
    ~OpenFolder();
    OpenFolder(OpenFolder&& other) noexcept;
    OpenFolder& operator=(OpenFolder&& other) noexcept;
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    // Opens folder itself. 0, or the errno (ELOOP for a link the rule does
    // not follow, named by refusedPath).
    int open(const QString& folder);
    // Opens the folder name in the open folder parent by the same rule: a
    // link there is followed only where parent is trusted. 0, or the errno.
    int openIn(const OpenFolder& parent, const QByteArray& name);
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // A link in it is followed.
    bool trusted() const { return trusted_; }
    // The folder as it was asked for.
    const QString& path() const { return path_; }
    // Where it really is, links resolved.
    QString realPath() const;
    void close();

private:
    friend int openParent(const QString& path, OpenFolder& folder, QByteArray& name);
    int fd_ = -1;
    bool trusted_ = false;
    QString path_;
};

// Opens the folder of path by the rule and gives its last name. 0, or the
// errno.
int openParent(const QString& path, OpenFolder& folder, QByteArray& name);

// Opens a file or folder by the rule: open(2) with flags (O_CREAT makes a
// missing file with mode, never through a link). In an untrusted folder a
// symbolic link gives ELOOP and a file with several names EMLINK; a kind of
// file other than a regular file or a folder gives EINVAL. The descriptor,
// or -1 with errno.
int openPath(const QString& path, int flags, mode_t mode = 0600);
int openAt(const OpenFolder& folder, const QByteArray& name, int flags, mode_t mode = 0600);

// What stands at path: the link itself where the rule does not follow it.
// 0, or the errno.
int statPath(const QString& path, struct stat& st);

// fstatat(2) as the file system answers it now: a FUSE mount keeps a file's
// attributes for a while (a second by default), so that a second name made
// or gone meanwhile, by this process or another member's, is not shown yet.
// For judging a file's names. 0, or -1 with errno.
int freshStatAt(int dirFd, const char* name, struct stat& st, int flags);
// The same of an open descriptor (an O_PATH one too).
int freshStat(int fd, struct stat& st);

// Removes the file (or link) at path, never what a link leads to. 0, or the
// errno (ENOENT when nothing is there).
int removePath(const QString& path);
// Removes the folder at path with everything in it, working relative to
// open descriptors of each folder: a folder swapped for a link meanwhile
// loses the link, never what it leads to. A file or link at path is removed
// itself. 0 when nothing is left (or nothing was there), else the errno of
// the first failure; what could be removed is gone.
int removeTree(const QString& path);
// The names in the open folder ("." and ".." left out), sorted by their
// bytes. 0, or the errno.
int listFolder(const OpenFolder& folder, std::vector<QByteArray>& names);

// Removes what is in the open folder, keeping the folder.
int removeContents(const OpenFolder& folder);

// Removes the entry name of the open folder (a folder with everything in it),
// as removeTree does.
int removeTreeAt(const OpenFolder& folder, const QByteArray& name);

// A new working folder "<prefix>" and six random letters in parent, made by
// the rule with the mode and group of parent (FileAccess), held through a
// descriptor of parent and removed with its contents (removeTreeAt) when
// the object goes, unless kept.
class TemporaryFolder {
public:
    // path: the folder and the beginning of the name, as "<parent>/<prefix>".
    explicit TemporaryFolder(const QString& pathPrefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool isValid() const { return !name_.isEmpty(); }
    // The errno of a failure to make it; 0 when it was made.
    int error() const { return error_; }
    QString errorString() const;
    QString path() const { return path_; }
    void setAutoRemove(bool remove) { autoRemove_ = remove; }
    // Removes it now; 0, or the errno of the first failure.
    int remove();

private:
    OpenFolder parent_;
    QByteArray name_;
    QString path_;
    int error_ = 0;
    bool autoRemove_ = true;
};

// Renames from to to, both by the rule. With replace false, never over
// what stands at to (EEXIST). 0, or the errno.
int renamePath(const QString& from, const QString& to, bool replace);

// Makes a folder in the open folder, with the mode and group of the folder
// it is made in (FileAccess). 0 (also when a folder is there already), or
// the errno.
int makeFolderAt(const OpenFolder& folder, const QByteArray& name);

// Where path really is, its folders' links resolved by the rule, and its
// last name's too where the rule follows it: for SQLite, which refuses a
// link anywhere in a path it opens without following. Empty with err set
// when the rule refuses a link on the way.
QString realPath(const QString& path, int* err = nullptr);

// The whole bytes of a file read by the rule. Throws InOutError naming it.
QByteArray readFile(const QString& path);
// What is left to read of the open file fd (path names it in a failure).
// Throws InOutError.
QByteArray readAll(int fd, const QString& path);

// The link or the file with several names that this thread's last refusal
// on the way to path met; path itself when there was none.
QString refusedPath(const QString& path);
// This thread's last refusal by the rule since it last began to reach a
// path: what it met and why (ELOOP, EMLINK); err 0 when there was none.
struct PathRefusal {
    QString path;
    int err = 0;
};
PathRefusal lastRefusal();

// Makes a new temporary file for name in the open folder, named
// ".<name>.tmp-" and six random letters, for this user alone and locked
// (flock) until its descriptor closes. The descriptor (O_RDWR or O_WRONLY
// as flags say, close-on-exec), or -1 with errno; temporary gets its name.
int createTemporaryAt(const OpenFolder& folder, const QByteArray& name, QByteArray& temporary, int flags = O_WRONLY);

// Puts the temporary file written (written: its fstat) in place at name in
// the open folder, replacing what stands there (a file; a folder is refused
// with EISDIR) or, without replace, never (EEXIST). Only the file written
// is put there: another member may rename the temporary name away and put
// a link or another file there, which a rename would move onto name. The
// temporary name is judged before the rename, and name once more after it:
// the rename exchanges the two names where the file system can, so that
// what stood at name comes back when name then holds anything but the file
// written. Where it cannot (a FUSE mount such as bindfs), the temporary file
// is moved into a folder of this user's own beside it and judged there
// before it takes name: name holds what it held or the file written, never
// nothing and never another member's file. Such a swap is refused with
// ELOOP (EMLINK for a second name of another file), the refusal naming the
// temporary name (refusedPath of the target names it too). held: a
// descriptor of the file written that the caller keeps open, if any; it may
// be opened anew on the file at name (a FUSE mount keeps an open file's
// name that goes as a second one). 0, or the errno.
int commitTemporaryAt(const OpenFolder& folder, const QByteArray& temporary, const QByteArray& name,
                      const struct stat& written, bool replace, int held = -1);
// Removes the temporary name when it still holds the file written; a link
// or file another member put in its place stays for the refusal to name.
void removeTemporaryAt(const OpenFolder& folder, const QByteArray& temporary, const struct stat& written);

// The ".<name>.tmp-" files that a save killed midway left in the open
// folder: removed when nobody holds them (a writer keeps its own locked).
void removeLeftovers(const OpenFolder& folder, const QByteArray& name);
// The same for every name in the open folder that isTemporary takes: the
// temporary files of writers whose target names change from run to run.
void removeLeftovers(const OpenFolder& folder, const std::function<bool(const QByteArray& name)>& isTemporary);
// A temporary name's prefix for name: ".<name>.tmp-".
QByteArray leftoverPrefix(const QByteArray& name);

namespace testing {
// Called at the moments a name could be swapped: "walk" before each folder
// of a path is opened, "open" between judging a file and opening it,
// "remove" before a folder's contents are removed, "rename" before a rename.
// For tests only; empty by default.
void setPathHook(std::function<void(const char* stage, const QString& path)> hook);
// Makes every rename with flags (the exchange of two names, the rename that
// never replaces) fail with EINVAL, as on a file system that has neither.
void setRenameFlagsRefused(bool refused);
} // namespace testing

} // namespace platform
