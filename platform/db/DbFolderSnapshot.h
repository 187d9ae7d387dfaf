#pragma once
#include <QString>

#include <functional>

namespace db {

// Decides, by its path relative to the copied folder ("Master/Master.add"),
// whether a file is a database to be copied as a snapshot.
using IsDatabaseFile = std::function<bool(const QString& relativePath)>;

// Copies the folder source as a whole into the folder targetParent, which
// must exist: targetParent/<name of source>/... Files that isDatabase picks
// are consistent snapshots of their committed state (snapshotDatabase),
// taken while other connections keep them open; every other regular file is
// copied as it is, except the -wal, -shm and -journal companions of the
// ".add" databases. A link or another special file refuses the copy (what it
// points to would be missing). Throws platform::InOutError or db::Error;
// what was copied before the failure stays for the caller to remove.
void copyFolderWithSnapshots(const QString& source, const QString& targetParent, const IsDatabaseFile& isDatabase);

// Whether the file begins with the SQLite header (plain file IO).
bool hasDatabaseHeader(const QString& path);

} // namespace db
