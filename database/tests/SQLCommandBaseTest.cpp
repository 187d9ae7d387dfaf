/*
 * Exercises the sqlcmd statement builders on a temporary SQLite database whose table t has a text,
 * a number, a flag and a date column. Texts go through the column list of cols() into a builder,
 * which converts them and returns a statement with bound values; the test runs it on the fixture's
 * connection and reads the row back with cell(). Conversion errors arise while a statement is
 * built, database errors when it runs, so the tests expect them at different calls. In a save, an
 * empty ID means a new row and a given ID an edit of an existing one.
 */
#include "SQLCommandBase.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "PlatformErrors.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace sqlcmd;

namespace {

class SqlCommandBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn.open(dir.filePath(QStringLiteral("t.db")), db::OpenMode::Create);
        conn.exec(QStringLiteral("CREATE TABLE t (ID INTEGER PRIMARY KEY, A CHAR(20), B DOUBLE, C LOGICAL, D DATE)"));
        // A counter table for the numbering test: row 50 starts at 7.
        conn.exec(QStringLiteral("CREATE TABLE book (Cislo INTEGER, Cislovanie INTEGER)"));
        conn.exec(QStringLiteral("INSERT INTO book VALUES (50, 7)"));
    }

    // First column of the first row, or an invalid QVariant when there is no row. isNull() is true
    // for that as well as for a stored null, so a test for null has to know from elsewhere that
    // the row exists.
    QVariant cell(const QString& sql)
    {
        db::Query q(conn, sql);
        return q.next() ? q.value(0) : QVariant();
    }

    // Declared before conn, because members are destroyed in reverse order: the connection goes
    // first and the directory is removed after it.
    QTemporaryDir dir;
    db::Connection conn;
};

// The four columns of t in a fixed order, with C and D empty unless given. Empty columns stay in
// the list, which is how a test sees what a builder does with them.
QList<Col> cols(const QString& a, const QString& b, const QString& c = {}, const QString& d = {})
{
    return {{QStringLiteral("A"), a, Kind::Text},
            {QStringLiteral("B"), b, Kind::Number},
            {QStringLiteral("C"), c, Kind::Logical},
            {QStringLiteral("D"), d, Kind::Date}};
}

} // namespace

TEST_F(SqlCommandBaseTest, NextIdIsOneOnEmptyAndMaxPlusOneOtherwise)
{
    db::Query q(conn, nextIdQuery(QStringLiteral("t")).sql);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt(QStringLiteral("num")), 1);
    // The gap tells the highest ID plus one, 8, from the row count plus one, which would be 4.
    conn.exec(QStringLiteral("INSERT INTO t (ID) VALUES (1), (2), (7)"));
    db::Query q2(conn, nextIdQuery(QStringLiteral("t")).sql);
    ASSERT_TRUE(q2.next());
    EXPECT_EQ(q2.asInt(QStringLiteral("num")), 8);
}

