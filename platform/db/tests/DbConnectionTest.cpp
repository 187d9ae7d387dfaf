/*
 * Drives db::Connection against real SQLite files: opening and moving connections, running SQL,
 * reading the schema and attaching other files. exec() runs a text of several statements without a
 * transaction, execute() runs one statement with its values and returns the rows it changed, and
 * runScript() runs a list that takes effect whole or not at all. Failures arrive as db::Error
 * carrying a code and the SQL concerned. After a failure the tests read the database back, because
 * what stayed in it matters as much as the error.
 */
#include "DbError.h"
#include "DbTestSupport.h"
#include "DbTransaction.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

using db::Connection;
using db::OpenMode;
using db::Statement;

TEST_F(DbTest, CreateMakesTheFileAndTurnsOnWal)
{
    Connection c = create();
    EXPECT_TRUE(c.isOpen());
    EXPECT_EQ(c.path(), file("test.db"));
    EXPECT_TRUE(QFile::exists(file("test.db")));
    EXPECT_FALSE(c.isReadOnly());
    EXPECT_EQ(scalar(c, "PRAGMA journal_mode").toString(), "wal");
    // Foreign keys are not enforced on a new connection, so a REFERENCES clause alone does not
    // stop a bad row.
    EXPECT_EQ(scalar(c, "PRAGMA foreign_keys").toInt(), 0);
    c.exec("CREATE TABLE t(a); INSERT INTO t VALUES (1)");
    // Looked for while c is open, since SQLite normally removes the -wal when the last connection
    // closes.
    EXPECT_TRUE(QFile::exists(file("test.db-wal")));
}

TEST_F(DbTest, OpenFailuresLeaveTheConnectionClosed)
{
    QFile junk(file("junk.add"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The file must not be empty: SQLite takes a file of zero bytes for a new, empty database.
    // With wrong bytes in the header the failure shows only once the header is read, so open() has
    // to read it before it returns.
    junk.write(QByteArray(4096, 'x'));
    junk.close();

    struct Case {
        const char* name;
        QString path;
        OpenMode mode;
        // The low byte of SQLite's extended code, which groups the variants of one failure. For
        // example 1555 & 255 is 19, SQLITE_CONSTRAINT.
        int primaryCode;
    } cases[] = {
        {"missing file", file("missing.add"), OpenMode::ReadWrite, SQLITE_CANTOPEN},
        {"missing file read-only", file("missing.add"), OpenMode::ReadOnly, SQLITE_CANTOPEN},
        {"missing folder", file("no/such/folder.add"), OpenMode::Create, SQLITE_CANTOPEN},
        {"not a database", file("junk.add"), OpenMode::ReadWrite, SQLITE_NOTADB},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The connection starts open on another database, so the closed state and empty path
        // checked below come from the failed open and are not left from construction. A failed
        // open does not fall back to the earlier file.
        Connection c = create("other.db");
        try {
            c.open(k.path, k.mode);
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.primaryCode(), k.primaryCode);
            EXPECT_TRUE(e.message().contains(k.path)) << e.what();
            EXPECT_EQ(e.className(), "EDatabaseError");
        }
        EXPECT_FALSE(c.isOpen());
        EXPECT_TRUE(c.path().isEmpty());
    }
    // ReadWrite opens only what exists; making the file is left to Create.
    EXPECT_FALSE(QFile::exists(file("missing.add")));
}

TEST_F(DbTest, ReadOnlyConnectionReadsButDoesNotWrite)
{
    // The temporary connection is destroyed at the end of this statement, so the row is written
    // and the file closed before the read-only open.
    create().exec("CREATE TABLE t(a); INSERT INTO t VALUES (7)");
    Connection c(file("test.db"), OpenMode::ReadOnly);
    EXPECT_TRUE(c.isReadOnly());
    EXPECT_EQ(scalar(c, "SELECT a FROM t").toInt(), 7);
    try {
        c.exec("INSERT INTO t VALUES (8)");
        FAIL() << "write succeeded";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.primaryCode(), SQLITE_READONLY);
        EXPECT_EQ(e.sql(), "INSERT INTO t VALUES (8)");
    }
}

