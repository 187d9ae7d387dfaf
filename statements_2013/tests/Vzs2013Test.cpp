// The 2013-layout profit and loss statement without its window: the rows
// from the books of a year, the sum rows of both columns, the previous
// period from last year's database or its file, the INI files and the order
// of a fill.
#include "Vzs2013.h"
#include "Vzs2013Fixture.h"

#include "IniFile.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "VzsVypocet.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace vzs2013test;
using vzs2013::Texty;
using vzs2013::nazovBoxu;

// The two columns of every row as "0" before a fill, as the form makes them.
Texty prazdnyVykaz()
{
    // The amount boxes get null texts, so their keys exist and a test can tell an untouched box
    // from one holding 0.00. The tax number is set as well; tests that want it from the record
    // remove it first.
    Texty t;
    t.insert(QStringLiteral("Edit_DanIC"), QStringLiteral("2020123456"));
    for (int r = 1; r <= 61; ++r)
        for (int s = 1; s <= 2; ++s)
            t.insert(nazovBoxu(r, s), QString());
    return t;
}

// This year's column from the books as the form fills it.
Texty naplnitBezne(db::Connection& conn)
{
    // The pages are filled in ascending order because later sums rest on earlier rows: row 61 on
    // page 4 needs row 11 of page 2. Both arguments of Knihy are the same connection here, so the
    // books and the row codes come from one database.
    Texty t = prazdnyVykaz();
    vzs2013::Knihy knihy(conn, conn);
    vzs2013::fillTabSheet2(t, knihy);
    vzs2013::fillTabSheet3(t, knihy);
    vzs2013::fillTabSheet4(t, knihy);
    return t;
}

// ---- rows from the books ----------------------------------------------------------------

struct RiadkyCase {
    // The function books accounts and row codes into the open database before the fill. Only the
    // listed rows are compared, so a case names the rows it is about and the sums they feed.
    const char* name;
    std::function<void(db::Connection&)> knihy;
    QList<QPair<int, const char*>> riadky; // row -> column 1
};

void PrintTo(const RiadkyCase& c, std::ostream* os) { *os << c.name; }

class RiadkyTest : public testsupport::YearDbTest, public ::testing::WithParamInterface<RiadkyCase> {};

TEST_P(RiadkyTest, EachAccountRowReadsItsAccountsFromTheBooks)
{
    // The books have to be written before the fill, which reads them once into texts. GoogleTest
    // makes a new fixture object for each case, so cases do not share this member.
    GetParam().knihy(year.conn());
    const Texty t = naplnitBezne(year.conn());
    for (const auto& [riadok, hodnota] : GetParam().riadky)
        EXPECT_EQ(t.value(nazovBoxu(riadok, 1)), QString::fromLatin1(hodnota)) << riadok;
}

// Latin-1 is enough for account numbers, analytic codes and row keys, which are plain digits and
// separators. Slovak texts need fromUtf8 instead.
const QString s(const char* t) { return QString::fromLatin1(t); }

