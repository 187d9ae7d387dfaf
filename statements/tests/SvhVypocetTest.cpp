/*
 * Checks the balance sheet's arithmetic, from the rules for rows and box names up to a full
 * recalculation. A statement is a Texty, which maps box names such as Edit_043Brutto to amount
 * texts; the calculation reads its terms from there and writes its sums back. setSumRiadok works
 * out one sum row from the terms as they stand, while prepocitatVsetko goes through all sum rows
 * and so needs sub-totals before the totals that use them. Results are held against worked cases,
 * the printed formulas and the reading and rounding of CService and vzs. Each test builds its own
 * texts, and random ones use fixed seeds.
 */
#include "SvhVypocet.h"

#include "ServiceU.h"
#include "VzsVypocet.h"

#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <utility>

// Placed outside the unnamed namespace because gtest looks for PrintTo in the namespace of the
// argument's type, and QString lives in the global one. Failures then show readable text in
// quotes.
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

// ---- rows and names ------------------------------------------------------------

TEST(SvhRiadky, ThirtySumRowsSidesAndPages)
{
    // Kept in ascending order, because the sorted result of poradieSuctov is compared with it
    // below.
    const QList<int> sucty{1,  2,  3,  11, 21, 33, 34,  41,  42,  53,  54,  66,  71,  74,  79,
                           80, 81, 87, 90, 93, 97, 100, 101, 102, 103, 118, 122, 123, 136, 141};
    // Starts and ends two numbers outside the rows 1 to 145, so values past either end must be
    // neither sum rows nor assets.
    for (int r = -1; r <= 147; ++r) {
        EXPECT_EQ(svh::jeSucet(r), sucty.contains(r)) << r;
        EXPECT_EQ(svh::jeAktivum(r), r >= 1 && r <= 78) << r;
    }
    // Sorting drops the calculation order and leaves the check that each sum row occurs exactly
    // once. Whether the order itself works is shown by the tests that run prepocitatVsetko.
    QList<int> poradie = svh::poradieSuctov();
    std::sort(poradie.begin(), poradie.end());
    EXPECT_EQ(poradie, sucty);

    // Mostly the first and last row of each page. Page 7 holds both sides, assets 71 to 78 and
    // then 79 to 89; a row outside the statement has page 0.
    const struct {
        int riadok;
        int strana;
    } strany[] = {{0, 0},   {1, 2},   {14, 2},  {15, 3},  {28, 3},  {29, 4},  {42, 4},  {43, 5},  {56, 5},
                  {57, 6},  {70, 6},  {71, 7},  {78, 7},  {79, 7},  {89, 7},  {90, 8},  {117, 8}, {118, 9},
                  {145, 9}, {146, 0}, {-3, 0}};
    for (const auto& c : strany)
        EXPECT_EQ(svh::stranaRiadku(c.riadok), c.strana) << c.riadok;
}

TEST(SvhRiadky, ColumnsAndBoxNames)
{
    const QStringList aktiva{lat("Brutto"), lat("Korekcia"), lat("Netto2"), lat("Netto3")};
    const QStringList pasiva{lat("Bezne"), lat("Predch")};
    EXPECT_EQ(svh::stlpce(1), aktiva);
    EXPECT_EQ(svh::stlpce(78), aktiva);
    EXPECT_EQ(svh::stlpce(79), pasiva);
    EXPECT_EQ(svh::stlpce(145), pasiva);
    EXPECT_TRUE(svh::stlpce(0).isEmpty());
    EXPECT_TRUE(svh::stlpce(146).isEmpty());
    EXPECT_EQ(svh::stlpecPredch(43), lat("Netto3"));
    EXPECT_EQ(svh::stlpecPredch(100), lat("Predch"));
    // A row outside the statement has no previous-period column, and the answer is an empty text.
    EXPECT_EQ(svh::stlpecPredch(200), QString());
    EXPECT_EQ(svh::nazovBoxu(43, lat("Brutto")), lat("Edit_043Brutto"));
    EXPECT_EQ(svh::nazovBoxu(145, lat("Predch")), lat("Edit_145Predch"));

    // The prefix may be in any case, but the row needs exactly three digits within 001 to 145. A
    // column counts only if it belongs to the row's side: Edit_043Bezne still gives row 43, yet no
    // column, as Bezne exists from row 79 on.
    const struct {
        const char* nazov;
        int riadok;
        const char* stlpec;
    } mena[] = {
        {"Edit_043Brutto", 43, "Brutto"},  {"EDIT_043Netto3", 43, "Netto3"}, {"edit_100Bezne", 100, "Bezne"},
        {"Edit_043Bezne", 43, ""},         {"Edit_100Brutto", 100, ""},      {"Edit_001", 1, ""},
        {"Edit_DicStr2", 0, ""},           {"Edit_000Brutto", 0, ""},        {"Edit_146Bezne", 0, ""},
        {"Edit_4Brutto", 0, ""},           {"Box_043Brutto", 0, ""},         {"", 0, ""},
    };
    for (const auto& c : mena) {
        EXPECT_EQ(svh::riadokMena(lat(c.nazov)), c.riadok) << c.nazov;
        EXPECT_EQ(svh::stlpecMena(lat(c.nazov)), lat(c.stlpec)) << c.nazov;
    }
}