TEST_F(DbTest, ReopeningAndMovingKeepOneOwner)
{
    create("a.db").exec("CREATE TABLE ta(x)");
    create("b.db").exec("CREATE TABLE tb(x)");
    Connection c(file("a.db"));
    // Opening an open connection replaces its database; from here on only tb is visible.
    c.open(file("b.db"));
    EXPECT_EQ(c.tables(), QStringList{"tb"});

    Connection moved(std::move(c));
    // A moved-from connection behaves as a closed one: it can still be asked for its state, and
    // running SQL on it throws.
    EXPECT_FALSE(c.isOpen());
    EXPECT_TRUE(c.path().isEmpty());
    EXPECT_EQ(moved.path(), file("b.db"));
    EXPECT_EQ(moved.tables(), QStringList{"tb"});
    EXPECT_THROW(c.exec("SELECT 1"), db::Error);

    moved.close();
    EXPECT_FALSE(moved.isOpen());
    // Asking a closed connection about a transaction answers false instead of throwing.
    EXPECT_FALSE(moved.inTransaction());
}

TEST_F(DbTest, ExecRunsEveryStatementAndStopsAtTheFailingOne)
{
    Connection c = create();
    // Comments and stray semicolons hold no statement, and exec() has to pass over them without an
    // error.
    c.exec("CREATE TABLE t(a INTEGER PRIMARY KEY);\n"
           "INSERT INTO t VALUES (1); -- first\n"
           "/* nothing */ ;;\n");
    try {
        c.exec("INSERT INTO t VALUES (2); INSERT INTO t VALUES (1); INSERT INTO t VALUES (3);");
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.code(), SQLITE_CONSTRAINT_PRIMARYKEY);
        // Only the failing statement is reported, not the whole text given to exec(). Its code
        // 1555 is 19 + 6 * 256, the primary key form of SQLITE_CONSTRAINT.
        EXPECT_EQ(e.sql(), "INSERT INTO t VALUES (1);");
        EXPECT_TRUE(e.message().startsWith("Error 1555: UNIQUE constraint failed: t.a")) << e.what();
    }
    // No transaction of its own: the statement before the failure stays done.
    EXPECT_EQ(scalar(c, "SELECT group_concat(a) FROM t").toString(), "1,2");
}

TEST_F(DbTest, ExecuteCountsTheRowsTheStatementChanged)
{
    Connection c = create();
    c.exec("CREATE TABLE t(a, b); CREATE TABLE log(x);"
           "CREATE TRIGGER tr AFTER UPDATE ON t BEGIN INSERT INTO log VALUES (new.a); INSERT INTO log VALUES (0); END");
    // The cases build on each other and must stay in this order. The first two leave (1, x), (2,
    // x) and (10, y), so the update of 'x' changes 2 rows and the delete below 5 removes 2.
    struct Case {
        const char* sql;
        QVariantList values;
        qint64 changed;
    } cases[] = {
        {"INSERT INTO t VALUES (?, ?)", {1, "x"}, 1},
        {"INSERT INTO t SELECT a + 1, b FROM t UNION ALL SELECT 10, 'y'", {}, 2},
        {"UPDATE t SET b = ? WHERE b = 'x'", {"z"}, 2},     // the trigger's 4 rows do not count
        {"UPDATE t SET b = ? WHERE a > 100", {"none"}, 0},
        {"CREATE TABLE other(q)", {}, 0},                   // the last count must not leak into this one
        {"SELECT * FROM t", {}, 0},
        {"DELETE FROM t WHERE a < ?", {5}, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sql);
        EXPECT_EQ(c.execute(Statement{k.sql, k.values, {}}), k.changed);
    }
    // Two updated rows, each logged twice by the trigger. The update that matched nothing adds no
    // entry.
    EXPECT_EQ(count(c, "log"), 4);
    c.execute(Statement{"INSERT INTO t VALUES (?, ?)", {42, "last"}, {}});
    EXPECT_EQ(c.changes(), 1);
    // Column a is not the rowid: the new row has a = 42 but rowid 4, one above the 3 of the row
    // left by the delete. Finding it this way shows that lastInsertRowId() returns the rowid.
    EXPECT_EQ(scalar(c, "SELECT a FROM t WHERE rowid = ?", {c.lastInsertRowId()}).toInt(), 42);
}

