#pragma once
#include <QString>

namespace db {

// Copies the committed state of the database file source into a new file at
// target through SQLite's online backup, page by page: one consistent
// picture even while other connections (of this process or another) keep it
// open or write to it in WAL mode, which a plain file copy does not give.
// The source is opened read-only and never changed (a WAL source keeps or
// gets its -wal and -shm beside it: SQLite needs them even to read it). The
// copy is written under a temporary name beside target and renamed only when
// complete; it is a single self-contained file (no -wal or -shm beside it).
// An existing target, a missing target folder, a missing or unreadable source
// throw db::Error, and nothing is left at target.
// With quickCheck the copy must also answer PRAGMA quick_check with "ok"
// before it is renamed into place; a damaged one throws db::Error
// (SQLITE_CORRUPT) naming the source, and nothing is left at target.
void snapshotDatabase(const QString& source, const QString& target, bool quickCheck = false);

} // namespace db
