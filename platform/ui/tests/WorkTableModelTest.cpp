/*
 * Exercises the grid model over a temporary work table, from plain reading to ticking, searching
 * and editing rows. Each fixture fills a fresh database and the next fixture derives from it,
 * adding a table, so a model and the test's own SQL work on the same connection and can be
 * compared row by row. The expected results are either written out by hand or taken from a second
 * source: SQL with the same ORDER BY, a model over an index, or the table read directly. A
 * callback that counts requests for an index shows whether the rows were sorted in memory or left
 * to SQL.
 */
#include "WorkTableModel.h"

#include "DbCollation.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "GridRoles.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>
#include <QFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <sqlite3.h>

namespace {

// Gives each test its own database file and a five-row temp table. SQLite shows a temp table to
// the connection that made it and to no other, so the models under test have to be built on conn.
// The names start with c, č, ch, D and h so that Slovak order differs from byte order, and Suma,
// Datum and Flag each hold nulls.
class WorkTableModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        conn.open(dir.filePath(QStringLiteral("grid.db")), db::OpenMode::Create);
        conn.exec(QStringLiteral(
            "CREATE TEMP TABLE \"#TempGrid\" (ID INTEGER, Nazov CHAR(20) COLLATE SLOVAK, Suma DOUBLE,"
            " Datum DATE, Flag LOGICAL);"
            "INSERT INTO \"#TempGrid\" VALUES (1, 'čaj', 10.5, '2024-03-05', 1);"
            "INSERT INTO \"#TempGrid\" VALUES (2, 'cukor', 2, NULL, 0);"
            "INSERT INTO \"#TempGrid\" VALUES (3, 'Dáta', -0.125, '2024-01-31', NULL);"
            "INSERT INTO \"#TempGrid\" VALUES (4, 'chlieb', NULL, NULL, NULL);"
            "INSERT INTO \"#TempGrid\" VALUES (5, 'hrach', 1000, NULL, 0);"));
    }

    // Collects the texts a grid would show in one column, top to bottom. The field is looked up by
    // name, so a test needs no column numbers, and because the display role is read, formats,
    // dates and True/False appear as shown and a null as an empty string.
    static QStringList column(const ui::WorkTableModel& m, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.data(m.index(r, m.fieldIndex(field))).toString();
        return out;
    }

    // Fills a larger table in which the row with ID i can be checked from i alone. Suma is (i %
    // 997) / 4, so it repeats after 997 rows and peaks at 996 / 4 = 249; quarters are exact in
    // binary, which lets the tests compare doubles with ==. One prepared statement inside one
    // transaction keeps a fill of 100000 rows quick, since SQLite would otherwise commit each
    // insert on its own.
    void fillMany(int n)
    {
        conn.exec(QStringLiteral("CREATE TEMP TABLE \"#TempBig\" (ID INTEGER, Popis CHAR(50), Suma DOUBLE)"));
        db::Transaction tx(conn);
        db::Query ins(conn, QStringLiteral("INSERT INTO temp.\"#TempBig\" VALUES (?, ?, ?)"));
        for (int i = 1; i <= n; ++i) {
            ins.bindAll(QVariantList{i, QStringLiteral("riadok %1").arg(i), double(i % 997) / 4});
            ins.execute();
        }
        tx.commit();
    }

    // The directory is declared first so that it is destroyed last, after the connection to the
    // file inside it has gone.
    QTemporaryDir dir;
    db::Connection conn;
};

TEST_F(WorkTableModelTest, ColumnsHeadersAndDisplay)
{
    ui::WorkTableModel m(conn, QStringLiteral("#TempGrid"));
    m.setDisplayFormats({{QStringLiteral("Suma"), QStringLiteral("#0.00")}});
    ASSERT_EQ(m.columnCount(), 5);
    ASSERT_EQ(m.rowCount(), 5);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, ui::FieldNameRole).toString(), "Nazov");
    EXPECT_TRUE(m.setHeaderData(1, Qt::Horizontal, QStringLiteral("Názov")));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Názov");
    // The title changes what the header shows but not the field name, so code that finds a column
    // through FieldNameRole keeps working once the titles are translated.
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, ui::FieldNameRole).toString(), "Nazov");

    // Rows in the order they were added; stored values shown as the grids show them.
    EXPECT_EQ(column(m, "Suma"), QStringList({"10.50", "2.00", "-0.13", "", "1000.00"}));
    EXPECT_EQ(column(m, "Datum"), QStringList({"05.03.2024", "", "31.01.2024", "", ""}));
    EXPECT_EQ(column(m, "Flag"), QStringList({"True", "False", "", "", "False"}));
    // Formatting stops at the display role: the edit role still gives the number 10.5 and not the
    // text "10.50", and value() gives the date as it is stored, not as 05.03.2024.
    EXPECT_EQ(m.data(m.index(0, 2), Qt::EditRole), QVariant(10.5));
    EXPECT_EQ(m.value(0, "Datum"), QVariant("2024-03-05"));
    EXPECT_EQ(m.data(m.index(0, 2), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));

    // Titles and formats survive a new select.
    m.select();
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Názov");
    EXPECT_EQ(column(m, "Suma").first(), "10.50");
}

TEST_F(WorkTableModelTest, SortsByColumnInSlovakOrderAndBack)
{
    ui::WorkTableModel m(conn, QStringLiteral("#TempGrid"));
    struct Case { const char* field; Qt::SortOrder order; QStringList ids; };
    // In Slovak order č follows c, and ch is a letter of its own after h, so chlieb comes last
    // although its bytes would put it near the front. For Suma the ascending order is null,
    // -0.125, 2, 10.5, 1000, and descending puts the null at the end.
    const Case cases[] = {
        {"Nazov", Qt::AscendingOrder, {"2", "1", "3", "5", "4"}}, // cukor, čaj, Dáta, hrach, chlieb
        {"Suma", Qt::AscendingOrder, {"4", "3", "2", "1", "5"}},  // null first
        {"Suma", Qt::DescendingOrder, {"5", "1", "2", "3", "4"}},
        {"ID", Qt::DescendingOrder, {"5", "4", "3", "2", "1"}},
    };
    for (const Case& c : cases) {
        m.sort(m.fieldIndex(c.field), c.order);
        EXPECT_EQ(column(m, "ID"), c.ids) << c.field;
    }
    // Column -1 drops the sort and brings back the order in which the rows were added.
    m.sort(-1);
    EXPECT_EQ(column(m, "ID"), QStringList({"1", "2", "3", "4", "5"}));
}

TEST_F(WorkTableModelTest, SortWalksTheTableIndexWhenThereIsOne)
{
    // The index name holds a file name and a tag joined by a colon, so it has to be quoted. The
    // index itself is ascending while the test sorts descending; SQLite can walk it backwards, so
    // one index serves both directions.
    conn.exec(QStringLiteral("CREATE INDEX temp.\"jan_adsqX.adi:Suma\" ON \"#TempGrid\" (Suma)"));
    ui::WorkTableModel m(conn, QStringLiteral("#TempGrid"));
    m.sort(m.fieldIndex("Suma"), Qt::DescendingOrder);
    // The query plan is the proof here, as the rows would come out the same without an index.
    // SQLite names the index it walks in the detail column, and reports a separate sorting step as
    // a TEMP B-TREE.
    db::Query plan(conn, QStringLiteral("EXPLAIN QUERY PLAN ") + m.orderQuery());
    QString detail;
    while (plan.next())
        detail += plan.asString(QStringLiteral("detail")) + QLatin1Char(';');
    EXPECT_TRUE(detail.contains(QStringLiteral("jan_adsqX.adi:Suma"))) << detail.toStdString();
    EXPECT_FALSE(detail.contains(QStringLiteral("TEMP B-TREE"))) << detail.toStdString();
}

TEST_F(WorkTableModelTest, FilterWithBoundValues)
{
    using Op = db::Condition::Op;
    ui::WorkTableModel m(conn, QStringLiteral("#TempGrid"));
    m.sort(m.fieldIndex("Suma"), Qt::AscendingOrder);
    // Pasted into the SQL text, this value would close the string and make the condition true for
    // each row. Bound as a value it is merely a name that no row has, so the expected result is
    // empty.
    const QString apostrophe = QStringLiteral("x' OR 1=1 --");
    struct Case { const char* name; db::Condition condition; QStringList ids; };
    // The sort by Suma set above stays in force through the cases, so each list is in that order:
    // Suma > 2 leaves 10.5 and 1000, which are IDs 1 and 5, and the null amount of ID 4 fails the
    // comparison. Adding the ID list to Suma >= 2 leaves 2 and 10.5, so ID 2 precedes ID 1.
    const QList<Case> cases = {
        {"greater, the sort stays", db::Condition().add("Suma", Op::Greater, 2), {"1", "5"}},
        {"prefix folds Unicode case", db::Condition().startsWith("Nazov", "Č"), {"1"}},
        {"prefix keeps case", db::Condition().startsWith("nazov", "Č", false), {}},
        {"value is never SQL", db::Condition().add("Nazov", Op::Equal, apostrophe), {}},
        {"terms joined by AND", db::Condition().add("Suma", Op::GreaterOrEqual, 2).in("ID", {1, 2, 3}), {"2", "1"}},
        {"empty", db::Condition(), {"4", "3", "2", "1", "5"}},
    };
    for (const Case& c : cases) {
        m.setFilter(c.condition);
        EXPECT_EQ(column(m, "ID"), c.ids) << c.name;
    }
    // The last case left an empty filter, so after both refusals the model must still report five
    // rows and an empty filter. The second name tries to pass SQL in place of a column and has to
    // fail in the same way as an unknown one.
    EXPECT_THROW(m.setFilter(db::Condition().add("NoSuchColumn", Op::Equal, 1)), db::Error);
    EXPECT_THROW(m.setFilter(db::Condition().add("1=1 OR ID", Op::Equal, 1)), db::Error);
    EXPECT_EQ(m.rowCount(), 5); // the previous filter stays
    EXPECT_TRUE(m.filter().isEmpty());
}