TEST_F(SqlCommandBaseTest, SaveInsertsNonEmptyColumnsAndUpdateNullsEmptyOnes)
{
    // Placed in the SQL text, this value would end its literal and start a second statement;
    // bound, it comes back unchanged, line break included.
    const QString tricky = QStringLiteral("O'Neil; DROP TABLE t\n--");
    conn.exec(QStringLiteral("INSERT INTO t (ID) VALUES (4)"));
    // An empty ID is a new row: the statement gives it the next ID and returns it.
    const db::Statement add = saveStatement(QStringLiteral("t"), QString(),
                                            cols(tricky, QStringLiteral("12.5"), QStringLiteral("True"), QStringLiteral("05.03.2024")));
    {
        // Run as a query, because the RETURNING clause hands the new ID back as a row. Row 4 is
        // the highest so far, so the ID is 5. The block ends the query before the row is changed
        // below.
        db::Query q(conn, add.sql);
        q.bindAll(add.positional);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.asInt64(0), 5);
    }
    EXPECT_EQ(cell(QStringLiteral("SELECT A FROM t WHERE ID=5")).toString(), tricky);
    EXPECT_DOUBLE_EQ(cell(QStringLiteral("SELECT B FROM t WHERE ID=5")).toDouble(), 12.5);
    EXPECT_EQ(cell(QStringLiteral("SELECT C FROM t WHERE ID=5")).toInt(), 1);
    // The date comes in as day.month.year and is stored as year-month-day, a form whose text order
    // is the order of time.
    EXPECT_EQ(cell(QStringLiteral("SELECT D FROM t WHERE ID=5")).toString(), QStringLiteral("2024-03-05"));

    // Its ID again with A empty: the update sets A to null (the empty flag C
    // to false), keeps the row count.
    EXPECT_EQ(conn.execute(saveStatement(QStringLiteral("t"), QStringLiteral("5"), cols(QString(), QStringLiteral("3")))), 1);
    EXPECT_TRUE(cell(QStringLiteral("SELECT A FROM t WHERE ID=5")).isNull());
    EXPECT_EQ(cell(QStringLiteral("SELECT C FROM t WHERE ID=5")), QVariant(0));
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM t")).toInt(), 2);

    // No values: a new row holding just its ID; the script form tells it by the last rowid.
    conn.runScript({saveStatement(QStringLiteral("t"), QString(), cols({}, {}))});
    // The highest ID was 5, so this row is 6. ID is an INTEGER PRIMARY KEY, which SQLite treats as
    // the rowid itself, so the last rowid is the ID.
    EXPECT_EQ(conn.lastInsertRowId(), 6);
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM t WHERE ID=6 AND A IS NULL AND B IS NULL AND C = 0")).toInt(), 1);

    // An ID no row has: a failure, never an insert.
    EXPECT_THROW(conn.execute(saveStatement(QStringLiteral("t"), QStringLiteral("9"), cols(QStringLiteral("x"), {}))), db::Error);
    // Rows 4, 5 and 6; the refused edit of row 9 added nothing.
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM t")).toInt(), 3);
}

