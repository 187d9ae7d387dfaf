/*
 * Exercises the reuse of prepared statements by a connection, matched by their SQL text. The tests
 * run the same text again through execute, Query or a script and judge by two things: the rows
 * that come back, and the number of statements SQLite lists on the handle before and after. A
 * Query borrows a statement while it lives and gives it up when destroyed, so the blocks around
 * queries decide when a count is meaningful. Between runs the tests change the schema, fail a
 * statement, close or move the connection, or add a second thread.
 */
#include "DbError.h"
#include "DbStatementCache.h"
#include "DbTestSupport.h"
#include "DbTransaction.h"

#include <sqlite3.h>

#include <atomic>
#include <ostream>
#include <thread>

using db::Connection;

namespace {

// Every statement prepared on the connection's handle, cached or in use.
int preparedStatements(const Connection& c)
{
    int n = 0;
    // A null statement asks SQLite for the first one on the handle. Tests compare the count with
    // one taken earlier, as the connection may already hold statements when they start.
    for (sqlite3_stmt* s = sqlite3_next_stmt(c.handle(), nullptr); s; s = sqlite3_next_stmt(c.handle(), s))
        ++n;
    return n;
}

// Busy means stepped at least once and neither finished nor reset. Such a statement can keep a
// read transaction open, so tests expect 0 once their queries are gone.
int busyStatements(const Connection& c)
{
    int n = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(c.handle(), nullptr); s; s = sqlite3_next_stmt(c.handle(), s))
        n += sqlite3_stmt_busy(s) ? 1 : 0;
    return n;
}

// Reads the first column to the last row. The query is destroyed on return, so its statement is
// free again before the caller's next line.
QStringList names(Connection& c, const QString& sql, const QVariantList& values = {})
{
    db::Query q(c, sql);
    q.bindAll(values);
    QStringList out;
    while (q.next())
        out << q.asString(0);
    return out;
}

// Shared so that each use has the very same text. The select takes a lower bound for n and orders
// by id, so rows come back in the order they were inserted.
const QString kInsert = QStringLiteral("INSERT INTO t(name, n) VALUES (?, ?)");
const QString kSelect = QStringLiteral("SELECT name FROM t WHERE n >= ? ORDER BY id");

class StatementCacheTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        c = create();
        c.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, n INTEGER)");
    }

    // Row i is named "r" and i and has n equal to i, so on a fresh table a bound of 49 out of 50
    // selects r49 and r50.
    void insertRows(int count)
    {
        for (int i = 1; i <= count; ++i)
            c.execute({kInsert, {QStringLiteral("r%1").arg(i), i}});
    }

    Connection c;
};

} // namespace

TEST_F(StatementCacheTest, RunsOfOneTextArePreparedOnceAndGiveTheirOwnResults)
{
    const int before = preparedStatements(c);
    // Fifty runs of one text may add one statement in all.
    insertRows(50);
    EXPECT_EQ(preparedStatements(c), before + 1);

    // Each run sees its own values, none of the previous run's.
    for (int from : {1, 49, 51, 10}) {
        QStringList expected;
        for (int i = from; i <= 50; ++i)
            expected << QStringLiteral("r%1").arg(i);
        EXPECT_EQ(names(c, kSelect, {from}), expected) << from;
    }
    // One for the insert and one for the select, however often either ran.
    EXPECT_EQ(preparedStatements(c), before + 2);

    // A statement run with named values after positional ones.
    c.execute({QStringLiteral("UPDATE t SET name = :name WHERE n = :n"), {}, {{"name", "x"}, {"n", 3}}});
    // Names are accepted with or without the colon and in either order. The two updates turn r3
    // into x and r4 into y.
    c.execute({QStringLiteral("UPDATE t SET name = :name WHERE n = :n"), {}, {{":n", 4}, {":name", "y"}}});
    EXPECT_EQ(names(c, kSelect, {3}).mid(0, 2), (QStringList{"x", "y"}));
}

TEST_F(StatementCacheTest, AScriptRepeatingAStatementPreparesItOnce)
{
    const int before = preparedStatements(c);
    db::Script script;
    for (int i = 0; i < 20; ++i)
        script.append({kInsert, {QStringLiteral("s%1").arg(i), i}});
    EXPECT_EQ(c.runScript(script), 20);
    EXPECT_EQ(preparedStatements(c), before + 1);
    EXPECT_EQ(count(c, "t"), 20);
}

