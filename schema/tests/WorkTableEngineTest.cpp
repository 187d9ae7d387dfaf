/*
 * Checks the work table engine against a live SQLite connection: temp tables are filled, updated,
 * reloaded, indexed and dropped, then read back with plain SQL and compared with fixed values or
 * with a second way to the same result. The database tests share a fixture whose setup makes a
 * three-row source table and whose helper makes a twelve-column work table. A list of rules ties
 * target columns to source columns, functions or fixed texts, and a query positioned by the test
 * supplies the rows. The remaining tests cover conversions, generated names, process exit and the
 * ways a failure is wrapped.
 */
#include "WorkTableU.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "SQLCommandBase.h"
#include "YearDbFixture.h"

#include <QObject>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>

namespace {

// A source table with one column of each stored kind, and a work table with
// one column of each type.
class WorkTableEngine : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so src starts with these three rows
    // each time and a test may change it freely.
    void SetUp() override
    {
        // Row 1 has a value in each column and a quote inside T, row 2 is null except for ID, L
        // and A, and row 3 has a null logical, a negative amount and non-ASCII text. E is empty in
        // rows 1 and 3 but null in row 2, so both ways of having no text pass through a fill.
        conn().exec(QStringLiteral(
            "CREATE TEMP TABLE src (ID INTEGER, D DATE, L LOGICAL, A DOUBLE, T TEXT, E TEXT, N INTEGER);"
            "INSERT INTO src VALUES (1, '2024-03-05', 1, 12.5, 'a''b', '', 7);"
            "INSERT INTO src VALUES (2, NULL, 0, 1234.0, NULL, NULL, NULL);"
            "INSERT INTO src VALUES (3, '2024-12-31', NULL, -0.1, 'Žltý kôň', '', 3);"));
    }

    db::Connection& conn() { return year.conn(); }

    // The table already exists in the database when it is returned, and it lives as long as the
    // returned object. A test that holds two at once must give the second another name, because
    // creating a name that is still in use throws.
    std::unique_ptr<WorkTable> table(const QString& name = QStringLiteral("#TempTest"))
    {
        // Several source columns feed two or three targets of different types, so the list needs
        // one target for each pairing. The test with the empty source counts these twelve columns,
        // so a column added here changes the number there.
        auto t = std::make_unique<WorkTable>(
            conn(), name,
            QList<WorkColumn>{wcInteger("ID"), wcString("DatumStr", 10), wcInteger("DatumInt"), wcDate("Datum"),
                              wcBoolean("Flag"), wcString("FlagStr", 5), wcFloat("Suma", "#0.00"),
                              wcString("SumaStr", 15), wcString("Text", 10), wcInteger("Empty"),
                              wcString("EmptyStr", 5), wcString("Cislo", 10)});
        t->create();
        return t;
    }

    // One rule for each column of table(), in the same order. D goes to a text, an integer and a
    // date column, L to a boolean and a text, A to a float and a text, E to an integer and a text:
    // the same stored value has to come out in the form its target needs.
    static QList<FillRule> rules()
    {
        return {copy("ID"),         copyDate("DatumStr", "D"), dateInt("DatumInt", "D"), copyDate("Datum", "D"),
                copyLogical("Flag", "L"), copyLogical("FlagStr", "L"), copy("Suma", "A"), copy("SumaStr", "A"),
                copy("Text", "T"),  copy("Empty", "E"),        copy("EmptyStr", "E"), copy("Cislo", "N")};
    }

    // Ordering by rowid gives the rows in the order they were inserted. Where a test fills once
    // from a query ordered by ID, index 0 is therefore source row 1, and so on.
    QList<QVariantMap> rows(const WorkTable& t)
    {
        return year.rows(QStringLiteral("SELECT * FROM ") + t.sqlName() + QStringLiteral(" ORDER BY rowid"));
    }

    // Belongs to the fixture object, which outlives the test body. Work tables held in local
    // variables are thus destroyed while the connection is still there for dropping them.
    testsupport::YearDb year;
};

TEST_F(WorkTableEngine, FillConvertsEveryColumnToItsType)
{
    auto t = table();
    db::Query src(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));
    EXPECT_EQ(t->fill(src, rules()), 3);

    // The size is asserted, not just expected, because the loop below indexes r[0] to r[2]
    // directly.
    const QList<QVariantMap> r = rows(*t);
    ASSERT_EQ(r.size(), 3);
    struct Expect { const char* column; QVariant first, second, third; };
    // The date 2024-03-05 becomes 05.03.2024 in the text column, 2024 * 10000 + 3 * 100 + 5 =
    // 20240305 in the integer column and stays in ISO form in the date column. Row 2's null date
    // gives an empty text in the text column but null in the other two. The whole amount 1234.0
    // reads as 1234, without a decimal part.
    const Expect cases[] = {
        {"DatumStr", "05.03.2024", "", "31.12.2024"},
        {"DatumInt", 20240305LL, QVariant(), 20241231LL},
        {"Datum", "2024-03-05", QVariant(), "2024-12-31"},
        {"Flag", 1LL, 0LL, QVariant()},
        {"FlagStr", "True", "False", ""},
        {"Suma", 12.5, 1234.0, -0.1},
        {"SumaStr", "12.5", "1234", "-0.1"},
        {"Text", "a'b", "", "Žltý kôň"},
        {"Empty", QVariant(), QVariant(), QVariant()}, // empty text -> null in a non-text column
        {"EmptyStr", "", "", ""},
        {"Cislo", "7", "", "3"},
    };
    for (const Expect& e : cases) {
        const QString c = QString::fromLatin1(e.column);
        EXPECT_EQ(r[0].value(c), e.first) << e.column;
        EXPECT_EQ(r[1].value(c), e.second) << e.column;
        EXPECT_EQ(r[2].value(c), e.third) << e.column;
    }
    // The stored kinds, never left to SQLite's affinity.
    EXPECT_EQ(year.value(QStringLiteral("SELECT typeof(DatumInt) || typeof(Suma) || typeof(Flag) || typeof(Cislo)"
                                        " FROM ") + t->sqlName() + QStringLiteral(" WHERE ID = 1")),
              QVariant("integerrealintegertext"));
}

TEST_F(WorkTableEngine, ComputedColumnsReadTheSourceAndKeepEveryCharacter)
{
    auto t = table();
    // Source columns named by literals, by strings made at run time and in
    // another case; texts short and long, ASCII and not.
    const QString made = QStringLiteral("T").toLower();
    // Lambdas that return a plain QString fit this signature as well, because std::function
    // converts their result to the optional. Only the Cislo rule uses the empty optional, which
    // writes a null.
    const auto text = [](const char* target, std::function<std::optional<QString>(const SourceRow&)> f) {
        return computed(QString::fromLatin1(target), std::move(f));
    };
    const QList<FillRule> rules{
        copy("ID"),
        text("Text", [](const SourceRow& r) { return r.text(QStringLiteral("T")) + QLatin1Char('|'); }),
        text("EmptyStr", [made](const SourceRow& r) {
            // Stored texts as their bytes; numbers and nulls are none.
            const auto t = r.storedText(made);
            // The first part is T's stored text, or a dash where T is null; the second is a plus
            // if N has a stored text and a hash if not. N holds integers and a null, so each row
            // must end in a hash, and row 2 gives "-#".
            return (t ? QString::fromUtf8(*t) : QStringLiteral("-")) + (r.storedText(QStringLiteral("N")) ? "+" : "#");
        }),
        text("FlagStr", [](const SourceRow& r) { return r.text(QStringLiteral("l"), SourceKind::Logical); }),
        text("DatumStr", [](const SourceRow& r) { return r.text(QString::fromLatin1("D"), SourceKind::Date); }),
        text("SumaStr", [](const SourceRow& r) { return QString::number(r.number(QStringLiteral("A")) * 2); }),
        text("Cislo", [](const SourceRow& r) -> std::optional<QString> {
            // The null test has to come first, because the next statement dereferences the result
            // of integer() without checking it.
            if (r.isNull(QStringLiteral("N")))
                return std::nullopt;
            // N = 7 gives 7 * 30 = 210 nines and N = 3 gives 90, both far beyond the declared
            // width of 10. A text shortened on its way through the computed path would show in the
            // comparison.
            return QString(int(*r.integer(QStringLiteral("N"))) * 30, QLatin1Char('9'));
        }),
    };
    db::Query src(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));
    EXPECT_EQ(t->fill(src, rules), 3);

    const QList<QVariantMap> r = rows(*t);
    ASSERT_EQ(r.size(), 3);
    struct Expect { const char* column; QVariant first, second, third; };
    // Row 2's null T reads as an empty text, which leaves only the bar. The logical is found
    // although the rule asks for it as a lower-case l. The doubled amounts are 12.5 * 2 = 25, 1234
    // * 2 = 2468 and -0.1 * 2 = -0.2.
    const Expect cases[] = {
        {"Text", "a'b|", "|", QStringLiteral("Žltý kôň|")},
        {"EmptyStr", "a'b#", "-#", QStringLiteral("Žltý kôň#")},
        {"FlagStr", "True", "False", ""},
        {"DatumStr", "05.03.2024", "", "31.12.2024"},
        {"SumaStr", "25", "2468", "-0.2"},
        {"Cislo", QString(210, QLatin1Char('9')), QVariant(), QString(90, QLatin1Char('9'))}, // nullopt: null
    };
    for (const Expect& e : cases) {
        const QString c = QString::fromLatin1(e.column);
        EXPECT_EQ(r[0].value(c), e.first) << e.column;
        EXPECT_EQ(r[1].value(c), e.second) << e.column;
        EXPECT_EQ(r[2].value(c), e.third) << e.column;
    }
}

