// The year-end columns of the chart of accounts (periods 12, 13 and 14),
// the balances closed against 702 and 710, the closing overview, the month
// switch, the invoice-month rebuild and the month table.
#include "SQLCommandU.h"

#include "DbQuery.h"
#include "YearDbFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <string>

namespace {

// A number as the checks compare it: two decimals, or NULL.
QString money(const QVariant& v)
{
    // NULL and 0.00 stay apart in the text: a chart row without an account number must end with
    // NULL in period 12, a zero balance with 0.00.
    return v.isNull() ? QStringLiteral("NULL") : QString::number(v.toDouble(), 'f', 2);
}

// Joins the named columns in the order given, so an expected text such as "0.00 5.00" depends on
// that order. A name the row lacks yields an invalid QVariant and reads as NULL too, so a misspelt
// column looks like an empty one.
std::string moneyRow(const QVariantMap& r, const QStringList& columns)
{
    QStringList out;
    for (const QString& c : columns)
        out << money(r.value(c));
    return out.join(QLatin1Char(' ')).toStdString();
}

// Each test adds its own chart rows through account(), then runs the period scripts or a select
// and compares the amounts as text, looked up by the returned IDs.
class YearEndColumnsTest : public testsupport::YearDbTest {
protected:
    CSQLCommand& sql = CSQLCommand::instance();

    // A default Pair holds two null variants, so the columns are inserted as NULL rather than 0.
    struct Pair {
        QVariant maDat, dal;
    };
    // The cases fill this by position, so the order of the fields matters: {"601", "001", 0, 10,
    // 0, 40} is an opening credit of 10 and a December credit of 40. A field put in between would
    // shift the amounts without an error.
    struct Account {
        const char* synt;
        const char* analy;
        double maDat = 0, dal = 0;       // opening balance
        double maDatMar = 0, dalDec = 0; // turnovers of March and December
        Pair p13 = {};                   // MaDat13, Dal13 before the scripts
        Pair p14 = {};                   // MaDat14, Dal14 before the scripts
    };

    // A chart row with its account number (none when synt is null); returns its ID.
    qint64 account(const Account& a)
    {
        // The chart row of an account without a number still gets a reference, but to an ID no row
        // here is given; the tests count on 999 being absent from tbRozpocUcty.
        qint64 rp = 999;
        if (a.synt) {
            // COALESCE makes the first ID 1 in an empty table. The number is inserted before the
            // chart row, which refers to it by rp.
            rp = year.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpocUcty")).toLongLong();
            year.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                      {rp, QString::fromLatin1(a.synt), QString::fromLatin1(a.analy)});
        }
        // The chart row has its own ID sequence, which need not match rp; callers look rows up by
        // this ID.
        const qint64 id = year.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbUctOsnova")).toLongLong();
        year.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal, MaDatMar, DalDec,"
                                 " MaDat13, Dal13, MaDat14, Dal14) VALUES (?, ?, ?, 'A', ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {id, rp, QStringLiteral("Účet %1").arg(id), a.maDat, a.dal, a.maDatMar, a.dalDec, a.p13.maDat, a.p13.dal,
                   a.p14.maDat, a.p14.dal});
        return id;
    }

    QVariantMap chartRow(qint64 id)
    {
        const QList<QVariantMap> r = year.rows(QStringLiteral("SELECT * FROM tbUctOsnova WHERE ID = ?"), {id});
        // value(0) gives an empty map when the ID is not found, so the comparison fails on NULL
        // texts instead of reading past the list.
        return r.value(0);
    }

    // The rows of a query by chart row ID.
    QMap<qint64, QVariantMap> byId(const db::Statement& st)
    {
        // A repeated ID overwrites the earlier row, so the size of the map counts distinct IDs,
        // not rows.
        QMap<qint64, QVariantMap> out;
        for (const QVariantMap& r : year.rows(st))
            out.insert(r.value(QStringLiteral("ID")).toLongLong(), r);
        return out;
    }

    static std::string columns(db::Connection& conn, const db::Statement& st)
    {
        // Only the SQL text goes to the query, without the statement's bound values: the names
        // belong to the result columns, not to a row.
        return db::Query(conn, st.sql).columnNames().join(QLatin1Char(',')).toStdString();
    }
};

