/*
 * Checks how Query and Statement carry values between Qt types and SQLite and how a prepared query
 * behaves over its life. Values go in through positional, named and literal writing and come back
 * through the typed readers, which either convert or throw ConvertError. Further tests cover
 * column lookup by name, what may be prepared, repeated execution with kept bindings, and the
 * states before the first row, after the last one and after a move. Each test makes its own
 * database with create().
 */
#include "DbError.h"
#include "DbTestSupport.h"
#include "DbTransaction.h"

#include <QDate>
#include <QDateTime>
#include <sqlite3.h>

using db::Connection;
using db::Query;
using db::Statement;

namespace {

struct RoundTrip {
    const char* name;
    QVariant input;
    const char* storedType; // typeof() in SQL
    // Differs from the input where SQLite has no such type: true comes back as the integer 1, a
    // date as its text.
    QVariant readBack;      // what value() gives
};

QList<RoundTrip> roundTrips()
{
    // The length is given because the data holds zero bytes; without it the array would end at the
    // first one and be empty.
    const QByteArray blob("\x00\x01\xff'\"\x00", 6);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through double would
    // show as ...992. A null QString is stored as empty text, while an empty QVariant and an
    // invalid date become NULL.
    return {
        {"null", QVariant(), "null", QVariant()},
        {"true", true, "integer", qlonglong(1)},
        {"false", false, "integer", qlonglong(0)},
        {"int", -17, "integer", qlonglong(-17)},
        {"int64", qlonglong(9007199254740993LL), "integer", qlonglong(9007199254740993LL)},
        {"double", 1234.56, "real", 1234.56},
        {"whole double", 3.0, "real", 3.0},
        {"empty text is not NULL", QString(""), "text", QString("")},
        {"apostrophes and a semicolon", QString("O'Brien'; DROP TABLE t; --"), "text",
         QString("O'Brien'; DROP TABLE t; --")},
        {"line breaks", QString("prvý\r\ndruhý\ntretí"), "text", QString("prvý\r\ndruhý\ntretí")},
        {"Slovak letters", QString("Žltý kôň úpel ďábelské ódy ĽŠČŤŽ"), "text",
         QString("Žltý kôň úpel ďábelské ódy ĽŠČŤŽ")},
        {"placeholder-looking text", QString(":name ? @x $y"), "text", QString(":name ? @x $y")},
        {"a null QString is an empty text", QString(), "text", QString("")},
        {"a surrogate pair", QString("a😀b"), "text", QString("a😀b")},
        {"a long text", QString("Čučoriedky ").repeated(40), "text", QString("Čučoriedky ").repeated(40)},
        {"blob", blob, "blob", blob},
        {"empty blob is not NULL", QByteArray(""), "blob", QByteArray()},
        {"date", QDate(2024, 2, 29), "text", QString("2024-02-29")},
        {"timestamp", QDateTime(QDate(2024, 12, 31), QTime(23, 5, 9, 7)), "text",
         QString("2024-12-31 23:05:09.007")},
        {"invalid date", QDate(), "null", QVariant()},
    };
}

} // namespace

TEST_F(DbTest, EveryValueTypeSurvivesPositionalNamedAndLiteralWriting)
{
    Connection c = create();
    // Column v has no declared type and so no affinity: SQLite stores what it is given, and
    // typeof(v) tells how the value was bound.
    c.exec("CREATE TABLE t(how TEXT, name TEXT, v)");
    for (const RoundTrip& k : roundTrips()) {
        SCOPED_TRACE(k.name);
        c.execute(Statement{"INSERT INTO t VALUES ('positional', ?, ?)", {k.name, k.input}, {}});
        // One name is given with its prefix and one without, and v has to find the parameter @v.
        c.execute(Statement{"INSERT INTO t VALUES ('named', :name, @v)", {}, {{":name", k.name}, {"v", k.input}}});
        // The log form of a statement must be valid SQL that writes the same value.
        c.exec(Statement{"INSERT INTO t VALUES ('literal', ?, ?)", {k.name, k.input}, {}}.toLiteralSql());

        // The table keeps the rows of earlier cases, so the name picks out the current ones.
        Query q(c, "SELECT how, typeof(v), v FROM t WHERE name = :name ORDER BY rowid");
        q.bind(":name", k.name);
        int rows = 0;
        while (q.next()) {
            SCOPED_TRACE(q.asString("how").toStdString());
            ++rows;
            EXPECT_EQ(q.asString(1), k.storedType);
            EXPECT_EQ(q.value("v"), k.readBack);
            // The typeof part settles the empty blob: its expected value may count as null in a
            // QVariant, but the field itself is not NULL.
            EXPECT_EQ(q.isNull("v"), k.readBack.isNull() && QByteArray(k.storedType) == "null");
        }
        // One row for each way of writing, so a way that stored nothing cannot pass unseen.
        EXPECT_EQ(rows, 3);
    }
}