// Saves of new rows one after another with other columns filled, into two
// tables with the same columns: each statement names its own table and
// exactly the columns it has values for, however often a shape came before.
TEST_F(SqlCommandBaseTest, EachNewRowIsInsertedWithItsOwnTableAndColumns)
{
    // The same columns as t, so that for two inserts of the same shape the table name alone tells
    // the statements apart.
    conn.exec(QStringLiteral("CREATE TABLE u (ID INTEGER PRIMARY KEY, A CHAR(20), B DOUBLE, C LOGICAL, D DATE)"));
    // values holds what is bound after conversion: the text 1 as a number, a date in its stored
    // form. An empty flag is named and bound as 0, while an empty A, B or D drops out of the
    // column list. The last case lists D before A and has no C: the order follows the list, and C
    // stays null.
    const struct Case {
        const char* table;
        QList<Col> columns;
        const char* sql;
        QVariantList values;
    } cases[] = {
        {"t", cols(QStringLiteral("a"), QStringLiteral("1")),
         "INSERT INTO \"t\" (\"ID\", \"A\", \"B\", \"C\") VALUES ((SELECT COALESCE(MAX(\"ID\"), 0) + 1 FROM \"t\"), ?, ?, ?) "
         "RETURNING \"ID\"",
         {QStringLiteral("a"), 1, 0}},
        {"t", cols(QString(), QStringLiteral("2"), QString(), QStringLiteral("05.03.2024")),
         "INSERT INTO \"t\" (\"ID\", \"B\", \"C\", \"D\") VALUES ((SELECT COALESCE(MAX(\"ID\"), 0) + 1 FROM \"t\"), ?, ?, ?) "
         "RETURNING \"ID\"",
         {2, 0, QStringLiteral("2024-03-05")}},
        {"u", cols(QStringLiteral("a"), QStringLiteral("3")),
         "INSERT INTO \"u\" (\"ID\", \"A\", \"B\", \"C\") VALUES ((SELECT COALESCE(MAX(\"ID\"), 0) + 1 FROM \"u\"), ?, ?, ?) "
         "RETURNING \"ID\"",
         {QStringLiteral("a"), 3, 0}},
        {"t", {{QStringLiteral("D"), QStringLiteral("06.03.2024"), Kind::Date}, {QStringLiteral("A"), QStringLiteral("b")}},
         "INSERT INTO \"t\" (\"ID\", \"D\", \"A\") VALUES ((SELECT COALESCE(MAX(\"ID\"), 0) + 1 FROM \"t\"), ?, ?) "
         "RETURNING \"ID\"",
         {QStringLiteral("2024-03-06"), QStringLiteral("b")}},
    };
    // The second round repeats each shape, so a table name or column list carried over from
    // another statement would show. A round adds three rows to t and one to u.
    for (int round = 0; round < 2; ++round) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.table) + " " + k.sql);
            const db::Statement st = insertNewRow(QString::fromLatin1(k.table), k.columns);
            EXPECT_EQ(st.sql, QString::fromLatin1(k.sql));
            EXPECT_EQ(st.positional, k.values);
            EXPECT_EQ(conn.execute(st), 1);
        }
    }
    // A dash marks a null. B reads 1.0 although 1 was bound, because SQLite gives a DOUBLE column
    // real affinity. Rows 3 and 6 have no flag value, since their column list did not mention C.
    EXPECT_EQ(cell(QStringLiteral("SELECT group_concat(ID || ':' || coalesce(A, '-') || ':' || coalesce(B, '-') || ':' "
                                  "|| coalesce(C, '-') || ':' || coalesce(D, '-'), ' ') FROM t")).toString().toStdString(),
              "1:a:1.0:0:- 2:-:2.0:0:2024-03-05 3:b:-:-:2024-03-06 4:a:1.0:0:- 5:-:2.0:0:2024-03-05 6:b:-:-:2024-03-06");
    EXPECT_EQ(cell(QStringLiteral("SELECT group_concat(ID || ':' || A || ':' || B, ' ') FROM u")).toString().toStdString(),
              "1:a:3.0 2:a:3.0");
}

TEST_F(SqlCommandBaseTest, AScriptsInsertsGiveTheNextIdsWithoutReturningThem)
{
    // Row 7 has two uses: as the highest ID it makes the new rows 8 and 9, and it is the row the
    // script edits.
    conn.exec(QStringLiteral("INSERT INTO t (ID, A) VALUES (7, 'x')"));
    db::Script script;
    // Both inserts are built while 7 is still the highest ID, yet they get 8 and 9: the ID is a
    // subquery worked out when the statement runs, so the second insert already sees the first
    // one's row.
    for (const char* a : {"a", "b"})
        script << forScript(saveStatement(QStringLiteral("t"), QString(), cols(QString::fromLatin1(a), QStringLiteral("1"))));
    script << forScript(saveStatement(QStringLiteral("t"), QStringLiteral("7"), cols(QStringLiteral("y"), {})));
    for (const db::Statement& st : script)
        EXPECT_FALSE(st.sql.contains(QLatin1String("RETURNING"))) << st.sql.toStdString();
    conn.runScript(script);
    EXPECT_EQ(cell(QStringLiteral("SELECT group_concat(ID || ':' || A, ' ') FROM t")).toString().toStdString(),
              "7:y 8:a 9:b");
    // Outside a script the insert still hands its ID back.
    const db::Statement insert = insertNewRow(QStringLiteral("t"), cols(QStringLiteral("c"), {}));
    db::Query q(conn, insert.sql);
    q.bindAll(insert.positional);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 10);
}

