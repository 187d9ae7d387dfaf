#include "SvhVypocet.h"

#include "SvhPokrytie.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"
#include "TemplateSeedData.h"
#include "UctyVykazu.h"
#include "YearDbFixture.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <ostream>
#include <utility>

static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using svh::Texty;

QString lat(const char* s)
{
    return QString::fromLatin1(s);
}

// What a failing call raised: its message, empty when nothing was raised.
QString chyba(const std::function<void()>& f)
{
    try {
        f();
    } catch (const platform::PlainException& e) {
        return e.message();
    }
    return QString();
}

// One chart row: account, opening balance and the turnovers of one month.
struct Ucet {
    const char* syn;
    const char* ana;
    double maDat = 0, dal = 0;
    int mesiac = 0;
    double obratMaDat = 0, obratDal = 0;
};

// A row's codes in tbVykaz "SVH".
using Pravidlo = std::pair<const char*, const char*>;

// A year's books: chart rows with balances and the statement's row codes.
class Kniha {
public:
    explicit Kniha(testsupport::YearDb& year) : year_(year) {}

    qint64 ucet(const Ucet& u)
    {
        const qint64 rp = year_.value(lat("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpocUcty")).toLongLong();
        year_.exec(lat("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                   {rp, lat(u.syn), u.ana ? QVariant(lat(u.ana)) : QVariant()});
        const qint64 uo = year_.value(lat("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbUctOsnova")).toLongLong();
        year_.exec(lat("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal) VALUES (?, ?, ?, 'A', ?, ?)"),
                   {uo, rp, QStringLiteral("Účet %1").arg(uo), u.maDat, u.dal});
        if (u.mesiac > 0)
            year_.exec(QStringLiteral("UPDATE tbUctOsnova SET %1 = ?, %2 = ? WHERE ID = ?")
                           .arg(sqlcmd::maDatColumn(u.mesiac), sqlcmd::dalColumn(u.mesiac)),
                       {u.obratMaDat, u.obratDal, uo});
        return uo;
    }

    void ucty(const QList<Ucet>& ucty)
    {
        for (const Ucet& u : ucty)
            ucet(u);
    }

    void pravidlo(const QString& riadok, const QString& kody)
    {
        const qint64 id = year_.value(lat("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbVykaz")).toLongLong();
        year_.exec(lat("INSERT INTO tbVykaz (ID, VykazZnak, Text, RiadokCislo, PridelenieSUAU) VALUES (?, 'SVH', 'Riadok', ?, ?)"),
                   {id, riadok, kody});
    }

    void pravidla(const QList<Pravidlo>& p)
    {
        for (const Pravidlo& x : p)
            pravidlo(lat(x.first), lat(x.second));
    }

private:
    testsupport::YearDb& year_;
};

class SvhSumyTest : public testsupport::YearDbTest {
protected:
    void SetUp() override { year.exec(lat("DELETE FROM tbVykaz")); }
};

// ---- account sums ------------------------------------------------------------------

struct SumaCase {
    const char* nazov;
    QList<Ucet> ucty;
    QList<Pravidlo> pravidla;
    std::function<double(svh::Sumy&)> volanie;
    double ocakavane;
    const char* doMesiac = "12";
};

TEST_F(SvhSumyTest, RowCodesDefaultsTwoSidedAndTaxAccounts)
{
    using S = svh::Sumy;
    const auto su = [](const char* vyl, const char* riadok, const char* ucet, bool maDat, bool konecny = true) {
        return [=](S& s) { return s.getSumBySU(lat(vyl), lat(riadok), lat(ucet), maDat, konecny); };
    };
    const auto ob = [](const char* riadok, const char* ucet, char strana, bool konecny = true) {
        return [=](S& s) { return s.getSumBySUObojstranny(QString(), lat(riadok), lat(ucet), QLatin1Char(strana), konecny); };
    };
    const QList<Ucet> ucty31{{"311", "001", 1000, 0, 3, 200, 0}, {"312", "001", 70}, {"316", "001", 50},
                             {"319", "001", 9}, {"391", "001", 0, 300}};
    const QList<Ucet> ucty221{{"221", "001", 500}, {"221", "002", 0, 200}};
    const QList<Ucet> dane{{"341", "001", 1000}, {"343", "001", 0, 1500}};

    const SumaCase cases[] = {
        {"057 without rules: 311 its balance", ucty31, {}, su("", "057", "311", true), 1200},
        {"057 without rules: 391 is no default of 057", ucty31, {}, su("", "057", "391", false), 0},
        {"057 without rules: a group counts only through codes", ucty31, {}, su("311,312,313,314,315", "057", "31", true), 0},
        {"row codes 311, 391: 391", ucty31, {{"057", "311,391"}}, su("", "057", "391", false), 300},
        {"row codes 311, 391: 311", ucty31, {{"057", "311,391"}}, su("", "057", "311", true), 1200},
        {"row codes replace every default", ucty31, {{"057", "311,391"}}, su("", "057", "312", true), 0},
        {"two analytic codes", {{"311", "001", 10}, {"311", "002", 20}, {"311", "003", 400}}, {{"057", "311001, 311002"}},
         su("", "057", "311", true), 30},
        {"group 31 without the listed accounts", ucty31, {{"057", "311,316,319"}}, su("311,312,313,314,315", "057", "31", true), 59},
        {"SSS-SSS sums the range", {{"311", "001", 1}, {"313", "001", 20}, {"315", "001", 300}, {"316", "001", 4000}},
         {{"057", "311-315"}}, su("", "057", "311", true), 321},
        {"a code with a leading blank counts", ucty31, {{"057", " 311"}}, su("", "057", "311", true), 1200},
        {"SSSAAA-AAA: analytic numbers as integers",
         {{"311", "001", 1}, {"311", "5", 20}, {"311", "009", 300}, {"311", "010", 4000}, {"311", "", 50000}},
         {{"057", "311001-009"}}, su("", "057", "311", true), 321},
        {"two-sided 316 debit: row 058 side A", {{"316", "001", 100}}, {}, ob("058", "316", 'A'), 100},
        {"two-sided 316 debit: row 107 side P", {{"316", "001", 100}}, {}, ob("107", "316", 'P'), 0},
        {"two-sided 316 credit: row 058 side A", {{"316", "001", 0, 100}}, {}, ob("058", "316", 'A'), 0},
        {"two-sided 316 credit: row 107 side P", {{"316", "001", 0, 100}}, {}, ob("107", "316", 'P'), 100},
        {"221 per analytic account: row 073", ucty221, {}, ob("073", "221", 'A'), 500},
        {"221 per analytic account: row 139", ucty221, {}, ob("139", "221", 'P'), 200},
        {"221 as a code of row 139", ucty221, {{"139", "221"}}, ob("139", "221", 'P'), 200},
        {"221 as a code of row 073", ucty221, {{"073", "221"}}, ob("073", "221", 'A'), 500},
        {"two-sided rows of one analytic account taken together",
         {{"221", "001", 500}, {"221", "001", 0, 800}, {"221", "002", 100}}, {}, ob("139", "221", 'P'), 300},
        {"tax accounts netted: side A", dane, {}, [](S& s) { return s.getSumDanoveUcty(QLatin1Char('A'), true); }, 0},
        {"tax accounts netted: side P", dane, {}, [](S& s) { return s.getSumDanoveUcty(QLatin1Char('P'), true); }, 500},
        {"opening balance alone", {{"311", "001", 0, 0, 2, 5000, 0}}, {}, su("", "057", "311", true, false), 0},
        {"opening balance alone, with an opening", {{"311", "001", 100, 30, 2, 5000, 0}}, {},
         su("", "057", "311", true, false), 70},
        {"months 01-06: July left out", {{"311", "001", 100, 0, 6, 50, 0}, {"311", "002", 0, 0, 7, 1000, 0}}, {},
         su("", "057", "311", true), 150, "06"},
        {"months 01-12: July in", {{"311", "001", 100, 0, 6, 50, 0}, {"311", "002", 0, 0, 7, 1000, 0}}, {},
         su("", "057", "311", true), 1150, "12"},
        {"two-sided, months 01-06: July left out", {{"316", "001", 100, 0, 7, 0, 500}}, {}, ob("058", "316", 'A'), 100, "6"},
        {"a synthetic account whatever the rules say", {{"411", "001", 0, 900}}, {{"082", "999"}},
         [](S& s) { return s.getSumUctu(lat("411"), false, true); }, 900},
        {"rules of row \"57\" are row 057's", ucty31, {{"57", "391"}}, su("", "057", "311", true), 0},
        {"rules of row \" 057 \" are row 057's", ucty31, {{" 057 ", "316"}}, su("", "057", "316", true), 50},
        {"only the first rule of a row counts", ucty31, {{"057", "316"}, {"057", "311"}}, su("", "057", "311", true), 0},
        {"codes on other lines count", ucty31, {{"057", "316\n319"}}, su("311,312,313,314,315", "057", "31", true), 59},
    };
    for (const SumaCase& c : cases) {
        testsupport::YearDb rok;
        rok.exec(lat("DELETE FROM tbVykaz"));
        Kniha k(rok);
        k.ucty(c.ucty);
        k.pravidla(c.pravidla);
        svh::Sumy sumy(rok.conn(), lat(c.doMesiac));
        EXPECT_DOUBLE_EQ(c.volanie(sumy), c.ocakavane) << c.nazov;
    }
}

TEST_F(SvhSumyTest, CodeWithQuoteOrLettersCountsNothingAndTouchesNothing)
{
    Kniha k(year);
    k.ucet({"311", "001", 1000});
    k.pravidla({{"057", "311'--"}, {"058", "311'; DROP TABLE tbRozpocUcty; --"}, {"059", "3l1"}, {"060", "31 1"}});
    svh::Sumy sumy(year.conn(), lat("12"));
    for (const char* r : {"057", "058", "059", "060"}) {
        EXPECT_EQ(sumy.getSumBySU(QString(), lat(r), lat("311"), true, true), 0.0) << r;
        EXPECT_EQ(sumy.getSumBySU(QString(), lat(r), QString(), true, true), 0.0) << r;
    }
    EXPECT_EQ(year.value(lat("SELECT count(*) FROM tbRozpocUcty")).toInt(), 1);
    EXPECT_EQ(year.value(lat("SELECT count(*) FROM tbVykaz")).toInt(), 4);
    EXPECT_EQ(sumy.getSumUctu(lat("311'--"), true, true), 0.0);
}

// The selections are summed from one read of the chart: each must pick the
// chart rows the balance query of the code itself picks, odd texts included.
TEST_F(SvhSumyTest, SelectionsPickWhatTheBalanceQueryOfTheCodePicks)
{
    Kniha k(year);
    const QList<Ucet> ucty{
        {"311", "001", 1},      {"311", "002", 2},     {"311", "9", 4},        {"311", " 5", 8},
        {"311", "", 16},        {"311", nullptr, 32},  {"311", "01A", 64},     {"311", "010", 128},
        {" 311", "001", 256},   {"0312", "001", 512},  {"313", "001", 1024},   {"31A", "001", 2048},
        {"315", "003", 4096},   {"316", "001", 8192},
    };
    k.ucty(ucty);
    const char* const kody[] = {"311", "311001", "311001-009", "311000-999", "311-315", "312-313", "310-316", "315003"};
    QList<int> riadky;
    for (int i = 0; i < int(std::size(kody)); ++i)
        riadky << 104 + i;
    for (int i = 0; i < riadky.size(); ++i)
        k.pravidlo(QStringLiteral("%1").arg(riadky.at(i), 3, 10, QLatin1Char('0')), lat(kody[i]));
    svh::Sumy sumy(year.conn(), lat("12"));
    for (int i = 0; i < riadky.size(); ++i) {
        const QString kod = lat(kody[i]);
        const QString su = kod.left(3);
        const QString suDo = kod.size() == 7 ? kod.mid(4) : QString();
        const QString auOd = kod.size() >= 6 && kod.size() != 7 ? kod.mid(3, 3) : QString();
        const QString auDo = kod.size() == 10 ? kod.mid(7) : QString();
        const db::Statement st =
            CSQLCommand::instance().getVykazy(su, suDo, auOd, auDo, lat("01"), lat("12"));
        ASSERT_FALSE(st.sql.isEmpty()) << kody[i];
        double dotaz = 0;
        db::Query q = sqlcmd::openQuery(year.conn(), st);
        while (q.next())
            dotaz += q.asDouble(QStringLiteral("MaDat")) - q.asDouble(QStringLiteral("Dal"));
        const QString riadok = QStringLiteral("%1").arg(riadky.at(i), 3, 10, QLatin1Char('0'));
        EXPECT_EQ(sumy.getSumBySU(QString(), riadok, su, true, true), dotaz) << kody[i];
    }
}

// The numbers a range compares are read as SQLite casts the account texts.
TEST_F(SvhSumyTest, AccountNumbersAreTheEnginesCasts)
{
    const char* const texty[] = {"311",  " 311", "\t3", "0312", "31A", "12.9", "1e3", "-5",  " +7", "0x10", "",
                                 "   ",  "abc",  "001", "99999999999999999999", "-99999999999999999999"};
    for (const char* t : texty) {
        const QString text = QString::fromLatin1(t);
        vykazy::Ucet u;
        u.synNull = false;
        u.syn = text;
        u.anaNull = false;
        u.ana = text;
        vykazy::doplnitCisla(u);
        EXPECT_EQ(u.synCislo, year.value(lat("SELECT CAST(? AS INTEGER)"), {text}).toLongLong()) << t;
        EXPECT_EQ(u.anaCislo, u.synCislo) << t;
        EXPECT_EQ(u.anaNeprazdny, year.value(lat("SELECT length(trim(?)) > 0"), {text}).toBool()) << t;
    }
    vykazy::Ucet bez;
    bez.synNull = false;
    bez.syn = lat("311");
    vykazy::doplnitCisla(bez);
    EXPECT_EQ(bez.anaCislo, 0);
    EXPECT_FALSE(bez.anaNeprazdny);
}

TEST_F(SvhSumyTest, RulesOnceChartOnceEachSelectionKept)
{
    Kniha k(year);
    k.ucty({{"311", "001", 1000}, {"316", "001", 100}, {"411", "001", 0, 50}});
    k.pravidla({{"057", "311,316"}});
    svh::Sumy sumy(year.conn(), lat("12"));
    EXPECT_EQ(sumy.pocetDotazov(), 1); // the rules
    Texty texty;
    for (int strana = 2; strana <= 9; ++strana)
        svh::fillStrana(strana, sumy, texty);
    EXPECT_EQ(sumy.pocetDotazov(), 2); // and the chart
    EXPECT_EQ(texty.value(lat("Edit_057Brutto")), lat("1100.00"));

    // A posting after the read is not seen by this object: its sums are kept.
    year.exec(lat("UPDATE tbUctOsnova SET MaDat = 5 WHERE ID = 1"));
    EXPECT_EQ(sumy.getSumBySU(QString(), lat("057"), lat("311"), true, true), 1000.0);
    EXPECT_EQ(sumy.pocetDotazov(), 2);
    svh::Sumy nova(year.conn(), lat("12"));
    EXPECT_EQ(nova.getSumBySU(QString(), lat("057"), lat("311"), true, true), 5.0);
}

TEST_F(SvhSumyTest, FailuresCarryTheirTrail)
{
    const struct {
        const char* nazov;
        std::function<void(testsupport::YearDb&)> priprava; // before the object is made
        std::function<void(testsupport::YearDb&)> potom;    // after
        std::function<void(svh::Sumy&)> volanie;
        const char* koniec;
    } cases[] = {
        {"month that is none", {}, {}, {}, " - Exception >>TFSuvaha2015.getSumBySU"},
        {"no rules table", [](testsupport::YearDb& y) { y.exec(lat("DROP TABLE tbVykaz")); }, {}, {},
         " - EDatabaseError >>TFSuvaha2015.getSumBySU"},
        {"no chart: a row's sum", {}, [](testsupport::YearDb& y) { y.exec(lat("DROP TABLE tbRozpocUcty")); },
         [](svh::Sumy& s) { s.getSumBySU(QString(), lat("057"), lat("311"), true, true); },
         " - EDatabaseError >>TFSuvaha2015.getSumBySU"},
        {"no chart: two-sided", {}, [](testsupport::YearDb& y) { y.exec(lat("DROP TABLE tbRozpocUcty")); },
         [](svh::Sumy& s) { s.getSumBySUObojstranny(QString(), lat("058"), lat("316"), QLatin1Char('A'), true); },
         " - EDatabaseError >>TFSuvaha2015.getSumBySU"},
        {"no chart: an account", {}, [](testsupport::YearDb& y) { y.exec(lat("DROP TABLE tbRozpocUcty")); },
         [](svh::Sumy& s) { s.getSumUctu(lat("411"), false, true); }, " - EDatabaseError >>TFSuvaha2015.getSumFromDB"},
        {"no chart: tax accounts", {}, [](testsupport::YearDb& y) { y.exec(lat("DROP TABLE tbUctOsnova")); },
         [](svh::Sumy& s) { s.getSumDanoveUcty(QLatin1Char('P'), false); },
         " - EDatabaseError >>TFSuvaha2015.getSumFromDB"},
    };
    for (const auto& c : cases) {
        testsupport::YearDb rok;
        if (c.priprava)
            c.priprava(rok);
        const QString mesiac = c.volanie || c.priprava ? lat("12") : lat("13");
        const QString sprava = chyba([&] {
            svh::Sumy sumy(rok.conn(), mesiac);
            if (c.potom)
                c.potom(rok);
            if (c.volanie)
                c.volanie(sumy);
        });
        EXPECT_TRUE(sprava.endsWith(lat(c.koniec))) << c.nazov << ": " << sprava.toStdString();
    }
    for (const char* zly : {"0", "", "ab", "6.5"}) {
        testsupport::YearDb rok;
        EXPECT_FALSE(chyba([&] { svh::Sumy sumy(rok.conn(), lat(zly)); }).isEmpty()) << zly;
    }
}

// ---- page fills --------------------------------------------------------------------

struct PlnenieCase {
    const char* nazov;
    QList<Ucet> ucty;
    QList<Pravidlo> pravidla;
    QList<std::pair<const char*, const char*>> ocakavane;
    const char* doMesiac = "12";
};

TEST_F(SvhSumyTest, PagesFromTheBooks)
{
    const PlnenieCase cases[] = {
        {"row 057 from 311", {{"311", "001", 1000, 0, 5, 500, 0}}, {},
         {{"Edit_057Brutto", "1500.00"}, {"Edit_057Korekcia", "0.00"}, {"Edit_057Netto2", "1500.00"},
          {"Edit_057Netto3", "1000.00"}}},
        {"row 082: 491 where 411 is zero", {{"411", "001", 0, 0}, {"491", "001", 0, 8000}}, {},
         {{"Edit_082Bezne", "8000.00"}, {"Edit_082Predch", "8000.00"}}},
        {"row 082: 411 alone where it is not zero", {{"411", "001", 0, 100}, {"491", "001", 0, 8000}}, {},
         {{"Edit_082Bezne", "100.00"}, {"Edit_082Predch", "100.00"}}},
        {"row 082 per column: 411 only posted this year", {{"411", "001", 0, 0, 3, 0, 100}, {"491", "001", 0, 8000}}, {},
         {{"Edit_082Bezne", "100.00"}, {"Edit_082Predch", "8000.00"}}},
        {"381 by default in 075", {{"381", "001", 300}}, {},
         {{"Edit_075Brutto", "300.00"}, {"Edit_076Brutto", "0.00"}, {"Edit_076Netto3", "0.00"}}},
        {"381 moved to 076 by the rules", {{"381", "001", 300}, {"382", "001", 7}}, {{"076", "381"}, {"075", "382"}},
         {{"Edit_075Brutto", "7.00"}, {"Edit_076Brutto", "300.00"}, {"Edit_076Netto3", "300.00"}}},
        {"row 020 net of its correction", {{"097", "001", 100}, {"098", "001", 0, 30}}, {},
         {{"Edit_020Brutto", "100.00"}, {"Edit_020Korekcia", "30.00"}, {"Edit_020Netto2", "70.00"},
          {"Edit_020Netto3", "70.00"}}},
        {"row 113 bonds less own bonds by default", {{"473", "001", 0, 1000}, {"255", "001", 200}}, {},
         {{"Edit_113Bezne", "800.00"}, {"Edit_140Bezne", "0.00"}}},
        {"row 140 bonds less own bonds through codes", {{"473", "001", 0, 1000}, {"255", "001", 200}},
         {{"140", "255,473"}, {"113", "479"}}, {{"Edit_140Bezne", "800.00"}, {"Edit_113Bezne", "0.00"}}},
        {"months 01-06: July left out of F, S and O terms",
         {{"211", "001", 10, 0, 6, 100, 0}, {"211", "002", 0, 0, 7, 1000, 0}, {"311", "001", 0, 0, 7, 1000, 0},
          {"316", "001", 5, 0, 7, 1000, 0}, {"411", "001", 0, 0, 7, 0, 1000}},
         {},
         {{"Edit_072Brutto", "110.00"}, {"Edit_057Brutto", "0.00"}, {"Edit_058Brutto", "5.00"},
          {"Edit_082Bezne", "0.00"}, {"Edit_072Netto3", "10.00"}},
         "06"},
        {"tax accounts' joint credit to row 133", {{"341", "001", 1000}, {"343", "001", 0, 1500}}, {},
         {{"Edit_063Brutto", "0.00"}, {"Edit_133Bezne", "500.00"}, {"Edit_133Predch", "500.00"}}},
        {"221 per analytic account to rows 073 and 139", {{"221", "001", 500}, {"221", "002", 0, 200}}, {},
         {{"Edit_073Brutto", "500.00"}, {"Edit_139Bezne", "200.00"}}},
        {"correction and both nets rounded as shown", {{"013", "001", 10.555}, {"073", "001", 0, 0.004}}, {},
         {{"Edit_005Brutto", "10.56"}, {"Edit_005Korekcia", "0.00"}, {"Edit_005Netto2", "10.56"},
          {"Edit_005Netto3", "10.56"}}},
        {"a group term through codes", {{"316", "001", 40}, {"311", "001", 2}}, {{"057", "316"}},
         {{"Edit_057Brutto", "40.00"}}},
    };
    for (const PlnenieCase& c : cases) {
        testsupport::YearDb rok;
        rok.exec(lat("DELETE FROM tbVykaz"));
        Kniha k(rok);
        k.ucty(c.ucty);
        k.pravidla(c.pravidla);
        svh::Sumy sumy(rok.conn(), lat(c.doMesiac));
        Texty texty;
        for (int strana = 2; strana <= 9; ++strana)
            svh::fillStrana(strana, sumy, texty);
        for (const auto& [box, text] : c.ocakavane)
            EXPECT_EQ(texty.value(lat(box)), lat(text)) << c.nazov << ": " << box;
    }
}

TEST_F(SvhSumyTest, EmptyYearWritesZeroIntoEveryLeafOfItsPageAndNothingElse)
{
    svh::Sumy sumy(year.conn(), lat("12"));
    for (int strana = 1; strana <= 10; ++strana) {
        Texty texty;
        texty.insert(lat("Edit_DicStr6"), lat("2020123456"));
        svh::fillStrana(strana, sumy, texty);
        QSet<QString> ocakavane{lat("Edit_DicStr6")};
        for (int r = 1; r <= 145; ++r)
            if (svh::stranaRiadku(r) == strana && strana >= 2 && !svh::jeSucet(r))
                for (const QString& s : svh::stlpce(r))
                    ocakavane.insert(svh::nazovBoxu(r, s));
        EXPECT_EQ(QSet<QString>(texty.keyBegin(), texty.keyEnd()), ocakavane) << "page " << strana;
        for (auto it = texty.cbegin(); it != texty.cend(); ++it)
            if (it.key() != lat("Edit_DicStr6"))
                EXPECT_EQ(it.value(), lat("0.00")) << it.key().toStdString();
    }
}

TEST_F(SvhSumyTest, FailingFillNamesItsPage)
{
    // The rows before the failing term keep what they got; the page's last row is not reached.
    for (const auto& [strana, posledny] : {std::pair{2, 14}, std::pair{6, 70}, std::pair{9, 145}}) {
        testsupport::YearDb rok;
        svh::Sumy sumy(rok.conn(), lat("12"));
        rok.exec(lat("DROP TABLE tbRozpocUcty"));
        Texty texty;
        const QString sprava = chyba([&] { svh::fillStrana(strana, sumy, texty); });
        EXPECT_TRUE(sprava.contains(lat("tbRozpocUcty"))) << sprava.toStdString();
        EXPECT_TRUE(sprava.endsWith(QStringLiteral(" - Exception >>TFSuvaha2015.fillTabSheet%1").arg(strana)))
            << sprava.toStdString();
        EXPECT_FALSE(texty.contains(svh::nazovBoxu(posledny, svh::stlpce(posledny).first()))) << strana;
    }
}

} // namespace

// ---- every balance once ------------------------------------------------------------

namespace {

// Pages 2 to 9 and the sums, as the form fills them.
Texty naplnitVsetko(svh::Sumy& sumy)
{
    Texty t;
    for (int strana = 2; strana <= 9; ++strana)
        svh::fillStrana(strana, sumy, t);
    svh::prepocitatVsetko(t);
    return t;
}

// The leaf rows whose boxes of the column are not all zero.
QStringList riadkySHodnotou(const Texty& t, bool bezne)
{
    QStringList out;
    for (int r = 1; r <= svh::kPoslednyRiadok; ++r) {
        if (svh::jeSucet(r))
            continue;
        const QStringList stlpce = svh::jeAktivum(r)
            ? (bezne ? QStringList{lat("Brutto"), lat("Korekcia")} : QStringList{lat("Netto3")})
            : QStringList{bezne ? lat("Bezne") : lat("Predch")};
        for (const QString& s : stlpce)
            if (svh::hodnota(t.value(svh::nazovBoxu(r, s))) != 0) {
                out << QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0'));
                break;
            }
    }
    return out;
}

// Row 100 less the books' result, in cents, and what the named balances
// explain of it: one left out takes its balance away, one counted k times
// adds it k - 1 times.
std::pair<qint64, qint64> rozdielVysledku(svh::Sumy& sumy, const Texty& t, bool bezne)
{
    const qint64 riadok = qRound64(svh::hodnota(t.value(svh::nazovBoxu(100, bezne ? lat("Bezne") : lat("Predch")))) * 100);
    qint64 vysvetlene = 0;
    for (const svh::Nezapocitany& n : sumy.nezapocitane(bezne))
        vysvetlene += qRound64(n.zostatok * 100) * (n.riadky.isEmpty() ? -1 : qint64(n.riadky.size()) - 1);
    return {riadok - qRound64(sumy.vysledokUctov(bezne) * 100), vysvetlene};
}

} // namespace

// Each balance sheet account of the framework chart alone with a balance
// (against a revenue or expense, so that the books balance), on either
// side: in both columns it lands in exactly one leaf row and row 100 is the
// books' result, or it is named with its balance and row 100 differs by it,
// or a row takes it on the other side and it is named so.
TEST_F(SvhSumyTest, EveryAccountOfTheFrameworkChartInOneRowOrNamed)
{
    int nazvane = 0;
    QStringList opacne;
    QStringList jednostranne;
    for (const templateseed::UctovaSkupina& u : templateseed::ciselnikUOPod()) {
        const QString syn = lat(u.SU);
        if (syn.size() != 3 || syn.at(0) > QLatin1Char('4') || syn == lat("431"))
            continue;
        for (const bool debet : {true, false}) {
            testsupport::YearDb rok;
            rok.exec(lat("DELETE FROM tbVykaz"));
            Kniha k(rok);
            k.ucty({{u.SU, "000", debet ? 100.0 : 0.0, debet ? 0.0 : 100.0},
                    {debet ? "604" : "504", "000", debet ? 0.0 : 100.0, debet ? 100.0 : 0.0}});
            svh::Sumy sumy(rok.conn(), lat("12"));
            const Texty t = naplnitVsetko(sumy);
            for (const bool bezne : {true, false}) {
                const QString pripad = syn + (debet ? lat(" debit") : lat(" credit")) + (bezne ? lat(", current") : lat(", previous"));
                const QList<svh::Nezapocitany> n = sumy.nezapocitane(bezne);
                const auto [rozdiel, vysvetlene] = rozdielVysledku(sumy, t, bezne);
                EXPECT_EQ(rozdiel, vysvetlene) << pripad.toStdString();
                if (n.isEmpty()) {
                    EXPECT_EQ(riadkySHodnotou(t, bezne).size(), 1) << pripad.toStdString() << ": "
                                                                   << riadkySHodnotou(t, bezne).join(',').toStdString();
                    EXPECT_EQ(rozdiel, 0) << pripad.toStdString();
                } else if (n.size() == 1 && n[0].naOpacnejStrane()) {
                    // With rows of its own side offered, or none: the layout has
                    // rows for the account's other side only.
                    (n[0].mozneRiadky.isEmpty() ? jednostranne : opacne) << pripad;
                    EXPECT_EQ(n[0].inaStrana, n[0].mozneRiadky.isEmpty()) << pripad.toStdString();
                    EXPECT_EQ(n[0].riadky, riadkySHodnotou(t, bezne)) << pripad.toStdString();
                    EXPECT_EQ(rozdiel, 0) << pripad.toStdString();
                } else {
                    ++nazvane;
                    ASSERT_EQ(n.size(), 1) << pripad.toStdString();
                    EXPECT_EQ(n[0].ucet, syn + lat("/000")) << pripad.toStdString();
                    EXPECT_EQ(n[0].zostatok, debet ? 100.0 : -100.0) << pripad.toStdString();
                    EXPECT_TRUE(n[0].riadky.isEmpty()) << pripad.toStdString() << ": " << n[0].riadky.join(',').toStdString();
                    EXPECT_TRUE(riadkySHodnotou(t, bezne).isEmpty()) << pripad.toStdString();
                }
            }
        }
    }
    // The balances that need codes: 091, 092, 095, 096, 111, 131, 252, 351,
    // 391, 471, each side, each column; and 395, which no row can take.
    EXPECT_EQ(nazvane, 11 * 2 * 2);
    // Split by side, taken whole by the row of the other side: 331 and 333
    // always by row 131, 335 by default by row 065.
    EXPECT_EQ(opacne, (QStringList{lat("331 debit, current"), lat("331 debit, previous"), lat("333 debit, current"),
                                   lat("333 debit, previous"), lat("335 credit, current"),
                                   lat("335 credit, previous")}));
    // Rows of one side only, the balance on the other: named in the row that
    // nets it, in both columns, as a customer's advance on 311 or an overpaid
    // supplier on 321; not where the row's caption shows the account either
    // way ("+/- 261", "/-/429") or the tax accounts netted together.
    EXPECT_EQ(jednostranne.size(), 117 * 2);
    for (const char* u : {"311 credit", "321 debit", "324 debit", "325 debit", "378 credit", "379 debit", "461 debit",
                          "012 credit", "211 credit", "411 debit"})
        for (const char* stlpec : {", current", ", previous"})
            EXPECT_TRUE(jednostranne.contains(lat(u) + lat(stlpec))) << u << stlpec;
    for (const char* u : {"097 credit", "098 debit", "261 credit", "353 debit", "255 debit", "414 debit", "415 debit",
                          "416 debit", "419 debit", "429 debit", "491 debit", "343 credit", "343 debit"})
        EXPECT_FALSE(jednostranne.contains(lat(u) + lat(", current"))) << u;
}

// Ordinary books (a loan split into a long and a short analytic account, an
// overdraft, allowances, a two-sided account on both sides and one netting
// to zero) with and without codes: which rows count what, what is named,
// and row 100 against the books' result.
// The tax accounts' credit 343/002, netted with 343/001's debit in row
// 063, is the layout's own netting within one account and named in no case;
// a range on row 133 taking them all names the debit.
struct PokrytieCase {
    const char* nazov;
    QList<Ucet> navyse; // beside the books
    QList<Pravidlo> pravidla;
    QList<std::pair<const char*, const char*>> boxy;
    QStringList nazvane;         // "account rows" of the current column, in account order
    QStringList kodyMimo = {};   // "row:code"
};

TEST_F(SvhSumyTest, OrdinaryBooksCountEachBalanceOnceOrNameIt)
{
    const QList<Ucet> kniha{
        {"022", "000", 1000}, {"082", "000", 0, 300}, {"211", "000", 50},    {"221", "001", 800},
        {"221", "002", 0, 150}, {"251", "000", 400}, {"291", "000", 0, 40},  {"311", "000", 600},
        {"391", "000", 0, 60},  {"321", "000", 0, 500}, {"343", "001", 70}, {"343", "002", 0, 30},
        {"395", "001", 25},     {"395", "002", 0, 25}, {"411", "000", 0, 1000}, {"431", "000", 0, 100},
        {"461", "100", 0, 700}, {"461", "200", 0, 300}, {"381", "000", 20},  {"417", "000", 0, 10},
        {"427", "000", 0, 15},  {"501", "000", 265},
    };
    const PokrytieCase cases[] = {
        {"no codes: 391 named", {}, {},
         {{"Edit_057Korekcia", "0.00"}, {"Edit_121Bezne", "1000.00"}, {"Edit_139Bezne", "150.00"},
          {"Edit_073Brutto", "800.00"}, {"Edit_070Korekcia", "40.00"}, {"Edit_133Bezne", "0.00"},
          {"Edit_063Brutto", "40.00"}},
         {lat("391/000 ")}},
        {"391 coded with 311: nothing named", {}, {{"057", "311,391"}}, {{"Edit_057Korekcia", "60.00"}},
         {}},
        {"139 coded for 461/200: the overdraft named", {}, {{"139", "461200"}},
         {{"Edit_121Bezne", "700.00"}, {"Edit_139Bezne", "300.00"}}, {lat("221/002 "), lat("391/000 ")}},
        {"139 coded 221 and 461/200", {}, {{"139", "221,461200"}},
         {{"Edit_121Bezne", "700.00"}, {"Edit_139Bezne", "450.00"}, {"Edit_073Brutto", "800.00"}}, {lat("391/000 ")}},
        {"139 coded for 461", {}, {{"139", "461"}}, {{"Edit_121Bezne", "0.00"}, {"Edit_139Bezne", "1000.00"}},
         {lat("221/002 "), lat("391/000 ")}},
        {"120 coded for 461: the code named, 461 stays in 121", {}, {{"120", "461"}},
         {{"Edit_120Bezne", "0.00"}, {"Edit_121Bezne", "1000.00"}}, {lat("391/000 ")}, {lat("120:461")}},
        {"067 coded 251,291", {}, {{"067", "251,291"}},
         {{"Edit_067Brutto", "400.00"}, {"Edit_067Korekcia", "40.00"}, {"Edit_070Korekcia", "0.00"}},
         {lat("391/000 ")}},
        {"381 on 076", {}, {{"076", "381"}}, {{"Edit_075Brutto", "0.00"}, {"Edit_076Brutto", "20.00"}},
         {lat("391/000 ")}},
        {"417 on 089", {}, {{"089", "417"}}, {{"Edit_088Bezne", "0.00"}, {"Edit_089Bezne", "10.00"}},
         {lat("391/000 ")}},
        {"291 on 068", {}, {{"068", "291"}}, {{"Edit_068Korekcia", "40.00"}, {"Edit_070Korekcia", "0.00"}},
         {lat("391/000 ")}},
        {"427 on 091", {}, {{"091", "427"}}, {{"Edit_091Bezne", "15.00"}, {"Edit_092Bezne", "0.00"}},
         {lat("391/000 ")}},
        {"475 and 478 in their long-term rows", {{"475", "000", 0, 7}, {"478", "000", 0, 9}, {"601", "001", 16}},
         {{"057", "311,391"}}, {{"Edit_111Bezne", "7.00"}, {"Edit_112Bezne", "9.00"}, {"Edit_126Bezne", "500.00"}}, {}},
        {"475 coded on 126 leaves 111", {{"475", "000", 0, 7}, {"601", "001", 7}},
         {{"057", "311,391"}, {"126", "321,475"}}, {{"Edit_111Bezne", "0.00"}, {"Edit_126Bezne", "507.00"}}, {}},
        {"316 and 373 on both sides", {{"316", "001", 5}, {"316", "002", 0, 6}, {"373", "001", 3}, {"373", "002", 0, 4}, {"601", "001", 2}},
         {{"057", "311,391"}},
         {{"Edit_058Brutto", "5.00"}, {"Edit_046Brutto", "0.00"}, {"Edit_107Bezne", "6.00"}, {"Edit_127Bezne", "0.00"},
          {"Edit_064Brutto", "3.00"}, {"Edit_116Bezne", "0.00"}, {"Edit_134Bezne", "4.00"}},
         {}},
        {"311 coded on two rows: named with both", {}, {{"057", "311,391"}, {"043", "311"}},
         {{"Edit_043Brutto", "600.00"}, {"Edit_057Brutto", "600.00"}}, {lat("311/000 043,057")}},
        // The range takes the debit balance to the liabilities: named so.
        {"the tax accounts coded as a range on 133 leave 063", {}, {{"057", "311,391"}, {"133", "340-349"}},
         {{"Edit_063Brutto", "0.00"}, {"Edit_133Bezne", "-40.00"}}, {lat("343/001 133")}},
        {"two codes of 057 taking 311: named twice in 057", {}, {{"057", "311,311000,391"}},
         {{"Edit_057Brutto", "1200.00"}}, {lat("311/000 057,057")}},
        // Passed over as read always: the window names the range.
        {"a range of the tax accounts on 063: the code named", {}, {{"057", "311,391"}, {"063", "341-343"}},
         {{"Edit_063Brutto", "40.00"}, {"Edit_133Bezne", "0.00"}}, {}, {lat("063:341-343")}},
    };
    for (const PokrytieCase& c : cases) {
        testsupport::YearDb rok;
        rok.exec(lat("DELETE FROM tbVykaz"));
        Kniha k(rok);
        k.ucty(kniha);
        k.ucty(c.navyse);
        k.pravidla(c.pravidla);
        svh::Sumy sumy(rok.conn(), lat("12"));
        const Texty t = naplnitVsetko(sumy);
        for (const auto& [box, text] : c.boxy)
            EXPECT_EQ(t.value(lat(box)), lat(text)) << c.nazov << ": " << box;
        QStringList nazvane;
        for (const svh::Nezapocitany& n : sumy.nezapocitane(true))
            nazvane << n.ucet + QLatin1Char(' ') + n.riadky.join(QLatin1Char(','));
        EXPECT_EQ(nazvane, c.nazvane) << c.nazov;
        QStringList kody;
        for (const svh::KodMimoRiadku& m : sumy.kodyMimoClenov())
            kody << m.riadok + QLatin1Char(':') + m.kod;
        EXPECT_EQ(kody, c.kodyMimo) << c.nazov;
        for (const bool bezne : {true, false}) {
            const auto [rozdiel, vysvetlene] = rozdielVysledku(sumy, t, bezne);
            EXPECT_EQ(rozdiel, vysvetlene) << c.nazov << (bezne ? " current" : " previous");
            if (sumy.nezapocitane(bezne).isEmpty())
                EXPECT_EQ(rozdiel, 0) << c.nazov;
        }
    }
}

// The tax accounts with an account whose analytic accounts hold both sides
// (input VAT 343/000, output VAT 343/001): the account's code takes in row
// 063 its net balance when that is a debit and in row 133 when it is a
// credit, its analytic accounts netted as the joint balance nets them; on
// the other side it takes nothing and the joint balance keeps it. A code of
// an analytic account takes it on the row's side. A balance netted against
// another account is named, by what the row nets of it: an account whose
// analytic accounts lie on both sides by the account and its name, with its
// net balance, and the code the window gives then puts that net balance on
// its row.
TEST_F(SvhSumyTest, ATaxCodeTakesItsAccountNettedOnItsRowsSideAsTheWindowSays)
{
    const QList<Ucet> dph{{"343", "000", 400}, {"343", "001", 0, 1000}, {"341", "001", 100}};
    const QList<Ucet> vstupVyssi{{"343", "000", 700}, {"343", "001", 0, 500}, {"342", "000", 0, 900}};
    const QList<Ucet> vystupVyssi{{"343", "000", 500}, {"343", "001", 0, 800}, {"341", "001", 1000}};
    // An income tax prepaid beyond the tax (341 MD 300 net) against VAT owed.
    const QList<Ucet> dan341{{"341", "001", 900}, {"341", "002", 0, 600}, {"343", "001", 0, 600}};
    struct Case {
        const char* nazov;
        QList<Ucet> ucty;
        QList<Pravidlo> pravidla;
        const char* r063;
        const char* r133;
        QStringList nazvane; // "account row balance", in both columns
        const char* riadokOkna = nullptr; // the window's line of it, %1 the column
    };
    const Case cases[] = {
        {"no codes", dph, {}, "0.00", "500.00", {lat("341/001 133 100.00")}},
        // 343 is a credit: the joint balance keeps it.
        {"343 on 063 takes nothing of a credit", dph, {{"063", "343"}}, "0.00", "500.00",
         {lat("341/001 133 100.00")}},
        {"343 on 133: its net credit", dph, {{"133", "343"}}, "100.00", "600.00", {}},
        {"343 on both rows", dph, {{"063", "343"}, {"133", "343"}}, "100.00", "600.00", {}},
        {"the output VAT's code on 063 takes nothing", dph, {{"063", "343001"}}, "0.00", "500.00",
         {lat("341/001 133 100.00")}},
        {"the input VAT's code on 063 takes it", dph, {{"063", "343000"}}, "400.00", "900.00",
         {lat("341/001 133 100.00")}},
        {"the input VAT's code on 133 takes nothing", dph, {{"133", "343000"}}, "0.00", "500.00",
         {lat("341/001 133 100.00")}},
        // 343's own balance is a debit netted against 342's credit.
        {"input VAT beyond the output VAT", vstupVyssi, {}, "0.00", "700.00", {lat("343 133 200.00")},
         "\n  343 (Daň z pridanej hodnoty): %1, zostatok MD 200.00; riadok 133 ho odpočíta od zostatkov Dal; môže ho "
         "započítať riadok 063 (kód 343)"},
        {"input VAT beyond the output VAT, 343 on 063 as named", vstupVyssi, {{"063", "343"}}, "200.00", "900.00",
         {}},
        // 343 nets a credit of 300 against 341's debit, not 343/001's 800.
        {"output VAT beyond the input VAT, 341 beyond both", vystupVyssi, {}, "700.00", "0.00",
         {lat("343 063 -300.00")},
         "\n  343 (Daň z pridanej hodnoty): %1, zostatok Dal 300.00; riadok 063 ho odpočíta od zostatkov MD; môže ho "
         "započítať riadok 133 (kód 343)"},
        {"output VAT beyond the input VAT, 343 on 133 as named", vystupVyssi, {{"133", "343"}}, "1000.00",
         "300.00", {}},
        {"341 beyond its own credit, against VAT owed", dan341, {}, "0.00", "300.00", {lat("341 133 300.00")},
         "\n  341 (Daň z príjmov): %1, zostatok MD 300.00; riadok 133 ho odpočíta od zostatkov Dal; môže ho započítať "
         "riadok 063 (kód 341)"},
        {"341 on 063 as named", dan341, {{"063", "341"}}, "300.00", "600.00", {}},
        // Both analytic accounts on the other side: each named as it is.
        {"two analytic accounts of 342 against 343",
         {{"342", "000", 0, 200}, {"342", "001", 0, 100}, {"343", "000", 700}}, {}, "400.00", "0.00",
         {lat("342/000 063 -200.00"), lat("342/001 063 -100.00")}},
    };
    for (const Case& c : cases) {
        testsupport::YearDb rok;
        rok.exec(lat("DELETE FROM tbVykaz"));
        Kniha k(rok);
        k.ucty(c.ucty);
        // The books balance against the bank and the capital.
        double md = 0;
        for (const Ucet& u : c.ucty)
            md += u.maDat - u.dal;
        k.ucty({{"221", "000", 5000}, {"411", "000", 0, 5000 + md}});
        k.pravidla(c.pravidla);
        svh::Sumy sumy(rok.conn(), lat("12"));
        const Texty t = naplnitVsetko(sumy);
        for (const bool bezne : {true, false}) {
            const std::string pripad = std::string(c.nazov) + (bezne ? ", current" : ", previous");
            EXPECT_EQ(t.value(svh::nazovBoxu(63, bezne ? lat("Brutto") : lat("Netto3"))), lat(c.r063)) << pripad;
            EXPECT_EQ(t.value(svh::nazovBoxu(133, bezne ? lat("Bezne") : lat("Predch"))), lat(c.r133)) << pripad;
            EXPECT_EQ(t.value(bezne ? lat("Edit_001Netto2") : lat("Edit_001Netto3")),
                      t.value(bezne ? lat("Edit_079Bezne") : lat("Edit_079Predch")))
                << pripad;
            QStringList nazvane;
            for (const svh::Nezapocitany& n : sumy.nezapocitane(bezne))
                nazvane << n.ucet + QLatin1Char(' ') + n.riadky.join(QLatin1Char(',')) + QLatin1Char(' ')
                        + svh::format00(n.zostatok);
            EXPECT_EQ(nazvane, c.nazvane) << pripad;
            const auto [rozdiel, vysvetlene] = rozdielVysledku(sumy, t, bezne);
            EXPECT_EQ(rozdiel, 0) << pripad;
        }
        if (c.riadokOkna) {
            svh::Pokrytie p;
            svh::pridatStlpec(p, sumy, true, QString::fromUtf8("bežné obdobie"), lat("Edit_100Bezne"));
            svh::pridatStlpec(p, sumy, false, QString::fromUtf8("predchádzajúce obdobie"), lat("Edit_100Predch"));
            const QString text = svh::textPokrytia(p, t);
            for (const char* obdobie : {"bežné obdobie", "predchádzajúce obdobie"})
                EXPECT_TRUE(text.contains(QString::fromUtf8(c.riadokOkna).arg(QString::fromUtf8(obdobie))))
                    << c.nazov << "\n" << text.toStdString();
        }
    }
}

TEST_F(SvhSumyTest, RefusedCodesAndWhatARowTakes)
{
    const svh::Rozlozenie r = svh::rozlozenie2015();
    EXPECT_EQ(svh::kodyMimoClenov(r, lat("120"), {lat("461"), lat("459001"), lat("451")}), QStringList{lat("461")});
    // A group stands whole where the row takes its excluded accounts too;
    // two-sided accounts with their side; items apart by semicolons.
    EXPECT_EQ(svh::uctyRiadku(r, lat("120")), lat("45x"));
    EXPECT_EQ(svh::uctyRiadku(r, lat("139")), lat("221 so zostatkom Dal; 23x; 46x"));
    EXPECT_EQ(svh::uctyRiadku(r, lat("073")), lat("22x okrem 221; 221 so zostatkom MD; 261"));
    EXPECT_EQ(svh::uctyRiadku(r, lat("065")), lat("33x; 371; 374; 375; 378; 391"));
    EXPECT_EQ(svh::uctyRiadku(r, lat("082")), lat("411; 491"));
    // A sum row takes no codes; a code of no valid form is none.
    EXPECT_EQ(svh::kodyMimoClenov(r, lat("100"), {lat("431")}), QStringList{lat("431")});
    EXPECT_EQ(svh::uctyRiadku(r, lat("100")), QString());
    EXPECT_EQ(svh::kodyMimoClenov(r, lat("082"), {lat("421")}), QStringList{lat("421")});
    EXPECT_EQ(svh::kodyMimoClenov(r, lat("057"), {lat("31"), lat("3a1")}), (QStringList{lat("31"), lat("3a1")}));
    // A range of accounts the row reads always, and one reaching past them.
    EXPECT_EQ(svh::kodyMimoClenov(r, lat("139"), {lat("231-232"), lat("231-233")}), QStringList{lat("231-233")});
}

// A code naming an account its row counts always (F and D terms) is
// accepted, counts nothing more, keeps the row's defaults and is listed
// nowhere.
TEST_F(SvhSumyTest, ACodeOfAnAccountItsRowAlwaysCountsChangesNothing)
{
    const QList<Ucet> kniha{
        {"055", "000", 10},      {"211", "000", 50},     {"221", "001", 800}, {"221", "002", 0, 150},
        {"231", "000", 0, 100},  {"251", "000", 400},    {"261", "000", 20},  {"291", "000", 0, 40},
        {"343", "000", 0, 30},   {"411", "000", 0, 1000}, {"461", "200", 0, 300}, {"501", "000", 340},
    };
    struct Case {
        const char* riadok;
        const char* kody;
        const char* bezPevnych; // the same codes without those; null: no codes
    };
    const Case cases[] = {
        {"139", "221,231,461200", "221,461200"}, {"139", "231", nullptr}, {"072", "211", nullptr},
        {"073", "261", nullptr},                 {"070", "291", nullptr}, {"082", "411,491", nullptr},
        {"133", "343", nullptr},                 {"032", "053,055", nullptr},
    };
    const svh::Rozlozenie r = svh::rozlozenie2015();
    const auto naplnit = [&](const char* riadok, const char* kody, QList<svh::KodMimoRiadku>* mimo,
                             QList<svh::Nezapocitany>* nezapocitane) {
        testsupport::YearDb rok;
        rok.exec(lat("DELETE FROM tbVykaz"));
        Kniha k(rok);
        k.ucty(kniha);
        if (kody)
            k.pravidla({{riadok, kody}});
        svh::Sumy sumy(rok.conn(), lat("12"));
        const Texty t = naplnitVsetko(sumy);
        if (mimo)
            *mimo = sumy.kodyMimoClenov();
        if (nezapocitane)
            *nezapocitane = sumy.nezapocitane(true);
        return t;
    };
    for (const Case& c : cases) {
        const std::string pripad = std::string(c.riadok) + " " + c.kody;
        EXPECT_TRUE(svh::kodyMimoClenov(r, lat(c.riadok), lat(c.kody).split(QLatin1Char(','))).isEmpty()) << pripad;
        QList<svh::KodMimoRiadku> mimo;
        QList<svh::Nezapocitany> nezapocitane;
        const Texty t = naplnit(c.riadok, c.kody, &mimo, &nezapocitane);
        EXPECT_TRUE(t == naplnit(c.riadok, c.bezPevnych, nullptr, nullptr)) << pripad;
        EXPECT_TRUE(mimo.isEmpty()) << pripad;
        EXPECT_TRUE(nezapocitane.isEmpty()) << pripad;
    }
    // The row's default stays: the overdraft in row 139 beside 231.
    EXPECT_EQ(naplnit("139", "231", nullptr, nullptr).value(lat("Edit_139Bezne")), lat("250.00"));
}

// Books whose codes leave out two analytic accounts of opposite balances:
// both are named (with the rows that could take them), though they net to
// zero; only an account no row can take (395) is passed over when its
// balances net to zero.
TEST_F(SvhSumyTest, BalancesLeftOutAreNamedWhateverTheyNetTo)
{
    struct Case {
        const char* nazov;
        QList<Ucet> navyse;
        QStringList nazvane; // "account side rows"
    };
    const Case cases[] = {
        {"a bank account and an overdraft", {}, {lat("221/002 -500 139"), lat("221/003 500 030,073")}},
        {"395 netting to zero", {{"395", "001", 25}, {"395", "002", 0, 25}},
         {lat("221/002 -500 139"), lat("221/003 500 030,073")}},
        {"395 with a balance", {{"395", "001", 25}, {"601", "001", 0, 25}},
         {lat("221/002 -500 139"), lat("221/003 500 030,073"), lat("395/001 25 ")}},
    };
    for (const Case& c : cases) {
        testsupport::YearDb rok;
        rok.exec(lat("DELETE FROM tbVykaz"));
        Kniha k(rok);
        k.ucty({{"221", "001", 1000}, {"221", "002", 0, 500}, {"221", "003", 500}, {"461", "200", 0, 300},
                {"411", "000", 0, 700}});
        k.ucty(c.navyse);
        k.pravidla({{"073", "221001"}, {"139", "461200"}});
        svh::Sumy sumy(rok.conn(), lat("12"));
        const Texty t = naplnitVsetko(sumy);
        EXPECT_EQ(t.value(lat("Edit_073Brutto")), lat("1000.00")) << c.nazov;
        EXPECT_EQ(t.value(lat("Edit_139Bezne")), lat("300.00")) << c.nazov;
        QStringList nazvane;
        for (const svh::Nezapocitany& n : sumy.nezapocitane(true)) {
            EXPECT_TRUE(n.riadky.isEmpty()) << c.nazov;
            nazvane << QStringLiteral("%1 %2 %3").arg(n.ucet).arg(n.zostatok).arg(n.mozneRiadky.join(QLatin1Char(',')));
        }
        EXPECT_EQ(nazvane, c.nazvane) << c.nazov;
        const auto [rozdiel, vysvetlene] = rozdielVysledku(sumy, t, true);
        EXPECT_EQ(rozdiel, vysvetlene) << c.nazov;
    }
}

namespace {

// One balance the codes leave out, as the fill names it.
struct Vynechany {
    QString ucet;
    double zostatok;
    QStringList mozne;
    QString kody; // "row:codes" of what left it out, "; " apart
};

QString kodyText(const QList<svh::KodyRiadku>& kody)
{
    QStringList out;
    for (const svh::KodyRiadku& k : kody)
        out << k.riadok + QLatin1Char(':') + k.kody.join(QLatin1Char(','))
                + (k.strana.isNull() ? QString() : QStringLiteral(" len ") + k.strana);
    return out.join(QStringLiteral("; "));
}

QList<Vynechany> vynechane(svh::Sumy& sumy)
{
    QList<Vynechany> out;
    for (const svh::Nezapocitany& n : sumy.nezapocitane(true))
        if (n.riadky.isEmpty())
            out << Vynechany{n.ucet, n.zostatok, n.mozneRiadky, kodyText(n.kody)};
    return out;
}

} // namespace

// The rows offered for a balance show it as a positive amount of their
// column; the accounts a row reads always, whatever their side; not one a
// row reads only in place of another.
TEST_F(SvhSumyTest, TheRowsOfferedForABalanceAreThoseOfItsSide)
{
    const struct {
        const char* ucet;
        double zostatok;
        QStringList riadky;
    } cases[] = {
        {"221", -1, {lat("139")}},
        {"221", 1, {lat("030"), lat("073")}},
        {"316", -1, {lat("107"), lat("127")}},
        {"316", 1, {lat("043"), lat("044"), lat("045"), lat("046"), lat("055"), lat("056"), lat("057"), lat("058")}},
        {"391", -1, {lat("040"), lat("043"), lat("044"), lat("045"), lat("047"), lat("048"), lat("049"), lat("051"),
                     lat("055"), lat("056"), lat("057"), lat("059"), lat("060"), lat("061"), lat("062"), lat("063"),
                     lat("065")}},
        {"311", -1, {}},
        {"261", -1, {lat("073")}},
        {"411", -1, {lat("082")}},
        {"491", -1, {}},
    };
    const svh::Rozlozenie r = svh::rozlozenie2015();
    for (const auto& c : cases)
        EXPECT_EQ(svh::riadkyUctu(r, lat(c.ucet), c.zostatok), c.riadky) << c.ucet << " " << c.zostatok;
}

// Codes that leave out a bank account, an overdraft and 316 on each side:
// each is offered only the rows that show it on its own side, with the
// code that took it out of its default row, and following any offered row
// with the account's code puts it there on its side, the totals with it.
TEST_F(SvhSumyTest, FollowingAnOfferedRowPutsTheBalanceOnItsSide)
{
    const QList<Ucet> kniha{
        {"221", "001", 1000}, {"221", "002", 0, 500}, {"221", "003", 500}, {"316", "001", 80},
        {"316", "002", 0, 60}, {"316", "003", 20},    {"316", "004", 0, 40}, {"461", "200", 0, 300},
        {"411", "000", 0, 700},
    };
    const QList<Pravidlo> pravidla{{"073", "221001"}, {"139", "461200"}, {"058", "316001"}, {"107", "316002"}};
    const auto naplnit = [&](const QList<Pravidlo>& p, QList<Vynechany>* out) {
        testsupport::YearDb rok;
        rok.exec(lat("DELETE FROM tbVykaz"));
        Kniha k(rok);
        k.ucty(kniha);
        k.pravidla(p);
        svh::Sumy sumy(rok.conn(), lat("12"));
        const Texty t = naplnitVsetko(sumy);
        *out = vynechane(sumy);
        for (const bool bezne : {true, false}) {
            const auto [rozdiel, vysvetlene] = rozdielVysledku(sumy, t, bezne);
            EXPECT_EQ(rozdiel, vysvetlene);
        }
        return t;
    };
    const QStringList pohladavky{lat("043"), lat("044"), lat("045"), lat("046"),
                                 lat("055"), lat("056"), lat("057"), lat("058")};
    const QList<Vynechany> ocakavane{
        {lat("221/002"), -500, {lat("139")}, lat("139:461200")},
        {lat("221/003"), 500, {lat("030"), lat("073")}, lat("073:221001")},
        {lat("316/003"), 20, pohladavky, lat("058:316001")},
        {lat("316/004"), -40, {lat("107"), lat("127")}, lat("107:316002")},
    };
    QList<Vynechany> pred;
    const Texty t = naplnit(pravidla, &pred);
    ASSERT_EQ(pred.size(), ocakavane.size());
    for (int i = 0; i < pred.size(); ++i) {
        EXPECT_EQ(pred[i].ucet, ocakavane[i].ucet);
        EXPECT_EQ(pred[i].zostatok, ocakavane[i].zostatok) << pred[i].ucet.toStdString();
        EXPECT_EQ(pred[i].mozne, ocakavane[i].mozne) << pred[i].ucet.toStdString();
        EXPECT_EQ(pred[i].kody, ocakavane[i].kody) << pred[i].ucet.toStdString();
    }
    // Assets 221/001 and 316/001; liabilities 139, 107 and 411.
    EXPECT_EQ(t.value(lat("Edit_001Netto2")), lat("1080.00"));
    EXPECT_EQ(t.value(lat("Edit_101Bezne")), lat("360.00"));

    for (const Vynechany& v : ocakavane)
        for (const QString& riadok : v.mozne) {
            const std::string pripad = (v.ucet + lat(" in ") + riadok).toStdString();
            const QString kod = QString(v.ucet).remove(QLatin1Char('/'));
            QList<Pravidlo> p = pravidla;
            QByteArray kody = kod.toLatin1();
            const QByteArray r = riadok.toLatin1();
            for (const Pravidlo& x : pravidla)
                if (lat(x.first) == riadok)
                    kody = QByteArray(x.second) + ',' + kody;
            p.removeIf([&](const Pravidlo& x) { return lat(x.first) == riadok; });
            p.append(Pravidlo{r.constData(), kody.constData()});
            QList<Vynechany> po;
            const Texty tPo = naplnit(p, &po);
            EXPECT_EQ(po.size(), pred.size() - 1) << pripad;
            for (const Vynechany& x : po)
                EXPECT_NE(x.ucet, v.ucet) << pripad;
            const bool aktivum = svh::jeAktivum(riadok.toInt());
            const QString box = svh::nazovBoxu(riadok.toInt(), aktivum ? lat("Brutto") : lat("Bezne"));
            EXPECT_EQ(svh::hodnota(tPo.value(box)) - svh::hodnota(t.value(box)), std::abs(v.zostatok)) << pripad;
            EXPECT_EQ(aktivum, v.zostatok > 0) << pripad;
            EXPECT_EQ(tPo.value(lat("Edit_001Netto2")), svh::format00(1080 + std::max(v.zostatok, 0.0))) << pripad;
            EXPECT_EQ(tPo.value(lat("Edit_101Bezne")), svh::format00(360 + std::max(-v.zostatok, 0.0))) << pripad;
        }
}

// A code that takes only the other side of a balance it names is listed
// beside that balance; a range that its row reads always but for an account
// is refused naming that account.
TEST_F(SvhSumyTest, ACodeThatTakesNothingOfABalanceIsNamedAndARangeNamesWhatStopsIt)
{
    Kniha k(year);
    k.ucty({{"221", "001", 1000}, {"221", "002", 0, 500}, {"411", "000", 0, 500}});
    k.pravidla({{"073", "221001,221002"}, {"139", "461200"}});
    svh::Sumy sumy(year.conn(), lat("12"));
    naplnitVsetko(sumy);
    const QList<Vynechany> v = vynechane(sumy);
    ASSERT_EQ(v.size(), 1);
    EXPECT_EQ(v[0].ucet, lat("221/002"));
    EXPECT_EQ(v[0].kody, lat("073:221002 len A; 139:461200"));
    EXPECT_TRUE(sumy.kodyMimoClenov().isEmpty());

    const svh::Rozlozenie r = svh::rozlozenie2015();
    EXPECT_EQ(svh::odmietnutieKodov(r, lat("063"), {lat("341-347")}),
              QString::fromUtf8("Riadok 063 súvahy nezapočíta účty 341-347 (rozsah obsahuje aj účet 344). "
                                "Riadku možno priradiť len účty: ")
                  + svh::uctyRiadku(r, lat("063")));
    // A range of the tax accounts alone would be passed over as read always,
    // though each of them as a code takes its analytic accounts of the row's
    // side: refused naming those codes, on either row.
    for (const char* riadok : {"063", "133"})
        EXPECT_EQ(svh::odmietnutieKodov(r, lat(riadok), {lat("341-343")}),
                  QString::fromUtf8("Riadok %1 súvahy neprijme rozsah 341-343: účty, ktoré riadok započítava vždy, "
                                    "prijme ako kód len každý samostatne (zadajte 341,342,343). Riadku možno "
                                    "priradiť len účty: ")
                          .arg(lat(riadok))
                      + svh::uctyRiadku(r, lat(riadok)))
            << riadok;
    EXPECT_TRUE(svh::odmietnutieKodov(r, lat("063"), {lat("341"), lat("342"), lat("343"), lat("391")}).isEmpty());
    // Accounts a row reads always and takes by no code of their own stay
    // accepted as a range: it changes nothing.
    EXPECT_TRUE(svh::odmietnutieKodov(r, lat("130"), {lat("364-368")}).isEmpty());
    EXPECT_TRUE(svh::odmietnutieKodov(r, lat("139"), {lat("200-239")})
                    .contains(QString::fromUtf8("200-239 (rozsah obsahuje aj účty 200, 201, 202, 203, 204 a ďalšie)")));
    EXPECT_EQ(svh::odmietnutieKodov(r, lat("139"), {lat("221"), lat("311")}),
              QString::fromUtf8("Riadok 139 súvahy nezapočíta účty 311. Riadku možno priradiť len účty: 221 so "
                                "zostatkom Dal; 23x; 46x"));
    EXPECT_EQ(svh::odmietnutieKodov(r, lat("100"), {lat("431")}),
              QString::fromUtf8("Riadok 100 súvahy sa z priradených účtov nepočíta, účty mu nemožno priradiť"));
    // Row 133 takes 344 by a code: what stops the range is that it mixes
    // that account with those the row reads always.
    EXPECT_EQ(svh::odmietnutieKodov(r, lat("133"), {lat("341-347")}),
              QString::fromUtf8("Riadok 133 súvahy neprijme rozsah 341-347: spája účty, ktoré riadok započítava "
                                "vždy (341, 342, 343, 345, 346, 347), s účtom 344, ktorý riadok započíta len ako "
                                "samostatný kód. Riadku možno priradiť len účty: 34x"));
    EXPECT_TRUE(svh::odmietnutieKodov(r, lat("133"), {lat("344")}).isEmpty());
}

// The row that takes a balance by default names its codes as stored, those
// of accounts it reads always too.
TEST_F(SvhSumyTest, ARowsWholeStoredCodeIsNamedBesideTheBalanceItLeftOut)
{
    Kniha k(year);
    k.ucty({{"221", "001", 1000}, {"221", "002", 0, 500}, {"231", "000", 0, 100}, {"461", "200", 0, 300},
            {"411", "000", 0, 100}});
    k.pravidla({{"139", "231,461200"}});
    svh::Sumy sumy(year.conn(), lat("12"));
    naplnitVsetko(sumy);
    const QList<Vynechany> v = vynechane(sumy);
    ASSERT_EQ(v.size(), 1);
    EXPECT_EQ(v[0].ucet, lat("221/002"));
    EXPECT_EQ(v[0].kody, lat("139:231,461200"));
}

// The smallest books of a bank account and an overdraft, and 316 on both
// sides: a synthetic code given to a row offered for a debit balance takes
// the credit ones too, subtracting them from the row's debits. The totals
// fall by them and each is named with that row and code and the row of its
// own side; following the advice (the analytic accounts) keeps the totals.
TEST_F(SvhSumyTest, ASyntheticCodeOnAnOfferedRowNamesTheBalancesItNetsOrKeepsTheTotals)
{
    struct Case {
        const char* nazov;
        QList<Pravidlo> pravidla;
        const char* aktiva;
        QStringList nazvane; // "account row:code side | rows of its side"
    };
    const Case cases[] = {
        {"no codes", {}, "1400.00", {}},
        {"030 given 221", {{"030", "221"}}, "1100.00", {lat("221/002 030:221 A | 139")}},
        {"043 given 316", {{"043", "316"}}, "1150.00", {lat("316/002 043:316 A | 107,127")}},
        {"both", {{"030", "221"}, {"043", "316"}}, "850.00",
         {lat("221/002 030:221 A | 139"), lat("316/002 043:316 A | 107,127")}},
        {"030 given the debit analytic account", {{"030", "221001"}}, "1400.00", {}},
        {"and 139 the credit one", {{"030", "221001"}, {"139", "221002"}}, "1400.00", {}},
        {"043 given the debit analytic account", {{"043", "316001"}}, "1400.00", {}},
        // Taken twice is named as such, not as netted.
        {"030 given 221 and 139 its credit analytic account", {{"030", "221"}, {"139", "221002"}}, "1100.00",
         {lat("221/002 030,139")}},
    };
    for (const Case& c : cases) {
        testsupport::YearDb rok;
        rok.exec(lat("DELETE FROM tbVykaz"));
        Kniha k(rok);
        k.ucty({{"221", "001", 1000}, {"221", "002", 0, 300}, {"316", "001", 400}, {"316", "002", 0, 250},
                {"411", "000", 0, 850}});
        k.pravidla(c.pravidla);
        svh::Sumy sumy(rok.conn(), lat("12"));
        const Texty t = naplnitVsetko(sumy);
        EXPECT_EQ(t.value(lat("Edit_001Netto2")), lat(c.aktiva)) << c.nazov;
        EXPECT_EQ(t.value(lat("Edit_079Bezne")), lat(c.aktiva)) << c.nazov;
        QStringList nazvane;
        for (const svh::Nezapocitany& n : sumy.nezapocitane(true))
            nazvane << (n.naOpacnejStrane()
                            ? QStringLiteral("%1 %2:%3 %4 | %5")
                                  .arg(n.ucet, n.opacnaStrana.riadok, n.opacnaStrana.kody.join(QLatin1Char(',')),
                                       QString(n.opacnaStrana.strana), n.mozneRiadky.join(QLatin1Char(',')))
                            : n.ucet + QLatin1Char(' ') + n.riadky.join(QLatin1Char(',')));
        EXPECT_EQ(nazvane, c.nazvane) << c.nazov;
        for (const bool bezne : {true, false}) {
            const auto [rozdiel, vysvetlene] = rozdielVysledku(sumy, t, bezne);
            EXPECT_EQ(rozdiel, vysvetlene) << c.nazov;
        }
    }

    // The window: the row and code that take it there, and the code to give.
    Kniha k(year);
    k.ucty({{"221", "001", 1000}, {"221", "002", 0, 300}, {"411", "000", 0, 700}});
    k.pravidla({{"030", "221"}});
    svh::Sumy sumy(year.conn(), lat("12"));
    const Texty t = naplnitVsetko(sumy);
    svh::Pokrytie p;
    svh::pridatStlpec(p, sumy, true, QString::fromUtf8("bežné obdobie"), lat("Edit_100Bezne"));
    EXPECT_EQ(svh::nadpisPokrytia(p, t), QString::fromUtf8("Súvaha započítava niektoré zostatky účtov na opačnej strane."));
    const QString text = svh::textPokrytia(p, t);
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(
        "Zostatky účtov, ktoré riadok súvahy započítava na opačnej strane:\n  221/002 (Účet 2): bežné obdobie, "
        "zostatok Dal 300.00; kód 221 riadku 030 ho odpočíta od zostatkov MD; môže ho započítať riadok 139 "
        "(kód 221002)\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Kód, ktorým riadok odpočíta zostatok opačnej strany, nahraďte")));
    EXPECT_FALSE(text.contains(QString::fromUtf8("riadok 100 je")));
}