INSTANTIATE_TEST_SUITE_P(
    Cases, RiadkyTest,
    ::testing::Values(
        RiadkyCase{"SalesOfGoodsCreditLessDebit",
                   [](db::Connection& c) {
                       // The amounts are debit, then credit. Account 604 gives 1000 - 100 = 900
                       // and 607 adds 50, so row 1 shows 950.00; with no cost of goods, rows 3 and
                       // 11 carry the same amount.
                       ucet(c, s("604"), s("001"), 100, 1000);
                       ucet(c, s("607"), s("000"), 0, 50);
                   },
                   {{1, "950.00"}, {3, "950.00"}, {11, "950.00"}}},
        RiadkyCase{"OpeningBalanceCountsInAListedAccountOnly",
                   [](db::Connection& c) {
                       // The last argument is an opening credit. In 601 it reaches row 5 and its
                       // sum row 4; the same 20 in 665 leaves rows 32 and 29 at zero.
                       ucet(c, s("601"), s("000"), 0, 0, 0, 20);
                       ucet(c, s("665"), s("000"), 0, 0, 0, 20);
                   },
                   {{5, "20.00"}, {4, "20.00"}, {32, "0.00"}, {29, "0.00"}}},
        RiadkyCase{"GroupsCoverTheirTenAccounts",
                   [](db::Connection& c) {
                       // Both ends of the group 610 to 619 land in row 6, 10 + 5 = 15, while 620
                       // already belongs to row 7. Rows 52 and 53 give 3 - 2 = 1 in row 54.
                       ucet(c, s("610"), s("000"), 0, 10);
                       ucet(c, s("619"), s("000"), 0, 5);
                       ucet(c, s("620"), s("000"), 0, 7);
                       ucet(c, s("518"), s("000"), 9, 0);
                       ucet(c, s("538"), s("000"), 4, 0);
                       ucet(c, s("682"), s("000"), 0, 3);
                       ucet(c, s("582"), s("000"), 2, 0);
                   },
                   {{6, "15.00"}, {7, "7.00"}, {10, "9.00"}, {17, "4.00"}, {52, "3.00"}, {53, "2.00"}, {54, "1.00"}}},
        RiadkyCase{"AnalyticCodesOf665OnRows30And32AndTheRestTo32",
                   [](db::Connection& c) {
                       // Row 30 takes 665001 and row 32 takes 665002. Account 665003 has no code
                       // and falls to row 32 too, 40 + 5 = 45, so no part of 665 is lost and row
                       // 29 shows 100 + 45 = 145.
                       ucet(c, s("665"), s("001"), 0, 100);
                       ucet(c, s("665"), s("002"), 0, 40);
                       ucet(c, s("665"), s("003"), 0, 5);
                       pravidlo(c, s("30"), s("665001"));
                       pravidlo(c, s("32"), s("665002"));
                   },
                   {{30, "100.00"}, {31, "0.00"}, {32, "45.00"}, {29, "145.00"}}},
        RiadkyCase{"665CountsOnceWhenRow30HasCodesAndRow32None",
                   [](db::Connection& c) {
                       // A code of three digits claims the whole account. Row 32 has no codes of
                       // its own and would otherwise take 665 as the rest, giving 200 in row 29
                       // instead of 100.
                       ucet(c, s("665"), s("001"), 0, 100);
                       pravidlo(c, s("30"), s("665"));
                   },
                   {{30, "100.00"}, {32, "0.00"}, {29, "100.00"}}},
        RiadkyCase{"Two505CodesOnRow02AndTheRestTo09",
                   [](db::Connection& c) {
                       // Row 2 adds 504 to the two coded parts, 100 + 30 + 20 = 150, and 505003 is
                       // left for row 9. The blanks and the line break around the comma show that
                       // the code list is trimmed before it is used.
                       ucet(c, s("504"), s("000"), 100, 0);
                       ucet(c, s("505"), s("001"), 30, 0);
                       ucet(c, s("505"), s("002"), 20, 0);
                       ucet(c, s("505"), s("003"), 7, 0);
                       pravidlo(c, s("02"), s(" 505001 ,\n505002"));
                   },
                   {{2, "150.00"}, {9, "7.00"}, {8, "7.00"}}},
        RiadkyCase{"Without505Codes505GoesToRow09",
                   [](db::Connection& c) {
                       // With no codes, 505 joins 501 in row 9, 10 + 60 = 70, and row 2 stays at
                       // zero.
                       ucet(c, s("501"), s("000"), 10, 0);
                       ucet(c, s("505"), s("001"), 60, 0);
                   },
                   {{2, "0.00"}, {9, "70.00"}}},
        RiadkyCase{"AFractionCountsInFull",
                   [](db::Connection& c) { ucet(c, s("661"), s("000"), 0, 12.5); },
                   {{27, "12.50"}, {46, "12.50"}}}));

// ---- the books' result ----------------------------------------------------------------------

struct VysledokCase {
    // Codes only move amounts between rows that share an account, so every case must reach the
    // same result as the books, however the codes are set or overlap.
    const char* name;
    QList<QPair<const char*, const char*>> pravidla; // row -> codes
};

void PrintTo(const VysledokCase& c, std::ostream* os) { *os << c.name; }

class VysledokTest : public testsupport::YearDbTest, public ::testing::WithParamInterface<VysledokCase> {};