TEST_F(YearEndColumnsTest, ScriptsTwelveToFourteenCloseAndOpenTheBalances)
{
    struct Case {
        Account account;
        const char* after; // MaDat12 Dal12 MaDat13 Dal13 MaDat14 Dal14
        const char* why;
        qint64 id = 0;
    };
    // The 601 row traced: opening credit 10 and December credit 40 give 0/50 in period 12, period
    // 13 mirrors it as 50/0, and period 14 keeps its own 7/8, as revenue gets no opening. For 321
    // the 5.004 becomes 5.00 on the credit side, is mirrored to debit, and opens on credit again.
    Case cases[] = {
        {{"221", "001", 50, 50}, "0.00 0.00 0.00 0.00 0.00 0.00", "a zero balance"},
        {{"321", "001", 0, 5.004}, "0.00 5.00 5.00 0.00 0.00 5.00", "-5.004"},
        {{"311", "001", 0.125, 0}, "0.13 0.00 0.00 0.13 0.13 0.00", "a half cent rounds away from zero"},
        {{"325", "001", 0, 0.125}, "0.00 0.13 0.13 0.00 0.00 0.13", "... on the credit side too"},
        {{"211", "001", 100, 0}, "100.00 0.00 0.00 100.00 100.00 0.00", "an asset"},
        {{"501", "001", 0, 0, 100, 0, {}, {7, 8}}, "100.00 0.00 0.00 100.00 7.00 8.00",
         "a cost from a month's turnover: no opening"},
        {{"601", "001", 0, 10, 0, 40, {}, {7, 8}}, "0.00 50.00 50.00 0.00 7.00 8.00", "a revenue"},
        {{"702", "000", 30, 0, 0, 0, {3, 4}, {5, 6}}, "30.00 0.00 3.00 4.00 5.00 6.00", "class 7 is not closed"},
        {{nullptr, nullptr, 10, 0, 0, 0, {3, 4}, {5, 6}}, "NULL NULL 3.00 4.00 5.00 6.00", "no account number"},
    };
    for (Case& c : cases)
        c.id = account(c.account);

    // The list is complete before the loop starts, so all three scripts are built before the first
    // one runs. They run in period order, and the columns are read only after the third.
    for (const db::Script& script : {sql.getCount12Mounth(), sql.getCount13Mounth(), sql.getCount14Mounth()}) {
        ASSERT_FALSE(script.isEmpty());
        year.run(script);
    }

    // The same order as in the "after" texts.
    const QStringList cols{"MaDat12", "Dal12", "MaDat13", "Dal13", "MaDat14", "Dal14"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(moneyRow(chartRow(c.id), cols), c.after);
    }
}