TEST_F(StatementCacheTest, AFailedRunLeavesTheNextRunsIntact)
{
    // Makes a repeated name fail while the statement runs, after it was prepared and bound.
    c.exec("CREATE UNIQUE INDEX t_name ON t(name)");
    insertRows(2);
    EXPECT_THROW(c.execute({kInsert, {"r1", 9}}), db::Error);
    // SQLite refuses to bind a statement that was stepped and not reset, so this works only if the
    // failed run cleaned up after itself.
    EXPECT_EQ(c.execute({kInsert, {"r3", 3}}), 1);
    EXPECT_EQ(names(c, kSelect, {0}), (QStringList{"r1", "r2", "r3"}));
}

// A statement prepared before the change and run after it.
struct SchemaChange {
    const char* name;
    // May hold several statements separated by semicolons.
    const char* change;
    const char* select;      // run before and after the change
    QStringList after;       // its rows after
};

void PrintTo(const SchemaChange& c, std::ostream* os)
{
    *os << c.name << ": " << c.change;
}

class StatementCacheSchemaTest : public StatementCacheTest, public ::testing::WithParamInterface<SchemaChange> {};

TEST_P(StatementCacheSchemaTest, ACachedStatementFollowsTheSchema)
{
    const SchemaChange& p = GetParam();
    insertRows(2);
    // Run for its effect on the cache; the rows are not looked at.
    names(c, p.select);
    // The insert has to have run before the change too, since writing by old column positions
    // would be as wrong as reading by them.
    c.execute({kInsert, {"before", 5}});

    c.exec(p.change);

    c.execute({kInsert, {"after", 6}});
    EXPECT_EQ(names(c, p.select), p.after);
}

// Before the change the table holds r1, r2 and "before" with n 1, 2 and 5; "after" with 6 follows
// it. Where the table is dropped only "after" is left, and its new column order would expose a
// statement still using old positions. Where name is renamed and added back, the three old rows
// have no name and show "-". With the index, n > 1 leaves out r1 and the descending order gives 6,
// 5, 2. The product turns 6 into "after60".
INSTANTIATE_TEST_SUITE_P(
    Changes, StatementCacheSchemaTest,
    ::testing::Values(
        SchemaChange{"AddColumn", "ALTER TABLE t ADD COLUMN note TEXT DEFAULT 'd'",
                     "SELECT name || n FROM t ORDER BY id", {"r11", "r22", "before5", "after6"}},
        SchemaChange{"DropAndCreateWithOtherColumnOrder",
                     "DROP TABLE t; CREATE TABLE t(n INTEGER, extra TEXT, name TEXT, id INTEGER PRIMARY KEY)",
                     "SELECT name || n FROM t ORDER BY id", {"after6"}},
        SchemaChange{"RenameColumnAndAddItBack",
                     "ALTER TABLE t RENAME COLUMN name TO old; ALTER TABLE t ADD COLUMN name TEXT",
                     "SELECT coalesce(name, '-') FROM t ORDER BY id", {"-", "-", "-", "after"}},
        SchemaChange{"IndexAdded", "CREATE INDEX t_n ON t(n)", "SELECT name FROM t WHERE n > 1 ORDER BY n DESC",
                     {"after", "before", "r2"}},
        SchemaChange{"ProductAfterOtherColumnOrder",
                     "DROP TABLE t; CREATE TABLE t(n INTEGER, extra TEXT, name TEXT, id INTEGER PRIMARY KEY)",
                     "SELECT name || (n * 10) FROM t ORDER BY id", {"after60"}}),
    [](const ::testing::TestParamInfo<SchemaChange>& info) { return std::string(info.param.name); });

TEST_F(StatementCacheTest, ATableDroppedBetweenRunsFailsAndWorksAgainOnceItIsBack)
{
    insertRows(1);
    c.exec("DROP TABLE t");
    EXPECT_THROW(c.execute({kInsert, {"x", 1}}), db::Error);
    EXPECT_THROW(names(c, kSelect, {0}), db::Error);
    // The table returns with n and name in the other order, so the old insert has to be prepared
    // anew to put each value in its column.
    c.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, n INTEGER, name TEXT)");
    c.execute({kInsert, {"back", 1}});
    EXPECT_EQ(names(c, kSelect, {0}), QStringList{"back"});
}

