/*
 * Checks the text and number functions of CService, from rounding and amounts in words to padding,
 * splitting and error codes. Two rounding rules stand side by side: RoundD, naCenty and Rounder
 * round the binary value a double really holds, while sumaText, centyDesatinne and
 * naCentyDesatinne round the decimal number it stands for. Both take halves away from zero, so
 * they part only where the stored value lies just beside a half. The tests share no state and can
 * run in any order.
 */
#include "ServiceU.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

TEST(ServiceRoundD, RoundsHalvesAwayFromZeroOnTheGivenBinaryValue)
{
    // 1.005 and 2.675 are stored slightly below the written number and go down to 1.00 and 2.67;
    // 2.345 is stored slightly above and goes up; 0.125 is an exact half. A negative d rounds left
    // of the point: 1235 at -1 gives 1240.
    const struct {
        double x;
        int d;
        double expected;
    } cases[] = {
        {2.5, 0, 3},        {-2.5, 0, -3},      {0.125, 2, 0.13},  {-0.125, 2, -0.13},
        {2.345, 2, 2.35},   {1.005, 2, 1.00},   {2.675, 2, 2.67},  {1.255, 2, 1.25},
        {3.14159, 2, 3.14}, {0.0, 2, 0.0},      {-2.4, 0, -2},     {1234.5, -1, 1230},
        {1235.0, -1, 1240}, {19.999, 2, 20.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " to " << c.d);
        EXPECT_EQ(double(CService::RoundD(c.x, c.d)), c.expected);
    }
}

TEST(ServiceCents, RoundAsRoundDAndNeverGiveMinusZero)
{
    const struct {
        double v;
        double naCenty;
        qint64 centy;
    } cases[] = {
        {3.336, 3.34, 334}, {-0.125, -0.13, -13}, {-0.004, 0.0, 0}, {1034.5, 1034.5, 103450}, {0.0, 0.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v);
        EXPECT_EQ(CService::naCenty(c.v), c.naCenty);
        // Minus zero compares equal to zero, so the check above cannot see the sign.
        if (c.naCenty == 0)
            EXPECT_FALSE(std::signbit(CService::naCenty(c.v)));
        EXPECT_EQ(CService::centy(c.v), c.centy);
    }
}

// What a statutory file writes: the amount rounded on its decimal value,
// half away from zero, one rule for the text and the number; the books'
// binary rounding (naCenty) stays as it is.
TEST(ServiceCents, StatutoryAmountsRoundTheDecimalValueHalfAwayFromZero)
{
    // 10.555 is stored just below its half cent, so the books give 10.55, while the decimal rule
    // takes it as written and gives 10.56. Real near misses still go down: 2.67499999 gives 2.67.
    const struct {
        double v;
        const char* text;
        qint64 centy;
        double naCenty; // the books' rule, for contrast where it differs (NAN: not compared)
    } cases[] = {
        {6.005, "6.01", 601, 6.0},
        {100.005, "100.01", 10001, 100.0},
        {1.005, "1.01", 101, 1.0},
        {-2.675, "-2.68", -268, -2.67},
        {2.675, "2.68", 268, 2.67},
        {10.555, "10.56", 1056, 10.55},
        {0.004, "0.00", 0, 0.0},
        {-0.004, "0.00", 0, 0.0},
        {-0.005, "-0.01", -1, -0.01},
        {0.0, "0.00", 0, 0.0},
        {1234.5, "1234.50", 123450, 1234.5},
        {9999999999.995, "10000000000.00", 1000000000000, NAN},
        {123456789012.345, "123456789012.35", 12345678901235, NAN},
        {-98765432.105, "-98765432.11", -9876543211, NAN},
        // Just off a half cent; a sum landing on one; a half cent in the
        // text's last digit of a large amount.
        {2.67499999, "2.67", 267, NAN},
        {2.67500001, "2.68", 268, NAN},
        {123456.78499999, "123456.78", 12345678, NAN},
        {0.1 + 0.2 + 0.005, "0.31", 31, NAN},
        {8000000000000.125, "8000000000000.13", 800000000000013, NAN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.v);
        EXPECT_EQ(CService::sumaText(c.v), QString::fromLatin1(c.text));
        EXPECT_EQ(CService::centyDesatinne(c.v), c.centy);
        // The number is the whole cents divided by 100, and printed with two decimals it is the
        // text again, so the three results cannot drift apart.
        EXPECT_EQ(CService::naCentyDesatinne(c.v), c.centy / 100.0);
        EXPECT_EQ(QString::number(CService::naCentyDesatinne(c.v), 'f', 2), QString::fromLatin1(c.text));
        // NaN equals nothing, itself included, so these rows have to skip the comparison.
        if (!std::isnan(c.naCenty))
            EXPECT_EQ(CService::naCenty(c.v), c.naCenty);
    }
    EXPECT_FALSE(std::signbit(CService::naCentyDesatinne(-0.004)));
    // A value that is not finite has no cents and gives zero.
    EXPECT_EQ(CService::centyDesatinne(std::nan("")), 0);
    EXPECT_EQ(CService::naCentyDesatinne(HUGE_VAL), 0.0);
    EXPECT_EQ(CService::sumaText(-HUGE_VAL), "0.00");
}