// Text that doesn't read as a finite number counts as 0, including a decimal comma, a blank
// between digits and "inf". Formatting rounds halves away from zero: 0.125 is exact in binary and
// gives 0.13. An amount rounded to zero loses its minus, so -0.004 gives 0.00.
TEST(SvhHodnota, TextAsNumberAndAmountsAsZeroPointZeroZero)
{
    const struct {
        const char* text;
        double hodnota;
        const char* format;
    } cases[] = {
        {"1e3", 1000.0, "1000.00"}, {"12,50", 0.0, "0.00"},      {"abc", 0.0, "0.00"},   {"", 0.0, "0.00"},
        {"-150", -150.0, "-150.00"}, {"10.555", 10.555, "10.56"}, {"-0.004", -0.004, "0.00"},
        {"0.125", 0.125, "0.13"},    {"1 200", 0.0, "0.00"},      {"inf", 0.0, "0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(svh::hodnota(lat(c.text)), c.hodnota) << c.text;
        EXPECT_EQ(svh::format00(svh::hodnota(lat(c.text))), lat(c.format)) << c.text;
    }
    EXPECT_EQ(svh::format00(-0.0), lat("0.00"));
}

// The boxes' texts are written and read on a path of their own: it must
// give what the amount service and the plain number reading give, to the bit.
TEST(SvhHodnota, BoxTextsAsTheServiceWritesAndReadsThem)
{
    // Signed zeros, amounts at or near half a cent, very large values, infinities and NaN.
    // Several, such as 1.005 and 2.675, have no exact binary form and are stored slightly below
    // the half cent, where a plain multiply-and-round could differ from decimal rounding.
    const double hodnoty[] = {0.0,        -0.0,       0.005,      -0.005,       0.004999,   2.675,
                              -2.675,     1.005,      123456.785, -99.995,      1e-300,     0.1 + 0.2,
                              9.99e12,    -9.99e12,   999999999999999.0,        1e15,       -1e15,
                              1e20,       std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (const double v : hodnoty) {
        EXPECT_EQ(svh::format00(v), CService::sumaText(v)) << v;
        EXPECT_EQ(svh::centy(v), CService::centyDesatinne(v)) << v;
    }
    // Amounts near and at half cents, of every size the quick path takes
    // and just past it.
    QRandomGenerator rng(7);
    // The exponent runs from 0 to 14, so cele stays below 1e14 and the first amount stays around
    // 1e12 at most. With cele 1234 and zlomok 0.5 it is 12.345, half a cent; 0.2500001 and
    // 0.7499999 sit just beside the quarters. Odd rounds are negative.
    for (int i = 0; i < 20000; ++i) {
        const double znamienko = i % 2 ? -1.0 : 1.0;
        const double cele = std::floor(std::pow(10.0, rng.bounded(15)) * rng.generateDouble());
        // The neighbouring double of 1e12: just above it in every third round, starting with the
        // first, and just below it in the others. Adding up to a cent then tries both sides of
        // that limit.
        const double okraj = std::nextafter(1e12, i % 3 ? 0.0 : 1e13);
        for (const double zlomok : {0.5, 0.25, 0.2500001, 0.75, 0.7499999, 0.0, rng.generateDouble()})
            for (const double x : {(cele + zlomok) / 100.0, okraj + zlomok / 100.0})
                ASSERT_EQ(svh::centy(znamienko * x), CService::centyDesatinne(znamienko * x)) << x;
    }

    // Plain two-decimal texts stand beside ones that only resemble them: a missing leading digit,
    // a misplaced minus, a trailing blank, a plus sign, an exponent. Both readers must agree on
    // each, whether they take it as a number or as 0.
    const char* const texty[] = {"0.00",           "-0.00",           "12.34",          "-12.34",
                                 "007.50",         "9999999999999.99", "-9999999999999.99", "99999999999999.99",
                                 "0.1",            "1.005",           "-.50",           ".50",
                                 "1.-5",           "- 1.00",          "1.00 ",          "+1.00",
                                 "1e3",            "",                "-",              "12,50"};
    for (const char* t : texty) {
        const double a = svh::hodnota(lat(t));
        const double b = double(vzs::hodnota(lat(t)));
        EXPECT_EQ(a, b) << t;
        // Needed beside the comparison above, since -0.0 == 0.0 holds and a lost sign on "-0.00"
        // would go unnoticed.
        EXPECT_EQ(std::signbit(a), std::signbit(b)) << t;
    }
}

// ---- sum rows ------------------------------------------------------------------

struct SucetCase {
    const char* nazov;
    QList<std::pair<const char*, const char*>> vstup;
    int riadok; // 0: the full order
    // Only these boxes are compared. An input box repeated here, like the "abc" of row 004, must
    // come through unchanged.
    QList<std::pair<const char*, const char*>> ocakavane;
};

// Each case runs either a single row or the full order, and the difference matters:
// setSumRiadok(3, ...) fills row 003 alone, while the balance in row 100 needs all the totals
// before it.
TEST(SvhSucty, SumRowsReadTheirTermsAsShownAndWriteZeroPointZeroZero)
{
    // In "balancing", 1000.00 of assets and 300.00 in row 107 leave 1000 - 300 = 700.00 for row
    // 100, and row 079 becomes 700 + 300 = 1000.00. Terms are rounded before they are added:
    // 10.555 twice gives 10.56 + 10.56 = 21.12, not 21.11, and 0.004 twice gives 0.00, not 0.01.
    const SucetCase cases[] = {
        {"a term that is no number counts 0 and keeps its text",
         {{"Edit_004Brutto", "abc"}, {"Edit_005Brutto", "10.00"}, {"Edit_006Brutto", "12,50"}},
         3,
         {{"Edit_003Brutto", "10.00"}, {"Edit_004Brutto", "abc"}, {"Edit_006Brutto", "12,50"}}},
        {"net amount of a sum row is its own gross less correction",
         {{"Edit_004Brutto", "100.00"}, {"Edit_004Korekcia", "30.00"}, {"Edit_004Netto2", "50.00"}},
         3,
         {{"Edit_003Brutto", "100.00"}, {"Edit_003Korekcia", "30.00"}, {"Edit_003Netto2", "70.00"},
          {"Edit_003Netto3", "0.00"}}},
        {"previous net amount sums the terms' previous net amounts",
         {{"Edit_004Netto3", "40.00"}},
         3,
         {{"Edit_003Netto3", "40.00"}, {"Edit_003Brutto", "0.00"}, {"Edit_003Netto2", "0.00"}}},
        {"balancing", {{"Edit_004Brutto", "1000.00"}, {"Edit_107Bezne", "300.00"}}, 0,
         {{"Edit_001Netto2", "1000.00"}, {"Edit_102Bezne", "300.00"}, {"Edit_101Bezne", "300.00"},
          {"Edit_100Bezne", "700.00"}, {"Edit_080Bezne", "700.00"}, {"Edit_079Bezne", "1000.00"}}},
        {"a loss", {{"Edit_107Bezne", "250.00"}}, 0,
         {{"Edit_100Bezne", "-250.00"}, {"Edit_080Bezne", "-250.00"}, {"Edit_079Bezne", "0.00"}}},
        {"previous column of row 100", {{"Edit_004Netto3", "500.00"}, {"Edit_107Predch", "200.00"}}, 0,
         {{"Edit_100Predch", "300.00"}, {"Edit_079Predch", "500.00"}, {"Edit_001Netto3", "500.00"}}},
        {"sub-totals before totals in one pass", {{"Edit_104Bezne", "50.00"}, {"Edit_103Bezne", ""}}, 0,
         {{"Edit_103Bezne", "50.00"}, {"Edit_102Bezne", "50.00"}, {"Edit_101Bezne", "50.00"}}},
        {"leaf 121 beside sub-totals", {{"Edit_121Bezne", "10.00"}}, 0, {{"Edit_101Bezne", "10.00"}}},
        {"leaf 085 beside sub-totals", {{"Edit_085Bezne", "10.00"}}, 0,
         {{"Edit_100Bezne", "-10.00"}, {"Edit_080Bezne", "0.00"}, {"Edit_079Bezne", "0.00"}}},
        {"terms count as shown: 0.004 twice", {{"Edit_004Brutto", "0.004"}, {"Edit_005Brutto", "0.004"}}, 3,
         {{"Edit_003Brutto", "0.00"}}},
        {"terms count as shown: 10.555 twice", {{"Edit_004Brutto", "10.555"}, {"Edit_005Brutto", "10.555"}}, 3,
         {{"Edit_003Brutto", "21.12"}, {"Edit_004Brutto", "10.555"}}},
        {"a typed text in a sum row is overwritten", {{"Edit_003Brutto", "999"}, {"Edit_003Netto2", "x"}}, 3,
         {{"Edit_003Brutto", "0.00"}, {"Edit_003Netto2", "0.00"}}},
        {"a leaf row has no operation", {{"Edit_004Brutto", "5"}}, 4, {{"Edit_004Brutto", "5"}}},
        {"exponent form counts", {{"Edit_142Predch", "1e3"}}, 141, {{"Edit_141Predch", "1000.00"}}},
    };
    for (const SucetCase& c : cases) {
        Texty texty;
        for (const auto& [k, v] : c.vstup)
            texty.insert(lat(k), lat(v));
        if (c.riadok == 0)
            svh::prepocitatVsetko(texty);
        else
            svh::setSumRiadok(c.riadok, texty);
        // A box that was never written reads as an empty text, so an expected "0.00" also proves
        // that the box was filled.
        for (const auto& [k, v] : c.ocakavane)
            EXPECT_EQ(texty.value(lat(k)), lat(v)) << c.nazov << ": " << k;
    }
}

// Compares the whole set of keys: 14 asset sum rows with four boxes and 16 others with two make
// 88. A leaf box created merely by reading it would fail the test.
TEST(SvhSucty, EmptyStatementGivesZeroInEverySumBoxAndWritesNothingElse)
{
    Texty texty;
    svh::prepocitatVsetko(texty);
    QSet<QString> ocakavane;
    for (int r = 1; r <= 145; ++r)
        if (svh::jeSucet(r))
            for (const QString& s : svh::stlpce(r))
                ocakavane.insert(svh::nazovBoxu(r, s));
    EXPECT_EQ(QSet<QString>(texty.keyBegin(), texty.keyEnd()), ocakavane);
    for (auto it = texty.cbegin(); it != texty.cend(); ++it)
        EXPECT_EQ(it.value(), lat("0.00")) << it.key().toStdString();
}

// The statutory formulas as the printed row titles state them: "row = terms".
const char* const kVzorce[] = {
    "001=002+033+074",
    "002=003+011+021",
    "003=004+005+006+007+008+009+010",
    "011=012+013+014+015+016+017+018+019+020",
    "021=022+023+024+025+026+027+028+029+030+031+032",
    "033=034+041+053+066+071",
    "034=035+036+037+038+039+040",
    "041=042+046+047+048+049+050+051+052",
    "042=043+044+045",
    "053=054+058+059+060+061+062+063+064+065",
    "054=055+056+057",
    "066=067+068+069+070",
    "071=072+073",
    "074=075+076+077+078",
    "079=080+101+141",
    "080=081+085+086+087+090+093+097+100",
    "081=082+083+084",
    "087=088+089",
    "090=091+092",
    "093=094+095+096",
    "097=098+099",
    "101=102+118+121+122+136+139+140",
    "102=103+107+108+109+110+111+112+113+114+115+116+117",
    "103=104+105+106",
    "118=119+120",
    "122=123+127+128+129+130+131+132+133+134+135",
    "123=124+125+126",
    "136=137+138",
    "141=142+143+144+145",
};

// Amounts in whole cents, so that the checks compare exactly.
qint64 centy(const Texty& t, int r, const char* stlpec)
{
    // Rounding is needed because the product can miss the whole cent: 0.29 * 100.0 is slightly
    // below 29 in binary, and truncating would give 28.
    return qRound64(svh::hodnota(t.value(svh::nazovBoxu(r, lat(stlpec)))) * 100.0);
}

// Fills all leaf rows at random, recalculates once and holds every sum row against its formula.
// Row 100 has no entry in kVzorce, being the balancing amount, and is checked on its own
// afterwards.
TEST(SvhSucty, RandomLeavesFullOrderBalancesAndEverySumRowMatchesItsFormula)
{
    for (quint32 seed : {1u, 7u, 2024u}) {
        QRandomGenerator rng(seed);
        Texty texty;
        for (int r = 1; r <= 145; ++r) {
            // Sum rows start with "stale" in their first column, which counts as 0. A total worked
            // out before its sub-total would therefore miss that amount and break its formula.
            // Leaves get amounts from -10000.00 to 10000.00.
            if (svh::jeSucet(r))
                texty.insert(svh::nazovBoxu(r, svh::stlpce(r).first()), lat("stale"));
            else
                for (const QString& s : svh::stlpce(r))
                    texty.insert(svh::nazovBoxu(r, s),
                                 svh::format00((rng.bounded(2000001) - 1000000) / 100.0));
        }
        svh::prepocitatVsetko(texty);

        for (const char* v : kVzorce) {
            // "081=082+083+084" gives row 81 and the terms 82, 83 and 84. toInt reads base 10 by
            // default, so the leading zeros don't make the numbers octal.
            const QStringList casti = lat(v).split(QLatin1Char('='));
            const int r = casti.at(0).toInt();
            QList<int> cleny;
            for (const QString& c : casti.at(1).split(QLatin1Char('+')))
                cleny << c.toInt();
            // Netto2 is left out because a sum row takes it from its own gross less correction,
            // not from its terms; that is checked separately below.
            const QList<const char*> stlpce = svh::jeAktivum(r) ? QList<const char*>{"Brutto", "Korekcia", "Netto3"}
                                                                 : QList<const char*>{"Bezne", "Predch"};
            for (const char* s : stlpce) {
                qint64 sucet = 0;
                for (int c : cleny)
                    sucet += centy(texty, c, s);
                EXPECT_EQ(centy(texty, r, s), sucet) << "seed " << seed << " row " << r << ' ' << s;
            }
            if (svh::jeAktivum(r))
                EXPECT_EQ(centy(texty, r, "Netto2"), centy(texty, r, "Brutto") - centy(texty, r, "Korekcia"))
                    << "seed " << seed << " row " << r;
        }
        // The rows subtracted are the terms of row 080 except row 100 itself, plus rows 101 and
        // 141. What they leave of total assets must be row 100, with Netto2 matched to Bezne and
        // Netto3 to Predch.
        qint64 odpocet = 0, odpocetPredch = 0;
        for (int c : {81, 85, 86, 87, 90, 93, 97, 101, 141}) {
            odpocet += centy(texty, c, "Bezne");
            odpocetPredch += centy(texty, c, "Predch");
        }
        EXPECT_EQ(centy(texty, 100, "Bezne"), centy(texty, 1, "Netto2") - odpocet) << seed;
        EXPECT_EQ(centy(texty, 100, "Predch"), centy(texty, 1, "Netto3") - odpocetPredch) << seed;
        // Follows from the balance: row 100 takes up whatever difference there is, so both sides
        // agree even for random leaves.
        EXPECT_EQ(centy(texty, 79, "Bezne"), centy(texty, 1, "Netto2")) << seed;
        EXPECT_EQ(centy(texty, 79, "Predch"), centy(texty, 1, "Netto3")) << seed;

        // One pass leaves every sum row agreeing: a second changes nothing.
        Texty znova = texty;
        // A sum row computed too early in the first pass would pick up the finished sub-totals now
        // and change, so equal texts confirm the order as well.
        svh::prepocitatVsetko(znova);
        EXPECT_EQ(znova, texty) << seed;
    }
}

} // namespace
