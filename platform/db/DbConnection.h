#pragma once
#include "DbStatement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

struct sqlite3;

namespace db::detail { class StatementCache; }

namespace db {

enum class OpenMode {
    ReadWrite, // the file must exist
    Create,    // made when missing (its folder must exist)
    ReadOnly,
};

// What Connection::openExisting demands of a file besides being a healthy,
// writable, unlocked SQLite database.
struct OpenChecks {
    // Tables the file must hold (names compared case-insensitively).
    QStringList requiredTables;
    // PRAGMA quick_check must answer "ok": finds damaged pages that reading
    // the schema alone would miss, at the cost of reading the whole file.
    bool quickCheck = false;
};

// One column as PRAGMA table_info gives it.
struct ColumnInfo {
    QString name;
    QString type;           // the declared type, as written
    bool notNull = false;
    QVariant defaultValue;  // the default's SQL text; null when there is none
    int primaryKey = 0;     // position in the primary key from 1; 0 when not part of it
};

// Told by db::Transaction when the outermost transaction of a connection
// begins and ends (a close inside a transaction ends it rolled back). Called
// with the connection's lock held, so no other thread's transaction comes in
// between; must not throw. Savepoints and raw BEGIN/COMMIT are not reported.
class TransactionListener {
public:
    virtual ~TransactionListener() = default;
    virtual void transactionBegan() noexcept = 0;
    virtual void transactionEnded(bool committed) noexcept = 0;
};

// A connection to one SQLite database file. It is opened in serialized mode,
// so one connection may be used from several threads (a worker writes while
// the main thread waits); the connection keeps no per-thread state. A
// transaction belongs to the connection, not to a thread. Every open sets a
// busy timeout, a WAL journal (unless read-only, see open), temporary data
// in memory with the page cache below, and registers the
// collations and functions of DbFunctions.h. Foreign keys are left off.
// Movable, not copyable; a Query or Transaction must not outlive or follow a
// moved connection.
class Connection {
public:
    // The default of busyTimeoutMs.
    static constexpr int kBusyTimeoutMs = 10000;
    // The page cache of a connection's file (KiB).
    static constexpr int kPageCacheKiB = 65536;

    // How long an open or a statement waits for another connection's lock
    // before it fails with SQLITE_BUSY. Process-wide; it applies to the
    // connections opened afterwards.
    static void setBusyTimeoutMs(int ms);
    static int busyTimeoutMs();

    Connection() = default;
    explicit Connection(const QString& path, OpenMode mode = OpenMode::ReadWrite);
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Closes the connection first when it is open. Throws db::Error; the
    // connection is closed after a failed open. The file is read before
    // anything is written, so a file that is no database fails unchanged.
    // A file not in WAL yet is switched to it, except an empty file opened
    // ReadWrite: that one is left empty (Create turns it into a database).
    // Opened for work, the file and its journals are shared as FileAccess
    // says (no access for others; in a group's folder, the group's); a file
    // Create makes gets the shared mode of its folder. Opened for work, a
    // link or a file with several names at the path or at one of its
    // journals' is refused (SQLITE_CANTOPEN_SYMLINK) before anything is read.
    void open(const QString& path, OpenMode mode = OpenMode::ReadWrite);

    // Opens an existing database file for work, read-write, never creating
    // it. Nothing is written before the file has passed, in this order: it is
    // a regular file whose header (read through db::FileReader, so that a
    // connection of this process to the file keeps its locks) is an SQLite
    // header matching the file's size; it is writable (no write bit counts as
    // read-only even for root); SQLite opens it without creating and reads
    // its schema; it holds checks.requiredTables; with checks.quickCheck,
    // PRAGMA quick_check answers "ok". Only then is it switched to WAL (when
    // it is not in WAL already). A writable file and its journals are shared
    // as open() says before SQLite opens it. A refusal throws db::Error
    // with the path in its message and leaves the connection closed and the
    // file's bytes as they were; its primary code says why:
    //   SQLITE_CANTOPEN  missing, or not a regular file (extended code
    //                    SQLITE_CANTOPEN_SYMLINK: the file or one of its
    //                    journals is a link or has several names)
    //   SQLITE_NOTADB    empty, not a database, a required table missing, or
    //                    a schema it cannot work with (an unknown collation)
    //   SQLITE_CORRUPT   damaged or truncated
    //   SQLITE_READONLY  the file (or its folder) cannot be written
    //   SQLITE_BUSY      another connection held its lock past the busy timeout
    void openExisting(const QString& path, const OpenChecks& checks = {});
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
    // itself (not by its triggers); 0 for other statements. A single
    // statement is prepared once and kept for the next run of the same text.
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
    // character may appear in it. Throws db::Error when the file is missing,
    // and with the refusal (refusedFile, refusedErrno) where the rule of
    // SafePath refuses a link or a second name at path, on the way or at a
    // journal, also one swapped in while SQLite opens it.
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
    // The page cache's bound as PRAGMA cache_size gives and takes it (pages,
    // or -KiB). Lowering it frees the cached pages beyond the new bound.
    int cacheSize() const;
    void setCacheSize(int size) const;

    // One listener per connection (a new one replaces the old); it moves with
    // the connection and stays across close and open.
    void setTransactionListener(std::shared_ptr<TransactionListener> listener);
    TransactionListener* transactionListener() const { return listener_.get(); }
    // For db::Transaction.
    void notifyTransactionBegan();
    void notifyTransactionEnded(bool committed);

    // For what this class does not offer; the connection stays the owner.
    sqlite3* handle() const { return db_; }

private:
    sqlite3* requireOpen() const;
    void setUpWal();
    void setUpSession();
    qint64 executeLocked(const Statement& statement);

    friend class Query; // prepares through the statement cache

    sqlite3* db_ = nullptr;
    QString path_;
    std::shared_ptr<TransactionListener> listener_;
    // A begin was reported whose end is not yet: the end is told once, and
    // only for a transaction whose begin was told.
    bool reported_ = false;
    // Prepared statements by SQL text, while open; shared with the queries
    // that hold one of them.
    std::shared_ptr<detail::StatementCache> cache_;
};

// Whether path is a database SQLite can read: a regular file whose header
// matches its size (a copy cut short holds fewer pages than its header
// counts) and whose schema SQLite reads. Read only, through SQLite: nothing
// of the file changes, and a connection of this process to it keeps its
// locks.
bool isReadableDatabase(const QString& path);

} // namespace db