TEST_F(DbTest, FieldReadersConvertAsTheProgramExpects)
{
    // Whole-number readers round halves away from zero: 2.5 gives 3 and -2.5 gives -3, while -7.25
    // gives -7. Numbers in text are converted too, even with blanks around them, and asString
    // keeps those blanks.
    Connection c = create();
    struct Case {
        const char* sqlValue;
        QString asString;
        qint64 asInt64;
        double asDouble;
        bool asBool;
    } cases[] = {
        {"NULL", "", 0, 0.0, false},
        {"42", "42", 42, 42.0, true},
        {"0", "0", 0, 0.0, false},
        {"2.5", "2.5", 3, 2.5, true},
        {"-2.5", "-2.5", -3, -2.5, true},
        {"0.1 + 0.2", "0.30000000000000004", 0, 0.30000000000000004, true},
        {"2.9999999999", "2.9999999999", 3, 2.9999999999, true},
        {"'1'", "1", 1, 1.0, true},
        {"'0'", "0", 0, 0.0, false},
        {"''", "", 0, 0.0, false},
        {"' -7.25 '", " -7.25 ", -7, -7.25, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sqlValue);
        // The value is pasted in as SQL and not bound, so SQLite itself decides its type, as for
        // 0.1 + 0.2 or '1'.
        Query q(c, QStringLiteral("SELECT %1 AS v").arg(k.sqlValue));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.asString("v"), k.asString);
        EXPECT_EQ(q.asInt64(0), k.asInt64);
        // The capital V finds the column v, as names are matched without regard to case.
        EXPECT_EQ(q.asInt("V"), int(k.asInt64));
        EXPECT_DOUBLE_EQ(q.asDouble(0), k.asDouble);
        // Text with blanks around a number can be read as a number but not as a logical value, so
        // the asBool entry of that row is not used.
        if (k.sqlValue != QStringLiteral("' -7.25 '"))
            EXPECT_EQ(q.asBool(0), k.asBool);
        else
            EXPECT_THROW(q.asBool(0), platform::ConvertError);
    }
    Query nullDate(c, "SELECT NULL");
    ASSERT_TRUE(nullDate.next());
    // NULL gives an empty date and no exception, unlike the malformed texts in the next test.
    EXPECT_TRUE(nullDate.asDate(0).isNull());
    EXPECT_FALSE(nullDate.asDateTime(0).isValid());
}

TEST_F(DbTest, LogicalAndDateTextsAreRead)
{
    Connection c = create();
    struct Case {
        const char* text;
        bool isTrue;
    } logical[] = {{"T", true}, {"t", true}, {"TRUE", true}, {"true", true},
                   {"F", false}, {"false", false}, {"False", false}};
    for (const Case& k : logical) {
        SCOPED_TRACE(k.text);
        Query q(c, "SELECT ?");
        q.bind(0, QString(k.text));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.asBool(0), k.isTrue);
    }

    // The time may be missing or stop at minutes, seconds or milliseconds, and T may stand for the
    // blank. A missing time means midnight; an empty text gives an invalid QDateTime.
    struct DateCase {
        const char* text;
        QDateTime expected;
    } dates[] = {
        {"2024-03-01", QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
        {"2024-03-01 10:20:30.123", QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30, 123))},
        {"2024-03-01 10:20:30", QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30))},
        {"2024-03-01T10:20", QDateTime(QDate(2024, 3, 1), QTime(10, 20))},
        {"", QDateTime()},
    };
    for (const DateCase& k : dates) {
        SCOPED_TRACE(k.text);
        Query q(c, "SELECT ?");
        q.bind(0, QString(k.text));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.asDateTime(0), k.expected);
        EXPECT_EQ(q.asDate(0), k.expected.date());
    }

    // A text has to be valid as a whole: 2024-02-30 has the right shape but is no day, and a wrong
    // hour or a trailing letter spoils a good date in front of it.
    const char* bad[] = {"01.03.2024", "2024-02-30", "2024-03-01 25:00", "x", "2024-03-01x"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        Query q(c, "SELECT ?, 12");
        q.bind(0, QString(text));
        ASSERT_TRUE(q.next());
        EXPECT_THROW(q.asDate(0), platform::ConvertError);
        // No leading digits are picked out, so 2024-03-01x does not read as 2024.
        EXPECT_THROW(q.asInt(0), platform::ConvertError);
        EXPECT_THROW(q.asDouble(0), platform::ConvertError);
        EXPECT_THROW(q.asBool(0), platform::ConvertError);
        EXPECT_THROW(q.asDate(1), platform::ConvertError); // a number is no date
    }
    // 4294967296 is 2^32; cut to 32 bits it would silently become 0, so asInt has to throw.
    Query big(c, "SELECT 4294967296");
    ASSERT_TRUE(big.next());
    EXPECT_EQ(big.asInt64(0), 4294967296LL);
    EXPECT_THROW(big.asInt(0), platform::ConvertError);
}

