/*
 * Checks the CSQLCommand methods that build statements over the chart of accounts: results per
 * account, opening balances, turnovers of a selection and balances split by side. SetUp writes a
 * small chart from which the expected values are worked out, so changing one of its rows can shift
 * the numbers of several tests. A test asks sql for a statement and hands it to a helper, which
 * runs it on the year database and reduces the rows to numbers or account texts. Input that cannot
 * be used must give an empty statement, which is checked without running it.
 */
#include "SQLCommandU.h"

#include "DbQuery.h"
#include "YearDbFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <ostream>

namespace {

struct Obrat {
    int mesiac;
    double maDat;
    double dal;
};

// The four columns of getVykazy and the two-sided members, added up over the rows.
struct Sucty {
    // Kept beside the sums because a result without rows and a single row of zeros add up alike;
    // the expected {0, 0, 0, 0, 0} and {1, 0, 0, 0, 0} differ here alone.
    int rows = 0;
    // The first pair is the turnover of the months asked for, the second the opening balance,
    // which does not change with the months.
    double vMaDat = 0, vDal = 0, maDat = 0, dal = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the sums on a failure instead of
// raw bytes, so it has to stay in the namespace of Sucty.
void PrintTo(const Sucty& s, std::ostream* os)
{
    *os << s.rows << " rows: " << s.vMaDat << ", " << s.vDal << ", " << s.maDat << ", " << s.dal;
}

// The amounts are added up as doubles, so they match within 1e-9; the row count must match
// exactly.
bool operator==(const Sucty& a, const Sucty& b)
{
    const auto eq = [](double x, double y) { return std::abs(x - y) < 1e-9; };
    return a.rows == b.rows && eq(a.vMaDat, b.vMaDat) && eq(a.vDal, b.vDal) && eq(a.maDat, b.maDat)
        && eq(a.dal, b.dal);
}

// A small chart written directly: account rows with their opening sides and
// month turnovers.
class VykazHodnotyTest : public testsupport::YearDbTest {
protected:
    CSQLCommand& sql = CSQLCommand::instance();

    void SetUp() override
    {
        year.exec(QStringLiteral("DELETE FROM tbUctOsnova"));
        year.exec(QStringLiteral("DELETE FROM tbRozpocUcty"));
        ucet(1, "601", "001", 0, 5000, {{1, 10, 100}, {2, 0, 200}, {3, 0, 300}, {4, 0, 1000}});
        ucet(2, "604", "001", 0, 0, {{1, 0, 50}, {3, 0, 25}});
        ucet(3, "604", "002", 0, 0, {{2, 5, 0}});
        ucet(4, "602", "001", 0, 0, {{1, 0, 7}});
        ucet(5, "610", "001", 0, 1, {{1, 0, 10}});
        // Its turnover lies in December alone, so a prefix statement that stopped earlier would
        // give 0 instead of 20 - 2 = 18.
        ucet(6, "619", "001", 0, 0, {{12, 2, 20}});
        // Ends in 61 without beginning with it, the case the prefix 61 must pass over; the list
        // 61,56 takes it through 56.
        ucet(7, "561", "001", 0, 0, {{1, 8, 0}});
        ucet(8, "620", "001", 0, 0, {{1, 0, 4}});
        ucet(10, "311", "001", 1000, 0, {{1, 100, 0}, {2, 0, 40}, {5, 7, 0}});
        ucet(11, "311", "010", 0, 3, {{2, 20, 0}});
        ucet(12, "311", "100", 0, 0, {{1, 9, 0}});
        // Has no analytic number. It counts for the synthetic account, where it adds 500 to the
        // opening debit, but must stay out of an analytic range starting at 0, although SQLite
        // casts an empty text to 0.
        ucet(13, "311", "", 500, 0, {{1, 1, 0}});
        ucet(14, "312", "001", 0, 0, {{3, 11, 0}});
        ucet(15, "315", "001", 0, 0, {{1, 13, 0}});
        ucet(16, "325", "001", 0, 10, {{1, 5, 0}});
        ucet(17, "325", "002", 0, 0, {{1, 30, 0}});
        // 0.3 - 0.1 - 0.2 is zero on paper, but binary doubles leave a tiny negative remainder.
        // Compared as it is, that remainder would put the row on the credit side.
        ucet(18, "325", "003", 0, 0, {{1, 0.3, 0.1}, {2, 0, 0.2}});
        ucet(19, "326", "001", 50, 0, {{1, 100, 0}, {2, 0, 200}});
        ucet(20, "9'0", "001", 0, 0, {{1, 3, 0}});
    }

