/*
 * Checks the data sets a report reads its rows from: rows held in memory, a query, a pair of group
 * and row statements, and a query run per key. The data set tests drain a set with readAll,
 * compare the whole row list, then rewind, clone or select again to see that it can be read anew.
 * Two tests go on to lay out a report over a query, so that its rows and its errors are seen
 * coming through the layout. The database lives in memory and is built again for each fixture
 * test, so a test may change its tables freely.
 */
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "Report.h"
#include "ReportData.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using report::DataSet;
using report::QueryDataSet;
using report::TableDataSet;

namespace {

// Reads from wherever the cursor stands and leaves the set at its end, so a second call needs a
// rewind() first or it returns no rows.
QList<QVariantList> readAll(DataSet& data)
{
    QList<QVariantList> rows;
    while (data.next()) {
        QVariantList row;
        for (int i = 0; i < data.fieldNames().size(); ++i)
            row.append(data.value(i));
        rows.append(row);
    }
    return rows;
}

class QueryDataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection.exec("CREATE TABLE tbDoklady(ID INTEGER, Cislo TEXT, Suma REAL, Poznamka TEXT)");
        // Values are bound, not spliced into the SQL, which is what lets the quote in O'Brien
        // through. Row 2 has a null note, which must come back as an empty QVariant.
        for (const QVariantList& row : QList<QVariantList>{{1, "F1", 12.5, "O'Brien"},
                                                           {2, "F2", 0.1, QVariant()},
                                                           {3, "F3", 7.0, "tretí"}})
            connection.execute(db::Statement{"INSERT INTO tbDoklady VALUES (?, ?, ?, ?)", row, {}});
    }

    db::Query documentsFrom(int firstId) const
    {
        db::Query query(connection, "SELECT ID, Cislo AS CisloDokladu, Suma, Poznamka FROM tbDoklady "
                                    "WHERE ID >= ? ORDER BY ID");
        // Positions count from 0 here, while SQLite numbers its own parameters from 1.
        query.bind(0, firstId);
        return query;
    }

    db::Connection connection{QStringLiteral(":memory:"), db::OpenMode::Create};
};

} // namespace

TEST(TableDataSetTest, CursorStartsBeforeTheFirstRowAndRewinds)
{
    TableDataSet data({"ID", "Nazov", "id"}, {{1, "prvý"}, {2, "druhý", 9}});
    EXPECT_EQ(data.value(0), QVariant()) << "no row is current before next()";
    EXPECT_EQ(data.fieldIndex("NAZOV"), 1);
    EXPECT_EQ(data.fieldIndex("Id"), 0) << "the first of equal names wins";
    EXPECT_EQ(data.fieldIndex("Suma"), -1);

    const QList<QVariantList> expected{{1, "prvý", QVariant()}, {2, "druhý", 9}};
    EXPECT_EQ(readAll(data), expected) << "a short row reads as empty values";
    EXPECT_FALSE(data.next());
    data.rewind();
    data.addRow({3, "tretí", 0});
    EXPECT_EQ(readAll(data).size(), 3);
}

TEST_F(QueryDataSetTest, ReadsTheBoundQueryAndRunsItAgainOnRewind)
{
    QueryDataSet data(documentsFrom(2));
    EXPECT_EQ(data.fieldNames(), QStringList({"ID", "CisloDokladu", "Suma", "Poznamka"}));
    EXPECT_EQ(data.fieldIndex("cislodokladu"), 1);

    const QList<QVariantList> expected{{qlonglong(2), "F2", 0.1, QVariant()}, {qlonglong(3), "F3", 7.0, "tretí"}};
    EXPECT_EQ(readAll(data), expected);
    EXPECT_FALSE(data.next()) << "stays at its end";

    // A row written meanwhile shows after the rewind: the query runs again.
    connection.execute(db::Statement{"INSERT INTO tbDoklady VALUES (?, ?, ?, ?)", {4, "F4", 1.0, "x"}, {}});
    data.rewind();
    // F2, F3 and the new F4: the bound 2 outlives the rewind, so F1 stays out.
    EXPECT_EQ(readAll(data).size(), 3);
}

