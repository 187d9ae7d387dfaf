#include "DbTransaction.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbInternal.h"

#include <atomic>
#include <sqlite3.h>

namespace db {

namespace {

QByteArray newSavepointName()
{
    static std::atomic<quint64> counter{0};
    return "db_savepoint_" + QByteArray::number(++counter);
}

void run(sqlite3* db, const QByteArray& sql)
{
    if (!db)
        detail::throwLastError(db, QString::fromUtf8(sql));
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        detail::throwLastError(db, QString::fromUtf8(sql));
}

} // namespace

Transaction::Transaction(Connection& connection)
    : connection_(connection)
{
    sqlite3* db = connection_.handle();
    detail::ConnectionLock lock(db);
    if (connection_.inTransaction()) {
        const QByteArray name = newSavepointName();
        run(db, "SAVEPOINT " + name);
        savepoint_ = name;
    } else {
        run(db, "BEGIN IMMEDIATE");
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
    sqlite3* db = connection_.handle();
    detail::ConnectionLock lock(db);
    run(db, savepoint_.isEmpty() ? QByteArray("COMMIT") : "RELEASE " + savepoint_);
    active_ = false;
    if (savepoint_.isEmpty())
        connection_.notifyTransactionEnded(true);
}

void Transaction::rollback()
{
    if (!active_)
        return;
    active_ = false;
    sqlite3* db = connection_.handle();
    detail::ConnectionLock lock(db);
    if (savepoint_.isEmpty()) {
        // Told even when ROLLBACK fails, as long as the transaction is over.
        const auto tellEnded = [&] {
            if (!db || sqlite3_get_autocommit(db))
                connection_.notifyTransactionEnded(false);
        };
        try {
            // Some failures (a full disk, an interrupt) end the transaction themselves.
            if (db && !sqlite3_get_autocommit(db))
                run(db, "ROLLBACK");
        } catch (...) {
            tellEnded();
            throw;
        }
        tellEnded();
    } else if (db && !sqlite3_get_autocommit(db)) {
        run(db, "ROLLBACK TO " + savepoint_);
        run(db, "RELEASE " + savepoint_);
    }
}

} // namespace db
