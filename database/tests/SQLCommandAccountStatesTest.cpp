/*
 * Checks the catalogue's queries for opening balances, account lists and the card of one account
 * against a small chart with known amounts. The fixture clears the seeded chart, account() adds
 * accounts and entry() opens a month and saves an entry through the catalogue, so the month
 * turnovers come about as a by-product of the saves. The card tests share five numbered entries
 * and name the lines they expect by those numbers. The order of the entry() calls is therefore
 * part of the expected results.
 */
#include "SQLCommandU.h"

#include "DbConnection.h"
#include "DbError.h"
#include "YearDbFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A chart of our own (the seed chart cleared), entries saved through the
// catalogue in the month that is open at the time, as the journal does.
class AccountStatesSqlTest : public testsupport::YearDbTest {
protected:
    CSQLCommand& sql = CSQLCommand::instance();

    void SetUp() override
    {
        // Entries go first, then the accounts, then the chart rows the accounts refer to, so no
        // step leaves a row pointing at a deleted one.
        year.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        year.exec(QStringLiteral("DELETE FROM tbUctOsnova"));
        year.exec(QStringLiteral("DELETE FROM tbRozpocUcty"));
    }

    // Adds a chart row and the account that refers to it, and returns the account's ID, which is
    // the one the catalogue's queries take. An amount that is left out is stored as NULL, not as
    // 0.
    qint64 account(const char* synt, const char* analy, const QVariant& maDat = {}, const QVariant& dal = {},
                   const QVariant& druh = QStringLiteral("A"))
    {
        // COALESCE makes the first ID 1 when the table is empty.
        const qint64 rp = year.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpocUcty")).toLongLong();
        year.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                  {rp, str(synt), str(analy)});
        const qint64 uo = year.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbUctOsnova")).toLongLong();
        year.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal)"
                                 " VALUES (?, ?, ?, ?, ?, ?)"),
                  {uo, rp, QStringLiteral("Účet %1/%2").arg(str(synt), str(analy)), druh, maDat, dal});
        return uo;
    }

    // Makes the given month the single open one before saving, so calls may go back to an earlier
    // month. The caller keeps month and datum in step; nothing here compares them.
    void entry(int month, const char* datum, qint64 debit, qint64 credit, const char* ciastka, bool oldYear = false)
    {
        year.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = ?)"), {month});
        // Raised before use, so the first entry of a test is number 1.
        ++cislo_;
        year.exec(sql.getInsertIntoUctovDennik(QString(), QStringLiteral("1"), QString::number(cislo_), str(datum),
                                               QStringLiteral("Doklad %1").arg(cislo_), QString(),
                                               QString::number(debit), QString::number(credit), QString(),
                                               str(ciastka), {}, {}, {}, {}, {}, {}, {}, {}, {}, QStringLiteral("1"),
                                               oldYear ? QStringLiteral("True") : QStringLiteral("False")));
    }

    // Writes a null as "NULL", which keeps it apart from an empty text in the comparisons.
    QStringList column(const db::Statement& st, const QString& name)
    {
        QStringList out;
        for (const QVariant& v : year.column(st, name))
            out << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        return out;
    }

    QString id(qint64 v) const { return QString::number(v); }

    int cislo_ = 0;
};

TEST_F(AccountStatesSqlTest, OpeningBalanceListLeavesOut701AndTheTotalsKeepIt)
{
    const qint64 bank = account("221", "001", 100.004, 0.0);
    account("701", "000", 0.0, 250.0);
    account("311", "001", 150.0, 0.0);

    db::Statement list = sql.getTbUctOsnovaPocStav2(QString());
    // The rows are compared as a list, so their order has to be fixed.
    list.sql += QStringLiteral(" ORDER BY rp.SyntUcet, rp.AnalyUcet");
    EXPECT_EQ(column(list, QStringLiteral("SyntUcet")), (QStringList{"221", "311"}));
    // The list shows the stored 100.004 rounded.
    EXPECT_EQ(column(list, QStringLiteral("MaDat")).first(), QStringLiteral("100"));
    // An account's ID leaves that account out of the list, so 221 is missing here besides 701.
    EXPECT_EQ(column(sql.getTbUctOsnovaPocStav2(id(bank)), QStringLiteral("SyntUcet")), QStringList{"311"});
    // The single row of the editor keeps what is stored.
    EXPECT_DOUBLE_EQ(year.rows(sql.getTbUctOsnovaPocStavPriEdit(id(bank))).value(0).value("MaDat").toDouble(), 100.004);

    const QVariantMap sums = year.rows(sql.getSucetTbUctOsnovaPocStav()).value(0);
    // 100.004 + 150 is 250.004, given as text with two decimals. The 250 on the other side comes
    // from 701 alone, which shows that the totals include the account the list hides.
    EXPECT_EQ(sums.value("MaDat").toString(), QStringLiteral("250.00"));
    EXPECT_EQ(sums.value("Dal").toString(), QStringLiteral("250.00"));
}