TEST_F(DbTest, ColumnsAreFoundByNameWithoutRegardToCase)
{
    Connection c = create();
    c.exec("CREATE TABLE tbPartner(ID INTEGER, Nazov TEXT); INSERT INTO tbPartner VALUES (5, 'Firma')");
    // ID occurs twice, as columns 0 and 2, and the alias hides the table's own name Nazov. The
    // lookups below depend on both.
    Query q(c, "SELECT p.ID, p.Nazov AS NazovFirmy, p.ID AS ID FROM tbPartner p");
    EXPECT_EQ(q.columnNames(), (QStringList{"ID", "NazovFirmy", "ID"}));
    EXPECT_EQ(q.columnCount(), 3);
    EXPECT_EQ(q.columnIndex("nazovfirmy"), 1);
    // Of two columns with the same name the first one is found.
    EXPECT_EQ(q.columnIndex("id"), 0);
    EXPECT_EQ(q.columnIndex("Missing"), -1);
    // Column names are known once the query is prepared, but values need a row, which the first
    // next() brings.
    EXPECT_THROW(q.asString("ID"), db::Error); // no row yet
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString("NAZOVFIRMY"), "Firma");
    EXPECT_EQ(q.asInt("id"), 5);
    try {
        // Lookup goes by the names of the result, so a table column that was given an alias is not
        // found by its old name.
        q.asString("Nazov");
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.engineMessage(), "Field 'Nazov' not found");
    }
    // Three columns have the indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(q.value(3), db::Error);
    EXPECT_FALSE(q.next());
    EXPECT_FALSE(q.hasRow());
    EXPECT_THROW(q.asInt(0), db::Error);
}

// Names fold as QString::toCaseFolded folds them, ASCII or not, and a
// column is found by any case of its name.
TEST_F(DbTest, NamesFoldAsTextFolds)
{
    // The four signs @[`{ sit right next to A-Z and a-z in ASCII, where a range check that is off
    // by one would change them. The last entries need folding beyond ASCII.
    for (const char* name : {"", "id", "ID", "NazovFirmy", "A_b$9 Z", "@[`{", "Čísla", "ŽLTÝ kôň", "Straße", "ǅ"}) {
        const QString text = QString::fromUtf8(name);
        EXPECT_EQ(db::foldedName(text), text.toCaseFolded()) << name;
    }
    // The first column of a name, whichever way and in whatever order the
    // names are asked for.
    Connection c = create();
    // Column 4 begins with the Kelvin sign, which folds to a plain k, so KX must find it. Accents
    // are kept in folding, so Cisla does not find Čísla.
    const QString sql = QString::fromUtf8("SELECT 1 AS ID, 2 AS Nazov, 3 AS id, 4 AS Čísla, 5 AS \"\u212Ax\", 6 AS Suma");
    const QList<QPair<const char*, int>> names{{"id", 0},  {"KX", 4}, {"NAZOV", 1},    {"Cisla", -1}, {"čÍSLA", 3},
                                               {"Suma", 5}, {"", -1},   {"Nazov ", -1}, {"ID", 0},     {"nAzOv", 1}};
    // Lookups on one Query must not depend on earlier ones, so a fresh Query takes the same names
    // in the opposite order.
    for (bool backwards : {false, true}) {
        Query q(c, sql);
        for (int k = 0; k < names.size(); ++k) {
            const auto& [name, column] = names[backwards ? names.size() - 1 - k : k];
            EXPECT_EQ(q.columnIndex(QString::fromUtf8(name)), column) << name << (backwards ? " backwards" : "");
        }
    }
}