TEST_F(StatementCacheTest, ColumnsOfAStarFollowAnAddedColumn)
{
    insertRows(1);
    const QString sql = QStringLiteral("SELECT * FROM t");
    {
        // The names are available before the first row is read. The block gives the statement up
        // before the table is altered.
        db::Query q(c, sql);
        EXPECT_EQ(q.columnNames(), (QStringList{"id", "name", "n"}));
    }
    c.exec("ALTER TABLE t ADD COLUMN note TEXT DEFAULT 'd'");
    db::Query q(c, sql);
    EXPECT_EQ(q.columnNames(), (QStringList{"id", "name", "n", "note"}));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString("note"), "d");
}

// Only a star for a table's columns keeps a text out of the cache.
TEST_F(StatementCacheTest, AStarForColumnsIsPreparedAfreshAndAProductIsCached)
{
    insertRows(2);
    // A star is a column list in the first group and, in the second, a product, the argument of
    // count, or a character inside quotes or a comment. Layout and comments around a star must not
    // hide which it is.
    const struct {
        const char* sql;
        bool cached;
    } cases[] = {
        {"SELECT * FROM t", false},
        {"select distinct * from t", false},
        {"SELECT ALL\n*\nFROM t", false},
        {"SELECT t.* FROM t", false},
        {"SELECT n, * FROM t", false},
        {"SELECT x.n FROM (SELECT /* all */ * FROM t) x", false},
        {"SELECT -- all of them\n * FROM t", false},
        {"SELECT n * 2 FROM t", true},
        {"SELECT n*2, (n + 1) * ?, count(*) FROM t GROUP BY n", true},
        {"SELECT '*', \"n\" * 3, [n]*4 FROM t /* not * */", true},
        {"SELECT total(CAST(ROUND(n * 100) AS INTEGER)) FROM t WHERE n * :k > 0", true},
    };
    for (const auto& k : cases) {
        const QString sql = QString::fromUtf8(k.sql);
        const int before = preparedStatements(c);
        {
            db::Query q(c, sql);
            // Positions count from 0 here. A named parameter such as :k is reached by position
            // too.
            if (q.parameterCount() > 0)
                q.bind(0, 1);
            // One step leaves the statement unfinished when the block ends, so it is given up in
            // the middle of its rows.
            EXPECT_TRUE(q.next()) << k.sql;
        }
        // Counted after the query is gone: a cached statement remains on the handle and adds 1,
        // one prepared afresh is finalized and adds 0.
        EXPECT_EQ(preparedStatements(c) - before, k.cached ? 1 : 0) << k.sql;
    }
}

TEST_F(StatementCacheTest, ColumnNamesAreReadAgainWhenTheEngineRepreparesAfterTheQueryWasMade)
{
    insertRows(1);
    // Made but not stepped, so it holds no view of the old data and the first step meets the new
    // schema. SQLite then prepares the statement again by itself, and names read earlier would
    // lack z.
    db::Query q(c, QStringLiteral("SELECT * FROM t"));
    // Another connection changes the schema between prepare and step.
    {
        Connection other(c.path());
        other.exec("ALTER TABLE t ADD COLUMN z INTEGER DEFAULT 7");
    }
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString("name"), "r1");
    EXPECT_EQ(q.asInt("z"), 7);
}

TEST_F(StatementCacheTest, TheSameTextRunsAgainWhileAQueryStillStepsIt)
{
    insertRows(5);
    db::Query first(c, kSelect);
    first.bindAll({2});
    ASSERT_TRUE(first.next());
    EXPECT_EQ(first.asString(0), "r2");

    // A second query of the same text, and a run of it, are not the first
    // query's statement.
    EXPECT_EQ(names(c, kSelect, {4}), (QStringList{"r4", "r5"}));
    // A select run through execute reports no changed rows.
    EXPECT_EQ(c.execute({kSelect, {0}}), 0);
    {
        db::Query second(c, kSelect);
        second.bindAll({5});
        ASSERT_TRUE(second.next());
        EXPECT_EQ(second.asString(0), "r5");
        // The first query goes on from r2 to r3 with its own bound of 2, although the same text
        // has since run with 4, 0 and 5.
        ASSERT_TRUE(first.next());
        EXPECT_EQ(first.asString(0), "r3");
    }

    QStringList rest;
    while (first.next())
        rest << first.asString(0);
    // Only what was left: the first query neither started over nor skipped a row.
    EXPECT_EQ(rest, (QStringList{"r4", "r5"}));
}

