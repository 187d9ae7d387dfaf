#include "DbTransaction.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbInternal.h"

#include <sqlite3.h>

namespace db {

namespace {

// One name for every savepoint: ROLLBACK TO and RELEASE reach the newest of
// that name, which is ours since transactions nest strictly, and the three
// statements stay prepared in the connection's cache across a long batch of
// scripts inside one transaction.
const QString kSavepoint = QStringLiteral("SAVEPOINT db_savepoint");
const QString kRelease = QStringLiteral("RELEASE db_savepoint");
const QString kRollbackTo = QStringLiteral("ROLLBACK TO db_savepoint");

// The outermost transaction's statements run once per transaction: not
// worth a place in the cache.
void run(sqlite3* db, const char* sql)
{
    if (!db)
        detail::throwLastError(db, QString::fromLatin1(sql));
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        detail::throwLastError(db, QString::fromLatin1(sql));
}

} // namespace

Transaction::Transaction(Connection& connection)
    : connection_(connection)
{
    detail::ConnectionLock lock(connection_.handle());
    if (connection_.inTransaction()) {
        connection_.exec(kSavepoint);
        savepoint_ = true;
    } else {
        run(connection_.handle(), "BEGIN IMMEDIATE");
        connection_.notifyTransactionBegan();
    }
    active_ = true;
}

Transaction::~Transaction()
{
    if (!active_)
        return;
    try {
        rollback();
    } catch (...) {
        // Nothing sensible is left to do in a destructor; the engine has
        // already rolled back when a statement failure ended the transaction.
    }
}

void Transaction::commit()
{
    if (!active_)
        throw Error(SQLITE_MISUSE, QStringLiteral("The transaction is no longer active"));
    detail::ConnectionLock lock(connection_.handle());
    if (savepoint_)
        connection_.exec(kRelease);
    else
        run(connection_.handle(), "COMMIT");
    active_ = false;
    if (!savepoint_)
        connection_.notifyTransactionEnded(true);
}

void Transaction::rollback()
{
    if (!active_)
        return;
    active_ = false;
    sqlite3* db = connection_.handle();
    detail::ConnectionLock lock(db);
    // Some failures (a full disk, an interrupt) end the transaction themselves,
    // and a closed connection has ended it too.
    if (!db || sqlite3_get_autocommit(db)) {
        if (!savepoint_)
            connection_.notifyTransactionEnded(false);
        return;
    }
    if (savepoint_) {
        connection_.exec(kRollbackTo);
        connection_.exec(kRelease);
        return;
    }
    try {
        run(db, "ROLLBACK");
    } catch (...) {
        // Told as long as the transaction is over.
        if (sqlite3_get_autocommit(db))
            connection_.notifyTransactionEnded(false);
        throw;
    }
    connection_.notifyTransactionEnded(false);
}

ReadTransaction::ReadTransaction(Connection& connection)
    : connection_(connection)
{
    sqlite3* db = connection_.handle();
    detail::ConnectionLock lock(db);
    if (connection_.inTransaction())
        return;
    run(db, "BEGIN");
    own_ = true;
    try {
        // A deferred transaction takes its snapshot at its first read.
        run(db, "SELECT count(*) FROM main.sqlite_schema");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        own_ = false;
        throw;
    }
}

ReadTransaction::~ReadTransaction()
{
    if (!own_)
        return;
    sqlite3* db = connection_.handle();
    detail::ConnectionLock lock(db);
    // A failure may have ended it already, and a closed connection has.
    if (!db || sqlite3_get_autocommit(db))
        return;
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace db