    // Writes one account under the same id in both tables: the account row first, then the chart
    // row that refers to it through RozpUct_FK. Months left out of obraty keep the values the
    // insert left in them.
    void ucet(int id, const char* su, const char* au, double maDat, double dal, std::initializer_list<Obrat> obraty)
    {
        year.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                  {id, QString::fromLatin1(su), QString::fromLatin1(au)});
        year.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, MaDat, Dal) VALUES (?, ?, ?, ?)"),
                  {id, id, maDat, dal});
        // Each month has its own pair of columns, and a column name cannot be a bound value, so
        // the names from sqlcmd go into the text while the amounts and the id are bound.
        for (const Obrat& o : obraty)
            year.exec(QStringLiteral("UPDATE tbUctOsnova SET %1 = ?, %2 = ? WHERE ID = ?")
                          .arg(sqlcmd::maDatColumn(o.mesiac), sqlcmd::dalColumn(o.mesiac)),
                      {o.maDat, o.dal, id});
    }

    // Vysledok of every row, in chart order.
    QList<double> vysledky(const db::Statement& st)
    {
        EXPECT_FALSE(st.sql.isEmpty());
        QList<double> out;
        for (const QVariant& v : year.column(st, QStringLiteral("Vysledok")))
            out << v.toDouble();
        // Sorted by value, so expected lists are written in ascending order and say nothing about
        // the row order. Equal results stay as duplicates, one per row.
        std::sort(out.begin(), out.end());
        return out;
    }

    Sucty sucty(const db::Statement& st)
    {
        EXPECT_FALSE(st.sql.isEmpty());
        Sucty s;
        for (const QVariantMap& r : year.rows(st)) {
            ++s.rows;
            s.vMaDat += r.value(QStringLiteral("VMaDat")).toDouble();
            s.vDal += r.value(QStringLiteral("VDal")).toDouble();
            s.maDat += r.value(QStringLiteral("MaDat")).toDouble();
            s.dal += r.value(QStringLiteral("Dal")).toDouble();
        }
        return s;
    }

    QStringList analytiky(const db::Statement& st)
    {
        // The row order is kept, so a comparison with this list also checks that the analytic
        // accounts come in ascending order.
        QStringList out;
        for (const QVariant& v : year.column(st, QStringLiteral("AnalyUcet")))
            out << v.toString();
        return out;
    }
};

using Values = QList<double>;

} // namespace