TEST_F(WorkTableEngine, TextIsNeverCutToTheColumnWidth)
{
    auto t = table();
    // Thirty times the declared width of Text, which is 10. The row names no other column, so
    // appendRow also has to accept a row without a key.
    const QString longText(300, QLatin1Char('x'));
    t->appendRow({{"Text", longText}});
    EXPECT_EQ(year.value(QStringLiteral("SELECT Text FROM ") + t->sqlName()).toString(), longText);
}

TEST_F(WorkTableEngine, EmptySourceGivesEmptyTableWithAllColumns)
{
    auto t = table();
    // The IDs in src run from 1 to 3, so the query is valid but gives no row. The fill must then
    // report 0 and leave the table's structure alone.
    db::Query src(conn(), QStringLiteral("SELECT * FROM src WHERE ID < 0"));
    EXPECT_EQ(t->fill(src, rules()), 0);
    EXPECT_EQ(t->rowCount(), 0);
    EXPECT_EQ(conn().columns(t->tableName(), QStringLiteral("temp")).size(), 12);
}

// Fixed texts are bound once per fill: every row still gets them, next to the
// copied columns that change per row, also in a second fill of the table.
TEST_F(WorkTableEngine, FixedTextsReachEveryRow)
{
    auto t = table();
    // The fixed texts cover each column type, and each goes through the conversion of its target:
    // "42" stays text in Cislo, "False" becomes 0, "1.5" the number 1.5 and "01.02.2025" the date
    // 2025-02-01. The empty text stays empty in EmptyStr but becomes null in the integer column
    // Empty.
    const QList<FillRule> mixed{copy("ID"),
                                fixedText("EmptyStr", QString()),
                                fixedText("Text", QStringLiteral("Ďalší")),
                                copy("SumaStr", "A"),
                                fixedText("Empty", QString()),
                                fixedText("Cislo", QStringLiteral("42")),
                                fixedText("Flag", QStringLiteral("False")),
                                fixedText("Suma", QStringLiteral("1.5")),
                                fixedText("Datum", QStringLiteral("01.02.2025"))};
    // A fill appends to what the table holds, so two rounds over three source rows leave six rows.
    // Each round has its own query, and with it the fixed values have to be bound again.
    for (int fill = 0; fill < 2; ++fill) {
        db::Query src(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));
        EXPECT_EQ(t->fill(src, mixed), 3);
    }
    const QList<QVariantMap> r = rows(*t);
    ASSERT_EQ(r.size(), 6);
    const QStringList sums = {"12.5", "1234", "-0.1"};
    for (int i = 0; i < r.size(); ++i) {
        // Rows 0 to 2 come from the first fill and rows 3 to 5 from the second, so i % 3 leads
        // back to the source row: i = 4 gives 4 % 3 + 1 = ID 2.
        EXPECT_EQ(r[i].value("ID"), QVariant(qlonglong(i % 3 + 1))) << i;
        EXPECT_EQ(r[i].value("SumaStr"), QVariant(sums[i % 3])) << i;
        EXPECT_EQ(r[i].value("EmptyStr"), QVariant(QStringLiteral(""))) << i;
        EXPECT_EQ(r[i].value("Text"), QVariant(QStringLiteral("Ďalší"))) << i;
        EXPECT_EQ(r[i].value("Empty"), QVariant()) << i;
        EXPECT_EQ(r[i].value("Cislo"), QVariant(QStringLiteral("42"))) << i;
        EXPECT_EQ(r[i].value("Flag"), QVariant(0LL)) << i;
        EXPECT_EQ(r[i].value("Suma"), QVariant(1.5)) << i;
        EXPECT_EQ(r[i].value("Datum"), QVariant(QStringLiteral("2025-02-01"))) << i;
    }
}

// A value a row repeats from the row before is not bound again: runs of
// empty, null and equal values, and their changes, land on each row as read.
TEST_F(WorkTableEngine, RepeatedAndChangingValuesReachEachRow)
{
    conn().exec(QStringLiteral("CREATE TEMP TABLE runs (n INTEGER PRIMARY KEY, v)"));
    // The order of the values is the test. It has runs of null, a return to 5 after 6, a step from
    // 0.0 to -0.0, which compare equal, a change of kind from 2.5 to the integer 5, and an empty
    // text followed by a null. Sorting or shortening the list would lose these transitions.
    const QVariantList values = {QVariant(), QVariant(), QStringLiteral("x"), QVariant(), 5LL, 5LL, 6LL, 5LL,
                                 QVariant(), 0.0, -0.0, -0.0, 2.5, 2.5, 5LL, QStringLiteral(""), QVariant()};
    for (int i = 0; i < values.size(); ++i)
        conn().execute({QStringLiteral("INSERT INTO runs VALUES (?, ?)"), {i, values[i]}, {}});
    auto t = std::make_unique<WorkTable>(conn(), QStringLiteral("#TempRuns"),
                                         QList<WorkColumn>{wcInteger("ID"), wcString("S", 5), wcInteger("I"),
                                                           wcFloat("F"), wcString("C", 5)});
    t->create();
    // Returns no value for a null, so column C keeps the null that the copied text column S turns
    // into an empty text. The two columns therefore need different checks below.
    auto computedText = [](const SourceRow& r) -> std::optional<QString> {
        if (r.isNull("v"))
            return std::nullopt;
        return r.text("v");
    };
    // Only whole numbers are read into the integer column.
    db::Query src(conn(), QStringLiteral("SELECT n AS ID, v AS S, iif(typeof(v) = 'integer' OR v IS NULL, v, NULL) AS I,"
                                         " iif(typeof(v) = 'text', NULL, v) AS F, v FROM runs ORDER BY n"));
    ASSERT_EQ(t->fill(src, {copy("ID"), copy("S"), copy("I"), copy("F"), computed("C", computedText)}), values.size());

    const QList<QVariantMap> r = rows(*t);
    ASSERT_EQ(r.size(), values.size());
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        const bool isText = v.typeId() == QMetaType::QString;
        // The expected text of a double comes from numberText, the same conversion the copy into a
        // text column has to match; 2.5 gives "2.5". Integers and texts are taken through the
        // variant's own conversion.
        const QString s = v.isNull() ? QString() : v.typeId() == QMetaType::Double ? worktable::numberText(v.toDouble())
                                                                                    : v.toString();
        // Compared as texts, because a null QString equals an empty one: S stores an empty text
        // where the source is null. Column C below is compared as a variant, so there a null and
        // an empty text count as different.
        EXPECT_EQ(r[i].value("S").toString(), s) << i;
        EXPECT_EQ(r[i].value("I"), v.typeId() == QMetaType::LongLong ? v : QVariant()) << i;
        EXPECT_EQ(r[i].value("F"), v.isNull() || isText ? QVariant() : QVariant(v.toDouble())) << i;
        EXPECT_EQ(r[i].value("C"), v.isNull() ? QVariant() : QVariant(s)) << i;
    }
}