TEST_F(SqlCommandBaseTest, TextsWithAnUnpairedSurrogateAreRefused)
{
    struct Case { const char* name; QString text; };
    // A high surrogate followed by a low one forms one character; any other arrangement has no
    // valid UTF-8 form and could not be read back as it was.
    const Case cases[] = {
        {"lone high half", QStringLiteral("ab") + QChar(0xD83D)},
        {"lone low half", QString(QChar(0xDE00)) + QStringLiteral("ab")},
        {"halves swapped", QString(QChar(0xDE00)) + QChar(0xD83D)},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(toValue(c.text, Kind::Text), platform::ConvertError) << c.name;
        // The save is refused while it is being built, without touching the connection.
        EXPECT_THROW(saveStatement(QStringLiteral("t"), QString(), cols(c.text, {})), platform::ConvertError) << c.name;
    }
    // A whole pair is a character like any other.
    const QString emoji = QStringLiteral("ab") + QChar(0xD83D) + QChar(0xDE00);
    conn.execute(saveStatement(QStringLiteral("t"), QString(), cols(emoji, {})));
    EXPECT_EQ(cell(QStringLiteral("SELECT A FROM t")).toString(), emoji);
}

TEST_F(SqlCommandBaseTest, BadValuesAreRefusedBeforeAnythingRuns)
{
    struct Case { QString text; Kind kind; };
    // Each text is wrong for its kind: a decimal comma, SQL after a number, a word that is no
    // flag, a day February does not have and a word in place of a time stamp.
    const Case cases[] = {
        {QStringLiteral("12,5"), Kind::Number},
        {QStringLiteral("1; DELETE FROM t"), Kind::Number},
        {QStringLiteral("maybe"), Kind::Logical},
        {QStringLiteral("31.02.2024"), Kind::Date},
        {QStringLiteral("yesterday"), Kind::Stamp},
    };
    for (const Case& c : cases)
        EXPECT_THROW(toValue(c.text, c.kind), platform::ConvertError) << c.text.toStdString();
    // The columns are valid here, so it is the ID list that is refused. Its second entry would
    // close a bracketed list and widen the condition to every row.
    EXPECT_THROW(updateMoreRows(QStringLiteral("t"), QStringLiteral("1,2) OR (1=1"), cols(QStringLiteral("x"), {})),
                 platform::ConvertError);
}

TEST(SqlCommandBaseValues, NumbersAreReadWholeOrRefused)
{
    // Whole numbers become 64-bit integers, texts with a point or an exponent doubles: 17 stays an
    // integer, 1e3 is 1000.0. 9223372036854775807 is the largest 64-bit integer, and one more
    // becomes a double and does not wrap. Spaces around a number are dropped, and the flag words
    // are read as 1 and 0.
    const std::pair<const char*, QVariant> read[] = {
        {"17", QVariant(17LL)},          {" 12.50 ", QVariant(12.5)},   {"+5", QVariant(5LL)},
        {"-0.01", QVariant(-0.01)},      {"1e3", QVariant(1000.0)},     {"007", QVariant(7LL)},
        {"True", QVariant(1)},           {"false", QVariant(0)},        {".5", QVariant(0.5)},
        {"9223372036854775807", QVariant(9223372036854775807LL)},
        {"9223372036854775808", QVariant(9223372036854775808.0)},
        {"1e-320", QVariant(1e-320)},    {"-12.", QVariant(-12.0)},
    };
    for (const auto& [text, value] : read) {
        const QVariant v = toValue(QString::fromLatin1(text), Kind::Number);
        EXPECT_EQ(v, value) << text;
        // QVariant compares numbers across types, so 5 and 5.0 would pass the line above; the type
        // is checked separately.
        EXPECT_EQ(v.typeId(), value.typeId()) << text;
    }
    // 1e400 is beyond the range of a double and is refused, while the tiny 1e-320 above is kept.
    // The empty text is refused too; toValueOrNull() is the function that turns it into null.
    for (const char* text : {"+-5", "--5", "1e400", "1.2.3", "12,5", "0x10", "inf", "nan", "1 2", "+", ""})
        EXPECT_THROW(toValue(QString::fromLatin1(text), Kind::Number), platform::ConvertError) << text;
}