// A customer's advance (311 credit) and an overpaid supplier (321 debit):
// the layout has rows for their other side only, so the row nets them as
// the layout makes it, and the window names each in both columns with its
// account, side, amount and that row, by default or through a code, and
// offers no row.
TEST_F(SvhSumyTest, ABalanceOnTheSideNoRowTakesIsNamedWithTheRowThatNetsIt)
{
    struct Case {
        const char* nazov;
        QList<Pravidlo> pravidla;
        const char* r311;   // the row taking 311
        const char* kto311; // its words
    };
    const Case cases[] = {
        {"by default", {}, "057", "riadok 057"},
        {"through a code", {{"043", "311"}}, "043", "kód 311 riadku 043"},
    };
    for (const Case& c : cases) {
        testsupport::YearDb rok;
        rok.exec(lat("DELETE FROM tbVykaz"));
        Kniha k(rok);
        k.ucty({{"221", "000", 2000}, {"311", "001", 1000}, {"311", "002", 0, 50}, {"321", "001", 0, 500},
                {"321", "002", 20}, {"411", "000", 0, 2470}});
        k.pravidla(c.pravidla);
        svh::Sumy sumy(rok.conn(), lat("12"));
        const Texty t = naplnitVsetko(sumy);
        // The figures stay as the layout makes them.
        EXPECT_EQ(t.value(svh::nazovBoxu(lat(c.r311).toInt(), lat("Brutto"))), lat("950.00")) << c.nazov;
        EXPECT_EQ(t.value(lat("Edit_126Bezne")), lat("480.00")) << c.nazov;
        EXPECT_EQ(t.value(lat("Edit_001Netto2")), lat("2950.00")) << c.nazov;
        EXPECT_EQ(t.value(lat("Edit_079Bezne")), lat("2950.00")) << c.nazov;
        svh::Pokrytie p;
        svh::pridatStlpec(p, sumy, true, QString::fromUtf8("bežné obdobie"), lat("Edit_100Bezne"));
        svh::pridatStlpec(p, sumy, false, QString::fromUtf8("predchádzajúce obdobie"), lat("Edit_100Predch"));
        for (const svh::StlpecPokrytia& s : p.stlpce) {
            ASSERT_EQ(s.ucty.size(), 2) << c.nazov;
            for (const svh::Nezapocitany& n : s.ucty) {
                EXPECT_TRUE(n.naOpacnejStrane()) << c.nazov;
                EXPECT_TRUE(n.inaStrana) << c.nazov;
                EXPECT_TRUE(n.mozneRiadky.isEmpty()) << c.nazov;
            }
            EXPECT_EQ(s.ucty[0].opacnaStrana.riadok, lat(c.r311)) << c.nazov;
            EXPECT_EQ(s.ucty[1].opacnaStrana.riadok, lat("126")) << c.nazov;
        }
        EXPECT_EQ(svh::nadpisPokrytia(p, t),
                  QString::fromUtf8("Súvaha započítava niektoré zostatky účtov na opačnej strane."))
            << c.nazov;
        const QString text = svh::textPokrytia(p, t);
        // With what the bookkeeper does before the statement is filed: the
        // entry that re-books an overpayment names the invoice, so that it
        // settles it. The previous period's balance comes from last year's
        // books, which no entry of this year moves.
        const QString odberatel = QStringLiteral(
            "; pred zostavením súvahy preúčtujte prijatý preddavok odberateľa na účet 324 (prijaté preddavky), "
            "preplatok odberateľa na účet 379 (iné záväzky) zápisom MáDať 311 s faktúrou, Dal 379\n");
        const QString dodavatel = QStringLiteral(
            "; pred zostavením súvahy preúčtujte preddavok poskytnutý dodávateľovi na účet 314 (poskytnuté "
            "preddavky), preplatok dodávateľovi na pohľadávku na účte 378 (iné pohľadávky) zápisom MáDať 378, Dal "
            "321 s faktúrou\n");
        const QString odberatelMinulyRok = QStringLiteral(
            "; zostatok pochádza z kníh minulého roka a zápis v tomto roku ho nezmení: prijatý preddavok "
            "odberateľa patrí na účet 324 (prijaté preddavky), preplatok odberateľa na účet 379 (iné záväzky)\n");
        const QString dodavatelMinulyRok = QStringLiteral(
            "; zostatok pochádza z kníh minulého roka a zápis v tomto roku ho nezmení: preddavok poskytnutý "
            "dodávateľovi patrí na účet 314 (poskytnuté preddavky), preplatok dodávateľovi na pohľadávku na účte "
            "378 (iné pohľadávky)");
        for (const bool bezne : {true, false}) {
            const QString obdobie = bezne ? QStringLiteral("bežné obdobie") : QStringLiteral("predchádzajúce obdobie");
            EXPECT_TRUE(text.contains(QStringLiteral("311/002 (Účet 3): %1, zostatok Dal 50.00; %2 ho odpočíta od "
                                                     "zostatkov MD; zostatok Dal nemôže započítať žiadny riadok "
                                                     "súvahy")
                                          .arg(obdobie, QString::fromUtf8(c.kto311))
                                      + (bezne ? odberatel : odberatelMinulyRok)))
                << c.nazov << "\n" << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("321/002 (Účet 5): %1, zostatok MD 20.00; riadok 126 ho odpočíta "
                                                     "od zostatkov Dal; zostatok MD nemôže započítať žiadny riadok "
                                                     "súvahy")
                                          .arg(obdobie)
                                      + (bezne ? dodavatel : dodavatelMinulyRok)))
                << c.nazov << "\n" << text.toStdString();
        }
        // Nothing to give a row: no advice on codes.
        EXPECT_FALSE(text.contains(QString::fromUtf8("priraďte"))) << c.nazov;
        EXPECT_FALSE(text.contains(QString::fromUtf8("riadok 100 je"))) << c.nazov;
    }
}

