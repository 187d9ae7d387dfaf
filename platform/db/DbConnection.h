#pragma once
#include "DbStatement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;

namespace db {

enum class OpenMode {
    ReadWrite, // the file must exist
    Create,    // made when missing (its folder must exist)
    ReadOnly,
};

// One column as PRAGMA table_info gives it.
struct ColumnInfo {
    QString name;
    QString type;           // the declared type, as written
    bool notNull = false;
    QVariant defaultValue;  // the default's SQL text; null when there is none
    int primaryKey = 0;     // position in the primary key from 1; 0 when not part of it
};

// A connection to one SQLite database file. It is opened in serialized mode,
// so one connection may be used from several threads (a worker writes while
// the main thread waits); the connection keeps no per-thread state. A
// transaction belongs to the connection, not to a thread. Every open sets a
// WAL journal (unless read-only) and a busy timeout and registers the
// collations and functions of DbFunctions.h. Foreign keys are left off.
// Movable, not copyable; a Query or Transaction must not outlive or follow a
// moved connection.
class Connection {
public:
    static constexpr int kBusyTimeoutMs = 10000;

    Connection() = default;
    explicit Connection(const QString& path, OpenMode mode = OpenMode::ReadWrite);
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Closes the connection first when it is open. Throws db::Error; the
    // connection is closed after a failed open.
    void open(const QString& path, OpenMode mode = OpenMode::ReadWrite);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    // The path given to open; empty when closed.
    const QString& path() const { return path_; }
    bool isReadOnly() const;

    // Runs SQL text of one or more statements without values, without a
    // transaction of its own: statements before a failing one stay done.
    // Returns the rows changed (see execute).
    qint64 exec(const QString& sql);

    // Runs a statement with its values. Text without values may hold several
    // statements; with values it must be exactly one. Every parameter must get
    // a value. Returns the rows inserted, updated or deleted by the statement
    // itself (not by its triggers); 0 for other statements.
    qint64 execute(const Statement& statement);

    // Runs the statements in order in one transaction (a savepoint inside an
    // already open transaction). When one fails, everything the script did is
    // rolled back and its db::Error (with the failing SQL) is thrown. No other
    // thread's statements on this connection run in between. Returns the sum
    // of the rows changed.
    qint64 runScript(const Script& script);

    // Names of the tables of a schema ("main", "temp" or an attached name),
    // in the order they were created; SQLite's own tables are left out.
    QStringList tables(const QString& schema = QStringLiteral("main")) const;
    // The columns of a table in their order; empty when there is no such table.
    QList<ColumnInfo> columns(const QString& table, const QString& schema = QStringLiteral("main")) const;

    // Attaches an existing database file under schemaName (letters, digits and
    // '_', not starting with a digit). The path is passed as a value, so any
    // character may appear in it. Throws db::Error when the file is missing.
    void attach(const QString& path, const QString& schemaName);
    void detach(const QString& schemaName);

    // Whether the file's indexes were built under the program's collations
    // (db::collationVersion, kept in PRAGMA user_version), and the mark that
    // they are, set after a rebuild or on a new file.
    bool indexesCurrent() const;
    void markIndexesCurrent();

    qint64 lastInsertRowId() const;
    // Rows changed by the most recent INSERT, UPDATE or DELETE.
    qint64 changes() const;
    bool inTransaction() const;

    // For what this class does not offer; the connection stays the owner.
    sqlite3* handle() const { return db_; }

private:
    sqlite3* requireOpen() const;
    qint64 executeLocked(const Statement& statement);

    sqlite3* db_ = nullptr;
    QString path_;
};

} // namespace db
