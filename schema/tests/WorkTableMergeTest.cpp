/*
 * Exercises worktable::mergeRows, which takes the rows of a query into a temporary work table and
 * matches them by ID. SetUp builds the source table src and the work table for each test; a test
 * opens a db::Query on src, merges it, and reads the outcome back as text through content(). The
 * expectations cover in-place updates, appended rows, a source that was already stepped, a failing
 * row and rules given by the caller.
 */
#include "SQLCommandBase.h"
#include "WorkTableMerge.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "PlatformErrors.h"
#include "YearDbFixture.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A work table of three rows and a source that changes one, adds two and
// leaves one alone.
class WorkTableMerge : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ID 3 is absent here, so the work table's row 3 shows what happens to rows the source
        // does not mention. ID 4 has a null flag, and the doubled quote in row 5 stores a single
        // apostrophe.
        conn().exec(QStringLiteral(
            "CREATE TEMP TABLE src (ID INTEGER, Kod TEXT, Nazov TEXT, Platny LOGICAL);"
            "INSERT INTO src VALUES (1, 'A', 'Prvé', 1);"
            "INSERT INTO src VALUES (2, 'B', 'Druhé – zmenené', 0);"
            "INSERT INTO src VALUES (4, 'D', 'Štvrté', NULL);"
            "INSERT INTO src VALUES (5, 'E', 'L''Oréal', 1);"));
        table = std::make_unique<WorkTable>(
            conn(), QStringLiteral("#TempMerge"),
            QList<WorkColumn>{wcInteger("ID"), wcString("Kod", 3), wcString("Nazov", 200), wcBoolean("Platny")});
        table->create();
        // Row 1 equals its source row, while row 2 differs in Nazov and Platny. The table name
        // needs its double quotes because of the leading #.
        conn().exec(QStringLiteral("INSERT INTO temp.\"#TempMerge\" VALUES (1, 'A', 'Prvé', 1),"
                                   " (2, 'B', 'Druhé', 1), (3, 'C', 'Tretie', 0)"));
    }

    db::Connection& conn() { return year.conn(); }

    // "ID Kod Nazov Platny" of every row, in the order the rows were added.
    QStringList content()
    {
        QStringList out;
        // Rowid order puts appended rows last, which the tests using content().last() depend on. A
        // null flag is spelled out as "null", since its toString() would be empty.
        for (const QVariantMap& r : year.rows(QStringLiteral("SELECT * FROM temp.\"#TempMerge\" ORDER BY rowid")))
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(r["ID"].toString(), r["Kod"].toString(), r["Nazov"].toString(),
                            r["Platny"].isNull() ? QStringLiteral("null") : r["Platny"].toString());
        return out;
    }

    qint64 rowidOf(int id)
    {
        return year.value(QStringLiteral("SELECT rowid FROM temp.\"#TempMerge\" WHERE ID = ?"), {id}).toLongLong();
    }

    testsupport::YearDb year;
    std::unique_ptr<WorkTable> table;
};

TEST_F(WorkTableMerge, UpdatesKnownRowsInPlaceAndAppendsEachNewRowOnce)
{
    // Taken before the merge: a row deleted and inserted again would not keep its place ahead of
    // row 3.
    const qint64 rowidOf2 = rowidOf(2);
    db::Query source(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));

    const worktable::MergeResult result = worktable::mergeRows(*table, source);

    // Matched rows count as updated even when nothing differs: IDs 1 and 2 give 2, although row 1
    // is identical in both tables.
    EXPECT_EQ(result.updated, 2);
    EXPECT_EQ(result.appended, 2);
    EXPECT_EQ(result.appendedKeys, (QVariantList{4, 5}));
    EXPECT_EQ(result.rows(), 4);
    EXPECT_EQ(content(), (QStringList{"1 A Prvé 1", "2 B Druhé – zmenené 0", "3 C Tretie 0", "4 D Štvrté null",
                                      "5 E L'Oréal 1"}));
    EXPECT_EQ(rowidOf(2), rowidOf2);
}

// The list forms hand over a query they may have stepped already: the merge
// still reads it from its first row, and a second merge adds nothing.
TEST_F(WorkTableMerge, ReadsTheSourceFromItsFirstRowAndNeverDuplicates)
{
    db::Query source(conn(), QStringLiteral("SELECT * FROM src ORDER BY ID"));
    ASSERT_TRUE(source.next());
    ASSERT_TRUE(source.next());

    worktable::mergeRows(*table, source);
    const worktable::MergeResult again = worktable::mergeRows(*table, source);

    // The first merge appended 4 and 5, so now all four source IDs find a row. The table holds 3 +
    // 2 = 5 rows.
    EXPECT_EQ(again.updated, 4);
    EXPECT_EQ(again.appended, 0);
    EXPECT_EQ(year.value(QStringLiteral("SELECT count(*) FROM temp.\"#TempMerge\"")).toInt(), 5);
}

TEST_F(WorkTableMerge, AnEmptySourceChangesNothing)
{
    const QStringList before = content();
    db::Query source(conn(), QStringLiteral("SELECT * FROM src WHERE ID > 100"));

    EXPECT_EQ(worktable::mergeRows(*table, source).rows(), 0);
    EXPECT_EQ(content(), before);
}

// A row that cannot be taken over undoes the rows merged before it.
TEST_F(WorkTableMerge, AFailureLeavesTheTableAsItWas)
{
    // SQLite keeps 'x9' as text even in an INTEGER column, so the insert succeeds and the
    // conversion fails in the merge. Reading by rowid puts this row last, after four good rows
    // whose changes must be undone.
    conn().exec(QStringLiteral("INSERT INTO src VALUES ('x9', 'X', 'Zlé ID', 1)"));
    const QStringList before = content();
    db::Query source(conn(), QStringLiteral("SELECT * FROM src ORDER BY rowid"));

    EXPECT_THROW(worktable::mergeRows(*table, source), platform::ConvertError);
    EXPECT_EQ(content(), before);
}

TEST_F(WorkTableMerge, RulesOfTheCallerNameTheSourceColumns)
{
    db::Query source(conn(), QStringLiteral("SELECT ID, Kod AS K, 'z ' || Nazov AS N FROM src WHERE ID = 5"));

    // A rule names the target column first and then the source column; copy("ID") uses one name
    // for both. The source has no Platny, so a fixed "False" supplies it and is stored as 0.
    const worktable::MergeResult result = worktable::mergeRows(
        *table, source, {copy("ID"), copy("Kod", "K"), copy("Nazov", "N"), fixedText("Platny", "False")});

    EXPECT_EQ(result.appended, 1);
    EXPECT_EQ(content().last(), QStringLiteral("5 E z L'Oréal 0"));
}

TEST_F(WorkTableMerge, OpenSourceBindsTheStatementsValues)
{
    // The 4 in the statement's value list fills the placeholder, so a single source row reaches
    // the merge.
    db::Query source = sqlcmd::openQuery(conn(), {QStringLiteral("SELECT * FROM src WHERE ID = ?"), {4}, {}});
    EXPECT_EQ(worktable::mergeRows(*table, source).appended, 1);
    EXPECT_EQ(content().last(), QStringLiteral("4 D Štvrté null"));
}

} // namespace
