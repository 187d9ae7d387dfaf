#include "DbConnection.h"
#include "DbCollation.h"
#include "DbError.h"
#include "DbInternal.h"
#include "DbQuery.h"
#include "DbTransaction.h"

#include <QFileInfo>
#include <memory>
#include <sqlite3.h>
#include <utility>

namespace db {

namespace {

void requireIdentifier(const QString& name)
{
    if (!detail::isPlainIdentifier(name))
        throw Error(SQLITE_MISUSE, QStringLiteral("'%1' is not a valid schema name").arg(name));
}

QString quoted(const QString& identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

} // namespace

Connection::Connection(const QString& path, OpenMode mode)
{
    open(path, mode);
}

Connection::~Connection()
{
    close();
}

Connection::Connection(Connection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), path_(std::move(other.path_))
{
    other.path_.clear();
}

Connection& Connection::operator=(Connection&& other) noexcept
{
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

void Connection::open(const QString& path, OpenMode mode)
{
    close();
    int flags = SQLITE_OPEN_FULLMUTEX;
#ifdef SQLITE_OPEN_EXRESCODE
    flags |= SQLITE_OPEN_EXRESCODE;
#endif
    switch (mode) {
    case OpenMode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case OpenMode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case OpenMode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(detail::plainFilePath(path).toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close_v2(db);
        throw Error(code, message + QStringLiteral(": ") + path);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    db_ = db;
    try {
        // Either statement reads the file, so a file that is no database fails here.
        exec(mode == OpenMode::ReadOnly ? QStringLiteral("SELECT count(*) FROM sqlite_schema")
                                        : QStringLiteral("PRAGMA journal_mode=WAL"));
        // Statement journals of trigger-firing writes and the work tables stay
        // in memory instead of spilling into temporary files on every insert.
        exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
        detail::registerAllFunctions(db);
    } catch (const Error& e) {
        close();
        throw Error(e.code(), e.engineMessage() + QStringLiteral(": ") + path);
    }
    path_ = path;
}

void Connection::close()
{
    if (db_) {
        // _v2: statements still prepared keep the handle alive until finalized.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    path_.clear();
}

bool Connection::isReadOnly() const
{
    return db_ && sqlite3_db_readonly(db_, "main") == 1;
}

sqlite3* Connection::requireOpen() const
{
    if (!db_)
        throw Error(SQLITE_MISUSE, QStringLiteral("The database connection is not open"));
    return db_;
}

qint64 Connection::exec(const QString& sql)
{
    return execute(Statement{sql, {}, {}});
}

qint64 Connection::execute(const Statement& statement)
{
    detail::ConnectionLock lock(requireOpen());
    return executeLocked(statement);
}

qint64 Connection::executeLocked(const Statement& statement)
{
    const QByteArray utf8 = statement.sql.toUtf8();
    const char* tail = utf8.constData();
    const char* const end = tail + utf8.size();
    const bool withValues = statement.hasValues();
    bool any = false;
    qint64 changed = 0;
    while (tail < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* next = nullptr;
        if (sqlite3_prepare_v2(db_, tail, int(end - tail), &stmt, &next) != SQLITE_OK)
            detail::throwLastError(db_, withValues ? statement.sql : QString::fromUtf8(tail, end - tail).trimmed());
        tail = next;
        if (!stmt)
            continue; // only blanks or a comment were left
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(stmt, sqlite3_finalize);
        const QString sql = withValues ? statement.sql : QString::fromUtf8(sqlite3_sql(stmt)).trimmed();
        if (withValues && tail < end) {
            // Values belong to one statement; refuse before anything runs.
            sqlite3_stmt* extra = nullptr;
            const int rc = sqlite3_prepare_v2(db_, tail, int(end - tail), &extra, nullptr);
            sqlite3_finalize(extra);
            if (rc != SQLITE_OK || extra)
                throw Error(SQLITE_MISUSE, QStringLiteral("A statement with values must be a single statement"),
                            statement.sql);
        }
        detail::bindStatementValues(db_, stmt, statement.positional, statement.named, sql);
        any = true;
        const qint64 before = sqlite3_total_changes64(db_);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            detail::throwLastError(db_, sql);
        if (sqlite3_total_changes64(db_) != before)
            changed += sqlite3_changes64(db_);
    }
    if (!any && withValues)
        throw Error(SQLITE_MISUSE, QStringLiteral("The SQL text holds no statement"), statement.sql);
    return changed;
}

qint64 Connection::runScript(const Script& script)
{
    detail::ConnectionLock lock(requireOpen());
    if (script.isEmpty())
        return 0;
    Transaction transaction(*this);
    qint64 changed = 0;
    for (const Statement& statement : script)
        changed += executeLocked(statement);
    transaction.commit();
    return changed;
}

QStringList Connection::tables(const QString& schema) const
{
    requireOpen();
    requireIdentifier(schema);
    Query query(*this,
                QStringLiteral("SELECT name FROM %1.sqlite_schema WHERE type = 'table' "
                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")
                    .arg(quoted(schema)));
    QStringList names;
    while (query.next())
        names.append(query.asString(0));
    return names;
}

QList<ColumnInfo> Connection::columns(const QString& table, const QString& schema) const
{
    requireOpen();
    Query query(*this,
                QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?, ?) "
                               "ORDER BY cid"));
    query.bindAll(QVariantList{table, schema});
    QList<ColumnInfo> result;
    while (query.next()) {
        ColumnInfo column;
        column.name = query.asString(0);
        column.type = query.asString(1);
        column.notNull = query.asBool(2);
        column.defaultValue = query.value(3);
        column.primaryKey = query.asInt(4);
        result.append(column);
    }
    return result;
}

void Connection::attach(const QString& path, const QString& schemaName)
{
    requireOpen();
    requireIdentifier(schemaName);
    // SQLite would make an empty database for a missing file.
    if (!QFileInfo(path).isFile())
        throw Error(SQLITE_CANTOPEN, QStringLiteral("unable to open database file: ") + path);
    execute(Statement{QStringLiteral("ATTACH DATABASE ? AS ") + quoted(schemaName), {detail::plainFilePath(path)}, {}});
}

void Connection::detach(const QString& schemaName)
{
    requireOpen();
    requireIdentifier(schemaName);
    exec(QStringLiteral("DETACH DATABASE ") + quoted(schemaName));
}

bool Connection::indexesCurrent() const
{
    Query query(*this, QStringLiteral("PRAGMA main.user_version"));
    return query.next() && query.asInt64(0) == collationVersion();
}

void Connection::markIndexesCurrent()
{
    // A pragma takes no bound value; the number is ours.
    exec(QStringLiteral("PRAGMA main.user_version = %1").arg(collationVersion()));
}

qint64 Connection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(requireOpen());
}

qint64 Connection::changes() const
{
    return sqlite3_changes64(requireOpen());
}

bool Connection::inTransaction() const
{
    return db_ && !sqlite3_get_autocommit(db_);
}

} // namespace db