// One row per chart row of the listed accounts: the months asked for and
// the opening balance, on the member's side; blanks and empty items of the
// list do not count.
TEST_F(VykazHodnotyTest, ExactAccountsTakeTheMonthsAndTheOpeningBalance)
{
    // Accounts 601 and 604 have three chart rows, hence three results: 5000 + 600 - 10 = 5590, 50
    // + 25 = 75 and 0 - 5 = -5. The debit side gives the same numbers negated. The opening balance
    // enters even when one month is asked for: 5000 + 1000 = 6000 for April.
    const struct {
        const char* what;
        db::Statement st;
        Values expected;
    } cases[] = {
        {"credit side, 1-3", sql.getVykazZiskovAStratBezAnalitikyDalMaDat("601,604", "01", "03"), {-5, 75, 5590}},
        {"debit side, 1-3", sql.getVykazZiskovAStratBezAnalitikyMaDatDal("601,604", "01", "03"), {-5590, -75, 5}},
        {"blanks and empty items", sql.getVykazZiskovAStratBezAnalitikyDalMaDat(" 601 ,, 604,", "1", "3"),
         {-5, 75, 5590}},
        {"one month", sql.getVykazZiskovAStratBezAnalitikyDalMaDat("601", "04", "04"), {6000}},
        {"whole year", sql.getVykazZiskovAStratBezAnalitikyDalMaDat("601", "01", "12"), {6590}},
        {"no such account", sql.getVykazZiskovAStratBezAnalitikyDalMaDat("699", "01", "12"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(vysledky(c.st), c.expected);
    }
}

// A prefix takes every synthetic account beginning with it (not one that
// merely contains it) over all twelve months, whatever months are passed.
TEST_F(VykazHodnotyTest, PrefixTakesEveryAccountBeginningWithIt)
{
    EXPECT_EQ(vysledky(sql.getVykazZiskovAStratSkupinaSynDalMaDat("61", "01", "12")), (Values{11, 18}));
    // A reversed range, and the empty months in the next check, are accepted here, while the exact
    // methods answer them with an empty statement.
    EXPECT_EQ(vysledky(sql.getVykazZiskovAStratSkupinaSynMaDatDal("61", "05", "04")), (Values{-18, -11}));
    EXPECT_EQ(vysledky(sql.getVykazZiskovAStratSkupinaSynDalMaDat("61,56", "", "")), (Values{-8, 11, 18}));
    // '%' and '_' are plain characters of a prefix.
    EXPECT_EQ(vysledky(sql.getVykazZiskovAStratSkupinaSynDalMaDat("6_", "01", "12")), Values{});
    // As a LIKE pattern a bare % would match the whole chart; no account in it begins with that
    // character, so the result must be empty.
    EXPECT_EQ(vysledky(sql.getVykazZiskovAStratSkupinaSynDalMaDat("%", "01", "12")), Values{});
}

// For a single account the exact members over months 1-12 give what the
// prefix members give.
TEST_F(VykazHodnotyTest, WholeYearOfAnExactAccountEqualsItsPrefix)
{
    for (const char* ucet : {"601", "610", "619"}) {
        SCOPED_TRACE(ucet);
        const QString u = QString::fromLatin1(ucet);
        EXPECT_EQ(vysledky(sql.getVykazZiskovAStratBezAnalitikyDalMaDat(u, "01", "12")),
                  vysledky(sql.getVykazZiskovAStratSkupinaSynDalMaDat(u, "01", "12")));
        EXPECT_EQ(vysledky(sql.getVykazZiskovAStratBezAnalitikyMaDatDal(u, "01", "12")),
                  vysledky(sql.getVykazZiskovAStratSkupinaSynMaDatDal(u, "01", "12")));
    }
}

TEST_F(VykazHodnotyTest, OpeningBalanceMembers)
{
    // Turnovers must play no part: 326 moves 100 and 200 in the year but gives its opening 50
    // alone. For 601, 610 and 311 the openings are -5000, -1 and 1000, -3, 0, 500, which the
    // helper sorts. The zeros in the last case come from 602, both rows of 604, and 619.
    const struct {
        const char* what;
        db::Statement st;
        Values expected;
    } cases[] = {
        {"debit minus credit", sql.getVykazZiskovAStratBezAnalitikyPocStavyMaDatMinusDal("601,610,311"),
         {-5000, -3, -1, 0, 500, 1000}},
        {"credit minus debit", sql.getVykazZiskovAStratBezAnalitikyPocStavyDalMinusMaDat("601,610"), {1, 5000}},
        {"previous period, debit", sql.getPredchObdVykazZiskovAStratBezAnalitikyMaDatDal("326"), {50}},
        {"previous period, credit", sql.getPredchObdVykazZiskovAStratBezAnalitikyDalMaDat("326"), {-50}},
        {"previous period, prefix, debit", sql.getPredchObdVykazZiskovAStratSkupinaSynMaDatDal("61"), {-1, 0}},
        {"previous period, prefix, credit", sql.getPredchObdVykazZiskovAStratSkupinaSynDalMaDat("60,61"),
         {0, 0, 0, 0, 1, 5000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(vysledky(c.st), c.expected);
    }
}

// No month, a reversed range or an empty account list: an empty statement,
// which the callers refuse.
TEST_F(VykazHodnotyTest, InvalidMonthsAndEmptyListsGiveAnEmptyStatement)
{
    // The pairs cover a reversed range, months 0 and 13, text that is no number, missing months
    // and a fraction. A month without its leading zero is valid, as the exact account test shows
    // with 1 and 3.
    const struct {
        const char* od;
        const char* po;
    } mesiace[] = {{"05", "04"}, {"13", "13"}, {"01", "13"}, {"00", "03"}, {"x", "03"}, {"", ""}, {"1.5", "3"}};
    for (const auto& m : mesiace) {
        SCOPED_TRACE(std::string(m.od) + "-" + m.po);
        const QString od = QString::fromLatin1(m.od);
        const QString po = QString::fromLatin1(m.po);
        EXPECT_TRUE(sql.getVykazZiskovAStratBezAnalitikyMaDatDal("601", od, po).sql.isEmpty());
        EXPECT_TRUE(sql.getVykazZiskovAStratBezAnalitikyDalMaDat("601", od, po).sql.isEmpty());
        EXPECT_TRUE(sql.getVykazy("311", "", "", "", od, po).sql.isEmpty());
    }

    for (const char* list : {"", " ", ",", " , ,"}) {
        SCOPED_TRACE(list);
        const QString l = QString::fromLatin1(list);
        const db::Statement all[] = {
            sql.getVykazZiskovAStratBezAnalitikyMaDatDal(l, "01", "12"),
            sql.getVykazZiskovAStratBezAnalitikyDalMaDat(l, "01", "12"),
            sql.getVykazZiskovAStratSkupinaSynMaDatDal(l, "01", "12"),
            sql.getVykazZiskovAStratSkupinaSynDalMaDat(l, "01", "12"),
            sql.getVykazZiskovAStratBezAnalitikyPocStavyMaDatMinusDal(l),
            sql.getVykazZiskovAStratBezAnalitikyPocStavyDalMinusMaDat(l),
            sql.getPredchObdVykazZiskovAStratBezAnalitikyMaDatDal(l),
            sql.getPredchObdVykazZiskovAStratBezAnalitikyDalMaDat(l),
            sql.getPredchObdVykazZiskovAStratSkupinaSynMaDatDal(l),
            sql.getPredchObdVykazZiskovAStratSkupinaSynDalMaDat(l),
        };
        for (const db::Statement& st : all) {
            EXPECT_TRUE(st.sql.isEmpty());
            EXPECT_FALSE(st.hasValues());
        }
    }
}

// The selections: one synthetic account, a synthetic range, one analytic
// account, an analytic range compared as integers (a row without an
// analytic number is in none); the months od..do.
TEST_F(VykazHodnotyTest, GetVykazySelectsByTheGivenBounds)
{
    // Worked sums for 311: turnover debit 100 + 7 + 20 + 9 + 1 = 137, opening debit 1000 + 500 =
    // 1500. The range 10 to 100 takes 010 and 100, 20 + 9 = 29; compared as text, 010 would sort
    // before 10 and drop out. A reversed account range still gives a statement that runs, just
    // without rows.
    const struct {
        const char* what;
        const char *suFrom, *suTo, *auFrom, *auTo, *od, *po;
        Sucty expected;
    } cases[] = {
        {"synthetic account", "311", "", "", "", "01", "12", {4, 137, 40, 1500, 3}},
        {"analytic account", "311", "", "001", "", "01", "12", {1, 107, 40, 1000, 0}},
        {"analytic account, months 2-4", "311", "", "001", "", "02", "04", {1, 0, 40, 1000, 0}},
        {"analytic range as integers", "311", "", "001", "099", "01", "12", {2, 127, 40, 1000, 3}},
        {"analytic range from 0", "311", "", "0", "99", "01", "01", {2, 100, 0, 1000, 3}},
        {"analytic range up to 100", "311", "", "10", "100", "01", "12", {2, 29, 0, 0, 3}},
        {"synthetic range", "311", "312", "", "", "01", "12", {5, 148, 40, 1500, 3}},
        {"synthetic range, months 3-5", "311", "312", "", "", "03", "05", {5, 18, 0, 1500, 3}},
        {"reversed synthetic range", "312", "311", "", "", "01", "12", {0, 0, 0, 0, 0}},
        {"no such account", "399", "", "", "", "01", "12", {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sucty(sql.getVykazy(c.suFrom, c.suTo, c.auFrom, c.auTo, c.od, c.po)), c.expected);
    }
}

// Combinations that select nothing known, and bounds of a range that are no
// whole numbers.
TEST_F(VykazHodnotyTest, UnknownSelectionsGiveAnEmptyStatement)
{
    // Refused are a missing or blank synthetic start, an upper analytic bound without a lower one,
    // and a synthetic range combined with an analytic bound. 0a1 and 31x fail as range bounds,
    // while a single account may be a text that is no number, as the test with 9'0 shows.
    const struct {
        const char *suFrom, *suTo, *auFrom, *auTo;
    } cases[] = {
        {"", "", "", ""},          {"", "312", "", ""},        {"", "", "001", ""},     {"311", "", "", "099"},
        {"311", "312", "001", ""}, {"311", "312", "", "099"},  {"311", "", "0a1", "099"}, {"31x", "312", "", ""},
        {"  ", "", "001", "099"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.suFrom) + "|" + c.suTo + "|" + c.auFrom + "|" + c.auTo);
        EXPECT_TRUE(sql.getVykazy(c.suFrom, c.suTo, c.auFrom, c.auTo, "01", "12").sql.isEmpty());
        EXPECT_TRUE(sql.obojstrannyUcet(c.suFrom, c.suTo, c.auFrom, c.auTo, "A").sql.isEmpty());
        EXPECT_TRUE(sql.obojstrannyUcet20230216(c.suFrom, c.suTo, c.auFrom, c.auTo).sql.isEmpty());
    }
    // The side must be exactly A or P; lower case, both letters together and a leading space are
    // refused.
    for (const char* side : {"", "X", "a", "AP", " A"}) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(sql.obojstrannyUcet("325", "", "", "", side).sql.isEmpty());
    }
}

// A synthetic account alone: one row per analytic account on the side of
// its year balance (turnovers and opening); a balance of zero, also one
// added up from decimals, is on the asset side.
TEST_F(VykazHodnotyTest, TwoSidedAccountRowsGoToTheSideOfTheirBalance)
{
    // 326 comes to 50 + 100 - 200 = -50 for the year, so it belongs to side P and must be absent
    // from side A.
    EXPECT_EQ(sucty(sql.obojstrannyUcet("326", "", "", "", "A")).rows, 0);
    const QList<QVariantMap> p = year.rows(sql.obojstrannyUcet("326", "", "", "", "P"));
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].value("VMaDat").toDouble(), 100);
    EXPECT_EQ(p[0].value("VDal").toDouble(), 200);
    EXPECT_EQ(p[0].value("MaDat").toDouble(), 50);
    EXPECT_EQ(p[0].value("Dal").toDouble(), 0);
    EXPECT_EQ(p[0].value("SyntUcet").toString(), "326");
    EXPECT_EQ(p[0].value("AnalyUcet").toString(), "001");

    // 002 has 30 in debit and 003 is the zero added up from decimals. 001, expected on side P
    // below, comes to 5 - 10 = -5: without its opening credit it would be here too.
    EXPECT_EQ(analytiky(sql.obojstrannyUcet("325", "", "", "", "A")), (QStringList{"002", "003"}));
    EXPECT_EQ(analytiky(sql.obojstrannyUcet("325", "", "", "", "P")), (QStringList{"001"}));
    // Without the side: every analytic account's row.
    EXPECT_EQ(analytiky(sql.obojstrannyUcet20230216("325", "", "", "")), (QStringList{"001", "002", "003"}));
    EXPECT_EQ(sucty(sql.obojstrannyUcet20230216("326", "", "", "")), (Sucty{1, 100, 200, 50, 0}));
}

// Any other selection: its rows summed into one row over the whole year, on
// either side alike.
TEST_F(VykazHodnotyTest, TwoSidedAccountOtherSelectionsGiveOneSummedRow)
{
    // The amounts equal those getVykazy gives for the same selections over months 1-12, but the
    // row count is 1. A SUM without grouping returns a row even when nothing matches, hence {1, 0,
    // 0, 0, 0} for account 399, where getVykazy finds no rows.
    const struct {
        const char* what;
        const char *suFrom, *suTo, *auFrom, *auTo;
        Sucty expected;
    } cases[] = {
        {"synthetic range", "311", "312", "", "", {1, 148, 40, 1500, 3}},
        {"analytic account", "311", "", "001", "", {1, 107, 40, 1000, 0}},
        {"analytic range", "311", "", "001", "099", {1, 127, 40, 1000, 3}},
        {"nothing chosen", "399", "", "001", "", {1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sucty(sql.obojstrannyUcet(c.suFrom, c.suTo, c.auFrom, c.auTo, "A")), c.expected);
        EXPECT_EQ(sucty(sql.obojstrannyUcet(c.suFrom, c.suTo, c.auFrom, c.auTo, "P")), c.expected);
        EXPECT_EQ(sucty(sql.obojstrannyUcet20230216(c.suFrom, c.suTo, c.auFrom, c.auTo)), c.expected);
    }
}

// An account text is a value, whatever it holds: a quote finds the account
// of that name and never reaches the SQL text.
TEST_F(VykazHodnotyTest, AccountTextWithAQuoteStaysABoundValue)
{
    const db::Statement exact = sql.getVykazZiskovAStratBezAnalitikyMaDatDal("9'0", "01", "12");
    EXPECT_FALSE(exact.sql.contains(QLatin1Char('\'')));
    EXPECT_EQ(vysledky(exact), (Values{3}));
    EXPECT_EQ(vysledky(sql.getVykazZiskovAStratSkupinaSynMaDatDal("9'", "01", "12")), (Values{3}));
    EXPECT_EQ(sucty(sql.getVykazy("9'0", "", "001", "", "01", "12")), (Sucty{1, 3, 0, 0, 0}));

    // Holds no comma, so it stays one item of the list: the name of an account that does not
    // exist. Placed in the SQL text, its quotes would end the literal and turn the rest into a
    // condition.
    const QString injected = QStringLiteral("601' OR '1'='1");
    const db::Statement st = sql.getVykazZiskovAStratBezAnalitikyDalMaDat(injected, "01", "12");
    EXPECT_FALSE(st.sql.contains(QStringLiteral("OR '1'")));
    EXPECT_EQ(vysledky(st), Values{});
    EXPECT_EQ(sucty(sql.obojstrannyUcet(injected, "", "", "", "A")).rows, 0);
}

// Every member gives one SQLite statement with a value for each
// placeholder, its amounts as REAL under the column names the callers read.
TEST_F(VykazHodnotyTest, EveryMemberPreparesAsOneBoundStatement)
{
    const QStringList vysledok{"Vysledok"};
    const QStringList vykazy{"VMaDat", "VDal", "MaDat", "Dal"};
    // The two-sided methods append the account texts after the four amounts; the type check below
    // relies on this when it takes the first four columns.
    const QStringList obojstranne = vykazy + QStringList{"SyntUcet", "AnalyUcet"};
    const struct {
        const char* what;
        db::Statement st;
        QStringList columns;
    } cases[] = {
        {"exact, debit", sql.getVykazZiskovAStratBezAnalitikyMaDatDal("601,604", "01", "03"), vysledok},
        {"exact, credit", sql.getVykazZiskovAStratBezAnalitikyDalMaDat("601,604", "01", "03"), vysledok},
        {"prefix, debit", sql.getVykazZiskovAStratSkupinaSynMaDatDal("60,61", "01", "12"), vysledok},
        {"prefix, credit", sql.getVykazZiskovAStratSkupinaSynDalMaDat("60,61", "01", "12"), vysledok},
        {"opening, debit", sql.getVykazZiskovAStratBezAnalitikyPocStavyMaDatMinusDal("601,610"), vysledok},
        {"opening, credit", sql.getVykazZiskovAStratBezAnalitikyPocStavyDalMinusMaDat("601,610"), vysledok},
        {"previous, debit", sql.getPredchObdVykazZiskovAStratBezAnalitikyMaDatDal("601,610"), vysledok},
        {"previous, credit", sql.getPredchObdVykazZiskovAStratBezAnalitikyDalMaDat("601,610"), vysledok},
        {"previous, prefix, debit", sql.getPredchObdVykazZiskovAStratSkupinaSynMaDatDal("60,61"), vysledok},
        {"previous, prefix, credit", sql.getPredchObdVykazZiskovAStratSkupinaSynDalMaDat("60,61"), vysledok},
        {"turnovers, analytic range", sql.getVykazy("311", "", "001", "099", "01", "12"), vykazy},
        {"turnovers, synthetic range", sql.getVykazy("311", "312", "", "", "02", "05"), vykazy},
        {"two-sided, per analytic", sql.obojstrannyUcet("325", "", "", "", "P"), obojstranne},
        {"two-sided, summed", sql.obojstrannyUcet("311", "", "001", "099", "A"), obojstranne},
        {"two-sided, both sides", sql.obojstrannyUcet20230216("325", "", "", ""), obojstranne},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.st.sql.isEmpty());
        // Spellings that are not SQLite's, and the single quote, which would mean a text literal
        // in place of a bound value. The search ignores case.
        for (const char* fault : {"Convert(", "SQL_INTEGER", "//", "'", "TOP "})
            EXPECT_FALSE(c.st.sql.contains(QLatin1String(fault), Qt::CaseInsensitive)) << fault;
        db::Query q(year.conn(), c.st.sql);
        EXPECT_EQ(q.parameterCount(), c.st.positional.size());
        q.bindAll(c.st.positional);
        EXPECT_EQ(q.columnNames(), c.columns);
        ASSERT_TRUE(q.next());
        // mid() yields fewer names when there are fewer than four, so the one-column results pass
        // through too. SQLite types each value by itself, so a whole amount could come back as an
        // integer if its expression were not REAL.
        for (const QString& column : c.columns.mid(0, 4))
            EXPECT_EQ(q.value(column).typeId(), QMetaType::Double) << column.toStdString();
    }
}