TEST_F(AccountStatesSqlTest, OpeningBalanceSaveUpdatesOnlyAnExistingAccount)
{
    const qint64 bank = account("221", "001");
    // The empty credit has to arrive as NULL and not as 0.
    year.exec(sql.getInsertIntoTbUctOsnovaPocStav(id(bank), QStringLiteral("12.5"), QString()));
    EXPECT_DOUBLE_EQ(year.cell(QStringLiteral("tbUctOsnova"), bank, QStringLiteral("MaDat")).toDouble(), 12.5);
    EXPECT_TRUE(year.cell(QStringLiteral("tbUctOsnova"), bank, QStringLiteral("Dal")).isNull());

    const qint64 before = year.value(QStringLiteral("SELECT count(*) FROM tbUctOsnova")).toLongLong();
    // The chart holds one account, so 999 does not exist; the save must fail instead of creating
    // it.
    EXPECT_THROW(year.exec(sql.getInsertIntoTbUctOsnovaPocStav(QStringLiteral("999"), QStringLiteral("1"),
                                                               QStringLiteral("2"))),
                 db::Error);
    EXPECT_EQ(year.value(QStringLiteral("SELECT count(*) FROM tbUctOsnova")).toLongLong(), before);
}

TEST_F(AccountStatesSqlTest, AccountListLeavesOutKindUAndKeepsAccountsWithoutKind)
{
    // In SQL a NULL kind compared with 'U' is neither equal nor different, so a bare "Druh <> 'U'"
    // would lose this account as well.
    const qint64 bez = account("311", "002", {}, {}, QVariant());
    const qint64 u = account("311", "001", {}, {}, QStringLiteral("U"));
    account("211", "001");

    // The "001" is that of 211 and "002" that of 311; 311/001 is the kind U account left out.
    EXPECT_EQ(column(sql.getTbUctOsnovaStavyNaUctochLenUcty(), QStringLiteral("AnalyUcet")),
              (QStringList{"001", "002"}));
    EXPECT_EQ(year.rows(sql.getTbUctOsnovaStavyNaUctochLenObraty3(id(u))).size(), 0);
    EXPECT_EQ(year.rows(sql.getTbUctOsnovaStavyNaUctochLenObraty3(id(bez))).size(), 1);
    // The opening-balance list keeps every kind.
    EXPECT_EQ(year.rows(sql.getTbUctOsnovaPocStav2(QString())).size(), 3);
}

// 211/001: #1 15.01 100 from 602, #2 10.02 30 on both sides, #3 01.03 40
// to 311, #4 01.04 5 from 311, #5 20.03 7 carried over from last year.
class AccountCardSqlTest : public AccountStatesSqlTest {
protected:
    void SetUp() override
    {
        AccountStatesSqlTest::SetUp();
        pokladna = account("211", "001", 1000.0, 0.0);
        trzby = account("602", "001");
        odberatel = account("311", "001");
        // The calls number the entries 1 to 5, which the expected lists rely on; a new entry
        // belongs at the end.
        entry(1, "15.01.2017", pokladna, trzby, "100");
        entry(2, "10.02.2017", pokladna, pokladna, "30");
        entry(3, "01.03.2017", odberatel, pokladna, "40");
        entry(4, "01.04.2017", pokladna, odberatel, "5");
        entry(3, "20.03.2017", pokladna, odberatel, "7", true);
    }

    qint64 pokladna = 0, trzby = 0, odberatel = 0;
};

