#include "WorkTableModel.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "GridRoles.h"

#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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

    static QStringList column(const ui::WorkTableModel& m, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.data(m.index(r, m.fieldIndex(field))).toString();
        return out;
    }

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
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, ui::FieldNameRole).toString(), "Nazov");

    // Rows in the order they were added; stored values shown as the grids show them.
    EXPECT_EQ(column(m, "Suma"), QStringList({"10.50", "2.00", "-0.13", "", "1000.00"}));
    EXPECT_EQ(column(m, "Datum"), QStringList({"05.03.2024", "", "31.01.2024", "", ""}));
    EXPECT_EQ(column(m, "Flag"), QStringList({"True", "False", "", "", "False"}));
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
    m.sort(-1);
    EXPECT_EQ(column(m, "ID"), QStringList({"1", "2", "3", "4", "5"}));
}

TEST_F(WorkTableModelTest, SortWalksTheTableIndexWhenThereIsOne)
{
    conn.exec(QStringLiteral("CREATE INDEX temp.\"jan_adsqX.adi:Suma\" ON \"#TempGrid\" (Suma)"));
    ui::WorkTableModel m(conn, QStringLiteral("#TempGrid"));
    m.sort(m.fieldIndex("Suma"), Qt::DescendingOrder);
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
    const QString apostrophe = QStringLiteral("x' OR 1=1 --");
    struct Case { const char* name; db::Condition condition; QStringList ids; };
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
    EXPECT_EQ(m.data(m.index(1, 1)).toString(), "cukor"); // read before: kept until refreshed
    int changed = 0;
    QObject::connect(&m, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    m.refreshRows();
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(m.data(m.index(1, 1)).toString(), "múka");

    conn.exec(QStringLiteral("INSERT INTO temp.\"#TempGrid\" (ID, Nazov) VALUES (6, 'soľ')"));
    m.select();
    EXPECT_EQ(m.rowCount(), 6);
    EXPECT_EQ(m.rowOfRowId(m.rowIdAt(5)), 5);
}

TEST_F(WorkTableModelTest, HundredThousandRowsOpenWithoutReadingThem)
{
    fillMany(100000);
    ui::WorkTableModel m(conn, QStringLiteral("#TempBig"));
    EXPECT_EQ(m.rowCount(), 100000);
    EXPECT_EQ(m.blocksRead(), 0);
    EXPECT_EQ(m.data(m.index(99999, 1)).toString(), "riadok 100000");
    EXPECT_EQ(m.blocksRead(), 1);

    QTableView view;
    view.setModel(&m);
    view.resize(600, 400);
    view.show();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    view.viewport()->repaint();
    EXPECT_LE(m.blocksRead(), 4); // only what is on screen
    m.sort(m.fieldIndex("Suma"), Qt::DescendingOrder);
    EXPECT_EQ(m.value(0, "Suma").toDouble(), 996.0 / 4);
}

TEST_F(WorkTableModelTest, MissingTableFails)
{
    EXPECT_THROW(ui::WorkTableModel(conn, QStringLiteral("#NoSuchTable")), db::Error);
}

} // namespace