// Amounts of every size up to 1e12, most of them far from a half cent: the
// cents are those of the amount's text at 15 significant digits, rounded
// half away from zero.
TEST(ServiceCents, AreThoseOfTheFifteenDigitText)
{
    // Works out the expected cents from the printed text, independently of CService. The decimals
    // fill up 15 significant digits: 1234.5 has four before the point and gets 11. At least three
    // are kept, because the third decides the rounding. Amounts below 1 skip log10, which is minus
    // infinity at zero.
    const auto zTextu = [](double v) {
        const QString t = QString::number(std::fabs(v), 'f', qBound(3, 15 - (std::fabs(v) >= 1.0
                                                                     ? int(std::floor(std::log10(std::fabs(v)))) + 1
                                                                     : 1), 15));
        const qsizetype bodka = t.indexOf(QLatin1Char('.'));
        qint64 centy = t.left(bodka).toLongLong() * 100 + t.mid(bodka + 1, 2).toLongLong();
        // The third decimal alone decides a rounding away from zero: 2.675 gives 267, and the 5
        // makes it 268. The sign is put back only after that, so negative amounts mirror positive
        // ones.
        if (t.at(bodka + 3) >= QLatin1Char('5'))
            ++centy;
        return v < 0 ? -centy : centy;
    };
    // A fixed start gives the same amounts on each run. It must not be zero, since the shifts
    // below would then yield nothing but zero.
    quint64 x = 88172645463325252ULL;
    for (int i = 0; i < 20000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        // Whole cents, a fraction of a cent, and a scale from 1e-3 to 1e12.
        const double v = double(qint64(x % 2000001) - 1000000) / 100.0 * std::pow(10.0, double(x % 11) - 1)
            + double((x >> 20) % 1000) / 100000.0;
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << v);
        ASSERT_EQ(CService::centyDesatinne(v), zTextu(v));
    }
}

TEST(ServiceDecimalText, ReadsTypedAmountsAsDecimalsAndRoundsHalfAwayFromZero)
{
    // A comma or a dot may separate the decimals, but only once; blanks are accepted around the
    // number, not inside it. Rounding takes the text as a whole, so 2.49999 at 0 gives 2 and not 3
    // by way of 2.5. The room for whole digits shrinks with more decimals: 15 pass at two, but
    // only 14 at four.
    const struct {
        const char* text;
        int decimals;
        const char* rounded; // "" where the text is refused
    } cases[] = {
        {"1,005", 2, "1.01"},
        {"1.005", 2, "1.01"},
        {"-1,005", 2, "-1.01"},
        {"-0,004", 2, "0.00"},
        {"0.6250", 2, "0.63"},
        {"10,5", 4, "10.5000"},
        {"3,33333", 4, "3.3333"},
        {" 12 ", 2, "12.00"},
        {",5", 2, "0.50"},
        {"5,", 2, "5.00"},
        {"+7", 0, "7"},
        {"2.49999", 0, "2"},
        {"999999999999999.995", 2, "1000000000000000.00"},
        {"", 2, ""},
        {"-", 2, ""},
        {",", 2, ""},
        {"1,2,3", 2, ""},
        {"1.2,3", 2, ""},
        {"12a", 2, ""},
        {"1 000", 2, ""},
        {"1e3", 2, ""},
        {"1234567890123456", 2, ""},
        {"12345678901234", 4, "12345678901234.0000"},
        {"123456789012345", 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CService::desatinnyTextZaokruhleny(QString::fromUtf8(c.text), c.decimals),
                  QString::fromLatin1(c.rounded));
        EXPECT_EQ(CService::desatinnyText(QString::fromUtf8(c.text), c.decimals).has_value(), *c.rounded != 0);
    }
    // The value counts units of the last decimal kept: at two decimals, 1,005 is 101 hundredths.
    EXPECT_EQ(CService::desatinnyText(u"1,005", 2), 101);
    EXPECT_EQ(CService::desatinnyText(u"-2,675", 2), -268);
}