// A stored number copied into a text column reads as numberText gives it:
// amounts in cents, and numbers with more decimals, large, tiny and negative.
TEST_F(WorkTableEngine, NumbersIntoTextColumnsAsTheirPlainDecimalText)
{
    // Fixed values for the edges come first: half cents such as 0.005 and 2.675, a third that has
    // no finite decimal form, and sizes from 1e-5 to 1e300. The loop below adds 500 * 3 values to
    // these 24.
    QList<double> values = {0.01,  0.1,    0.5,     1.0,      -0.5,    -0.01,        12.3,     99.99,
                            100.0, 0.005,  1.375,   1.0 / 3,  2.675,   1234567.89,   -1e12,    9999999999999.99,
                            1e13,  1.5e13, 1e-5,    -3.14159, 1e15,    123456789012.345, 0.07, 1e300};
    // A fixed seed makes this generator give the same sequence on every run, so a failure can be
    // repeated.
    std::mt19937 random(17);
    for (int i = 0; i < 500; ++i) {
        // Gives whole cents from -1000000000 to 999999999. The remainder is cast to a signed type
        // before the subtraction, since an unsigned difference would wrap around instead of going
        // negative.
        const double cents = double(qint64(random() % 2000000000) - 1000000000);
        // The first value has at most two decimals, the second is a product with up to four and
        // the third has up to three, so both plain amounts and longer fractions are covered.
        values << cents / 100 << cents * 37 / 100 << cents / 1000;
    }
    // The REAL column makes SQLite store whole amounts such as 100.0 as floating point too, so the
    // rows all take the path from number to text. The key n keeps them in step with the list.
    conn().exec(QStringLiteral("CREATE TEMP TABLE amounts (n INTEGER PRIMARY KEY, a REAL)"));
    for (int i = 0; i < values.size(); ++i)
        conn().execute({QStringLiteral("INSERT INTO amounts VALUES (?, ?)"), {i, values[i]}, {}});
    auto t = std::make_unique<WorkTable>(conn(), QStringLiteral("#TempAmounts"),
                                         QList<WorkColumn>{wcString("Text", 30)});
    t->create();
    db::Query src(conn(), QStringLiteral("SELECT a FROM amounts ORDER BY n"));
    ASSERT_EQ(t->fill(src, {copy("Text", "a")}), values.size());
    const QList<QVariantMap> r = rows(*t);
    ASSERT_EQ(r.size(), values.size());
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(r[i].value("Text").toString(), worktable::numberText(values[i])) << i << ' ' << values[i];
}

// The start mode decides what a fill does with a query the caller has already stepped. After two
// steps the query stands on ID 2: the two rewinding modes still copy 1, 2 and 3, while Continues
// copies 2 and 3.
TEST_F(WorkTableEngine, StartModes)
{
    struct Case { FillStart start; int stepsBefore; QVariantList ids; };
    const Case cases[] = {
        {FillStart::OpensAndRewinds, 2, {1, 2, 3}},
        {FillStart::Rewinds, 2, {1, 2, 3}},
        {FillStart::Continues, 2, {2, 3}}, // from the current row on
        {FillStart::Continues, 0, {}},     // a query never stepped has no current row
    };
    int n = 0;
    for (const Case& c : cases) {
        auto t = table(QStringLiteral("#TempStart%1").arg(++n));
        db::Query src(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));
        // Each step must succeed, otherwise the query would not stand on the row that the case
        // describes and the comparison would mean nothing.
        for (int i = 0; i < c.stepsBefore; ++i)
            ASSERT_TRUE(src.next());
        t->fill(src, {copy("ID")}, c.start);
        QVariantList ids;
        for (const QVariantMap& r : rows(*t))
            ids << r.value("ID").toInt();
        EXPECT_EQ(ids, c.ids) << n;
    }
}

TEST_F(WorkTableEngine, UpdateOverwritesTheRowsOfTheSourceId)
{
    auto t = table();
    db::Query src(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));
    t->fill(src, rules());
    // The work table holds copies, so this change to src does not show in it until the update
    // below reads the row again.
    conn().exec(QStringLiteral("UPDATE src SET A = 99.99, T = 'nový' WHERE ID = 2"));

    db::Query one(conn(), QStringLiteral("SELECT * FROM src WHERE ID = 2"));
    // ID is not among the rules, yet it decides which row is written: the update matches the
    // source row's ID with the table's ID column. The rules name only the columns to overwrite,
    // and the result is the number of rows written.
    EXPECT_EQ(t->update(one, {copy("Suma", "A"), copy("Text", "T")}), 1);
    const QList<QVariantMap> r = rows(*t);
    EXPECT_EQ(r[1].value("Suma"), QVariant(99.99));
    EXPECT_EQ(r[1].value("Text"), QVariant("nový"));
    EXPECT_EQ(r[1].value("SumaStr"), QVariant("1234")); // not named: kept
    EXPECT_EQ(r[0].value("Text"), QVariant("a'b"));      // other rows untouched

    // An empty source is no failure for an update; it reports 0 rows.
    db::Query none(conn(), QStringLiteral("SELECT * FROM src WHERE ID = 42"));
    EXPECT_EQ(t->update(none, {copy("Text", "T")}), 0);
}

// A value written through SQL is converted inside the write, by a fill and
// by an update alike; the SQL must hold exactly one place for the value.
TEST_F(WorkTableEngine, ValuesWrittenThroughSqlAreConvertedInTheWrite)
{
    auto t = table();
    // The coalesce makes a null visible: a null arriving at the question mark would be stored as
    // [nič], while an empty text gives []. The expected [] for row 2 thus shows that the
    // conversion to the column's type comes before the SQL expression.
    const QString sql = QStringLiteral("printf('[%s]', coalesce(?, 'nič'))");
    db::Query src(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));
    t->fill(src, {copy("ID"), writtenAs(copy("Text", "T"), sql), copy("SumaStr", "A")});
    QStringList texts;
    for (const QVariantMap& r : rows(*t))
        texts << r.value("Text").toString() + QLatin1Char(' ') + r.value("SumaStr").toString();
    // A null text reaches a text column as the empty text.
    EXPECT_EQ(texts, (QStringList{"[a'b] 12.5", "[] 1234", "[Žltý kôň] -0.1"}));

    // After this both row 1 and row 2 have a null T, so an update has to give [] as the fill did
    // for row 2.
    conn().exec(QStringLiteral("UPDATE src SET T = NULL WHERE ID = 1"));
    db::Query all(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));
    // The second rule computes in the write itself: N is 7, null and 3, so Empty becomes 14, null
    // and 6. The null stays null, because SQL arithmetic on a null gives null.
    EXPECT_EQ(t->updateAll(all, {writtenAs(copy("Text", "T"), sql), writtenAs(copy("Empty", "N"), "? * 2")}), 3);
    texts.clear();
    for (const QVariantMap& r : rows(*t))
        texts << r.value("Text").toString() + QLatin1Char(' ') + r.value("Empty").toString();
    EXPECT_EQ(texts, (QStringList{"[] 14", "[] ", "[Žltý kôň] 6"}));

    // The first text has no place for the value and the second has two. Both are refused while the
    // rule is being built, before any table or query is involved.
    for (const char* bad : {"upper(x)", "? || ?"})
        EXPECT_THROW(writtenAs(copy("Text", "T"), QString::fromLatin1(bad)), db::Error) << bad;
}

