/*
 * Runs the month balance query for the cash and bank accounts on a year database and checks the
 * figures it returns. The fixture tests write chart rows and month turnovers straight into the
 * tables, then read them back through balances(), which turns the query's rows into a map keyed by
 * account. A chart row has to exist before its turnover is set, since the turnover goes into
 * columns of that same row. The names of those month columns come from sqlcmd functions, which are
 * tested on their own and against the columns of the table.
 */
#include "SQLCommandU.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "YearDbFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Balance {
    double maDat = 0;
    double dal = 0;
};

class BalancesSqlTest : public testsupport::YearDbTest {
protected:
    CSQLCommand& sql = CSQLCommand::instance();

    // A chart row "SSS/AAA" with its opening balance (null when not given);
    // returns its ID.
    qint64 addAccount(const QString& synt, const QString& analy, const QVariant& maDat = {}, const QVariant& dal = {})
    {
        // Highest ID plus one, or 1 on an empty table, so the new row cannot collide with rows
        // that are already there.
        const qint64 rp = year.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpocUcty")).toLongLong();
        year.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"), {rp, synt, analy});
        const qint64 uo = year.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbUctOsnova")).toLongLong();
        // Both amounts are bound as they come, so the default QVariant arrives as null and leaves
        // the row without an opening balance.
        year.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal)"
                                 " VALUES (?, ?, ?, 'A', ?, ?)"),
                  {uo, rp, synt + QLatin1Char('/') + analy, maDat, dal});
        return uo;
    }

    // Overwrites two columns of one chart row and leaves the other months alone. A column name
    // cannot be bound, so it is put into the text; the month must be 1 to 12, because outside that
    // range the name functions return an empty text and the UPDATE would not parse.
    void setTurnover(qint64 account, int month, double maDat, double dal)
    {
        year.exec(QStringLiteral("UPDATE tbUctOsnova SET %1 = ?, %2 = ? WHERE ID = ?")
                      .arg(sqlcmd::maDatColumn(month), sqlcmd::dalColumn(month)),
                  {maDat, dal, account});
    }

    // "SSS/AAA" -> the balance shown, for the query of the month.
    QMap<QString, Balance> balances(int month, const QString& dennik = QStringLiteral("1"))
    {
        QMap<QString, Balance> out;
        for (const QVariantMap& r : year.rows(sql.getZostatokPokladnaBankaByDennkID(dennik, month))) {
            const QString key = r.value(QStringLiteral("SyntUcet")).toString() + QLatin1Char('/')
                                + r.value(QStringLiteral("AnalyUcet")).toString();
            // insert() would replace an earlier entry, so a second row for the same account would
            // vanish from the map if it were not caught here.
            EXPECT_FALSE(out.contains(key)) << "two rows for " << key.toStdString();
            out.insert(key, {r.value(QStringLiteral("ZMaDat")).toDouble(), r.value(QStringLiteral("ZDal")).toDouble()});
        }
        return out;
    }
};

} // namespace