TEST_F(YearEndColumnsTest, BalancesClosedAgainst702And710)
{
    const qint64 pokladna = account({"211", "001", 100, 0});
    const qint64 dodavatel = account({"321 ", "002", 0, 5.004}); // the account number as stored, untrimmed
    const qint64 naklad = account({"501", "001", 0, 0, 100});
    const qint64 vynos = account({"601", "001", 0, 10, 0, 40});
    account({"702", "000", 0, 0, 0, 0, {3, 4}});
    account({"710", "000", 0, 0, 0, 0, {10, 2.5}});
    account({nullptr, nullptr, 10, 0});

    struct Case {
        const char* name;
        db::Statement st;
        QList<QPair<qint64, const char*>> rows; // ID, "uct MaDat Dal"
    };
    // The period scripts are not run here, so the balances must come from the opening and turnover
    // amounts: 601 gives 10 + 40 = 50.00 credit. Balance sheet accounts are expected under 702,
    // costs and revenues under 710.
    const Case cases[] = {
        {"702", sql.getCount12702Mounth(), {{pokladna, "211/001 100.00 0.00"}, {dodavatel, "321 /002 0.00 5.00"}}},
        {"710", sql.getCount12710Mounth(), {{naklad, "501/001 100.00 0.00"}, {vynos, "601/001 0.00 50.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(columns(year.conn(), c.st), "ID,uct,MaDat,Dal");
        const QMap<qint64, QVariantMap> got = byId(c.st);
        // The size also catches a row too many: 702, 710 and the account without a number belong
        // in neither list.
        EXPECT_EQ(got.size(), c.rows.size());
        for (const auto& [id, text] : c.rows) {
            const QVariantMap r = got.value(id);
            EXPECT_EQ(r.value(QStringLiteral("uct")).toString().toStdString() + ' '
                          + moneyRow(r, {QStringLiteral("MaDat"), QStringLiteral("Dal")}),
                      text);
        }
    }

    // The period-13 balance of 702/000 and 710/000, by side.
    for (const auto& [st, text] : {std::pair{sql.getSelect702MaDat13Dal13(), "0.00 1.00"},
                                   std::pair{sql.getSelect710MaDat13Dal13(), "7.50 0.00"}}) {
        EXPECT_EQ(columns(year.conn(), st), "ID,MaDat,Dal");
        const QList<QVariantMap> r = year.rows(st);
        // This has to stop the test, since first() below needs a row.
        ASSERT_EQ(r.size(), 1);
        // 702 holds 3 debit and 4 credit, which leaves 1.00 on the credit side; 710 holds 10 and
        // 2.5, which leaves 7.50 on the debit side.
        EXPECT_EQ(moneyRow(r.first(), {QStringLiteral("MaDat"), QStringLiteral("Dal")}), text);
    }
}

TEST_F(YearEndColumnsTest, ClosingOverviewGivesTheFinalBalanceBySide)
{
    const qint64 pokladna = account({"211", "001", 100, 0});
    const qint64 dodavatel = account({"321 ", "002", 0, 5});
    const qint64 naklad = account({"501", "001", 0, 0, 100, 0, {}, {7, 8}});
    const qint64 bezCisla = account({nullptr, nullptr, 10, 0});
    // The overview shows the columns of periods 12 to 14, so the scripts must have filled them
    // first.
    for (const db::Script& script : {sql.getCount12Mounth(), sql.getCount13Mounth(), sql.getCount14Mounth()})
        year.run(script);

    const db::Statement st = sql.selectUzatOtvUct();
    EXPECT_EQ(columns(year.conn(), st), "ID,suct,NazovPolozky,Druh,MaDat12,Dal12,MaDat13,Dal13,MaDat14,Dal14,zMaDat,zDal");
    const QMap<qint64, QVariantMap> rows = byId(st);
    EXPECT_FALSE(rows.contains(bezCisla));
    struct Case {
        qint64 id;
        const char* suct;
        const char* z; // zMaDat zDal
        const char* why;
    };
    // The final balance adds debit minus credit over the three periods and shows it on one side.
    // For 501 that is 100 - 100 + (7 - 8) = -1, hence 1.00 credit; for 321 it is -5 + 5 - 5 = -5,
    // hence 5.00 credit.
    const Case cases[] = {
        {pokladna, "211/001", "100.00 0.00", "100 - 100 + 100"},
        {dodavatel, "321/002", "0.00 5.00", "the account number trimmed"},
        {naklad, "501/001", "0.00 1.00", "closed, with 7 and 8 of its own in period 14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QVariantMap r = rows.value(c.id);
        EXPECT_EQ(r.value(QStringLiteral("suct")).toString().toStdString(), c.suct);
        EXPECT_EQ(moneyRow(r, {QStringLiteral("zMaDat"), QStringLiteral("zDal")}), c.z);
    }
}

// ---- months ----------------------------------------------------------------------

class MonthsTest : public testsupport::YearDbTest {
protected:
    CSQLCommand& sql = CSQLCommand::instance();

    // The comparison yields 1 or 0 for each row, so one update opens month m and closes all the
    // others.
    void openMonth(int m) { year.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = ?)"), {m}); }

    // Lists every open month, so a second one opened by mistake would show as well, as in "3,5";
    // none gives an empty text.
    std::string openMonths()
    {
        QStringList out;
        const db::Statement open{QStringLiteral("SELECT ID FROM tbUctObdMes WHERE Uctuje = 1 ORDER BY ID"), {}, {}};
        for (const QVariant& v : year.column(open, QStringLiteral("ID")))
            out << v.toString();
        return out.join(QLatin1Char(',')).toStdString();
    }
};

TEST_F(MonthsTest, MonthSwitchRunsTheChangeAloneAndLeavesTheOpenMonth)
{
    // May differs from the documents' month 3, so a switch to their month would be seen.
    openMonth(5);
    year.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZauct, SumSDph, UctNaMesiac_FK)"
                             " VALUES (7, 50, '0000000007', '2024-03-10', 100, 3)"));
    year.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, DatumZauct, SumSDph, UctNaMesiac_FK)"
                             " VALUES (7, 31, 1, '0000000007', '2024-03-10', 100, 3)"));
    struct Case {
        const char* table;
        db::Statement cmd;
    };
    const Case cases[] = {
        // Nothing posts them: their posting dates are cleared.
        {"tbKnihFaktur", sql.getUpdateDatumZauctDokladu(50, 7, true, 0)},
        {"tbPokladna", sql.getUpdateDatumZauctDokladu(31, 7, false, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        const db::Script script = sql.updateWithChangeMesiacID(c.cmd, table, QStringLiteral("7"));
        // One statement means the given command alone, with nothing added to change the open
        // month; its text and values are compared below.
        ASSERT_EQ(script.size(), 1);
        EXPECT_EQ(script.first().sql, c.cmd.sql);
        EXPECT_EQ(script.first().positional, c.cmd.positional);
        year.run(script);
        EXPECT_TRUE(year.cell(table, 7, QStringLiteral("DatumZauct")).isNull());
        EXPECT_EQ(year.cell(table, 7, QStringLiteral("UctNaMesiac_FK")).toInt(), 3);
        EXPECT_EQ(openMonths(), "5");
    }
    // An empty command gives an empty script, so there is nothing to run.
    EXPECT_TRUE(sql.updateWithChangeMesiacID({}, QStringLiteral("tbKnihFaktur"), QStringLiteral("7")).isEmpty());
}

TEST_F(MonthsTest, InvoiceMonthRebuildFollowsTheIssueDateAndLeavesTheOpenMonth)
{
    openMonth(5);
    struct Case {
        int id;
        QVariant datumVystav;
        QVariant mesiac;
        int after;
    };
    // The first row moves from month 1 to 3 by its issue date, the second is right already and
    // must stay, and the last tests the final day of the year.
    const Case cases[] = {
        {1, QStringLiteral("2024-03-10"), 1, 3},
        {2, QStringLiteral("2024-07-01"), 7, 7},
        {3, QVariant(), 4, 4}, // no issue date: kept
        {4, QStringLiteral("2024-12-31"), 2, 12},
    };
    for (const Case& c : cases)
        year.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, UctNaMesiac_FK)"
                                 " VALUES (?, 51, ?, ?, ?)"),
                  {c.id, QString::number(c.id), c.datumVystav, c.mesiac});
    // One statement rebuilds all the invoices, so the rows are checked only afterwards.
    year.exec(sql.getRebuiltKnihaFakturUctNaMesiac_FK());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(year.cell(QStringLiteral("tbKnihFaktur"), c.id, QStringLiteral("UctNaMesiac_FK")).toInt(), c.after);
    }
    EXPECT_EQ(openMonths(), "5");
}