TEST_F(DbTest, PrepareTakesExactlyOneValidStatement)
{
    Connection c = create();
    c.exec("CREATE TABLE t(a)");
    // A semicolon or a comment may follow the statement, but a second statement may not. Text
    // without a statement is refused as well, though SQLite itself compiles it to nothing without
    // an error.
    struct Case {
        const char* sql;
        bool ok;
    } cases[] = {
        {"SELECT a FROM t;", true},
        {"SELECT a FROM t; -- done", true},
        {"SELECT a FROM t; SELECT 1", false},
        {"SELECT a FROM t; DROP TABLE t", false},
        {"SELEC a FROM t", false},
        {"SELECT b FROM t", false},
        {"", false},
        {"-- only a comment", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sql);
        if (k.ok) {
            EXPECT_NO_THROW(Query(c, k.sql));
            continue;
        }
        try {
            Query q(c, k.sql);
            ADD_FAILURE() << "prepared";
        } catch (const db::Error& e) {
            // The error carries the whole text that was passed in, even an empty one.
            EXPECT_EQ(e.sql(), k.sql);
        }
    }
    // The refused text with DROP TABLE must not have run in part, so the table is still there.
    EXPECT_EQ(c.tables(), QStringList{"t"});

    Connection closed;
    EXPECT_THROW(Query(closed, "SELECT 1"), db::Error);
    // A default Query belongs to no connection: it can be asked whether it is prepared, but
    // stepping it throws.
    Query unprepared;
    EXPECT_FALSE(unprepared.isPrepared());
    EXPECT_THROW(unprepared.next(), db::Error);
}

TEST_F(DbTest, OnePreparedStatementServesABulkInsert)
{
    Connection c = create();
    c.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, kind TEXT)");
    db::Transaction transaction(c);
    Query insert(c, "INSERT INTO t VALUES (?, ?, ?)");
    EXPECT_EQ(insert.parameterCount(), 3);
    // Indexes count from 0, so this is the third column. It is bound once before the loop, and the
    // 500 rows get it because execute() keeps the bindings.
    insert.bind(2, "fixed");
    for (int i = 1; i <= 500; ++i) {
        insert.bind(0, i);
        insert.bind(1, QStringLiteral("riadok '%1'").arg(i));
        EXPECT_EQ(insert.execute(), 1);
    }
    // Replaces all three values, the kept 'fixed' included, with NULL as the kind. That is why 501
    // rows hold just 500 of that kind.
    insert.bindAll(QVariantList{501, "posledný", QVariant()});
    insert.execute();
    transaction.commit();

    EXPECT_EQ(count(c, "t"), 501);
    EXPECT_EQ(scalar(c, "SELECT count(*) FROM t WHERE kind = 'fixed'").toInt(), 500);
    EXPECT_EQ(scalar(c, "SELECT name FROM t WHERE id = 250").toString(), "riadok '250'");

    EXPECT_THROW(insert.bind(3, 1), db::Error);
    EXPECT_THROW(insert.bind(-1, 1), db::Error);
    EXPECT_THROW(insert.bind(":missing", 1), db::Error);
    // The row with id 1 is already there, so the insert breaks the primary key.
    insert.bindAll(QVariantList{1, "duplicate", "x"});
    try {
        insert.execute();
        FAIL() << "no error";
    } catch (const db::Error& e) {
        // code() gives SQLite's extended code, which names the kind of constraint.
        EXPECT_EQ(e.code(), SQLITE_CONSTRAINT_PRIMARYKEY);
        EXPECT_EQ(e.sql(), "INSERT INTO t VALUES (?, ?, ?)");
    }
    // Just the id changes; the name and kind bound before the failure are still in place.
    insert.bind(0, 600); // the statement is usable after a failure
    EXPECT_EQ(insert.execute(), 1);
}

TEST_F(DbTest, AFinishedQueryStaysFinishedUntilResetOrRebound)
{
    Connection c = create();
    c.exec("CREATE TABLE t(a); INSERT INTO t VALUES (1), (2), (3)");
    Query q(c, "SELECT a FROM t WHERE a >= :min ORDER BY a");
    q.bind("min", 2);
    QList<int> seen;
    while (q.next())
        seen.append(q.asInt(0));
    EXPECT_EQ(seen, (QList<int>{2, 3}));
    // SQLite by itself would start the statement over on a further step. Query has to remember
    // that it finished, or a loop that asks once too often would read the rows again.
    EXPECT_FALSE(q.next());

    // Goes back to the first row but keeps the binding, so min is still 2.
    q.reset();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt(0), 2);

    q.bind(":min", 3); // mid-way: starts afresh
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt(0), 3);
    EXPECT_FALSE(q.next());

    // Unbinding starts the query afresh as well and leaves the parameter NULL.
    q.clearBindings();
    EXPECT_FALSE(q.next()); // a >= NULL holds for no row

    // The prepared statement passes to the new object and the old one is left unprepared; binding
    // and stepping go on through moved.
    Query moved(std::move(q));
    EXPECT_FALSE(q.isPrepared());
    moved.bind(":min", 1);
    EXPECT_TRUE(moved.next());
}
