#include "Svh2013.h"

#include "DbConnection.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"
#include "TemplateSeedData.h"
#include "YearDbFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <tuple>
#include <utility>
#include <vector>

static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using svh2013::Texty;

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

// A year's books: chart rows with opening balances, postings through the
// journal (the turnovers follow by the database's own triggers) and the
// balance sheet's row codes in tbVykaz "SVH".
class Kniha {
public:
    explicit Kniha(testsupport::YearDb& year) : year_(year) { year_.exec(lat("DELETE FROM tbVykaz")); }

    // "311/001" with an opening debit and credit.
    void ucet(const char* ucet, double maDat = 0, double dal = 0)
    {
        const QStringList c = lat(ucet).split(QLatin1Char('/'));
        const qint64 id = year_.value(lat("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbUctOsnova")).toLongLong();
        const qint64 rp = year_.value(lat("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpocUcty")).toLongLong();
        year_.exec(lat("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"), {rp, c.at(0), c.at(1)});
        year_.exec(lat("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh, MaDat, Dal) VALUES (?, ?, 'Účet', 'A', ?, ?)"),
                   {id, rp, maDat, dal});
        ids_[lat(ucet)] = id;
    }

    // A posting of March: debit account, credit account, amount.
    void zauctuj(const char* maDat, const char* dal, const char* ciastka)
    {
        for (const char* u : {maDat, dal})
            if (!ids_.contains(lat(u)))
                ucet(u);
        year_.exec(CSQLCommand::instance().getInsertIntoUctovDennik(
            {}, lat("1"), lat("1"), lat("15.03.2014"), lat("Doklad"), {}, QString::number(ids_.value(lat(maDat))),
            QString::number(ids_.value(lat(dal))), {}, lat(ciastka), {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
            lat("False")));
    }

    void pravidlo(const char* riadok, const char* kody)
    {
        const qint64 id = year_.value(lat("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbVykaz")).toLongLong();
        year_.exec(lat("INSERT INTO tbVykaz (ID, VykazZnak, Text, RiadokCislo, PridelenieSUAU) VALUES (?, 'SVH', 'Riadok', ?, ?)"),
                   {id, lat(riadok), lat(kody)});
    }

private:
    testsupport::YearDb& year_;
    QMap<QString, qint64> ids_;
};

// The header as the header page leaves it: the whole year and the year before.
Texty hlavicka()
{
    return {{lat("Edit_DanIC"), lat("2020123456")},   {lat("Edit_MesiacOd"), lat("01")},
            {lat("Edit_MesiacDo"), lat("12")},        {lat("Edit_PedObdMesiacOd"), lat("01")},
            {lat("Edit_PedObdMesiacDo"), lat("12")}};
}

// Every box of a row that is no total.
std::vector<QString> boxyVstupnychRiadkov(const QString& stlpec)
{
    std::vector<QString> out;
    for (int r = 1; r <= svh2013::kPoslednyRiadok; ++r)
        if (!svh2013::jeSucet(r) && svh2013::stlpce(r).contains(stlpec))
            out.push_back(svh2013::nazovBoxu(r, stlpec));
    return out;
}

// How many descriptors of this process point at a file.
int otvoreneDeskriptory(const QString& cesta)
{
    const QString ciel = QFileInfo(cesta).canonicalFilePath();
    int n = 0;
    const QDir fd(lat("/proc/self/fd"));
    for (const QFileInfo& f : fd.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (f.symLinkTarget() == ciel)
            ++n;
    return n;
}

QByteArray odtlacok(const QString& cesta)
{
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// This year (2014) with its books; last year's database (2013) made beside
// it at the path the program looks for, once its books are written.
class Svh2013Test : public ::testing::Test {
protected:
    testsupport::YearDb rok;
    Kniha kniha{rok};

    std::unique_ptr<testsupport::YearDb> minuly = std::make_unique<testsupport::YearDb>();
    Kniha knihaMinula{*minuly};
    QString cestaMinuly;

    // Closes last year's database (its journal folded in) and puts the file
    // where this year's fill looks for it.
    void ulozitMinulyRok()
    {
        minuly->conn().close();
        const QString folder = rok.folder().filePath(lat("Database/Ver01/12345678/WivoDB2013"));
        QDir().mkpath(folder);
        cestaMinuly = folder + lat("/WivoDB2013.add");
        ASSERT_TRUE(QFile::copy(minuly->databasePath(), cestaMinuly));
    }

    Texty naplnit(const svh2013::PredRiadkom& predRiadkom = {})
    {
        Texty t = hlavicka();
        svh2013::naplnit(rok.conn(), cestaMinuly, t, predRiadkom);
        return t;
    }

    // The books of the edge cases, no codes unless a test adds them.
    void zakladneKnihy()
    {
        const std::pair<const char*, std::pair<double, double>> ucty[] = {
            {"066/001", {700, 0}}, {"051/001", {100, 0}},  {"311/001", {300, 0}},  {"314/001", {50, 0}},
            {"391/001", {0, 20}},  {"351/001", {40, 0}},   {"316/001", {80, 0}},   {"097/001", {0, 500}},
            {"098/001", {200, 0}}, {"211/001", {1000, 0}}, {"213/001", {30, 0}},   {"251/001", {400, 0}},
            {"259/001", {90, 0}},  {"291/001", {0, 60}},   {"473/001", {0, 1000}}, {"255/001", {200, 0}},
            {"241/001", {0, 150}}, {"249/001", {0, 25}},   {"479/001", {0, 33}},   {"321/001", {0, 500}},
            {"322/001", {0, 10}},  {"326/001", {0, 70}},   {"476/001", {0, 44}},   {"331/001", {0, 120}},
            {"333/001", {0, 5}},   {"491/001", {0, 5000}}, {"411/001", {0, 0}},    {"191/001", {0, 7}},
            {"194/001", {0, 3}},   {"112/001", {90, 0}},   {"381/001", {12, 0}},   {"354/001", {8, 0}},
            {"221/001", {500, 0}}, {"221/002", {0, 200}},  {"261/001", {15, 0}},   {"461/001", {0, 900}},
        };
        for (const auto& [u, poc] : ucty)
            kniha.ucet(u, poc.first, poc.second);
        kniha.zauctuj("211/001", "411/001", "10.00");
    }
};

struct Box {
    const char* nazov;
    const char* text;
};

void overitBoxy(const Texty& t, const std::vector<Box>& boxy)
{
    for (const Box& b : boxy)
        EXPECT_EQ(t.value(lat(b.nazov), lat("<none>")), lat(b.text)) << b.nazov;
}

// ---- rows from the books ---------------------------------------------------------------

TEST_F(Svh2013Test, RowsWithoutCodesTakeTheirDefaultsOnly)
{
    zakladneKnihy();
    const Texty t = naplnit();
    overitBoxy(t, {
        {"Edit_025Brutto", "700.00"},   {"Edit_025Netto2", "700.00"},    // 066 by default
        {"Edit_010Brutto", "100.00"},   {"Edit_010Korekcia", "0.00"},    // 095 through codes only
        {"Edit_037Netto2", "0.00"},     {"Edit_039Brutto", "0.00"},      {"Edit_040Brutto", "0.00"},
        {"Edit_041Brutto", "0.00"},     {"Edit_042Brutto", "0.00"},      {"Edit_039Korekcia", "0.00"},
        {"Edit_047Brutto", "350.00"},   {"Edit_047Korekcia", "0.00"},    // 311 and 314 starred, 391 not
        {"Edit_048Brutto", "80.00"},                                     // 316 two-sided, starred
        {"Edit_020Brutto", "-500.00"},  {"Edit_020Korekcia", "-200.00"}, {"Edit_020Netto2", "-300.00"},
        {"Edit_032Brutto", "90.00"},    {"Edit_032Korekcia", "7.00"},    {"Edit_032Netto2", "83.00"},
        {"Edit_056Brutto", "1040.00"},                                   // D 211 + D 213, posting included
        {"Edit_057Brutto", "515.00"},                                    // O 221 debit part + D 261
        {"Edit_059Brutto", "400.00"},   {"Edit_059Korekcia", "60.00"},   {"Edit_059Netto2", "340.00"},
        {"Edit_060Brutto", "90.00"},    {"Edit_060Korekcia", "0.00"},    // 291 counted once
        {"Edit_062Brutto", "0.00"},     {"Edit_063Brutto", "12.00"},
        {"Edit_043Brutto", "0.00"},     {"Edit_051Brutto", "8.00"},
        {"Edit_069Bezne", "10.00"},                                      // 411 stands beside 491
        {"Edit_097Bezne", "44.00"},     {"Edit_109Bezne", "70.00"},
        {"Edit_102Bezne", "800.00"},                                     // 473 less own bonds 255
        {"Edit_104Bezne", "33.00"},     {"Edit_107Bezne", "510.00"},
        {"Edit_113Bezne", "125.00"},    {"Edit_117Bezne", "175.00"},
        {"Edit_119Bezne", "900.00"},    {"Edit_120Bezne", "200.00"},     // 221 credit part
        {"Edit_DicStr2", "2020123456"}, {"Edit_DicStr8", "2020123456"},
    });
}

TEST_F(Svh2013Test, RowCodesMoveAccountsBetweenRows)
{
    zakladneKnihy();
    kniha.pravidlo("032", "112,191,194");
    kniha.pravidlo("049", "351");
    kniha.pravidlo("043", "354");
    kniha.pravidlo("062", "381");
    kniha.pravidlo("060", "291");
    kniha.pravidlo("102", "473");
    kniha.pravidlo("057", "221002");
    const Texty t = naplnit();
    overitBoxy(t, {
        {"Edit_032Brutto", "90.00"},   // 112 coded, left out of the group term
        {"Edit_032Korekcia", "10.00"}, // C 191, and 194 through the group; 191 not twice
        {"Edit_049Brutto", "40.00"},   {"Edit_050Brutto", "0.00"},
        {"Edit_043Brutto", "8.00"},    {"Edit_062Brutto", "12.00"},
        // 291 coded for row 060 leaves row 059's always-on term: counted once.
        {"Edit_060Korekcia", "60.00"}, {"Edit_059Korekcia", "0.00"},
        {"Edit_102Bezne", "1000.00"},  // 255 no longer listed for the row
        // An analytic code of a two-sided account counts whole and signed.
        {"Edit_057Brutto", "-185.00"},
    });
}

// A row's own codes take the account out of every other row's default: the
// account counts once, in the row whose code names it, and the default row
// keeps the rest. The side of a three-digit code of a two-sided term stays
// its own.
struct KodPripad {
    const char* nazov;
    std::vector<std::pair<const char*, std::pair<double, double>>> ucty; // beside the basic books
    std::vector<std::pair<const char*, const char*>> pravidla;
    std::vector<Box> boxy;
};

void PrintTo(const KodPripad& p, std::ostream* os)
{
    *os << p.nazov;
}

class Svh2013KodyTest : public Svh2013Test, public ::testing::WithParamInterface<KodPripad> {};

TEST_P(Svh2013KodyTest, ACodedAccountLeavesTheOtherRowsDefault)
{
    zakladneKnihy();
    for (const auto& [u, poc] : GetParam().ucty)
        kniha.ucet(u, poc.first, poc.second);
    for (const auto& [riadok, kody] : GetParam().pravidla)
        kniha.pravidlo(riadok, kody);
    overitBoxy(naplnit(), GetParam().boxy);
}

INSTANTIATE_TEST_SUITE_P(
    Pripady, Svh2013KodyTest,
    ::testing::Values(
        // 461/001 credit 900 by row 119's default, 461/002 credit 100 by row 120's code.
        KodPripad{"AnalyticOf461ForRow120",
                  {{"461/002", {0, 100}}},
                  {{"120", "461002"}},
                  {{"Edit_119Bezne", "900.00"}, {"Edit_120Bezne", "100.00"}, {"Edit_118Bezne", "1000.00"}}},
        KodPripad{"Whole461ForRow120",
                  {},
                  {{"120", "461"}},
                  {{"Edit_119Bezne", "0.00"}, {"Edit_120Bezne", "900.00"}}},
        KodPripad{"Account381ForRow062",
                  {},
                  {{"062", "381"}},
                  {{"Edit_062Brutto", "12.00"}, {"Edit_063Brutto", "0.00"}, {"Edit_061Brutto", "12.00"}}},
        // An analytic code counts whole: 221002's credit leaves row 120, the
        // debit 221001 stays in row 057.
        KodPripad{"AnalyticOf221ForRow058",
                  {},
                  {{"058", "221002"}},
                  {{"Edit_058Brutto", "-200.00"}, {"Edit_120Bezne", "0.00"}, {"Edit_057Brutto", "515.00"}}},
        // Row 115 takes the credit side of 341; row 053 keeps its debit side.
        KodPripad{"Account341ForRow115KeepsItsSide",
                  {{"341/001", {50, 0}}, {"341/002", {0, 70}}},
                  {{"115", "341"}},
                  {{"Edit_115Bezne", "70.00"}, {"Edit_053Brutto", "50.00"}}},
        // Row 093 has no term for 461: its code counts nowhere and takes nothing.
        KodPripad{"CodeItsRowDoesNotCount",
                  {},
                  {{"093", "461"}},
                  {{"Edit_093Bezne", "0.00"}, {"Edit_119Bezne", "900.00"}}}),
    [](const ::testing::TestParamInfo<KodPripad>& info) { return std::string(info.param.nazov); });

// Row 020 nets as every row and every total: gross less correction, the
// correction (098) carrying the opposite sign of the gross (097). The totals
// then add up the rows' nets in both columns.
struct OpravnaPolozkaPripad {
    const char* nazov;
    std::pair<double, double> ucet097;
    std::pair<double, double> ucet098;
    std::vector<Box> boxy;
};

void PrintTo(const OpravnaPolozkaPripad& p, std::ostream* os)
{
    *os << p.nazov;
}

class Svh2013OpravnaPolozkaTest : public Svh2013Test, public ::testing::WithParamInterface<OpravnaPolozkaPripad> {};

TEST_P(Svh2013OpravnaPolozkaTest, Row020NetsAsTheTotals)
{
    for (Kniha* k : {&kniha, &knihaMinula}) {
        k->ucet("097/001", GetParam().ucet097.first, GetParam().ucet097.second);
        k->ucet("098/001", GetParam().ucet098.first, GetParam().ucet098.second);
        k->ucet("022/001", 1000, 0); // row 014, 600 net
        k->ucet("082/001", 0, 400);
    }
    ulozitMinulyRok();
    const Texty t = naplnit();
    overitBoxy(t, GetParam().boxy);
    for (const char* stlpec : {"Netto2", "Netto3"}) {
        SCOPED_TRACE(stlpec);
        EXPECT_EQ(t.value(lat("Edit_020") + lat(stlpec)), t.value(lat("Edit_020Netto2")));
        EXPECT_EQ(svh2013::centy(t.value(lat("Edit_011") + lat(stlpec))),
                  svh2013::centy(t.value(lat("Edit_014") + lat(stlpec)))
                      + svh2013::centy(t.value(lat("Edit_020") + lat(stlpec))));
        qint64 riadky = 0;
        for (int r = 1; r <= svh2013::kPoslednyAktivny; ++r)
            if (!svh2013::jeSucet(r))
                riadky += svh2013::centy(t.value(svh2013::nazovBoxu(r, lat(stlpec))));
        EXPECT_EQ(svh2013::centy(t.value(lat("Edit_001") + lat(stlpec))), riadky);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pripady, Svh2013OpravnaPolozkaTest,
    ::testing::Values(
        OpravnaPolozkaPripad{"PositiveLessItsAmortisation", {500, 0}, {0, 200},
                             {{"Edit_020Brutto", "500.00"}, {"Edit_020Korekcia", "200.00"},
                              {"Edit_020Netto2", "300.00"}, {"Edit_011Netto2", "900.00"},
                              {"Edit_001Netto2", "900.00"}}},
        OpravnaPolozkaPripad{"NegativeLessItsReversal", {0, 500}, {200, 0},
                             {{"Edit_020Brutto", "-500.00"}, {"Edit_020Korekcia", "-200.00"},
                              {"Edit_020Netto2", "-300.00"}, {"Edit_011Netto2", "300.00"},
                              {"Edit_001Netto2", "300.00"}}},
        OpravnaPolozkaPripad{"WithoutCorrection", {500, 0}, {0, 0},
                             {{"Edit_020Netto2", "500.00"}, {"Edit_001Netto2", "1100.00"}}}),
    [](const ::testing::TestParamInfo<OpravnaPolozkaPripad>& info) { return std::string(info.param.nazov); });

TEST_F(Svh2013Test, ShareCapitalFallsBackTo491OnlyWhen411ShowsZero)
{
    const struct {
        double dal411;
        double dal491;
        const char* bezne;
    } pripady[] = {{0, 5000, "5000.00"}, {10, 5000, "10.00"}, {0.004, 5000, "5000.00"}, {0, 0, "0.00"}};
    for (const auto& p : pripady) {
        testsupport::YearDb y;
        Kniha k(y);
        k.ucet("411/001", 0, p.dal411);
        k.ucet("491/001", 0, p.dal491);
        Texty t = hlavicka();
        svh2013::naplnit(y.conn(), {}, t);
        EXPECT_EQ(t.value(lat("Edit_069Bezne")), lat(p.bezne)) << p.dal411 << " / " << p.dal491;
    }
}

TEST_F(Svh2013Test, PeriodMonthsNarrowOnlyTheDebitAndCreditTerms)
{
    kniha.ucet("211/001", 100, 0);
    kniha.ucet("311/001", 0, 0);
    kniha.zauctuj("211/001", "411/001", "10.00");  // March
    kniha.zauctuj("311/001", "602/001", "20.00");  // March
    Texty t = hlavicka();
    t[lat("Edit_MesiacOd")] = lat("04");
    svh2013::naplnit(rok.conn(), {}, t);
    EXPECT_EQ(t.value(lat("Edit_056Brutto")), lat("100.00"));
    EXPECT_EQ(t.value(lat("Edit_047Brutto")), lat("20.00"));

    t = hlavicka();
    t[lat("Edit_MesiacDo")] = lat("13");
    const QString m = chyba([&] { svh2013::naplnit(rok.conn(), {}, t); });
    EXPECT_TRUE(m.contains(lat(">>TFSuvaha.getSumFromDB"))) << m.toStdString();
    EXPECT_TRUE(m.endsWith(lat(" >>TFSuvaha.fillTabSheet2"))) << m.toStdString();
    EXPECT_FALSE(t.contains(lat("Edit_004Brutto")));
}

// ---- last year's column ------------------------------------------------------------------

TEST_F(Svh2013Test, LastYearsColumnComesFromItsOwnDatabaseAndRules)
{
    zakladneKnihy();
    knihaMinula.ucet("351/001", 77, 0);
    knihaMinula.pravidlo("049", "351");
    knihaMinula.ucet("261/001", 5, 0);
    knihaMinula.zauctuj("261/001", "221/001", "20.00");
    knihaMinula.ucet("476/001", 0, 4);
    knihaMinula.zauctuj("311/001", "476/001", "6.00");
    // Both rows by codes of their own: a code takes 476 out of row 097's default.
    knihaMinula.pravidlo("109", "476");
    knihaMinula.pravidlo("097", "476");
    ulozitMinulyRok();
    const QByteArray pred = odtlacok(cestaMinuly);
    {
        // The descriptor count sees an open connection.
        db::Connection c(cestaMinuly, db::OpenMode::ReadOnly);
        ASSERT_GT(otvoreneDeskriptory(cestaMinuly), 0);
    }

    const Texty t = naplnit();
    overitBoxy(t, {
        {"Edit_049Netto3", "77.00"}, {"Edit_049Netto2", "0.00"}, // last year's code, this year's none
        {"Edit_057Netto3", "25.00"}, // 261 at the end of last year, not its opening 5
        {"Edit_097Predch", "10.00"}, {"Edit_109Predch", "10.00"}, // 476 at the end of the year, not 4
        {"Edit_047Netto3", "6.00"},  {"Edit_047Netto2", "350.00"},
    });
    for (const char* stlpec : {"Netto3", "Predch"})
        for (const QString& box : boxyVstupnychRiadkov(lat(stlpec)))
            EXPECT_TRUE(t.contains(box)) << box.toStdString();
    EXPECT_EQ(odtlacok(cestaMinuly), pred);
    EXPECT_EQ(otvoreneDeskriptory(cestaMinuly), 0);
}

TEST_F(Svh2013Test, WithoutLastYearsDatabaseNoPreviousBoxIsWritten)
{
    zakladneKnihy();
    Texty t = hlavicka();
    t[lat("Edit_047Netto3")] = lat("12.34"); // restored from the saved values
    svh2013::naplnit(rok.conn(), rok.folder().filePath(lat("Database/Ver01/12345678/WivoDB2013/WivoDB2013.add")), t);
    EXPECT_EQ(t.value(lat("Edit_047Netto3")), lat("12.34"));
    for (const char* stlpec : {"Netto3", "Predch"})
        for (const QString& box : boxyVstupnychRiadkov(lat(stlpec)))
            if (box != lat("Edit_047Netto3"))
                EXPECT_FALSE(t.contains(box)) << box.toStdString();
    EXPECT_EQ(t.value(lat("Edit_046Netto3")), lat("12.34")); // the totals add what the boxes hold
}

TEST_F(Svh2013Test, FailureInARowKeepsEarlierRowsAndSkipsTheTotals)
{
    zakladneKnihy();
    ulozitMinulyRok();
    Texty t = hlavicka();
    t[lat("Edit_066Bezne")] = lat("1.00");
    t[lat("Edit_001Brutto")] = lat("2.00");
    const QString m = chyba([&] {
        svh2013::naplnit(rok.conn(), cestaMinuly, t, [](int riadok) {
            if (riadok == 120)
                throw platform::PlainException(lat("Dotaz zlyhal"));
        });
    });
    EXPECT_TRUE(m.startsWith(lat("Dotaz zlyhal"))) << m.toStdString();
    EXPECT_TRUE(m.endsWith(lat(" >>TFSuvaha.fillTabSheet8"))) << m.toStdString();
    for (int r = 98; r <= 119; ++r)
        if (!svh2013::jeSucet(r))
            EXPECT_TRUE(t.contains(svh2013::nazovBoxu(r, lat("Predch")))) << r;
    EXPECT_FALSE(t.contains(lat("Edit_120Bezne")));
    EXPECT_FALSE(t.contains(lat("Edit_125Bezne")));
    EXPECT_EQ(t.value(lat("Edit_066Bezne")), lat("1.00"));
    EXPECT_EQ(t.value(lat("Edit_001Brutto")), lat("2.00"));
    EXPECT_FALSE(t.contains(lat("Edit_088Bezne")));
    EXPECT_EQ(otvoreneDeskriptory(cestaMinuly), 0);
}

TEST_F(Svh2013Test, AFileThatIsNoDatabaseFailsTheFirstPage)
{
    const QString folder = rok.folder().filePath(lat("Database/Ver01/12345678/WivoDB2013"));
    QDir().mkpath(folder);
    const QString cesta = folder + lat("/WivoDB2013.add");
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("toto nie je databaza");
    f.close();
    Texty t = hlavicka();
    const QString m = chyba([&] { svh2013::naplnit(rok.conn(), cesta, t); });
    EXPECT_TRUE(m.endsWith(lat(" >>TFSuvaha.fillTabSheet2"))) << m.toStdString();
    EXPECT_FALSE(t.contains(lat("Edit_004Brutto")));
    EXPECT_EQ(odtlacok(cesta), QCryptographicHash::hash("toto nie je databaza", QCryptographicHash::Sha256));
}

TEST_F(Svh2013Test, AfterTheFillRow066EqualsRow001InBothColumns)
{
    zakladneKnihy();
    knihaMinula.ucet("311/001", 123.45, 0);
    knihaMinula.ucet("461/001", 0, 99.99);
    ulozitMinulyRok();
    const Texty t = naplnit();
    EXPECT_EQ(t.value(lat("Edit_066Bezne")), t.value(lat("Edit_001Netto2")));
    EXPECT_EQ(t.value(lat("Edit_066Predch")), t.value(lat("Edit_001Netto3")));
    EXPECT_NE(t.value(lat("Edit_001Netto2")), lat("0.00"));
    EXPECT_EQ(t.value(lat("Edit_001Netto3")), lat("123.45"));
}

} // namespace

// ---- the account sums of this layout ------------------------------------------------------

namespace {

TEST_F(Svh2013Test, ThisYearsRulesCanSumLastYearsBalances)
{
    kniha.pravidlo("049", "351");
    knihaMinula.ucet("351/001", 77, 0);
    ulozitMinulyRok();
    db::Connection minulyRok(cestaMinuly, db::OpenMode::ReadOnly);
    svh::Sumy tentoRok(rok.conn(), minulyRok, lat("12"), svh2013::rozlozenie2013());
    EXPECT_DOUBLE_EQ(tentoRok.getSumBySU({}, lat("049"), lat("351"), true, true), 77.0);
    svh::Sumy vlastne(minulyRok, minulyRok, lat("12"), svh2013::rozlozenie2013());
    EXPECT_DOUBLE_EQ(vlastne.getSumBySU({}, lat("049"), lat("351"), true, true), 0.0);
}

TEST_F(Svh2013Test, TwoSidedTermsAreSignedAndSplitByAnalyticAccount)
{
    kniha.ucet("221/001", 500, 0);
    kniha.ucet("221/002", 0, 200);
    kniha.ucet("221/003", 100, 0);
    kniha.zauctuj("311/001", "221/003", "300.00"); // ends the year as a credit of 200
    kniha.pravidlo("104", "221");
    kniha.pravidlo("058", "221002");
    svh::Sumy s(rok.conn(), rok.conn(), lat("12"), svh2013::rozlozenie2013());
    const struct {
        const char* riadok;
        QChar strana;
        bool maDatMinusDal;
        bool konecnyStav;
        double ocakavane;
    } pripady[] = {
        {"057", QLatin1Char('A'), true, true, 500},    // default, debit analytic accounts
        {"120", QLatin1Char('P'), false, true, 200},   // default, credit analytic accounts but 221002, row 058's
        {"104", QLatin1Char('P'), false, true, 400},   // a three-digit code the same way
        {"104", QLatin1Char('P'), false, false, 200 - 100}, // opening balances of the year-end credits
        {"058", QLatin1Char('A'), true, true, -200},   // an analytic code whole, signed
        {"105", QLatin1Char('P'), false, true, 0},     // neither code nor default
    };
    for (const auto& p : pripady)
        EXPECT_DOUBLE_EQ(s.getSumBySUObojstranny({}, lat(p.riadok), lat("221"), p.strana, p.maDatMinusDal,
                                                 p.konecnyStav),
                         p.ocakavane)
            << p.riadok << " " << p.konecnyStav;
}

} // namespace

// ---- every balance once ------------------------------------------------------------

namespace {

// The leaf rows whose current boxes are not all zero.
QStringList riadkySHodnotou(const Texty& t)
{
    QStringList out;
    for (int r = 1; r <= svh2013::kPoslednyRiadok; ++r) {
        if (svh2013::jeSucet(r))
            continue;
        const QStringList stlpce = svh2013::jeAktivum(r) ? QStringList{lat("Brutto"), lat("Korekcia")} : QStringList{lat("Bezne")};
        for (const QString& s : stlpce)
            if (svh2013::hodnota(t.value(svh2013::nazovBoxu(r, s))) != 0) {
                out << QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0'));
                break;
            }
    }
    return out;
}

// Row 087 less the books' result in cents, and what the named balances
// explain of it.
std::pair<qint64, qint64> rozdielVysledku(const svh::StlpecPokrytia& s, const Texty& t)
{
    qint64 vysvetlene = 0;
    for (const svh::Nezapocitany& n : s.ucty)
        vysvetlene += qRound64(n.zostatok * 100) * (n.riadky.isEmpty() ? -1 : qint64(n.riadky.size()) - 1);
    return {svh2013::centy(t.value(s.boxVysledku)) - qRound64(s.vysledokUctov * 100), vysvetlene};
}

} // namespace

// Each balance sheet account of the framework chart alone with a balance
// (against a revenue or expense), on either side: it lands in exactly one
// leaf row and row 087 is the books' result, or it is named with its
// balance and row 087 differs by it.
TEST(Svh2013PokrytieTest, EveryAccountOfTheFrameworkChartInOneRowOrNamed)
{
    QStringList nazvane;
    QStringList opacne;
    QStringList jednostranne;
    for (const templateseed::UctovaSkupina& u : templateseed::ciselnikUOPod()) {
        const QString syn = lat(u.SU);
        if (syn.size() != 3 || syn.at(0) > QLatin1Char('4') || syn == lat("431"))
            continue;
        for (const bool debet : {true, false}) {
            testsupport::YearDb rok;
            Kniha k(rok);
            k.ucet((syn + lat("/000")).toLatin1().constData(), debet ? 100 : 0, debet ? 0 : 100);
            k.ucet(debet ? "604/000" : "504/000", debet ? 0 : 100, debet ? 100 : 0);
            Texty t = hlavicka();
            svh::Pokrytie p;
            svh2013::naplnit(rok.conn(), QString(), t, {}, &p);
            ASSERT_EQ(p.stlpce.size(), 1);
            const std::string pripad = (syn + (debet ? lat(" debit") : lat(" credit"))).toStdString();
            const auto [rozdiel, vysvetlene] = rozdielVysledku(p.stlpce[0], t);
            EXPECT_EQ(rozdiel, vysvetlene) << pripad;
            const QList<svh::Nezapocitany>& n = p.stlpce[0].ucty;
            if (n.isEmpty()) {
                EXPECT_EQ(riadkySHodnotou(t).size(), 1) << pripad << ": " << riadkySHodnotou(t).join(',').toStdString();
                EXPECT_EQ(rozdiel, 0) << pripad;
            } else if (n.size() == 1 && n[0].naOpacnejStrane()) {
                // With rows of its own side offered, or none: the layout has
                // rows for the account's other side only.
                (n[0].mozneRiadky.isEmpty() ? jednostranne : opacne) << syn + (debet ? lat(" MD") : lat(" D"));
                EXPECT_EQ(n[0].inaStrana, n[0].mozneRiadky.isEmpty()) << pripad;
                EXPECT_EQ(n[0].riadky, riadkySHodnotou(t)) << pripad;
                EXPECT_EQ(rozdiel, 0) << pripad;
            } else {
                nazvane << syn + (debet ? lat(" MD") : lat(" D"));
                ASSERT_EQ(n.size(), 1) << pripad;
                EXPECT_EQ(n[0].ucet, syn + lat("/000")) << pripad;
                EXPECT_TRUE(n[0].riadky.isEmpty()) << pripad;
                EXPECT_TRUE(riadkySHodnotou(t).isEmpty()) << pripad;
            }
        }
    }
    // The balances that need codes, each side: in no default table, or
    // taken only through codes (067 by rows 026 and 027, 351 by 049 and 050);
    // and 395, which no row can take.
    QStringList ocakavane;
    for (const char* syn : {"067", "091", "092", "095", "096", "111", "131", "351", "391", "395"})
        ocakavane << lat(syn) + lat(" MD") << lat(syn) + lat(" D");
    EXPECT_EQ(nazvane, ocakavane);
    // Split by side, taken whole by the row of the other side: 331 and 333
    // always by row 113, 335 by default by row 054.
    EXPECT_EQ(opacne, (QStringList{lat("331 MD"), lat("333 MD"), lat("335 D")}));
    // Rows of one side only, the balance on the other: named in the row that
    // nets it, as a customer's advance on 311 or an overpaid supplier on 321;
    // not where the row's caption shows the account either way ("+/- 261",
    // "/-/252").
    EXPECT_EQ(jednostranne.size(), 117);
    for (const char* u : {"311 D", "321 MD", "324 MD", "325 MD", "378 D", "379 MD", "461 MD", "012 D", "211 D"})
        EXPECT_TRUE(jednostranne.contains(lat(u))) << u;
    for (const char* u : {"097 D", "098 MD", "261 D", "252 MD", "353 MD", "255 MD", "414 MD", "415 MD", "416 MD",
                          "419 MD", "429 MD", "491 MD"})
        EXPECT_FALSE(jednostranne.contains(lat(u))) << u;
}

// The cases of the books with and without codes in this layout.
struct Pokrytie2013Case {
    const char* nazov;
    std::vector<std::pair<const char*, std::pair<double, double>>> navyse;
    std::vector<std::pair<const char*, const char*>> pravidla;
    std::vector<Box> boxy;
    QStringList nazvane;
    QStringList kodyMimo = {};
};

TEST(Svh2013PokrytieTest, OrdinaryBooksCountEachBalanceOnceOrNameIt)
{
    const std::pair<const char*, std::pair<double, double>> kniha[] = {
        {"022/000", {1000, 0}}, {"082/000", {0, 300}}, {"211/000", {50, 0}},   {"221/001", {800, 0}},
        {"221/002", {0, 150}},  {"251/000", {400, 0}}, {"291/000", {0, 40}},   {"311/000", {600, 0}},
        {"391/000", {0, 60}},   {"321/000", {0, 500}}, {"343/001", {70, 0}},   {"343/002", {0, 30}},
        {"395/001", {25, 0}},   {"395/002", {0, 25}},  {"411/000", {0, 1000}}, {"431/000", {0, 100}},
        {"461/100", {0, 700}},  {"461/200", {0, 300}}, {"069/000", {35, 0}},   {"501/000", {225, 0}},
    };
    const Pokrytie2013Case cases[] = {
        {"no codes: 391 named", {}, {},
         {{"Edit_119Bezne", "1000.00"}, {"Edit_120Bezne", "150.00"}, {"Edit_059Korekcia", "40.00"},
          {"Edit_026Brutto", "35.00"}, {"Edit_107Bezne", "500.00"}},
         {lat("391/000 ")}},
        {"120 coded for 461/200: the overdraft named", {}, {{"120", "461200"}},
         {{"Edit_119Bezne", "700.00"}, {"Edit_120Bezne", "300.00"}}, {lat("221/002 "), lat("391/000 ")}},
        {"120 coded 221 and 461/200", {}, {{"120", "221,461200"}},
         {{"Edit_119Bezne", "700.00"}, {"Edit_120Bezne", "450.00"}}, {lat("391/000 ")}},
        {"060 coded 291 leaves 059", {}, {{"060", "291"}},
         {{"Edit_060Korekcia", "40.00"}, {"Edit_059Korekcia", "0.00"}}, {lat("391/000 ")}},
        {"095 coded 321 leaves 107", {}, {{"095", "321"}},
         {{"Edit_095Bezne", "500.00"}, {"Edit_107Bezne", "0.00"}}, {lat("391/000 ")}},
        {"027 coded 069 leaves 026", {}, {{"027", "069"}},
         {{"Edit_027Brutto", "35.00"}, {"Edit_026Brutto", "0.00"}}, {lat("391/000 ")}},
        {"093 coded 461: the code named", {}, {{"093", "461"}},
         {{"Edit_093Bezne", "0.00"}, {"Edit_119Bezne", "1000.00"}}, {lat("391/000 ")}, {lat("093:461")}},
        {"316 and 373 on both sides", {{"316/001", {5, 0}}, {"316/002", {0, 6}}, {"373/001", {3, 0}}, {"373/002", {0, 4}}, {"501/001", {2, 0}}},
         {{"047", "311,391"}},
         {{"Edit_048Brutto", "5.00"}, {"Edit_096Bezne", "6.00"}, {"Edit_108Bezne", "0.00"}, {"Edit_054Brutto", "3.00"},
          {"Edit_116Bezne", "4.00"}, {"Edit_104Bezne", "0.00"}},
         {}},
    };
    for (const Pokrytie2013Case& c : cases) {
        testsupport::YearDb rok;
        Kniha k(rok);
        for (const auto& [u, poc] : kniha)
            k.ucet(u, poc.first, poc.second);
        for (const auto& [u, poc] : c.navyse)
            k.ucet(u, poc.first, poc.second);
        for (const auto& [riadok, kody] : c.pravidla)
            k.pravidlo(riadok, kody);
        Texty t = hlavicka();
        svh::Pokrytie p;
        svh2013::naplnit(rok.conn(), QString(), t, {}, &p);
        ASSERT_EQ(p.stlpce.size(), 1) << c.nazov;
        for (const Box& b : c.boxy)
            EXPECT_EQ(t.value(lat(b.nazov)), lat(b.text)) << c.nazov << ": " << b.nazov;
        QStringList nazvane;
        for (const svh::Nezapocitany& n : p.stlpce[0].ucty)
            nazvane << n.ucet + QLatin1Char(' ') + n.riadky.join(QLatin1Char(','));
        EXPECT_EQ(nazvane, c.nazvane) << c.nazov;
        QStringList kody;
        for (const svh::KodMimoRiadku& m : p.kody)
            kody << m.riadok + QLatin1Char(':') + m.kod;
        EXPECT_EQ(kody, c.kodyMimo) << c.nazov;
        const auto [rozdiel, vysvetlene] = rozdielVysledku(p.stlpce[0], t);
        EXPECT_EQ(rozdiel, vysvetlene) << c.nazov;
        if (p.stlpce[0].ucty.isEmpty())
            EXPECT_EQ(rozdiel, 0) << c.nazov;
        // The protocol names what is named and, with nothing named, stays empty.
        const QString text = svh::textPokrytia(p, t);
        EXPECT_EQ(text.isEmpty(), c.nazvane.isEmpty() && c.kodyMimo.isEmpty()) << c.nazov;
        for (const QString& n : c.nazvane)
            EXPECT_TRUE(text.contains(n.section(QLatin1Char(' '), 0, 0))) << c.nazov;
    }
}

namespace {

// The fill of one year's books with codes, and its check.
Texty naplnitSKodmi(const std::vector<std::pair<const char*, std::pair<double, double>>>& ucty,
                    const std::vector<std::pair<const char*, const char*>>& pravidla, svh::Pokrytie& p)
{
    testsupport::YearDb rok;
    Kniha k(rok);
    for (const auto& [u, poc] : ucty)
        k.ucet(u, poc.first, poc.second);
    for (const auto& [riadok, kody] : pravidla)
        k.pravidlo(riadok, kody);
    Texty t = hlavicka();
    svh2013::naplnit(rok.conn(), QString(), t, {}, &p);
    return t;
}

} // namespace

// Codes leaving out a bank account and an overdraft: both are named with
// the rows that could take them, though they net to zero.
TEST(Svh2013PokrytieTest, BalancesLeftOutAreNamedWhateverTheyNetTo)
{
    svh::Pokrytie p;
    const Texty t = naplnitSKodmi({{"221/001", {1000, 0}},
                                   {"221/002", {0, 500}},
                                   {"221/003", {500, 0}},
                                   {"461/200", {0, 300}},
                                   {"411/000", {0, 700}},
                                   {"395/001", {25, 0}},
                                   {"395/002", {0, 25}}},
                                  {{"057", "221001"}, {"120", "461200"}}, p);
    EXPECT_EQ(t.value(lat("Edit_057Brutto")), lat("1000.00"));
    EXPECT_EQ(t.value(lat("Edit_120Bezne")), lat("300.00"));
    ASSERT_EQ(p.stlpce.size(), 1);
    QStringList nazvane;
    for (const svh::Nezapocitany& n : p.stlpce[0].ucty)
        nazvane << QStringLiteral("%1 %2 %3").arg(n.ucet).arg(n.zostatok).arg(n.mozneRiadky.join(QLatin1Char(',')));
    EXPECT_EQ(nazvane, (QStringList{lat("221/002 -500 120"), lat("221/003 500 057,058")}));
    const auto [rozdiel, vysvetlene] = rozdielVysledku(p.stlpce[0], t);
    EXPECT_EQ(rozdiel, 0);
    EXPECT_EQ(vysvetlene, 0);
    EXPECT_EQ(svh::nadpisPokrytia(p, t), QString::fromUtf8("Súvaha nezapočítava niektoré zostatky účtov."));
}

// A customer's advance (311 credit) and an overpaid supplier (321 debit):
// netted where the layout puts them and named with that row.
TEST(Svh2013PokrytieTest, ABalanceOnTheSideNoRowTakesIsNamedWithTheRowThatNetsIt)
{
    svh::Pokrytie p;
    const Texty t = naplnitSKodmi({{"221/000", {2000, 0}}, {"311/001", {1000, 0}}, {"311/002", {0, 50}},
                                   {"321/001", {0, 500}}, {"321/002", {20, 0}}, {"411/000", {0, 2470}}},
                                  {}, p);
    EXPECT_EQ(t.value(lat("Edit_047Brutto")), lat("950.00"));
    EXPECT_EQ(t.value(lat("Edit_107Bezne")), lat("480.00"));
    EXPECT_EQ(t.value(lat("Edit_066Bezne")), lat("2950.00"));
    ASSERT_EQ(p.stlpce.size(), 1);
    QStringList nazvane;
    for (const svh::Nezapocitany& n : p.stlpce[0].ucty)
        nazvane << QStringLiteral("%1 %2 %3").arg(n.ucet, n.opacnaStrana.riadok, n.mozneRiadky.join(QLatin1Char(',')));
    EXPECT_EQ(nazvane, (QStringList{lat("311/002 047 "), lat("321/002 107 ")}));
    const QString text = svh::textPokrytia(p, t);
    EXPECT_TRUE(text.contains(QString::fromUtf8("): bežné obdobie, zostatok Dal 50.00; riadok 047 ho "
                                                "odpočíta od zostatkov MD; zostatok Dal nemôže započítať žiadny riadok "
                                                "súvahy; pred zostavením súvahy preúčtujte prijatý preddavok "
                                                "odberateľa na účet 324 (prijaté preddavky), preplatok odberateľa na "
                                                "účet 379 (iné záväzky) zápisom MáDať 311 s faktúrou, Dal 379\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("): bežné obdobie, zostatok MD 20.00; riadok 107 ho "
                                                "odpočíta od zostatkov Dal; zostatok MD nemôže započítať žiadny riadok "
                                                "súvahy; pred zostavením súvahy preúčtujte preddavok poskytnutý "
                                                "dodávateľovi na účet 314 (poskytnuté preddavky), preplatok "
                                                "dodávateľovi na pohľadávku na účte 378 (iné pohľadávky) zápisom "
                                                "MáDať 378, Dal 321 s faktúrou")))
        << text.toStdString();
    EXPECT_EQ(svh::nadpisPokrytia(p, t), QString::fromUtf8("Súvaha započítava niektoré zostatky účtov na opačnej strane."));
}

// A code naming an account its row counts always (D and C terms, 411 and
// 491 of row 069) is accepted, counts nothing more and is listed nowhere;
// the advances on long-term financial assets count in row 029 by either
// number.
TEST(Svh2013PokrytieTest, ACodeOfAnAccountItsRowAlwaysCountsChangesNothing)
{
    const std::vector<std::pair<const char*, std::pair<double, double>>> kniha{
        {"053/000", {5, 0}},   {"055/000", {10, 0}},  {"211/000", {50, 0}},  {"221/001", {800, 0}},
        {"221/002", {0, 150}}, {"231/000", {0, 100}}, {"251/000", {400, 0}}, {"261/000", {20, 0}},
        {"291/000", {0, 40}},  {"411/000", {0, 1000}}, {"461/200", {0, 300}}, {"501/000", {305, 0}},
    };
    struct Case {
        const char* riadok;
        const char* kody;
        const char* bezPevnych; // the same codes without those; null: no codes
    };
    const Case cases[] = {
        {"059", "251,291", nullptr}, {"120", "221,231,461200", "221,461200"}, {"120", "231", nullptr},
        {"056", "211", nullptr},     {"057", "261", nullptr},                 {"069", "411,491", nullptr},
        {"029", "053,055", nullptr},
    };
    const svh::Rozlozenie r = svh2013::rozlozenie2013();
    for (const Case& c : cases) {
        const std::string pripad = std::string(c.riadok) + " " + c.kody;
        EXPECT_TRUE(svh::kodyMimoClenov(r, lat(c.riadok), lat(c.kody).split(QLatin1Char(','))).isEmpty()) << pripad;
        svh::Pokrytie p;
        const Texty t = naplnitSKodmi(kniha, {{c.riadok, c.kody}}, p);
        svh::Pokrytie bez;
        const Texty tBez = c.bezPevnych ? naplnitSKodmi(kniha, {{c.riadok, c.bezPevnych}}, bez) : naplnitSKodmi(kniha, {}, bez);
        EXPECT_TRUE(t == tBez) << pripad;
        EXPECT_TRUE(p.kody.isEmpty()) << pripad;
        ASSERT_EQ(p.stlpce.size(), 1);
        EXPECT_TRUE(p.stlpce[0].ucty.isEmpty()) << pripad;
        EXPECT_EQ(t.value(lat("Edit_029Brutto")), lat("15.00")) << pripad;
        EXPECT_EQ(t.value(lat("Edit_120Bezne")), c.bezPevnych ? lat("550.00") : lat("250.00")) << pripad;
    }
}

namespace {

// The balances a fill leaves out: "account balance rows | codes".
QStringList vynechane(const svh::StlpecPokrytia& s)
{
    QStringList out;
    for (const svh::Nezapocitany& n : s.ucty) {
        if (!n.riadky.isEmpty())
            continue;
        QStringList kody;
        for (const svh::KodyRiadku& k : n.kody)
            kody << k.riadok + QLatin1Char(':') + k.kody.join(QLatin1Char(','))
                    + (k.strana.isNull() ? QString() : QStringLiteral(" len ") + k.strana);
        out << QStringLiteral("%1 %2 %3 | %4")
                   .arg(n.ucet)
                   .arg(n.zostatok)
                   .arg(n.mozneRiadky.join(QLatin1Char(',')), kody.join(QStringLiteral("; ")));
    }
    return out;
}

} // namespace

// The rows offered for a balance show it as a positive amount of their
// column, signed two-sided terms too.
TEST(Svh2013PokrytieTest, TheRowsOfferedForABalanceAreThoseOfItsSide)
{
    const struct {
        const char* ucet;
        double zostatok;
        QStringList riadky;
    } cases[] = {
        {"221", -1, {lat("120")}},
        {"221", 1, {lat("057"), lat("058")}},
        {"316", -1, {lat("096"), lat("108")}},
        {"316", 1, {lat("039"), lat("040"), lat("047"), lat("048")}},
        {"311", -1, {}},
        {"411", -1, {lat("069")}},
        {"491", -1, {}},
    };
    const svh::Rozlozenie r = svh2013::rozlozenie2013();
    for (const auto& c : cases)
        EXPECT_EQ(svh::riadkyUctu(r, lat(c.ucet), c.zostatok), c.riadky) << c.ucet << " " << c.zostatok;
}

// Codes that leave out a bank account, an overdraft and 316 on each side:
// each is offered only the rows that show it on its own side (signed
// two-sided terms too), with the code that took it out of its default row,
// and following any offered row with the account's code puts it there on
// its side, the totals with it.
TEST(Svh2013PokrytieTest, FollowingAnOfferedRowPutsTheBalanceOnItsSide)
{
    const std::vector<std::pair<const char*, std::pair<double, double>>> kniha{
        {"221/001", {1000, 0}}, {"221/002", {0, 500}}, {"221/003", {500, 0}}, {"316/001", {80, 0}},
        {"316/002", {0, 60}},   {"316/003", {20, 0}},  {"316/004", {0, 40}},  {"461/200", {0, 300}},
        {"411/000", {0, 700}},
    };
    const std::vector<std::pair<const char*, const char*>> pravidla{
        {"057", "221001"}, {"120", "461200"}, {"048", "316001"}, {"096", "316002"}};
    svh::Pokrytie p;
    const Texty t = naplnitSKodmi(kniha, pravidla, p);
    ASSERT_EQ(p.stlpce.size(), 1);
    EXPECT_EQ(vynechane(p.stlpce[0]), (QStringList{lat("221/002 -500 120 | 120:461200"),
                                                   lat("221/003 500 057,058 | 057:221001"),
                                                   lat("316/003 20 039,040,047,048 | 048:316001"),
                                                   lat("316/004 -40 096,108 | 096:316002")}));
    // Assets 221/001 and 316/001; liabilities 120 and 096 (and 411).
    EXPECT_EQ(t.value(lat("Edit_001Netto2")), lat("1080.00"));
    EXPECT_EQ(t.value(lat("Edit_088Bezne")), lat("360.00"));

    for (const svh::Nezapocitany& n : p.stlpce[0].ucty)
        for (const QString& riadok : n.mozneRiadky) {
            const std::string pripad = (n.ucet + lat(" in ") + riadok).toStdString();
            std::vector<std::pair<const char*, const char*>> nove;
            QByteArray kody = QString(n.ucet).remove(QLatin1Char('/')).toLatin1();
            const QByteArray r = riadok.toLatin1();
            for (const auto& x : pravidla) {
                if (lat(x.first) == riadok)
                    kody = QByteArray(x.second) + ',' + kody;
                else
                    nove.push_back(x);
            }
            nove.emplace_back(r.constData(), kody.constData());
            svh::Pokrytie po;
            const Texty tPo = naplnitSKodmi(kniha, nove, po);
            ASSERT_EQ(po.stlpce.size(), 1);
            EXPECT_EQ(po.stlpce[0].ucty.size(), p.stlpce[0].ucty.size() - 1) << pripad;
            for (const svh::Nezapocitany& x : po.stlpce[0].ucty)
                EXPECT_NE(x.ucet, n.ucet) << pripad;
            const bool aktivum = svh2013::jeAktivum(riadok.toInt());
            const QString box = svh2013::nazovBoxu(riadok.toInt(), aktivum ? lat("Brutto") : lat("Bezne"));
            EXPECT_EQ(svh2013::centy(tPo.value(box)) - svh2013::centy(t.value(box)), qRound64(std::abs(n.zostatok) * 100))
                << pripad;
            EXPECT_EQ(aktivum, n.zostatok > 0) << pripad;
            EXPECT_EQ(tPo.value(lat("Edit_001Netto2")), svh2013::format00(1080 + std::max(n.zostatok, 0.0))) << pripad;
            EXPECT_EQ(tPo.value(lat("Edit_088Bezne")), svh2013::format00(360 + std::max(-n.zostatok, 0.0))) << pripad;
            const auto [rozdiel, vysvetlene] = rozdielVysledku(po.stlpce[0], tPo);
            EXPECT_EQ(rozdiel, vysvetlene) << pripad;
        }
}

// A three-digit code of a two-sided row takes that side alone: given to an
// asset row, 221 leaves the overdraft out and is named beside it.
TEST(Svh2013PokrytieTest, ACodeThatTakesNothingOfABalanceIsNamedBesideIt)
{
    svh::Pokrytie p;
    const Texty t = naplnitSKodmi({{"221/001", {1000, 0}}, {"221/002", {0, 500}}, {"411/000", {0, 500}}},
                                  {{"057", "221"}, {"120", "461200"}}, p);
    ASSERT_EQ(p.stlpce.size(), 1);
    EXPECT_EQ(vynechane(p.stlpce[0]), QStringList{lat("221/002 -500 120 | 057:221 len A; 120:461200")});
    EXPECT_TRUE(svh::textPokrytia(p, t).contains(
        QString::fromUtf8("kód 221 riadku 057 započíta len zostatky MD; riadok 120 má kód 461200; môže ho "
                          "započítať riadok 120")));
}

// The smallest books of a bank account and an overdraft, and 316 on both
// sides: a synthetic code given to a row offered for a debit balance takes
// the credit ones too; each is named with that row and code and the row of
// its own side, and following the advice keeps the totals.
TEST(Svh2013PokrytieTest, ASyntheticCodeOnAnOfferedRowNamesTheBalancesItNetsOrKeepsTheTotals)
{
    const std::vector<std::pair<const char*, std::pair<double, double>>> kniha{
        {"221/001", {1000, 0}}, {"221/002", {0, 300}}, {"316/001", {400, 0}}, {"316/002", {0, 250}},
        {"411/000", {0, 850}}};
    struct Case {
        const char* nazov;
        std::vector<std::pair<const char*, const char*>> pravidla;
        const char* aktiva;
        QStringList nazvane; // "account row:code side | rows of its side"
    };
    const Case cases[] = {
        {"no codes", {}, "1400.00", {}},
        {"058 given 221", {{"058", "221"}}, "1100.00", {lat("221/002 058:221 A | 120")}},
        {"039 given 316", {{"039", "316"}}, "1150.00", {lat("316/002 039:316 A | 096,108")}},
        {"058 given the debit analytic account", {{"058", "221001"}}, "1400.00", {}},
        {"039 given the debit analytic account", {{"039", "316001"}}, "1400.00", {}},
    };
    for (const Case& c : cases) {
        svh::Pokrytie p;
        const Texty t = naplnitSKodmi(kniha, c.pravidla, p);
        ASSERT_EQ(p.stlpce.size(), 1) << c.nazov;
        EXPECT_EQ(t.value(lat("Edit_001Netto2")), lat(c.aktiva)) << c.nazov;
        EXPECT_EQ(t.value(lat("Edit_066Bezne")), lat(c.aktiva)) << c.nazov;
        QStringList nazvane;
        for (const svh::Nezapocitany& n : p.stlpce[0].ucty)
            nazvane << (n.naOpacnejStrane()
                            ? QStringLiteral("%1 %2:%3 %4 | %5")
                                  .arg(n.ucet, n.opacnaStrana.riadok, n.opacnaStrana.kody.join(QLatin1Char(',')),
                                       QString(n.opacnaStrana.strana), n.mozneRiadky.join(QLatin1Char(',')))
                            : n.ucet + QLatin1Char(' ') + n.riadky.join(QLatin1Char(',')));
        EXPECT_EQ(nazvane, c.nazvane) << c.nazov;
        const auto [rozdiel, vysvetlene] = rozdielVysledku(p.stlpce[0], t);
        EXPECT_EQ(rozdiel, 0) << c.nazov;
        EXPECT_EQ(vysvetlene, 0) << c.nazov;
        EXPECT_EQ(svh::nadpisPokrytia(p, t),
                  c.nazvane.isEmpty() ? QString()
                                      : QString::fromUtf8("Súvaha započítava niektoré zostatky účtov na opačnej strane."))
            << c.nazov;
    }
    svh::Pokrytie p;
    const Texty t = naplnitSKodmi(kniha, {{"058", "221"}}, p);
    EXPECT_TRUE(svh::textPokrytia(p, t).contains(
        QString::fromUtf8("bežné obdobie, zostatok Dal 300.00; kód 221 riadku 058 ho odpočíta od zostatkov MD; môže "
                          "ho započítať riadok 120 (kód 221002)\n")))
        << svh::textPokrytia(p, t).toStdString();
}

// Last year's database's codes are marked as such: one its row ignores and
// one that left a balance of the previous column out, beside this year's.
TEST_F(Svh2013Test, LastYearsCodesAreMarkedAsSuch)
{
    kniha.ucet("411/001", 0, 100);
    kniha.ucet("311/001", 100, 0);
    kniha.pravidlo("093", "461");
    knihaMinula.ucet("221/002", 0, 50);
    knihaMinula.ucet("311/001", 50, 0);
    knihaMinula.pravidlo("093", "461");
    knihaMinula.pravidlo("120", "461200");
    ulozitMinulyRok();
    Texty t = hlavicka();
    svh::Pokrytie p;
    svh2013::naplnit(rok.conn(), cestaMinuly, t, {}, &p);
    QStringList kody;
    for (const svh::KodMimoRiadku& k : p.kody)
        kody << k.riadok + QLatin1Char(':') + k.kod + (k.minulyRok ? lat(" minuly") : QString());
    EXPECT_EQ(kody, (QStringList{lat("093:461"), lat("093:461 minuly")}));
    ASSERT_EQ(p.stlpce.size(), 2);
    EXPECT_FALSE(p.stlpce[0].kodyMinulehoRoka);
    EXPECT_TRUE(p.stlpce[1].kodyMinulehoRoka);
    const QString text = svh::textPokrytia(p, t);
    EXPECT_TRUE(text.contains(QString::fromUtf8("\n  riadok 093: 461; ")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("\n  riadok 093 (priradenie v databáze minulého roka): 461; ")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("predchádzajúce obdobie, zostatok Dal 50.00; riadok 120 má v "
                                                "databáze minulého roka kód 461200; môže ho započítať riadok 120")))
        << text.toStdString();
}

// ---- accounts split by side, and advice followed to its end ------------------------

namespace {

using Kody = QMap<QString, QStringList>; // row -> its codes

void zapisatKody(db::Connection& c, const Kody& kody)
{
    c.exec(lat("DELETE FROM tbVykaz"));
    qint64 id = 0;
    for (auto it = kody.cbegin(); it != kody.cend(); ++it)
        c.execute({lat("INSERT INTO tbVykaz (ID, VykazZnak, Text, RiadokCislo, PridelenieSUAU) VALUES (?, 'SVH', "
                       "'Riadok', ?, ?)"),
                   {++id, it.key(), it.value().join(QLatin1Char(','))}});
}

// "account row:codes side | rows of its side" of a netted balance, "account
// | rows" of one left out (" = code" for the synthetic code on each),
// "account rows" of one counted twice.
QStringList opisy(const svh::StlpecPokrytia& s)
{
    QStringList out;
    for (const svh::Nezapocitany& n : s.ucty)
        out << (n.naOpacnejStrane() ? QStringLiteral("%1 %2:%3 %4 | %5")
                                          .arg(n.ucet, n.opacnaStrana.riadok,
                                               n.opacnaStrana.kody.join(QLatin1Char(',')),
                                               QString(n.opacnaStrana.strana), n.mozneRiadky.join(QLatin1Char(',')))
                : n.riadky.isEmpty()
                ? n.ucet + lat(" | ") + n.mozneRiadky.join(QLatin1Char(','))
                    + (n.kodRady.isEmpty() ? QString() : lat(" = ") + n.kodRady)
                : n.ucet + QLatin1Char(' ') + n.riadky.join(QLatin1Char(',')));
    return out;
}

// The codes of this year's and last year's databases.
struct KodyRokov {
    Kody tento;
    Kody minuly;
};

// The statement filled with each year's codes written into its database.
Texty naplnitSKodmi(testsupport::YearDb& rok, const QString& cestaMinuly, const KodyRokov& kody, svh::Pokrytie& p)
{
    zapisatKody(rok.conn(), kody.tento);
    {
        db::Connection c(cestaMinuly);
        zapisatKody(c, kody.minuly);
    }
    Texty t = hlavicka();
    svh2013::naplnit(rok.conn(), cestaMinuly, t, {}, &p);
    return t;
}

// What a bookkeeper does who follows the window literally, for the first
// balance it names: every way it offers. A balance left out, or one a row
// takes without a code on the other side: its code to one of the rows
// offered (the synthetic account's code to each, in place of the codes it
// names). One a row's code takes on the other side: that code replaced in
// its row by the analytic accounts of the row's side, as the window's
// closing advice says. Each step in the database whose codes the
// balance's column reads, as the window names it.
QList<KodyRokov> kroky(const svh::Pokrytie& p, const KodyRokov& kody)
{
    for (const svh::StlpecPokrytia& s : p.stlpce)
        for (const svh::Nezapocitany& n : s.ucty) {
            const auto zmenit = [&](const std::function<void(Kody&)>& zmena) {
                KodyRokov k = kody;
                zmena(s.kodyMinulehoRoka ? k.minuly : k.tento);
                return k;
            };
            if (n.naOpacnejStrane() && !n.opacnaStrana.kody.isEmpty())
                return {zmenit([&](Kody& k) {
                    QStringList& riadok = k[n.opacnaStrana.riadok];
                    for (const QString& kod : n.opacnaStrana.kody) {
                        const qsizetype i = riadok.indexOf(kod);
                        if (i < 0)
                            continue;
                        riadok.removeAt(i);
                        QStringList analyticke;
                        for (auto it = s.zostatkyObojstrannych.cbegin(); it != s.zostatkyObojstrannych.cend(); ++it)
                            if (it.key().startsWith(kod.left(3) + QLatin1Char('/')) && it.value() != 0
                                && (it.value() > 0) == (n.opacnaStrana.strana == QLatin1Char('A')))
                                analyticke << QString(it.key()).remove(QLatin1Char('/'));
                        analyticke.sort();
                        analyticke.removeIf([&](const QString& a) { return riadok.contains(a); });
                        for (qsizetype j = 0; j < analyticke.size(); ++j)
                            riadok.insert(i + j, analyticke.at(j));
                    }
                })};
            if (!n.riadky.isEmpty() && !n.naOpacnejStrane())
                return {}; // counted twice: nothing offered
            if (!n.kodRady.isEmpty())
                return {zmenit([&](Kody& k) {
                    for (const svh::KodyRiadku& x : n.nahradit)
                        for (const QString& kod : x.kody)
                            k[x.riadok].removeAll(kod);
                    for (const QString& r : n.mozneRiadky)
                        if (!k[r].contains(n.kodRady))
                            k[r] << n.kodRady;
                })};
            QList<KodyRokov> out;
            for (const QString& r : n.mozneRiadky)
                out << zmenit([&](Kody& k) { k[r] << QString(n.ucet).remove(QLatin1Char('/')); });
            return out;
        }
    return {};
}

// This year's statement under this year's codes, without last year's database.
std::function<Texty(const KodyRokov&, svh::Pokrytie&)> naplnitTento(testsupport::YearDb& rok)
{
    return [&rok](const KodyRokov& kody, svh::Pokrytie& p) {
        zapisatKody(rok.conn(), kody.tento);
        Texty t = hlavicka();
        svh2013::naplnit(rok.conn(), QString(), t, {}, &p);
        return t;
    };
}

// Every way the window offers from the codes, each followed step by step to
// its end, at most najviac steps: on each way the window names something
// and offers a step, until it is empty; then koniec checks the statement.
// naplnit fills the statement under the codes. The number of ends.
void nasledovat(const KodyRokov& zaciatok, int najviac,
                const std::function<Texty(const KodyRokov&, svh::Pokrytie&)>& naplnit,
                const std::function<void(const Texty&)>& koniec, const char* nazov, int* konce = nullptr)
{
    QList<KodyRokov> cesty{zaciatok};
    for (int krok = 0; !cesty.isEmpty(); ++krok) {
        ASSERT_LT(krok, najviac) << nazov;
        QList<KodyRokov> dalsie;
        for (const KodyRokov& kody : std::as_const(cesty)) {
            svh::Pokrytie po;
            const Texty tPo = naplnit(kody, po);
            const QList<KodyRokov> z = kroky(po, kody);
            if (!svh::textPokrytia(po, tPo).isEmpty()) {
                EXPECT_FALSE(z.isEmpty()) << nazov << ": " << svh::textPokrytia(po, tPo).toStdString();
                dalsie << z;
                continue;
            }
            if (konce)
                ++*konce;
            koniec(tPo);
        }
        cesty = dalsie;
    }
}

} // namespace

// An account that an asset row takes by default (335 in 054, "335A, 33XA")
// and a liability row through a group (113, "33X"), on both sides: a row
// that takes one side's balance on the other is named, by a code or
// without one, and following the window puts each on its side.
TEST_F(Svh2013Test, AnAccountBothSidesTakeIsSplitBySide)
{
    for (const auto& [u, poc] : std::vector<std::pair<const char*, std::pair<double, double>>>{
             {"211/000", {800, 0}}, {"221/000", {6000, 0}}, {"311/000", {2500, 0}}, {"331/000", {0, 1800}},
             {"335/001", {1200, 0}}, {"335/002", {0, 150}}, {"411/000", {0, 8550}}})
        kniha.ucet(u, poc.first, poc.second);
    struct Case {
        const char* nazov;
        Kody kody;
        const char* r054;
        const char* r113;
        QStringList nazvane;
    };
    const Case cases[] = {
        {"no codes: 054 nets the credit", {}, "1050.00", "1800.00", {lat("335/002 054: A | 113")}},
        {"113 given 335 nets the debit", {{lat("113"), {lat("335")}}}, "0.00", "750.00",
         {lat("335/001 113:335 P | 044,054")}},
        {"113 given the credit analytic account", {{lat("113"), {lat("335002")}}}, "1200.00", "1950.00", {}},
    };
    for (const Case& c : cases) {
        zapisatKody(rok.conn(), c.kody);
        Texty t = hlavicka();
        svh::Pokrytie p;
        svh2013::naplnit(rok.conn(), QString(), t, {}, &p);
        EXPECT_EQ(t.value(lat("Edit_054Netto2")), lat(c.r054)) << c.nazov;
        EXPECT_EQ(t.value(lat("Edit_113Bezne")), lat(c.r113)) << c.nazov;
        EXPECT_EQ(t.value(lat("Edit_066Bezne")), t.value(lat("Edit_001Netto2"))) << c.nazov;
        ASSERT_EQ(p.stlpce.size(), 1);
        EXPECT_EQ(opisy(p.stlpce[0]), c.nazvane) << c.nazov;
        nasledovat({c.kody, {}}, 4, naplnitTento(rok),
                   [&](const Texty& tPo) { EXPECT_EQ(tPo.value(lat("Edit_001Netto2")), lat("10500.00")) << c.nazov; },
                   c.nazov);
    }
}

// The tax accounts 341 to 347 each by its analytic accounts' sides: the
// debits in row 053, the credits in 115, not netted together; a code
// taking a credit into 053 is named, and followed to its end.
TEST_F(Svh2013Test, TheTaxAccountsAreSplitBySideEachAnalyticAccountApart)
{
    for (const auto& [u, poc] : std::vector<std::pair<const char*, std::pair<double, double>>>{
             {"341/001", {100, 0}}, {"343/001", {70, 0}}, {"343/002", {0, 30}}, {"345/000", {0, 50}},
             {"346/000", {20, 0}}, {"347/000", {0, 10}}, {"221/000", {500, 0}}, {"411/000", {0, 600}}})
        kniha.ucet(u, poc.first, poc.second);
    struct Case {
        const char* nazov;
        Kody kody;
        const char* r053;
        const char* r115;
        QStringList nazvane;
    };
    const Case cases[] = {
        {"no codes", {}, "190.00", "90.00", {}},
        {"053 given 343: its debits alone", {{lat("053"), {lat("343")}}}, "70.00", "90.00",
         {lat("341/001 | 053"), lat("346/000 | 053")}},
        {"115 given 343: its credits alone", {{lat("115"), {lat("343")}}}, "190.00", "30.00",
         {lat("345/000 | 115"), lat("347/000 | 115")}},
        {"053 given 343002: the credit netted", {{lat("053"), {lat("341001"), lat("343001"), lat("343002"), lat("346")}}},
         "160.00", "60.00", {lat("343/002 053:343002 A | 115")}},
    };
    for (const Case& c : cases) {
        zapisatKody(rok.conn(), c.kody);
        Texty t = hlavicka();
        svh::Pokrytie p;
        svh2013::naplnit(rok.conn(), QString(), t, {}, &p);
        EXPECT_EQ(t.value(lat("Edit_053Brutto")), lat(c.r053)) << c.nazov;
        EXPECT_EQ(t.value(lat("Edit_115Bezne")), lat(c.r115)) << c.nazov;
        ASSERT_EQ(p.stlpce.size(), 1);
        EXPECT_EQ(opisy(p.stlpce[0]), c.nazvane) << c.nazov;
        nasledovat({c.kody, {}}, 5, naplnitTento(rok),
                   [&](const Texty& tPo) {
                       EXPECT_EQ(tPo.value(lat("Edit_053Brutto")), lat("190.00")) << c.nazov;
                       EXPECT_EQ(tPo.value(lat("Edit_115Bezne")), lat("90.00")) << c.nazov;
                   },
                   c.nazov);
    }
}

// A customer's advance in last year's database: its column's line says that
// the balance comes from last year's books, which no entry of this year
// moves; this year's line says which entry re-books it.
TEST_F(Svh2013Test, ACustomersCreditInLastYearsBooksIsSaidToComeFromThem)
{
    for (Kniha* k : {&kniha, &knihaMinula}) {
        k->ucet("221/000", 1000, 0);
        k->ucet("311/002", 0, 50);
        k->ucet("411/000", 0, 950);
    }
    ulozitMinulyRok();
    svh::Pokrytie p;
    const Texty t = naplnitSKodmi(rok, cestaMinuly, {}, p);
    ASSERT_EQ(p.stlpce.size(), 2);
    const QString text = svh::textPokrytia(p, t);
    EXPECT_TRUE(text.contains(QString::fromUtf8(
        "): bežné obdobie, zostatok Dal 50.00; riadok 047 ho odpočíta od zostatkov MD; zostatok Dal nemôže "
        "započítať žiadny riadok súvahy; pred zostavením súvahy preúčtujte prijatý preddavok odberateľa na účet 324 "
        "(prijaté preddavky), preplatok odberateľa na účet 379 (iné záväzky) zápisom MáDať 311 s faktúrou, Dal "
        "379\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(
        "): predchádzajúce obdobie, zostatok Dal 50.00; riadok 047 ho odpočíta od zostatkov MD; zostatok Dal "
        "nemôže započítať žiadny riadok súvahy; zostatok pochádza z kníh minulého roka "
        "a zápis v tomto roku ho nezmení: prijatý preddavok odberateľa patrí na účet 324 (prijaté preddavky), "
        "preplatok odberateľa na účet 379 (iné záväzky)")))
        << text.toStdString();
}

// A bank account with a credit balance last year and a debit one now, the
// same codes in both years' databases leaving it out: each column reads its
// own database's codes, so the window offers each database its own analytic
// code, and every way it offers, followed to its end, gives a right
// statement.
TEST_F(Svh2013Test, AnAccountThatChangesSideBetweenTheYearsIsFollowedToARightStatement)
{
    kniha.ucet("221/001", 1000, 0);
    kniha.ucet("221/004", 500, 0);
    kniha.ucet("461/200", 0, 300);
    kniha.ucet("411/000", 0, 1200);
    knihaMinula.ucet("221/001", 800, 0);
    knihaMinula.ucet("221/004", 0, 400);
    knihaMinula.ucet("461/200", 0, 300);
    knihaMinula.ucet("411/000", 0, 100);
    ulozitMinulyRok();
    const Kody zaciatok{{lat("057"), {lat("221001")}}, {lat("120"), {lat("461200")}}};
    const auto naplnit = [&](const KodyRokov& kody, svh::Pokrytie& p) {
        return naplnitSKodmi(rok, cestaMinuly, kody, p);
    };
    svh::Pokrytie p;
    Texty t = naplnit({zaciatok, zaciatok}, p);
    ASSERT_EQ(p.stlpce.size(), 2);
    EXPECT_EQ(opisy(p.stlpce[0]), QStringList{lat("221/004 | 057,058")});
    EXPECT_EQ(opisy(p.stlpce[1]), QStringList{lat("221/004 | 120")});
    const QString text = svh::textPokrytia(p, t);
    EXPECT_TRUE(text.contains(QString::fromUtf8(
        "): bežné obdobie, zostatok MD 500.00; riadok 057 má kód 221001; môžu ho započítať riadky 057, 058 "
        "(kód 221004)\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(
        "): predchádzajúce obdobie, zostatok Dal 400.00; riadok 120 má v databáze minulého roka kód 461200; môže "
        "ho započítať riadok 120 (kód 221004 v databáze minulého roka)\n")))
        << text.toStdString();
    int konce = 0;
    nasledovat({zaciatok, zaciatok}, 4, naplnit,
               [&](const Texty& tPo) {
                   EXPECT_EQ(tPo.value(lat("Edit_001Netto2")), lat("1500.00"));
                   EXPECT_EQ(tPo.value(lat("Edit_120Bezne")), lat("300.00"));
                   EXPECT_EQ(tPo.value(lat("Edit_001Netto3")), lat("800.00"));
                   EXPECT_EQ(tPo.value(lat("Edit_120Predch")), lat("700.00"));
               },
               "each year's own codes", &konce);
    // This year's code on row 057 or 058, last year's on row 120.
    EXPECT_EQ(konce, 2);
    // The codes offered, each in its database: nothing left to name.
    t = naplnit({{{lat("057"), {lat("221001"), lat("221004")}}, {lat("120"), {lat("461200")}}},
                 {{lat("057"), {lat("221001")}}, {lat("120"), {lat("461200"), lat("221004")}}}},
                p);
    EXPECT_TRUE(svh::textPokrytia(p, t).isEmpty()) << svh::textPokrytia(p, t).toStdString();
}

// The same with a term deposit that a third row takes by its own code: each
// database's own code takes the account that changed side, so no other
// row's code has to go. Followed line by line to its end, every way counts
// each balance once and on its side, with the deposit still in row 058.
// The synthetic code given to the two-sided rows beside 058's code would
// count the deposit twice: named with the codes that take it.
TEST_F(Svh2013Test, AnAccountThatChangesSideLeavesADepositInAThirdRowWhereItIs)
{
    for (const auto& [u, bezne, minule] :
         std::vector<std::tuple<const char*, std::pair<double, double>, std::pair<double, double>>>{
             {"221/001", {1000, 0}, {800, 0}},
             {"221/002", {0, 200}, {0, 200}},
             {"221/003", {2000, 0}, {2000, 0}},
             {"221/004", {500, 0}, {0, 400}},
             {"231/000", {0, 100}, {0, 100}},
             {"461/200", {0, 300}, {0, 300}},
             {"411/000", {0, 2900}, {0, 1800}}}) {
        kniha.ucet(u, bezne.first, bezne.second);
        knihaMinula.ucet(u, minule.first, minule.second);
    }
    ulozitMinulyRok();
    const Kody zaciatok{{lat("057"), {lat("221001")}},
                        {lat("058"), {lat("221003")}},
                        {lat("120"), {lat("231"), lat("461200"), lat("221002")}}};
    const auto naplnit = [&](const KodyRokov& kody, svh::Pokrytie& p) {
        return naplnitSKodmi(rok, cestaMinuly, kody, p);
    };
    svh::Pokrytie p;
    Texty t = naplnit({zaciatok, zaciatok}, p);
    ASSERT_EQ(p.stlpce.size(), 2);
    EXPECT_EQ(opisy(p.stlpce[0]), QStringList{lat("221/004 | 057,058")});
    EXPECT_EQ(opisy(p.stlpce[1]), QStringList{lat("221/004 | 120")});
    QString text = svh::textPokrytia(p, t);
    for (const char* v :
         {"): bežné obdobie, zostatok MD 500.00; riadok 057 má kód 221001; môžu ho započítať riadky 057, 058 "
          "(kód 221004)\n",
          "): predchádzajúce obdobie, zostatok Dal 400.00; riadok 120 má v databáze minulého roka kódy 231, "
          "461200, 221002; môže ho započítať riadok 120 (kód 221004 v databáze minulého roka)\n"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(v))) << v << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(lat("odoberte"))) << text.toStdString();
    QList<std::pair<QString, QString>> konce; // this year's rows 057 and 058 at each end
    nasledovat({zaciatok, zaciatok}, 4, naplnit,
               [&](const Texty& tPo) {
                   konce << std::pair{tPo.value(lat("Edit_057Brutto")), tPo.value(lat("Edit_058Brutto"))};
                   overitBoxy(tPo, {{"Edit_001Netto2", "3500.00"},
                                    {"Edit_120Bezne", "600.00"},
                                    {"Edit_057Netto3", "800.00"},
                                    {"Edit_058Netto3", "2000.00"},
                                    {"Edit_001Netto3", "2800.00"},
                                    {"Edit_120Predch", "1000.00"},
                                    {"Edit_066Bezne", "3500.00"},
                                    {"Edit_066Predch", "2800.00"},
                                    {"Edit_087Bezne", "0.00"},
                                    {"Edit_087Predch", "0.00"}});
               },
               "the window followed");
    // 221/004 with the bank accounts in 057, or with the deposit in 058.
    EXPECT_EQ(konce, (QList<std::pair<QString, QString>>{{lat("1500.00"), lat("2000.00")},
                                                         {lat("1000.00"), lat("2500.00")}}));
    const Kody synteticky{{lat("057"), {lat("221")}},
                          {lat("058"), {lat("221003")}},
                          {lat("120"), {lat("231"), lat("461200"), lat("221")}}};
    t = naplnit({synteticky, synteticky}, p);
    EXPECT_EQ(t.value(lat("Edit_001Netto2")), lat("5500.00"));
    EXPECT_EQ(opisy(p.stlpce[0]), QStringList{lat("221/003 057,058")});
    text = svh::textPokrytia(p, t);
    EXPECT_TRUE(text.contains(QString::fromUtf8("): bežné obdobie, zostatok MD 2000.00; započítavajú ho riadky 057, "
                                                "058; riadok 057 má kód 221; riadok 058 má kód 221003\n")))
        << text.toStdString();
}

// Both columns under one database's codes (the end of the year and its
// opening) with the 2013 layout's signed two-sided terms: a bank account
// that changed side cannot be served by its analytic code, so the check
// offers the synthetic code to the two-sided row of each side, in place of
// their codes of the account, and names the code of every other row that
// takes the account (the deposit's on row 058) as one to remove.
TEST_F(Svh2013Test, TheSyntheticCodeAdviceOfTheCheckNamesEveryOtherRowsCodeOfTheAccount)
{
    kniha.ucet("221/001", 1000, 0);
    kniha.ucet("221/002", 0, 200);
    kniha.ucet("221/003", 2000, 0);
    kniha.ucet("221/004", 0, 400);
    kniha.ucet("461/200", 0, 300);
    kniha.ucet("411/000", 0, 2100);
    kniha.zauctuj("221/004", "411/000", "900");
    kniha.pravidlo("057", "221001");
    kniha.pravidlo("058", "221003");
    kniha.pravidlo("120", "461200,221002");
    svh::Sumy sumy(rok.conn(), rok.conn(), lat("12"), svh2013::rozlozenie2013());
    // The terms of the rows that take 221 and 461, in both columns.
    for (const bool konecny : {true, false}) {
        sumy.getSumBySU(lat("221"), lat("057"), lat("22"), true, konecny);
        sumy.getSumBySUObojstranny(QString(), lat("057"), lat("221"), QLatin1Char('A'), true, konecny);
        sumy.getSumBySU(QString(), lat("058"), lat("22"), true, konecny);
        sumy.getSumBySUObojstranny(QString(), lat("120"), lat("221"), QLatin1Char('P'), false, konecny);
        sumy.getSumBySU(QString(), lat("120"), lat("461"), false, konecny);
    }
    svh::Pokrytie p;
    svh::pridatStlpec(p, sumy, true, QString::fromUtf8("bežné obdobie"), lat("Edit_087Bezne"));
    svh::pridatStlpec(p, sumy, false, QString::fromUtf8("predchádzajúce obdobie"), lat("Edit_087Predch"));
    ASSERT_EQ(p.stlpce.size(), 2);
    QStringList opisBezne = opisy(p.stlpce[0]);
    QStringList opisPredch = opisy(p.stlpce[1]);
    EXPECT_TRUE(opisBezne.contains(lat("221/004 | 057,120 = 221"))) << opisBezne.join(QLatin1Char(';')).toStdString();
    EXPECT_TRUE(opisPredch.contains(lat("221/004 | 057,120 = 221"))) << opisPredch.join(QLatin1Char(';')).toStdString();
    const QString text = svh::textPokrytia(p, {});
    const QString rada = QString::fromUtf8(
        "v oboch obdobiach ho na svojej strane započítajú riadky 057 a 120 (obom kód 221; riadku 057 namiesto kódu "
        "221001, riadku 120 namiesto kódu 221002; riadku 058 odoberte kód 221003: zostatky odobratého kódu potom "
        "namiesto riadku 058 započítajú riadky 057 a 120 podľa svojej strany)");
    QStringList riadky;
    for (const QString& r : text.split(QLatin1Char('\n')))
        if (r.startsWith(lat("  221/004")))
            riadky << r;
    ASSERT_EQ(riadky.size(), 2) << text.toStdString();
    for (const QString& r : riadky)
        EXPECT_TRUE(r.endsWith(rada)) << r.toStdString();
    EXPECT_TRUE(riadky[0].contains(QString::fromUtf8("bežné obdobie, zostatok MD 500.00;"))) << riadky[0].toStdString();
    EXPECT_TRUE(riadky[1].contains(QString::fromUtf8("predchádzajúce obdobie, zostatok Dal 400.00;")))
        << riadky[1].toStdString();
}

// The accounts the 2013 layout splits by side: every account that a row of
// each side can take, but those a row deducts by design (252, 255, 353).
TEST(Svh2013RozlozenieStrany, TheAccountsSplitBySideAreThoseRowsOfBothSidesTake)
{
    QStringList ucty = svh2013::rozlozenie2013().obojstranneUcty.values();
    ucty.sort();
    EXPECT_EQ(ucty.join(QLatin1Char(' ')),
              lat("221 316 330 331 332 333 334 335 336 337 338 339 341 342 343 345 346 347 373 398 481"));
}