TEST_F(DbTest, ExecuteRefusesValuesThatDoNotFit)
{
    Connection c = create();
    c.exec("CREATE TABLE t(a, b)");
    // SQLITE_RANGE stands for values that do not match the placeholders in number or name,
    // SQLITE_MISUSE for a statement that cannot take values in this form: two statements, mixed
    // kinds of placeholder, or no statement.
    struct Case {
        const char* name;
        Statement statement;
        int primaryCode;
    } cases[] = {
        {"values for two statements", {"INSERT INTO t VALUES (?, 1); INSERT INTO t VALUES (2, 2)", {1}, {}},
         SQLITE_MISUSE},
        {"too few values", {"INSERT INTO t VALUES (?, ?)", {1}, {}}, SQLITE_RANGE},
        {"too many values", {"INSERT INTO t VALUES (?, ?)", {1, 2, 3}, {}}, SQLITE_RANGE},
        {"no values at all", {"INSERT INTO t VALUES (?, ?)", {}, {}}, SQLITE_RANGE},
        {"unknown name", {"INSERT INTO t VALUES (:a, :b)", {}, {{":a", 1}, {":b", 2}, {":c", 3}}}, SQLITE_RANGE},
        {"missing name", {"INSERT INTO t VALUES (:a, :b)", {}, {{"a", 1}}}, SQLITE_RANGE},
        {"both kinds", {"INSERT INTO t VALUES (:a, ?)", {1}, {{"a", 1}}}, SQLITE_MISUSE},
        {"only a comment", {"-- nothing", {1}, {}}, SQLITE_MISUSE},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        try {
            c.execute(k.statement);
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.primaryCode(), k.primaryCode) << e.what();
            EXPECT_EQ(e.sql(), k.statement.sql);
        }
    }
    // SQLite treats an unbound placeholder as NULL and would store the row without complaint, so
    // the refusal has to come before the statement runs. This also covers the first of the two
    // statements given together.
    EXPECT_EQ(count(c, "t"), 0);
}

TEST_F(DbTest, FailingScriptLeavesTheDatabaseUnchanged)
{
    Connection c = create();
    c.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT NOT NULL); INSERT INTO t VALUES (1, 'jeden')");
    // The first statement succeeds and the second binds NULL to a NOT NULL column, so there is a
    // finished change to take back.
    const db::Script script = {
        {"UPDATE t SET name = ? WHERE id = ?", {"zmenené", 1}, {}},
        {"INSERT INTO t VALUES (:id, :name)", {}, {{":id", 2}, {":name", QVariant()}}},
    };
    try {
        c.runScript(script);
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.code(), SQLITE_CONSTRAINT_NOTNULL);
        // The error shows the text with its placeholders, not the bound values.
        EXPECT_EQ(e.sql(), "INSERT INTO t VALUES (:id, :name)");
        EXPECT_TRUE(e.message().contains("\nSQL: INSERT INTO t VALUES (:id, :name)"));
    }
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(scalar(c, "SELECT group_concat(id || '=' || name) FROM t").toString(), "1=jeden");

    const db::Script good = {
        {"UPDATE t SET name = ? WHERE id = ?", {"zmenené", 1}, {}},
        {"INSERT INTO t VALUES (?, ?), (?, ?)", {2, "dva", 3, "tri"}, {}},
    };
    // The result is the sum over the statements: 1 row updated and 2 inserted. An empty script is
    // valid and gives 0.
    EXPECT_EQ(c.runScript(good), 3);
    EXPECT_EQ(scalar(c, "SELECT group_concat(name) FROM t").toString(), "zmenené,dva,tri");
    EXPECT_EQ(c.runScript({}), 0);
}