// Columns an index reads (by name or inside an expression) are written only
// where they change; every row of a key is written, and the indexes stay
// whole.
TEST_F(WorkTableEngine, UpdateKeepsIndexedColumnsRightAndWritesEveryRowOfAKey)
{
    auto t = table();
    db::Query src(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));
    t->fill(src, rules());
    db::Query again(conn(), QStringLiteral("SELECT * FROM src WHERE ID = 3"));
    t->fill(again, rules()); // key 3 twice
    // The index reads Text only inside an expression and Cislo by its plain name, so the update
    // has to recognise both ways of depending on a column. Suma is in no index.
    conn().exec(QStringLiteral("CREATE INDEX temp.ixText ON \"#TempTest\" (lower(\"Text\"), \"Cislo\")"));
    // Row 1 gets a new T and row 3 a new N, while A grows by 1 in all three. For ID 2 this means
    // that no indexed column changes and only Suma moves, from 1234 to 1235.
    conn().exec(QStringLiteral("UPDATE src SET T = CASE ID WHEN 1 THEN 'Zmena' ELSE T END,"
                               " N = CASE ID WHEN 3 THEN 30 ELSE N END, A = A + 1"));
    db::Query all(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));
    QList<int> changed;
    EXPECT_EQ(t->updateAll(all, {copy("Text", "T"), copy("Cislo", "N"), copy("Suma", "A")}, QStringLiteral("ID"),
                           [&](int n) { changed << n; }),
              4);
    // One call for each source row: IDs 1 and 2 match one row each and ID 3 matches two. The sum
    // is the 4 that updateAll returns.
    EXPECT_EQ(changed, (QList<int>{1, 1, 2}));
    QStringList seen;
    // INDEXED BY makes SQLite fail rather than choose another plan, so the rows are really found
    // through the index. An entry left over from the old texts would show as a wrong order, a
    // missing row or a double one.
    for (const QVariantMap& r : year.rows(QStringLiteral("SELECT * FROM temp.\"#TempTest\" INDEXED BY ixText"
                                                         " WHERE lower(\"Text\") >= '' ORDER BY lower(\"Text\")")))
        seen << r.value("ID").toString() + QLatin1Char(':') + r.value("Text").toString() + QLatin1Char(':')
                    + r.value("Cislo").toString() + QLatin1Char(':') + r.value("Suma").toString();
    EXPECT_EQ(seen, (QStringList{"2:::1235", "1:Zmena:7:13.5", "3:Žltý kôň:30:0.9", "3:Žltý kôň:30:0.9"}));
    // SQLite answers with the single row "ok" when tables and indexes agree; otherwise the first
    // row names a problem and the comparison shows it.
    EXPECT_EQ(year.rows(QStringLiteral("PRAGMA temp.integrity_check")).value(0).value("integrity_check"),
              QVariant("ok"));
}

// A row whose indexed columns change is written by two statements; when the
// engine fails the second, the row keeps none of the first. The rows before
// it stay written, and no transaction is left open.
TEST_F(WorkTableEngine, AFailedWriteLeavesNoRowHalfUpdated)
{
    auto t = table();
    db::Query src(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));
    t->fill(src, rules());
    conn().exec(QStringLiteral("CREATE INDEX temp.ixText ON \"#TempTest\" (\"Text\")"));
    // All three texts change, so each row needs its indexed column written. E becomes 1 for the
    // first two rows, which json() accepts, and a word that is no JSON for the third.
    conn().exec(QStringLiteral("UPDATE src SET T = 'nový ' || ID, E = CASE ID WHEN 3 THEN 'zlý' ELSE '1' END"));
    db::Query all(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));
    // json() refuses the third row's text: its plain columns fail after its
    // indexed one is written.
    EXPECT_THROW(t->updateAll(all, {copy("Text", "T"), writtenAs(copy("EmptyStr", "E"), "json(?)")}), db::Error);
    QStringList seen;
    for (const QVariantMap& r : rows(*t))
        seen << r.value("Text").toString() + QLatin1Char(':') + r.value("EmptyStr").toString();
    // Row 3 shows its old text, not "nový 3", although that column was written before the failure.
    // This is how the test sees that the first statement was undone together with the second.
    EXPECT_EQ(seen, (QStringList{"nový 1:1", "nový 2:1", "Žltý kôň:"}));
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(year.rows(QStringLiteral("PRAGMA temp.integrity_check")).value(0).value("integrity_check"),
              QVariant("ok"));
}

// Each source row, once written, is handed on with the rows it changed; what
// the hand-over throws ends the update there and passes on.
TEST_F(WorkTableEngine, UpdateAllHandsOnEachRowWithItsChanges)
{
    auto t = table();
    db::Query src(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));
    t->fill(src, rules());
    conn().exec(QStringLiteral("UPDATE src SET T = 'nový ' || ID"));
    // The added ID 42 has no row in the work table. It must still be handed on, with 0 changes,
    // and it adds nothing to the returned count of 3.
    db::Query some(conn(), QStringLiteral("SELECT ID, T FROM src UNION ALL SELECT 42, 'žiadny' ORDER BY ID"));
    QStringList seen;
    // The callback reads the source query itself, which works only because the query still stands
    // on the row just written when the callback runs.
    EXPECT_EQ(t->updateAll(some, {copy("Text", "T")}, QStringLiteral("ID"),
                           [&](int changed) { seen << some.asString(0) + QLatin1Char(':') + QString::number(changed); }),
              3);
    EXPECT_EQ(seen, (QStringList{"1:1", "2:1", "3:1", "42:0"}));
    QStringList texts;
    for (const QVariantMap& r : rows(*t))
        texts << r.value("Text").toString();
    EXPECT_EQ(texts, (QStringList{"nový 1", "nový 2", "nový 3"}));

    conn().exec(QStringLiteral("UPDATE src SET T = 'znova'"));
    db::Query all(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));
    seen.clear();
    EXPECT_THROW(t->updateAll(all, {copy("Text", "T")}, QStringLiteral("ID"),
                              [&](int) {
                                  seen << all.asString(QStringLiteral("ID"));
                                  // Thrown on the second call, when row 2 is already written.
                                  // Hence the table ends with two new texts and the old third one,
                                  // and row 3 is never handed on.
                                  if (seen.size() == 2)
                                      throw std::runtime_error("stop");
                              }),
                 std::runtime_error);
    EXPECT_EQ(seen, (QStringList{"1", "2"}));
    EXPECT_EQ(all.asString(QStringLiteral("ID")), QStringLiteral("2")); // the source stays on its row
    texts.clear();
    for (const QVariantMap& r : rows(*t))
        texts << r.value("Text").toString();
    EXPECT_EQ(texts, (QStringList{"znova", "znova", "nový 3"}));
}

TEST_F(WorkTableEngine, LookupsByKeyIndexTheKeyOnce)
{
    // The indexes of each work table on its column ID.
    const auto keyIndexes = [&] {
        // Gives one entry for each index, not for each table, so a key indexed twice would list
        // its table twice. In a LIKE pattern the hash is an ordinary character; only the percent
        // signs match freely.
        QStringList tables;
        for (const QVariantMap& r : year.rows(QStringLiteral("SELECT tbl_name FROM temp.sqlite_master WHERE type = 'index' "
                                                             "AND name LIKE '%#ID#%' ORDER BY tbl_name")))
            tables << r.value("tbl_name").toString();
        return tables;
    };
    auto t = table();
    db::Query src(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));
    t->fill(src, rules());
    EXPECT_TRUE(keyIndexes().isEmpty()); // a fill alone makes none

    // The first lookup by key makes the index. The second lookup and the update below must reuse
    // it, which is why a single entry is expected after all three.
    EXPECT_TRUE(t->containsKey(2));
    EXPECT_FALSE(t->containsKey(42));
    db::Query one(conn(), QStringLiteral("SELECT * FROM src WHERE ID = 3"));
    EXPECT_EQ(t->update(one, {copy("Text", "T")}), 1);
    EXPECT_EQ(rows(*t)[2].value("Text"), QVariant("Žltý kôň"));
    EXPECT_EQ(keyIndexes(), QStringList{"#TempTest"});

    // The index goes along with a rename; a new table of the old name gets its own.
    t->rename(QStringLiteral("#TempRenamed"));
    EXPECT_TRUE(t->containsKey(3));
    // The old name is free again after the rename, so this create succeeds. The new table is
    // empty: the key is not found, but the lookup still makes an index for this table.
    auto again = table(QStringLiteral("#TempTest"));
    EXPECT_FALSE(again->containsKey(3));
    EXPECT_EQ(keyIndexes(), (QStringList{"#TempRenamed", "#TempTest"}));
}

TEST_F(WorkTableEngine, ReloadAboveReplacesOnlyTheNewerRows)
{
    auto t = table();
    db::Query all(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));
    t->fill(all, {copy("ID"), copy("Text", "T")});
    conn().exec(QStringLiteral("UPDATE src SET T = 'zmena' WHERE ID = 3; INSERT INTO src (ID, T) VALUES (4, 'nový')"));

    db::Query above(conn(), QStringLiteral("SELECT * FROM src WHERE ID > ? ORDER BY ID"));
    // Parameters are counted from 0. The bound 2 and the 2 passed to reloadAbove belong together:
    // the query supplies the source rows above the limit, and the argument says which rows of the
    // table give way to them. Different values would leave rows doubled or lost.
    above.bind(0, 2);
    EXPECT_EQ(t->reloadAbove(above, {copy("ID"), copy("Text", "T")}, 2), 2);
    QStringList texts;
    for (const QVariantMap& r : rows(*t))
        texts << r.value("ID").toString() + QLatin1Char('=') + r.value("Text").toString();
    // Rows 1 and 2 keep their first copies, row 3 appears once with its new text and row 4 is
    // added. The returned 2 counts the rows read in again.
    EXPECT_EQ(texts, QStringList({"1=a'b", "2=", "3=zmena", "4=nový"}));
}