TEST_F(WorkTableModelTest, RefreshAfterAnUpdateInPlaceAndSelectAfterAppend)
{
    ui::WorkTableModel m(conn, QStringLiteral("#TempGrid"));
    EXPECT_EQ(m.data(m.index(1, 1)).toString(), "cukor");
    conn.exec(QStringLiteral("UPDATE temp.\"#TempGrid\" SET Nazov = 'múka' WHERE ID = 2"));
    // Reading the cell before the update matters: it puts the old value into the model, so the
    // next read shows that values already read stay until refreshRows is called.
    EXPECT_EQ(m.data(m.index(1, 1)).toString(), "cukor"); // read before: kept until refreshed
    int changed = 0;
    QObject::connect(&m, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    m.refreshRows();
    // One dataChanged covers the whole refresh, so an attached view is told once and not once per
    // row.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(m.data(m.index(1, 1)).toString(), "múka");

    conn.exec(QStringLiteral("INSERT INTO temp.\"#TempGrid\" (ID, Nazov) VALUES (6, 'soľ')"));
    // An appended row changes the number of rows, which is why this step uses select and not
    // refreshRows. The new row lands at index 5, and the look-up from row to rowid and back has to
    // agree on it.
    m.select();
    EXPECT_EQ(m.rowCount(), 6);
    EXPECT_EQ(m.rowOfRowId(m.rowIdAt(5)), 5);
}

TEST_F(WorkTableModelTest, HundredThousandRowsOpenWithoutReadingThem)
{
    fillMany(100000);
    ui::WorkTableModel m(conn, QStringLiteral("#TempBig"));
    EXPECT_EQ(m.rowCount(), 100000);
    // Counting the rows must not read their values. Reading the last cell then costs a single
    // block, which shows that a jump to the end does not pull in the 99999 rows before it.
    EXPECT_EQ(m.blocksRead(), 0);
    EXPECT_EQ(m.data(m.index(99999, 1)).toString(), "riadok 100000");
    EXPECT_EQ(m.blocksRead(), 1);

    QTableView view;
    view.setModel(&m);
    view.resize(600, 400);
    view.show();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    view.viewport()->repaint();
    // The count includes the block read above for the last row, so showing the view, scrolling it
    // to the end and painting it may add three at most.
    EXPECT_LE(m.blocksRead(), 4); // only what is on screen
    m.sort(m.fieldIndex("Suma"), Qt::DescendingOrder);
    // The largest remainder modulo 997 is 996, so the top row in descending order must hold 996 /
    // 4 = 249, whichever of the rows tied at that value comes first.
    EXPECT_EQ(m.value(0, "Suma").toDouble(), 996.0 / 4);
}

// A block of rows is read by the range of its rowids when it holds that
// whole range (the table's own order), else by the list of its rowids
// (another order, a filter): each row gets its own values either way, and a
// row deleted since the rows were listed shows none.
TEST_F(WorkTableModelTest, EachRowGetsItsOwnValuesInAnyOrderOrFilter)
{
    fillMany(600);
    ui::WorkTableModel m(conn, QStringLiteral("#TempBig"));
    // Counts the rows whose Popis and Suma do not belong to their own ID. Since fillMany derives
    // both from the ID, values handed to the wrong row are noticed in any order and under any
    // filter, with no list of expected rows. With 600 rows the remainder equals the ID, so no two
    // amounts are alike.
    const auto ownValues = [&m] {
        int wrong = 0;
        for (int r = 0; r < m.rowCount(); ++r) {
            const qint64 id = m.value(r, QStringLiteral("ID")).toLongLong();
            if (m.value(r, QStringLiteral("Popis")).toString() != QStringLiteral("riadok %1").arg(id)
                || m.value(r, QStringLiteral("Suma")).toDouble() != double(id % 997) / 4)
                ++wrong;
        }
        return wrong;
    };
    EXPECT_EQ(ownValues(), 0);
    m.sort(m.fieldIndex("Suma"), Qt::DescendingOrder);
    EXPECT_EQ(ownValues(), 0);
    m.sort(-1);
    db::Condition odd;
    odd.add(QStringLiteral("ID"), db::Condition::Op::GreaterOrEqual, 300);
    // IDs 300 to 600 remain, both ends included, which makes 301 rows.
    m.setFilter(odd);
    EXPECT_EQ(m.rowCount(), 301);
    EXPECT_EQ(ownValues(), 0);

    // This model lists its rows before the delete and reads their values after it. Row 9, which
    // was ID 10, has nothing left to show, but its place is kept, so row 10 is still ID 11 and row
    // 599 still ID 600; closing the gap would shift each later row by one.
    ui::WorkTableModel listed(conn, QStringLiteral("#TempBig"));
    conn.exec(QStringLiteral("DELETE FROM temp.\"#TempBig\" WHERE ID = 10"));
    EXPECT_FALSE(listed.value(9, QStringLiteral("Popis")).isValid());
    EXPECT_EQ(listed.value(10, QStringLiteral("Popis")).toString(), QStringLiteral("riadok 11"));
    EXPECT_EQ(listed.value(599, QStringLiteral("Popis")).toString(), QStringLiteral("riadok 600"));
}

// Rows held in memory before their table is made show as the table would
// show them: the order of a SLOVAK text term (its key, the collation, then
// the rows' own order), the values, the look-up of a value; what needs the
// table is refused, and an order memory cannot make gives no model.
TEST_F(WorkTableModelTest, HeldRowsShowAsTheirTableWould)
{
    // The added rows create ties for the order to settle: a second čaj and a second chlieb, equal
    // in text and told apart by the rows' own order, a Čaj that differs from them in case alone,
    // and a null name.
    conn.exec(QStringLiteral("INSERT INTO \"#TempGrid\" VALUES (6, 'Čaj', 1, NULL, 1), (7, NULL, 2, NULL, 0),"
                             " (8, 'čaj', 3, NULL, 0), (9, 'chlieb', 4, NULL, 1)"));
    const QList<ui::OrderTerm> byName{ui::OrderTerm{QStringLiteral("Nazov")}};
    ui::WorkTableModel table(conn, QStringLiteral("#TempGrid"), byName);
    // The held rows are read from the table in rowid order and so carry the very values the table
    // has. Their order in this list stands in for the rowid when two names are equal.
    QVector<QVector<QVariant>> rows;
    {
        db::Query q(conn, QStringLiteral("SELECT ID, Nazov, Suma, Datum, Flag FROM temp.\"#TempGrid\" ORDER BY rowid"));
        while (q.next())
            rows << QVector<QVariant>{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
    }
    // A held column needs its name, its declared type and its collation spelled out, because no
    // table exists to ask. They follow the column order of #TempGrid, so the cells can be compared
    // by number.
    const QList<ui::WorkTableModel::HeldColumn> columns{
        {QStringLiteral("ID"), QStringLiteral("INTEGER"), QString()},
        {QStringLiteral("Nazov"), QStringLiteral("CHAR(20) COLLATE SLOVAK"), QStringLiteral("SLOVAK")},
        {QStringLiteral("Suma"), QStringLiteral("DOUBLE"), QString()},
        {QStringLiteral("Datum"), QStringLiteral("DATE"), QString()},
        {QStringLiteral("Flag"), QStringLiteral("LOGICAL"), QString()}};
    std::unique_ptr<ui::WorkTableModel> held =
        ui::WorkTableModel::ofHeldRows(conn, QStringLiteral("#TempHeld"), columns, rows, byName);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->holdsRows());
    ASSERT_EQ(held->rowCount(), table.rowCount());
    // Both the stored value and the shown text are compared: the first catches a wrong order or a
    // changed type, the second a column whose declared type was not understood, such as a date
    // left in its stored form.
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < table.columnCount(); ++c) {
            EXPECT_EQ(held->value(r, c), table.value(r, c)) << r << ", " << c;
            EXPECT_EQ(held->data(held->index(r, c)), table.data(table.index(r, c))) << r << ", " << c;
        }
    EXPECT_EQ(held->sortColumn(), table.sortColumn());
    // The look-up gets an int, a 64-bit integer and an ID that no row has; memory has to treat the
    // two integer types as the table does and give the same answer for the miss.
    for (const QVariant& id : {QVariant(8), QVariant(qlonglong(3)), QVariant(99)})
        EXPECT_EQ(held->locateValue(QStringLiteral("ID"), id), table.locateValue(QStringLiteral("ID"), id));
    EXPECT_EQ(held->locateValue(QStringLiteral("Nazov"), QStringLiteral("čaj")),
              table.locateValue(QStringLiteral("Nazov"), QStringLiteral("čaj")));

    // No table named #TempHeld exists, so reading again, filtering, sorting by another column and
    // searching by prefix have nothing to run on and must throw. The row count afterwards shows
    // that the refusals left the held rows alone.
    EXPECT_THROW(held->select(), db::Error);
    EXPECT_THROW(held->setFilter(db::Condition().add("ID", db::Condition::Op::Greater, 2)), db::Error);
    EXPECT_THROW(held->sort(held->fieldIndex("Suma")), db::Error);
    EXPECT_THROW(held->locatePrefix(QStringLiteral("Nazov"), QStringLiteral("č")), db::Error);
    EXPECT_EQ(held->rowCount(), table.rowCount());

    // A numeric term and, below, a descending one are orders that held rows do not support. The
    // caller gets a null pointer and no exception, so it has to test the result before using it.
    EXPECT_EQ(ui::WorkTableModel::ofHeldRows(conn, QStringLiteral("#TempHeld"), columns, rows,
                                             {ui::OrderTerm{QStringLiteral("Suma"), true}}),
              nullptr);
    EXPECT_EQ(ui::WorkTableModel::ofHeldRows(conn, QStringLiteral("#TempHeld"), columns, rows,
                                             {ui::OrderTerm{QStringLiteral("Nazov"), false, true}}),
              nullptr);
}

// Rows handed to a model made without any show as a model made with them:
// one reset, the same order and values; rows it would refuse, or a model
// over its table, change nothing.
TEST_F(WorkTableModelTest, HeldRowsHandedOverShowAsAModelMadeWithThem)
{
    const QList<ui::OrderTerm> byName{ui::OrderTerm{QStringLiteral("Nazov")}};
    const QList<ui::WorkTableModel::HeldColumn> columns{
        {QStringLiteral("ID"), QStringLiteral("INTEGER"), QString()},
        {QStringLiteral("Nazov"), QStringLiteral("CHAR(20) COLLATE SLOVAK"), QStringLiteral("SLOVAK")}};
    const QVector<QVector<QVariant>> rows{{6, QStringLiteral("Čaj")}, {7, QVariant()}, {8, QStringLiteral("čaj")},
                                          {9, QStringLiteral("chlieb")}, {10, QStringLiteral("cesto")}};
    std::unique_ptr<ui::WorkTableModel> made =
        ui::WorkTableModel::ofHeldRows(conn, QStringLiteral("#TempHeld"), columns, rows, byName);
    // Made with the same columns and order but no rows. That is a valid model with zero rows,
    // unlike the null pointer given for an order that memory cannot make.
    std::unique_ptr<ui::WorkTableModel> handed =
        ui::WorkTableModel::ofHeldRows(conn, QStringLiteral("#TempHeld"), columns, {}, byName);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(handed->rowCount(), 0);
    // Resets are counted from here, after both models were made, so the single reset expected
    // below belongs to the hand-over. The refused hand-overs further down must leave this count at
    // 1.
    int resets = 0;
    QObject::connect(handed.get(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });

    EXPECT_TRUE(handed->setHeldRows(rows, byName));
    EXPECT_EQ(resets, 1);
    ASSERT_EQ(handed->rowCount(), made->rowCount());
    for (int r = 0; r < made->rowCount(); ++r)
        for (int c = 0; c < made->columnCount(); ++c)
            EXPECT_EQ(handed->value(r, c), made->value(r, c)) << r << ", " << c;
    EXPECT_EQ(handed->sortColumn(), made->sortColumn());
    EXPECT_EQ(handed->locateValue(QStringLiteral("ID"), 9), made->locateValue(QStringLiteral("ID"), 9));

    // One reason for refusal per entry: a row of one value for two columns, the number 5 where the
    // SLOVAK text belongs, and an order with a descending term over rows that are fine in
    // themselves.
    const struct {
        const char* name;
        QVector<QVector<QVariant>> rows;
        QList<ui::OrderTerm> order;
    } refused[] = {
        {"a row of another width", {{1}}, byName},
        {"a number in the text term", {{1, 5}}, byName},
        {"a descending term", rows, {ui::OrderTerm{QStringLiteral("Nazov"), false, true}}},
    };
    for (const auto& k : refused) {
        EXPECT_FALSE(handed->setHeldRows(k.rows, k.order)) << k.name;
        EXPECT_EQ(resets, 1) << k.name;
        // A refusal has to come before anything is replaced; otherwise the model would be left
        // with rows from the failed call, or with none.
        EXPECT_EQ(handed->rowCount(), made->rowCount()) << k.name;
    }

    ui::WorkTableModel table(conn, QStringLiteral("#TempGrid"));
    EXPECT_FALSE(table.setHeldRows(rows, {}));
}