// The window repeats the words of one line on the next of the same row and
// side; the re-booking advice is each line's own account's: an advance
// account after 311 or 321 gets none, and a 311 line after another
// account's gets its own.
TEST_F(SvhSumyTest, TheReBookingAdviceIsEachLinesOwnAccounts)
{
    // "account column advice" of each listed line: b current, p previous;
    // the advice by the account it re-books, "minulý" of last year's books.
    const auto rady = [](const QString& text) {
        QStringList out;
        for (const QString& l : text.split(QLatin1Char('\n'))) {
            if (!l.startsWith(QLatin1String("  ")))
                continue;
            QString rada;
            if (l.contains(QString::fromUtf8("zápisom MáDať 311 s faktúrou, Dal 379")))
                rada = lat("311");
            else if (l.contains(QString::fromUtf8("zápisom MáDať 378, Dal 321 s faktúrou")))
                rada = lat("321");
            else if (l.contains(QString::fromUtf8("z kníh minulého roka")))
                rada = l.contains(QString::fromUtf8("odberateľa")) ? lat("311 minulý") : lat("321 minulý");
            else if (l.contains(QString::fromUtf8("preúčtujte")) || l.contains(QString::fromUtf8("patrí na účet")))
                rada = lat("?");
            out << (l.mid(2, l.indexOf(QLatin1Char(' '), 2) - 2) + QLatin1Char(' ')
                    + (l.contains(QString::fromUtf8("): bežné obdobie")) ? QLatin1Char('b') : QLatin1Char('p'))
                    + QLatin1Char(' ') + rada)
                       .trimmed();
        }
        return out;
    };
    struct Case {
        const char* nazov;
        QList<Ucet> ucty;
        QStringList riadky;
    };
    const Case cases[] = {
        {"advance accounts after 311 and 321",
         {{"311", "002", 0, 50}, {"314", "001", 0, 30}, {"321", "002", 20}, {"324", "001", 10}, {"325", "001", 5}},
         {lat("311/002 b 311"), lat("314/001 b"), lat("321/002 b 321"), lat("324/001 b"), lat("325/001 b"),
          lat("311/002 p 311 minulý"), lat("314/001 p"), lat("321/002 p 321 minulý"), lat("324/001 p"),
          lat("325/001 p")}},
        // Of last year's books alone, 311 follows 314 of the current period.
        {"311 after another account's line",
         {{"311", "002", 0, 50, 1, 50, 0}, {"314", "001", 0, 30}},
         {lat("314/001 b"), lat("311/002 p 311 minulý"), lat("314/001 p")}},
    };
    for (const Case& c : cases) {
        testsupport::YearDb rok;
        rok.exec(lat("DELETE FROM tbVykaz"));
        Kniha k(rok);
        k.ucty(c.ucty);
        k.ucty({{"221", "000", 2000}, {"411", "000", 0, 2000}});
        svh::Sumy sumy(rok.conn(), lat("12"));
        const Texty t = naplnitVsetko(sumy);
        svh::Pokrytie p;
        svh::pridatStlpec(p, sumy, true, QString::fromUtf8("bežné obdobie"), lat("Edit_100Bezne"));
        svh::pridatStlpec(p, sumy, false, QString::fromUtf8("predchádzajúce obdobie"), lat("Edit_100Predch"));
        const QString text = svh::textPokrytia(p, t);
        EXPECT_EQ(rady(text), c.riadky) << c.nazov << "\n" << text.toStdString();
    }
}

