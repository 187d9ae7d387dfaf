#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include <sys/stat.h>

#include "DbStatement.h"

namespace db { class Connection; }

// A table of a database as the program defines it: columns in order with
// their kinds. Text widths are kept as the limit the forms enforce on entry;
// SQLite itself keeps every text whole.
enum class ColumnKind {
    Integer,   // 32/64-bit integer
    AutoInc,   // integer key that SQLite fills when an insert leaves it out
    Text,      // text with a width (CHAR(n))
    Memo,      // text without a width
    Date,      // ISO "yyyy-MM-dd"
    Double,    // REAL
    Logical,   // 0 / 1
    TimeStamp, // ISO "yyyy-MM-dd HH:mm:ss.zzz"
    Time,      // "HH:mm:ss"
    Blob,
};

struct ColumnDef {
    QString name;
    ColumnKind kind = ColumnKind::Integer;
    int width = 0;          // Text only
    QString defaultSql;     // e.g. "0"; empty for none

    QString declaredType() const; // the SQLite type written in CREATE TABLE
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    // The column that is the table's unique key ("ID" for almost every
    // table); empty for the few tables without one.
    QString keyColumn = QStringLiteral("ID");

    QStringList columnNames() const;
    const ColumnDef* column(const QString& name) const;
};

// Shorthands for writing table definitions as tables.
ColumnDef colInt(const QString& name);
ColumnDef colAutoInc(const QString& name);
ColumnDef colText(const QString& name, int width);
ColumnDef colMemo(const QString& name);
ColumnDef colDate(const QString& name);
ColumnDef colDouble(const QString& name);
ColumnDef colBool(const QString& name);
ColumnDef colTimeStamp(const QString& name);
ColumnDef colTime(const QString& name);
ColumnDef colBlob(const QString& name);

// "CREATE TABLE [IF NOT EXISTS] "name" (...)": the key column becomes
// INTEGER PRIMARY KEY, so the save's ON CONFLICT(ID) has its unique index.
QString createTableSql(const TableDef& table, bool ifNotExists = true);
using db::quoteIdentifier;
// Creates the table unless it exists; with replace, drops it first.
// Returns true when the table was created.
bool createTable(db::Connection& conn, const TableDef& table, bool replace = false);

// Makes a new database file at path and builds it with build() inside one
// transaction. Returns false, touching nothing, when the file exists. The
// file is built under its temporary name (a leftover of a killed attempt is
// removed first) and takes its final name only once complete, so a crash
// never leaves a half-made database where the program looks for one. The
// finished file has its indexes marked current and is left in
// rollback-journal mode, one file that may be copied as it is (connections
// switch it to WAL when they open it). On a failure the temporary file is
// removed and the failure raised.
bool createDatabaseFile(const QString& path, const std::function<void(db::Connection&)>& build);
// Removes a database file with its journal and WAL files.
void removeDatabaseFiles(const QString& path);

// The steps of createDatabaseFile, for callers that finish a new file their
// own way. Every new database file goes through them.

// The fixed temporary name under which the file at path is made, in the same
// folder, so that the next attempt finds and removes what a crash left.
QString temporaryDatabasePath(const QString& path);
// Makes the empty file at tempPath for SQLite to fill (what stands there, and
// journals beside it, removed first; its folder made when missing), with the
// mode and group of its folder, and returns the file's identity (its fstat):
// the file written, which alone takes the final name. Its descriptor is
// closed before SQLite opens the file. A link or another's folder on the way
// is the rule's refusal (platform::InOutError with its sentence and code).
struct stat makeTemporaryDatabaseFile(const QString& tempPath);
// Builds a complete database at tempPath: a leftover there is removed, build()
// runs in one transaction, the indexes are marked current, and the file is
// left closed, in rollback-journal mode and synced. Returns the file's
// identity (makeTemporaryDatabaseFile). On a failure the file is removed and
// the failure raised.
struct stat buildDatabaseFile(const QString& tempPath, const std::function<void(db::Connection&)>& build);
// Leaves an open connection's file ready for its final name: rollback-journal
// mode (which checkpoints a WAL into the file), closed and synced.
void finishDatabaseFile(db::Connection& conn);
// Gives a finished temporary file (made: its identity) its final name without
// ever replacing a file there: false, with the temporary file removed, when
// path exists. Only the file made takes the name: another member may rename
// the temporary name away and put a link or a file of his own there, which
// is refused with the rule's sentence naming it (platform::InOutError, code
// 078), and the link stays for that sentence to name. The folder is synced
// after the rename. Raises platform::InOutError when the rename fails
// otherwise.
bool publishDatabaseFile(const QString& tempPath, const QString& path, const struct stat& made);
// Puts a finished temporary file (made: its identity) in the place of the
// file at path (for the program's own files only, such as templates), by the
// same rule; a -wal or -shm of the replaced file is removed first.
void replaceDatabaseFile(const QString& tempPath, const QString& path, const struct stat& made);
