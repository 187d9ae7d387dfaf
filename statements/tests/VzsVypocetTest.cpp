/*
 * Checks the arithmetic behind the profit and loss boxes with tables of inputs and expected texts.
 * The tests climb from rounding and reading one box, through each total's formula, to a whole
 * column of 61 rows recalculated after changes. Columns are maps from row number to box text, and
 * amounts are compared as the two-decimal text a box shows. The column tests share helpers that
 * build a column with stale totals and work out its final result by a second route.
 */
#include "VzsVypocet.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this printer by argument-dependent lookup. QString lives in the global
// namespace, so the function must stay outside the unnamed namespace below or failures would print
// raw bytes.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// ---- box texts ---------------------------------------------------------------

struct FormatCase {
    long double value;
    const char* text;
};

TEST(VzsFormat00, TwoDecimalsHalfAwayFromZeroNeverMinusZero)
{
    // Literals without the L suffix are doubles first: 2.675 is stored slightly below that value
    // and must still give 2.68. 0.004999 must stay 0.00, which limits how much the rounding may
    // forgive. 99.995 checks the carry into a new digit, and -0.001 that no minus sign is left
    // before a zero.
    const FormatCase cases[] = {
        {150.5L, "150.50"},      {-150.0L, "-150.00"},    {-0.001L, "0.00"},       {0.0L, "0.00"},
        {10.555, "10.56"},       {-10.555, "-10.56"},     {2.675, "2.68"},         {-0.005, "-0.01"},
        {0.004999L, "0.00"},     {1234567.891L, "1234567.89"}, {1e-7L, "0.00"},    {99.995, "100.00"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(vzs::format00(c.value), QString::fromLatin1(c.text)) << double(c.value);
}

struct TextCase {
    const char* text;
    double value;
    const char* shown; // after leaving the box
};

TEST(VzsHodnota, BoxTextReadAsNumberWithPointElseZero)
{
    // Reading does not round: "10.555" counts as 10.555 and becomes 10.56 only through naFormat00.
    // A comma, a space inside the number, "inf" or plain text makes the whole box 0, while an
    // exponent such as "1e3" is accepted.
    const TextCase cases[] = {
        {"150.5", 150.5, "150.50"}, {"-150", -150.0, "-150.00"}, {"10.555", 10.555, "10.56"},
        {"-0.001", -0.001, "0.00"}, {"1,5", 0.0, "0.00"},         {"1 200.00", 0.0, "0.00"},
        {"abc", 0.0, "0.00"},       {"-", 0.0, "0.00"},           {"", 0.0, "0.00"},
        {"1e3", 1000.0, "1000.00"}, {"inf", 0.0, "0.00"},
    };
    for (const TextCase& c : cases) {
        EXPECT_DOUBLE_EQ(double(vzs::hodnota(QString::fromLatin1(c.text))), c.value) << c.text;
        EXPECT_EQ(vzs::naFormat00(QString::fromLatin1(c.text)), QString::fromLatin1(c.shown)) << c.text;
    }
}

TEST(VzsTextCisla, ShortestTextOfFifteenDigits)
{
    // 0.1 + 0.2 is 0.30000000000000004 as a double; fifteen significant digits hide that tail. No
    // zeros are padded on, so -3.0 gives "-3", and negative zero loses its sign.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {12.5, "12.5"}, {-3.0, "-3"}, {0.0, "0"}, {-0.0, "0"}, {0.1 + 0.2, "0.3"}, {1234567.891, "1234567.891"},
        {100.1 + 200.2, "300.3"}, {-0.07, "-0.07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vzs::textCisla(c.value), QString::fromLatin1(c.text)) << c.value;
}

// ---- totals ------------------------------------------------------------------

TEST(VzsSucty, SixteenTotalsEachAfterItsOperands)
{
    const QList<int> sucty{2, 10, 15, 21, 27, 28, 29, 31, 35, 39, 45, 49, 55, 56, 57, 61};
    for (int r = 1; r <= 61; ++r)
        EXPECT_EQ(vzs::jeSucet(r), sucty.contains(r)) << r;
    // This is the order of calculation, not of printing: 15 and 21 come before 10, which adds them
    // up, and row 61 comes last.
    EXPECT_EQ(vzs::poradieSuctov(), (QList<int>{2, 15, 21, 10, 27, 28, 31, 35, 39, 29, 49, 45, 55, 56, 57, 61}));

    // Each total reads only totals computed before it: a total whose text
    // stands for an operand that comes later would make a second pass differ.
    QMap<int, QString> stlpec;
    // Totals start as 777 and detail rows as distinct amounts, such as 9.25 for row 3. If a total
    // were computed before one of its operands, the first pass would use the 777 and the second
    // the real value.
    for (int r = 1; r <= 61; ++r)
        stlpec[r] = vzs::jeSucet(r) ? QStringLiteral("777") : QString::number(r * 3 + 0.25);
    vzs::prepocitatSucty(stlpec);
    QMap<int, QString> znova = stlpec;
    vzs::prepocitatSucty(znova);
    EXPECT_EQ(znova, stlpec);
}

struct SucetCase {
    int riadok;
    // A row not listed here reads as an empty text and counts as 0.
    QMap<int, QString> operandy;
    const char* vysledok;
};

TEST(VzsSucet, EachFormulaOverItsOperandsAsShown)
{
    // Some operands are decoys: the 1000 in rows 16 and 22 must not reach row 10, whose ten real
    // operands add up to 55. Signs are covered by row 61, where -10 + 30 - 25 gives -5. The last
    // two cases chain, as 12.34 - 20 = -7.66 in row 55 cancels against row 27 in row 56.
    const SucetCase cases[] = {
        {2, {{3, "100"}, {4, "50.5"}}, "150.50"},
        {27, {{2, "100.00"}, {10, "250.00"}}, "-150.00"},
        // Rows 08 and 15 are no operands of row 28.
        {28, {{3, "10"}, {7, "5"}, {8, "1000"}, {11, "2"}, {14, "1"}, {15, "500"}}, "12.00"},
        {28, {{4, "1"}, {5, "2"}, {6, "3"}, {12, "0.5"}, {13, "0.25"}}, "5.25"},
        {61, {{56, "100"}, {57, "30"}, {60, "5"}}, "65.00"},
        {61, {{56, "-10"}, {57, "-30"}, {60, "25"}}, "-5.00"},
        {10, {}, "0.00"},
        {10, {{11, "1"}, {12, "2"}, {13, "3"}, {14, "4"}, {15, "5"}, {16, "1000"}, {20, "6"}, {21, "7"},
              {22, "1000"}, {24, "8"}, {25, "9"}, {26, "10"}},
         "55.00"},
        {21, {{22, "1,5"}, {23, "7"}}, "7.00"},
        {21, {{22, "1 200.00"}, {23, "abc"}}, "0.00"},
        // Each operand counts as the box shows it after leaving.
        {21, {{22, "10.555"}, {23, "10.555"}}, "21.12"},
        {39, {{40, "0.1"}, {41, "0.2"}}, "0.30"},
        {55, {{29, "12.34"}, {45, "20"}}, "-7.66"},
        {56, {{27, "-7.66"}, {55, "7.66"}}, "0.00"},
    };
    for (const SucetCase& c : cases) {
        const QString v = vzs::sucet(c.riadok, [&c](int r) { return c.operandy.value(r); });
        EXPECT_EQ(v, QString::fromLatin1(c.vysledok)) << "row " << c.riadok;
    }
    // Row 1 is no total, so the result is empty although each row offers a value.
    EXPECT_EQ(vzs::sucet(1, [](int) { return QStringLiteral("5"); }), QString());
}

// A column whose detail rows hold amounts, its totals stale.
QMap<int, QString> stlpecSHodnotami()
{
    // Multiples of 10.25 need no rounding at two decimals, so expected totals can be worked out by
    // hand: row 22 holds 225.50 and row 23 holds 235.75. Each total starts as "-1", which a
    // recalculation has to replace.
    QMap<int, QString> s;
    for (int r = 1; r <= 61; ++r)
        s[r] = vzs::jeSucet(r) ? QStringLiteral("-1") : vzs::format00(r * 10.25L);
    return s;
}

// Row 61 from the detail rows alone: revenue rows less cost rows.
long double vysledokPoZdaneni(const QMap<int, QString>& s)
{
    // The two lists hold each detail row once and no totals; row 1 is left out because it does not
    // enter the result. Keep them separate from the formulas, since their value lies in being a
    // second route to row 61.
    const QList<int> vynosy{3, 4, 5, 6, 7, 8, 9, 30, 32, 33, 34, 36, 37, 38, 40, 41, 42, 43, 44};
    const QList<int> naklady{11, 12, 13, 14, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26,
                             46, 47, 48, 50, 51, 52, 53, 54, 58, 59, 60};
    long double v = 0;
    for (int r : vynosy)
        v += vzs::hodnota(vzs::naFormat00(s.value(r)));
    for (int r : naklady)
        v -= vzs::hodnota(vzs::naFormat00(s.value(r)));
    return v;
}

void ocakavajSuhlasnyStlpec(const QMap<int, QString>& s)
{
    // Each total is compared with its own formula over the finished column, which shows that none
    // is stale. That alone would accept a wrong operand, so row 61 is also compared with the sum
    // of the detail rows.
    for (int r : vzs::poradieSuctov())
        EXPECT_EQ(s.value(r), vzs::sucet(r, [&s](int x) { return s.value(x); })) << "row " << r;
    EXPECT_EQ(s.value(61), vzs::format00(vysledokPoZdaneni(s)));
}

TEST(VzsPrepocitatSucty, WholeColumnAgreesAfterAChangedRow)
{
    QMap<int, QString> s = stlpecSHodnotami();
    vzs::prepocitatSucty(s);
    ocakavajSuhlasnyStlpec(s);
    EXPECT_EQ(s.value(21), QStringLiteral("461.25")); // 22 + 23, the stale "-1" replaced
    EXPECT_EQ(s.value(31), QStringLiteral("1014.75"));

    const QString r61 = s.value(61);
    s[3] = QStringLiteral("1000");
    vzs::prepocitatSucty(s);
    ocakavajSuhlasnyStlpec(s);
    // Row 3 held 30.75, so row 61 must grow by exactly 969.25. Exact comparison works because all
    // amounts at this point are multiples of 0.25, which binary numbers hold without error.
    EXPECT_EQ(vzs::hodnota(s.value(61)) - vzs::hodnota(r61), 1000.0L - 30.75L);

    s[59] = QStringLiteral("500.5");
    vzs::prepocitatSucty(s);
    ocakavajSuhlasnyStlpec(s);
    EXPECT_EQ(s.value(57), QStringLiteral("1095.00")); // 58 (594.50) + 59

    // A typed 10.555 counts as the 10.56 the box shows.
    s[22] = QStringLiteral("10.555");
    s[23] = QStringLiteral("0");
    vzs::prepocitatSucty(s);
    ocakavajSuhlasnyStlpec(s);
    EXPECT_EQ(s.value(21), QStringLiteral("10.56"));
}

// ---- codes of a row --------------------------------------------------------------

TEST(VzsKodyPridelenia, SplitAtCommasAndLineBreaksTrimmed)
{
    // Empty pieces between separators are dropped, and so is a text of blanks alone. A range such
    // as "562001-099" stays one code; it is not expanded here.
    const struct {
        const char* text;
        QStringList kody;
    } cases[] = {
        {"665001,665002", {"665001", "665002"}},
        {"665001, 665002", {"665001", "665002"}},
        {"665001,\r\n665002\n665003", {"665001", "665002", "665003"}},
        {" ,665, ,,666 ,", {"665", "666"}},
        {"562001-099", {"562001-099"}},
        {"", {}},
        {" \n ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vzs::kodyPridelenia(QString::fromLatin1(c.text)), c.kody) << c.text;
}

} // namespace