// Books whose own balances do not add up (opening balances, or turnovers
// against 701) move row 100 off the books' result: the heading names that
// cause, and says an amount was typed only when one was.
TEST_F(SvhSumyTest, BooksThatDoNotBalanceAreNamedAsTheCause)
{
    const QString pociatok = QString::fromUtf8(
        "Riadok 100 sa líši od výsledku hospodárenia podľa účtov, lebo počiatočné stavy účtov nie sú vyrovnané.");
    const QString obraty = QString::fromUtf8("Riadok 100 sa líši od výsledku hospodárenia podľa účtov, lebo obraty "
                                             "účtov tried 0 až 6 a účtu 710 sa nevyrovnávajú.");
    const QString zadane =
        QString::fromUtf8("Riadok 100 sa líši od výsledku hospodárenia podľa účtov o sumy zadané ručne.");
    struct Case {
        const char* nazov;
        QList<Ucet> ucty;
        const char* riadok100; // typed over the fill; null: as filled
        QString nadpis;
        QStringList vText;
    };
    const Case cases[] = {
        {"opening balances 1000 against 900", {{"221", "001", 1000}, {"411", "000", 0, 900}}, nullptr, pociatok,
         {QString::fromUtf8("Bežné obdobie: riadok 100 je 100.00, výsledok hospodárenia podľa účtov tried 5 a 6 a "
                            "účtov 431 a 710 je 0.00, rozdiel 100.00. Počiatočné stavy účtov nie sú vyrovnané "
                            "(strana MD mínus strana Dal 100.00): menia riadok 100 o 100.00."),
          QString::fromUtf8("Predchádzajúce obdobie: riadok 100 je 100.00")}},
        {"and an amount typed", {{"221", "001", 1000}, {"411", "000", 0, 900}}, "150.00",
         pociatok + QLatin1Char(' ') + zadane, {QString::fromUtf8("rozdiel 150.00.")}},
        {"balanced books with an amount typed", {{"221", "001", 1000}, {"411", "000", 0, 1000}}, "150.00", zadane,
         {}},
        {"a posting against 701", {{"221", "001", 0, 0, 3, 500, 0}, {"701", "000", 0, 0, 3, 0, 500}}, nullptr, obraty,
         {QString::fromUtf8("Obraty účtov tried 0 až 6 a účtu 710 sa nevyrovnávajú (účtovanie s účtami 701, 702 "
                            "alebo tried 8 a 9): menia riadok 100 o 500.00.")}},
    };
    for (const Case& c : cases) {
        testsupport::YearDb rok;
        rok.exec(lat("DELETE FROM tbVykaz"));
        Kniha k(rok);
        k.ucty(c.ucty);
        svh::Sumy sumy(rok.conn(), lat("12"));
        Texty t = naplnitVsetko(sumy);
        if (c.riadok100)
            t[lat("Edit_100Bezne")] = lat(c.riadok100);
        svh::Pokrytie p;
        svh::pridatStlpec(p, sumy, true, QString::fromUtf8("bežné obdobie"), lat("Edit_100Bezne"));
        svh::pridatStlpec(p, sumy, false, QString::fromUtf8("predchádzajúce obdobie"), lat("Edit_100Predch"));
        EXPECT_EQ(svh::nadpisPokrytia(p, t), c.nadpis) << c.nazov;
        const QString text = svh::textPokrytia(p, t);
        for (const QString& v : c.vText)
            EXPECT_TRUE(text.contains(v)) << c.nazov << ": " << v.toStdString() << "\n" << text.toStdString();
    }
}