TEST_F(DbTest, ScriptInsideATransactionRollsBackOnlyItself)
{
    Connection c = create();
    c.exec("CREATE TABLE t(id INTEGER PRIMARY KEY)");
    db::Transaction outer(c);
    c.exec("INSERT INTO t VALUES (1)");
    // Row 2 goes in before the duplicate 1 fails. SQLite by itself undoes only the failing
    // statement, so the script has to take row 2 back without ending the outer transaction, which
    // still holds the earlier row 1.
    EXPECT_THROW(c.runScript({{"INSERT INTO t VALUES (2)", {}, {}}, {"INSERT INTO t VALUES (1)", {}, {}}}),
                 db::Error);
    EXPECT_TRUE(c.inTransaction());
    c.runScript({{"INSERT INTO t VALUES (3)", {}, {}}});
    outer.commit();
    EXPECT_EQ(scalar(c, "SELECT group_concat(id) FROM t").toString(), "1,3");
}

// A one-statement script inside a transaction that fails part way, after
// rows of its own or of its triggers were written: none of them stay, and
// the transaction goes on.
TEST_F(DbTest, AOneStatementScriptInsideATransactionFailsWhole)
{
    Connection c = create();
    // The trigger logs each inserted row and then refuses id 13, so a failure can come after both
    // tables were written.
    c.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT NOT NULL);"
           "CREATE TABLE tlog(id INTEGER, what TEXT);"
           "CREATE TRIGGER tins AFTER INSERT ON t BEGIN INSERT INTO tlog VALUES (NEW.id, 'ins');"
           " SELECT RAISE(ABORT, 'stop') WHERE NEW.id = 13; END;"
           "INSERT INTO t VALUES (1, 'jeden'), (2, 'dva')");
    // In the first three cases SQLite's ABORT rule already undoes the statement. OR FAIL does not:
    // row 14 and its log entry would stay when the duplicate 1 stops the insert, so there the
    // script must roll back to its own start.
    const struct Case {
        const char* name;
        Statement statement;
    } cases[] = {
        {"second row breaks a constraint", {"INSERT INTO t VALUES (?, ?), (?, ?)", {10, "desať", 11, QVariant()}, {}}},
        {"a trigger refuses the second row", {"INSERT INTO t VALUES (?, ?), (?, ?)", {12, "dvanásť", 13, "trinásť"}, {}}},
        {"the update of the second row breaks a constraint",
         {"UPDATE t SET name = CASE WHEN id = 2 THEN NULL ELSE ? END", {"zmenené"}, {}}},
        {"the FAIL rule stops at the second row", {"INSERT OR FAIL INTO t VALUES (?, ?), (?, ?)", {14, "štrnásť", 1, "x"}, {}}},
    };
    db::Transaction outer(c);
    // A row of the outer transaction, written before the failures. It has to survive each of them,
    // in t and in tlog.
    c.exec("INSERT INTO t VALUES (3, 'tri')");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_THROW(c.runScript({k.statement}), db::Error);
        EXPECT_TRUE(c.inTransaction());
        EXPECT_EQ(scalar(c, "SELECT group_concat(id || '=' || name) FROM t").toString(), "1=jeden,2=dva,3=tri");
        EXPECT_EQ(scalar(c, "SELECT group_concat(id) FROM tlog").toString(), "1,2,3");
    }
    // The count is 1, since the row the trigger adds to tlog is left out.
    EXPECT_EQ(c.runScript({{"INSERT INTO t VALUES (?, ?)", {4, "štyri"}, {}}}), 1);
    outer.commit();
    EXPECT_EQ(scalar(c, "SELECT group_concat(id) FROM t").toString(), "1,2,3,4");
    EXPECT_EQ(scalar(c, "SELECT group_concat(id) FROM tlog").toString(), "1,2,3,4");
}

