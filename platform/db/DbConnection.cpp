#include "DbConnection.h"
#include "DbCollation.h"
#include "DbError.h"
#include "DbFileReader.h"
#include "DbInternal.h"
#include "DbQuery.h"
#include "DbStatementCache.h"
#include "DbTransaction.h"
#include "FileAccess.h"
#include "SafePath.h"

#include <QFile>
#include <QtEndian>
#include <QFileInfo>
#include <atomic>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace db {

namespace {

void requireIdentifier(const QString& name)
{
    if (!detail::isPlainIdentifier(name))
        throw Error(SQLITE_MISUSE, QStringLiteral("'%1' is not a valid schema name").arg(name));
}

std::atomic<int> busyTimeout{Connection::kBusyTimeoutMs};

constexpr int kHeaderSize = 100;

template <typename T>
T bigEndian(const QByteArray& bytes, int offset)
{
    return qFromBigEndian<T>(bytes.constData() + offset);
}

// A -wal beside the file holds pages that are not in the file itself yet.
bool walHasContent(const QString& path)
{
    const QFileInfo wal(path + QStringLiteral("-wal"));
    return wal.isFile() && wal.size() > 0;
}

// What the file's size and header bytes tell of a database file before
// SQLite parses it: SQLite itself would take an empty file for an empty
// database and make it one on the first write, and it notices a truncated
// file only when it reaches the missing pages. The bytes are read through
// SQLite's file layer: this process may hold the file open already.
void checkFileHeader(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw Error(SQLITE_CANTOPEN, QStringLiteral("unable to open database file: ") + path);
    if (!info.isFile())
        throw Error(SQLITE_CANTOPEN, QStringLiteral("not a regular file: ") + path);
    const FileReader file(path);
    const qint64 size = file.size();
    const QByteArray header = file.read(0, kHeaderSize);
    static const QByteArray magic("SQLite format 3\0", 16);
    if (size == 0)
        throw Error(SQLITE_NOTADB, QStringLiteral("the file is empty: ") + path);
    if (header.size() < kHeaderSize) {
        if (magic.startsWith(header) || header.startsWith(magic))
            throw Error(SQLITE_CORRUPT, QStringLiteral("the file ends inside the database header: ") + path);
        throw Error(SQLITE_NOTADB, QStringLiteral("file is not a database: ") + path);
    }
    if (!header.startsWith(magic))
        throw Error(SQLITE_NOTADB, QStringLiteral("file is not a database: ") + path);
    qint64 pageSize = bigEndian<quint16>(header, 16);
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        throw Error(SQLITE_CORRUPT, QStringLiteral("the header gives no valid page size: ") + path);
    if (size % pageSize != 0)
        throw Error(SQLITE_CORRUPT, QStringLiteral("the file is not a whole number of pages: ") + path);
    // The page count counts only when the header says it is up to date
    // ("version-valid-for" equal to the change counter), and a -wal may still
    // hold the pages a checkpoint has not written yet.
    const quint32 pageCount = bigEndian<quint32>(header, 28);
    const bool countValid = pageCount != 0 && bigEndian<quint32>(header, 92) == bigEndian<quint32>(header, 24);
    if (countValid && size / pageSize < pageCount && !walHasContent(path))
        throw Error(SQLITE_CORRUPT, QStringLiteral("the file holds %1 of the %2 pages its header gives: %3")
                                        .arg(size / pageSize)
                                        .arg(pageCount)
                                        .arg(path));
}

// Root may write any file, so the mode bits are judged on their own: a file
// without any write bit was marked read-only by someone and stays so.
void checkWritable(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        throw Error(SQLITE_CANTOPEN, QStringLiteral("unable to open database file: ") + path);
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(native.constData(), W_OK) != 0)
        throw Error(SQLITE_READONLY, QStringLiteral("the file is read-only: ") + path);
    // The journal files are made beside the file.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::access(folder.constData(), W_OK) != 0)
        throw Error(SQLITE_READONLY, QStringLiteral("the folder of the file is read-only: ") + path);
}