TEST_P(VysledokTest, Row61IsTheResultOfTheBooks)
{
    db::Connection& c = year.conn();
    // Accounts 505 and 665 are not in this list: they are booked below in parts, since codes can
    // split them between rows.
    const char* const ucty[] = {
        "601", "602", "604", "606", "607", "611", "624", "641", "642", "644", "645", "646", "648", "655",
        "657", "661", "662", "663", "664", "666", "667", "668", "688", "501", "502", "503", "504", "507",
        "511", "518", "521", "522", "523", "524", "525", "526", "527", "528", "531", "538", "541", "542",
        "543", "544", "545", "546", "547", "548", "549", "551", "553", "555", "557", "561", "562", "563",
        "564", "565", "566", "567", "568", "569", "582", "591", "592", "593", "594", "595", "596",
    };
    // The counter gives every account its own amount: credit less debit is 100 + 4.25 * i, so 601
    // gives 104.25 and 602 gives 108.50. An account left out, or read into two rows, therefore
    // shows in the result.
    int i = 0;
    for (const char* u : ucty) {
        ++i;
        ucet(c, s(u), s("000"), 3.25 * i, 100.0 + 7.5 * i);
    }
    // Three analytic parts per account, so a case can give one part to a row by code and leave the
    // others to the rest.
    for (const char* a : {"001", "002", "003"}) {
        ucet(c, s("505"), s(a), 40.10, 1.05);
        ucet(c, s("665"), s(a), 2.20, 80.40);
    }
    // The transfers go from one to the other, as they are booked.
    ucet(c, s("597"), s("000"), 300, 0);
    // The pairs cancel out, 300 against 300 and 125 against 125. If the statement counted one side
    // of a pair without the other, row 61 would be off by that amount.
    ucet(c, s("698"), s("000"), 0, 300);
    ucet(c, s("598"), s("000"), 125, 0);
    ucet(c, s("697"), s("000"), 0, 125);
    for (const auto& [riadok, kody] : GetParam().pravidla)
        pravidlo(c, s(riadok), s(kody));

    // The expected result comes straight from the accounts, with no row assignment in it, so a
    // wrong assignment cannot hide in both figures. Both branches of the CASE come to credit less
    // debit, taken from the columns numbered 1 and 12.
    const double vysledok =
        // Class 6 credit - debit less class 5 debit - credit.
        year.value(QStringLiteral("SELECT sum(CASE WHEN substr(rp.SyntUcet, 1, 1) = '6'"
                                  " THEN (%1 + %2) - (%3 + %4) ELSE -((%3 + %4) - (%1 + %2)) END)"
                                  " FROM tbUctOsnova uo JOIN tbRozpocUcty rp ON uo.RozpUct_FK = rp.ID"
                                  " WHERE substr(rp.SyntUcet, 1, 1) IN ('5', '6')")
                       .arg(sqlcmd::dalColumn(1), sqlcmd::dalColumn(12), sqlcmd::maDatColumn(1),
                            sqlcmd::maDatColumn(12)))
            .toDouble();
    const Texty t = naplnitBezne(c);
    EXPECT_EQ(t.value(QStringLiteral("Edit_611")), CService::sumaText(vysledok));
    // Guards against an empty agreement, where nothing was read and both sides show zero.
    EXPECT_NE(t.value(QStringLiteral("Edit_611")), QStringLiteral("0.00"));
}

// In the last case row 2 claims the whole of 505 while row 9 names 505002 again. Both rows are
// costs, so counting that part twice would lower the result; it must count once.
INSTANTIATE_TEST_SUITE_P(Cases, VysledokTest,
                         ::testing::Values(VysledokCase{"WithoutCodes", {}},
                                           VysledokCase{"CodesOnRows02And30",
                                                        {{"02", "505001"}, {"30", "665001,665002"}}},
                                           VysledokCase{"CodesOnEverySharingRow",
                                                        {{"02", "505001"},
                                                         {"09", "505"},
                                                         {"30", "665001"},
                                                         {"31", "665001-002"},
                                                         {"32", "665003"}}},
                                           VysledokCase{"OverlappingCodes",
                                                        {{"02", "505"}, {"09", "505002"}, {"31", "665"}}}));

// ---- sum rows --------------------------------------------------------------------------------

struct SucetCase {
    // Inputs are texts as typed into boxes, including ones that are no numbers, and the expected
    // sums are the texts the sum rows must show.
    const char* name;
    QList<QPair<int, const char*>> vstup;
    QList<QPair<int, const char*>> sucty;
};

void PrintTo(const SucetCase& c, std::ostream* os) { *os << c.name; }

// No database is needed, since recalcColumn works on the texts alone. The parameterized cases
// register under the prefix Cases, so the plain tests below with the same suite name form a suite
// of their own.
class SucetTest : public ::testing::TestWithParam<SucetCase> {};

TEST_P(SucetTest, BothColumnsSumAsTheBoxesShow)
{
    for (int stlpec = 1; stlpec <= 2; ++stlpec) {
        // Each column starts from a fresh statement; otherwise the first pass would already have
        // filled the column that the last check expects to be empty.
        Texty t = prazdnyVykaz();
        for (const auto& [riadok, text] : GetParam().vstup)
            t[nazovBoxu(riadok, stlpec)] = QString::fromUtf8(text);
        vzs2013::recalcColumn(t, stlpec);
        for (const auto& [riadok, text] : GetParam().sucty)
            EXPECT_EQ(t.value(nazovBoxu(riadok, stlpec)), QString::fromLatin1(text)) << riadok << " column " << stlpec;
        // The other column is not touched.
        EXPECT_EQ(t.value(nazovBoxu(3, 3 - stlpec)), QString());
    }
}

