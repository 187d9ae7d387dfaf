/*
 * Checks the two functions that read the statement's values: getSumFromDB adds up the Vysledok
 * column of a query, and getSumBySU picks accounts by the codes stored for a row and sums their
 * monthly turnovers. Both return the sum as text, and on failure raise an exception whose message
 * ends with the function's name. Kniha writes the accounts, turnovers and codes a test needs; an
 * account has to be created first, because obrat takes the ID that ucet returns. The last test
 * reads values from one database and codes from another.
 */
#include "VzsVypocet.h"

#include "DbConnection.h"
#include "DbStatement.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"
#include "YearDbFixture.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

// Static because the other test file defines the same function; with external linkage the two
// definitions would clash when linked into one program.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The expected messages contain Slovak letters, so they have to be decoded as UTF-8; fromLatin1
// would turn each such letter into two characters.
QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// What a failing call raised: its message, empty when nothing was raised.
QString chyba(const std::function<void()>& f)
{
    // Only PlainException becomes a message; another exception passes through and fails the test.
    // A call that raises nothing gives an empty text, which the callers' startsWith, endsWith and
    // contains checks reject.
    try {
        f();
    } catch (const platform::PlainException& e) {
        return e.message();
    }
    return QString();
}

// A year database with accounts, their turnovers and the rows' codes.
class Kniha {
public:
    // Keeps only a reference, so the database has to outlive the Kniha.
    explicit Kniha(testsupport::YearDb& year) : year_(year) {}

    // A chart row "synt/analy" with its opening balance; its ID.
    qint64 ucet(const QString& synt, const QString& analy, double maDat = 0, double dal = 0)
    {
        // The two tables are numbered separately and joined by RozpUct_FK. The ID handed back is
        // the one from tbUctOsnova, which is what obrat updates by.
        const qint64 rp = year_.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpocUcty")).toLongLong();
        year_.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                   {rp, synt, analy});
        const qint64 uo = year_.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbUctOsnova")).toLongLong();
        year_.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal)"
                                  " VALUES (?, ?, ?, 'A', ?, ?)"),
                   {uo, rp, QStringLiteral("Účet %1/%2").arg(synt, analy), maDat, dal});
        return uo;
    }

    // The turnovers of one month, written as the postings' triggers keep them.
    void obrat(qint64 ucet, int mesiac, double maDat, double dal)
    {
        // Overwrites the month instead of adding to it, so a second call for the same account and
        // month replaces the first. Column names cannot be bound as parameters and are therefore
        // put into the text.
        year_.exec(QStringLiteral("UPDATE tbUctOsnova SET %1 = ?, %2 = ? WHERE ID = ?")
                       .arg(sqlcmd::maDatColumn(mesiac), sqlcmd::dalColumn(mesiac)),
                   {maDat, dal, ucet});
    }

    void pravidlo(const QString& riadok, const QString& pridelenie)
    {
        // Later rules get higher IDs, and a row may be given several of them; the test of the
        // first rule relies on this order.
        const qint64 id = year_.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbVykaz")).toLongLong();
        year_.exec(QStringLiteral("INSERT INTO tbVykaz (ID, VykazZnak, Text, RiadokCislo, PridelenieSUAU)"
                                  " VALUES (?, 'VZS', 'Riadok', ?, ?)"),
                   {id, riadok, pridelenie});
    }

    void bezPravidiel() { year_.exec(QStringLiteral("DELETE FROM tbVykaz")); }

private:
    testsupport::YearDb& year_;
};

// ---- getSumFromDB ------------------------------------------------------------

class VzsGetSumFromDBTest : public testsupport::YearDbTest {};

