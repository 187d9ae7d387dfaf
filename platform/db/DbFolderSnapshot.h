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

class Error;

// What copyFolderWithSnapshots takes and how, beside isDatabase.
struct FolderSnapshotOptions {
    // The database files, copied as snapshots.
    IsDatabaseFile isDatabase;
    // Which files and folders (relative path, whether a folder) go into the
    // copy; empty: all. A folder left out still has its contents judged one
    // by one; a folder is made for what goes into it. Links and special
    // files refuse the copy wherever they are.
    std::function<bool(const QString& relativePath, bool isFolder)> include;
    // Every snapshot must pass PRAGMA quick_check.
    bool quickCheck = false;
    // A database that is no database or is damaged (the snapshot fails with
    // SQLITE_NOTADB or SQLITE_CORRUPT): given its relative path and the
    // error; it throws, or returns true to have the file copied as its plain
    // bytes, its -wal and -journal beside it. Empty: the error is thrown.
    std::function<bool(const QString& relativePath, const Error& error)> unsoundDatabase;
};

void copyFolderWithSnapshots(const QString& source, const QString& targetParent,
                             const FolderSnapshotOptions& options);

// Whether the file begins with the SQLite header (read through FileReader:
// the file may be one this process holds open).
bool hasDatabaseHeader(const QString& path);

} // namespace db