// ---- accounts split by side, and advice followed to its end ------------------------

namespace {

using Kody = QMap<QString, QStringList>; // row -> its codes

// One fill of books whose codes are replaced: the boxes and the check of
// both columns.
Texty naplnitSKodmi(testsupport::YearDb& rok, const Kody& kody, svh::Pokrytie& p)
{
    rok.exec(lat("DELETE FROM tbVykaz"));
    Kniha k(rok);
    for (auto it = kody.cbegin(); it != kody.cend(); ++it)
        k.pravidlo(it.key(), it.value().join(QLatin1Char(',')));
    svh::Sumy sumy(rok.conn(), lat("12"));
    const Texty t = naplnitVsetko(sumy);
    p = svh::Pokrytie();
    svh::pridatStlpec(p, sumy, true, QString::fromUtf8("bežné obdobie"), lat("Edit_100Bezne"));
    svh::pridatStlpec(p, sumy, false, QString::fromUtf8("predchádzajúce obdobie"), lat("Edit_100Predch"));
    return t;
}

// "account row:codes side | rows of its side" of a netted balance, "account
// | rows" of one left out, "account rows" of one counted twice.
QStringList opisy(const svh::StlpecPokrytia& s)
{
    QStringList out;
    for (const svh::Nezapocitany& n : s.ucty)
        out << (n.naOpacnejStrane() ? QStringLiteral("%1 %2:%3 %4 | %5")
                                          .arg(n.ucet, n.opacnaStrana.riadok,
                                               n.opacnaStrana.kody.join(QLatin1Char(',')),
                                               QString(n.opacnaStrana.strana), n.mozneRiadky.join(QLatin1Char(',')))
                : n.riadky.isEmpty() ? n.ucet + lat(" | ") + n.mozneRiadky.join(QLatin1Char(','))
                                     : n.ucet + QLatin1Char(' ') + n.riadky.join(QLatin1Char(',')));
    return out;
}

// What a bookkeeper does who follows the window literally, for the first
// balance it names: every way it offers, as the codes after that step. A
// balance left out, or one a row takes without a code on the other side:
// its code to one of the rows offered (the synthetic account's code to
// each, in place of the codes it names). One a row's code takes on the
// other side: that code replaced in its row by the analytic accounts of
// the row's side, as the window's closing advice says. None: the window
// offers nothing to do.
QList<Kody> kroky(const svh::Pokrytie& p, const Kody& kody)
{
    for (const svh::StlpecPokrytia& s : p.stlpce)
        for (const svh::Nezapocitany& n : s.ucty) {
            QList<Kody> out;
            if (n.naOpacnejStrane() && !n.opacnaStrana.kody.isEmpty()) {
                Kody k = kody;
                QStringList& riadok = k[n.opacnaStrana.riadok];
                for (const QString& kod : n.opacnaStrana.kody) {
                    const qsizetype i = riadok.indexOf(kod);
                    riadok.removeAt(i);
                    // The code's accounts: one, or a range "340-349".
                    const auto vKode = [&](const QString& ucet) {
                        if (kod.size() == 7 && kod.at(3) == QLatin1Char('-'))
                            return ucet.left(3) >= kod.left(3) && ucet.left(3) <= kod.mid(4);
                        return ucet.startsWith(kod.left(3) + QLatin1Char('/'));
                    };
                    QStringList analyticke;
                    for (auto it = s.zostatkyObojstrannych.cbegin(); it != s.zostatkyObojstrannych.cend(); ++it)
                        if (vKode(it.key()) && (it.value() > 0) == (n.opacnaStrana.strana == QLatin1Char('A'))
                            && it.value() != 0)
                            analyticke << QString(it.key()).remove(QLatin1Char('/'));
                    analyticke.sort();
                    analyticke.removeIf([&](const QString& a) { return riadok.contains(a); });
                    for (qsizetype j = 0; j < analyticke.size(); ++j)
                        riadok.insert(i + j, analyticke.at(j));
                }
                out << k;
                return out;
            }
            if (!n.riadky.isEmpty() && !n.naOpacnejStrane())
                return {}; // counted twice: nothing offered
            if (!n.kodRady.isEmpty()) {
                Kody k = kody;
                for (const svh::KodyRiadku& x : n.nahradit)
                    for (const QString& kod : x.kody)
                        k[x.riadok].removeAll(kod);
                for (const QString& r : n.mozneRiadky)
                    if (!k[r].contains(n.kodRady))
                        k[r] << n.kodRady;
                return {k};
            }
            // A tax account netted with the others: its account's code.
            for (const QString& r : n.mozneRiadky) {
                Kody k = kody;
                k[r] << (n.danovy ? n.ucet.left(3) : QString(n.ucet).remove(QLatin1Char('/')));
                out << k;
            }
            return out;
        }
    return {};
}

// Every way the window offers from the codes, each followed step by step to
// its end, at most najviac steps: on each way the window names something
// and offers a step, until it names nothing but the analytic accounts of a
// tax account netted together, which no step changes; then koniec checks
// the statement. The number of ends.
int nasledovat(testsupport::YearDb& rok, const Kody& zaciatok, int najviac,
               const std::function<void(const Texty&)>& koniec, const std::string& nazov)
{
    int konce = 0;
    QList<Kody> cesty{zaciatok};
    for (int krok = 0; !cesty.isEmpty(); ++krok) {
        if (krok >= najviac) {
            ADD_FAILURE() << nazov << ": more than " << najviac << " steps";
            break;
        }
        QList<Kody> dalsie;
        for (const Kody& kody : std::as_const(cesty)) {
            svh::Pokrytie po;
            const Texty tPo = naplnitSKodmi(rok, kody, po);
            const QList<Kody> z = kroky(po, kody);
            svh::Pokrytie bezSpolu = po;
            for (svh::StlpecPokrytia& s : bezSpolu.stlpce)
                s.danoveSpolu.clear();
            if (!svh::textPokrytia(bezSpolu, tPo).isEmpty()) {
                EXPECT_FALSE(z.isEmpty()) << nazov << ": " << svh::textPokrytia(po, tPo).toStdString();
                dalsie << z;
                continue;
            }
            ++konce;
            koniec(tPo);
        }
        cesty = dalsie;
    }
    return konce;
}

} // namespace