TEST(ServiceRounder, RoundsHalfUpAndNegativeValuesSymmetrically)
{
    // As with RoundD, the stored value decides, so 2.675 gives 2.67. Negative decimals differ: 7.0
    // at -2 stays 7.0, where rounding to hundreds would give 0.
    const struct {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {2.5, 0, 3},      {2.4999, 0, 2},    {0.125, 2, 0.13}, {2.675, 2, 2.67},
        {1.26, 1, 1.3},   {7.0, -2, 7.0},    {-2.4, 0, -2},    {-2.5, 0, -3},
        {-0.125, 2, -0.13}, {-2.6, 0, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.decimals);
        EXPECT_EQ(CService::Rounder(c.value, c.decimals), c.expected);
    }
}

TEST(ServiceFEurSlovom, WritesAmountsInSlovakWords)
{
    // The words are joined without blanks and the cents follow as two digits: 1234.56 is tisíc,
    // dvesto, tridsaťštyri and .56. A single hundred or thousand goes without jeden, a single
    // million has it, and the word for million changes with the count. Amounts below zero or from
    // ten million up give an empty text.
    const struct {
        double amount;
        const char* words;
    } cases[] = {
        {0, "nula.00"},
        {0.5, "nula.50"},
        {1, "jeden.00"},
        {2, "dva.00"},
        {12.30, "dvanásť.30"},
        {13, "trinásť.00"},
        {21, "dvadsaťjeden.00"},
        {84, "osemdesiatštyri.00"},
        {100, "sto.00"},
        {101, "stojeden.00"},
        {123, "stodvadsaťtri.00"},
        {123.45, "stodvadsaťtri.45"},
        {200, "dvesto.00"},
        {999, "deväťstodeväťdesiatdeväť.00"},
        {1000, "tisíc.00"},
        {1100, "tisícsto.00"},
        {1234.56, "tisícdvestotridsaťštyri.56"},
        {2000, "dvetisíc.00"},
        {13000, "trinásťtisíc.00"},
        {21000, "dvadsaťjedentisíc.00"},
        {84000, "osemdesiatštyritisíc.00"},
        {100000, "stotisíc.00"},
        {101000, "stojedentisíc.00"},
        {105020, "stopäťtisícdvadsať.00"},
        {123000, "stodvadsaťtritisíc.00"},
        {205000, "dvestopäťtisíc.00"},
        {300000, "tristotisíc.00"},
        {1000000, "jedenmilión.00"},
        {1001000, "jedenmilióntisíc.00"},
        {2000000, "dvamilióny.00"},
        {3200101, "trimilióny" "dvestotisíc" "sto" "jeden.00"},
        {9999999.99, "deväťmiliónovdeväťstodeväťdesiatdeväťtisícdeväťstodeväťdesiatdeväť.99"},
        {10000000, ""},
        {-5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount);
        EXPECT_EQ(CService::fEurSlovom(c.amount), u(c.words));
    }
}