TEST_F(StatementCacheTest, StaysBoundedAndKeepsWhatIsRunOften)
{
    const int before = preparedStatements(c);
    // Three times as many texts as fit, from "SELECT 0 + ?" upward, so the cache has to drop
    // statements. The select is run after each of them and must outlast them.
    constexpr int kDistinct = 3 * db::detail::StatementCache::kCapacity;
    for (int i = 0; i < kDistinct; ++i) {
        c.execute({QStringLiteral("SELECT %1 + ?").arg(i), {1}});
        EXPECT_EQ(names(c, kSelect, {0}).size(), 0);
    }
    // The limit is compared with everything on the handle, including statements that were there
    // before the loop.
    EXPECT_LE(preparedStatements(c), db::detail::StatementCache::kCapacity);
    EXPECT_GT(preparedStatements(c), before);

    // The select, run between the others, was never dropped.
    sqlite3_stmt* cached = nullptr;
    for (sqlite3_stmt* s = sqlite3_next_stmt(c.handle(), nullptr); s; s = sqlite3_next_stmt(c.handle(), s))
        if (QString::fromUtf8(sqlite3_sql(s)) == kSelect)
            cached = s;
    EXPECT_NE(cached, nullptr);
}

TEST_F(StatementCacheTest, NothingStaysLockedAfterACachedRead)
{
    // With a rollback journal a reader's lock stops another connection's
    // commit, unlike in WAL.
    c.exec("PRAGMA journal_mode = DELETE");
    insertRows(3);
    {
        // Destroyed after one of three rows. Its statement must be reset at that point, or its
        // read lock would stay and block the other connection's insert below.
        db::Query q(c, kSelect);
        q.bindAll({0});
        ASSERT_TRUE(q.next()); // left in the middle of its rows
    }
    c.execute({kSelect, {0}});
    EXPECT_EQ(names(c, QStringLiteral("SELECT name FROM t WHERE n = ?"), {2}), QStringList{"r2"});
    EXPECT_EQ(busyStatements(c), 0);
    EXPECT_FALSE(c.inTransaction());

    // A plain handle, so that the file stays out of WAL.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(c.path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Waits up to 200 ms for a lock, then fails with SQLITE_BUSY, so a lock that stayed shows up
    // as a failed insert and not as a hang.
    sqlite3_busy_timeout(other, 200);
    EXPECT_EQ(sqlite3_exec(other, "INSERT INTO t(name, n) VALUES ('other', 4)", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(other);
    sqlite3_close_v2(other);
    EXPECT_EQ(count(c, "t"), 4);
}

TEST_F(StatementCacheTest, AQueryOutlivingACloseNeverReachesTheNextFile)
{
    insertRows(2);
    // Held by pointer so that the test can destroy it at a chosen moment, after the connection has
    // moved on to another file.
    auto q = std::make_unique<db::Query>(c, kSelect);
    q->bindAll({0});
    ASSERT_TRUE(q->next());

    c.close();
    // The same Connection object now serves a new file, so the old query can't tell by the object
    // alone where its statement belongs.
    c = create(QStringLiteral("second.db"));
    c.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, n INTEGER)");
    const int before = preparedStatements(c);
    q.reset(); // its statement belongs to the closed handle: finalized

    // Had the old statement been put in the new cache, the next run of this text could have read
    // r1 and r2 from the first file.
    EXPECT_EQ(preparedStatements(c), before);
    c.execute({kInsert, {"second", 1}});
    EXPECT_EQ(names(c, kSelect, {0}), QStringList{"second"});
}

TEST_F(StatementCacheTest, AMovedConnectionKeepsItsStatements)
{
    insertRows(2);
    db::Query q(c, kSelect);
    Connection moved = std::move(c);
    // Has to happen here: locals are destroyed in reverse order, so moved and its cache would
    // otherwise go before q.
    q = db::Query(); // given back to the cache the moved connection owns
    EXPECT_EQ(names(moved, kSelect, {2}), QStringList{"r2"});
}

TEST_F(StatementCacheTest, TwoThreadsRunningTheSameTextsGetTheirOwnStatements)
{
    constexpr int kRounds = 300;
    std::atomic<bool> failed{false};
    QString error;
    // Each thread inserts under its own tag and counts only that tag, so after round i it must see
    // i + 1 rows whatever the other thread has done.
    const auto work = [&](const QString& tag) {
        // An exception that left the worker would end the process, and one here on the main thread
        // would destroy a thread not yet joined, which does the same.
        try {
            for (int i = 0; i < kRounds; ++i) {
                c.execute({kInsert, {tag, i}});
                db::Query q(c, QStringLiteral("SELECT count(1) FROM t WHERE name = ?"));
                q.bind(0, tag);
                if (!q.next() || q.asInt(0) != i + 1)
                    failed = true;
            }
        } catch (const std::exception& e) {
            failed = true;
            error = QString::fromUtf8(e.what());
        }
    };
    std::thread worker(work, QStringLiteral("worker"));
    work(QStringLiteral("main"));
    worker.join();
    EXPECT_FALSE(failed) << error.toStdString();
    // 300 rows from each thread, 600 together, so no insert was lost or run with the other's
    // values.
    EXPECT_EQ(count(c, "t"), 2 * kRounds);
    EXPECT_EQ(busyStatements(c), 0);
}

TEST_F(StatementCacheTest, ScriptsInsideATransactionRollBackOnlyThemselves)
{
    c.exec("CREATE TABLE strict(id INTEGER PRIMARY KEY, name TEXT NOT NULL)");
    const QString insertStrict = QStringLiteral("INSERT INTO strict(name) VALUES (?)");
    db::Transaction outer(c);
    c.execute({insertStrict, {"a"}});
    for (int round = 0; round < 3; ++round) {
        // The first insert succeeds and the second breaks NOT NULL. The script must take back
        // "lost" but leave the row "a" and the outer transaction alone, so that the next script
        // can still add its row.
        EXPECT_THROW(c.runScript({{insertStrict, {"lost"}}, {insertStrict, {QVariant()}}}), db::Error);
        EXPECT_TRUE(c.inTransaction());
        EXPECT_EQ(c.runScript({{insertStrict, {QStringLiteral("kept%1").arg(round)}}}), 1);
    }
    {
        db::Transaction inner(c); // a savepoint of its own around a script
        EXPECT_EQ(c.runScript({{insertStrict, {"inner"}}}), 1);
        // The script had succeeded, and its row still goes with the savepoint around it.
        inner.rollback();
    }
    outer.commit();
    EXPECT_EQ(names(c, QStringLiteral("SELECT name FROM strict ORDER BY id")),
              (QStringList{"a", "kept0", "kept1", "kept2"}));
}

TEST_F(StatementCacheTest, AScriptRunningOneTextRowAfterRowGivesEachRowItsOwnValues)
{
    c.exec("CREATE UNIQUE INDEX t_name ON t(name)");
    const QString rename = QStringLiteral("UPDATE t SET name = name || ? WHERE n = ?");
    db::Script script;
    for (int i = 0; i < 3; ++i)
        script.append({kInsert, {QStringLiteral("a%1").arg(i), i}});
    // Another text between inserts of one text. It must see the rows inserted just before it, so
    // a1 becomes a1x, and the inserts after it must start with fresh values.
    script.append({rename, {"x", 1}});
    script.append({kInsert, {"b", 3}});
    script.append({kInsert, {"c", 4}});
    script.append({kInsert, {"d", 5}});
    // Seven statements that change one row each: three inserts, the update and three more inserts.
    EXPECT_EQ(c.runScript(script), 7);
    EXPECT_EQ(names(c, kSelect, {0}), (QStringList{"a0", "a1x", "a2", "b", "c", "d"}));

    // A row failing in the middle of a run: none of the script stays, and
    // the text runs again as new.
    db::Script failing;
    // The name a0 is already in the table, so the third row fails after e and f went in. All four
    // use n = 9, which lets the select pick out this script's rows.
    for (const char* name : {"e", "f", "a0", "g"})
        failing.append({kInsert, {QString::fromLatin1(name), 9}});
    EXPECT_THROW(c.runScript(failing), db::Error);
    EXPECT_EQ(busyStatements(c), 0);
    EXPECT_EQ(names(c, kSelect, {9}), QStringList());
    // Replaces the values of the failing row and runs the same script object again, so a failed
    // run must leave the script usable.
    failing[2].positional = {"h", 9};
    EXPECT_EQ(c.runScript(failing), 4);
    EXPECT_EQ(names(c, kSelect, {9}), (QStringList{"e", "f", "h", "g"}));
}