// Amounts are rounded one by one before they are added: 10.555 shows as 10.56 and 0.005 as 0.01,
// which gives 10.57, where adding first would give 10.56. As a binary double 1.005 lies just under
// the half cent, so plain rounding would show 1.00. In the last case row 51 is 1000 - 150 = 850,
// row 58 is 30 - 6 = 24, and row 61 is 850 + 24 - 4 = 870.
INSTANTIATE_TEST_SUITE_P(
    Cases, SucetTest,
    ::testing::Values(
        SucetCase{"SalesLessCostOfGoods", {{1, "1000"}, {2, "600"}}, {{3, "400.00"}, {11, "400.00"}, {61, "400.00"}}},
        SucetCase{"Rows24And25SubtractAndAddInBothColumns", {{24, "100"}, {25, "30"}}, {{26, "-70.00"}, {47, "-70.00"}}},
        SucetCase{"Rows44And45SubtractAndAdd", {{44, "100"}, {45, "30"}}, {{46, "-70.00"}, {61, "-70.00"}}},
        SucetCase{"NoNumberCountsZero", {{1, "5"}, {2, "abc"}, {5, "-"}, {6, "1,5"}}, {{3, "5.00"}, {4, "0.00"}}},
        SucetCase{"HalfACentRoundsAwayFromZero", {{1, "1.005"}, {2, "0"}}, {{3, "1.01"}}},
        SucetCase{"EachTermAsItsBoxShowsIt", {{5, "10.555"}, {6, "0.005"}}, {{4, "10.57"}}},
        SucetCase{"NeverMinusZero", {{1, "-0.001"}}, {{3, "0.00"}, {61, "0.00"}}},
        SucetCase{"ResultAfterTaxesAndExtraordinaryItems",
                  {{1, "1000"}, {49, "100"}, {50, "50"}, {52, "40"}, {53, "10"}, {56, "5"}, {57, "1"}, {60, "4"}},
                  {{48, "150.00"}, {51, "850.00"}, {54, "30.00"}, {55, "6.00"}, {58, "24.00"}, {59, "1030.00"},
                   {61, "870.00"}}}));

TEST(SucetTest, ASecondRecalculationChangesNothing)
{
    Texty t = prazdnyVykaz();
    // Gives values on both sides of zero with fractions of a cent, from -18.995 in row 1 to 41.305
    // in row 61. The sum rows get such a value too, which the first recalculation has to replace.
    for (int r = 1; r <= 61; ++r)
        t[nazovBoxu(r, 2)] = QString::number(r * 1.005 - 20, 'f', 3);
    vzs2013::recalcColumn(t, 2);
    // The whole map is kept, so the comparison also catches an input row that the second pass
    // reformats.
    const Texty prvy = t;
    vzs2013::recalcColumn(t, 2);
    EXPECT_EQ(t, prvy);
    EXPECT_NE(t.value(QStringLiteral("Edit_612")), QStringLiteral("0.00"));
}

TEST(SucetTest, RowBoxNamesAndPages)
{
    // A row box is Edit_ with two digits for the row and one for the column, in either case of
    // letters. Row 62, column 3, a short name and a letter among the digits all give 0 for both
    // parts, as does Edit_DicStr2, which merely ends in a digit.
    const QList<std::tuple<const char*, int, int>> mena = {
        {"Edit_011", 1, 1}, {"Edit_612", 61, 2}, {"edit_282", 28, 2}, {"Edit_621", 0, 0},
        {"Edit_013", 0, 0}, {"Edit_DicStr2", 0, 0}, {"Edit_01", 0, 0}, {"Edit_0a1", 0, 0},
    };
    for (const auto& [meno, riadok, stlpec] : mena) {
        EXPECT_EQ(vzs2013::riadokMena(QString::fromLatin1(meno)), riadok) << meno;
        EXPECT_EQ(vzs2013::stlpecMena(QString::fromLatin1(meno)), stlpec) << meno;
    }
    // Row 27 is the last of page 2 and row 28 the first of page 3. A row past 61 has no page and
    // gives 0.
    EXPECT_EQ(vzs2013::stranaRiadku(27), 2);
    EXPECT_EQ(vzs2013::stranaRiadku(28), 3);
    EXPECT_EQ(vzs2013::stranaRiadku(55), 4);
    EXPECT_EQ(vzs2013::stranaRiadku(62), 0);
    // Counts by adding the results of jeSucet, so a row that wrongly becomes a sum row, or stops
    // being one, changes the total of 16.
    int sucty = 0;
    for (int r = 1; r <= 61; ++r)
        sucty += vzs2013::jeSucet(r);
    EXPECT_EQ(sucty, 16);
}

// ---- the fill and its previous period -------------------------------------------------------

class Vzs2013FillTest : public Rok2014Test {
protected:
    // Fills a statement and expects no message back. The tax number is removed first so that it
    // has to come from the record. The check is an EXPECT because an ASSERT cannot stand in a
    // function that returns a value.
    Texty naplnit(bool predchOtvoreny)
    {
        Texty t = prazdnyVykaz();
        t.remove(QStringLiteral("Edit_DanIC"));
        EXPECT_EQ(vzs2013::naplnit(t, db.conn(), predchOtvoreny), QString());
        return t;
    }

    // Writes keys given as name=value into the rows file of a year. The text is cut at the first
    // equals sign, so a value may hold further ones.
    void suborRiadkov(int rok, const QList<QPair<const char*, const char*>>& kluce)
    {
        ini::IniFile f(vzs2013::iniRiadkov(rok));
        for (const auto& [sekcia, kluc] : kluce) {
            const QString k = QString::fromLatin1(kluc);
            f.writeString(QString::fromLatin1(sekcia), k.section(QLatin1Char('='), 0, 0), k.section(QLatin1Char('='), 1));
        }
    }
};