TEST(SqlCommandBaseValues, OnlyPlainTableNamesAreTaken)
{
    // A name starts with a letter or an underscore, with at most one # in front of it.
    for (const char* name : {"tbRozpisDPH", "#TempViewDataJednotkyPreRozpis", "_t1", "T", "#_"})
        EXPECT_EQ(checkedTable(QString::fromLatin1(name)), QString::fromLatin1(name)) << name;
    // The hardest ones look almost right: a final line break, which a regular expression ending in
    // $ can overlook, and č and U+0660, which Unicode counts as a letter and a digit although they
    // are not ASCII.
    for (const QString& name : {QString(), QStringLiteral("#"), QStringLiteral("##t"), QStringLiteral("1tb"),
                                QStringLiteral("#1tb"), QStringLiteral("tb x"), QStringLiteral("tb\n"),
                                QStringLiteral("tb;DROP TABLE t"), QStringLiteral("t-b"), QStringLiteral("t\"b"),
                                QStringLiteral("tb#"), QString::fromUtf8("tbč"), QStringLiteral("tb\u0660")})
        EXPECT_THROW(checkedTable(name), platform::ConvertError) << name.toStdString();
}

TEST_F(SqlCommandBaseTest, NumberingRunsOnlyForANewRow)
{
    // The same statement is handed over with each save; saveScriptWithNumbering() decides by the
    // ID whether it takes effect.
    const db::Statement advance{QStringLiteral("UPDATE book SET Cislovanie = Cislovanie + 1 WHERE Cislo = ?"), {50}, {}};
    conn.runScript(saveScriptWithNumbering(QStringLiteral("t"), QString(), cols(QStringLiteral("a"), {}), advance));
    EXPECT_EQ(cell(QStringLiteral("SELECT Cislovanie FROM book")).toInt(), 8);
    // An UPDATE leaves SQLite's last rowid alone, so the new row's ID can still be read after a
    // script that also moves the counter.
    EXPECT_EQ(conn.lastInsertRowId(), 1);
    conn.runScript(saveScriptWithNumbering(QStringLiteral("t"), QStringLiteral("1"), cols(QStringLiteral("b"), {}), advance));
    // Still 8: the edit of row 1 ran without advancing the counter.
    EXPECT_EQ(cell(QStringLiteral("SELECT Cislovanie FROM book")).toInt(), 8);
    EXPECT_EQ(cell(QStringLiteral("SELECT A FROM t WHERE ID=1")).toString(), QStringLiteral("b"));
    // A failed edit takes its whole script back.
    EXPECT_THROW(conn.runScript(saveScriptWithNumbering(QStringLiteral("t"), QStringLiteral("2"), cols(QStringLiteral("c"), {}), advance)),
                 db::Error);
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
}

TEST_F(SqlCommandBaseTest, UpdateMoreRowsAndLoaders)
{
    conn.exec(QStringLiteral("INSERT INTO t (ID, A, B) VALUES (12, 'x', 1), (15, 'y', 2), (16, 'z', 3), (20, 'w', 4)"));
    conn.execute(updateMoreRows(QStringLiteral("t"), QStringLiteral("12,15,16"), cols(QStringLiteral("n"), {})));
    // B was empty in the column list, so the update cleared it in all three rows along with
    // writing A.
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM t WHERE A='n' AND B IS NULL")).toInt(), 3);
    EXPECT_EQ(cell(QStringLiteral("SELECT A FROM t WHERE ID=20")).toString(), QStringLiteral("w"));

    // Runs a loader with its bound values and counts the rows it gives.
    auto count = [&](const db::Statement& st) {
        db::Query q(conn, st.sql);
        q.bindAll(st.positional);
        int n = 0;
        while (q.next())
            ++n;
        return n;
    };
    // The rows are 12, 15, 16 and 20. An empty ID and 0 both load all of them; 15 loads 16 and 20
    // but not itself, as the comparison is strict.
    EXPECT_EQ(count(loadAbove(QStringLiteral("t"), QString())), 4);
    EXPECT_EQ(count(loadAbove(QStringLiteral("t"), QStringLiteral("0"))), 4);
    EXPECT_EQ(count(loadAbove(QStringLiteral("t"), QStringLiteral("15"))), 2);
    EXPECT_EQ(count(loadById(QStringLiteral("t"), QStringLiteral("16"))), 1);
    conn.execute(deleteById(QStringLiteral("t"), QStringLiteral("16")));
    EXPECT_EQ(count(loadAbove(QStringLiteral("t"), QString())), 3);
}

