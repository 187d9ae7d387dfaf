/*
 * Runs the accounting report statements that CSQLCommand builds and compares their rows with
 * figures worked out by hand. One fixture adds chart accounts and writes amounts straight into
 * their columns. A second derives from it and posts seven journal entries through the program's
 * own insert, so that triggers fill the monthly turnovers. A test asks the CSQLCommand singleton
 * for a statement, runs it on the fixture's year database and checks column names, row order and
 * amounts. The tests on the posted year share those entries, so changing one entry or opening
 * balance shifts expected figures in several places.
 */
#include "SQLCommandU.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "YearDbFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>

// gtest finds this printer by argument-dependent lookup, which searches the namespace of QString,
// the global one. Inside the unnamed namespace below it would not be found, and failure messages
// would lose the readable quoted text.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Expected texts contain letters such as "Ú", so literals are decoded explicitly as UTF-8 before
// they are compared with database text.
QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Base for the report tests. It adds no accounts by itself, so a test that uses it directly sees
// just the accounts it creates through addAccount.
class ReportQueriesTest : public testsupport::YearDbTest {
protected:
    CSQLCommand& sql = CSQLCommand::instance();

    // A chart row "synt/analy" of the given kind with its opening balance
    // (null when not given); returns its ID.
    qint64 addAccount(const char* synt, const char* analy, const QVariant& druh, const QVariant& maDat = {},
                      const QVariant& dal = {})
    {
        // COALESCE turns the NULL that MAX gives on an empty table into 0, so the first account
        // gets ID 1.
        const qint64 rp = year.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpocUcty")).toLongLong();
        year.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                  {rp, str(synt), str(analy)});
        // The two tables are numbered independently. The chart row has to be inserted first,
        // because its ID goes into RozpUct_FK of this second row.
        const qint64 uo = year.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbUctOsnova")).toLongLong();
        year.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal)"
                                 " VALUES (?, ?, ?, ?, ?, ?)"),
                  {uo, rp, QStringLiteral("Účet %1/%2").arg(str(synt), str(analy)), druh, maDat, dal});
        // This is the tbUctOsnova ID, not the tbRozpocUcty one. set() and post() expect it, and
        // the item ledger returns it as osnID.
        return uo;
    }

    // Overwrites one amount column directly, without a journal entry or a counter-account. Tests
    // use it for states that the seven posted entries do not produce, such as amounts in the
    // columns ending in 13 and 14.
    void set(qint64 account, const QString& column, double value)
    {
        // A column name cannot be a bound parameter, so it is put into the SQL text; the value and
        // the ID are bound.
        year.exec(QStringLiteral("UPDATE tbUctOsnova SET %1 = ? WHERE ID = ?").arg(column), {value, account});
    }

    QStringList columnNames(const db::Statement& st)
    {
        // Preparing the statement is enough to learn its result columns, so no values are bound
        // and no row is fetched.
        db::Query q(year.conn(), st.sql);
        return q.columnNames();
    }

    // "SyntUcet/AnalyUcet" of every row, in order.
    QStringList accounts(const db::Statement& st)
    {
        // Order and duplicates are kept, so comparing this list with an expected one also checks
        // the report's sorting and that no account appears twice.
        QStringList out;
        for (const QVariantMap& r : year.rows(st))
            out << r.value(QStringLiteral("SyntUcet")).toString() + QLatin1Char('/')
                       + r.value(QStringLiteral("AnalyUcet")).toString();
        return out;
    }
};