TEST_F(AccountCardSqlTest, LinesOfThePeriodEachOnceWithTheAccountsSides)
{
    // The to date is not part of the period: #4, dated 01.04.2017, is left out.
    const db::Statement st = sql.getKonta(id(pokladna), QStringLiteral("01.01.2017"), QStringLiteral("01.04.2017"));
    EXPECT_EQ(column(st, QStringLiteral("Cislo")), (QStringList{"1", "2", "3"}));
    // #2 has the account on both sides and must give one line with 30 in each column, not two
    // lines. Where the account is on one side, the other shows 0.
    EXPECT_EQ(column(st, QStringLiteral("MaDat")), (QStringList{"100", "30", "0"}));
    EXPECT_EQ(column(st, QStringLiteral("Dal")), (QStringList{"0", "30", "40"}));
    EXPECT_EQ(column(st, QStringLiteral("Datum")).first(), QStringLiteral("2017-01-15"));

    const QVariantMap sums = year.rows(sql.getSumKonta(id(pokladna), QStringLiteral("01.01.2017"),
                                                       QStringLiteral("01.04.2017")))
                                 .value(0);
    // 100 + 30 on the debit side and 30 + 40 on the credit side; the opening 1000 is not part of
    // the turnover.
    EXPECT_DOUBLE_EQ(sums.value("MaDat").toDouble(), 130);
    EXPECT_DOUBLE_EQ(sums.value("Dal").toDouble(), 70);
}

TEST_F(AccountCardSqlTest, PeriodsWithoutEntriesAndBadArguments)
{
    struct Case {
        const char* from;
        const char* to;
    };
    // No entries, and a from month after the to month.
    for (const Case& c : {Case{"01.06.2017", "01.07.2017"}, Case{"01.05.2017", "01.02.2017"}}) {
        SCOPED_TRACE(c.from);
        EXPECT_TRUE(year.rows(sql.getKonta(id(pokladna), str(c.from), str(c.to))).isEmpty());
        // A missing row, a null sum and a zero all read as 0.0 here, so the test does not fix
        // which of them the query gives.
        const QVariantMap sums = year.rows(sql.getSumKonta(id(pokladna), str(c.from), str(c.to))).value(0);
        EXPECT_EQ(sums.value("MaDat").toDouble(), 0.0);
        EXPECT_EQ(sums.value("Dal").toDouble(), 0.0);
    }
    // Each text is tried as an account ID and as a from date. 31.02.2017 has the form of a date
    // but is no day of the calendar. The catalogue answers with an empty statement instead of
    // putting the text into the SQL.
    for (const char* bad : {"", "x", "31.02.2017", "1 OR 1=1"}) {
        EXPECT_TRUE(sql.getKonta(str(bad), QStringLiteral("01.01.2017"), QStringLiteral("01.02.2017")).sql.isEmpty());
        EXPECT_TRUE(sql.getSumKonta(id(pokladna), str(bad), QStringLiteral("01.02.2017")).sql.isEmpty());
        EXPECT_TRUE(sql.getTbUctOsnovaStavyNaUctochLenObraty3(str(bad)).sql.isEmpty());
    }
}

TEST_F(AccountCardSqlTest, EntriesOfLastYearAreLeftOutLikeTheMonthColumns)
{
    // March's turnover column has the 40 of #3 and not the 7 of #5.
    EXPECT_DOUBLE_EQ(year.cell(QStringLiteral("tbUctOsnova"), pokladna, sqlcmd::dalColumn(3)).toDouble(), 40);
    EXPECT_DOUBLE_EQ(year.cell(QStringLiteral("tbUctOsnova"), pokladna, sqlcmd::maDatColumn(3)).toDouble(), 0);
    const QString od = QStringLiteral("01.03.2017"), po = QStringLiteral("01.04.2017");
    // #5 is dated 20.03.2017 and lies in the period, so its flag alone keeps it out.
    EXPECT_EQ(column(sql.getKonta(id(pokladna), od, po), QStringLiteral("Cislo")), QStringList{"3"});
    EXPECT_EQ(year.rows(sql.getSumKonta(id(pokladna), od, po)).value(0).value("MaDat").toDouble(), 0.0);
    // The query for the printed card has to choose the same lines as the one for the screen.
    EXPECT_EQ(column(sql.getTlacKonta(id(pokladna), od, po), QStringLiteral("Cislo")), QStringList{"3"});
    // March's closing balance is April's brought-forward.
    const double pocStavMarec =
        year.rows(sql.getPocStavFromUctOsnova(id(pokladna), od, po)).value(0).value("PocStav").toDouble();
    const double pocStavApril = year.rows(sql.getPocStavFromUctOsnova(id(pokladna), po, QStringLiteral("01.05.2017")))
                                    .value(0)
                                    .value("PocStav")
                                    .toDouble();
    // The difference is what counts: March has no debit and 40 on the credit side, so April starts
    // 40 lower. If the 7 of #5 were counted, it would be 33.
    EXPECT_DOUBLE_EQ(pocStavMarec - 40, pocStavApril);
}

} // namespace