// Work tables and statements far larger than what a connection keeps in
// memory: filled, changed by a trigger-firing statement inside a
// transaction, sorted and dropped, each several times over.
TEST_F(DbTest, LargeWorkTablesFillSortAndDrop)
{
    Connection c = create();
    // About 24 MB of text. 7919 and 60000 have no common factor, so n takes each value from 0 to
    // 59999 once and the sort has no ties. The highest two belong to ids 22321 and 44642: 22321 *
    // 7919 leaves 59999 when divided by 60000, and twice that id leaves 59998.
    c.exec("CREATE TABLE src(id INTEGER PRIMARY KEY, txt TEXT, n INTEGER);"
           "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 60000)"
           " INSERT INTO src SELECT i, printf('%0400d', i), (i * 7919) % 60000 FROM k;"
           "CREATE TABLE total(n INTEGER); INSERT INTO total VALUES (0);"
           "CREATE TRIGGER src_upd AFTER UPDATE ON src BEGIN UPDATE total SET n = n + 1; END");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // WHERE 0 copies the columns and no rows; the counted insert then fills the table.
        c.exec("CREATE TEMP TABLE \"#work\" AS SELECT * FROM src WHERE 0");
        EXPECT_EQ(c.execute({"INSERT INTO temp.\"#work\" SELECT * FROM src WHERE id > ?", {0}, {}}), 60000);
        EXPECT_EQ(scalar(c, "SELECT group_concat(id) FROM (SELECT id, row_number() OVER (ORDER BY n DESC, txt) AS r"
                            " FROM \"#work\") WHERE r <= 2")
                      .toString(),
                  "22321,44642");
        {
            db::Transaction t(c);
            EXPECT_EQ(c.runScript({{"UPDATE src SET txt = txt || ? WHERE id % 2 = 0", {"x"}, {}}}), 30000);
            // The rollback takes back the trigger's 30000 steps in total along with the text, so
            // each round starts from the same data and total is still 0 at the end.
            t.rollback();
        }
        // Without the drop, the next round could not create the table under the same name.
        c.exec("DROP TABLE temp.\"#work\"");
    }
    EXPECT_EQ(scalar(c, "SELECT n FROM total").toInt(), 0);
    EXPECT_EQ(c.tables("temp"), QStringList());
}

TEST_F(DbTest, TablesAndColumnsDescribeTheSchema)
{
    Connection c = create();
    c.exec("CREATE TABLE tbZ(ID INTEGER PRIMARY KEY AUTOINCREMENT, Nazov VARCHAR(100) NOT NULL DEFAULT 'bez mena');"
           "CREATE TABLE tbA(Kod CHAR(5), Rok INTEGER, Suma REAL DEFAULT 0, PRIMARY KEY (Rok, Kod));"
           "CREATE VIEW vZ AS SELECT * FROM tbZ;"
           "CREATE INDEX ixA ON tbA(Suma);"
           "INSERT INTO tbZ(Nazov) VALUES ('x');" // makes sqlite_sequence
           "CREATE TEMP TABLE \"#Work\"(a)");
    // Tables come in the order they were created, not by name. The view, the index, SQLite's own
    // sqlite_sequence and the temporary table are left out.
    EXPECT_EQ(c.tables(), (QStringList{"tbZ", "tbA"}));
    EXPECT_EQ(c.tables("temp"), QStringList{"#Work"});

    const QList<db::ColumnInfo> z = c.columns("tbZ");
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(z[0].name, "ID");
    EXPECT_EQ(z[0].type, "INTEGER");
    EXPECT_EQ(z[0].primaryKey, 1);
    EXPECT_TRUE(z[0].defaultValue.isNull());
    EXPECT_EQ(z[1].name, "Nazov");
    EXPECT_EQ(z[1].type, "VARCHAR(100)");
    EXPECT_TRUE(z[1].notNull);
    // The default is the SQL expression as written in the schema, quotes included, not the value
    // it gives. A column without one has a null value here.
    EXPECT_EQ(z[1].defaultValue.toString(), "'bez mena'");
    EXPECT_EQ(z[1].primaryKey, 0);

    const QList<db::ColumnInfo> a = c.columns("tbA");
    ASSERT_EQ(a.size(), 3);
    // primaryKey is the column's place in the key counted from 1, with 0 for a column outside it.
    // For PRIMARY KEY (Rok, Kod), Kod is the table's first column but the second of the key.
    EXPECT_EQ(a[0].primaryKey, 2);
    EXPECT_EQ(a[1].primaryKey, 1);
    EXPECT_EQ(a[2].defaultValue.toString(), "0");

    EXPECT_EQ(c.columns("#Work", "temp").size(), 1);
    // An unknown table gives an empty list, and so does SQL text passed as a table name, because
    // it is merely a name that no table has. A malformed schema name throws instead.
    EXPECT_TRUE(c.columns("noSuchTable").isEmpty());
    EXPECT_TRUE(c.columns("tbZ'; DROP TABLE tbZ; --").isEmpty());
    EXPECT_THROW(c.tables("main\".sqlite_schema; --"), db::Error);
}