TEST_F(WorkTableEngine, RowsBeforeAFailureStay)
{
    auto t = table();
    // T is a text column, so both values are stored as text and the copy into the integer column
    // Empty has to convert them. "1" can be converted and "x" cannot.
    conn().exec(QStringLiteral("UPDATE src SET T = '1' WHERE ID = 1; UPDATE src SET T = 'x' WHERE ID = 2"));
    db::Query src(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));
    // "x" is no integer: row 2 fails, row 1 stays.
    EXPECT_THROW(t->fill(src, {copy("ID"), copy("Empty", "T")}), platform::ConvertError);
    // Only row 1 is there: the failed row leaves nothing behind, not even its ID, and row 3 is not
    // reached.
    EXPECT_EQ(t->rowCount(), 1);
    EXPECT_FALSE(conn().inTransaction());
}

// One statement or row by row, the table gets the same values of the same
// kinds; computed rules with an SQL twin are then not called.
TEST_F(WorkTableEngine, FillFromASelectWritesWhatTheRowByRowFillWrites)
{
    conn().exec(QStringLiteral(
        "CREATE TEMP TABLE mix (ID INTEGER, I, R DOUBLE, D, L LOGICAL, T CHAR(20));"
        "INSERT INTO mix VALUES (1, 7, 12.5, '2024-03-05', 1, 'a''b');"
        "INSERT INTO mix VALUES (2, 2.0, 1234.0, '2024-03-05 10:00:00', 0, NULL);"
        "INSERT INTO mix VALUES (3, NULL, -0.1, '05.03.2024', NULL, 'Žltý kôň');"
        "INSERT INTO mix VALUES (4, ' 12 ', NULL, NULL, 'True', '');"
        "INSERT INTO mix VALUES (5, '', 0.125, '', 'f', 12);"));
    const QList<WorkColumn> columns{
        wcInteger("ID"),   wcInteger("Iint"), wcString("Istr", 5), wcFloat("Iflt"),  wcString("Rstr", 9),
        wcFloat("Rflt"),   wcString("Dstr", 10), wcDate("Ddat"),   wcInteger("Dint"), wcBoolean("Lb"),
        wcString("Ls", 5), wcString("Tstr", 9), wcString("Fmt", 9), wcString("Pv", 1)};
    // Counts the calls of both functions below. With two computed rules and five rows, a
    // row-by-row fill makes 10 calls and a fill by one statement makes none.
    int calls = 0;
    // Each computedSql pairs a function with an SQL expression for the same value. The engine may
    // use either one, so the two must agree for every row; whoever changes one of them has to
    // change the other.
    const QList<FillRule> rules{
        copy("ID"), copy("Iint", "I"), copy("Istr", "I"), copy("Iflt", "I"), copy("Rstr", "R"), copy("Rflt", "R"),
        copyDate("Dstr", "D"), copyDate("Ddat", "D"), dateInt("Dint", "D"), copyLogical("Lb", "L"),
        copyLogical("Ls", "L"), copy("Tstr", "T"),
        computedSql(computed("Fmt",
                             [&calls](const SourceRow& r) -> std::optional<QString> {
                                 ++calls;
                                 return worktable::formatFloat(r.number("R"), "#0.00");
                             }),
                    worktable::sqlFormatFloat(worktable::sqlNumber("R"), "#0.00")),
        computedSql(computed("Pv",
                             [&calls](const SourceRow& r) -> std::optional<QString> {
                                 ++calls;
                                 return r.text("L", SourceKind::Logical) == "True" ? "A" : "B";
                             }),
                    QStringLiteral("iif(%1 = 'True', 'A', 'B')").arg(worktable::sqlText("L", SourceKind::Logical)))};
    // Adds a column that joins the storage kinds of eight columns. Without it an integer 2 and a
    // real 2.0 could pass as equal in the comparison below.
    const auto typed = [this](const WorkTable& t) {
        return year.rows(QStringLiteral("SELECT *, typeof(Iint) || typeof(Istr) || typeof(Iflt) || typeof(Rstr)"
                                        " || typeof(Dstr) || typeof(Dint) || typeof(Lb) || typeof(Tstr) AS kinds"
                                        " FROM ")
                         + t.sqlName() + QStringLiteral(" ORDER BY rowid"));
    };
    WorkTable byRow(conn(), QStringLiteral("#TempByRow"), columns);
    byRow.create();
    // The descending order and the bound parameter are part of the check: the single statement has
    // to keep the select's order and take its parameters as the query does.
    db::Query src(conn(), QStringLiteral("SELECT * FROM mix WHERE ID > ? ORDER BY ID DESC"));
    src.bind(0, 0);
    ASSERT_EQ(byRow.fill(src, rules), 5);
    EXPECT_EQ(calls, 10);
    WorkTable whole(conn(), QStringLiteral("#TempWhole"), columns);
    whole.create();
    calls = 0;
    EXPECT_EQ(whole.fillFrom({QStringLiteral("SELECT * FROM mix WHERE ID > ? ORDER BY ID DESC"), {0}, {}}, rules), 5);
    // Still 0, so this fill took the SQL expressions and did not fall back to going row by row.
    EXPECT_EQ(calls, 0);
    const QList<QVariantMap> expected = typed(byRow);
    const QList<QVariantMap> got = typed(whole);
    ASSERT_EQ(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i)
        for (auto it = expected[i].begin(); it != expected[i].end(); ++it)
            EXPECT_EQ(got[i].value(it.key()), it.value()) << "row " << i << " column " << it.key().toStdString();
    // Descending order puts ID 5 at index 0 and ID 1 at index 4. ID 5 has the logical 'f', which
    // is not 'True' and gives B; ID 1 has the date 2024-03-05, which gives 20240305.
    EXPECT_EQ(got[0].value("Pv"), "B"); // 'f'
    EXPECT_EQ(got[4].value("Dint"), 20240305LL);
    EXPECT_FALSE(conn().inTransaction());

    // Rows held without a table are what the table holds, value and type;
    // the computed rules run their functions.
    const std::optional<QVector<QVector<QVariant>>> held =
        whole.heldRows({QStringLiteral("SELECT * FROM mix WHERE ID > ? ORDER BY ID DESC"), {0}, {}}, rules);
    ASSERT_TRUE(held.has_value());
    ASSERT_EQ(held->size(), 5);
    db::Query stored(conn(), QStringLiteral("SELECT * FROM ") + whole.sqlName() + QStringLiteral(" ORDER BY rowid"));
    for (int r = 0; stored.next(); ++r)
        for (int c = 0; c < columns.size(); ++c) {
            const QVariant want = stored.value(c);
            const QVariant have = held->at(r).at(c);
            EXPECT_EQ(have, want) << "row " << r << " column " << columns[c].name.toStdString();
            // The type is compared as well, since variants holding different numeric types can be
            // equal in value.
            EXPECT_EQ(have.typeId(), want.typeId()) << "row " << r << " column " << columns[c].name.toStdString();
        }
    // The counter stood at 0 after the fill by statement, so these 10 calls, two functions over
    // five rows, come from heldRows alone.
    EXPECT_EQ(calls, 10);

    // A rule written through SQL of its own, a fixed text or a missing
    // column: no rows are held, the caller fills the table.
    const db::Statement all{QStringLiteral("SELECT * FROM mix"), {}, {}};
    EXPECT_FALSE(whole.heldRows(all, {copy("ID"), writtenAs(copy("Rflt", "R"), QStringLiteral("? + 1"))}));
    EXPECT_FALSE(whole.heldRows(all, {copy("ID"), fixedText("Tstr", "x")}));
    EXPECT_FALSE(whole.heldRows(all, {copy("ID"), copy("Tstr", "Missing")}));
    // A select that cannot run, here from a table that does not exist, gives an empty optional too
    // and no exception.
    EXPECT_FALSE(whole.heldRows({QStringLiteral("SELECT * FROM nowhere"), {}, {}}, {copy("ID")}));
}

