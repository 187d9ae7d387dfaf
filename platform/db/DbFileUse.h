#pragma once
#include <QString>

namespace db {

// Whether a connection holds the database file open: a connection of
// another process, or another one of this process. Asked through SQLite, by
// a connection of its own that waits for no lock and asks for the file's
// exclusive lock; SQLite refuses it while another connection has read the
// file in WAL mode (such a connection keeps its shared lock until it closes)
// or is inside a transaction on it. The answer is for this moment only:
// nothing is held once it is given. The caller's own connections to the
// file count as well, so they must be closed first.
//
// Nothing of a file found in use is changed. A free file is left as a last
// connection leaves it: a -wal there (one a killed program left) is
// checkpointed into it and removed, by its name beside the file, so the file
// must still be where it was found. A missing file, one that is no database,
// and one this process cannot open for writing are not found in use. A
// connection that another process has opened but not yet read through is not
// seen; the program's connections read at once when they open.
//
// The file is reached by the rule of SafePath, and what SQLite opens is what
// is judged: a link or a second name at path or on the way, where the rule
// refuses them (also one swapped in while SQLite opens the file or its
// -wal), throws db::Error with the refusal (refusedFile, refusedErrno).
bool isFileInUse(const QString& path);

} // namespace db