TEST_F(DbTest, AttachTakesAnyPathAndAPlainSchemaName)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("rok 2024's"));
    // The space and the apostrophes would end or break a path pasted into the SQL text unescaped.
    const QString otherPath = file("rok 2024's/Wivo DB'2024.add");
    {
        Connection other(otherPath, OpenMode::Create);
        other.exec("CREATE TABLE tbUctOsnova(ID INTEGER, SyntUcet TEXT); INSERT INTO tbUctOsnova VALUES (1, '221')");
    }
    Connection c = create();
    c.exec("CREATE TABLE tbUctOsnova(ID INTEGER, SyntUcet TEXT)");
    c.attach(otherPath, "NextYear");
    EXPECT_EQ(c.tables("NextYear"), QStringList{"tbUctOsnova"});
    EXPECT_EQ(c.columns("tbUctOsnova", "NextYear").size(), 2);
    // Both files have a table of this name, so the schema name alone tells them apart.
    c.exec("INSERT INTO main.tbUctOsnova SELECT * FROM NextYear.tbUctOsnova");
    EXPECT_EQ(scalar(c, "SELECT SyntUcet FROM tbUctOsnova").toString(), "221");
    c.detach("NextYear");
    EXPECT_THROW(c.tables("NextYear"), db::Error);

    // Only the first case has a bad path. The others use a file that exists, so the schema name
    // must be what is refused.
    struct Case {
        const char* name;
        QString path;
        QString schema;
    } cases[] = {
        {"missing file", file("missing.add"), "m"},
        {"schema with a quote", otherPath, "x\" AS y; --"},
        {"schema with a space", otherPath, "next year"},
        {"schema starting with a digit", otherPath, "2024"},
        {"empty schema", otherPath, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_THROW(c.attach(k.path, k.schema), db::Error);
    }
    EXPECT_FALSE(QFile::exists(file("missing.add")));
    EXPECT_THROW(c.detach("NeverAttached"), db::Error);
}

TEST_F(DbTest, APathThatLooksLikeAUriStaysAPath)
{
    // The path has to begin with "file:" itself, so it must be relative, and the current folder is
    // moved to the test's own. That folder is shared by the whole process; the destructor of
    // restore puts it back even when an assertion leaves the test early.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    struct Restore {
        QString path;
        ~Restore() { QDir::setCurrent(path); }
    } restore{previous};

    // Read as a URI, this would mean a file rok.add opened read-only. Taken as a plain path, the
    // whole text is the file's name, question mark included.
    const QString odd = "file:rok.add?mode=ro";
    {
        Connection c(odd, OpenMode::Create);
        c.exec("CREATE TABLE t(a); INSERT INTO t VALUES (1)");
        EXPECT_FALSE(c.isReadOnly());
    }
    EXPECT_TRUE(QFile::exists(file(odd)));

    Connection c = create();
    // ATTACH interprets its file name separately from opening a connection, so the same path is
    // tried there too.
    c.attach(odd, "other");
    EXPECT_EQ(scalar(c, "SELECT a FROM other.t").toInt(), 1);
}