// An account that an asset row takes by default (335 in 065, "335A, 33XA")
// and a liability row through a group (131, "33X"), on both sides: a row
// that takes one side's balance on the other is named, by a code or
// without one, and following the window puts each on its side; a code of
// an analytic account takes only its row's side.
TEST_F(SvhSumyTest, AnAccountBothSidesTakeIsSplitBySide)
{
    Kniha k(year);
    k.ucty({{"211", "000", 800}, {"221", "000", 6000}, {"311", "000", 2500}, {"331", "000", 0, 1800},
            {"335", "001", 1200}, {"335", "002", 0, 150}, {"411", "000", 0, 8550}});
    struct Case {
        const char* nazov;
        Kody kody;
        const char* r065;
        const char* r131;
        const char* aktiva;
        QStringList nazvane;
    };
    const Case cases[] = {
        {"no codes: 065 nets the credit", {}, "1050.00", "1800.00", "10350.00",
         {lat("335/002 065: A | 131")}},
        {"131 given 335 nets the debit", {{lat("131"), {lat("335")}}}, "0.00", "750.00", "9300.00",
         {lat("335/001 131:335 P | 051,065")}},
        {"131 given the credit analytic account", {{lat("131"), {lat("335002")}}}, "1200.00", "1950.00", "10500.00", {}},
        {"131 given both analytic accounts takes its side", {{lat("131"), {lat("335001"), lat("335002")}}}, "1200.00",
         "1950.00", "10500.00", {}},
    };
    for (const Case& c : cases) {
        svh::Pokrytie p;
        const Texty t = naplnitSKodmi(year, c.kody, p);
        for (const char* stlpec : {"Netto2", "Netto3"})
            EXPECT_EQ(t.value(lat("Edit_065") + lat(stlpec)), lat(c.r065)) << c.nazov << " " << stlpec;
        for (const char* stlpec : {"Bezne", "Predch"})
            EXPECT_EQ(t.value(lat("Edit_131") + lat(stlpec)), lat(c.r131)) << c.nazov << " " << stlpec;
        EXPECT_EQ(t.value(lat("Edit_001Netto2")), lat(c.aktiva)) << c.nazov;
        EXPECT_EQ(t.value(lat("Edit_079Bezne")), lat(c.aktiva)) << c.nazov;
        EXPECT_EQ(t.value(lat("Edit_079Predch")), t.value(lat("Edit_001Netto3"))) << c.nazov;
        ASSERT_EQ(p.stlpce.size(), 2);
        EXPECT_EQ(opisy(p.stlpce[0]), c.nazvane) << c.nazov;
        EXPECT_EQ(opisy(p.stlpce[1]), c.nazvane) << c.nazov;
        EXPECT_EQ(svh::textPokrytia(p, t).isEmpty(), c.nazvane.isEmpty()) << c.nazov;
        // Followed to its end, every way the window offers, the statement is right.
        nasledovat(
            year, c.kody, 4,
            [&](const Texty& tPo) {
                EXPECT_EQ(tPo.value(lat("Edit_001Netto2")), lat("10500.00")) << c.nazov;
                EXPECT_EQ(tPo.value(lat("Edit_001Netto3")), lat("10500.00")) << c.nazov;
            },
            c.nazov);
    }
    // The window's words for both.
    svh::Pokrytie p;
    Texty t = naplnitSKodmi(year, {{lat("131"), {lat("335")}}}, p);
    QString text = svh::textPokrytia(p, t);
    EXPECT_TRUE(text.contains(QString::fromUtf8("335/001 (Účet 5): bežné obdobie, zostatok MD 1200.00; kód 335 riadku "
                                                "131 ho odpočíta od zostatkov Dal; môžu ho započítať riadky 051, 065 "
                                                "(kód 335001)\n")))
        << text.toStdString();
    t = naplnitSKodmi(year, {}, p);
    text = svh::textPokrytia(p, t);
    EXPECT_TRUE(text.contains(QString::fromUtf8("335/002 (Účet 6): predchádzajúce obdobie, zostatok Dal 150.00; riadok "
                                                "065 ho odpočíta od zostatkov MD; môže ho započítať riadok 131 (kód "
                                                "335002)\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Zostatok opačnej strany, ktorý riadok odpočíta bez kódu, započíta "
                                                "riadok uvedený pri ňom, keď mu dáte uvedený kód.")));
}