// ---- orders of terms, alignment, look-ups --------------------------------------------

class WorkTableOrderTest : public WorkTableModelTest {
protected:
    void SetUp() override
    {
        // The base opens the connection and creates the directory, so it has to run before
        // anything is executed on conn.
        WorkTableModelTest::SetUp();
        conn.exec(QStringLiteral(
            "CREATE TEMP TABLE \"#TempSums\" (ID INTEGER, Kod TEXT COLLATE SLOVAK, Suma TEXT);"
            "INSERT INTO \"#TempSums\" VALUES (1, 'b', '1500.00'), (2, 'a', '200.00'), (3, 'b', '35.50'),"
            " (4, 'Čaj', '-10.00'), (5, 'a', '1000.00'), (6, 'chlieb', '200.00'), (7, 'cukor', '9.99'),"
            " (8, 'x 1', '0.00'), (9, 'x_2', '7.00'), (10, '100% čaj', '5.00'), (11, 'čaj', '3.00');"));
    }

    // Lists the IDs in the order shown. In this table the IDs are also the rowids, as the rows
    // went into an empty table in ID order, so a list of IDs shows how ties were settled too.
    static QList<qint64> ids(const ui::WorkTableModel& m)
    {
        QList<qint64> out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.value(r, QStringLiteral("ID")).toLongLong();
        return out;
    }

