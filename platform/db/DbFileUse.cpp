#include "DbFileUse.h"

#include "DbError.h"
#include "DbInternal.h"

#include <sqlite3.h>

namespace db {

bool isFileInUse(const QString& path)
{
    // Judged by the rule, as what SQLite opens then is.
    if (!detail::isDatabaseFile(path))
        return false;
    sqlite3* db = nullptr;
    int rc = SQLITE_OK;
    try {
        db = detail::openEngine(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    } catch (const Error& e) {
        if (e.refusedErrno() != 0)
            throw;
        rc = e.code();
    }
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 0);
        // In exclusive locking mode the first read of a WAL database takes the
        // file's exclusive lock (the WAL index then lives in this
        // connection's memory); any other connection's shared lock refuses it.
        rc = sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            rc = sqlite3_extended_errcode(db);
            // Its -wal swapped for a link since: refused, not in use.
            Error e(rc, QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(": ") + path);
            detail::attachRefusal(e);
            if (e.refusedErrno() != 0) {
                sqlite3_close_v2(db);
                throw e;
            }
        }
    }
    // Another connection of this process to the file keeps its locks: SQLite
    // holds this descriptor until the last lock on the file goes.
    sqlite3_close_v2(db);
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

} // namespace db