// The tax accounts, netted together in rows 063 and 133, with a range on
// row 133 that takes their debits to the liabilities: the window names each
// debit with row 063 and its code, which row 063 takes by its side (as row
// 133 takes a credit's code), and the window followed to its end puts the
// debits in 063 and the credits in 133.
TEST_F(SvhSumyTest, TheTaxAccountsOfARangeOnRow133AreFollowedToTheirSides)
{
    Kniha k(year);
    k.ucty({{"221", "000", 5000}, {"341", "001", 900}, {"343", "001", 1100}, {"345", "001", 60},
            {"342", "000", 0, 360}, {"343", "002", 0, 1000}, {"411", "000", 0, 5700}});
    const Kody zaciatok{{lat("133"), {lat("340-349")}}};
    svh::Pokrytie p;
    Texty t = naplnitSKodmi(year, zaciatok, p);
    EXPECT_EQ(t.value(lat("Edit_063Netto2")), lat("0.00"));
    EXPECT_EQ(t.value(lat("Edit_133Bezne")), lat("-700.00"));
    ASSERT_EQ(p.stlpce.size(), 2);
    EXPECT_EQ(opisy(p.stlpce[0]), (QStringList{lat("341/001 133:340-349 P | 063"), lat("343/001 133:340-349 P | 063"),
                                               lat("345/001 133:340-349 P | 063")}));
    QString text = svh::textPokrytia(p, t);
    EXPECT_TRUE(text.contains(QString::fromUtf8("343/001 (Účet 3): bežné obdobie, zostatok MD 1100.00; kód 340-349 "
                                                "riadku 133 ho odpočíta od zostatkov Dal; môže ho započítať riadok 063 "
                                                "(kód 343001)\n")))
        << text.toStdString();

    // The code offered counts in row 063, by its side; it is no code the row
    // passes over.
    const svh::Rozlozenie r = svh::rozlozenie2015();
    for (const char* kod : {"343001", "343", "341001-009"}) {
        EXPECT_TRUE(svh::odmietnutieKodov(r, lat("063"), {lat(kod)}).isEmpty()) << kod;
        EXPECT_FALSE(svh::kodPevnehoUctu(r, lat("063"), lat(kod))) << kod;
        EXPECT_TRUE(svh::kodPodlaStrany(r, lat("063"), lat(kod))) << kod;
    }
    t = naplnitSKodmi(year, {{lat("063"), {lat("343001")}}}, p);
    EXPECT_EQ(t.value(lat("Edit_063Netto2")), lat("1100.00"));
    EXPECT_EQ(t.value(lat("Edit_133Bezne")), lat("400.00"));
    // The other debits, netted with the credits in row 133, are named so,
    // with their account's code.
    EXPECT_EQ(opisy(p.stlpce[0]), (QStringList{lat("341/001 133: P | 063"), lat("345/001 133: P | 063")}));
    text = svh::textPokrytia(p, t);
    EXPECT_TRUE(text.contains(QString::fromUtf8("345/001 (Účet 4): bežné obdobie, zostatok MD 60.00; riadok 133 ho "
                                                "odpočíta od zostatkov Dal; môže ho započítať riadok 063 (kód 345)")))
        << text.toStdString();

    // Followed to its end from either: the debits in 063, the credits in 133.
    for (const Kody& zaciatocne : {zaciatok, Kody{{lat("063"), {lat("343001")}}}}) {
        const int konce = nasledovat(
            year, zaciatocne, 4,
            [](const Texty& tPo) {
                for (const auto& [box, suma] :
                     {std::pair{"Edit_063Netto2", "2060.00"}, {"Edit_063Netto3", "2060.00"}, {"Edit_133Bezne", "1360.00"},
                      {"Edit_133Predch", "1360.00"}, {"Edit_001Netto2", "7060.00"}, {"Edit_079Bezne", "7060.00"}})
                    EXPECT_EQ(tPo.value(lat(box)), lat(suma)) << box;
            },
            "tax accounts");
        EXPECT_EQ(konce, 1);
    }
}

