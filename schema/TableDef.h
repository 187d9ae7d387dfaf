#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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
// file is created exclusively, so one that appears meanwhile is never taken
// for ours; on a failure the half-made file is removed and the failure raised.
// The finished file is left in rollback-journal mode, one file that may be
// copied as it is (connections switch it to WAL when they open it).
bool createDatabaseFile(const QString& path, const std::function<void(db::Connection&)>& build);
// Removes a database file with its journal and WAL files.
void removeDatabaseFiles(const QString& path);
