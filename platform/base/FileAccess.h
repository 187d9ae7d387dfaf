#pragma once
#include <QString>

#include <sys/types.h>

namespace platform {

// Files and folders holding books, users, settings and archives give no
// access to others: files 0660 and folders 0770, less the umask, so that a
// group may still share a program folder.

// Adds 007 to the process's umask, so that every file and folder made from
// then on (by our code, Qt, SQLite or libzip alike) is without access for
// others. Both programs call it first thing in main, before any thread runs.
void restrictFileAccess();

// The process's umask, read without changing it.
mode_t currentUmask();

// 0660 less the umask: the mode of a new file the program shares with its group.
mode_t sharedFileMode();

// Gives a file made for its owner alone (QTemporaryFile makes 0600) the
// shared mode before it is renamed into place. Returns 0, or the errno.
// The forms taking a path never open the file (so a database's locks held
// elsewhere in the process stay) and never follow a link.
int setSharedFileMode(int fd);
int setSharedFileMode(const QString& path);

// Takes other users' access away from an existing file that the program
// writes into in place (a database it opens for writing), keeping the
// owner's and group's bits; nothing for a file without it, a missing one or
// a link. A whole file the program writes gets sharedFileMode instead
// (SaveFile, copyNewFile). A file the process may not change (another member's file in
// a shared folder) keeps its mode: the write itself is not refused for it.
void dropOtherAccess(int fd);
void dropOtherAccess(const QString& path);

} // namespace platform