// A small year posted through the journal's own save, month by month, so
// that the database's triggers keep the turnovers the reports read.
//
//   account  kind  opening        postings (entry number, month)
//   211/001  A     1000.00 debit  #1 Jan +100.00, #3 Feb +200.00 / #4 Mar 120.25, #6 Apr 10.00, #7 Jun 30.00
//   221/001  A      500.00 debit  none
//   311/001  A      200.00 debit  #2 Jan +250.50, #5 Mar −50.00 / #3 Feb 200.00
//   311/002  none   none          none
//   321/001  P      300.00 credit #4 Mar +120.25, #7 Jun +30.00
//   602/001  none   0 / 0         / #1 Jan 100.00, #2 Jan 250.50, #5 Mar −50.00
//   211/900  U       50.00 debit  #6 Apr +10.00
class PostedYearTest : public ReportQueriesTest {
protected:
    // Order matters: the accounts must exist before entries can refer to them, and the assertions
    // at the end come after the last entry. A fatal failure here makes gtest skip the test body,
    // so the reports are not judged on wrong turnovers.
    void SetUp() override
    {
        pokladna = addAccount("211", "001", str("A"), 1000.0, 0.0);
        banka = addAccount("221", "001", str("A"), 500.0, 0.0);
        odberatel = addAccount("311", "001", str("A"), 200.0, 0.0);
        addAccount("311", "002", QVariant());
        dodavatel = addAccount("321", "001", str("P"), 0.0, 300.0);
        // Both opening sides are zero here, while 311/002 above has nulls, so the reports meet
        // both forms of an account without an opening balance.
        trzby = addAccount("602", "001", QVariant(), 0.0, 0.0);
        technicky = addAccount("211", "900", str("U"), 50.0, 0.0);
        year.exec(QStringLiteral("UPDATE tbUctOsnova SET NazovPolozkyFr = 'Caisse' WHERE ID = ?"), {pokladna});

        // The first argument repeats the month of the date; keep the two in step when adding an
        // entry. The debit account comes before the credit account.
        post(1, 1, "15.01.2024", pokladna, trzby, "100.00");
        post(1, 2, "20.01.2024", odberatel, trzby, "250.50");
        post(2, 3, "10.02.2024", pokladna, odberatel, "200.00");
        post(3, 4, "01.03.2024", dodavatel, pokladna, "120.25");
        post(3, 5, "31.03.2024", odberatel, trzby, "-50.00");
        post(4, 6, "05.04.2024", technicky, pokladna, "10.00");
        post(6, 7, "01.06.2024", dodavatel, pokladna, "30.00");
        // Proves that the triggers ran: January's credit is 100.00 + 250.50 = 350.50, and the
        // reversal of −50.00 must stay on the debit side of March instead of turning into a
        // credit.
        ASSERT_DOUBLE_EQ(year.cell(QStringLiteral("tbUctOsnova"), trzby, QStringLiteral("DalJan")).toDouble(), 350.5);
        ASSERT_DOUBLE_EQ(year.cell(QStringLiteral("tbUctOsnova"), odberatel, QStringLiteral("MaDatMar")).toDouble(), -50.0);
    }

    // Posts one entry of the given month: maDat is the ID of the debited account, dal that of the
    // credited one. The amount is passed as text, in the form the insert takes.
    void post(int month, int cislo, const char* datum, qint64 maDat, qint64 dal, const char* ciastka)
    {
        // The comparison yields 1 for the wanted month and 0 for the others, so a single update
        // both sets the new posting month and clears the previous one. It must precede the insert,
        // which is given a date but no month number.
        year.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = ?)"), {month});
        year.exec(sql.getInsertIntoUctovDennik({}, QStringLiteral("1"), QString::number(cislo), str(datum),
                                               QStringLiteral("Doklad %1").arg(cislo), {}, QString::number(maDat),
                                               QString::number(dal), {}, str(ciastka), {}, {}, {}, {}, {}, {}, {},
                                               {}, {}, {}, QStringLiteral("False")));
    }

    // IDs of the accounts that entries or checks refer to. gtest builds a new fixture object per
    // test, so they are filled again by each SetUp. 311/002 has no member because nothing is
    // posted to it.
    qint64 pokladna = 0, banka = 0, odberatel = 0, dodavatel = 0, trzby = 0, technicky = 0;
};

// Accounts expected in the monthly trial balances, in report order. 211/900 is missing because its
// kind is 'U'.
const QStringList kAllOrdinary{QStringLiteral("211/001"), QStringLiteral("221/001"), QStringLiteral("311/001"),
                               QStringLiteral("311/002"), QStringLiteral("321/001"), QStringLiteral("602/001")};

// The amount texts of one trial balance row.
struct TrialRow {
    const char* account;
    // Opening balance, debit and credit from January up to the chosen month, debit and credit of
    // that month alone, then the remainder on its debit or credit side. They are texts, so the
    // comparison also covers the two decimals and the sign.
    const char *pocStav, *maDatRoc, *dalRoc, *maDatNaMes, *dalNaMes, *zostMadat, *zostDal;
};

// Compares by position, so the expected rows must be in report order. A fatal failure leaves only
// this helper, not the calling test; callers that index the rows afterwards need their own size
// assertion.
void expectTrialRows(const QList<QVariantMap>& rows, const QList<TrialRow>& expected)
{
    ASSERT_EQ(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QVariantMap& r = rows[i];
        const TrialRow& e = expected[i];
        SCOPED_TRACE(e.account);
        // A column missing from the row yields an empty text, which differs from any expected
        // amount, "0.00" included, so a renamed column fails the check.
        auto text = [&](const char* name) { return r.value(QLatin1String(name)).toString(); };
        EXPECT_EQ(text("SyntUcet") + QLatin1Char('/') + text("AnalyUcet"), str(e.account));
        EXPECT_EQ(text("PocStav"), str(e.pocStav));
        EXPECT_EQ(text("MaDatRoc"), str(e.maDatRoc));
        EXPECT_EQ(text("DalRoc"), str(e.dalRoc));
        EXPECT_EQ(text("MaDatNaMes"), str(e.maDatNaMes));
        EXPECT_EQ(text("DalNaMes"), str(e.dalNaMes));
        EXPECT_EQ(text("ZostMadat"), str(e.zostMadat));
        EXPECT_EQ(text("ZostDal"), str(e.zostDal));
        EXPECT_EQ(text("jedn"), QStringLiteral("1"));
    }
}

} // namespace