TEST_F(Vzs2013FillTest, LastYearsDatabaseGivesThePreviousColumnByThisYearsRulesAndStaysUnchanged)
{
    // Last year's file is built with its own rule, which would send 665001 to row 31. This year's
    // rule sends it to row 30, and the 70.00 expected there tells which of the two was used.
    rok2013([](db::Connection& c) {
        ucet(c, s("604"), s("001"), 0, 400);
        ucet(c, s("501"), s("000"), 100, 0);
        ucet(c, s("665"), s("001"), 0, 70);
        ucet(c, s("665"), s("002"), 0, 5);
        // Last year's own rule is not the one that counts.
        pravidlo(c, s("31"), s("665001"));
    });
    ucet(db.conn(), s("604"), s("001"), 0, 1000);
    pravidlo(db.conn(), s("30"), s("665001"));
    // A file of last year, which the database replaces.
    suborRiadkov(2013, {{"R01", "Bezne=999"}});
    // The bytes are compared again after the fill, so last year's database may be read but not
    // altered. The content must not be empty, or two failed readings would pass as equal.
    const QByteArray pred = obsah(cesta2013());
    ASSERT_FALSE(pred.isEmpty());

    const Texty t = naplnit(false);
    // Row 11 is 400 - 100 = 300, row 29 is 70 + 5 = 75, and row 61 is 300 + 75 = 375. A 999 in row
    // 1 would mean that the file was used in place of the database.
    const QList<QPair<int, const char*>> predch = {
        {1, "400.00"}, {3, "400.00"}, {9, "100.00"}, {8, "100.00"}, {11, "300.00"}, {30, "70.00"},
        {31, "0.00"},  {32, "5.00"},  {29, "75.00"}, {46, "75.00"}, {61, "375.00"},
    };
    for (const auto& [riadok, hodnota] : predch)
        EXPECT_EQ(t.value(nazovBoxu(riadok, 2)), QString::fromLatin1(hodnota)) << riadok;
    // This year's column keeps its own 1000, with none of last year's costs or income in it.
    EXPECT_EQ(t.value(QStringLiteral("Edit_011")), QStringLiteral("1000.00"));
    EXPECT_EQ(t.value(QStringLiteral("Edit_611")), QStringLiteral("1000.00"));
    for (const char* dic : {"Edit_DicStr2", "Edit_DicStr3", "Edit_DicStr4"})
        EXPECT_EQ(t.value(QString::fromLatin1(dic)), QStringLiteral("2020123456")) << dic;
    EXPECT_EQ(obsah(cesta2013()), pred);
}

TEST_F(Vzs2013FillTest, WithoutLastYearsDatabaseItsFileAndWithoutBothZero)
{
    {
        // With neither source the input rows show 0 and the sum rows 0.00: the former get a plain
        // zero, the latter are written by the recalculation.
        const Texty t = naplnit(true);
        for (int r = 1; r <= 61; ++r)
            EXPECT_EQ(vzs::hodnota(t.value(nazovBoxu(r, 2))), 0.0L) << r;
        EXPECT_EQ(t.value(QStringLiteral("Edit_012")), QStringLiteral("0"));
        EXPECT_EQ(t.value(QStringLiteral("Edit_612")), QStringLiteral("0.00"));
    }
    // This year's column of the 2013 file becomes the previous column of 2014. Input rows keep the
    // stored text, so 200 stays without decimals, while the sums are worked out again: 1200.50 -
    // 200 = 1000.50, less 100 in row 48 gives 900.50.
    suborRiadkov(2013, {{"R01", "Bezne=1200.50"}, {"R02", "Bezne=200"}, {"R49", "Bezne=100"}});
    const Texty t = naplnit(true);
    const QList<QPair<int, const char*>> predch = {
        {1, "1200.50"}, {2, "200"}, {5, "0"}, {3, "1000.50"}, {49, "100"}, {48, "100.00"}, {61, "900.50"},
    };
    for (const auto& [riadok, hodnota] : predch)
        EXPECT_EQ(t.value(nazovBoxu(riadok, 2)), QString::fromLatin1(hodnota)) << riadok;
}

TEST_F(Vzs2013FillTest, ADamagedStoredAmountIsToldAndNotUsed)
{
    // A decimal comma makes the amount unreadable. The fill goes on and returns a message: row 1
    // keeps its null text and counts as zero, row 2 is read, and row 3 becomes 0 - 7 = -7.00.
    suborRiadkov(2013, {{"R01", "Bezne=12,5"}, {"R02", "Bezne=7"}});
    Texty t = prazdnyVykaz();
    t.remove(QStringLiteral("Edit_DanIC"));
    const QString sprava = vzs2013::naplnit(t, db.conn(), true);
    EXPECT_TRUE(sprava.contains(QStringLiteral("neplatnú sumu v riadku 01"))) << sprava.toStdString();
    EXPECT_EQ(t.value(QStringLiteral("Edit_012")), QString());
    EXPECT_EQ(t.value(QStringLiteral("Edit_032")), QStringLiteral("-7.00"));
}