TEST_F(QueryDataSetTest, FeedsAReportAsItsMasterSet)
{
    report::Report report;
    report.loadFromText(R"(<report name="Doklady">
  <band type="masterData" dataset="frxDBDataset1" height="5">
    <text x="0" y="0" w="100" h="5" format="n2">[frxDBDataset1.CisloDokladu] [frxDBDataset1.Suma]</text>
  </band>
  <band type="summary" height="5">
    <text x="0" y="0" w="100" h="5" format="n2">[SUM(frxDBDataset1.Suma)]</text>
  </band>
</report>)");
    report.setDataSet("frxDBDataset1", std::make_unique<QueryDataSet>(documentsFrom(1)));
    auto document = report.layout();
    document->layoutAll();
    QStringList texts;
    for (const report::PageItem& item : document->page(0).items)
        texts.append(document->itemText(item));
    // 12.5 + 0.1 + 7.0 gives the 19,60. The n2 format applies to each bracket, and F1 passes
    // through it unchanged because it is not a number.
    EXPECT_EQ(texts, QStringList({"F1 12,50", "F2 0,10", "F3 7,00", "19,60"}));

    // A second layout reads the set again from its start.
    auto again = report.layout();
    again->layoutAll();
    EXPECT_EQ(again->page(0).items.size(), 4);
}

TEST_F(QueryDataSetTest, AFailingQueryBecomesAReportErrorWithItsMessage)
{
    connection.exec("CREATE TABLE tbCisla(Hodnota TEXT)");
    connection.exec("INSERT INTO tbCisla VALUES ('1'), ('x')");
    // abs() of a text that is no number fails while the rows are read.
    db::Query query(connection, "SELECT CAST(Hodnota AS INTEGER) AS N, abs(Hodnota) + "
                                "iif(Hodnota = 'x', json('{'), 0) AS Zle FROM tbCisla");
    report::Report report;
    report.loadFromText(R"(<report>
  <band type="masterData" dataset="Data" height="5">
    <text x="0" y="0" w="100" h="5">[Data.N]</text>
  </band>
</report>)");
    report.setDataSet("Data", std::make_unique<QueryDataSet>(std::move(query)));
    auto document = report.layout();
    try {
        document->layoutAll();
        FAIL() << "the broken row must stop the layout";
    } catch (const report::ReportError& e) {
        EXPECT_TRUE(e.message().contains("malformed JSON")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("Error")) << "db::Error's text is kept";
    }
    // A page past the end would otherwise be answered with false; after a failure the error is
    // thrown again, so a caller cannot take a broken document for a short one.
    EXPECT_THROW(document->ensurePage(5), report::ReportError) << "a failed document stays failed";
}

TEST_F(QueryDataSetTest, GroupedSetReadsEachGroupsRowsInTheGroupsOrder)
{
    connection.exec("CREATE TABLE tbKnihy(Znak TEXT, Poradie INTEGER)");
    connection.exec("INSERT INTO tbKnihy VALUES ('F', 2), ('X', 1), (NULL, 3), ('F', 4), ('Z', 0)");
    // Gives group X one document; with ID >= 2 the documents left are X1 (ID 2) and F3 (ID 3).
    connection.exec("UPDATE tbDoklady SET Cislo = 'X1' WHERE ID = 2");
    // A setting of its own, so that the check after the read can tell whether it was put back.
    connection.setCacheSize(-4096);
    // The rows' own value first (?1), the group's after it (?2); Z has no
    // document, the null group matches with IS.
    const db::GroupedStatement grouped{
        {"SELECT Znak FROM tbKnihy GROUP BY Znak ORDER BY min(Poradie)", {}, {}},
        {"SELECT ID, Cislo AS CisloDokladu, ?2 AS Kniha FROM tbDoklady"
         " WHERE ID >= ?1 AND (substr(Cislo, 1, 1) IS ?2 OR (?2 IS NULL AND ID = 3)) ORDER BY ID DESC",
         {2}, {}}};
    // By min(Poradie) the groups come as Z (0), X (1), F (2), null (3). Z yields nothing and must
    // not end the read; X yields document 2, F document 3, and the null group document 3 again
    // through the second half of the condition.
    report::GroupedQueryDataSet data(connection, grouped);
    EXPECT_EQ(data.fieldNames(), QStringList({"ID", "CisloDokladu", "Kniha"}));
    EXPECT_EQ(data.value(0), QVariant()) << "no row is current before next()";

    const QList<QVariantList> expected{{qlonglong(2), "X1", "X"}, {qlonglong(3), "F3", "F"},
                                       {qlonglong(3), "F3", QVariant()}};
    EXPECT_EQ(readAll(data), expected);
    EXPECT_FALSE(data.next()) << "stays at its end";
    EXPECT_EQ(data.value(0), QVariant());
    EXPECT_EQ(connection.cacheSize(), -4096) << "the connection's page cache is given back";

    // Half read, then rewound; and a clone of its own from the start.
    data.rewind();
    ASSERT_TRUE(data.next());
    EXPECT_EQ(data.value(1), QVariant("X1"));
    data.rewind();
    EXPECT_EQ(readAll(data), expected);
    // The clone is taken while data stands at its end and must still start before the first row,
    // with a cursor of its own.
    std::unique_ptr<DataSet> other = data.clone();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(readAll(*other), expected);

    // Without groups there are no rows.
    connection.exec("DELETE FROM tbKnihy");
    // The group statement must run again here; groups remembered from the earlier read would still
    // give rows.
    data.rewind();
    EXPECT_FALSE(data.next());
}