TEST_F(PostedYearTest, TrialBalanceUpToMarchMatchesTheHandSums)
{
    // Month 3, "0" for no filtering of accounts without a value, and an empty prefix.
    const db::Statement st = sql.getHlavnaKnihaAnalyticZaObdobie(QStringLiteral("3"), QStringLiteral("0"), {});
    EXPECT_EQ(columnNames(st),
              QStringList({"SyntUcet", "AnalyUcet", "PocStav", "MaDatRoc", "DalRoc", "MaDatNaMes", "DalNaMes",
                           "ZostMadat", "ZostDal", "NazovPolozky", "jedn", "MaDat", "Dal"}));
    // Two sums as examples: 211/001 is 1000.00 + 300.00 − 120.25 = 1179.75 on the debit side.
    // 311/001 has the debit turnover 250.50 − 50.00 = 200.50, so its remainder is 200.00 + 200.50
    // − 200.00 = 200.50.
    const QList<QVariantMap> rows = year.rows(st);
    // The kind 'U' account is left out; accounts without a kind stay.
    expectTrialRows(rows, {
        {"211/001", "1000.00", "300.00", "120.25", "0.00", "120.25", "1179.75", "0.00"},
        {"221/001", "500.00", "0.00", "0.00", "0.00", "0.00", "500.00", "0.00"},
        {"311/001", "200.00", "200.50", "200.00", "-50.00", "0.00", "200.50", "0.00"},
        {"311/002", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
        // A credit opening balance shows unsigned; only the remainder tells the side.
        {"321/001", "300.00", "120.25", "0.00", "120.25", "0.00", "0.00", "179.75"},
        {"602/001", "0.00", "0.00", "300.50", "0.00", "-50.00", "0.00", "300.50"},
    });
    // Guards the indexing below, since a failed size check inside expectTrialRows does not end
    // this test.
    ASSERT_EQ(rows.size(), 6);
    // Row 4 is 321/001. MaDat and Dal carry the two opening sides separately, so they show the
    // 300.00 as a credit where PocStav has no sign.
    EXPECT_DOUBLE_EQ(rows[4].value(QStringLiteral("MaDat")).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(rows[4].value(QStringLiteral("Dal")).toDouble(), 300.0);
    EXPECT_EQ(rows[0].value(QStringLiteral("NazovPolozky")).toString(), str("Účet 211/001"));
}

// Each entry has equal debit and credit, so the column totals must match as long as both its
// accounts are listed. For March alone both sides give 120.25 − 50.00 = 70.25, and for the year to
// date 620.75. April would not balance: entry #6 credits 211/001 with 10.00, but its debit is on
// the omitted 211/900.
TEST_F(PostedYearTest, DebitTurnoversEqualCreditTurnovers)
{
    // Up to March no entry touches the left-out 'U' account.
    for (const char* month : {"1", "2", "3"}) {
        SCOPED_TRACE(month);
        double maDatRoc = 0, dalRoc = 0, maDatNaMes = 0, dalNaMes = 0;
        for (const QVariantMap& r :
             year.rows(sql.getHlavnaKnihaAnalyticZaObdobie(str(month), QStringLiteral("0"), {}))) {
            maDatRoc += r.value(QStringLiteral("MaDatRoc")).toString().toDouble();
            dalRoc += r.value(QStringLiteral("DalRoc")).toString().toDouble();
            maDatNaMes += r.value(QStringLiteral("MaDatNaMes")).toString().toDouble();
            dalNaMes += r.value(QStringLiteral("DalNaMes")).toString().toDouble();
        }
        // Without this, an empty result would pass the two comparisons below with 0 against 0.
        EXPECT_GT(maDatRoc, 0.0);
        // The totals are added up in floating point, hence a tolerance instead of exact equality.
        EXPECT_NEAR(maDatRoc, dalRoc, 1e-9);
        EXPECT_NEAR(maDatNaMes, dalNaMes, 1e-9);
    }
}

TEST_F(PostedYearTest, JanuaryYearToDateIsTheMonthItself)
{
    const QList<QVariantMap> rows =
        year.rows(sql.getHlavnaKnihaAnalyticZaObdobie(QStringLiteral("1"), QStringLiteral("0"), {}));
    // Rows 0 and 5 are read after the loop, so a shorter result must stop the test here.
    ASSERT_EQ(rows.size(), 6);
    for (const QVariantMap& r : rows) {
        SCOPED_TRACE(r.value(QStringLiteral("SyntUcet")).toString().toStdString());
        EXPECT_EQ(r.value(QStringLiteral("MaDatRoc")), r.value(QStringLiteral("MaDatNaMes")));
        EXPECT_EQ(r.value(QStringLiteral("DalRoc")), r.value(QStringLiteral("DalNaMes")));
    }
    // The loop would also pass if both columns were zero throughout, so two known amounts are
    // pinned: entry #1 on 211/001, and 100.00 + 250.50 on 602/001.
    EXPECT_EQ(rows[0].value(QStringLiteral("MaDatNaMes")).toString(), QStringLiteral("100.00"));
    EXPECT_EQ(rows[5].value(QStringLiteral("DalNaMes")).toString(), QStringLiteral("350.50"));
}

TEST_F(PostedYearTest, ZeroAccountAndPrefixFilters)
{
    struct Case {
        const char* name;
        const char* zero;
        const char* prefix;
        QStringList expected;
    };
    const QStringList all = kAllOrdinary;
    QStringList withValue = all;
    // 311/002 is the only listed account with neither an opening balance nor a turnover. 221/001
    // stays for its opening balance alone, 602/001 for its turnovers alone.
    withValue.removeAll(QStringLiteral("311/002"));
    // The wildcard cases are chosen so that a pattern match would show: as a LIKE pattern "3%"
    // would bring 311/001, 311/002 and 321/001, and "_11" would bring the 211 and 311 accounts.
    // Taken literally, both match nothing.
    const Case cases[] = {
        {"every account", "0", "", all},
        {"only accounts with a value", "1", "", withValue},
        {"an unknown zero filter filters nothing", "2", "", all},
        {"prefix 31", "0", "31", {"311/001", "311/002"}},
        {"prefix 31 with a value", "1", "31", {"311/001"}},
        {"prefix trimmed", "0", " 32 ", {"321/001"}},
        {"whole synthetic number", "0", "602", {"602/001"}},
        {"percent is no wildcard", "0", "3%", {}},
        {"underscore is no wildcard", "0", "_11", {}},
        {"an apostrophe is only a character", "0", "3'", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(accounts(sql.getHlavnaKnihaAnalyticZaObdobie(QStringLiteral("3"), str(c.zero), str(c.prefix))),
                  c.expected);
        // The variant with the second name must filter exactly like the first one, so it shares
        // the expected lists.
        EXPECT_EQ(accounts(sql.getHlavnaKnihaFrAnalyticZaObdobie(QStringLiteral("3"), str(c.zero), str(c.prefix))),
                  c.expected);
    }
}

TEST_F(PostedYearTest, DebitAndCreditOfTheSameSizeStillCountAsAValue)
{
    // 40 on the debit side and a reversal of −40 on the credit side add up
    // to nothing, yet the account moved.
    set(banka, QStringLiteral("MaDat"), 0.0);
    set(banka, QStringLiteral("MaDatFeb"), 40.0);
    set(banka, QStringLiteral("DalFeb"), -40.0);
    EXPECT_TRUE(accounts(sql.getHlavnaKnihaAnalyticZaObdobie(QStringLiteral("2"), QStringLiteral("1"), {}))
                    .contains(QStringLiteral("221/001")));
}

TEST_F(PostedYearTest, MonthOutsideTheYearGivesAnEmptyStatement)
{
    // Month numbers just outside 1 to 12, a negative one, and texts that are no number. The caller
    // recognises the refusal by the empty SQL text.
    for (const char* month : {"0", "13", "x", "", "-1"}) {
        SCOPED_TRACE(month);
        EXPECT_TRUE(sql.getHlavnaKnihaAnalyticZaObdobie(str(month), QStringLiteral("0"), {}).sql.isEmpty());
        EXPECT_TRUE(sql.getHlavnaKnihaFrAnalyticZaObdobie(str(month), QStringLiteral("0"), {}).sql.isEmpty());
    }
    struct Range { int od, doo; };
    // In turn: a reversed range, a start before January, an end after December, and both bounds
    // below 1.
    for (const Range r : {Range{5, 2}, Range{0, 3}, Range{3, 13}, Range{-1, 0}}) {
        SCOPED_TRACE(r.od);
        EXPECT_TRUE(sql.getHlavnaKnihaZaObdobie(r.od, r.doo).sql.isEmpty());
    }
}

// The figures must equal those of the first trial balance for March. Only the end of the column
// list differs: NazovPolozkyFr stands where MaDat and Dal were, which makes twelve columns instead
// of thirteen.
TEST_F(PostedYearTest, SecondNameVariantShowsItInPlaceOfTheOpeningSides)
{
    const db::Statement st = sql.getHlavnaKnihaFrAnalyticZaObdobie(QStringLiteral("3"), QStringLiteral("0"), {});
    EXPECT_EQ(columnNames(st),
              QStringList({"SyntUcet", "AnalyUcet", "PocStav", "MaDatRoc", "DalRoc", "MaDatNaMes", "DalNaMes",
                           "ZostMadat", "ZostDal", "NazovPolozky", "jedn", "NazovPolozkyFr"}));
    const QList<QVariantMap> rows = year.rows(st);
    expectTrialRows(rows, {
        {"211/001", "1000.00", "300.00", "120.25", "0.00", "120.25", "1179.75", "0.00"},
        {"221/001", "500.00", "0.00", "0.00", "0.00", "0.00", "500.00", "0.00"},
        {"311/001", "200.00", "200.50", "200.00", "-50.00", "0.00", "200.50", "0.00"},
        {"311/002", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
        {"321/001", "300.00", "120.25", "0.00", "120.25", "0.00", "0.00", "179.75"},
        {"602/001", "0.00", "0.00", "300.50", "0.00", "-50.00", "0.00", "300.50"},
    });
    // SetUp gives a second name to 211/001 only. rows.value(0) yields an empty map if there are no
    // rows, so this line fails normally instead of reading out of range.
    EXPECT_EQ(rows.value(0).value(QStringLiteral("NazovPolozkyFr")).toString(), QStringLiteral("Caisse"));
}

TEST_F(PostedYearTest, GeneralLedgerOfOneMonthAndOfTheWholeYear)
{
    // Both bounds are inclusive, so 3 to 3 is March alone. MaDat and Dal hold that month's
    // turnover, while ZMaDat and ZDal also carry the opening balance and the months before it.
    const db::Statement march = sql.getHlavnaKnihaZaObdobie(3, 3);
    EXPECT_EQ(columnNames(march), QStringList({"ID", "SyntUcet", "AnalyUcet", "NazovPolozky", "MaDat", "Dal",
                                               "Mesiac", "ZMaDat", "ZDal"}));
    struct Row { const char *account, *maDat, *dal, *zMaDat, *zDal; };
    const Row marchRows[] = {
        {"211/001", "0.00", "120.25", "1179.75", "0.00"}, {"221/001", "0.00", "0.00", "500.00", "0.00"},
        {"311/001", "-50.00", "0.00", "200.50", "0.00"},  {"311/002", "0.00", "0.00", "0.00", "0.00"},
        {"321/001", "120.25", "0.00", "0.00", "179.75"},  {"602/001", "0.00", "-50.00", "0.00", "300.50"},
    };
    const QList<QVariantMap> rows = year.rows(march);
    ASSERT_EQ(rows.size(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(marchRows[i].account);
        const QVariantMap& r = rows[i];
        // ID is the number of the month here, not that of an account.
        EXPECT_EQ(r.value(QStringLiteral("ID")).toInt(), 3);
        EXPECT_EQ(r.value(QStringLiteral("Mesiac")).toString(), QStringLiteral("Marec"));
        EXPECT_EQ(r.value(QStringLiteral("SyntUcet")).toString() + QLatin1Char('/') + r.value(QStringLiteral("AnalyUcet")).toString(),
                  str(marchRows[i].account));
        EXPECT_EQ(r.value(QStringLiteral("MaDat")).toString(), str(marchRows[i].maDat));
        EXPECT_EQ(r.value(QStringLiteral("Dal")).toString(), str(marchRows[i].dal));
        EXPECT_EQ(r.value(QStringLiteral("ZMaDat")).toString(), str(marchRows[i].zMaDat));
        EXPECT_EQ(r.value(QStringLiteral("ZDal")).toString(), str(marchRows[i].zDal));
    }

    const QList<QVariantMap> year12 = year.rows(sql.getHlavnaKnihaZaObdobie(1, 12));
    // An account appears in each month even without movement, which gives 12 × 6 = 72 rows.
    ASSERT_EQ(year12.size(), 12 * 6);
    const char* const names[12] = {"Január", "Február", "Marec",     "Apríl",   "Máj",      "Jún",
                                   "Júl",    "August",  "September", "Október", "November", "December"};
    for (int i = 0; i < year12.size(); ++i) {
        // Rows are sorted by month first and account second, so integer division finds the month:
        // rows 0 to 5 give 1, row 71 gives 71 / 6 + 1 = 12.
        EXPECT_EQ(year12[i].value(QStringLiteral("ID")).toInt(), i / 6 + 1) << i;
        EXPECT_EQ(year12[i].value(QStringLiteral("Mesiac")).toString(), str(names[i / 6])) << i;
    }
    // December's remainders carry every month of the year.
    const Row december[] = {
        {"211/001", "0.00", "0.00", "1139.75", "0.00"}, {"221/001", "0.00", "0.00", "500.00", "0.00"},
        {"311/001", "0.00", "0.00", "200.50", "0.00"},  {"311/002", "0.00", "0.00", "0.00", "0.00"},
        {"321/001", "0.00", "0.00", "0.00", "149.75"},  {"602/001", "0.00", "0.00", "0.00", "300.50"},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(december[i].account);
        // December starts after eleven months of six rows, at index 66. For 211/001 the remainder
        // is 1179.75 − 10.00 − 30.00 = 1139.75, and for 321/001 it is 179.75 − 30.00 = 149.75.
        const QVariantMap& r = year12[66 + i];
        EXPECT_EQ(r.value(QStringLiteral("SyntUcet")).toString() + QLatin1Char('/') + r.value(QStringLiteral("AnalyUcet")).toString(),
                  str(december[i].account));
        EXPECT_EQ(r.value(QStringLiteral("ZMaDat")).toString(), str(december[i].zMaDat));
        EXPECT_EQ(r.value(QStringLiteral("ZDal")).toString(), str(december[i].zDal));
    }
}

TEST_F(PostedYearTest, ItemLedgerListsEachEntryOnBothAccounts)
{
    // March to May: entry #4 on the first day is in, #7 on the exclusive end
    // (1 June) is out; the opening balance before March is that of January
    // and February added.
    const db::Statement st = sql.getObratovaProtiuctovaPredvaha(QStringLiteral("01.03.2024"),
                                                                QStringLiteral("01.06.2024"), QStringLiteral("2"));
    EXPECT_EQ(columnNames(st), QStringList({"osnID", "Cislo", "Datum", "Popis", "uct", "MaDat", "Dal", "pruct",
                                            "NazovPolozky", "suau", "PocStav", "Dennik_FK", "PocStav2"}));
    // The dates must travel as bound values and not appear in the SQL text.
    EXPECT_FALSE(st.sql.contains(QLatin1String("2024")));

    struct Row {
        const char* suau;
        int cislo; // 0: no entry
        const char *datum, *maDat, *dal, *pruct, *pocStav;
        // Balance before the period with a sign, debit positive and credit negative, unlike the
        // unsigned pocStav.
        double pocStav2;
    };
    // Entries #4, #5 and #6 give two rows each, one per account with the other in pruct. 221/001
    // appears without an entry because of its opening balance, 311/002 has neither and is absent,
    // and the 'U' account is listed here. PocStav2 of 211/001 is 1000.00 + 100.00 + 200.00 = 1300;
    // that of 311/001 is 200.00 + 250.50 − 200.00 = 250.5.
    const Row expected[] = {
        {"211/001", 4, "2024-03-01", "0.00", "120.25", "321/001", "1000.00", 1300.0},
        {"211/001", 6, "2024-04-05", "0.00", "10.00", "211/900", "1000.00", 1300.0},
        {"211/900", 6, "2024-04-05", "10.00", "0.00", "211/001", "50.00", 50.0},
        {"221/001", 0, nullptr, nullptr, nullptr, nullptr, "500.00", 500.0},
        {"311/001", 5, "2024-03-31", "-50.00", "0.00", "602/001", "200.00", 250.5},
        {"321/001", 4, "2024-03-01", "120.25", "0.00", "211/001", "300.00", -300.0},
        {"602/001", 5, "2024-03-31", "0.00", "-50.00", "311/001", "0.00", -350.5},
    };
    const QList<QVariantMap> rows = year.rows(st);
    ASSERT_EQ(rows.size(), qsizetype(std::size(expected)));
    for (int i = 0; i < rows.size(); ++i) {
        const Row& e = expected[i];
        const QVariantMap& r = rows[i];
        SCOPED_TRACE(testing::Message() << e.suau << " #" << e.cislo);
        EXPECT_EQ(r.value(QStringLiteral("suau")).toString(), str(e.suau));
        EXPECT_EQ(r.value(QStringLiteral("PocStav")).toString(), str(e.pocStav));
        EXPECT_NEAR(r.value(QStringLiteral("PocStav2")).toDouble(), e.pocStav2, 1e-9);
        EXPECT_EQ(r.value(QStringLiteral("NazovPolozky")).toString(), QStringLiteral("Účet ") + str(e.suau));
        // An account without an entry in the period still has its name and balances, checked
        // above, but the columns that come from the entry must be null, not zero or empty text.
        if (e.cislo == 0) {
            for (const char* name : {"osnID", "Cislo", "Datum", "Popis", "uct", "MaDat", "Dal", "pruct", "Dennik_FK"})
                EXPECT_TRUE(r.value(QLatin1String(name)).isNull()) << name;
            continue;
        }
        EXPECT_EQ(r.value(QStringLiteral("Cislo")).toInt(), e.cislo);
        // The report returns ISO dates, although the period is given as day.month.year.
        EXPECT_EQ(r.value(QStringLiteral("Datum")).toString(), str(e.datum));
        EXPECT_EQ(r.value(QStringLiteral("Popis")).toString(), QStringLiteral("Doklad %1").arg(e.cislo));
        EXPECT_EQ(r.value(QStringLiteral("uct")).toString(), str(e.suau));
        EXPECT_EQ(r.value(QStringLiteral("MaDat")).toString(), str(e.maDat));
        EXPECT_EQ(r.value(QStringLiteral("Dal")).toString(), str(e.dal));
        EXPECT_EQ(r.value(QStringLiteral("pruct")).toString(), str(e.pruct));
        EXPECT_EQ(r.value(QStringLiteral("Dennik_FK")).toInt(), 1);
    }
    ASSERT_GE(rows.size(), 3);
    // Rows 0 and 2 are 211/001 and 211/900. osnID must be the ID that addAccount returned, which
    // keeps the two accounts under 211 apart.
    EXPECT_EQ(rows[0].value(QStringLiteral("osnID")).toLongLong(), pokladna);
    EXPECT_EQ(rows[2].value(QStringLiteral("osnID")).toLongLong(), technicky);
}

// The third argument says how many months from January are added to the opening balance, whatever
// the start date is. An unusable count still returns the rows, with a null PocStav2, while an
// unusable date gives an empty statement.
TEST_F(PostedYearTest, ItemLedgerBalanceBeforeThePeriod)
{
    struct Case {
        const char* name;
        const char* parMonth;
        // A null value here means that the report must return null as well.
        QVariant pokladna; // PocStav2 of 211/001
    };
    const Case cases[] = {
        {"opening balance alone", "0", 1000.0},
        {"after January", "1", 1100.0},
        {"after February", "2", 1300.0},
        {"after the whole year", "12", 1139.75},
        {"no month count", "x", QVariant()},
        {"outside the year", "13", QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QVariantMap> rows = year.rows(sql.getObratovaProtiuctovaPredvaha(
            QStringLiteral("01.03.2024"), QStringLiteral("01.06.2024"), str(c.parMonth)));
        ASSERT_FALSE(rows.isEmpty());
        // The first row belongs to 211/001. Up to month 12 its balance is 1000.00 + 300.00 −
        // 160.25 = 1139.75, later than the period's own end.
        const QVariant got = rows[0].value(QStringLiteral("PocStav2"));
        if (c.pokladna.isNull())
            EXPECT_TRUE(got.isNull());
        else
            EXPECT_NEAR(got.toDouble(), c.pokladna.toDouble(), 1e-9);
    }
    // Empty text, a day that does not exist and plain garbage, each tried as the start and as the
    // end of the period.
    for (const char* bad : {"", "31.02.2024", "x"}) {
        EXPECT_TRUE(sql.getObratovaProtiuctovaPredvaha(str(bad), QStringLiteral("01.06.2024"), QStringLiteral("0")).sql.isEmpty()) << bad;
        EXPECT_TRUE(sql.getObratovaProtiuctovaPredvaha(QStringLiteral("01.03.2024"), str(bad), QStringLiteral("0")).sql.isEmpty()) << bad;
    }
}

// Writes the amounts straight into the columns instead of posting them, to cover the 13 and 14
// columns beside ordinary months. 701/000 and 800/000 carry amounts but are expected in neither
// report, whereas 702/000 and 710/000 are.
TEST_F(ReportQueriesTest, ClosingAndOpeningPeriodTrialBalances)
{
    const qint64 pokladna = addAccount("211", "001", str("A"), 1000.0, 0.0);
    set(pokladna, QStringLiteral("MaDatJan"), 100.0);
    set(pokladna, QStringLiteral("Dal13"), 1100.0);
    set(pokladna, QStringLiteral("MaDat14"), 1100.0);
    const qint64 dodavatel = addAccount("321", "001", str("P"), 0.0, 300.0);
    set(dodavatel, QStringLiteral("DalFeb"), 20.0);
    set(dodavatel, QStringLiteral("MaDat13"), 320.0);
    set(dodavatel, QStringLiteral("Dal14"), 320.0);
    // No kind filter in these periods.
    addAccount("499", "001", str("U"), 10.0, 0.0);
    const qint64 naklad = addAccount("501", "001", QVariant());
    set(naklad, QStringLiteral("MaDatMar"), 40.0);
    set(naklad, QStringLiteral("Dal13"), 40.0);
    set(naklad, QStringLiteral("MaDat14"), 40.0);
    const qint64 vynos = addAccount("602", "001", QVariant());
    set(vynos, QStringLiteral("DalApr"), 70.0);
    set(vynos, QStringLiteral("MaDat13"), 70.0);
    // Keeps the periods apart: December's 15.00 credit belongs to the year's turnover, while 50.00
    // and 60.00 are the period 13 amounts. The opening report must show a remainder of 15.00, not
    // 25.00, so period 13 stays out of it.
    const qint64 konto702 = addAccount("702", "000", QVariant());
    set(konto702, QStringLiteral("DalDec"), 15.0);
    set(konto702, QStringLiteral("MaDat13"), 50.0);
    set(konto702, QStringLiteral("Dal13"), 60.0);
    set(konto702, QStringLiteral("MaDat14"), 5.0);
    set(addAccount("710", "000", QVariant()), QStringLiteral("Dal13"), 7.0);
    set(addAccount("701", "000", QVariant()), QStringLiteral("MaDat13"), 99.0);
    set(addAccount("800", "000", QVariant(), 5.0, 0.0), QStringLiteral("MaDat14"), 5.0);

    const QStringList columns{"SyntUcet", "AnalyUcet", "PocStav", "MaDatRoc", "DalRoc", "MaDatNaMes", "DalNaMes",
                              "ZostMadat", "ZostDal", "NazovPolozky", "jedn", "MaDat", "Dal", "NazovPolozkyFr"};

    const db::Statement closing = sql.getHlavnaKnihaAnalyticZaObdobie13();
    EXPECT_EQ(columnNames(closing), columns);
    // MaDatRoc and DalRoc cover the twelve months, MaDatNaMes and DalNaMes period 13. The
    // remainder is expected as 0.00 in each row, even for 499/001, which keeps an unclosed opening
    // of 10.00, and for 702/000, whose sides differ.
    expectTrialRows(year.rows(closing), {
        {"211/001", "1000.00", "100.00", "0.00", "0.00", "1100.00", "0.00", "0.00"},
        {"321/001", "300.00", "0.00", "20.00", "320.00", "0.00", "0.00", "0.00"},
        {"499/001", "10.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
        {"501/001", "0.00", "40.00", "0.00", "0.00", "40.00", "0.00", "0.00"},
        {"602/001", "0.00", "0.00", "70.00", "70.00", "0.00", "0.00", "0.00"},
        {"702/000", "0.00", "0.00", "15.00", "50.00", "60.00", "0.00", "0.00"},
        {"710/000", "0.00", "0.00", "0.00", "0.00", "7.00", "0.00", "0.00"},
    });

    // Costs and revenues start the new year from nothing; the balance-sheet
    // accounts show their remainder after the twelve months.
    const db::Statement opening = sql.getHlavnaKnihaAnalyticZaObdobie14();
    EXPECT_EQ(columnNames(opening), columns);
    const QList<QVariantMap> rows = year.rows(opening);
    // The period columns stay at 0.00 although MaDat14 and Dal14 are filled. 211/001 has the
    // remainder 1000.00 + 100.00 = 1100.00 and 321/001 has 300.00 + 20.00 = 320.00 on the credit
    // side. For 501/001 and 602/001 even the year's turnovers are blanked to 0.00.
    expectTrialRows(rows, {
        {"211/001", "1000.00", "100.00", "0.00", "0.00", "0.00", "1100.00", "0.00"},
        {"321/001", "300.00", "0.00", "20.00", "0.00", "0.00", "0.00", "320.00"},
        {"499/001", "10.00", "0.00", "0.00", "0.00", "0.00", "10.00", "0.00"},
        {"501/001", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
        {"602/001", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
        {"702/000", "0.00", "0.00", "15.00", "0.00", "0.00", "0.00", "15.00"},
        {"710/000", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
    });
    ASSERT_EQ(rows.size(), 7);
    // Dal is the original opening side, 300.00, not the new remainder of 320.00.
    EXPECT_DOUBLE_EQ(rows[1].value(QStringLiteral("Dal")).toDouble(), 300.0);
    // Only the amounts of a cost account are zeroed; its row and name remain.
    EXPECT_EQ(rows[3].value(QStringLiteral("NazovPolozky")).toString(), str("Účet 501/001"));
}

TEST_F(ReportQueriesTest, EveryStatementIsOneSqliteSelectWithItsValuesBound)
{
    struct Case {
        const char* name;
        db::Statement st;
    };
    // The arguments leave traces that can be searched for: the year 2024, the prefix 31 and a
    // prefix with an apostrophe. Any of them found in the SQL text would mean that a value was
    // pasted in instead of bound.
    const Case cases[] = {
        {"general ledger", sql.getHlavnaKnihaZaObdobie(1, 12)},
        {"trial balance", sql.getHlavnaKnihaAnalyticZaObdobie(QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("31"))},
        {"trial balance, second name", sql.getHlavnaKnihaFrAnalyticZaObdobie(QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("0'1"))},
        {"closing period", sql.getHlavnaKnihaAnalyticZaObdobie13()},
        {"opening period", sql.getHlavnaKnihaAnalyticZaObdobie14()},
        {"item ledger", sql.getObratovaProtiuctovaPredvaha(QStringLiteral("01.01.2024"), QStringLiteral("01.07.2024"), QStringLiteral("12"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = c.st.sql;
        ASSERT_FALSE(text.isEmpty());
        // The first group belongs to ODBC and SQL Server syntax. Joining text with + is included
        // because SQLite treats + as numeric addition, so account numbers would be added instead
        // of joined. The last three are argument values.
        for (const char* fault : {"Convert(", "SQL_DOUBLE", "SQL_DATE", "SQL_INTEGER", "+'/'+", "+ '/' +", "TOP ",
                                  "Declare", "2024", "'31'", "0'1"})
            EXPECT_FALSE(text.contains(QLatin1String(fault), Qt::CaseInsensitive)) << fault;
        EXPECT_TRUE(text.startsWith(QLatin1String("SELECT")) || text.startsWith(QLatin1String("WITH")));
        // Prepares as exactly one statement with a value for each placeholder.
        db::Query q(year.conn(), text);
        // A difference would mean a placeholder without a value or a value without a placeholder.
        EXPECT_EQ(q.parameterCount(), c.st.positional.size());
        q.bindAll(c.st.positional);
        // Stepping to the end also brings out errors that appear only while the statement runs,
        // not when it is prepared.
        EXPECT_NO_THROW(while (q.next()) {});
    }
}