    // Joins the detail texts of the plan SQLite would use for a statement. Nothing of the
    // statement itself is run, and values are bound when given, so a query with parameters can be
    // explained just as it would be executed.
    QString plan(const QString& sql, const QVariantList& values = {})
    {
        db::Query q(conn, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        if (!values.isEmpty())
            q.bindAll(values);
        QString detail;
        while (q.next())
            detail += q.asString(QStringLiteral("detail")) + QLatin1Char(';');
        return detail;
    }
};

TEST_F(WorkTableOrderTest, OrdersByTermsThenRowid)
{
    using T = ui::OrderTerm;
    ui::WorkTableModel m(conn, QStringLiteral("#TempSums"));
    struct Case { const char* name; QList<T> terms; QList<qint64> ids; };
    // IDs 2 and 6 both have 200.00 and show how the rowid settles a tie: ascending gives 2, 6, and
    // when the one term descends the rowid descends with it, giving 6, 2. In the case by code the
    // amounts order the equal codes, so a gives 5 (1000) before 2 (200), and b gives 1 (1500)
    // before 3 (35.50).
    const Case cases[] = {
        {"amounts as text by value", {T{"Suma", true}}, {4, 8, 11, 10, 9, 7, 3, 2, 6, 5, 1}},
        {"amounts by value, descending", {T{"Suma", true, true}}, {1, 5, 6, 2, 3, 7, 9, 10, 11, 8, 4}},
        {"amounts as text", {T{"Suma"}}, {4, 8, 5, 1, 2, 6, 11, 3, 10, 9, 7}},
        {"code, then amount descending", {T{"Kod"}, T{"Suma", true, true}}, {10, 5, 2, 1, 3, 7, 11, 4, 6, 8, 9}},
        {"the table's own order", {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        m.setOrder(c.terms);
        EXPECT_EQ(ids(m), c.ids) << c.name;
        EXPECT_EQ(m.order(), c.terms) << c.name;
    }
    EXPECT_THROW(m.setOrder({T{"NoSuchColumn"}}), db::Error);
    // The last case set an empty order, so an empty list here means that the refused order did not
    // replace it.
    EXPECT_TRUE(m.order().isEmpty()); // kept
    // Made with an order: read once, in that order.
    ui::WorkTableModel ordered(conn, QStringLiteral("#TempSums"), {T{"Suma", true}});
    EXPECT_EQ(ids(ordered).first(), 4);
    EXPECT_EQ(ordered.sortColumn(), ordered.fieldIndex("Suma"));
}

TEST_F(WorkTableOrderTest, AnIndexOfTheTermsGivesTheOrderWithoutSorting)
{
    using T = ui::OrderTerm;
    struct Case { const char* tag; QList<T> terms; };
    // Each entry pairs an index tag with the terms that both the index and the order are made
    // from. The fourth writes suma in lower case, so column names have to be matched without
    // regard to case.
    const Case cases[] = {
        {"Kod", {T{"Kod"}}},
        {"Suma", {T{"Suma", true}}},
        {"SumaDesc", {T{"Suma", true, true}}},
        {"KodSuma", {T{"Kod"}, T{"suma", true, true}}},
        {"KodDescSumaDesc", {T{"Kod", false, true}, T{"Suma", true, true}}},
    };
    ui::WorkTableModel m(conn, QStringLiteral("#TempSums"));
    for (const Case& c : cases) {
        ui::createIndex(conn, QStringLiteral("#TempSums"), QStringLiteral("jan_adsqSums.adi"), c.tag, c.terms);
        m.setOrder(c.terms);
        const QString detail = plan(m.orderQuery());
        const QString index = ui::indexName(QStringLiteral("jan_adsqSums.adi"), c.tag);
        EXPECT_TRUE(detail.contains(index)) << c.tag << ": " << detail.toStdString();
        EXPECT_FALSE(detail.contains(QStringLiteral("TEMP B-TREE"))) << c.tag << ": " << detail.toStdString();
        // Dropped before the next case, so that each plan can use no index but the one made for
        // its own terms; an index left over could otherwise serve a later order and hide a fault
        // in the new one.
        conn.exec(QStringLiteral("DROP INDEX temp.") + db::quoteIdentifier(index));
    }
    // Replaced, not doubled; an unknown column or table fails.
    ui::createIndex(conn, QStringLiteral("#TempSums"), QStringLiteral("f"), QStringLiteral("t"), {T{"Kod"}});
    // The same file and tag give the same index name, f:t, so this second call replaces the index
    // on Kod. The stored definition then has to show the numeric term, which is indexed as a CAST
    // to REAL.
    ui::createIndex(conn, QStringLiteral("#TempSums"), QStringLiteral("f"), QStringLiteral("t"), {T{"Suma", true}});
    db::Query q(conn, QStringLiteral("SELECT sql FROM temp.sqlite_master WHERE name = 'f:t'"));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.asString(0).contains(QStringLiteral("CAST(\"Suma\" AS REAL)")));
    // A text term on a SLOVAK column indexes its key, then the column; on
    // any other column the column alone.
    const auto indexSql = [&](const QString& tag) {
        db::Query sql(conn, QStringLiteral("SELECT sql FROM temp.sqlite_master WHERE name = ?"));
        sql.bind(0, ui::indexName(QStringLiteral("f"), tag));
        return sql.next() ? sql.asString(0) : QString();
    };
    // The term descends, yet the definition has no DESC: with a single term the ascending index
    // can be walked backwards. The name kod also comes out as Kod, in the spelling of the table.
    ui::createIndex(conn, QStringLiteral("#TempSums"), QStringLiteral("f"), QStringLiteral("k"), {T{"kod", false, true}});
    EXPECT_TRUE(indexSql("k").endsWith(QStringLiteral("(SLOVAK_KEY(\"Kod\"), \"Kod\")"))) << indexSql("k").toStdString();
    ui::createIndex(conn, QStringLiteral("#TempSums"), QStringLiteral("f"), QStringLiteral("s"), {T{"Suma"}});
    EXPECT_TRUE(indexSql("s").endsWith(QStringLiteral("(\"Suma\")"))) << indexSql("s").toStdString();
    // The two lists after the terms go with them by position: the column name to write, and
    // whether that column needs the SLOVAK key. Descending applies to the key and to the column
    // behind it. Since Suma ascends, the terms do not all descend and the closing rowid stays
    // ascending.
    EXPECT_EQ(ui::orderByList({T{"Kod", false, true}, T{"Suma", true}}, {"Kod", "Suma"}, {true, false}),
              QStringLiteral("SLOVAK_KEY(\"Kod\") DESC, \"Kod\" DESC, CAST(\"Suma\" AS REAL), rowid"));
    EXPECT_THROW(ui::createIndex(conn, QStringLiteral("#TempSums"), "f", "u", {T{"Nic"}}), db::Error);
    EXPECT_THROW(ui::createIndex(conn, QStringLiteral("#NoTable"), "f", "u", {T{"Kod"}}), db::Error);
}

TEST_F(WorkTableOrderTest, TitlesAndCellsKeepTheColumnsAlignment)
{
    ui::WorkTableModel m(conn, QStringLiteral("#TempSums"));
    // The three columns cover the separate cases: Suma is text in spite of its amounts and has no
    // alignment of its own, ID is numeric and goes right by default, and Kod takes one set in both
    // directions.
    const int suma = m.fieldIndex("Suma");
    const int kod = m.fieldIndex("Kod");
    const int id = m.fieldIndex("ID");
    EXPECT_FALSE(m.data(m.index(0, suma), Qt::TextAlignmentRole).isValid()); // text: the view's default
    EXPECT_EQ(m.data(m.index(0, id), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // As CService::AlignTitles sets it.
    EXPECT_TRUE(m.setHeaderData(suma, Qt::Horizontal, int(Qt::AlignRight), Qt::TextAlignmentRole));
    EXPECT_EQ(m.headerData(suma, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(m.data(m.index(3, suma), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // An alignment that names a vertical part is kept as given. One with a horizontal part alone,
    // such as AlignRight above or AlignLeft below, is completed with AlignVCenter.
    m.setColumnAlignment(kod, Qt::AlignHCenter | Qt::AlignTop);
    EXPECT_EQ(m.data(m.index(0, kod), Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignTop));
    m.setColumnAlignment(id, Qt::AlignLeft);
    EXPECT_EQ(m.data(m.index(0, id), Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    m.setColumnAlignment(id, {}); // back to the default
    EXPECT_EQ(m.data(m.index(0, id), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // A title font too (CService::SetDBGridColumn sets a bold one).
    QFont bold;
    bold.setBold(true);
    EXPECT_TRUE(m.setHeaderData(kod, Qt::Horizontal, bold, Qt::FontRole));
    EXPECT_TRUE(m.headerData(kod, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    // All of it survives a new select.
    m.select();
    EXPECT_EQ(m.data(m.index(0, suma), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
}

TEST_F(WorkTableOrderTest, RowOfRowidAfterOrderAndFilter)
{
    // This rowid does not fit in 32 bits, so a look-up that narrowed it anywhere on the way would
    // miss the row or find another.
    conn.exec(QStringLiteral("INSERT INTO \"#TempSums\" (rowid, ID, Kod, Suma) VALUES (5000000000, 12, 'z', '1.00')"));
    ui::WorkTableModel m(conn, QStringLiteral("#TempSums"));
    for (const QList<ui::OrderTerm>& order :
         {QList<ui::OrderTerm>{{"Suma", true}}, QList<ui::OrderTerm>{{"Kod", false, true}}, QList<ui::OrderTerm>{}}) {
        m.setOrder(order);
        // The look-up has to be the exact inverse of rowIdAt at each row and in each order, the
        // table's own included; ASSERT stops at the first mismatch, as the rest would fail in the
        // same way.
        for (int r = 0; r < m.rowCount(); ++r)
            ASSERT_EQ(m.rowOfRowId(m.rowIdAt(r)), r);
    }
    // IDs 1 and 3 have the code b and become rows 0 and 1. A rowid that exists in the table but is
    // filtered out gives -1, just like an unknown one.
    m.setFilter(db::Condition().startsWith("Kod", "b", false));
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.rowOfRowId(5000000000LL), -1);
    EXPECT_EQ(m.rowOfRowId(1), 0);
    EXPECT_EQ(m.rowOfRowId(2), -1);
}

TEST_F(WorkTableOrderTest, LocatePrefixFindsTheFirstMatchInOrder)
{
    using T = ui::OrderTerm;
    ui::createIndex(conn, QStringLiteral("#TempSums"), QStringLiteral("f"), QStringLiteral("Kod"), {T{"Kod"}});
    ui::WorkTableModel m(conn, QStringLiteral("#TempSums"));
    struct Case { const char* name; QList<T> order; const char* filterKod; const char* text; qint64 id; };
    // The searched text ignores case but not letters: c finds cukor and passes over čaj and
    // chlieb, which start with letters of their own. Percent, underscore and backslash stand for
    // themselves: 1% would match 100% čaj as a pattern, yet nothing is found. The order picks
    // among several matches: of the two rows with b a descending order meets ID 3 first, and by
    // amount a finds ID 2 (200) before ID 5 (1000). An empty text finds nothing.
    const Case cases[] = {
        {"any case", {T{"Kod"}}, nullptr, "B", 1},
        {"Slovak upper finds lower", {T{"Kod"}}, nullptr, "ČAJ", 11}, // čaj sorts before Čaj
        {"c is not ch", {T{"Kod"}}, nullptr, "c", 7},
        {"ch", {T{"Kod"}}, nullptr, "Ch", 6},
        {"percent is a character", {T{"Kod"}}, nullptr, "100%", 10},
        {"percent is no wildcard", {T{"Kod"}}, nullptr, "1%", -1},
        {"underscore is a character", {T{"Kod"}}, nullptr, "x_", 9},
        {"blank", {T{"Kod"}}, nullptr, "x ", 8},
        {"backslash", {T{"Kod"}}, nullptr, "\\", -1},
        {"not found", {T{"Kod"}}, nullptr, "q", -1},
        {"empty", {T{"Kod"}}, nullptr, "", -1},
        {"descending order", {T{"Kod", false, true}}, nullptr, "b", 3},
        {"another order", {T{"Suma", true}}, nullptr, "a", 2},
        {"within the filter", {T{"Kod"}}, "čaj", "č", 11},
        {"outside the filter", {T{"Kod"}}, "b", "a", -1},
    };
    for (const Case& c : cases) {
        m.setOrder(c.order);
        // The order is set before the filter and both anew for each case, so nothing carries over
        // from the one before. The filter keeps case, which is why čaj admits ID 11 but not Čaj,
        // ID 4.
        m.setFilter(c.filterKod ? db::Condition().startsWith("Kod", QString::fromUtf8(c.filterKod), false)
                                : db::Condition());
        const int row = m.locatePrefix(QStringLiteral("Kod"), QString::fromUtf8(c.text));
        // The row number depends on the order and filter, so the test compares the ID found; -1
        // stands for no match and keeps value() from being asked for row -1.
        EXPECT_EQ(row < 0 ? -1 : m.value(row, "ID").toLongLong(), c.id) << c.name;
    }
    EXPECT_THROW(m.locatePrefix(QStringLiteral("Nic"), QStringLiteral("a")), db::Error);

    // With an ascending text order the walk starts at the bound, on the index
    // (at the bound's key: the SLOVAK index starts with the key).
    m.setFilter(db::Condition());
    m.setOrder({T{"Kod"}});
    // Filled by locatePrefixQuery with the values to bind, in the order of the statement's
    // parameters. The last is the lower bound: the key of the searched text in lower case, ch for
    // the Ch given.
    QVariantList values;
    const QString sql = m.locatePrefixQuery(QStringLiteral("Kod"), QStringLiteral("Ch"), values);
    EXPECT_EQ(values.last(), QVariant(db::slovakOrderKey(QStringLiteral("ch"))));
    const QString detail = plan(sql, values);
    // The plan text (<expr>>?) says that the index is entered at a lower bound on its first
    // expression, the key, and not scanned from its start. No TEMP B-TREE means that the rows also
    // leave the index already in order.
    EXPECT_TRUE(detail.contains(QStringLiteral("f:Kod (<expr>>?)"))) << detail.toStdString();
    EXPECT_FALSE(detail.contains(QStringLiteral("TEMP B-TREE"))) << detail.toStdString();
}

TEST_F(WorkTableOrderTest, LocateValue)
{
    ui::WorkTableModel m(conn, QStringLiteral("#TempSums"));
    m.setOrder({{"Suma", true}});
    struct Case { const char* field; QVariant value; int row; };
    // By amount the IDs stand as 4, 8, 11, 10, 9, 7, 3, 2, 6, 5, 1, so ID 5 is row 9 and the first
    // 200.00 is row 7. The text "5" finds the integer 5 as well, and an invalid value finds
    // nothing.
    const Case cases[] = {
        {"ID", 5, 9},
        {"ID", QStringLiteral("5"), 9},
        {"Suma", QStringLiteral("200.00"), 7}, // the first of two in order
        {"Kod", QStringLiteral("nič"), -1},
        {"ID", QVariant(), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.locateValue(c.field, c.value), c.row) << c.field << " " << c.value.toString().toStdString();
    EXPECT_THROW(m.locateValue("Nic", 1), db::Error);
}

TEST_F(WorkTableOrderTest, AReadOfTheRowsKeepsTheViewsColumns)
{
    ui::WorkTableModel m(conn, QStringLiteral("#TempSums"));
    QTableView view;
    view.setModel(&m);
    // A width and a hidden column are view state that the model never sees. They have to survive
    // both a new select with an added row and a filter that removes most of the rows.
    view.setColumnWidth(1, 123);
    view.setColumnHidden(0, true);
    conn.exec(QStringLiteral("INSERT INTO \"#TempSums\" VALUES (12, 'nový', '1.00')"));
    m.select();
    EXPECT_EQ(m.rowCount(), 12);
    m.setFilter(db::Condition().startsWith("Kod", "a", false));
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(view.columnWidth(1), 123);
    EXPECT_TRUE(view.isColumnHidden(0));
}

TEST_F(WorkTableOrderTest, ATableDroppedUnderTheModelShowsEmptyCells)
{
    ui::WorkTableModel m(conn, QStringLiteral("#TempSums"));
    conn.exec(QStringLiteral("DROP TABLE temp.\"#TempSums\""));
    // The rows were listed while the table existed, so the index is valid, but the values are read
    // after the drop and that read fails. data() answers a view during painting, so it has to give
    // an empty value here and not throw.
    EXPECT_EQ(m.data(m.index(0, 1)), QVariant());
}

TEST_F(WorkTableModelTest, MissingTableFails)
{
    EXPECT_THROW(ui::WorkTableModel(conn, QStringLiteral("#NoSuchTable")), db::Error);
}

} // namespace

// ---- a tick column ---------------------------------------------------------------------------

TEST_F(WorkTableModelTest, ATickColumnShowsItsLogicalAsATickAndColoursTickedRows)
{
    ui::WorkTableModel m(conn, QStringLiteral("#TempGrid"));
    const int flag = m.fieldIndex("Flag");
    EXPECT_FALSE(m.flags(m.index(0, flag)) & Qt::ItemIsUserCheckable); // not before it is made one
    m.setCheckColumn(QStringLiteral("Flag"));
    ASSERT_EQ(m.checkColumn(), flag);

    QList<int> states;
    QStringList texts;
    QList<bool> green;
    // Three things are gathered per row: the state of the box, the text beside it and the
    // background of another column. Reading the colour from column 1 shows that it belongs to the
    // whole row and not to the tick cell.
    for (int r = 0; r < m.rowCount(); ++r) {
        states << m.data(m.index(r, flag), Qt::CheckStateRole).toInt();
        texts << m.data(m.index(r, flag)).toString();
        green << (m.data(m.index(r, 1), Qt::BackgroundRole).value<QColor>() == QColor(0xC0, 0xDC, 0xC0));
    }
    // 1, 0, NULL, NULL, 0: only the first ticked; no "True"/"False" beside the box.
    EXPECT_EQ(states, (QList<int>{Qt::Checked, Qt::Unchecked, Qt::Unchecked, Qt::Unchecked, Qt::Unchecked}));
    EXPECT_EQ(texts, (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(green, (QList<bool>{true, false, false, false, false}));
    EXPECT_TRUE(m.flags(m.index(0, flag)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m.flags(m.index(0, 1)) & Qt::ItemIsUserCheckable);
    // The tick column was valid before, so this checks that an unknown name is an error and not a
    // quiet way of switching the ticks off.
    EXPECT_THROW(m.setCheckColumn(QStringLiteral("NoSuchColumn")), db::Error);
}

TEST_F(WorkTableModelTest, ATickSetByTheViewWritesItsRowAndIsAnnounced)
{
    ui::WorkTableModel m(conn, QStringLiteral("#TempGrid"));
    m.setCheckColumn(QStringLiteral("Flag"));
    // Descending by ID gives row 0 = ID 5, row 1 = ID 4 and row 4 = ID 1. A write that took the
    // row number for a rowid would land in another record, and the SELECT below would show it.
    m.sort(m.fieldIndex("ID"), Qt::DescendingOrder); // rows are not rowids
    const int flag = m.fieldIndex("Flag");
    QTableView view;
    view.setModel(&m);
    // Without edit triggers no cell editor opens, but the tick must still answer the keyboard, as
    // the box is toggled through the item's check state and not through an editor.
    view.setEditTriggers(QAbstractItemView::NoEditTriggers); // as the list grids are

    QList<QPair<int, bool>> announced;
    QList<QPair<int, int>> changedRows;
    QObject::connect(&m, &ui::WorkTableModel::checkChanged,
                     [&](int row, bool checked) { announced.append({row, checked}); });
    // Checks the range of each dataChanged sent while the test runs: from the first column to the
    // last, because a view repaints just the cells named, and a tick changes the background across
    // the row.
    QObject::connect(&m, &QAbstractItemModel::dataChanged, [&](const QModelIndex& a, const QModelIndex& b) {
        changedRows.append({a.row(), b.row()});
        EXPECT_EQ(a.column(), 0);
        EXPECT_EQ(b.column(), m.columnCount() - 1); // the whole row changes its colour
    });

    // Space on the tick of row 1 (ID 4, NULL): the view's own tick box.
    view.setCurrentIndex(m.index(1, flag));
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // sendEvent delivers the key at once and returns when the view has handled it, so the results
    // can be checked on the next line without running an event loop.
    QCoreApplication::sendEvent(&view, &space);
    EXPECT_EQ(announced, (QList<QPair<int, bool>>{{1, true}}));
    EXPECT_EQ(changedRows, (QList<QPair<int, int>>{{1, 1}}));
    EXPECT_TRUE(m.isChecked(1));
    EXPECT_EQ(m.data(m.index(1, flag), Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // Unticked again through setData; the table holds what was set.
    EXPECT_TRUE(m.setData(m.index(4, flag), Qt::Unchecked, Qt::CheckStateRole)); // ID 1
    db::Query q(conn, QStringLiteral("SELECT ID, Flag FROM temp.\"#TempGrid\" WHERE ID IN (1, 4) ORDER BY ID"));
    QStringList stored;
    while (q.next())
        stored << q.asString(0) + QLatin1Char('=') + q.asString(1);
    // Read by SQL and not through the model, so this shows what was written: ID 4 went from null
    // to 1 and ID 1 from 1 to 0.
    EXPECT_EQ(stored, (QStringList{"1=0", "4=1"}));
    EXPECT_EQ(announced.last(), (QPair<int, bool>{4, false}));

    // Anything but the tick of the tick column is refused and writes nothing.
    EXPECT_FALSE(m.setData(m.index(0, 1), QStringLiteral("iné"), Qt::EditRole));
    EXPECT_FALSE(m.setData(m.index(0, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(m.setData(m.index(0, flag), 1, Qt::EditRole));
    EXPECT_EQ(announced.size(), 2);
}

TEST_F(WorkTableModelTest, TickingAllTicksTheRowsShownWithOneUpdate)
{
    ui::WorkTableModel m(conn, QStringLiteral("#TempGrid"));
    m.setCheckColumn(QStringLiteral("Flag"));
    m.setFilter(db::Condition().startsWith("Nazov", "c", true)); // cukor and chlieb
    ASSERT_EQ(m.rowCount(), 2);
    QList<QPair<int, bool>> announced;
    QObject::connect(&m, &ui::WorkTableModel::checkChanged,
                     [&](int row, bool checked) { announced.append({row, checked}); });
    m.setAllChecked(true);
    EXPECT_TRUE(m.isChecked(0));
    EXPECT_TRUE(m.isChecked(1));
    // The filter is lifted to see the rows it had hidden. Cukor and chlieb are IDs 2 and 4, now
    // ticked next to ID 1; IDs 3 and 5 were not shown and must still be clear.
    m.setFilter(db::Condition());
    QList<bool> ticks;
    for (int r = 0; r < m.rowCount(); ++r)
        ticks << m.isChecked(r);
    // ID 1 was ticked before; the rows filtered out stay as they were.
    EXPECT_EQ(ticks, (QList<bool>{true, true, false, true, false}));
    // With no filter all five rows are shown, so all five are cleared, including ID 1, which
    // setAllChecked(true) had not touched.
    m.setAllChecked(false);
    ticks.clear();
    for (int r = 0; r < m.rowCount(); ++r)
        ticks << m.isChecked(r);
    EXPECT_EQ(ticks, (QList<bool>{false, false, false, false, false}));
    // Ticking all rows at once sends no checkChanged, so whoever keeps a count or a sum from that
    // signal has to bring it up to date after the call.
    EXPECT_TRUE(announced.isEmpty());
}

TEST_F(WorkTableModelTest, FurtherTickColumnsAreWrittenInPlaceWithoutColourOrAnnouncement)
{
    // The column has to exist before the model is made, since the model looks its fields up by
    // name. The existing rows get null in it, which shows as an unticked box.
    conn.exec(QStringLiteral("ALTER TABLE temp.\"#TempGrid\" ADD COLUMN Druhy LOGICAL"));
    ui::WorkTableModel m(conn, QStringLiteral("#TempGrid"));
    m.setCheckColumn(QStringLiteral("Flag"));
    m.setTickColumns({QStringLiteral("Druhy")});
    const int druhy = m.fieldIndex("Druhy");
    EXPECT_TRUE(m.flags(m.index(0, druhy)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(m.data(m.index(0, druhy)).toString().isEmpty());
    EXPECT_EQ(m.data(m.index(1, druhy), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    QList<QPair<int, bool>> announced;
    QObject::connect(&m, &ui::WorkTableModel::checkChanged,
                     [&](int row, bool checked) { announced.append({row, checked}); });
    // The write goes to the table at once, as for the main tick column, and the query below reads
    // it back. What differs is the effect around it: isChecked and the row colour answer for the
    // column given to setCheckColumn, which is Flag.
    EXPECT_TRUE(m.setData(m.index(1, druhy), Qt::Checked, Qt::CheckStateRole)); // ID 2
    EXPECT_EQ(m.data(m.index(1, druhy), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    db::Query q(conn, QStringLiteral("SELECT Druhy FROM temp.\"#TempGrid\" WHERE ID = 2"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt64(0), 1);
    // The mark stays Flag's: no colour, no announcement.
    EXPECT_FALSE(m.isChecked(1));
    EXPECT_FALSE(m.data(m.index(1, 1), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(announced.isEmpty());
    EXPECT_THROW(m.setTickColumns({QStringLiteral("NoSuchColumn")}), db::Error);
}

TEST_F(WorkTableOrderTest, LocateFirstFindsTheFirstRowOfAConditionInOrder)
{
    ui::WorkTableModel m(conn, QStringLiteral("#TempSums"));
    m.setOrder({{"Suma", true}});
    struct Case { const char* name; db::Condition condition; const char* filterKod; qint64 id; };
    // By amount the order starts with ID 4 (-10), 8 (0) and 11 (3). So čA, compared in upper case,
    // meets Čaj, ID 4, before čaj, ID 11; the code A gives ID 2 with 200 before ID 5 with 1000;
    // and an amount starting with 2 gives ID 6 once the filter ch has hidden ID 2. An empty
    // condition is met by the first row and does not count as not found.
    const Case cases[] = {
        {"two columns", db::Condition().startsWith("Kod", "b").startsWith("Suma", "1"), nullptr, 1},
        {"first in order", db::Condition().startsWith("Kod", "A"), nullptr, 2},
        {"upper-cased", db::Condition().startsWithUpper("Kod", "čA"), nullptr, 4},
        {"within the filter", db::Condition().startsWith("Suma", "2"), "ch", 6},
        {"none", db::Condition().startsWith("Kod", "q"), nullptr, -1},
        {"no condition: the first row", db::Condition(), nullptr, 4},
    };
    for (const Case& c : cases) {
        m.setFilter(c.filterKod ? db::Condition().startsWith("Kod", QString::fromUtf8(c.filterKod), false)
                                : db::Condition());
        const int row = m.locateFirst(c.condition);
        EXPECT_EQ(row < 0 ? -1 : m.value(row, "ID").toLongLong(), c.id) << c.name;
    }
    EXPECT_THROW(m.locateFirst(db::Condition().startsWith("Nic", "a")), db::Error);
}

// ---- rows sorted as they are read, the index made when first walked ------------------------

class SortedHereTest : public WorkTableOrderTest {
protected:
    void SetUp() override
    {
        WorkTableOrderTest::SetUp();
        // Keys that tie (the same first letters, case, accents, digits alone),
        // nulls, numbers and texts in one plain column, reals with -0.0.
        conn.exec(QStringLiteral(
            "CREATE TEMP TABLE \"#TempMix\" (ID INTEGER, Kod TEXT COLLATE SLOVAK, Cislo INTEGER, Suma DOUBLE,"
            " Txt TEXT, Pozn TEXT COLLATE NOCASE_SK);"
            "INSERT INTO \"#TempMix\" (rowid, ID, Kod, Cislo, Suma, Txt, Pozn) VALUES"
            " (1, 1, 'chlieb', 3, 2.5, 'b', 'x'), (2, 2, 'cukor', NULL, -1, 'B', 'y'),"
            " (3, 3, 'Čaj', 3, 0.0, 'á', 'X'), (4, 4, 'čaj', 'tri', -0.0, NULL, 'a'),"
            " (5, 5, NULL, 1, NULL, 'a', 'b'), (6, 6, 'hrach', -7, 1e300, 'b', 'c'),"
            " (7, 7, 'Čaj', 3, 2, '', 'd'), (8, 8, '', NULL, 2.5, 'ab', 'e'),"
            " (9, 9, 'abcdefghijklmnoX', 2, -1e-300, 'c', 'f'), (10, 10, 'abcdefghijklmnoA', 2, 7, 'c', 'g'),"
            " (11, 11, '0000000010', 0, 3, 'z', 'h'), (12, 12, '000000001', 9, 3, 'Z', 'i'),"
            " (13, 13, '0000000002', 9, NULL, 'ä', 'j'), (14, 14, 'Ábel', 1, 1, 'b', 'k'),"
            " (15, 15, 'abel', 1, 1, 'b', 'l'), (16, 16, 'Abel', NULL, 0, 'b', 'm'),"
            " (17, 17, NULL, 5, -3, 'q', 'n'), (18, 18, 'h', 4, 4, 'q', 'o');"));
    }

    // Gives the rowids as SQLite itself orders them, using the ORDER BY text that ui::orderByList
    // builds from the terms. This is the reference for the in-memory sort; the optional condition
    // must say in SQL what the model's filter says.
    QList<qint64> sqlOrder(const QList<ui::OrderTerm>& terms, const QString& where = {})
    {
        QStringList columns;
        QList<bool> keyed;
        // The columns and flags are built in step with the terms, because orderByList matches them
        // by position. Kod is the SLOVAK column of this table, so it alone gets a key, and not
        // when the term is numeric, since it is then compared as a number.
        for (const ui::OrderTerm& t : terms) {
            columns << t.column;
            keyed << (!t.numeric && t.column.compare(QStringLiteral("Kod"), Qt::CaseInsensitive) == 0);
        }
        db::Query q(conn, QStringLiteral("SELECT rowid FROM temp.\"#TempMix\"%1 ORDER BY %2")
                              .arg(where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where,
                                   ui::orderByList(terms, columns, keyed)));
        QList<qint64> out;
        while (q.next())
            out << q.asInt64(0);
        return out;
    }

    // Compares by rowid and not by cell values, as equal values are frequent in this table and
    // would hide two tied rows that changed places.
    static QList<qint64> rowids(const ui::WorkTableModel& m)
    {
        QList<qint64> out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.rowIdAt(r);
        return out;
    }
};

TEST_F(SortedHereTest, RowsSortedAsTheyAreReadComeInTheOrderSqlGives)
{
    using T = ui::OrderTerm;
    struct Case {
        const char* name;
        QList<T> terms;
        bool inMemory; // false: a value only SQL orders, and the index is made
    };
    // Two cases are left to SQL: the text 'tri' in Cislo under a numeric term, and Pozn, whose
    // collation is not SLOVAK. The same 'tri' in a plain term on Cislo is sorted in memory, so the
    // content of the column decides together with the kind of term.
    const Case cases[] = {
        {"a SLOVAK text", {T{"Kod"}}, true},
        {"a SLOVAK text, descending", {T{"Kod", false, true}}, true},
        {"text, then a number descending", {T{"Kod"}, T{"Cislo", false, true}}, true},
        {"nulls, integers and texts in a plain column", {T{"Cislo"}}, true},
        {"reals by value", {T{"Suma", true}}, true},
        {"reals descending, then text", {T{"Suma", true, true}, T{"Kod"}}, true},
        {"plain text by its bytes", {T{"Txt"}}, true},
        {"every term descending: rowids too", {T{"Txt", false, true}, T{"Kod", false, true}}, true},
        {"plain reals", {T{"Suma"}}, true},
        {"a text in a numeric term", {T{"Cislo", true}}, false},
        {"another collation", {T{"Pozn"}}, false},
        {"text, then plain reals", {T{"Kod"}, T{"Suma"}}, true},
    };
    for (const Case& c : cases) {
        int made = 0;
        // The callback makes no index, it just counts and checks the terms it is given. The order
        // must be right all the same: an index speeds up the SQL walk but does not decide the
        // result.
        ui::WorkTableModel m(conn, QStringLiteral("#TempMix"), c.terms, [&](const QList<T>& terms) {
            EXPECT_EQ(terms, c.terms) << c.name;
            ++made;
        });
        EXPECT_EQ(rowids(m), sqlOrder(c.terms)) << c.name;
        EXPECT_EQ(made, c.inMemory ? 0 : 1) << c.name;
    }
    // A plain column holding integers and reals alike goes to SQL, which
    // compares them exactly.
    conn.exec(QStringLiteral("UPDATE temp.\"#TempMix\" SET Cislo = 2.5 WHERE ID = 9"));
    int made = 0;
    ui::WorkTableModel mixed(conn, QStringLiteral("#TempMix"), {T{"Cislo"}}, [&](const QList<T>&) { ++made; });
    EXPECT_EQ(rowids(mixed), sqlOrder({T{"Cislo"}}));
    EXPECT_EQ(made, 1);
    // So does a blob in a SLOVAK column.
    conn.exec(QStringLiteral("UPDATE temp.\"#TempMix\" SET Kod = x'6869' WHERE ID = 18"));
    made = 0;
    ui::WorkTableModel blob(conn, QStringLiteral("#TempMix"), {T{"Kod"}}, [&](const QList<T>&) { ++made; });
    EXPECT_EQ(rowids(blob), sqlOrder({T{"Kod"}}));
    EXPECT_EQ(made, 1);
}

// Names alike in more letters than the key holds leave their order to the
// comparison of the texts, which takes "ch" as one letter after "h" there
// too, in every way the rows are sorted here and as SQL sorts them.
TEST_F(SortedHereTest, TextsAlikeBeyondTheKeyTakeChAsOneLetter)
{
    using T = ui::OrderTerm;
    // The stem is long enough to use up the key, so names that differ after it have equal keys.
    // The ASSERT below guards this: with a longer key the test would still pass, but without
    // reaching the comparison of the texts.
    const QString stem = QStringLiteral("Slovenská sporiteľňa, pobočka ");
    // In the Slovak order; the IDs are given in another.
    const QStringList sorted = {"c", "cesta", "čaj", "dom", "h", "hora", "Hrad", "ch", "cH", "Ch", "CH", "chata",
                                "Chata", "chyba", "ihla"};
    ASSERT_EQ(db::slovakOrderKey(stem + sorted.first()), db::slovakOrderKey(stem + sorted.last()));
    conn.exec(QStringLiteral("CREATE TEMP TABLE \"#TempStem\" (ID INTEGER, Kod TEXT COLLATE SLOVAK, Cislo INTEGER)"));
    db::Query ins(conn, QStringLiteral("INSERT INTO temp.\"#TempStem\" VALUES (?, ?, ?)"));
    QVector<QVector<QVariant>> held;
    // The loop below uses 15 as a plain number in its modulus, so a name added to the list without
    // changing the loop has to stop the test here.
    ASSERT_EQ(sorted.size(), 15);
    for (int id = 1; id <= sorted.size(); ++id) {
        // 7 and 15 share no factor, so the products modulo 15 meet each index once: ID 1 takes
        // index 7 (ch), ID 2 index 14 (ihla) and ID 15 index 0 (c). Rowid order is therefore far
        // from the sorted order, and a sort that did nothing could not pass.
        const QString& name = sorted[(id * 7) % 15]; // every one once, out of order
        ins.bindAll(QVariantList{id, stem + name, id % 2});
        ins.execute();
        held << QVector<QVariant>{id, stem + name, id % 2};
    }
    // Cuts the common stem off each name and joins the rest, so that a failure prints a short list
    // showing which letter is out of place.
    const auto names = [&](const ui::WorkTableModel& m) {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.value(r, QStringLiteral("Kod")).toString().mid(stem.size());
        return out.join(QLatin1Char(' ')).toStdString();
    };
    QStringList descending = sorted;
    std::reverse(descending.begin(), descending.end());
    const QList<T> byKod{T{"Kod"}};
    const QList<T> byKodDesc{T{"Kod", false, true}};
    const QList<T> byKodCislo{T{"Kod"}, T{"Cislo", false, true}};
    struct Case {
        const char* name;
        QList<T> terms;
        std::string names;
    };
    // All names differ, so the number in the third case never has to settle a tie and the expected
    // order is the same as for the name alone; what it checks is that a second term does not
    // disturb the first.
    const Case cases[] = {
        {"ascending", byKod, sorted.join(QLatin1Char(' ')).toStdString()},
        {"descending", byKodDesc, descending.join(QLatin1Char(' ')).toStdString()},
        {"then a number", byKodCislo, sorted.join(QLatin1Char(' ')).toStdString()},
    };
    for (const Case& c : cases) {
        int made = 0;
        ui::WorkTableModel m(conn, QStringLiteral("#TempStem"), c.terms, [&made](const QList<T>&) { ++made; });
        EXPECT_EQ(names(m), c.names) << c.name;
        EXPECT_EQ(made, 0) << c.name;
        // The same as SQL without an index.
        db::Query q(conn, QStringLiteral("SELECT Kod FROM temp.\"#TempStem\" NOT INDEXED ORDER BY %1")
                              .arg(ui::orderByList(c.terms, {"Kod", "Cislo"}, {true, false})));
        QStringList bySql;
        while (q.next())
            bySql << q.asString(0).mid(stem.size());
        EXPECT_EQ(bySql.join(QLatin1Char(' ')).toStdString(), c.names) << c.name;
    }
    // Rows held before their table is made.
    const QList<ui::WorkTableModel::HeldColumn> columns{{"ID", "INTEGER", {}},
                                                        {"Kod", "TEXT COLLATE SLOVAK", "SLOVAK"},
                                                        {"Cislo", "INTEGER", {}}};
    const std::unique_ptr<ui::WorkTableModel> rows =
        ui::WorkTableModel::ofHeldRows(conn, QStringLiteral("#TempHeldStem"), columns, held, byKod);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(names(*rows), sorted.join(QLatin1Char(' ')).toStdString());
}

TEST_F(SortedHereTest, TheIndexIsMadeOnceWhenAQueryFirstWalksTheOrder)
{
    using T = ui::OrderTerm;
    // Records each list of terms the model asks an index for, in order. The model below, with its
    // changing orders, and the failing one at the end share this list, so the sizes checked later
    // count the requests of both.
    QList<QList<T>> made;
    ui::WorkTableModel m(conn, QStringLiteral("#TempMix"), {T{"Kod"}},
                         [&](const QList<T>& terms) { made << terms; });
    EXPECT_TRUE(made.isEmpty());
    // Another order and a filter are sorted here too.
    m.setOrder({T{"Suma", true}});
    m.setFilter(db::Condition().add("Suma", db::Condition::Op::Greater, 0));
    EXPECT_EQ(rowids(m), sqlOrder({T{"Suma", true}}, QStringLiteral("Suma > 0")));
    m.select();
    EXPECT_TRUE(made.isEmpty());
    // A search walks the rows held here, without the index.
    const int row = m.locatePrefix(QStringLiteral("Kod"), QStringLiteral("ab"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(m.value(row, QStringLiteral("ID")).toLongLong(), 15); // "abel" 1.00 before "abc…" 7.00
    EXPECT_TRUE(made.isEmpty());
    // The first query that walks the order: its index first, once.
    EXPECT_GE(m.locateFirst(db::Condition().startsWith("Kod", "h")), 0);
    EXPECT_EQ(made, (QList<QList<T>>{{T{"Suma", true}}}));
    // A second search, a new select and a full read of the rows follow under the same order. The
    // count must stay at 1: once asked for, the index is not requested again while the order
    // lasts.
    EXPECT_GE(m.locateFirst(db::Condition().startsWith("Kod", "a")), 0);
    m.select();
    EXPECT_EQ(rowids(m), sqlOrder({T{"Suma", true}}, QStringLiteral("Suma > 0")));
    EXPECT_EQ(made.size(), 1);
    // A new order: sorted here until a search walks it.
    m.setFilter({});
    m.setOrder({T{"Kod"}, T{"Cislo"}});
    EXPECT_EQ(rowids(m), sqlOrder({T{"Kod"}, T{"Cislo"}}));
    EXPECT_EQ(made.size(), 1);
    qint64 firstC = -1;
    // IDs 3, 4 and 7 are the codes that start with č in either case. The first of them in the SQL
    // order is what the search has to find, and this order is worked out by SQLite and not taken
    // from the model.
    for (const qint64 id : sqlOrder({T{"Kod"}, T{"Cislo"}}))
        if (id == 3 || id == 4 || id == 7) {
            firstC = id;
            break;
        }
    EXPECT_EQ(m.locateFirst(db::Condition().startsWith("Kod", "č")), m.rowOfRowId(firstC));
    EXPECT_EQ(made.last(), (QList<T>{T{"Kod"}, T{"Cislo"}}));
    // A failure to make the index goes to the caller, and the next walk asks again.
    ui::WorkTableModel failing(conn, QStringLiteral("#TempMix"), {T{"Kod"}}, [&](const QList<T>& terms) {
        made << terms;
        // made already holds two entries, so this model's first request is the third and throws,
        // while its second is the fourth and goes through. Had the model marked the index as made
        // before the callback returned, the second search would not ask and the size would stay at
        // 3.
        if (made.size() == 3)
            throw db::Error(SQLITE_FULL, QStringLiteral("database or disk is full"));
    });
    EXPECT_THROW(failing.locateFirst(db::Condition().startsWith("Kod", "a")), db::Error);
    EXPECT_GE(failing.locateFirst(db::Condition().startsWith("Kod", "a")), 0);
    EXPECT_EQ(made.size(), 4);
}

// The first keystroke finds the row the index would: for every kind of
// order, sorted here or left to SQL, with and without a filter, a search on
// the order's column or another one finds in the rows sorted here the row
// the query on the order's index finds, and makes no index.
TEST_F(SortedHereTest, TheFirstSearchFindsTheRowTheIndexWould)
{
    using T = ui::OrderTerm;
    struct Order {
        const char* name;
        QList<T> terms;
        bool here; // sorted here; otherwise the index is made at once
    };
    const Order orders[] = {
        {"a SLOVAK text", {T{"Kod"}}, true},
        {"a SLOVAK text, descending", {T{"Kod", false, true}}, true},
        {"text, then a number descending", {T{"Kod"}, T{"Cislo", false, true}}, true},
        {"integers and a text in a plain column", {T{"Cislo"}}, true},
        {"reals by value", {T{"Suma", true}}, true},
        {"plain text", {T{"Txt"}}, true},
        {"every term descending", {T{"Txt", false, true}, T{"Kod", false, true}}, true},
        {"a text in a numeric term", {T{"Cislo", true}}, false},
        {"another collation", {T{"Pozn"}}, false},
    };
    // Texts a decoder may read in its own way: cut or ill-formed sequences,
    // an encoded surrogate, an overlong form, a noncharacter, a byte order mark.
    conn.exec(QStringLiteral(
        "INSERT INTO \"#TempMix\" (rowid, ID, Kod, Cislo, Suma, Txt, Pozn) VALUES"
        " (19, 19, CAST(x'61c3' AS TEXT), 1, 1, CAST(x'61c3' AS TEXT), 'p'),"
        " (20, 20, CAST(x'c3a162ff' AS TEXT), 2, 2, CAST(x'c3a162ff' AS TEXT), 'q'),"
        " (21, 21, CAST(x'efbbbf6162' AS TEXT), 3, 3, CAST(x'efbbbf6162' AS TEXT), 'r'),"
        " (22, 22, CAST(x'eda0806162' AS TEXT), 4, 4, CAST(x'eda0806162' AS TEXT), 's'),"
        " (23, 23, CAST(x'c0af61' AS TEXT), 5, 5, CAST(x'c0af61' AS TEXT), 't'),"
        " (24, 24, CAST(x'efbfbe61' AS TEXT), 6, 6, CAST(x'efbfbe61' AS TEXT), 'u')"));
    const QStringList fields = {"Kod", "Txt", "Cislo", "Suma", "Pozn"};
    // Numbers are searched by their text too, hence "2.", "-", "7.0" and "1.0e", which SQLite
    // writes at the start of a value like 1e300. The replacement character, the byte order mark
    // and the noncharacter aim at the ill-formed rows above, where a decoded text may match
    // although the stored bytes do not.
    const QStringList prefixes = {"a", "A", "Á", "ab", "ABEL", "c", "C", "ch", "cH", "č", "ČAJ", "h", "i", "0",
                                  "000000001", "1", "2", "2.", "-", "-1", "7.0", "1.0e", "t", "B", "z", "x", "%",
                                  "_", "ä", "q", "abcdefghijklmno", "abcdefghijklmnox", "áb", "\uFFFD", "a\uFFFD",
                                  "\uFEFF", "\uFEFFa", "/", "\uFFFEa", "\uFFFD\uFFFD"};
    // The second filter hides IDs 1 to 4, some of which are the first match without it, so the
    // search has to skip rows that are in the table but not in the view.
    const db::Condition filters[] = {db::Condition(), db::Condition().add("ID", db::Condition::Op::Greater, 4)};
    // Returns the rowid of the match or -1. Rowids identify the record found, whichever model it
    // came from, and are valid here because the order of the two models is compared first.
    const auto found = [](const ui::WorkTableModel& m, const QString& field, const QString& prefix) {
        const int row = m.locatePrefix(field, prefix);
        return row < 0 ? qint64(-1) : m.rowIdAt(row);
    };
    for (const Order& o : orders) {
        for (const db::Condition& filter : filters) {
            const std::string name = std::string(o.name) + (filter.isEmpty() ? "" : ", filtered");
            int made = 0;
            ui::WorkTableModel here(conn, QStringLiteral("#TempMix"), o.terms,
                                    [&made](const QList<T>&) { ++made; });
            here.setFilter(filter);
            // Made after the first model has been built and filtered, so that model did its
            // sorting without it. The second model, with no callback, is made over the table once
            // the index is there and serves as the reference.
            ui::createIndex(conn, QStringLiteral("#TempMix"), QStringLiteral("f"), QStringLiteral("t"), o.terms);
            ui::WorkTableModel indexed(conn, QStringLiteral("#TempMix"), o.terms);
            indexed.setFilter(filter);
            // A fatal check, since comparing searches makes no sense when the two models already
            // disagree about the rows.
            ASSERT_EQ(rowids(here), rowids(indexed)) << name;
            EXPECT_EQ(made, o.here ? 0 : 1) << name;
            for (const QString& field : fields)
                for (const QString& prefix : prefixes)
                    EXPECT_EQ(found(here, field, prefix), found(indexed, field, prefix))
                        << name << ": " << field.toStdString() << " " << prefix.toStdString();
            // Repeated after the searches: had any of them gone to SQL, the callback would have
            // been called and the count would have grown from its value above.
            EXPECT_EQ(made, o.here ? 0 : 1) << name;
            // The next order uses the same index name, and the next model has to be read without
            // an index in place.
            conn.exec(QStringLiteral("DROP INDEX temp.\"f:t\""));
        }
    }
}

// A search here follows its table: values changed in place and told to the
// model, rows deleted, a row in insert; it then finds what SQL finds.
TEST_F(SortedHereTest, ASearchHereFollowsTheTable)
{
    using T = ui::OrderTerm;
    const QList<T> terms{T{"Kod"}, T{"Cislo"}};
    int made = 0;
    ui::WorkTableModel here(conn, QStringLiteral("#TempMix"), terms, [&made](const QList<T>&) { ++made; });
    // Compares the long-lived model with one built on the spot, so the reference reflects the
    // table at that very step. It searches Kod, the first column of the order, and Txt, which is
    // no part of it, and reports the step in a failure.
    const auto same = [&](const char* step) {
        ui::WorkTableModel sql(conn, QStringLiteral("#TempMix"), terms);
        for (const QString& field : {QStringLiteral("Kod"), QStringLiteral("Txt")})
            for (const QString& prefix : {"a", "b", "č", "ch", "h", "nový", "q", "0"}) {
                const int a = here.locatePrefix(field, prefix);
                const int b = sql.locatePrefix(field, prefix);
                EXPECT_EQ(a < 0 ? -1 : here.rowIdAt(a), b < 0 ? -1 : sql.rowIdAt(b))
                    << step << ": " << field.toStdString() << " " << prefix.toStdString();
            }
    };
    same("as read");
    // A text the statement could not bind is refused as SQL refuses it.
    EXPECT_THROW(here.locatePrefix(QStringLiteral("Kod"), QString(QChar(0xD800))), db::Error);
    // A column searched but not ordered by, changed through the model.
    here.setStoredValue(3, QStringLiteral("Txt"), QStringLiteral("nový"));
    same("a stored value");
    // Rows deleted and a row in insert.
    here.setEditingEnabled(true);
    // Rowid 15 is turned into a row first, as deleteRow takes a position in the current order. The
    // second delete then takes whatever row stands first, so positions shift both in the middle
    // and at the top.
    ASSERT_TRUE(here.deleteRow(here.rowOfRowId(15)));
    ASSERT_TRUE(here.deleteRow(0));
    same("rows deleted");
    ASSERT_TRUE(here.insert(4));
    // The pending row stands at row 4, ahead of the table's codes starting with a, so it would be
    // the first hit for "a" if the search counted it. It is not in the table yet and has to be
    // passed over, while the rows after it are still found at their shifted positions.
    ASSERT_TRUE(here.setBufferValue(QStringLiteral("Kod"), QStringLiteral("a")));
    ASSERT_TRUE(here.setBufferValue(QStringLiteral("Txt"), QStringLiteral("a")));
    same("a row in insert");
    here.cancel();
    same("the insert cancelled");
    // Up to this point no step touched the order's columns in a stored row, so all the searches
    // were answered from memory.
    EXPECT_EQ(made, 0);
    // The order's column changed in place: the search goes to SQL, whose
    // walk needs the index.
    conn.exec(QStringLiteral("UPDATE temp.\"#TempMix\" SET Kod = 'nový' WHERE ID = 6"));
    // Without this call the model could not know of the change, which was made by SQL behind its
    // back. The order held in memory may no longer be right for Kod, and one index is requested,
    // for the first search, and not one per search.
    here.refreshRows();
    same("values changed in place");
    EXPECT_EQ(made, 1);
}

// ---- the edit buffer ---------------------------------------------------------------------

namespace {

// Reads the names straight from the table in rowid order, past any model. The edit tests use it to
// tell what has been written from what is still in the buffer.
QStringList storedNames(db::Connection& conn)
{
    db::Query q(conn, QStringLiteral("SELECT Nazov FROM temp.\"#TempGrid\" ORDER BY rowid"));
    QStringList out;
    while (q.next())
        out << q.asString(0);
    return out;
}

} // namespace

TEST_F(WorkTableModelTest, ReadOnlyUntilEditingIsSwitchedOn)
{
    ui::WorkTableModel m(conn, QStringLiteral("#TempGrid"));
    EXPECT_FALSE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.setData(m.index(0, 1), QStringLiteral("iné"), Qt::EditRole));
    // The buffer belongs to a row in edit or insert; with none begun, setting a value is refused
    // and reported by false.
    EXPECT_FALSE(m.setBufferValue(QStringLiteral("Nazov"), QStringLiteral("iné"))); // no row in edit
    m.setEditingEnabled(true);
    EXPECT_TRUE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(WorkTableModelTest, AnInsertedRowIsShownFromTheBufferAndTakesItsPlaceWhenPosted)
{
    ui::WorkTableModel m(conn, QStringLiteral("#TempGrid"), {ui::OrderTerm{QStringLiteral("Nazov")}});
    m.setEditingEnabled(true);
    QList<int> postedAt;
    QObject::connect(&m, &ui::WorkTableModel::posted, [&](int row) { postedAt << row; });

    // The new row appears where it was asked for, at row 1, although the model is ordered by
    // Nazov; its place in that order is found when it is posted. Until then it has no rowid,
    // reports -1, and its cells are null.
    ASSERT_TRUE(m.insert(1));
    EXPECT_EQ(m.editState(), ui::WorkTableModel::EditState::Insert);
    EXPECT_EQ(m.editRow(), 1);
    EXPECT_EQ(m.rowCount(), 6);
    EXPECT_EQ(m.rowIdAt(1), -1); // not in the table yet
    EXPECT_EQ(m.value(1, "Nazov"), QVariant());
    EXPECT_TRUE(m.setBufferValue(QStringLiteral("Nazov"), QStringLiteral("ďatelina")));
    EXPECT_TRUE(m.setBufferValue(QStringLiteral("ID"), QStringLiteral("6")));
    // A blank text in a number column is stored as null and not as 0 or as text; the check after
    // the post reads it back as null.
    EXPECT_TRUE(m.setBufferValue(QStringLiteral("Suma"), QStringLiteral(" "))); // nothing typed: null
    EXPECT_EQ(m.data(m.index(1, 1)).toString(), "ďatelina");
    EXPECT_EQ(storedNames(conn).size(), 5); // nothing written before the post

    ASSERT_TRUE(m.post());
    EXPECT_EQ(m.editState(), ui::WorkTableModel::EditState::Browse);
    EXPECT_EQ(m.rowCount(), 6);
    // cukor, čaj, Dáta, ďatelina, hrach, chlieb
    EXPECT_EQ(column(m, "Nazov"), QStringList({"cukor", "čaj", "Dáta", "ďatelina", "hrach", "chlieb"}));
    // The signal gives the row where the record ended up and not the one where it was inserted:
    // ďatelina was typed at row 1 and stands at row 3, after cukor, čaj and Dáta.
    EXPECT_EQ(postedAt, QList<int>{3});
    // The ID was typed as the text "6" and comes back as a 64-bit integer, so a value from an
    // editor takes the type of its column on the way to the table.
    EXPECT_EQ(m.value(3, "ID"), QVariant(6LL));
    EXPECT_TRUE(m.value(3, "Suma").isNull());
    EXPECT_EQ(storedNames(conn).size(), 6);

    // An insert dropped leaves no trace.
    ASSERT_TRUE(m.insert(0));
    m.setBufferValue(QStringLiteral("Nazov"), QStringLiteral("zrušené"));
    m.cancel();
    EXPECT_EQ(m.rowCount(), 6);
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), "cukor");
    EXPECT_EQ(storedNames(conn).size(), 6);
}

TEST_F(WorkTableModelTest, AnEditedRowIsWrittenInPlaceOrGetsItsValuesBack)
{
    ui::WorkTableModel m(conn, QStringLiteral("#TempGrid"));
    m.setEditingEnabled(true);
    QTableView view;
    view.setModel(&m);
    // Through the view's editor role: the edit of that row begins.
    ASSERT_TRUE(m.setData(m.index(1, 1), QStringLiteral("múka"), Qt::EditRole));
    EXPECT_EQ(m.editState(), ui::WorkTableModel::EditState::Edit);
    EXPECT_EQ(m.data(m.index(1, 1)).toString(), "múka");
    m.cancel();
    // The buffer held the change and the table was never touched, so cancelling brings back the
    // stored name.
    EXPECT_EQ(m.data(m.index(1, 1)).toString(), "cukor");

    // A cell of another row posts the pending edit first.
    ASSERT_TRUE(m.setData(m.index(1, 1), QStringLiteral("múka"), Qt::EditRole));
    // Row 4 is not the row in edit, so row 1 is posted first and then the edit of row 4 begins. By
    // the time of the explicit post below, múka is already stored; that post writes just the
    // amount, and the name in the same row stays hrach.
    ASSERT_TRUE(m.setData(m.index(4, 2), QStringLiteral("7.5"), Qt::EditRole));
    EXPECT_EQ(m.editRow(), 4);
    ASSERT_TRUE(m.post());
    EXPECT_EQ(storedNames(conn), QStringList({"čaj", "múka", "Dáta", "chlieb", "hrach"}));
    EXPECT_EQ(m.value(4, "Suma").toDouble(), 7.5);
    EXPECT_EQ(m.value(4, "Nazov").toString(), "hrach");
}

TEST_F(WorkTableModelTest, AViewsCurrentRowFollowsThePostedRow)
{
    ui::WorkTableModel m(conn, QStringLiteral("#TempGrid"), {ui::OrderTerm{QStringLiteral("Nazov")}});
    m.setEditingEnabled(true);
    QTableView view;
    view.setModel(&m);
    ASSERT_TRUE(m.edit(0)); // cukor
    view.setCurrentIndex(m.index(0, 1));
    m.setBufferValue(QStringLiteral("Nazov"), QStringLiteral("zeler"));
    ASSERT_TRUE(m.post());
    // Renamed from cukor to zeler, the row moves from the first place to the last, behind čaj,
    // Dáta, hrach and chlieb. The view's current index has to move with it, or the user would go
    // on working in a different record.
    EXPECT_EQ(view.currentIndex().row(), 4);
    EXPECT_EQ(m.data(view.currentIndex()).toString(), "zeler");
}

TEST_F(WorkTableModelTest, HooksRefuseCorrectOrUndoTheWrite)
{
    ui::WorkTableModel m(conn, QStringLiteral("#TempGrid"));
    m.setEditingEnabled(true);
    // The hooks below capture these flags by reference, so the test can switch one behaviour on
    // and off between calls without installing new hooks.
    bool refuseInsert = false;
    bool refusePost = false;
    bool dropOnPost = false;
    bool failAfterPost = false;
    bool refuseDelete = false;
    bool failAfterDelete = false;
    QList<QVariantMap> deleted;
    ui::WorkTableModel::EditHooks hooks;
    hooks.beforeInsert = [&] { return !refuseInsert; };
    // Runs once the new row is in insert, which is why it can fill the buffer; the values it sets
    // are defaults the user can still overwrite.
    hooks.afterInsert = [&] { m.setBufferValue(QStringLiteral("ID"), 99); };
    // A hook may cancel the edit it was asked about. The post then has no row left to write and
    // must return false without touching the buffer again.
    hooks.beforePost = [&] {
        if (dropOnPost)
            m.cancel();
        return !refusePost && !dropOnPost;
    };
    // Called after the row is written, with its rowid, and before the write is final: an exception
    // thrown here takes the write back and reaches the caller of post().
    hooks.afterPost = [&](qint64 rowid) {
        if (failAfterPost)
            throw db::Error(1, QStringLiteral("zápis zlyhal"));
        m.setStoredValue(rowid, QStringLiteral("Flag"), 1);
    };
    hooks.beforeDelete = [&](int) { return !refuseDelete; };
    // Gets the values of the deleted row, as they can no longer be read from the table. They are
    // recorded before the possible throw, so a delete that is undone adds an entry too.
    hooks.afterDelete = [&](const QVariantMap& values) {
        deleted << values;
        if (failAfterDelete)
            throw db::Error(1, QStringLiteral("výmaz zlyhal"));
    };
    m.setEditHooks(hooks);

    refuseInsert = true;
    EXPECT_FALSE(m.insert(0));
    EXPECT_EQ(m.rowCount(), 5);
    refuseInsert = false;

    ASSERT_TRUE(m.insert(5));
    EXPECT_EQ(m.value(5, "ID").toInt(), 99); // filled after the insert
    m.setBufferValue(QStringLiteral("Nazov"), QStringLiteral("soľ"));
    refusePost = true;
    EXPECT_FALSE(m.post());
    // Refused by the hook, the row stays in insert with what was typed, so the user can correct it
    // and post again.
    EXPECT_EQ(m.editState(), ui::WorkTableModel::EditState::Insert); // kept with its values
    EXPECT_EQ(m.bufferValue(QStringLiteral("Nazov")).toString(), "soľ");
    refusePost = false;
    failAfterPost = true;
    EXPECT_THROW(m.post(), db::Error);
    // The same holds when the write was made and then undone: the exception must not cost the user
    // the values, and the next post writes them again from the same buffer.
    EXPECT_EQ(m.editState(), ui::WorkTableModel::EditState::Insert);
    EXPECT_EQ(storedNames(conn).size(), 5); // the write undone
    failAfterPost = false;
    ASSERT_TRUE(m.post());
    EXPECT_EQ(m.value(5, "Flag").toInt(), 1); // the hook's correction
    EXPECT_EQ(storedNames(conn).size(), 6);

    // A hook that drops the new row: it disappears.
    ASSERT_TRUE(m.insert(0));
    dropOnPost = true;
    EXPECT_FALSE(m.post());
    // The cancelled insert takes its row out of the view, so the count is back at the six stored
    // rows.
    EXPECT_EQ(m.rowCount(), 6);
    EXPECT_FALSE(m.isEditing());
    dropOnPost = false;

    refuseDelete = true;
    EXPECT_FALSE(m.deleteRow(0));
    refuseDelete = false;
    failAfterDelete = true;
    // The row has already been deleted when the hook throws, so six stored names afterwards mean
    // that the delete was rolled back and not merely refused.
    EXPECT_THROW(m.deleteRow(0), db::Error);
    EXPECT_EQ(storedNames(conn).size(), 6); // the delete undone
    failAfterDelete = false;
    ASSERT_TRUE(m.deleteRow(0));
    EXPECT_EQ(m.rowCount(), 5);
    EXPECT_EQ(storedNames(conn).first(), "cukor");
    // Two entries although one row is gone: the first comes from the delete that failed and was
    // undone, the second from the one that succeeded.
    ASSERT_EQ(deleted.size(), 2);
    EXPECT_EQ(deleted.last().value("Nazov").toString(), "čaj");

    // Deleting the row in insert only drops it; no hook runs.
    ASSERT_TRUE(m.insert(2));
    // A row in insert is not in the table, so deleting it amounts to a cancel. The hooks for
    // deleting are passed by, which the unchanged number of recorded rows confirms.
    ASSERT_TRUE(m.deleteRow(2));
    EXPECT_EQ(m.rowCount(), 5);
    EXPECT_EQ(deleted.size(), 2);
}