TEST_F(VzsGetSumFromDBTest, AddsVysledokOfEveryRowNullsAndTextsAsZero)
{
    // No rows give "0", and so does a NULL or a text that is no number: 'abc' + 3 + '1,5' is 3, as
    // the decimal comma is not accepted. 0.1 + 0.2 has to come out as "0.3", without the binary
    // remainder of the double sum.
    const struct {
        db::Statement sql;
        const char* sucet;
    } cases[] = {
        {{QStringLiteral("SELECT 1.5 AS Vysledok WHERE 0")}, "0"},
        {{QStringLiteral("SELECT NULL AS Vysledok UNION ALL SELECT 2.25")}, "2.25"},
        {{QStringLiteral("SELECT 'abc' AS Vysledok UNION ALL SELECT 3 UNION ALL SELECT '1,5'")}, "3"},
        {{QStringLiteral("SELECT ? AS Vysledok UNION ALL SELECT ?"), {0.1, 0.2}}, "0.3"},
        {{QStringLiteral("SELECT -2 AS Vysledok UNION ALL SELECT 0.5")}, "-1.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vzs::getSumFromDB(c.sql, year.conn()), QString::fromLatin1(c.sucet)) << c.sql.sql.toStdString();
}

TEST_F(VzsGetSumFromDBTest, ValueQueryOfTheCatalogue)
{
    Kniha k(year);
    const qint64 a = k.ucet(QStringLiteral("602"), QStringLiteral("001"), 0, 10.5);
    const qint64 b = k.ucet(QStringLiteral("602"), QStringLiteral("002"));
    k.ucet(QStringLiteral("604"), QStringLiteral("001"), 0, 1000);
    k.obrat(a, 1, 20, 300.25);
    k.obrat(b, 12, 0, 50);
    const CSQLCommand& sql = CSQLCommand::instance();
    // The opening balance counts here: 602/001 gives 10.5 + 300.25 - 20 = 290.75 and 602/002 adds
    // 50, together 340.75. The 1000 on 604 stays out.
    EXPECT_EQ(vzs::getSumFromDB(sql.getVykazZiskovAStratBezAnalitikyDalMaDat(QStringLiteral("602"), QStringLiteral("01"),
                                                                             QStringLiteral("12")),
                                year.conn()),
              QStringLiteral("340.75"));
    // No account 607 exists; that is a zero sum and not an error.
    EXPECT_EQ(vzs::getSumFromDB(sql.getVykazZiskovAStratBezAnalitikyMaDatDal(QStringLiteral("607"), QStringLiteral("01"),
                                                                             QStringLiteral("12")),
                                year.conn()),
              QStringLiteral("0"));
}

TEST_F(VzsGetSumFromDBTest, EmptyStatementOrFailingQueryRaisesWithTrail)
{
    const CSQLCommand& sql = CSQLCommand::instance();
    // Without an account the catalogue yields a statement that getSumFromDB refuses with its own
    // message instead of running it.
    const QString prazdny = chyba([&] {
        vzs::getSumFromDB(sql.getVykazZiskovAStratBezAnalitikyDalMaDat(QString(), QStringLiteral("01"),
                                                                       QStringLiteral("12")),
                          year.conn());
    });
    EXPECT_TRUE(prazdny.startsWith(str("Prázdny dopyt na hodnoty výkazu"))) << prazdny.toStdString();
    EXPECT_TRUE(prazdny.endsWith(QStringLiteral(" - Exception >>TFVykazZiskovAStrat2015.getSumFromDB")));

    // Reversed months lead to the same refusal, down to the same text.
    const QString otoceneMesiace = chyba([&] {
        vzs::getSumFromDB(sql.getVykazZiskovAStratBezAnalitikyDalMaDat(QStringLiteral("602"), QStringLiteral("05"),
                                                                       QStringLiteral("04")),
                          year.conn());
    });
    EXPECT_EQ(otoceneMesiace, prazdny);

    const QString bezTabulky = chyba([&] {
        vzs::getSumFromDB({QStringLiteral("SELECT Vysledok FROM tbNieJe")}, year.conn());
    });
    EXPECT_TRUE(bezTabulky.contains(QStringLiteral("tbNieJe"))) << bezTabulky.toStdString();
    EXPECT_TRUE(bezTabulky.endsWith(QStringLiteral(" - EDatabaseError >>TFVykazZiskovAStrat2015.getSumFromDB")));

    // The column is looked up by name, so a query that works but returns no Vysledok also raises.
    // Only the trail is checked, not the class of the error.
    const QString bezStlpca = chyba([&] { vzs::getSumFromDB({QStringLiteral("SELECT 1 AS Suma")}, year.conn()); });
    EXPECT_TRUE(bezStlpca.endsWith(QStringLiteral(">>TFVykazZiskovAStrat2015.getSumFromDB"))) << bezStlpca.toStdString();
}

// ---- getSumBySU --------------------------------------------------------------

// 665/001 Jan debit 10 credit 100 (opening credit 7777, not counted),
// 665/002 Feb credit 200, 665/003 Mar credit 40, 665/010 Jan credit 5,
// 666/001 Jan credit 1000, 667/001 Jan credit 3,
// 562/001 Jan debit 50 credit 8, 562/002 Feb debit 20.
class VzsGetSumBySUTest : public testsupport::YearDbTest {
protected:
    void SetUp() override
    {
        // Only credit less debit of the months enters the expected sums: 665/001 gives 90, and the
        // whole of 665 gives 90 + 200 + 40 + 5 = 335. If the opening 7777 were counted, each case
        // that includes 665/001 would be far off.
        k.obrat(k.ucet(QStringLiteral("665"), QStringLiteral("001"), 0, 7777), 1, 10, 100);
        k.obrat(k.ucet(QStringLiteral("665"), QStringLiteral("002")), 2, 0, 200);
        k.obrat(k.ucet(QStringLiteral("665"), QStringLiteral("003")), 3, 0, 40);
        k.obrat(k.ucet(QStringLiteral("665"), QStringLiteral("010")), 1, 0, 5);
        k.obrat(k.ucet(QStringLiteral("666"), QStringLiteral("001")), 1, 0, 1000);
        k.obrat(k.ucet(QStringLiteral("667"), QStringLiteral("001")), 1, 0, 3);
        k.obrat(k.ucet(QStringLiteral("562"), QStringLiteral("001")), 1, 50, 8);
        k.obrat(k.ucet(QStringLiteral("562"), QStringLiteral("002")), 2, 20, 0);
    }

    // With maDat the sum is debit less credit, otherwise the reverse. The same connection supplies
    // values and codes, and the period is the whole year unless a test narrows it.
    QString sumBySU(const char* riadok, const char* predpona, bool maDat, const QString& vylucenie = {},
                    const char* od = "01", const char* po = "12")
    {
        return vzs::getSumBySU(vylucenie, QString::fromLatin1(riadok), QString::fromLatin1(predpona), maDat,
                               year.conn(), year.conn(), QString::fromLatin1(od), QString::fromLatin1(po));
    }

    // Built after the base class, so the fixture's database already exists when the reference to
    // it is taken.
    Kniha k{year};
};

struct BySUCase {
    const char* riadok;
    const char* pridelenie; // nullptr: no tbVykaz row
    const char* predpona;
    bool maDat;
    // Analytic account to leave out; empty leaves out nothing.
    const char* vylucenie;
    const char* sucet;
};

TEST_F(VzsGetSumBySUTest, CodesOfTheRowByTheirForm)
{
    // The prefix is tested on the code, not on the accounts a range reaches: 665-667 passes "665"
    // and adds 335 + 1000 + 3 = 1338. The exclusion "002" takes the 200 of 665/002 out of 1290,
    // leaving 1090. With an empty prefix 665001 and 562002 mix, 90 - 20 = 70. The prefix "6650"
    // matches nothing, although the code 665001 begins with it.
    const BySUCase cases[] = {
        {"32", "665", "665", false, "", "335"},
        {"32", "665001", "665", false, "", "90"},
        {"32", "665-667", "665", false, "", "1338"},       // synthetic accounts 665 to 667
        {"32", "665001-003", "665", false, "", "330"},
        {"32", "665002-010", "665", false, "", "245"},     // "010" lies in 2 ... 10
        {"32", "6650", "665", false, "", "0"},             // four characters select nothing
        {"50", "5621", "562", true, "", "0"},
        {"32", "66a-669", "665", false, "", "0"},          // a range bound that is no number
        {"32", "665001, 665002", "665", false, "", "290"}, // a code after ", " counts
        {"32", "665001,\r\n665002", "665", false, "", "290"},
        {"32", "665001,666001", "665", false, "", "90"},   // the second fails the prefix
        {"32", nullptr, "665", false, "", "335"},          // the default "32-665"
        {"32", "", "665", false, "", "335"},
        {"33", nullptr, "665", false, "", "0"},
        {"33", "", "665", false, "", "0"},
        {"36", "666001", "666", false, "", "1000"},
        {"50", "562", "562", true, "", "62"},
        {"51", "562002", "562", true, "", "20"},
        {"50", "562", "562", false, "", "-62"},
        {"32", "665001,665002,666001", "66", false, "002", "1090"},
        {"32", "665001,665002,666001", "66", false, "", "1290"},
        {"32", "665001,562002", "", false, "", "70"},
        {"32", "665001", "6650", false, "", "0"},
    };
    for (const BySUCase& c : cases) {
        // Each case needs a table holding at most its own rule, since an earlier rule of the same
        // row would win over a later one.
        k.bezPravidiel();
        if (c.pridelenie)
            k.pravidlo(QString::fromLatin1(c.riadok), QString::fromLatin1(c.pridelenie));
        EXPECT_EQ(sumBySU(c.riadok, c.predpona, c.maDat, QString::fromLatin1(c.vylucenie)),
                  QString::fromLatin1(c.sucet))
            << c.riadok << " " << (c.pridelenie ? c.pridelenie : "(none)") << " " << c.predpona;
    }
}

TEST_F(VzsGetSumBySUTest, OnlyTheMonthsAskedForAndTheFirstRuleOfTheRow)
{
    k.pravidlo(QStringLiteral("32"), QStringLiteral("665"));
    k.pravidlo(QStringLiteral("32"), QStringLiteral("665001"));
    k.pravidlo(QStringLiteral("33"), QStringLiteral("665001")); // another row
    // Same row number but another statement's mark, so it must not be picked up.
    year.exec(QStringLiteral("INSERT INTO tbVykaz (ID, VykazZnak, RiadokCislo, PridelenieSUAU)"
                             " VALUES (100, 'SVH', '32', '665010')"));
    // The first rule alone gives 335; adding the second would count 665/001 twice and give 425.
    EXPECT_EQ(sumBySU("32", "665", false), QStringLiteral("335"));
    // February and March hold 200 + 40; the January amounts fall away.
    EXPECT_EQ(sumBySU("32", "665", false, {}, "02", "03"), QStringLiteral("240"));
    // Months are accepted without a leading zero; January is 90 + 5 = 95.
    EXPECT_EQ(sumBySU("32", "665", false, {}, "1", "1"), QStringLiteral("95"));
}

TEST_F(VzsGetSumBySUTest, FailuresRaiseWithTrail)
{
    k.pravidlo(QStringLiteral("32"), QStringLiteral("665"));
    // A reversed range and months outside 1 to 12 are errors, not empty sums. Here getSumBySU
    // checks the months itself, so the message differs from the one getSumFromDB gives.
    for (const auto& [od, po] : {std::pair{"05", "04"}, std::pair{"00", "12"}, std::pair{"01", "13"}}) {
        const QString m = chyba([&] { sumBySU("32", "665", false, {}, od, po); });
        EXPECT_TRUE(m.startsWith(str("Nesprávny rozsah mesiacov"))) << m.toStdString();
        EXPECT_TRUE(m.endsWith(QStringLiteral(" - Exception >>TFVykazZiskovAStrat2015.getSumBySU")));
    }
    year.exec(QStringLiteral("DROP TABLE tbVykaz"));
    const QString m = chyba([&] { sumBySU("32", "665", false); });
    EXPECT_TRUE(m.contains(QStringLiteral("tbVykaz"))) << m.toStdString();
    EXPECT_TRUE(m.endsWith(QStringLiteral(" - EDatabaseError >>TFVykazZiskovAStrat2015.getSumBySU")));
}

// Last year's values read with this year's rules, last year's database opened
// read-only.
TEST(VzsPredchadzajuciRok, LastYearsValuesWithThisYearsRules)
{
    testsupport::YearDb tento, minuly;
    Kniha k(tento), km(minuly);
    km.obrat(km.ucet(QStringLiteral("665"), QStringLiteral("001")), 3, 0, 70);
    km.obrat(km.ucet(QStringLiteral("665"), QStringLiteral("002")), 4, 1, 9);
    km.obrat(km.ucet(QStringLiteral("562"), QStringLiteral("001")), 5, 40, 0);
    // A decoy: were the codes read from last year's database, row 33 would take 665/002 and give 9
    // - 1 = 8 instead of 70.
    km.pravidlo(QStringLiteral("33"), QStringLiteral("665002"));
    k.obrat(k.ucet(QStringLiteral("665"), QStringLiteral("001")), 1, 0, 5000);
    k.pravidlo(QStringLiteral("33"), QStringLiteral("665001"));

    // The values' connection cannot be written to, so the calls have to manage with reading alone.
    db::Connection minulyRok(minuly.databasePath(), db::OpenMode::ReadOnly);
    const QString prvy = QStringLiteral("01"), posledny = QStringLiteral("12");
    // The connection with the values comes first, the one with the codes second. Swapping them
    // would read this year's 5000 from the chart.
    EXPECT_EQ(vzs::getSumBySU({}, QStringLiteral("33"), QStringLiteral("665"), false, minulyRok, tento.conn(), prvy,
                              posledny),
              QStringLiteral("70"));
    // Row 32 has no rule this year and falls back to the whole of 665: 70 + 8 = 78, including what
    // row 33 already has.
    EXPECT_EQ(vzs::getSumBySU({}, QStringLiteral("32"), QStringLiteral("665"), false, minulyRok, tento.conn(), prvy,
                              posledny),
              QStringLiteral("78"));
    // Row 50 has no such default, so without a rule it is 0 although 562 has a turnover of 40.
    EXPECT_EQ(vzs::getSumBySU({}, QStringLiteral("50"), QStringLiteral("562"), true, minulyRok, tento.conn(), prvy,
                              posledny),
              QStringLiteral("0"));

    // Here the rows share each account without overlap: row 33 takes 70, row 32 keeps 78 - 70 = 8,
    // and row 51 gets the full 40 of 562 because row 50 claims nothing.
    const QMap<int, double> h = vzs::hodnotyRiadkov(minulyRok, tento.conn());
    EXPECT_EQ(vzs::textCisla(h.value(33)), QStringLiteral("70"));
    EXPECT_EQ(vzs::textCisla(h.value(32)), QStringLiteral("8"));
    EXPECT_EQ(vzs::textCisla(h.value(51)), QStringLiteral("40"));
}

} // namespace
