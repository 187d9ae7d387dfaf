/*
 * Drives a query-backed grid model over a small database file that each test creates for itself,
 * and checks what a view would read from it. A query is set on the model, then its rows, titles,
 * alignment and display texts are read back through the item-model roles, beside the stored
 * values. Titles and alignments given by the caller have to outlive a reload and a changed query,
 * and a query that fails has to leave the last good rows in place.
 */
#include "QueryModel.h"

#include "DbConnection.h"
#include "DbError.h"
#include "GridRoles.h"

#include <QSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class QueryModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        conn.open(dir.filePath(QStringLiteral("query.db")), db::OpenMode::Create);
        // The rows carry the edge cases: a quote inside a name, a negative amount ending in half a
        // cent, and nulls in Nazov, Datum and Flag, which have to show as empty text.
        conn.exec(QStringLiteral(
            "CREATE TABLE tbX (ID INTEGER, Nazov CHAR(20), Suma DOUBLE, Datum DATE, Flag LOGICAL);"
            "INSERT INTO tbX VALUES (1, 'čaj', 10.5, '2024-03-05', 1);"
            "INSERT INTO tbX VALUES (2, 'O''Neil', -0.125, NULL, 0);"
            "INSERT INTO tbX VALUES (3, NULL, 1000, '2024-12-31', NULL);"));
    }

    static QStringList column(const ui::QueryModel& m, int c)
    {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.data(m.index(r, c)).toString();
        return out;
    }

    // Members are destroyed in reverse order, so the connection goes before the directory holding
    // its file; swapped, the directory would be removed under an open database.
    QTemporaryDir dir;
    db::Connection conn;
};

TEST_F(QueryModelTest, RowsColumnsAndDisplay)
{
    ui::QueryModel m;
    m.setQuery(conn, QStringLiteral("SELECT ID, Nazov, Suma, Datum, Flag, Suma * 2 AS Dvojnasobok FROM tbX ORDER BY ID"));
    ASSERT_EQ(m.rowCount(), 3);
    ASSERT_EQ(m.columnCount(), 6);
    EXPECT_EQ(m.fieldName(1), "Nazov");
    EXPECT_EQ(m.fieldIndex("nazov"), 1);
    EXPECT_EQ(m.fieldIndex("Nic"), -1);
    EXPECT_EQ(m.headerData(2, Qt::Horizontal, ui::FieldNameRole).toString(), "Suma");
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), "Suma");

    m.setDisplayFormat("Suma", "#0.00");
    m.setDisplayFormat("Dvojnasobok", "#0.0000");
    struct Case { int column; QStringList shown; };
    // A format rounds the text and not the value: -0.125 under #0.00 shows as -0.13, the half
    // going away from zero, while its double under #0.0000 is -0.2500.
    const Case cases[] = {
        {0, {"1", "2", "3"}},
        {1, {"čaj", "O'Neil", ""}},
        {2, {"10.50", "-0.13", "1000.00"}},
        {3, {"05.03.2024", "", "31.12.2024"}},
        {4, {"True", "False", ""}},
        {5, {"21.0000", "-0.2500", "2000.0000"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(column(m, c.column), c.shown) << c.column;
    // Stored values as they are.
    EXPECT_EQ(m.value(0, "Datum"), QVariant("2024-03-05"));
    EXPECT_EQ(m.value(1, 2), QVariant(-0.125));
    EXPECT_EQ(m.data(m.index(0, 2), Qt::EditRole), QVariant(10.5));
    // Row 7 of three gives an invalid value, not an error.
    EXPECT_FALSE(m.value(7, 0).isValid());
    // Numbers right, the rest the view's default.
    EXPECT_EQ(m.data(m.index(0, 2), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(m.data(m.index(0, 1), Qt::TextAlignmentRole).isValid());
}

TEST_F(QueryModelTest, TitlesAndAlignmentStayAcrossReloads)
{
    ui::QueryModel m;
    m.setQuery(conn, QStringLiteral("SELECT ID, Nazov FROM tbX WHERE ID >= ? ORDER BY ID"), {2});
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_TRUE(m.setHeaderData(1, Qt::Horizontal, QStringLiteral("Názov")));
    EXPECT_TRUE(m.setHeaderData(1, Qt::Horizontal, int(Qt::AlignRight), Qt::TextAlignmentRole));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Názov");
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(m.data(m.index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(m.setHeaderData(9, Qt::Horizontal, QStringLiteral("x")));

    conn.exec(QStringLiteral("INSERT INTO tbX (ID, Nazov) VALUES (4, 'nový')"));
    m.reload();
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Názov");
    EXPECT_EQ(m.data(m.index(2, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));

    // Nazov moves from column 1 to column 0 here, so a title kept by position would now stand over
    // ID.
    m.setQuery(conn, db::Statement{QStringLiteral("SELECT Nazov, ID FROM tbX WHERE ID = ?"), {1}});
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "Názov"); // kept by name
    m.setColumnAlignment(0, {});
    EXPECT_FALSE(m.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).isValid());
}

TEST_F(QueryModelTest, AFailingQueryKeepsTheRows)
{
    ui::QueryModel m;
    m.setQuery(conn, QStringLiteral("SELECT ID FROM tbX"));
    EXPECT_THROW(m.setQuery(conn, QStringLiteral("SELECT Nic FROM tbX")), db::Error);
    // The SQL is valid this time and the bound QSize is what fails, so the rows must survive a
    // refused value as well as refused SQL.
    EXPECT_THROW(m.setQuery(conn, QStringLiteral("SELECT ID FROM tbX WHERE ID = ?"), QVariantList{QVariant::fromValue(QSize())}),
                 db::Error);
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.fieldName(0), "ID");
}

} // namespace
