#include "ControlTempTableU.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "YearDbFixture.h"

#include <QObject>
#include <QStringList>

#include <ostream>

#include <gtest/gtest.h>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

CControlTempTable& ctt() { return CControlTempTable::instance(); }

// The chart rows of the closing as a query gives them; untyped columns keep
// each value as it was written (null, an empty text, a number).
class UzatOtvorUctWorkTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        year.exec(QStringLiteral("CREATE TEMP TABLE src (ID, suct, NazovPolozky, Druh, MaDat12, Dal12, MaDat13, Dal13,"
                                 " MaDat14, Dal14, zMaDat, zDal)"));
        table = ctt().CreateAdsTmpTbUzatOtvorUct(year.conn(), &form,
                                                 CGlobalVar::instance().getTempUzatOtvorUctAdsTableName());
    }

    void source(const QVariantList& row)
    {
        year.exec(QStringLiteral("INSERT INTO src VALUES (?, ?, 'Názov', 'A', ?, ?, ?, ?, ?, ?, ?, ?)"), row);
    }

    // Each row as "ID suct MaDat12 … zDal", null shown as "null".
    QStringList rows(WorkTable* t)
    {
        QStringList out;
        for (const QVariantMap& r : year.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t->sqlName()))) {
            QStringList cells;
            for (const QString& c : t->columnNames())
                cells << (r.value(c).isNull() ? QStringLiteral("null") : r.value(c).toString());
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }

    testsupport::YearDb year;
    QObject form;
    WorkTable* table = nullptr;
    ui::ScriptedMessages scripted;
};

TEST_F(UzatOtvorUctWorkTable, ColumnsInOrder)
{
    QStringList layout;
    for (const WorkColumn& c : table->columns()) {
        const char* type = c.type == ftString ? "S" : c.type == ftInteger ? "I" : c.type == ftFloat ? "F" : "?";
        layout << c.name + QLatin1Char(':') + QLatin1String(type) + (c.width ? QString::number(c.width) : QString())
                      + (c.displayFormat.isEmpty() ? QString() : QLatin1Char('/') + c.displayFormat);
    }
    EXPECT_EQ(layout.join(QLatin1Char(' ')),
              QStringLiteral("ID:I suct:S7 MaDat12:F/#0.00 Dal12:F/#0.00 MaDat13:F/#0.00 Dal13:F/#0.00"
                             " MaDat14:F/#0.00 Dal14:F/#0.00 zMaDat:F/#0.00 zDal:F/#0.00"));
    QStringList onConnection;
    for (const db::ColumnInfo& c : year.conn().columns(table->tableName(), QStringLiteral("temp")))
        onConnection << c.name;
    EXPECT_EQ(onConnection, table->columnNames());
    EXPECT_TRUE(scripted.shown().isEmpty());
}

// Period 12 stays as the check left it (null included); the other six
// amounts are never empty; IDs and pairs are trimmed; the final balances
// are added to the sums the caller passes.
TEST_F(UzatOtvorUctWorkTable, FillKeepsPeriod12AndAddsTheFinalBalances)
{
    const QVariant null;
    struct Case {
        const char* name;
        QVariantList row; // ID, suct, MaDat12, Dal12, MaDat13, Dal13, MaDat14, Dal14, zMaDat, zDal
        QString expected;
    };
    const Case cases[] = {
        {"no turnover at all", {" 7 ", " 343/001 ", null, null, null, null, null, null, null, null},
         "7 343/001 null null 0 0 0 0 0 0"},
        {"empty texts", {8, "604/000", "", "", "", "", "", "", "", ""}, "8 604/000 null null 0 0 0 0 0 0"},
        {"debit net 150", {9, "211/000", 150.0, 0.0, 0.0, 150.0, 150.0, 0.0, 150.0, 0.0},
         "9 211/000 150 0 0 150 150 0 150 0"},
        {"credit net 150", {10, "321/000", 0.0, 150.0, 150.0, 0.0, 0.0, 150.0, 0.0, 150.0},
         "10 321/000 0 150 150 0 0 150 0 150"},
        {"cents", {11, "518/000", 0.1, 0.0, 0.0, 0.1, 0.0, 0.0, 0.1, 0.0}, "11 518/000 0.1 0 0 0.1 0 0 0.1 0"},
    };
    QStringList expected;
    for (const Case& c : cases) {
        source(c.row);
        expected << c.expected;
    }
    db::Query ds(year.conn(), QStringLiteral("SELECT * FROM src ORDER BY rowid"));
    ASSERT_TRUE(ds.next()); // the filler goes back to the first row itself
    double szMaDat = 10.0;  // added to, never reset
    double szDal = 0.0;

    EXPECT_EQ(ctt().setAdsTmpTbUzatOtvorUct(ds, table, szMaDat, szDal), table);

    EXPECT_TRUE(scripted.shown().isEmpty()) << scripted.shown().value(0).text.toStdString();
    EXPECT_EQ(rows(table), expected);
    EXPECT_DOUBLE_EQ(szMaDat, 10.0 + 150.0 + 0.1);
    EXPECT_DOUBLE_EQ(szDal, 150.0);
    EXPECT_EQ(year.value(QStringLiteral("SELECT length(suct) FROM %1 WHERE ID = 7").arg(table->sqlName())).toInt(), 7);
}

// Both report in the error box and go on: the creator returns its table
// object, the filler its table with the rows and sums read before the
// failure.
TEST_F(UzatOtvorUctWorkTable, FailuresAreShownInTheErrorBox)
{
    WorkTable* second = ctt().CreateAdsTmpTbUzatOtvorUct(year.conn(), &form, table->tableName());
    ASSERT_NE(second, nullptr);

    source({1, "211/000", 5.0, 0.0, 0.0, 5.0, 5.0, 0.0, 5.0, 0.0});
    source({"abc", "221/000", 7.0, 0.0, 0.0, 7.0, 7.0, 0.0, 7.0, 0.0});
    source({3, "321/000", 0.0, 2.0, 2.0, 0.0, 0.0, 2.0, 0.0, 2.0});
    db::Query ds(year.conn(), QStringLiteral("SELECT * FROM src ORDER BY rowid"));
    double szMaDat = 0;
    double szDal = 0;
    EXPECT_EQ(ctt().setAdsTmpTbUzatOtvorUct(ds, table, szMaDat, szDal), table);
    EXPECT_EQ(szMaDat, 5.0);
    EXPECT_EQ(szDal, 0.0);
    EXPECT_EQ(rows(table), QStringList{"1 211/000 5 0 0 5 5 0 5 0"});

    EXPECT_EQ(ctt().setAdsTmpTbUzatOtvorUct(ds, nullptr, szMaDat, szDal), nullptr);

    const QList<ui::ShownMessage> shown = scripted.shown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].text.startsWith("CControlTempTable.CreateAdsTmpTbUzatOtvorUct>> EDatabaseError - "))
        << shown[0].text.toStdString();
    EXPECT_TRUE(shown[1].text.startsWith("CControlTempTable.setAdsTmpTbUzatOtvorUct>> EConvertError - "))
        << shown[1].text.toStdString();
    EXPECT_TRUE(shown[2].text.startsWith("CControlTempTable.setAdsTmpTbUzatOtvorUct>> "))
        << shown[2].text.toStdString();
    for (const ui::ShownMessage& m : shown)
        EXPECT_TRUE(m.text.endsWith("???")) << m.text.toStdString();
}

} // namespace
