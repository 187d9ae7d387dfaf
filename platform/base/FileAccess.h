#pragma once
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace platform {

// Who may use what the programs make. Files and folders holding books,
// users, settings and archives give no access to others. In a folder its
// group may write and others may not (an office's program folder shared by
// a group), what is made or rewritten there is that group's, read and write,
// whatever the umask of whoever made it, root included: files 0660 and
// folders 2770 with the folder's group. Elsewhere files get 0660 and folders
// 0770, less the umask. Every writer asks here; none keeps a mode of its own.
//
// Paths are reached by the rule of SafePath: in a folder the group or others
// may write, nothing follows a symbolic link or changes a file with more
// than one hard link, in any folder of the path (another member could have
// put it there to make this process write, chmod or chown a file outside
// the books); a link in a folder only this user or root may write is
// followed.

// Adds 007 to the process's umask, so that every file and folder made from
// then on (by our code, Qt, SQLite or libzip alike) is without access for
// others. Both programs call it first thing in main, before any thread runs.
void restrictFileAccess();

// The process's umask, read without changing it.
mode_t currentUmask();

// Whether folder is a group's: its group may write in it, others may not.
bool isGroupFolder(const QString& folder);
bool isGroupFolder(int folderFd);

// The mode of a new file, and of a new folder, made in folder.
mode_t sharedFileMode(const QString& folder);
mode_t sharedFolderMode(const QString& folder);

// Gives a file this process has just made in folder (QTemporaryFile and
// mkstemp make 0600) its mode and, in a group's folder, the folder's group,
// before it is renamed into place. Returns 0, or the errno. The form taking
// a path never opens the file (so a database's locks held elsewhere in the
// process stay) and refuses a link (ELOOP).
int setSharedFileMode(int fd, const QString& folder);
int setSharedFileModeIn(int fd, int folderFd);
int setSharedFileMode(const QString& path);

// Makes folder and every missing folder above it, each with the mode and
// group of the folder it is made in. 0, or the errno (ENOTDIR when a file
// stands where a folder is to be).
int makeFolders(const QString& folder);
// Gives a folder this process has just made (mkdir, QTemporaryDir) the mode
// and group of the folder it was made in; never through a link (ELOOP).
int setSharedFolderMode(const QString& folder);
int setSharedFolderMode(int fd, int parentFd);
// The same for the folder name in the open parent, opened without following
// a link.
int setSharedFolderModeAt(int parentFd, const QByteArray& name);

// An existing file the program writes into in place (a database it opens
// for work, a log it appends to): others lose their access and, in a
// group's folder, the group gets its read and write and the folder's group
// back (an earlier version or a member's umask narrowed it). Only where the
// process may (its own file, or root), and only on a regular file with a
// single link: a link, a file with several names and another member's file
// keep their mode and owner (the write itself is judged by the caller).
void shareExistingFile(int fd, const QString& folder);
void shareExistingFileIn(int fd, int folderFd);
void shareExistingFile(const QString& path);

// Why path cannot be written into in place: 0 when it is missing or a
// regular file (with a single link, in an untrusted folder), else ELOOP (a
// symbolic link the rule does not follow, at the name or on the way),
// EMLINK (several hard links), EISDIR (a folder) or EINVAL (another kind).
int unsafeToWrite(const QString& path);

// Opens path for writing in place (O_WRONLY plus flags, such as O_APPEND,
// O_CREAT, O_TRUNC) by the rule: a link or a file with several names where
// the rule refuses them, or another kind of file, is refused with the errno
// of unsafeToWrite and nothing is changed. The file gets the shared mode, whatever mode it
// had, where the process may change it (its own, or root). The descriptor,
// or -1 with errno.
int openForWriting(const QString& path, int flags);

// The Slovak sentence for a file or folder at path that this user cannot
// write (err EACCES, EPERM or EROFS), or that the program does not read or
// write through (the errnos of unsafeToWrite; EAGAIN: a link or another file
// swapped in on the way and gone again); empty for any other err. It
// names the file and its owner (a link met on the way: the link), and what
// to do.
QString cannotWriteText(const QString& path, int err);
// The error box's code of cannotWriteText: "077" for a missing right, "078"
// for a link or another kind of file.
QString cannotWriteCode(int err);
// The refusal the user reads for a failure with err at path, as the rule
// judges it: a link or a second name met on the way or at path (refusedPath
// names it), one another member swapped in where the program expected
// nothing or its own file (err EEXIST, ENOTDIR, ENOENT with a link or a
// second name standing there now), or a right missing: cannotWriteText's
// sentence, its code in code. Empty for any other failure.
QString ruleRefusalText(const QString& path, int err, QString* code = nullptr);
// Throws InOutError for err at path: ruleRefusalText's sentence with its
// code where there is one, else otherwise (the caller's own message).
[[noreturn]] void throwFileError(const QString& path, int err, const QString& otherwise);

// Root does not work where another user could change what it reads, runs
// or writes: the program folder and the shipped folder beside the programs
// (one folder named twice is looked at once), and everything in them at
// every depth, folders and files alike, and what a link there leads to (the
// programs follow a link in a folder only root may write), with every folder
// on the way to it; and every folder on the way to each folder itself, from
// the root of the file system, through the links it is spelled with (a
// MARLIT_HOME that names a link). Where one of them belongs to another user
// or may be written by its group or others (a folder with the sticky bit
// that is root's keeps root's entries root's), for root the Slovak sentence
// naming the first one met (and the link that leads to it) and saying to
// run the program as a member of its group (in the shipped folder alone: to
// install the programs again); empty when root may work there, and for
// anyone else. foldersAlone are judged themselves with the way to them, not
// what they hold. Nothing is changed.
QString rootRefusal(const QStringList& folders, const QStringList& foldersAlone = {});
// The first folder on the way to folder from the root of the file system,
// through each link it is spelled with, that a user other than this one and
// root may change: one of another user, or one its group or others may
// write (but one of root's or this user's with the sticky bit, over an
// entry of root's or this user's). The Slovak words naming it and who may
// change it ("Priečinok … na ceste k priečinku … môže meniť skupina …", or
// "…, cez ktorý vedie odkaz …, …"); empty when there is none. folder itself
// is not judged.
QString othersOnTheWay(const QString& folder);
// The error box's code of that refusal: "080".
QString rootRefusalCode();

// The text of a script the programs run (SQL/sql1.sql), read by the rule of
// SafePath. Only one that no other user could have changed is read: the
// file and the folder holding it belong to root or this user, neither the
// group nor others may write them, and the file has a single name. Anything
// else throws InOutError with the Slovak sentence naming it and the code of
// rootRefusalCode() (a link, or a second name, cannotWriteText's with its
// code); a file that cannot be read throws InOutError too.
QByteArray readScript(const QString& path);

// What ships with the programs (the error catalogue in CSV/, the schemas in
// XSD/ and what they include, the report templates in DefReporty/, the
// pictures in Images/, the help in Help/) lies beside the programs
// (shippedFolder) and is used only where no other user could have changed
// it, judged as readScript judges a script. Opens the file for reading; the
// descriptor (close-on-exec, the caller's to close), or -1 with errno when
// it cannot be opened (ENOENT: it is not there; EISDIR: a folder is). A
// file another user could
// have changed throws InOutError with the Slovak sentence naming it (or its
// folder) and the code of rootRefusalCode(); a link or a second name,
// cannotWriteText's sentence with its code.
int openShippedFile(const QString& path);
// Its whole bytes, judged the same way; a file that cannot be opened or
// read throws InOutError too.
QByteArray readShippedFile(const QString& path);

// An installation that left what ships with the programs in the program
// folder (the shipped folders copied there, none beside the programs): the
// Slovak sentence for the shipped file at relative, missing beside the
// programs and found in the program folder, saying where it belongs; the
// copy in the program folder is never used. Empty otherwise, and where the
// two folders are one.
QString shippedElsewhereText(const QString& relative);

} // namespace platform
