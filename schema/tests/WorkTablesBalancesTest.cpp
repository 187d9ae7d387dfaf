// The opening balances and the month-by-month states of an account.
#include "ControlTempTableU.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "PlatformErrors.h"
#include "SQLCommandBase.h"
#include "YearDbFixture.h"

#include <QObject>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Supplies one-row turnover sources and reads the resulting balances back as text. The tables are
// created through the shared CControlTempTable instance but live in this test's own year database.
class BalancesTables : public ::testing::Test {
protected:
    // One source row of monthly turnovers: month -> {debit, credit}; months
    // not given are null.
    db::Query turnovers(const QMap<int, QPair<QVariant, QVariant>>& months)
    {
        QStringList cols;
        QVariantList values;
        // Builds 24 placeholders, debit before credit for each month. Binding goes by position, so
        // cols and values must grow in the same order. A month missing from the map yields a pair
        // of empty variants, which are bound as null.
        for (int m = 1; m <= 12; ++m) {
            cols << QStringLiteral("? AS ") + sqlcmd::maDatColumn(m) << QStringLiteral("? AS ") + sqlcmd::dalColumn(m);
            values << months.value(m).first << months.value(m).second;
        }
        db::Query q(year.conn(), QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")));
        q.bindAll(values);
        return q;
    }

    // "ZMaDat/ZDal" of every month, with two decimals.
    QStringList balances(const WorkTable& t)
    {
        // Two decimals hide any remainder below a cent, and a null would read as 0.00. Tests that
        // care about either must look at the raw values.
        QStringList out;
        for (const QVariantMap& r : year.rows(QStringLiteral("SELECT * FROM ") + t.sqlName() + QStringLiteral(" ORDER BY rowid")))
            out << QString::number(r.value("ZMaDat").toDouble(), 'f', 2) + QLatin1Char('/')
                       + QString::number(r.value("ZDal").toDouble(), 'f', 2);
        return out;
    }

    WorkTable* stavy()
    {
        return ctt.CreateAdsTableUctOsnovaStavyNaUctoch(year.conn(), &owner, QStringLiteral("#Stavy"));
    }

    CControlTempTable& ctt = CControlTempTable::instance();
    // Members are destroyed in reverse order, so owner goes first and whatever it still holds is
    // released while the database exists.
    testsupport::YearDb year;
    QObject owner;
};

// Gives twelve entries: first for the first firstCount months, rest for the others. With the
// default count that is one first and eleven rest.
QStringList repeated(const QString& first, const QString& rest, int firstCount = 1)
{
    QStringList out;
    for (int m = 1; m <= 12; ++m)
        out << (m <= firstCount ? first : rest);
    return out;
}

TEST_F(BalancesTables, RunningBalanceOnItsSideMonthByMonth)
{
    // zMaDat and zDal are the opening balances on the debit and credit side; expected holds one
    // "debit/credit" text per month.
    struct Case {
        const char* name;
        double zMaDat, zDal;
        QMap<int, QPair<QVariant, QVariant>> months;
        QStringList expected;
    };
    // January leaves 50 on the debit side. February's credit of 80 gives 50 - 80 = -30, shown as
    // 30 on the credit side and carried on to December. mid(2) keeps ten entries, so the list has
    // twelve again.
    const QStringList switched = QStringList{"50.00/0.00", "0.00/30.00"} + repeated("0.00/30.00", "0.00/30.00").mid(2);
    // The net balance moves to the side where it is positive. In the first case 1000 + 200 - 1500
    // = -300 becomes 0.00/300.00, and it stays so in the later months, which have no turnovers.
    const Case cases[] = {
        {"credit after a debit opening", 1000, 0, {{1, {200.0, 1500.0}}}, repeated("0.00/300.00", "0.00/300.00")},
        {"credit 50 after debit 100", 100, 0, {{1, {0.0, 150.0}}}, repeated("0.00/50.00", "0.00/50.00")},
        {"nothing at all", 0, 0, {}, repeated("0.00/0.00", "0.00/0.00")},
        {"debit in January, credit from February", 0, 0, {{1, {50.0, QVariant()}}, {2, {QVariant(), 80.0}}}, switched},
        // 0.10 + 0.20 - 0.30 is not 0 in binary fractions.
        {"back at zero", 0.1, 0, {{1, {0.2, 0.3}}}, repeated("0.00/0.00", "0.00/0.00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkTable* t = stavy();
        db::Query q = turnovers(c.months);
        ctt.setAdsTableUctOsnovaStavyNaUctoch(q, t, c.zMaDat, c.zDal);
        EXPECT_EQ(balances(*t), c.expected);
        // Whole cents, never below zero.
        for (const QVariantMap& r : year.rows(QStringLiteral("SELECT ZMaDat, ZDal FROM ") + t->sqlName()))
            for (const char* side : {"ZMaDat", "ZDal"}) {
                // Checks the raw number, because balances() would print a tiny remainder as 0.00.
                // signbit also catches -0.0, which compares equal to zero and would pass a plain
                // "less than 0" test.
                const double v = r.value(side).toDouble();
                EXPECT_FALSE(std::signbit(v)) << side;
                EXPECT_EQ(v, std::round(v * 100) / 100) << side;
            }
        // The next case creates #Stavy under the same name, so the table is dropped before its
        // object is deleted.
        t->drop();
        delete t;
    }
}

TEST_F(BalancesTables, MonthNamesTurnoversAsStoredAndTwelveRowsPerSourceRow)
{
    WorkTable* t = stavy();
    // February has a debit column but no credit column, so the fill breaks off there. column1 is
    // the name SQLite gives the first column of a VALUES list.
    db::Query q(year.conn(), QStringLiteral("SELECT 5.0 AS MaDatJan, NULL AS DalJan, column1 AS MaDatFeb"
                                            " FROM (VALUES (1), (2))"));
    // A source without the later months fails with the trail; January,
    // posted before, stays.
    try {
        ctt.setAdsTableUctOsnovaStavyNaUctoch(q, t, 0, 0);
        FAIL() << "no failure";
    } catch (const platform::PlainException& e) {
        // Just the end of the message is compared: the filler adds its own name as a trail behind
        // the text of the cause.
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(" >>CControlTempTable.setAdsTableUctOsnovaStavyNaUctoch ")))
            << e.message().toStdString();
    }
    // The one row is January of the first source row. The filler does not take back what it wrote
    // before the failure.
    EXPECT_EQ(year.value(QStringLiteral("SELECT count(*) FROM ") + t->sqlName()).toInt(), 1);

    // All twelve months are present this time, with a debit of 5.0 in January and nulls elsewhere.
    // The two VALUES rows yield the same source row twice.
    QStringList cols;
    for (int m = 1; m <= 12; ++m)
        cols << (m == 1 ? QStringLiteral("5.0 AS ") : QStringLiteral("NULL AS ")) + sqlcmd::maDatColumn(m)
             << QStringLiteral("NULL AS ") + sqlcmd::dalColumn(m);
    db::Query two(year.conn(), QStringLiteral("SELECT %1 FROM (VALUES (1), (2))").arg(cols.join(QStringLiteral(", "))));
    // Starts from an empty table; the January row left by the failed fill would otherwise make 25
    // rows.
    t->drop();
    t->create();
    ctt.setAdsTableUctOsnovaStavyNaUctoch(two, t, 0, 0);
    const QList<QVariantMap> rows = year.rows(QStringLiteral("SELECT * FROM ") + t->sqlName() + QStringLiteral(" ORDER BY rowid"));
    // Two source rows times twelve months. Index 12 is January of the second source row, where a
    // balance carried over from the first would read 10 instead of 5.
    ASSERT_EQ(rows.size(), 24);
    EXPECT_EQ(rows[0].value("UctMesiacNazov").toString(), QStringLiteral("Január"));
    EXPECT_EQ(rows[11].value("UctMesiacNazov").toString(), QStringLiteral("December"));
    EXPECT_EQ(rows[12].value("UctMesiacNazov").toString(), QStringLiteral("Január"));
    // Each source row starts again from the opening balance.
    EXPECT_DOUBLE_EQ(rows[12].value("ZMaDat").toDouble(), 5.0);
    // Turnovers are kept as the source has them: a null credit stays null and does not become 0,
    // although the running balance counts it as nothing.
    EXPECT_DOUBLE_EQ(rows[0].value("MaDat").toDouble(), 5.0);
    EXPECT_TRUE(rows[0].value("Dal").isNull());
    EXPECT_TRUE(rows[0].value("UctOsn_FK").isNull());
}

TEST_F(BalancesTables, OpeningBalancesFilledAndOneRowUpdated)
{
    WorkTable* t = ctt.CreateAdsTableUctOsnovaPocStav(year.conn(), &owner, QStringLiteral("#PocStav"));
    db::Query q(year.conn(), QStringLiteral("SELECT column1 AS ID, column2 AS SyntUcet, '001' AS AnalyUcet,"
                                            " 'Účet' AS NazovPolozky, column3 AS MaDat, 0 AS Dal"
                                            " FROM (VALUES (1, '211', 10.5), (2, '311', NULL))"));
    ctt.setAdsTableUctOsnovaPocStav(q, t);
    // MaDat is text in this table: 10.5 comes back as "10.5" and the null as an empty string.
    EXPECT_EQ(year.rows(QStringLiteral("SELECT MaDat FROM ") + t->sqlName() + QStringLiteral(" ORDER BY ID")),
              (QList<QVariantMap>{{{"MaDat", QStringLiteral("10.5")}}, {{"MaDat", QString()}}}));

    // ID 2 picks the row to change, and the other columns carry new values. The count of 2 further
    // down shows that the row was rewritten and not added.
    db::Query one(year.conn(), QStringLiteral("SELECT 2 AS ID, '311' AS SyntUcet, '002' AS AnalyUcet,"
                                              " 'Iný' AS NazovPolozky, 7 AS MaDat, 1 AS Dal"));
    ctt.updateAdsTableUctOsnovaPocStav(one, t);
    const QVariantMap r = year.rows(QStringLiteral("SELECT * FROM ") + t->sqlName() + QStringLiteral(" WHERE ID = 2")).value(0);
    EXPECT_EQ(r.value("AnalyUcet").toString(), QStringLiteral("002"));
    EXPECT_EQ(r.value("MaDat").toString(), QStringLiteral("7"));
    EXPECT_EQ(year.value(QStringLiteral("SELECT count(*) FROM ") + t->sqlName()).toInt(), 2);

    // The month updater finds its row by the month's name.
    WorkTable* s = stavy();
    // A source row without turnovers still produces twelve month rows, so there is a March row to
    // find. Its ZMaDat is 0 after the fill, so the 3.0 read below comes from the updater.
    db::Query months = turnovers({});
    ctt.setAdsTableUctOsnovaStavyNaUctoch(months, s, 0, 0);
    db::Query marec(year.conn(), QStringLiteral("SELECT 'Marec' AS UctMesiacNazov, 1 AS MaDat, 2 AS Dal, 3 AS ZMaDat,"
                                                " 4 AS ZDal, 9 AS UctOsn_FK, 3 AS UctObdMesi_FK"));
    ctt.updateAdsTableUctOsnovaStavyNaUctoch(marec, s);
    EXPECT_EQ(year.value(QStringLiteral("SELECT ZMaDat FROM ") + s->sqlName() + QStringLiteral(" WHERE UctObdMesi_FK = 3"))
                  .toDouble(),
              3.0);
}

} // namespace