TEST_F(Vzs2013FillTest, TheHeadTakesTheRecordAndTodayAndTheFileOnlyWhereEmpty)
{
    // The record already has a street, so the one in the file must lose; it has no phone prefix,
    // so that one is taken from the file.
    ini::IniFile f(vzs2013::iniHlavicky(2014));
    f.writeString(QStringLiteral("Ulica"), QStringLiteral("Ulica"), QStringLiteral("Iná"));
    f.writeString(QStringLiteral("Telefon"), QStringLiteral("TelPredCislo"), QStringLiteral("02"));
    const Texty t = naplnit(true);
    const QList<QPair<const char*, const char*>> hlavicka = {
        {"Edit_DanIC", "2020123456"}, {"Edit_ICO", "12345678"},   {"Edit_ObchMeno01", "Firma s.r.o."},
        {"Edit_Ulica", "Hlavná"},      {"Edit_Cislo", "12/3a"},    {"Edit_TelPredCislo", "02"},
        // Dated by the end of its year; drawn up today.
        {"Edit_Den01", "31"},          {"Edit_Mesiac01", "12"},    {"Edit_Rok01", "14"},
        {"Edit_ZostavenyDen", "07"},   {"Edit_ZostavenyMesiac", "03"}, {"Edit_ZostavenyRok", "15"},
        {"Edit_RokOd", "14"},          {"Edit_PedObdRokDo", "13"}, {"CheckBox_Riadna", "True"},
        {"CheckBox_Mimoriadna", "False"}, {"CheckBox_Zost", "True"}, {"CheckBox_Schv", "False"},
    };
    for (const auto& [box, text] : hlavicka)
        EXPECT_EQ(t.value(QString::fromLatin1(box)), QString::fromUtf8(text)) << box;
}