TEST(MonthColumns, NamesOfTheTwelveMonthsAndNothingOutside)
{
    struct Case { int month; const char* maDat; const char* dal; };
    const Case cases[] = {
        {1, "MaDatJan", "DalJan"}, {5, "MaDatMaj", "DalMaj"}, {10, "MaDatOkt", "DalOkt"},
        {12, "MaDatDec", "DalDec"}, {0, "", ""}, {13, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        EXPECT_EQ(sqlcmd::maDatColumn(c.month), QLatin1String(c.maDat));
        EXPECT_EQ(sqlcmd::dalColumn(c.month), QLatin1String(c.dal));
    }
}

TEST_F(BalancesSqlTest, TheMonthColumnsAreThoseOfTheChartOfAccounts)
{
    QStringList columns;
    for (const QVariantMap& r : year.rows(QStringLiteral("SELECT name FROM pragma_table_info('tbUctOsnova')")))
        columns << r.value(QStringLiteral("name")).toString();
    for (int m = 1; m <= 12; ++m) {
        EXPECT_TRUE(columns.contains(sqlcmd::maDatColumn(m))) << m;
        EXPECT_TRUE(columns.contains(sqlcmd::dalColumn(m))) << m;
    }
}

TEST_F(BalancesSqlTest, BalanceCountsTheMonthsUpToTheGivenOne)
{
    // Opening 1000 debit; month k brings 10·k on the debit side and 1 on the
    // credit side, so the balance after month m is 1000 + 5·m·(m+1) − m.
    const qint64 bank = addAccount(QStringLiteral("221"), QStringLiteral("001"), 1000.0, 0.0);
    // All twelve months are filled before the first query, so a month beyond the one asked for
    // would show in the result.
    for (int k = 1; k <= 12; ++k)
        setTurnover(bank, k, 10.0 * k, 1.0);

    struct Case { const char* name; int month; double zMaDat; };
    // March is 1000 + 5·3·4 − 3 = 1057 and December 1000 + 5·12·13 − 12 = 1768. April alone brings
    // 40 − 1 = 39, so counting one month too many in March would give 1096.
    const Case cases[] = {
        {"opening balance alone before January", 0, 1000.0},
        {"January", 1, 1009.0},
        {"up to March, April left out", 3, 1057.0},
        {"the whole year", 12, 1768.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QMap<QString, Balance> b = balances(c.month);
        ASSERT_TRUE(b.contains(QStringLiteral("221/001")));
        EXPECT_DOUBLE_EQ(b.value(QStringLiteral("221/001")).maDat, c.zMaDat);
        EXPECT_DOUBLE_EQ(b.value(QStringLiteral("221/001")).dal, 0.0);
    }
}

TEST_F(BalancesSqlTest, AMonthOutsideTheYearGivesNoStatement)
{
    // The refusal is an empty SQL text and not an exception, so a caller has to look at the text
    // before running it.
    for (int month : {-1, 13, 14})
        EXPECT_TRUE(sql.getZostatokPokladnaBankaByDennkID(QStringLiteral("1"), month).sql.isEmpty()) << month;
}

TEST_F(BalancesSqlTest, SideOfTheBalanceAfterRoundingToTheCent)
{
    struct Case {
        const char* name;
        QVariant openMaDat, openDal;
        double janMaDat, janDal;
        double zMaDat, zDal;
    };
    // The debit case is 100 + 50 − 20 = 130. The credit case is 4.5 − 40 = −35.5, shown as 35.5 in
    // ZDal. In doubles 0.1 + 0.2 − 0.3 leaves about 5.6e-17, which would count as a debit balance
    // if the side were chosen before rounding.
    const Case cases[] = {
        {"debit balance", 100.0, 0.0, 50.0, 20.0, 130.0, 0.0},
        {"credit balance without sign", 0.0, 40.0, 4.5, 0.0, 0.0, 35.5},
        {"exactly zero falls to the credit side", 30.0, 0.0, 0.0, 30.0, 0.0, 0.0},
        {"cents that cancel out are a zero balance", 0.1, 0.0, 0.2, 0.3, 0.0, 0.0},
        {"a balance is rounded to the cent", 10.004, 0.0, 0.0, 0.0, 10.0, 0.0},
        {"an opening balance never written counts as zero", QVariant(), QVariant(), 12.5, 0.0, 12.5, 0.0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The case number, padded to three digits, becomes the analytic part: case 1 is 211/001.
        // The loop below restarts n at 0 to arrive at the same keys.
        const qint64 id = addAccount(QStringLiteral("211"), QStringLiteral("%1").arg(++n, 3, 10, QLatin1Char('0')),
                                     c.openMaDat, c.openDal);
        setTurnover(id, 1, c.janMaDat, c.janDal);
    }
    const QMap<QString, Balance> b = balances(1);
    n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = QStringLiteral("211/%1").arg(++n, 3, 10, QLatin1Char('0'));
        ASSERT_TRUE(b.contains(key));
        EXPECT_DOUBLE_EQ(b.value(key).maDat, c.zMaDat);
        EXPECT_DOUBLE_EQ(b.value(key).dal, c.zDal);
        // −0.0 equals 0.0 in a comparison, so the check above lets it pass; the sign bit tells
        // them apart.
        EXPECT_FALSE(std::signbit(b.value(key).dal)) << "no -0.00";
    }
}

TEST_F(BalancesSqlTest, OnlyCashAndBankAccountsWhicheverJournalAsks)
{
    // Every account has a balance of 5 + 1 = 6, so none can be missing for being zero. 213 would
    // get through a test on the prefix 21.
    for (const char* su : {"211", "221", "222", "311", "321", "213", "021"})
        setTurnover(addAccount(QLatin1String(su), QStringLiteral("000"), 5.0, 0.0), 1, 1.0, 0.0);
    const QStringList expected{QStringLiteral("211/000"), QStringLiteral("221/000"), QStringLiteral("222/000")};
    for (const char* dennik : {"1", "31", "77", ""}) {
        SCOPED_TRACE(dennik);
        const QMap<QString, Balance> b = balances(1, QLatin1String(dennik));
        QStringList keys = b.keys();
        // Other cash and bank rows of the database do not disturb the comparison this way. QMap
        // gives its keys in ascending order, as the expected list has them.
        keys.removeIf([](const QString& k) { return !k.endsWith(QLatin1String("/000")); });
        EXPECT_EQ(keys, expected);
    }
}