TEST_F(MonthsTest, MonthTableNamesEachMonthAndItsTurnoverColumns)
{
    struct Case {
        int m;
        const char* name;
        const char* maDat;
        const char* dal;
    };
    // 0 and 13 lie just outside the year and must give empty texts.
    const Case cases[] = {
        {1, "Január", "MaDatJan", "DalJan"},   {4, "Apríl", "MaDatApr", "DalApr"}, {5, "Máj", "MaDatMaj", "DalMaj"},
        {10, "Október", "MaDatOkt", "DalOkt"}, {12, "December", "MaDatDec", "DalDec"},
        {0, "", "", ""},                       {13, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m);
        EXPECT_EQ(SQLUzavierkaCommands::nazovMesiaca(c.m).toStdString(), c.name);
        EXPECT_EQ(SQLUzavierkaCommands::stlpecMaDat(c.m).toStdString(), c.maDat);
        EXPECT_EQ(SQLUzavierkaCommands::stlpecDal(c.m).toStdString(), c.dal);
        // The prefix goes only before a real column: month 3 would give "uo.MaDatMar", but month
        // 13 stays empty instead of a bare "uo.".
        const std::string uo = *c.maDat ? "uo." : "";
        EXPECT_EQ(SQLUzavierkaCommands::stlpecMaDat(c.m, true).toStdString(), uo + c.maDat);
        EXPECT_EQ(SQLUzavierkaCommands::stlpecDal(c.m, true).toStdString(), (*c.dal ? "uo." : "") + std::string(c.dal));
    }
    // The months of a new year database carry the same names.
    for (const QVariantMap& r : year.rows(QStringLiteral("SELECT ID, UctMesiacNazov FROM tbUctObdMes")))
        EXPECT_EQ(r.value(QStringLiteral("UctMesiacNazov")).toString(),
                  SQLUzavierkaCommands::nazovMesiaca(r.value(QStringLiteral("ID")).toInt()));
}

} // namespace