TEST(ServiceText, PaddingCuttingAndSelecting)
{
    // The length is a minimum here: 1234 at 2 is not cut, whereas StringPad below cuts to its
    // length.
    EXPECT_EQ(CService::fillOustartText("0", "7", 2), "07");
    EXPECT_EQ(CService::fillOustartText("0", "12", 2), "12");
    EXPECT_EQ(CService::fillOustartText("0", "", 3), "000");
    EXPECT_EQ(CService::fillOustartText("0", "1234", 2), "1234");
    // Two characters are missing and the pad goes in once for each, so the result ends up longer
    // than 3.
    EXPECT_EQ(CService::fillOustartText("ab", "x", 3), "ababx"); // a longer pad repeats whole

    // The last argument chooses the side that is filled: true the right, false the left.
    EXPECT_EQ(CService::StringPad("abcdef", " ", 3, true), "abc");
    EXPECT_EQ(CService::StringPad("ab", "*", 4, false), "**ab");
    EXPECT_EQ(CService::StringPad("ab", "*", 4, true), "ab**");
    EXPECT_EQ(CService::StringPad("abc", "*", 3, false), "abc");

    EXPECT_EQ(CService::StringToCaseSelect("faV", {"FaP", "FaV"}), 1);
    EXPECT_EQ(CService::StringToCaseSelect("faV", {}), -1);
    EXPECT_EQ(CService::StringToCaseSelect(u("čas"), {"x", u("ČAS")}), 1);

    // The last match counts and case matters, unlike in StringToCaseSelect above.
    EXPECT_EQ(CService::indexOfArray({"a", "b", "a"}, "a"), 2);
    EXPECT_EQ(CService::indexOfArray({"A"}, "a"), -1);

    // An apostrophe inside an SQL text literal has to be doubled.
    EXPECT_EQ(CService::replaceStringCharFromString("O'Neil"), "O''Neil");
    EXPECT_EQ(CService::replaceStringCharFromString("''"), "''''");
    EXPECT_EQ(CService::replaceStringCharFromString("bez"), "bez");

    // Only the pair CR LF becomes the mark; a lone LF stays as it is.
    EXPECT_EQ(CService::replaceChars("a\r\nb\nc"), "a<ch=enter>b\nc");
    EXPECT_EQ(CService::deReplaceChars("a<ch=enter>b"), "a\r\nb");
    EXPECT_EQ(CService::stringToOrd("AB", ";"), ";65;66");
    EXPECT_EQ(CService::ifThenElse(false, "a", "b"), "b");
    EXPECT_EQ(CService::trimLefSelf("ab  "), "ab");
    // Trailing blanks are cut, yet a text of nothing but blanks comes back whole.
    EXPECT_EQ(CService::trimLefSelf("   "), "   ");
}

TEST(ServiceText, DigitAndFloatTests)
{
    // An empty text passes IsDigit, as it holds no character that fails, so a caller who needs a
    // number must test for emptiness too. IsFloat accepts a lone minus and an exponent but no
    // decimal comma.
    const struct {
        const char* text;
        bool digit;
        bool isFloat;
    } cases[] = {
        {"", true, false},    {"12a", false, false}, {"-1", false, true},  {"-", false, true},
        {"1.5", false, true}, {"1,5", false, false}, {"0042", true, true}, {"1e3", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CService::IsDigit(c.text), c.digit);
        EXPECT_EQ(CService::IsFloat(c.text), c.isFloat);
    }
}

TEST(ServiceText, SplitDelimeter1ReadsDelimitedTextWithTheDelimiterAsQuote)
{
    const struct {
        const char* input;
        QStringList fields;
    } cases[] = {
        {"27;Text", {"27", "Text"}},
        {"a b;c", {"a", "b", "c"}},         // a blank ends a field
        {"  a;b;", {"a", "b", ""}},         // a closing delimiter adds one empty field
        {"a;;b", {"a", "b"}},               // ";" opens a quoted field: ";b" runs to the end
        {";x;;y;", {"x;y"}},                // doubled quote inside a quoted field
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // The old content has to vanish, also for inputs that yield no field.
        QStringList out{"stale"};
        CService::SplitDelimeter1(';', c.input, out);
        EXPECT_EQ(out, c.fields);
    }
}

TEST(ServiceText, SelfSplitKeepsAnEmptyTail)
{
    QStringList out;
    CService::selfSplit('.', "5.3.", out);
    EXPECT_EQ(out, QStringList({"5", "3", ""}));
    // out still holds three fields and is replaced. An empty text gives one empty field here,
    // where SplitDelimeter1 gives none.
    CService::selfSplit('.', "", out);
    EXPECT_EQ(out, QStringList({""}));
}

TEST(ServiceText, ErrorCodeFromADatabaseMessage)
{
    // The code is the four characters after the first Error and its blank, and they must form a
    // number: in the message with 52 they take in the colon and a blank, which gives 0. A text too
    // short to hold them gives 0 as well.
    const struct {
        const char* msg;
        int code;
    } cases[] = {
        {"Error 7200: AQE Error", 7200},
        {"Connection failed. Error 5175: index collation", 5175},
        {"abcde", 0},
        {"abcde1234xyz", 1234}, // no "Error": characters 6 to 9
        {"Error 52: x", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg);
        EXPECT_EQ(CService::getErrorCodeFromErrormessage(c.msg), c.code);
    }
}