bool isRegularFile(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

const char* const kJournalSuffixes[] = {"", "-wal", "-shm", "-journal"};

// A file opened for work, and the journals SQLite keeps beside it, give no
// access to others and, in a group's folder, the group's access back;
// SQLite makes a new journal with the mode of the file (and, for root, its
// owner), in the group of the folder only where it is set-group-ID.
void shareDatabaseFiles(const QString& path)
{
    for (const char* suffix : kJournalSuffixes)
        platform::shareExistingFile(path + QLatin1String(suffix));
}

// SQLite follows a link at the name of a journal: another member of the
// group could lead this process's writes (and, for root, its chown) to a
// file outside the books.
void refuseLinkedFiles(const QString& path)
{
    for (const char* suffix : kJournalSuffixes) {
        const QString name = path + QLatin1String(suffix);
        if (const int err = platform::unsafeToWrite(name); err != 0) {
            Error e(SQLITE_CANTOPEN_SYMLINK, QStringLiteral("not a regular file with a single name: ") + name);
            e.setRefusal(platform::refusedPath(name), err);
            throw e;
        }
    }
}

sqlite3* openHandle(const QString& path, int flags)
{
    sqlite3* db = detail::openEngine(path, flags | SQLITE_OPEN_FULLMUTEX);
    sqlite3_busy_timeout(db, busyTimeout.load());
    return db;
}

// The same failure, named by the path it was opened by.
Error renamed(const Error& e, int code, const QString& path)
{
    Error named(code, e.engineMessage() + QStringLiteral(": ") + path);
    named.setRefusal(e.refusedFile(), e.refusedErrno());
    return named;
}

// A lock held elsewhere shows as BUSY however the engine words it; a schema
// the engine cannot work with (an index under a collation nobody registered)
// makes the file no database of ours.
int refusalCode(int code)
{
    switch (code & 0xff) {
    case SQLITE_LOCKED:
        return SQLITE_BUSY;
    case SQLITE_ERROR:
        return SQLITE_NOTADB;
    default:
        return code;
    }
}

// True when nothing but blanks and semicolons lies between p and end.
bool onlyBlanks(const char* p, const char* end)
{
    for (; p < end; ++p)
        if (*p != ';' && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r' && *p != '\f' && *p != '\v')
            return false;
    return true;
}

// Binds the statement's values to stmt and runs it to its end; the rows it
// changed itself. stmt is left for its owner to reset.
qint64 runPrepared(sqlite3* db, sqlite3_stmt* stmt, const Statement& statement)
{
    // Failures name the statement: the caller's text with values, the one
    // statement of several otherwise (made only when needed).
    const auto sqlText = [&] {
        return statement.hasValues() ? statement.sql : QString::fromUtf8(sqlite3_sql(stmt)).trimmed();
    };
    if (statement.hasValues() || sqlite3_bind_parameter_count(stmt) > 0)
        detail::bindStatementValues(db, stmt, statement.positional, statement.named, sqlText());
    const qint64 before = sqlite3_total_changes64(db);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        detail::throwLastError(db, sqlText());
    return sqlite3_total_changes64(db) != before ? sqlite3_changes64(db) : 0;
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
    : db_(std::exchange(other.db_, nullptr)), path_(std::move(other.path_)), listener_(std::move(other.listener_))
    , reported_(std::exchange(other.reported_, false)), cache_(std::move(other.cache_))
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
        listener_ = std::move(other.listener_);
        reported_ = std::exchange(other.reported_, false);
        cache_ = std::move(other.cache_);
    }
    return *this;
}

void Connection::setBusyTimeoutMs(int ms)
{
    busyTimeout.store(ms < 0 ? 0 : ms);
}

int Connection::busyTimeoutMs()
{
    return busyTimeout.load();
}

void Connection::open(const QString& path, OpenMode mode)
{
    close();
    int flags = 0;
    switch (mode) {
    case OpenMode::ReadWrite:
        flags = SQLITE_OPEN_READWRITE;
        break;
    case OpenMode::Create:
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case OpenMode::ReadOnly:
        flags = SQLITE_OPEN_READONLY;
        break;
    }
    const bool forWork = mode != OpenMode::ReadOnly;
    // Read-only too: SQLite may still make or write a -shm beside it.
    refuseLinkedFiles(path);
    const bool existed = isRegularFile(path);
    if (forWork && existed)
        shareDatabaseFiles(path);
    db_ = openHandle(path, flags);
    // SQLite makes a new file 0644 less the umask; a group sharing the
    // program folder is to write it too.
    if (forWork && !existed && isRegularFile(path))
        platform::setSharedFileMode(path);
    cache_ = std::make_shared<detail::StatementCache>(db_);
    try {
        // A read first: a file that is no database fails here, before any
        // pragma could write to it.
        exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
        // An empty file opened for work stays empty; only Create makes a
        // database of it.
        if (mode == OpenMode::Create || (mode == OpenMode::ReadWrite && QFileInfo(path).size() > 0))
            setUpWal();
        if (forWork)
            shareDatabaseFiles(path);
        setUpSession();
        detail::registerAllFunctions(db_);
    } catch (const Error& e) {
        close();
        throw renamed(e, e.code(), path);
    }
    path_ = path;
}

void Connection::openExisting(const QString& path, const OpenChecks& checks)
{
    close();
    refuseLinkedFiles(path);
    checkFileHeader(path);
    checkWritable(path);
    shareDatabaseFiles(path);
    // A checkpoint on close would write the -wal's pages into the file.
    const bool walHadContent = walHasContent(path);
    db_ = openHandle(path, SQLITE_OPEN_READWRITE);
    cache_ = std::make_shared<detail::StatementCache>(db_);
    try {
        // A file the process may not write is opened read-only by SQLite
        // without a word.
        if (isReadOnly())
            throw Error(SQLITE_READONLY, QStringLiteral("the file is read-only"));
        // The quick check may need the collations of the indexes.
        detail::registerAllFunctions(db_);
        const QStringList present = tables();
        QStringList missing;
        for (const QString& table : checks.requiredTables)
            if (!present.contains(table, Qt::CaseInsensitive))
                missing.append(table);
        if (!missing.isEmpty())
            throw Error(SQLITE_NOTADB, QStringLiteral("the database lacks the tables %1")
                                           .arg(missing.join(QStringLiteral(", "))));
        if (checks.quickCheck) {
            QStringList answer;
            Query query(*this, QStringLiteral("PRAGMA main.quick_check(5)"));
            while (query.next())
                answer.append(query.asString(0));
            if (answer != QStringList{QStringLiteral("ok")})
                throw Error(SQLITE_CORRUPT, QStringLiteral("quick_check: ") + answer.join(QStringLiteral("; ")));
        }
        setUpWal();
        shareDatabaseFiles(path);
        setUpSession();
    } catch (const Error& e) {
        if (walHadContent)
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        close();
        throw renamed(e, e.refusedErrno() != 0 ? SQLITE_CANTOPEN_SYMLINK : refusalCode(e.code()), path);
    }
    path_ = path;
}

void Connection::setUpWal()
{
    // Writes only to a file not in WAL yet.
    exec(QStringLiteral("PRAGMA main.journal_mode = WAL"));
}

void Connection::setUpSession()
{
    // Statement journals of trigger-firing writes and the work tables stay
    // in memory instead of spilling into temporary files on every insert.
    // (Sorts and work tables in temporary files would bound what a report
    // over a whole large year holds, but they cost the first page of the
    // item ledger of such a year two thirds more time.)
    exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
    // A year's journal and its indexes outgrow the default 2 MB cache within
    // months; up to 64 MB keeps a save from rereading its index pages. A
    // larger cache saves a large year's entries no faster, while it keeps
    // every page a whole read touched resident (a 110 MB year read whole:
    // 142 MB against 91 MB). The cache holds only the pages read, so a small
    // year takes no more.
    exec(QStringLiteral("PRAGMA cache_size = %1").arg(-kPageCacheKiB));
}

void Connection::close()
{
    if (db_) {
        {
            detail::ConnectionLock lock(db_);
            // Closing rolls an open transaction back.
            notifyTransactionEnded(false);
            if (cache_)
                cache_->close();
        }
        cache_.reset();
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
    const bool withValues = statement.hasValues();
    if (sqlite3_stmt* cached = cache_->take(statement.sql)) {
        detail::CachedStatement held(*cache_, statement.sql, cached);
        const qint64 changed = runPrepared(db_, cached, statement);
        held.keep();
        return changed;
    }
    const QByteArray utf8 = statement.sql.toUtf8();
    const char* tail = utf8.constData();
    const char* const end = tail + utf8.size();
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
        if (!any && onlyBlanks(tail, end)) {
            // The whole text is this one statement: kept for the next run.
            detail::CachedStatement held(*cache_, statement.sql, stmt);
            changed = runPrepared(db_, stmt, statement);
            held.keep();
            return changed;
        }
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(stmt, sqlite3_finalize);
        if (withValues && tail < end) {
            // Values belong to one statement; refuse before anything runs.
            sqlite3_stmt* extra = nullptr;
            const int rc = sqlite3_prepare_v2(db_, tail, int(end - tail), &extra, nullptr);
            sqlite3_finalize(extra);
            if (rc != SQLITE_OK || extra)
                throw Error(SQLITE_MISUSE, QStringLiteral("A statement with values must be a single statement"),
                            statement.sql);
        }
        any = true;
        changed += runPrepared(db_, stmt, statement);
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
    // Inside a transaction one statement with values (always exactly one
    // statement) is undone whole by the engine itself when it fails, so it
    // needs no savepoint of its own; a bulk save runs thousands of them. A
    // FAIL conflict rule would keep what the statement did before failing.
    if (script.size() == 1 && script.front().hasValues() && inTransaction()
        && !script.front().sql.contains(QLatin1String("FAIL"), Qt::CaseInsensitive))
        return executeLocked(script.front());
    Transaction transaction(*this);
    qint64 changed = 0;
    // A bulk save runs one text row after row: its prepared statement is
    // held from row to row instead of going back to the cache each time.
    std::optional<detail::CachedStatement> held;
    for (const Statement& statement : script) {
        if (held && statement.hasValues() && statement.sql == held->sql()) {
            sqlite3_reset(held->get());
        } else {
            held.reset();
            sqlite3_stmt* cached = statement.hasValues() ? cache_->take(statement.sql) : nullptr;
            if (!cached) {
                changed += executeLocked(statement);
                continue;
            }
            held.emplace(*cache_, statement.sql, cached);
        }
        try {
            changed += runPrepared(db_, held->get(), statement);
        } catch (...) {
            held->drop(); // a failed run is not kept
            throw;
        }
        held->keep();
    }
    held.reset();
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
                    .arg(quoteIdentifier(schema)));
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
    // Judged by the rule, as what SQLite opens then is; SQLite would make
    // an empty database for a missing file.
    refuseLinkedFiles(path);
    if (!detail::isDatabaseFile(path))
        throw Error(SQLITE_CANTOPEN, QStringLiteral("unable to open database file: ") + path);
    const QString engine = QString::fromUtf8(detail::enginePath(path));
    try {
        execute(Statement{QStringLiteral("ATTACH DATABASE ? AS ") + quoteIdentifier(schemaName), {engine}, {}});
    } catch (Error& e) {
        // A name swapped for a link while SQLite opens the file: named.
        detail::nameRefusal(e, path);
        throw;
    }
}

void Connection::detach(const QString& schemaName)
{
    requireOpen();
    requireIdentifier(schemaName);
    exec(QStringLiteral("DETACH DATABASE ") + quoteIdentifier(schemaName));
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

int Connection::cacheSize() const
{
    Query query(*this, QStringLiteral("PRAGMA main.cache_size"));
    return query.next() ? query.asInt(0) : 0;
}

void Connection::setCacheSize(int size) const
{
    Query query(*this, QStringLiteral("PRAGMA main.cache_size = %1").arg(size));
    query.next();
}

bool Connection::inTransaction() const
{
    return db_ && !sqlite3_get_autocommit(db_);
}

void Connection::setTransactionListener(std::shared_ptr<TransactionListener> listener)
{
    listener_ = std::move(listener);
}

void Connection::notifyTransactionBegan()
{
    reported_ = true;
    if (listener_)
        listener_->transactionBegan();
}

void Connection::notifyTransactionEnded(bool committed)
{
    if (!std::exchange(reported_, false))
        return;
    if (listener_)
        listener_->transactionEnded(committed);
}

bool isReadableDatabase(const QString& path)
{
    try {
        checkFileHeader(path);
        Connection c(path, OpenMode::ReadOnly);
        // A header that does not count the pages (WAL's commits leave it so)
        // hides a copy cut short; the roots of its tables beyond its end
        // still show it, unless a -wal holds them.
        Query q(c, QStringLiteral("SELECT max(rootpage), (SELECT page_size FROM pragma_page_size) FROM sqlite_schema"));
        if (q.next() && !walHasContent(path)) {
            const qint64 pageSize = q.asInt64(1);
            if (pageSize > 0 && q.asInt64(0) > QFileInfo(path).size() / pageSize)
                return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace db