TEST_F(Vzs2013FillTest, AFailingStepEndsTheFillWithItsTrailAndTheRowsBeforeStay)
{
    // Each case breaks something, runs a whole fill and names the step that must end the message.
    struct Case {
        const char* name;
        std::function<void()> pokazit;
        const char* trail;
    };
    // The damage adds up, so the order counts. In the second case last year's database is still
    // broken, yet the trail names fillTabSheet2: this year's rows are read before last year's.
    // With the cases swapped, both would stop at that step.
    const QList<Case> cases = {
        // A database the program reads, without what the step reads of it.
        {"LastYear", [this] { rok2013([](db::Connection& c) { c.exec(QStringLiteral("DROP TABLE tbUctOsnova")); }); },
         " >>TFVykazZiskovAStrat.nacitatpredchUdaje"},
        {"Books", [this] { db.exec(QStringLiteral("DROP TABLE tbVykaz")); }, " >>TFVykazZiskovAStrat.fillTabSheet2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.pokazit();
        Texty t = prazdnyVykaz();
        try {
            vzs2013::naplnit(t, db.conn(), false);
            ADD_FAILURE() << "no failure";
        } catch (const platform::PlainException& e) {
            // Only the end of the message is compared, since the text before the trail comes from
            // the failing call.
            EXPECT_TRUE(platform::exceptionMessage(e).endsWith(QString::fromLatin1(c.trail)))
                << platform::exceptionMessage(e).toStdString();
        }
        // The head was filled before.
        EXPECT_EQ(t.value(QStringLiteral("Edit_ICO")), QStringLiteral("12345678"));
    }
}

// ---- INI files ----------------------------------------------------------------------------------

TEST_F(Vzs2013FillTest, TheHeadComesBackFromItsFile)
{
    // A full round trip: fill, type over boxes, save, then load into an empty head. Anything that
    // comes back must have gone through the file.
    Texty t = naplnit(true);
    const QList<QPair<const char*, const char*>> zadane = {
        {"Edit_SKNace01", "62"}, {"Edit_SKNace02", "01"}, {"Edit_SKNace03", "0"}, {"Edit_TelPredCislo", "02"},
        {"Edit_TelCislo", "5555"}, {"Edit_FaxPredcislo", "033"}, {"Edit_FaxCislo", "777"},
        {"Edit_Mail", "uctaren@firma.sk"}, {"Edit_ObchMeno02", "druhý riadok"},
        {"CheckBox_Riadna", "False"}, {"CheckBox_Mimoriadna", "True"}, {"CheckBox_Zost", "False"},
        {"CheckBox_Schv", "True"},
    };
    for (const auto& [box, text] : zadane)
        t[QString::fromLatin1(box)] = QString::fromUtf8(text);
    EXPECT_TRUE(vzs2013::saveToIniFile(t, true, true).isEmpty());

    const ini::IniFile f(vzs2013::iniHlavicky(2014));
    EXPECT_EQ(f.readString(QStringLiteral("Mail"), QStringLiteral("Mail")), QStringLiteral("uctaren@firma.sk"));
    // The pair of kind boxes is stored as one number; 2 stands for the second box, Edit boxes
    // being stored as their texts.
    EXPECT_EQ(f.readString(QStringLiteral("UctZ1"), QStringLiteral("UctZ1")), QStringLiteral("2"));
    EXPECT_EQ(f.readString(QStringLiteral("Fax"), QStringLiteral("FaxPredcislo")), QStringLiteral("033"));

    // The head starts empty because loading fills only empty boxes; a text already there would
    // hide what the file holds.
    Texty znova;
    vzs2013::nacitatHlavicku(f, znova);
    for (const auto& [box, text] : zadane)
        EXPECT_EQ(znova.value(QString::fromLatin1(box)), QString::fromUtf8(text)) << box;
    EXPECT_EQ(znova.value(QStringLiteral("Edit_Cislo")), QStringLiteral("12/3a"));
}

TEST_F(Vzs2013FillTest, TheKindPairsFromTheirNumbers)
{
    // Nothing stored, 0, 1 and an unreadable text choose the first box and 2 the second. Other
    // numbers, such as 7 and -1, choose neither.
    struct Case {
        const char* ulozene; // nullptr: missing
        bool riadna, mimoriadna;
    };
    const QList<Case> cases = {
        {nullptr, true, false}, {"0", true, false}, {"1", true, false}, {"2", false, true},
        {"x", true, false},     {"7", false, false}, {"-1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ulozene ? c.ulozene : "missing");
        // A year that no other step here uses keeps these values apart from the 2014 head. The
        // section is erased first, so no case sees the number of the one before.
        ini::IniFile f(vzs2013::iniHlavicky(2099));
        f.eraseSection(QStringLiteral("UctZ1"));
        if (c.ulozene)
            f.writeString(QStringLiteral("UctZ1"), QStringLiteral("UctZ1"), QString::fromLatin1(c.ulozene));
        // Both boxes start as False, so a True afterwards was set by the load, and for 7 and -1
        // both must still be False.
        Texty t{{QStringLiteral("CheckBox_Riadna"), QStringLiteral("False")},
                {QStringLiteral("CheckBox_Mimoriadna"), QStringLiteral("False")}};
        vzs2013::nacitatHlavicku(f, t);
        EXPECT_EQ(t.value(QStringLiteral("CheckBox_Riadna")), c.riadna ? QStringLiteral("True") : QStringLiteral("False"));
        EXPECT_EQ(t.value(QStringLiteral("CheckBox_Mimoriadna")),
                  c.mimoriadna ? QStringLiteral("True") : QStringLiteral("False"));
    }

    // Both boxes clear keep what the file holds.
    ini::IniFile f(vzs2013::iniHlavicky(2014));
    // Two clear boxes stand for no number, so the save leaves the stored 2 alone. It is read back
    // through a new IniFile, not through the one that wrote it.
    f.writeString(QStringLiteral("UctZ2"), QStringLiteral("UctZ2"), QStringLiteral("2"));
    Texty t{{QStringLiteral("CheckBox_Zost"), QStringLiteral("False")},
            {QStringLiteral("CheckBox_Schv"), QStringLiteral("False")}};
    EXPECT_TRUE(vzs2013::saveToIniFile(t, true, true).isEmpty());
    EXPECT_EQ(ini::IniFile(vzs2013::iniHlavicky(2014)).readString(QStringLiteral("UctZ2"), QStringLiteral("UctZ2")),
              QStringLiteral("2"));
}

TEST_F(Vzs2013FillTest, NameAndSkNaceLoadOnlyIntoWhollyEmptyGroups)
{
    ini::IniFile f(vzs2013::iniHlavicky(2014));
    f.writeString(QStringLiteral("ObchodneMeno"), QStringLiteral("ObchodneMeno01"), QStringLiteral("Uložené"));
    f.writeString(QStringLiteral("SKNace"), QStringLiteral("SKNace01"), QStringLiteral("62"));
    f.writeString(QStringLiteral("SKNace"), QStringLiteral("SKNace02"), QStringLiteral("01"));
    // One filled box in a group blocks the loading of the whole group. Otherwise a stored first
    // line would stand over a typed second line and make a name that nobody entered.
    Texty t{{QStringLiteral("Edit_ObchMeno02"), QStringLiteral("druhý")},
            {QStringLiteral("Edit_SKNace03"), QStringLiteral("9")}};
    vzs2013::nacitatHlavicku(f, t);
    EXPECT_EQ(t.value(QStringLiteral("Edit_ObchMeno01")), QString());
    EXPECT_EQ(t.value(QStringLiteral("Edit_SKNace01")), QString());
    Texty prazdne;
    vzs2013::nacitatHlavicku(f, prazdne);
    EXPECT_EQ(prazdne.value(QStringLiteral("Edit_ObchMeno01")), QStringLiteral("Uložené"));
    EXPECT_EQ(prazdne.value(QStringLiteral("Edit_SKNace02")), QStringLiteral("01"));
}

TEST_F(Vzs2013FillTest, TypedPreviousValuesComeBackNextTimeWhileTheColumnIsOpen)
{
    {
        // Stands for a user who types two amounts into the open previous column. Row 3 follows on
        // recalculation, 500 - 200 = 300, and the next fill must show the same from the file.
        Texty t = naplnit(true);
        t[QStringLiteral("Edit_012")] = QStringLiteral("500.00");
        t[QStringLiteral("Edit_022")] = QStringLiteral("200.00");
        vzs2013::recalcColumn(t, 2);
        EXPECT_TRUE(vzs2013::saveToIniFile(t, true, true).isEmpty());
    }
    const Texty t = naplnit(true);
    EXPECT_EQ(t.value(QStringLiteral("Edit_012")), QStringLiteral("500.00"));
    EXPECT_EQ(t.value(QStringLiteral("Edit_032")), QStringLiteral("300.00"));
    EXPECT_EQ(t.value(QStringLiteral("Edit_612")), QStringLiteral("300.00"));
    const ini::IniFile f(vzs2013::iniRiadkov(2014));
    EXPECT_EQ(f.readString(QStringLiteral("R61"), QStringLiteral("Bezne")), QStringLiteral("0.00"));

    // With last year's database the column is read, and its keys go.
    rok2013([](db::Connection& c) { ucet(c, s("604"), s("001"), 0, 50); });
    // With the column closed the save drops the Predch keys. Left in place, the typed 500.00 could
    // come back in a later fill, although the database has since given another amount.
    EXPECT_TRUE(vzs2013::saveToIniFile(naplnit(false), false, true).isEmpty());
    EXPECT_FALSE(ini::IniFile(vzs2013::iniRiadkov(2014)).valueExists(QStringLiteral("R01"), QStringLiteral("Predch")));
}

TEST_F(Vzs2013FillTest, OnlyACompletedFillSavesItsRows)
{
    // The head is filled and then the dropped table stops the fill, so the statement is half done
    // with its amounts still unread.
    ucet(db.conn(), s("604"), s("001"), 0, 1000);
    db.exec(QStringLiteral("DROP TABLE tbVykaz"));
    Texty t = prazdnyVykaz();
    bool dokoncene = false;
    try {
        vzs2013::naplnit(t, db.conn(), true);
        dokoncene = true;
    } catch (const std::exception&) {
    }
    // If the fill had gone through, the checks below would say nothing about a broken one, so the
    // test stops here.
    ASSERT_FALSE(dokoncene);
    // The head is saved even so, but the rows are not: saving them would put unread amounts over
    // those of an earlier complete fill.
    EXPECT_TRUE(vzs2013::saveToIniFile(t, true, dokoncene).isEmpty());
    EXPECT_TRUE(QFile::exists(vzs2013::iniHlavicky(2014)));
    EXPECT_FALSE(QFile::exists(vzs2013::iniRiadkov(2014)));
}

// Each file that cannot be written is told once with the code of why; the
// rows file says that the amounts typed among its rows were not saved.
TEST_F(Vzs2013FillTest, AFileThatCannotBeWrittenIsToldAndTheOtherIsWritten)
{
    const Texty t = naplnit(true);
    // A directory at the file's path blocks the writing whatever rights the user has, which taking
    // away write permission would not do for an administrator.
    QDir().mkpath(vzs2013::iniHlavicky(2014));
    const QList<vykaz::Hlasenie> chyby = vzs2013::saveToIniFile(t, true, true);
    // Asserted, because the next lines read the first element.
    ASSERT_EQ(chyby.size(), 1);
    EXPECT_TRUE(chyby[0].text.startsWith(QStringLiteral("Súbor ") + vzs2013::iniHlavicky(2014)))
        << chyby[0].text.toStdString();
    EXPECT_EQ(chyby[0].kod, QStringLiteral("078"));
    EXPECT_TRUE(QFile::exists(vzs2013::iniRiadkov(2014)));

    // Clears both paths before the roles are swapped. The first save wrote the rows file, and
    // mkpath could not make a directory where a file stands.
    QDir(vzs2013::iniHlavicky(2014)).removeRecursively();
    QFile::remove(vzs2013::iniRiadkov(2014));
    QDir().mkpath(vzs2013::iniRiadkov(2014));
    const QList<vykaz::Hlasenie> riadky = vzs2013::saveToIniFile(t, true, true);
    ASSERT_EQ(riadky.size(), 1);
    EXPECT_TRUE(riadky[0].text.startsWith(QStringLiteral("Sumy riadkov výkazu ziskov a strát vrátane súm zadaných "
                                                         "ručne sa neuložili: Súbor ")
                                          + vzs2013::iniRiadkov(2014)))
        << riadky[0].text.toStdString();
    EXPECT_EQ(riadky[0].kod, QStringLiteral("078"));
    EXPECT_TRUE(QFile::exists(vzs2013::iniHlavicky(2014)));
}

} // namespace