// A group read a first batch at a time gives the rows of the whole read: a
// full batch is followed by the rest of its group, a short one ends it.
TEST_F(QueryDataSetTest, AGroupsFirstBatchIsFollowedByItsRest)
{
    connection.exec("CREATE TABLE tbRiadky(Skupina INTEGER, Poradie INTEGER)");
    // Groups of 0 (none), 1, 2, 3 and 5 rows, inserted out of their order.
    connection.exec("INSERT INTO tbRiadky VALUES (5, 4), (1, 1), (3, 3), (5, 2), (2, 2), (3, 1), (5, 5), (2, 1),"
                    " (5, 1), (3, 2), (5, 3)");
    // %1 takes either -1, which SQLite reads as no limit, or the batch size and offset as
    // parameters ?2 and ?3. The outer ORDER BY keeps the order of the rows within a group.
    const QString rows = "SELECT Skupina, Poradie FROM (SELECT * FROM tbRiadky WHERE Skupina = ?1"
                         " ORDER BY Poradie LIMIT %1) ORDER BY Poradie";
    // The UNION adds key 4, which has no rows, so an empty group stands between groups 3 and 5.
    const db::Statement groups{"SELECT DISTINCT Skupina FROM tbRiadky UNION SELECT 4 ORDER BY 1", {}, {}};
    report::GroupedQueryDataSet whole(connection, {groups, {rows.arg("-1"), {}, {}}});
    const QList<QVariantList> expected = readAll(whole);
    ASSERT_EQ(expected.size(), 11);
    // The sizes fall below, on and above the group sizes. With 3, group 3 fills its batch exactly
    // and the read for its rest finds nothing, while group 5 comes as 3 rows and then 2; with 6 no
    // batch is full.
    for (int batch : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(batch);
        report::GroupedQueryDataSet data(connection, {groups, {rows.arg("?2 OFFSET ?3"), {}, {}}, batch});
        EXPECT_EQ(readAll(data), expected);
        // The position counts rows across groups and batches: 1 + 2 + 3 + 5.
        EXPECT_EQ(data.position(), 11);
        data.rewind();
        EXPECT_EQ(readAll(data), expected) << "rewound";
        std::unique_ptr<DataSet> other = data.clone();
        EXPECT_EQ(readAll(*other), expected) << "cloned";
    }
}

TEST_F(QueryDataSetTest, AKeyedQueryGivesTheRowsOfEachSelectedKeyOnly)
{
    report::KeyedQueryDataSet data(connection,
                                   {"SELECT Cislo, Suma FROM tbDoklady WHERE Suma > ? AND ID = ?", {1.0}, {}},
                                   {"DokladID"});
    // The key's field name need not be a column of the query: DokladID is not among Cislo and
    // Suma.
    EXPECT_EQ(data.keyFields(), QStringList{"DokladID"});
    EXPECT_EQ(data.fieldNames(), QStringList({"Cislo", "Suma"}));
    EXPECT_FALSE(data.next()) << "no rows before a key is selected";
    struct Case {
        QVariant key;
        QList<QVariantList> rows;
    };
    // The key is bound after the statement's own values (Suma > 1 leaves F2 out).
    for (const Case& c : {Case{3, {{"F3", 7.0}}}, Case{2, {}}, Case{1, {{"F1", 12.5}}}, Case{9, {}}}) {
        // Selecting also starts the reading over, so no rewind is needed. Keys 2 and 9 give no
        // rows and must not leave those of the key before.
        data.select({c.key});
        EXPECT_EQ(readAll(data), c.rows) << c.key.toInt();
        data.rewind();
        EXPECT_EQ(readAll(data), c.rows) << "a rewind reads the same key again";
    }
}