// A tax account that the joint balance nets against another account, the
// window followed to its end: the account lands on the row of its net
// balance, netted, in each column, also where its side differs between
// them, and total assets and liabilities agree.
TEST_F(SvhSumyTest, ATaxAccountNamedByItsNetBalanceEndsNettedOnItsRowWhenFollowed)
{
    struct Koniec {
        const char* box;
        const char* suma;
    };
    struct Case {
        const char* nazov;
        QList<Ucet> ucty;
        QList<Koniec> konce;
    };
    const Case cases[] = {
        // 341 MD 300 net against the VAT owed.
        {"341 against 343",
         {{"341", "001", 900}, {"341", "002", 0, 600}, {"343", "001", 0, 600}, {"221", "000", 5000},
          {"411", "000", 0, 4700}},
         {{"Edit_063Netto2", "300.00"}, {"Edit_063Netto3", "300.00"}, {"Edit_133Bezne", "600.00"},
          {"Edit_133Predch", "600.00"}}},
        // 343 a credit of 200 at the opening, a debit of 500 at the end.
        {"343 changing its side",
         {{"343", "000", 100, 0, 3, 700, 0}, {"343", "001", 0, 300}, {"341", "001", 1000}, {"221", "000", 5000, 0, 3, 0, 700},
          {"411", "000", 0, 5800}},
         {{"Edit_063Netto2", "1500.00"}, {"Edit_063Netto3", "1000.00"}, {"Edit_133Bezne", "0.00"},
          {"Edit_133Predch", "200.00"}}},
    };
    for (const Case& c : cases) {
        year.exec(lat("DELETE FROM tbUctOsnova"));
        year.exec(lat("DELETE FROM tbRozpocUcty"));
        Kniha k(year);
        k.ucty(c.ucty);
        svh::Pokrytie p;
        const Texty t = naplnitSKodmi(year, {}, p);
        EXPECT_FALSE(svh::textPokrytia(p, t).isEmpty()) << c.nazov;
        const int konce = nasledovat(
            year, {}, 4,
            [&c](const Texty& tPo) {
                for (const Koniec& k : c.konce)
                    EXPECT_EQ(tPo.value(lat(k.box)), lat(k.suma)) << c.nazov << " " << k.box;
                EXPECT_EQ(tPo.value(lat("Edit_001Netto2")), tPo.value(lat("Edit_079Bezne"))) << c.nazov;
                EXPECT_EQ(tPo.value(lat("Edit_001Netto3")), tPo.value(lat("Edit_079Predch"))) << c.nazov;
            },
            c.nazov);
        EXPECT_GE(konce, 1) << c.nazov;
    }
}

// The window's lines of the tax accounts, netted together in rows 063 and
// 133: a line names the account (the synthetic account by its name from
// the list of synthetic accounts), offers the account's own code in every
// column (one code that, followed, puts each column's net balance on its
// row), says what a tax row's code does, and names the analytic accounts
// of one account that a row nets together (a road tax paid over against a
// local tax owed), which a code of the analytic account takes apart.
TEST_F(SvhSumyTest, TheWindowsTaxLinesNameTheAccountOfferOneCodeAndNameTheAnalyticsNettedTogether)
{
    struct Koniec {
        const char* box;
        const char* suma;
    };
    struct Case {
        const char* nazov;
        QList<Ucet> ucty;
        QStringList riadky; // lines the window holds
        const char* nadpis; // a sentence of its heading
        QList<Koniec> konce; // the window followed to its end
    };
    const Case cases[] = {
        // 341/000 alone at the opening; at the end 341/001 nets it to 200.
        {"one account, one code in both columns",
         {{"341", "000", 300}, {"341", "001", 0, 0, 3, 0, 100}, {"343", "001", 0, 600}, {"221", "000", 5000, 0, 3, 100, 0},
          {"411", "000", 0, 4700}},
         {QString::fromUtf8("\n  341 (Daň z príjmov): bežné obdobie, zostatok MD 200.00; riadok 133 ho odpočíta od "
                            "zostatkov Dal; môže ho započítať riadok 063 (kód 341)\n"),
          QString::fromUtf8("\n  341/000 (Účet 1): predchádzajúce obdobie, zostatok MD 300.00; riadok 133 ho odpočíta "
                            "od zostatkov Dal; môže ho započítať riadok 063 (kód 341)\n"),
          QString::fromUtf8("\n  341 (Daň z príjmov): bežné obdobie, riadok 133 započíta spolu 341/000 (Účet 1) so "
                            "zostatkom MD 300.00 a 341/001 (Účet 2) so zostatkom Dal 100.00; spolu zostatok MD 200.00\n")},
         "Súvaha započítava niektoré zostatky účtov na opačnej strane.",
         {{"Edit_063Netto2", "200.00"}, {"Edit_063Netto3", "300.00"}, {"Edit_133Bezne", "600.00"},
          {"Edit_133Predch", "600.00"}}},
        // Netted on the joint balance's own side: named all the same.
        {"a road tax paid over against a local tax owed",
         {{"345", "001", 200}, {"345", "002", 0, 500}, {"343", "001", 0, 600}, {"221", "000", 5000}, {"411", "000", 0, 4100}},
         {QString::fromUtf8("\n  345 (Ostatné dane a poplatky): bežné obdobie, riadok 133 započíta spolu 345/001 "
                            "(Účet 1) so zostatkom MD 200.00 a 345/002 (Účet 2) so zostatkom Dal 500.00; spolu zostatok "
                            "Dal 300.00\n"),
          QString::fromUtf8("\n  345 (Ostatné dane a poplatky): predchádzajúce obdobie, riadok 133 započíta spolu "
                            "345/001 (Účet 1) so zostatkom MD 200.00 a 345/002 (Účet 2) so zostatkom Dal 500.00; spolu "
                            "zostatok Dal 300.00\n")},
         "Súvaha započítava spolu zostatky MD a Dal analytických účtov daňového účtu.",
         {{"Edit_063Netto2", "0.00"}, {"Edit_133Bezne", "900.00"}}},
    };
    for (const Case& c : cases) {
        testsupport::YearDb rok;
        rok.exec(lat("DELETE FROM tbVykaz"));
        Kniha k(rok);
        k.ucty(c.ucty);
        svh::Pokrytie p;
        const Texty t = naplnitSKodmi(rok, {}, p);
        const QString text = svh::textPokrytia(p, t);
        for (const QString& riadok : c.riadky)
            EXPECT_TRUE(text.contains(riadok)) << c.nazov << "\n" << riadok.toStdString() << "\n" << text.toStdString();
        // One form of each code: never an analytic account's of a tax account.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("kód 34[1-7][0-9]{3}\\)"))))
            << c.nazov << "\n" << text.toStdString();
        EXPECT_TRUE(svh::nadpisPokrytia(p, t).contains(QString::fromUtf8(c.nadpis))) << c.nazov;
        // The closing says what a tax row's code does.
        EXPECT_TRUE(text.contains(QString::fromUtf8(
            "účty priradené riadku nahrádzajú jeho predvolené účty. Kód daňového účtu (341 až 347 okrem 344) v riadku "
            "063 alebo 133 však nenahrádza predvolené účty riadku: kód syntetického účtu (napríklad 34")))
            << c.nazov << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(
            ") započíta tento účet so zostatkami všetkých jeho analytických účtov spolu, keď je ich spoločný zostatok "
            "na strane riadku (MD v riadku 063, Dal v riadku 133), inak ho nechá započítaný spolu s ostatnými daňovými "
            "účtami; kód analytického účtu (šesťmiestny, napríklad 34")))
            << c.nazov << "\n" << text.toStdString();
        const int konce = nasledovat(
            rok, {}, 4,
            [&c](const Texty& tPo) {
                for (const Koniec& k : c.konce)
                    EXPECT_EQ(tPo.value(lat(k.box)), lat(k.suma)) << c.nazov << " " << k.box;
                EXPECT_EQ(tPo.value(lat("Edit_001Netto2")), tPo.value(lat("Edit_079Bezne"))) << c.nazov;
                EXPECT_EQ(tPo.value(lat("Edit_001Netto3")), tPo.value(lat("Edit_079Predch"))) << c.nazov;
            },
            c.nazov);
        EXPECT_EQ(konce, 1) << c.nazov;
    }

    // The analytic account's code takes the road tax paid over apart: the
    // window has nothing more to name.
    testsupport::YearDb rok;
    rok.exec(lat("DELETE FROM tbVykaz"));
    Kniha k(rok);
    k.ucty(cases[1].ucty);
    svh::Pokrytie p;
    const Texty t = naplnitSKodmi(rok, {{lat("063"), {lat("345001")}}}, p);
    EXPECT_EQ(t.value(lat("Edit_063Netto2")), lat("200.00"));
    EXPECT_EQ(t.value(lat("Edit_133Bezne")), lat("1100.00"));
    EXPECT_EQ(svh::textPokrytia(p, t), QString());
}

// A bank account whose balance is a credit at the opening and a debit at
// the end of the year, left out by codes: every row the window offers, with
// the code it offers, and whatever the next window says, ends in a right
// statement in both columns.
TEST_F(SvhSumyTest, AnAccountThatChangesSideBetweenTheColumnsIsFollowedToARightStatement)
{
    Kniha k(year);
    k.ucty({{"221", "001", 1000}, {"221", "004", 0, 400, 3, 900, 0}, {"461", "200", 0, 300},
            {"411", "000", 0, 300}, {"601", "000", 0, 0, 3, 0, 900}});
    const Kody zaciatok{{lat("073"), {lat("221001")}}, {lat("139"), {lat("461200")}}};
    svh::Pokrytie p;
    const Texty t = naplnitSKodmi(year, zaciatok, p);
    ASSERT_EQ(p.stlpce.size(), 2);
    EXPECT_EQ(opisy(p.stlpce[0]), QStringList{lat("221/004 | 030,073")});
    EXPECT_EQ(opisy(p.stlpce[1]), QStringList{lat("221/004 | 139")});
    const int konce = nasledovat(
        year, zaciatok, 4,
        [](const Texty& tPo) {
            // The end of the year: 221/001 and 221/004 in the assets, the
            // loan in 139; the opening: 221/004 in 139 beside the loan.
            EXPECT_EQ(tPo.value(lat("Edit_001Netto2")), lat("1500.00"));
            EXPECT_EQ(tPo.value(lat("Edit_139Bezne")), lat("300.00"));
            EXPECT_EQ(tPo.value(lat("Edit_001Netto3")), lat("1000.00"));
            EXPECT_EQ(tPo.value(lat("Edit_139Predch")), lat("700.00"));
            EXPECT_EQ(tPo.value(lat("Edit_079Bezne")), lat("1500.00"));
            EXPECT_EQ(tPo.value(lat("Edit_079Predch")), lat("1000.00"));
        },
        "changes side");
    EXPECT_EQ(konce, 2); // by row 030 and by row 073
}

// The accounts the current layout splits by side: every account that a
// row of each side can take, but those a row deducts by design.
TEST(SvhRozlozenieStrany, TheAccountsSplitBySideAreThoseRowsOfBothSidesTake)
{
    QStringList ucty = svh::rozlozenie2015().obojstranneUcty.values();
    ucty.sort();
    EXPECT_EQ(ucty.join(QLatin1Char(' ')),
              lat("221 316 330 331 332 333 334 335 336 337 338 339 341 342 343 345 346 347 373 398 481"));
}