// Rows held for one select, table and rules are read by their own steps,
// whatever was held before: another column order, schema, column type,
// rule or function gives its own values.
TEST_F(WorkTableEngine, RowsHeldForAnotherSelectTableOrRulesAreTheirOwn)
{
    // A has no declared type and keeps the integer 1, while B is text. Whether 1 comes out as a
    // number or as a text is then up to the target column.
    conn().exec(QStringLiteral("CREATE TEMP TABLE two (A, B TEXT); INSERT INTO two VALUES (1, 'x');"));
    const QList<WorkColumn> texts{wcString("P", 5), wcString("Q", 5)};
    const QList<WorkColumn> number{wcInteger("P"), wcString("Q", 5)};
    // The SQL expression is B whichever function is passed, so the two rules made from this differ
    // in nothing but the function. Steps kept from one and used for the other, or the SQL used in
    // place of the function, would give x instead of X or xx.
    const auto function = [](const char* name, QString (*f)(const QString&)) {
        return computedSql(computed(QString::fromLatin1(name),
                                    [f](const SourceRow& r) -> std::optional<QString> { return f(r.text("B")); }),
                           QStringLiteral("B"));
    };
    const FillRule upper = function("Q", [](const QString& b) { return b.toUpper(); });
    const FillRule twice = function("Q", [](const QString& b) { return b + b; });
    const QList<FillRule> byName{copy("P", "A"), copy("Q", "B")};
    // The cases run in this order on one connection, and each differs from an earlier one in a
    // single respect. The last uses the same select text as the one before it but first makes the
    // table again with its columns the other way round: columns remembered by position would put y
    // into P.
    struct Case {
        const char* what;
        const char* before; // run first
        // A reference, so the column lists above have to outlive the cases.
        const QList<WorkColumn>& columns;
        const char* select;
        QList<FillRule> rules;
        QVariantList expected;
    } cases[] = {
        {"as written", "", texts, "SELECT A, B FROM two", byName, {"1", "x"}},
        {"the same again", "", texts, "SELECT A, B FROM two", byName, {"1", "x"}},
        {"columns swapped", "", texts, "SELECT B AS A, A AS B FROM two", byName, {"x", "1"}},
        {"rules swapped", "", texts, "SELECT A, B FROM two", {copy("P", "B"), copy("Q", "A")}, {"x", "1"}},
        {"another type", "", number, "SELECT A, B FROM two", byName, {qint64(1), "x"}},
        {"a function", "", texts, "SELECT A, B FROM two", {copy("P", "A"), upper}, {"1", "X"}},
        {"another function", "", texts, "SELECT A, B FROM two", {copy("P", "A"), twice}, {"1", "xx"}},
        {"every column", "", texts, "SELECT * FROM two", byName, {"1", "x"}},
        {"the schema changed",
         "DROP TABLE two; CREATE TEMP TABLE two (B TEXT, A); INSERT INTO two VALUES ('y', 2);",
         texts, "SELECT * FROM two", byName, {"2", "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.before)
            conn().exec(QString::fromLatin1(c.before));
        // create() is not called: the rows are worked out from the column list, the select and the
        // rules, without a table in the database.
        const WorkTable t(conn(), QStringLiteral("#TempHeld"), c.columns);
        const std::optional<QVector<QVector<QVariant>>> held =
            t.heldRows({QString::fromLatin1(c.select), {}, {}}, c.rules);
        ASSERT_TRUE(held.has_value());
        ASSERT_EQ(held->size(), 1);
        const QVector<QVariant>& row = held->front();
        ASSERT_EQ(row.size(), c.expected.size());
        for (int i = 0; i < row.size(); ++i) {
            EXPECT_EQ(row[i], c.expected[i]) << i;
            // Needed beside the value check: an int 1 and a 64-bit 1 compare equal as variants,
            // but a caller that looks at the type would see a difference.
            EXPECT_EQ(row[i].typeId(), c.expected[i].typeId()) << i;
        }
    }
    // A rule the steps refuse stays refused, and does not spoil the next.
    const WorkTable t(conn(), QStringLiteral("#TempHeld"), texts);
    // Both rule lists are refused for their own reason, the first for a fixed text and the second
    // for a source column C that the select does not give.
    EXPECT_FALSE(t.heldRows({QStringLiteral("SELECT A, B FROM two"), {}, {}}, {copy("P", "A"), fixedText("Q", "z")}));
    EXPECT_FALSE(t.heldRows({QStringLiteral("SELECT A, B FROM two"), {}, {}}, {copy("P", "A"), copy("Q", "C")}));
    EXPECT_TRUE(t.heldRows({QStringLiteral("SELECT A, B FROM two"), {}, {}}, byName));
}

// A value the statement cannot convert: the fill goes row by row and fails
// as fill fails, the rows before the failure kept.
TEST_F(WorkTableEngine, FillFromASelectFailsAsTheRowByRowFill)
{
    auto t = table();
    conn().exec(QStringLiteral("UPDATE src SET T = '1' WHERE ID = 1; UPDATE src SET T = 'x' WHERE ID = 2"));
    EXPECT_THROW(t->fillFrom({QStringLiteral("SELECT * FROM src ORDER BY ID"), {}, {}}, {copy("ID"), copy("Empty", "T")}),
                 platform::ConvertError);
    // A count of 1 also shows that the attempt with one statement left no rows of its own beside
    // those of the row-by-row fill.
    EXPECT_EQ(t->rowCount(), 1);
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(WorkTableEngine, MissingSourceColumnFailsBeforeAnyRow)
{
    auto t = table();
    db::Query src(conn(), QStringLiteral("SELECT ID FROM src"));
    // Written with try and catch so that the message can be read. FAIL records the failure and
    // returns from the test; it does not throw, so the handler below does not catch it.
    try {
        t->fill(src, {copy("ID"), copy("Text", "Nazov")});
        FAIL() << "no failure";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Field 'Nazov' not found"))) << e.message().toStdString();
    }
    // ID could have been copied, but the missing Nazov stops the fill before the first row is
    // written, so no row is left half filled.
    EXPECT_EQ(t->rowCount(), 0);
}

TEST_F(WorkTableEngine, AppendRowFromTextsAndEmptyRow)
{
    auto t = table();
    // The values arrive as texts and are converted by the type of their column: "5" to an integer,
    // "01.02.2024" to 2024-02-01, "True" to 1 and "1.25" to a number.
    t->appendRow({{"ID", "5"}, {"Datum", "01.02.2024"}, {"Flag", "True"}, {"Suma", "1.25"}, {"Text", "abc"}});
    t->appendRow({{"ID", "6"}, {"Suma", ""}, {"Text", ""}, {"Datum", ""}}); // an empty row with its key
    const QList<QVariantMap> r = rows(*t);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].value("Datum"), QVariant("2024-02-01"));
    EXPECT_EQ(r[0].value("Flag"), QVariant(1LL));
    EXPECT_EQ(r[0].value("Suma"), QVariant(1.25));
    // An empty text becomes null in the float and date columns but stays an empty text in the text
    // column, as in a fill.
    EXPECT_EQ(r[1].value("ID"), QVariant(6LL));
    EXPECT_TRUE(r[1].value("Suma").isNull());
    EXPECT_TRUE(r[1].value("Datum").isNull());
    EXPECT_EQ(r[1].value("Text"), QVariant(""));
    EXPECT_TRUE(t->containsKey(6));
    EXPECT_FALSE(t->containsKey(7));
}

TEST(WorkTableConversions, ValueFromText)
{
    struct Case { const char* text; TFieldType type; QVariant expected; };
    // Spaces around an integer are ignored, logicals are accepted as words in either case, as the
    // letter T or as 0, and dates in both the dotted and the ISO form. Empty input gives null for
    // each type but text.
    const Case cases[] = {
        {"", ftInteger, QVariant()},        {" 17 ", ftInteger, 17LL},       {"", ftString, ""},
        {"1.5", ftFloat, 1.5},              {"-3", ftFloat, -3.0},           {"", ftFloat, QVariant()},
        {"True", ftBoolean, 1LL},           {"false", ftBoolean, 0LL},       {"T", ftBoolean, 1LL},
        {"0", ftBoolean, 0LL},              {"", ftBoolean, QVariant()},     {"05.03.2024", ftDate, "2024-03-05"},
        {"2024-03-05", ftDate, "2024-03-05"}, {"", ftDate, QVariant()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(worktable::valueFromText(QString::fromUtf8(c.text), c.type), c.expected) << c.text;

    // Nothing is rounded or guessed: 20.5 is no integer, a comma is no decimal point and 31
    // February is no date. 3000000000 is refused because it exceeds 2147483647, the largest signed
    // 32-bit integer, although stored integers are wider.
    const std::pair<const char*, TFieldType> bad[] = {
        {"20.5", ftInteger}, {"abc", ftInteger}, {"1,5", ftFloat}, {"yes", ftBoolean}, {"31.02.2024", ftDate},
        {"3000000000", ftInteger}};
    for (const auto& [text, type] : bad)
        EXPECT_THROW(worktable::valueFromText(QString::fromLatin1(text), type), platform::ConvertError) << text;
}

TEST(WorkTableConversions, NumbersDatesAndFormats)
{
    // The sum 0.1 + 0.2 is 0.30000000000000004 in binary floating point and must read as 0.3. The
    // tiny 1e-7 is written out with all its zeros instead of an exponent.
    const std::pair<double, const char*> numbers[] = {
        {12.5, "12.5"}, {1234.0, "1234"}, {-0.01, "-0.01"}, {0.1 + 0.2, "0.3"}, {0.0, "0"}, {1e-7, "0.0000001"},
        {123456789012.34, "123456789012.34"}};
    for (const auto& [v, text] : numbers)
        EXPECT_EQ(worktable::numberText(v), QString::fromLatin1(text)) << text;

    // Amounts, products, quotients and extremes read as the value rounded to
    // 15 significant digits, trailing zeros dropped, never with an exponent.
    const auto rounded15 = [](double v) {
        // With 15 significant digits this form already drops trailing zeros, so it can serve as it
        // stands unless Qt chose an exponent. Zero comes back here as "0" and never reaches the
        // logarithm below.
        QString s = QString::number(v, 'g', 15);
        if (!s.contains(QLatin1Char('e')))
            return s;
        // Works out how many decimals make 15 significant digits. For 1e-5 the logarithm is -5, so
        // 14 + 5 = 19 decimals are printed and the zeros then cut off, leaving 0.00001. For 1e15
        // the result would be -1, which the clamp raises to 0.
        s = QString::number(v, 'f', std::clamp(14 - int(std::floor(std::log10(std::fabs(v)))), 0, 330));
        // The test for a decimal point ends the loop once the point itself is removed; without it
        // the zeros of a whole number such as 1000000000000000 would be cut off too.
        while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
            s.chop(1);
        return s;
    };
    // The seed fixes the generator's sequence, but how the distributions map it to a range is left
    // to the standard library. The checks do not depend on particular numbers, as each value is
    // compared with a reference computed from it.
    std::mt19937_64 random(7);
    std::uniform_int_distribution<qint64> cents(-100000000, 100000000);
    std::uniform_int_distribution<int> small(1, 999);
    // Seven values in each of 20000 rounds make 140000 comparisons. They are asserted, so the
    // first difference ends the test instead of filling the log.
    for (int i = 0; i < 20000; ++i) {
        const double amount = double(cents(random)) / 100.0;
        for (const double v : {amount, amount * small(random) / 7.0, amount / 3.0, amount * 1.2, 0.1 * small(random),
                               amount * 1e-9, amount * 1e12})
            ASSERT_EQ(worktable::numberText(v), rounded15(v)) << v;
    }
    // The values lie on both sides of the points where the 15-digit form changes to an exponent,
    // below 1e-4 and from 1e15 on, so each branch of the reference is met at its border.
    for (const double v : {1e-4, 9.99999999999999e-5, 1e15, 999999999999999.0, 123456789012345.6, 1e300, -5e-324})
        EXPECT_EQ(worktable::numberText(v), rounded15(v)) << v;

    EXPECT_EQ(worktable::dateIntFromText("05.03.2024"), QVariant(20240305LL));
    EXPECT_TRUE(worktable::dateIntFromText("").isNull());

    // The format sets the number of decimals: 1234.5 gets a zero added and 0.12345 is rounded to
    // four places. A small negative amount that rounds to zero loses its sign, and an empty format
    // gives the plain number text.
    EXPECT_EQ(worktable::formatFloat(1234.5, "#0.00"), "1234.50");
    EXPECT_EQ(worktable::formatFloat(0.12345, "#0.0000"), "0.1235");
    EXPECT_EQ(worktable::formatFloat(-0.001, "#0.00"), "0.00");
    EXPECT_EQ(worktable::formatFloat(2.5, ""), "2.5");
    // Two decimals: Qt's rounding of the value, no sign on a zero, whole cents or not.
    const auto twoDecimals = [](double v) {
        // Qt keeps the minus sign of a negative value that rounds to zero, so -0.001 prints as
        // -0.00. The formatted amount is to have no sign there, hence the replacement.
        const QString t = QString::number(v, 'f', 2);
        return t == QLatin1String("-0.00") ? QStringLiteral("0.00") : t;
    };
    for (int i = 0; i < 20000; ++i) {
        const double amount = double(cents(random)) / 100.0;
        // The last value lies at a half cent, where the nearest binary number may be slightly
        // above or below and decides which way the rounding goes. The factor 1e8 takes the amounts
        // up to 1e14.
        for (const double v : {amount, -amount, amount / 3.0, amount * 1e8, amount + 0.005})
            ASSERT_EQ(worktable::formatFloat(v, "#0.00"), twoDecimals(v)) << v;
    }
    for (const double v : {0.0, -0.0, 0.01, -0.01, 0.005, 99999999999.99, 1e13, -1e13, 1e20})
        EXPECT_EQ(worktable::formatFloat(v, "#0.00"), twoDecimals(v)) << v;
}

// A bulk save takes a work table's stored values as it would take their
// texts: the same value of the same type, none where the text is empty, the
// same refusal; for every kind of stored value and amounts of every size.
TEST_F(WorkTableEngine, StoredValuesAreTakenAsTheirTextsAre)
{
    // The column has no declared type, so SQLite converts nothing on insert and the table can hold
    // integers, reals, texts and a blob side by side.
    conn().exec(QStringLiteral("CREATE TEMP TABLE vals (v)"));
    // Includes texts that look like numbers or logicals, an integer beyond 32 bits, reals around
    // the limits of the plain notation and a blob with a zero byte in the middle. The loop below
    // adds 3000 * 4 amounts.
    QVariantList stored = {QVariant(), QString(), QStringLiteral(" "), QStringLiteral("abc"),
                           QStringLiteral("Žltý kôň"), QStringLiteral("True"), QStringLiteral("f"),
                           QStringLiteral("12.50"), QStringLiteral("1,5"), 0LL, 7LL, -5LL, 4000000000LL,
                           0.0, -0.0, 12.5, 1234.0, -0.1, 0.1 + 0.2, 1e-5, 1e-4, 9.99999999999999e-5,
                           999999999999999.0, 1e15, 123456789012345.6, 1e300, -5e-324,
                           QByteArray("\x41\x00\x42", 3)};
    std::mt19937_64 random(11);
    std::uniform_int_distribution<qint64> cents(-100000000, 100000000);
    for (int i = 0; i < 3000; ++i) {
        const double amount = double(cents(random)) / 100.0;
        stored << amount << amount * 1.2 << amount / 3.0 << amount * 1e-7;
    }
    for (const QVariant& v : stored)
        conn().execute({QStringLiteral("INSERT INTO vals VALUES (?)"), {v}, {}});

    db::Query q(conn(), QStringLiteral("SELECT v FROM vals ORDER BY rowid"));
    // Bound to the query, not to a row: it is made once before the first step and afterwards reads
    // whatever row the query stands on.
    const SourceRow r(q);
    int row = 0;
    while (q.next()) {
        ++row;
        for (const sqlcmd::Kind kind : {sqlcmd::Kind::Text, sqlcmd::Kind::Number, sqlcmd::Kind::Logical}) {
            // A logical has to be read as True or False before it is converted, so its source kind
            // follows the target kind; the other two read the plain value.
            const SourceKind source = kind == sqlcmd::Kind::Logical ? SourceKind::Logical : SourceKind::Value;
            std::optional<QVariant> expected;
            bool refused = false;
            // Going through the text gives one of three outcomes: a value, no value or an
            // exception. The direct way has to end in the same one, so the exception is remembered
            // here instead of failing the test.
            try {
                expected = sqlcmd::colValue(r.text(QStringLiteral("v"), source), kind);
            } catch (const std::exception&) {
                refused = true;
            }
            const QString where = QStringLiteral("row %1 (%2), kind %3").arg(row).arg(r.text(QStringLiteral("v"))).arg(int(kind));
            if (refused) {
                EXPECT_ANY_THROW(r.value(QStringLiteral("v"), kind)) << where.toStdString();
                // After a refusal there is no expected value to compare with, so the next kind is
                // tried.
                continue;
            }
            const std::optional<QVariant> got = r.value(QStringLiteral("v"), kind);
            ASSERT_EQ(got.has_value(), expected.has_value()) << where.toStdString();
            if (!expected)
                continue;
            EXPECT_EQ(got->typeId(), expected->typeId()) << where.toStdString();
            EXPECT_EQ(*got, *expected) << where.toStdString();
            if (expected->typeId() == QMetaType::Double)
                EXPECT_EQ(got->toDouble(), expected->toDouble()) << where.toStdString(); // exactly
        }
    }
    // Makes sure that the loop really saw each stored value; a query without rows would otherwise
    // pass without a single comparison.
    EXPECT_EQ(row, stored.size());
}

TEST(WorkTableNames, StampedNamesWithinOneSecondDiffer)
{
    // A set keeps equal names once, so a size of 50 means that no name was given twice.
    QSet<QString> names;
    for (int i = 0; i < 50; ++i)
        names.insert(worktable::stampedName(QStringLiteral("#TempRozpisPoh")));
    EXPECT_EQ(names.size(), 50);
    for (const QString& n : names)
        EXPECT_TRUE(n.startsWith(QStringLiteral("#TempRozpisPoh"))) << n.toStdString();
}

TEST_F(WorkTableEngine, IndexFileTags)
{
    auto t = table();
    // A tag is known by the index file and its own name together. The third call repeats such a
    // pair with other columns and so replaces the first index, which leaves two tags in the file.
    t->addIndex("jan_adsqUctDenn.adi", "Suma", {"Suma"});
    t->addIndex("jan_adsqUctDenn.adi", "Datum", {"DatumInt", "ID"});
    t->addIndex("jan_adsqUctDenn.adi", "Suma", {"Suma", "ID"}); // replaced, not doubled
    EXPECT_EQ(t->indexTags("jan_adsqUctDenn.adi"), QStringList({"Datum", "Suma"}));
    t->deleteIndexFile("jan_adsqUctDenn.adi");
    EXPECT_TRUE(t->indexTags("jan_adsqUctDenn.adi").isEmpty());
    t->deleteIndexFile("jan_adsqUctDenn.adi"); // nothing left: no failure
    // An index on a column that the table does not have is an error, unlike deleting an index file
    // that is already gone.
    EXPECT_THROW(t->addIndex("x", "y", {"NoSuchColumn"}), db::Error);
}

TEST_F(WorkTableEngine, TableLivesWithItsOwner)
{
    auto owner = std::make_unique<QObject>();
    // The table object belongs to its QObject parent, so it is not deleted here. Resetting the
    // owner destroys it, and t must not be used after that; the check then asks the connection
    // instead.
    auto* t = new WorkTable(conn(), "#TempOwned", {wcInteger("ID")}, owner.get());
    t->create();
    EXPECT_TRUE(t->exists());
    EXPECT_THROW(WorkTable(conn(), "#TempOwned", {wcInteger("ID")}).create(), db::Error); // no silent reuse
    owner.reset();
    EXPECT_FALSE(conn().tables("temp").contains("#TempOwned"));

    // An object whose table was dropped and made again by another leaves that one alone.
    auto first = std::make_unique<WorkTable>(conn(), "#TempAgain", QList<WorkColumn>{wcInteger("ID")});
    first->create();
    conn().exec(QStringLiteral("DROP TABLE temp.\"#TempAgain\""));
    auto second = std::make_unique<WorkTable>(conn(), "#TempAgain", QList<WorkColumn>{wcInteger("ID")});
    second->create();
    // Destroying the first object must not drop the table by its name alone, because that name now
    // stands for the table the second object made.
    first.reset();
    EXPECT_TRUE(second->exists());
}

// A work table kept by a static object made before the first table of the
// process is freed at exit after every static the work tables made later;
// its process must still end cleanly. The child process starts afresh
// ("threadsafe"), so nothing of this process has made a table before.
TEST(WorkTableExit, StaticHolderIsFreedCleanlyAtExit)
{
    // In this style GoogleTest starts the test program again for the child instead of only
    // forking, which the test needs for a process that has not made a table yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the destructors of static objects, the holder's among them, so a crash during
    // that clean-up would end the process with something other than 0. Code 2 means that the table
    // was not there in the first place.
    EXPECT_EXIT(
        {
            struct Holder {
                // Members are destroyed in reverse order: the table first, while its connection is
                // still open, then the connection, and last the folder that holds the database
                // file. Reordering them would break this.
                QTemporaryDir dir;
                db::Connection conn;
                std::unique_ptr<WorkTable> table;
            };
            static Holder holder; // made before the table registers itself
            holder.conn.open(holder.dir.filePath(QStringLiteral("exit.add")), db::OpenMode::Create);
            holder.table = std::make_unique<WorkTable>(holder.conn, QStringLiteral("#TempStatic"),
                                                       QList<WorkColumn>{wcInteger("ID")});
            holder.table->create();
            std::exit(holder.table->exists() ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---- The three ways of failure ---------------------------------------------------

TEST_F(WorkTableEngine, ErrorBoxShowsLocationClassAndMessageWithCodeQuestionMarks)
{
    ui::ScriptedMessages scripted;
    // Holds the name for the whole test, so that the guarded create below fails on a table that
    // already exists.
    auto keep = table(QStringLiteral("#TempBusy"));
    QObject owner;
    // The failure is shown in a message and not thrown, so the caller gets its object either way.
    // The object belongs to owner, which deletes it when the test ends.
    WorkTable* t = worktable::createGuarded(conn(), &owner, "#TempBusy", {wcInteger("ID")},
                                            "CControlTempTable.CreateAdsTableX>> ");
    ASSERT_NE(t, nullptr); // returned after the failure too
    EXPECT_EQ(t->parent(), &owner);
    const QList<ui::ShownMessage> shown = scripted.shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, "ErrorBox");
    // The text is put together from the location as passed in, the class of the exception and its
    // message.
    EXPECT_TRUE(shown[0].text.startsWith("CControlTempTable.CreateAdsTableX>> EDatabaseError - Error "))
        << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.endsWith("???")) << shown[0].text.toStdString();
    // "???" is an unexpected failure: it is logged in the program folder.
    EXPECT_TRUE(QString::fromUtf8(year.folder().readFile("ErrorLogFile.log")).contains("CreateAdsTableX"));
}

TEST(WorkTableFailures, FixedTextAndTrailAndPassThrough)
{
    const db::Error cause(1, QStringLiteral("no such table: tbX"));
    try {
        // Here the location is the whole message; neither the code nor the text of the cause gets
        // into the new exception. Its class changes too, from EDatabaseError to the plain
        // Exception.
        worktable::guarded(worktable::Failure::FixedText, "CControlTempTable.setAdsTableX ", [&] { throw cause; });
        FAIL();
    } catch (const platform::PlainException& e) {
        EXPECT_EQ(e.message(), "CControlTempTable.setAdsTableX ");
        EXPECT_EQ(e.className(), "Exception");
    }
    try {
        // Here the cause is kept: code 1 padded to four digits, the message and the class name,
        // with the location added at the end. Nested calls can lengthen such a text step by step,
        // since each one only appends.
        worktable::guarded(worktable::Failure::Trail, " >>CControlTempTable.getX", [&] { throw cause; });
        FAIL();
    } catch (const platform::PlainException& e) {
        EXPECT_EQ(e.message(), "Error 0001: no such table: tbX - EDatabaseError >>CControlTempTable.getX");
    }
    // Not the platform's exception: passes through unchanged.
    EXPECT_THROW(worktable::guarded(worktable::Failure::ErrorBox, "L", [] { throw std::runtime_error("x"); }),
                 std::runtime_error);
}

} // namespace
