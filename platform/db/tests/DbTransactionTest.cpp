/*
 * Checks the scope objects that hold a transaction open on a connection. A Transaction must be
 * committed before it is destroyed, or its work is rolled back, and one begun inside another is a
 * savepoint. A ReadTransaction gives its reads one unchanging view. The last test covers how a
 * wait for another writer is recognised, from the error object or from its text alone. Inner
 * blocks and lambdas are there to end these objects before the checks that follow.
 */
#include "DbError.h"
#include "DbTestSupport.h"
#include "DbTransaction.h"

#include <stdexcept>

using db::Connection;
using db::Transaction;

namespace {

// The inner SELECT sorts first, so the ids are joined in order, as in "1,3,4". For an empty table
// group_concat gives one row with NULL, which the tests expect as an empty text.
QString ids(Connection& c)
{
    db::Query q(c, "SELECT group_concat(id) FROM (SELECT id FROM t ORDER BY id)");
    return q.next() ? q.asString(0) : QString();
}

} // namespace

TEST_F(DbTest, TransactionCommitsOrRollsBack)
{
    Connection c = create();
    c.exec("CREATE TABLE t(id INTEGER PRIMARY KEY)");
    {
        Transaction t(c);
        EXPECT_TRUE(t.isActive());
        EXPECT_FALSE(t.isSavepoint());
        EXPECT_TRUE(c.inTransaction());
        c.exec("INSERT INTO t VALUES (1)");
        t.commit();
        EXPECT_FALSE(t.isActive());
        // A second commit is an error, unlike a second rollback below.
        EXPECT_THROW(t.commit(), db::Error);
    }
    {
        Transaction t(c);
        c.exec("INSERT INTO t VALUES (2)");
    } // no commit
    {
        Transaction t(c);
        c.exec("INSERT INTO t VALUES (3)");
        t.rollback();
        EXPECT_FALSE(c.inTransaction());
        t.rollback(); // twice is harmless
    }
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(ids(c), "1");

    // Another connection sees only what was committed.
    Connection other(file("test.db"));
    EXPECT_EQ(ids(other), "1");
}

TEST_F(DbTest, AnExceptionRollsTheTransactionBack)
{
    Connection c = create();
    c.exec("CREATE TABLE t(id INTEGER PRIMARY KEY)");
    // The lambda lets the exception unwind the Transaction before the connection is looked at.
    auto work = [&] {
        Transaction t(c);
        c.exec("INSERT INTO t VALUES (1)");
        c.exec("INSERT INTO t VALUES (2)");
        throw std::runtime_error("user cancelled");
    };
    EXPECT_THROW(work(), std::runtime_error);
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(ids(c), "");

    auto failingStatement = [&] {
        Transaction t(c);
        c.exec("INSERT INTO t VALUES (1)");
        // The repeated primary key makes exec throw before the commit is reached, and the first
        // insert must go with it.
        c.exec("INSERT INTO t VALUES (1)");
        t.commit();
    };
    EXPECT_THROW(failingStatement(), db::Error);
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(ids(c), "");
}

// Of the rows in the first part, 2 goes with its own savepoint, while 3 and 4 pass through
// committed savepoints to the outer commit. That leaves 1, 3 and 4.
TEST_F(DbTest, NestedTransactionsAreSavepoints)
{
    Connection c = create();
    c.exec("CREATE TABLE t(id INTEGER PRIMARY KEY)");
    {
        Transaction outer(c);
        c.exec("INSERT INTO t VALUES (1)");
        {
            Transaction inner(c);
            EXPECT_TRUE(inner.isSavepoint());
            c.exec("INSERT INTO t VALUES (2)");
        } // rolled back alone
        EXPECT_TRUE(c.inTransaction());
        EXPECT_EQ(ids(c), "1");
        {
            Transaction inner(c);
            c.exec("INSERT INTO t VALUES (3)");
            {
                Transaction innermost(c);
                c.exec("INSERT INTO t VALUES (4)");
                innermost.commit();
            }
            inner.commit();
        }
        EXPECT_TRUE(c.inTransaction());
        outer.commit();
    }
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(ids(c), "1,3,4");

    {
        Transaction outer(c);
        c.exec("INSERT INTO t VALUES (5)");
        // It shares the outer one's block and is destroyed first, as locals go in reverse order.
        // Being committed, it does nothing then, and the outer rollback removes both 5 and 6.
        Transaction inner(c);
        c.exec("INSERT INTO t VALUES (6)");
        inner.commit();
    } // the outer rollback takes the committed savepoint with it
    EXPECT_EQ(ids(c), "1,3,4");
}

TEST_F(DbTest, ATransactionNeedsAnOpenConnection)
{
    Connection closed;
    EXPECT_THROW(Transaction t(closed), db::Error);
}