TEST_F(SqlCommandBaseTest, AnEmptyFlagIsStoredAsFalseByEverySave)
{
    // The flags start as 1, so a 0 found later was written by the save.
    conn.exec(QStringLiteral("INSERT INTO t (ID, C) VALUES (1, 1), (2, 1), (3, 1)"));
    struct Case {
        const char* name;
        db::Statement save;
        qint64 id;
    };
    // All four statements are built before the first one runs. The new row still gets ID 4,
    // because its ID is determined on execution.
    const std::vector<Case> cases = {
        {"new row", saveStatement(QStringLiteral("t"), QString(), cols(QStringLiteral("n"), {})), 4},
        {"existing row", saveStatement(QStringLiteral("t"), QStringLiteral("1"), cols(QStringLiteral("e"), {})), 1},
        {"update by ID", updateStatement(QStringLiteral("t"), QStringLiteral("2"), cols(QStringLiteral("u"), {})), 2},
        {"several rows", updateMoreRows(QStringLiteral("t"), QStringLiteral("3"), cols(QStringLiteral("m"), {})), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conn.execute(c.save);
        EXPECT_EQ(cell(QStringLiteral("SELECT C FROM t WHERE ID = %1").arg(c.id)), QVariant(0));
    }
    // A flag is the exception among empty values: both conversion functions give 0 for it, whereas
    // an empty number is null in one and refused by the other.
    EXPECT_EQ(toValue(QString(), Kind::Logical), QVariant(0));
    EXPECT_EQ(toValueOrNull(QString(), Kind::Logical), QVariant(0));
    EXPECT_TRUE(toValueOrNull(QString(), Kind::Number).isNull());
}

TEST_F(SqlCommandBaseTest, NullFlagsOfAnOlderFileAreSetToFalseOnceAndOnlyWhereThereAreAny)
{
    // X and Y are flags by their declared type LOGICAL. N is a plain INTEGER and holds nulls as
    // well, to show that they are left alone.
    conn.exec(QStringLiteral("CREATE TABLE f (ID INTEGER PRIMARY KEY, X LOGICAL, Y LOGICAL, N INTEGER)"));
    conn.exec(QStringLiteral("INSERT INTO f VALUES (1, NULL, 1, NULL), (2, 1, 0, NULL)"));
    conn.exec(QStringLiteral("INSERT INTO t (ID, C) VALUES (1, NULL), (2, 1)"));
    EXPECT_EQ(clearNullLogicals(conn), 2); // f.X and t.C; f.Y had none
    // Row 1 had X null and Y 1 and now reads 01; row 2 stays 10. A null left in X would make the
    // joined text null, and group_concat would skip that row.
    EXPECT_EQ(cell(QStringLiteral("SELECT group_concat(X || Y, ',') FROM f")).toString(), QStringLiteral("01,10"));
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM f WHERE N IS NULL")).toInt(), 2); // not a flag
    EXPECT_EQ(cell(QStringLiteral("SELECT C FROM t WHERE ID = 1")), QVariant(0));
    // Nothing left to do: nothing is written.
    const qint64 before = cell(QStringLiteral("SELECT total_changes()")).toLongLong();
    // total_changes() also counts rows that an UPDATE sets to the value they already have, so an
    // update run without need would raise it.
    EXPECT_EQ(clearNullLogicals(conn), 0);
    EXPECT_EQ(cell(QStringLiteral("SELECT total_changes()")).toLongLong(), before);
}
