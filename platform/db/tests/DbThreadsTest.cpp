/*
 * Runs a writer thread and a reading main thread on one connection at the same time. The worker
 * inserts batches in two ways while the main thread counts rows until the done flag is set. Errors
 * of either side are kept as text and checked after the join.
 */
#include "DbError.h"
#include "DbTestSupport.h"
#include "DbTransaction.h"

#include <atomic>
#include <thread>

using db::Connection;

// A worker writes through the connection while the main thread keeps reading
// it, as a progress form's worker does.
TEST_F(DbTest, OneConnectionServesAWriterThreadAndTheMainThread)
{
    Connection c = create();
    c.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT)");
    constexpr int kBatches = 60;
    constexpr int kPerBatch = 10;
    std::atomic<bool> done{false};
    QString workerError;

    std::thread worker([&] {
        // An exception that left the thread function would end the whole process.
        try {
            for (int b = 0; b < kBatches; ++b) {
                if (b % 2 == 0) {
                    db::Script script;
                    for (int i = 0; i < kPerBatch; ++i)
                        script.append({"INSERT INTO t(name) VALUES (?)", {QStringLiteral("dávka %1").arg(b)}, {}});
                    c.runScript(script);
                } else {
                    db::Transaction t(c);
                    db::Query insert(c, "INSERT INTO t(name) VALUES (:n)");
                    for (int i = 0; i < kPerBatch; ++i) {
                        insert.bind(":n", QStringLiteral("dávka %1").arg(b));
                        insert.execute();
                    }
                    t.commit();
                }
            }
        } catch (const std::exception& e) {
            workerError = QString::fromUtf8(e.what());
        }
        // Set after the catch, so that a failed worker also ends the reading loop.
        done = true;
    });

    qint64 last = 0;
    int reads = 0;
    QString readerError;
    try {
        while (!done) {
            db::Query q(c, "SELECT count(*), max(id) FROM t WHERE name LIKE 'DÁVKA%'");
            // An aggregate without GROUP BY gives one row even for an empty table.
            ASSERT_TRUE(q.next());
            const qint64 n = q.asInt64(0);
            EXPECT_GE(n, last);
            last = n;
            ++reads;
        }
    } catch (const std::exception& e) {
        // Caught so that the join is still reached.
        readerError = QString::fromUtf8(e.what());
    }
    worker.join();

    EXPECT_TRUE(workerError.isEmpty()) << workerError.toStdString();
    EXPECT_TRUE(readerError.isEmpty()) << readerError.toStdString();
    EXPECT_GT(reads, 0);
    // 60 batches of 10 make 600 rows, half of them from each way of writing.
    EXPECT_EQ(count(c, "t"), kBatches * kPerBatch);
    EXPECT_FALSE(c.inTransaction());
}