TEST_F(DbTest, AReadTransactionKeepsOneViewForAllItsReads)
{
    Connection c = create();
    c.exec("CREATE TABLE t(id INTEGER PRIMARY KEY); INSERT INTO t VALUES (1)");
    Connection other(file("test.db"));
    const auto work = [&] {
        const db::ReadTransaction view(c);
        EXPECT_TRUE(view.isOwn());
        // Committed by another user before the first read of the table and
        // between two reads: the view was taken when the object began.
        other.exec("INSERT INTO t VALUES (2)");
        EXPECT_EQ(ids(c), "1");
        other.exec("INSERT INTO t VALUES (3)");
        EXPECT_EQ(ids(c), "1");
        // It copies the view's single row, not the three rows committed by then. A rollback would
        // drop the table, so its count after the exception shows that the view ends without one.
        c.exec("CREATE TEMP TABLE w AS SELECT id FROM t");
        throw std::runtime_error("after the reads");
    };
    EXPECT_THROW(work(), std::runtime_error);
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(ids(c), "1,2,3");
    // The work table written meanwhile stays.
    EXPECT_EQ(count(c, "temp.w"), 1);

    // Inside a transaction the open one's view holds, and it stays open.
    Transaction t(c);
    {
        const db::ReadTransaction view(c);
        EXPECT_FALSE(view.isOwn());
    }
    // The inner view did not open the transaction, so its end must not close it: the insert below
    // still belongs to t.
    EXPECT_TRUE(c.inTransaction());
    c.exec("INSERT INTO t VALUES (4)");
    t.commit();
    EXPECT_EQ(ids(other), "1,2,3,4");
}

// A write that waited out another connection's held write is told by one
// sentence, also when a caller wrapped the failure's text into its own;
// other failures, a table locked within one connection included, are not.
TEST_F(DbTest, AWaitForAnotherWriterIsToldByOneSentence)
{
    Connection conn = create();
    conn.exec(QStringLiteral("CREATE TABLE t (a INTEGER)"));
    Connection other(file(QStringLiteral("test.db")));
    // IMMEDIATE takes the write lock at once, before anything is written.
    other.exec(QStringLiteral("BEGIN IMMEDIATE"));
    // Ten milliseconds, so that the test does not sit out a longer wait.
    conn.exec(QStringLiteral("PRAGMA busy_timeout = 10"));
    std::exception_ptr failure;
    try {
        // The constructor itself must fail, as no statement follows it: the write lock is asked
        // for at the beginning.
        Transaction t(conn);
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isBusy());
        failure = std::current_exception();
    }
    other.exec(QStringLiteral("ROLLBACK"));
    // Rethrowing a null exception_ptr is not allowed, so the test stops here if nothing was
    // caught.
    ASSERT_TRUE(failure);
    EXPECT_TRUE(db::isBusyFailure(failure));

    QString wrapped;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        // Only the text survives such wrapping, not the error's type or code, so the failure has
        // to be known by its text.
        wrapped = platform::exceptionMessage(e) + QStringLiteral(" - EDatabaseError >>TFMultiEditUctKniha.ulozitUdaje");
    }
    // SQLite's extended codes keep the primary code in the low byte: 517 is 2 * 256 + 5 and 261 is
    // 256 + 5, and 5 is the busy code. Code 6, a table locked within the connection, is another
    // matter. The last text has a 5 as well, but not behind the word Error.
    const struct {
        const char* what;
        QString text;
        bool busy;
    } cases[] = {
        {"wrapped", wrapped, true},
        {"wrapped twice", QStringLiteral("Exception - ") + wrapped + QStringLiteral(" Kód riešenia:???"), true},
        {"a snapshot grown old", db::Error(517, QStringLiteral("database is locked")).message(), true},
        {"a table locked within the connection", db::Error(6, QStringLiteral("database table is locked")).message(),
         false},
        {"another failure", db::Error(1, QStringLiteral("no such table: x")).message(), false},
        {"a code of more digits ending like it", QStringLiteral("Error 00261: recovery"), true},
        {"no failure text", QStringLiteral("Chyba 0005: nič"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(db::isBusyFailure(c.text), c.busy) << c.text.toStdString();
        // An exception that carries only the text must get the same answer as the text.
        EXPECT_EQ(db::isBusyFailure(platform::PlainException(c.text)), c.busy);
    }
    EXPECT_FALSE(db::isBusyFailure(std::exception_ptr()));
    EXPECT_FALSE(db::isBusyFailure(db::Error(6, QStringLiteral("database table is locked"))));

    const QString sentence = db::busyMessage();
    EXPECT_TRUE(sentence.contains(QStringLiteral("Iný používateľ práve zapisuje")));
    EXPECT_TRUE(sentence.contains(QStringLiteral("skúste to znova")));
    // The user reads this sentence, so no technical word of the failure texts may appear in it.
    for (const char* internal : {"SQL", "Error", "???", "locked", "EDatabaseError"})
        EXPECT_FALSE(sentence.contains(QLatin1String(internal))) << internal;
}
