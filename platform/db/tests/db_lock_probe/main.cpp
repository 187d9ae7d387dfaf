// db_lock_probe <database>
//
// Opens the file with plain SQLite, waiting for no lock, and asks for the
// exclusive lock that a process must hold to checkpoint a WAL file into the
// database and remove it: in exclusive locking mode the first read of a WAL
// database takes that lock. Prints "free" and exits 0 when it got the lock,
// prints "busy" and exits 3 when another process holds a lock on the file,
// and exits 2 on any other failure.
#include <sqlite3.h>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: db_lock_probe <database>\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return 2;
    }
    sqlite3_busy_timeout(db, 0);
    int rc = sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "BEGIN EXCLUSIVE; SELECT count(*) FROM sqlite_schema; COMMIT", nullptr, nullptr,
                          nullptr);
    int code = 2;
    if (rc == SQLITE_OK) {
        std::printf("free\n");
        code = 0;
    } else if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        std::printf("busy\n");
        code = 3;
    } else {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    }
    sqlite3_close(db);
    return code;
}
