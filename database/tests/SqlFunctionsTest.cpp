/*
 * Checks the program's own SQL functions for rounding amounts and formatting dates by calling them
 * through real SQLite queries. The fixture registers the functions, opens a fresh database and
 * offers eval, which runs one expression with bound values and returns its first result. Fixed
 * tables pin down the rounding rules, the handling of NULL and bad input, and the date texts. The
 * last test compares SQL calls with direct C++ calls over edge cases and a long run of generated
 * amounts, so the two routes cannot drift apart.
 */
#include "DataModuleTestSupport.h"

#include "DbError.h"
#include "ServiceU.h"
#include "SqlFunctionsU.h"

#include <QTemporaryDir>

#include <cmath>
#include <random>

namespace {

class SqlFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerProgramSqlFunctions();
        registerProgramSqlFunctions(); // a second call changes nothing
        ASSERT_TRUE(dir.isValid());
        c.open(dir.filePath("f.db"), db::OpenMode::Create);
    }

    // The text is placed after SELECT as it stands, so it may carry its own FROM clause; values
    // fill its question marks in order. An SQL error leaves as db::Error, which the EXPECT_THROW
    // checks rely on. The row check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    QVariant eval(const QString& expression, const QVariantList& values = {})
    {
        db::Query q(c, "SELECT " + expression);
        q.bindAll(values);
        EXPECT_TRUE(q.next());
        return q.value(0);
    }

    // Declared before the connection, so it is destroyed after it: the database is closed before
    // its folder is removed.
    QTemporaryDir dir;
    db::Connection c;
};

} // namespace

TEST_F(SqlFunctionsTest, FloatToCharRoundsLikeTheProgramAndWritesPlainDecimals)
{
    // 0.125 is exact in binary, so it is a true half and goes away from zero to 0.13, as -2.5 goes
    // to -3. A negative amount that rounds to zero loses its sign: -0.001 gives "0.00".
    const struct {
        QVariant x;
        int decimals;
        const char* expected;
    } cases[] = {
        {12.5, 2, "12.50"},
        {2.675, 2, "2.67"}, // the double just below 2.675, as CService::RoundD takes it
        {2.665, 2, "2.67"},
        {-2.5, 0, "-3"},
        {-0.001, 2, "0.00"},
        {1234567.891, 2, "1234567.89"},
        {qlonglong(10), 2, "10.00"},
        {0.125, 2, "0.13"},
        {QString("3.14159"), 3, "3.142"},
        {99.999, 2, "100.00"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.x.toString().toStdString());
        EXPECT_EQ(eval("FloatToChar(?, 8, ?)", {k.x, k.decimals}).toString(), QString(k.expected));
        // For doubles the expected text is also checked against CService::RoundD, so the table
        // cannot part from the program's own rounding.
        if (k.x.typeId() == QMetaType::Double)
            EXPECT_EQ(QString(k.expected),
                      QString::number(double(CService::RoundD(k.x.toDouble(), k.decimals)), 'f', k.decimals));
    }
    EXPECT_TRUE(eval("FloatToChar(NULL, 8, 2)").isNull());
    // The text reads back as the rounded number.
    EXPECT_DOUBLE_EQ(eval("CAST(FloatToChar(1234.565, 8, 2) AS REAL)").toDouble(), 1234.57);
    // Text that is not a number raises an error, while NULL just gives NULL.
    EXPECT_THROW(eval("FloatToChar('abc', 8, 2)"), db::Error);
}

// Amounts on cents as their decimal value rounds, half away from zero,
// where FloatToChar's binary rule takes 49.975 down.
TEST_F(SqlFunctionsTest, CentyDesatinneTakesAnAmountOnItsDecimalCents)
{
    // The result is a whole number of cents: 49.975 is 4997.5 cents and gives 4998, -1.005 gives
    // -101. Text that is not a number gives NULL here, not an error.
    const struct {
        QVariant x;
        QVariant expected;
    } cases[] = {
        {49.975, qlonglong(4998)},    {100.005, qlonglong(10001)}, {-1.005, qlonglong(-101)},
        {2.675, qlonglong(268)},      {1477.96, qlonglong(147796)}, {qlonglong(12), qlonglong(1200)},
        {QString("0.125"), qlonglong(13)}, {QString("x"), QVariant()}, {QVariant(), QVariant()},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.x.toString().toStdString());
        // Each case goes through SQL and through the direct C++ call, and both must give the same
        // cents.
        for (const QVariant& v : {eval("CentyDesatinne(?)", {k.x}), CentyDesatinne(k.x)}) {
            if (k.expected.isNull())
                EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
            else
                EXPECT_EQ(v.toLongLong(), k.expected.toLongLong());
        }
    }
    // A sum of rows on cents: what their printed figures add up to.
    c.exec("CREATE TABLE t (v REAL)");
    c.exec("INSERT INTO t VALUES (49.975), (409.13)");
    // The rows give 4998 and 40913 cents, together 45911. Whole numbers add up exactly and there
    // is one division at the end, so an exact comparison with 459.11 holds.
    EXPECT_EQ(eval("sum(CentyDesatinne(v)) / 100.0 FROM t").toDouble(), 459.11);
}

TEST_F(SqlFunctionsTest, NaCentyDesatinneRoundsTheDecimalValueHalfAwayFromZero)
{
    const struct {
        QVariant x;
        double expected;
    } cases[] = {
        {100.005, 100.01}, // RoundD gives 100.00: the double lies below the half
        {50.105, 50.11},   {40.025, 40.03}, {-0.005, -0.01}, {0.004, 0.0},  {-0.004, 0.0},
        {2.675, 2.68},     {qlonglong(7), 7.0}, {QString("1.005"), 1.01}, {0.1 + 0.2, 0.3},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.x.toString().toStdString());
        const QVariant v = eval("NaCentyDesatinne(?)", {k.x});
        // The result is a double even for a whole number such as 7.
        EXPECT_EQ(v.typeId(), QMetaType::Double);
        EXPECT_EQ(v.toDouble(), k.expected);
        // Negative zero compares equal to zero, so the check above would let it pass; the sign bit
        // has to be tested separately for inputs such as -0.004.
        EXPECT_FALSE(std::signbit(v.toDouble()) && v.toDouble() == 0.0);
    }
    EXPECT_TRUE(eval("NaCentyDesatinne(NULL)").isNull());
    EXPECT_THROW(eval("NaCentyDesatinne('abc')"), db::Error);
}

TEST_F(SqlFunctionsTest, DateTextsForReportsAndChangeStamps)
{
    // A date that does not exist, such as 2023-02-29, or one in another format gives NULL and no
    // error. A missing time is filled with zeros, and the stamp has three decimals of a second
    // whatever came in.
    const struct {
        const char* function;
        QVariant in;
        QVariant expected;
    } cases[] = {
        {"GetDateInCHAR", "2024-03-05", "05.03.2024"},
        {"GetDateInCHAR", "2024-12-31 23:59:59.999", "31.12.2024"},
        {"GetDateInCHAR", "2024-02-29T08:00:00", "29.02.2024"},
        {"GetDateInCHAR", "2023-02-29", QVariant()},
        {"GetDateInCHAR", "05.03.2024", QVariant()},
        {"GetDateInCHAR", "", QVariant()},
        {"GetDateInCHAR", QVariant(), QVariant()},
        {"GetDateTimeInCHAR", "2024-03-05 13:14:15.123", "2024-03-05 13:14:15.123"},
        {"GetDateTimeInCHAR", "2024-03-05 13:14:15", "2024-03-05 13:14:15.000"},
        {"GetDateTimeInCHAR", "2024-03-05T13:14", "2024-03-05 13:14:00.000"},
        {"GetDateTimeInCHAR", "2024-03-05", "2024-03-05 00:00:00.000"},
        {"GetDateTimeInCHAR", "2024-03-05 13:14:15.123456", "2024-03-05 13:14:15.123"},
        {"GetDateTimeInCHAR", "2024-03-05 25:00:00", QVariant()},
        {"GetDateTimeInCHAR", QVariant(), QVariant()},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.function) + " " + k.in.toString().toStdString());
        const QVariant got = eval(QString("%1(?)").arg(k.function), {k.in});
        EXPECT_EQ(got.isNull(), k.expected.isNull());
        if (!k.expected.isNull())
            EXPECT_EQ(got.toString(), k.expected.toString());
    }

    // A stamp compares as text in time order and is read back as the same time.
    c.exec("CREATE TABLE s (t TEXT)");
    // The stored texts differ in length and are inserted out of time order, so the sorted result
    // depends on the stamps.
    for (const char* t : {"2024-03-05 09:00:00", "2024-03-05 10:00:00.5", "2024-03-04 23:59:59.999"})
        c.execute({"INSERT INTO s VALUES (?)", {t}});
    db::Query q(c, "SELECT GetDateTimeInCHAR(t) FROM s ORDER BY GetDateTimeInCHAR(t)");
    QStringList stamps;
    while (q.next())
        stamps.append(q.asString(0));
    EXPECT_EQ(stamps, QStringList({"2024-03-04 23:59:59.999", "2024-03-05 09:00:00.000", "2024-03-05 10:00:00.500"}));
    // The middle stamp has gained ".000", yet julianday reads it as the same moment as the stored
    // text and finds exactly that one row.
    EXPECT_EQ(eval("count(*) FROM s WHERE julianday(t) = julianday(?)", {stamps.at(1)}).toInt(), 1);
}

// The queries reach the functions through SQLite's values; the results must
// be the texts the functions give their C++ callers, whatever comes in.
TEST_F(SqlFunctionsTest, SqlCallsGiveTheTextsOfTheCppFunctions)
{
    // Two nulls are the same, but a null and an empty text are not, although both read as an empty
    // string.
    const auto same = [](const QVariant& a, const QVariant& b) {
        return a.isNull() == b.isNull() && (a.isNull() || a.toString() == b.toString());
    };
    const auto describe = [](const QVariant& v) {
        return v.isNull() ? std::string("NULL") : (QString(v.typeName()) + " " + v.toString()).toStdString();
    };

    // Signed zeros, halves on both sides of zero, and sizes at which a double runs out of
    // decimals. 9007199254740993 is 2 to the 53rd plus 1, which a double cannot hold, so a detour
    // through double on one side would show up.
    const QVariantList numbers = {
        QVariant(), 0.0, -0.0, 0.004, -0.004, 0.005, -0.005, 0.015, 1.005, -1.005, 2.675, -2.675, 0.125,
        -0.125, 0.5, -0.5, 12.5, 99.995, -99.995, 1234567.891, 123456789012.345, -98765432109.875,
        1e13 + 0.125, 2251799813685.25, 22517998136852.48, 1e15, -1e15 - 0.5, 4503599627370496.5, 1e20, 1e22,
        -1e300, qlonglong(0), qlonglong(-5), qlonglong(9007199254740993), QString("12.345"), QString(" 7 "),
        QString("-0.001"),
    };
    // Includes a missing, a negative and a very large number of places, and the number 2 as a
    // double and as text.
    const QVariantList places = {QVariant(), 0, 1, 2, 3, 6, 15, -1, 20, 2.0, QString("2")};
    for (const QVariant& x : numbers)
        for (const QVariant& d : places) {
            SCOPED_TRACE(describe(x) + " / " + describe(d));
            const QVariant sql = eval("FloatToChar(?, 8, ?)", {x, d});
            const QVariant cpp = FloatToChar(x, 8, d);
            EXPECT_TRUE(same(sql, cpp)) << describe(sql) << " <> " << describe(cpp);
        }

    // Amounts of every size at every number of places.
    std::mt19937_64 random(20240101);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    db::Query q(c, "SELECT FloatToChar(?, 8, ?)");
    for (int i = 0; i < 20000; ++i) {
        // The power of ten runs from -3 to 15 and the places from 0 to 15. As 19 and 16 share no
        // factor, each pairing comes up once in every 304 rounds.
        const double x = mantissa(random) * std::pow(10.0, i % 19 - 3);
        const int d = i % 16;
        q.bindAll({x, d});
        ASSERT_TRUE(q.next());
        const QString expected = FloatToChar(x, 8, d).toString();
        ASSERT_EQ(q.asString(0), expected) << QString::number(x, 'g', 17).toStdString() << " / " << d;
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so this
        // must come before the next round.
        q.reset();
    }

    // Besides impossible dates there are full-width digits, a leading blank, numbers and a byte
    // array, which reach the function as different SQLite value types.
    const QVariantList dates = {
        QString("2024-03-05"), QString("2024-02-29"), QString("2023-02-29"), QString("2024-13-01"),
        QString("2024-00-10"), QString("0000-01-01"), QString("9999-12-31"), QString("2024-3-05x"),
        QString("2024/03/05"), QString("２０２４-03-05"), QString(" 2024-03-05"), QString("2024-03-05 10:00"),
        QString(""), QVariant(), qlonglong(20240305), 2024.0305, QByteArray("2024-03-05"),
    };
    for (const QVariant& date : dates) {
        SCOPED_TRACE(describe(date));
        const QVariant sql = eval("GetDateInCHAR(?)", {date});
        const QVariant cpp = GetDateInCHAR(date);
        EXPECT_TRUE(same(sql, cpp)) << describe(sql) << " <> " << describe(cpp);
    }
    // The comparisons above would pass if both routes were wrong in the same way, so a few results
    // are also fixed as text.
    EXPECT_EQ(eval("GetDateInCHAR('2024-03-05')").toString(), QString("05.03.2024"));
    EXPECT_EQ(eval("FloatToChar(-1234.565, 8, 2)").toString(), QString("-1234.57"));
    // Near 1e15 doubles lie 0.125 apart, so the quarter is held exactly and must appear in full,
    // without an exponent.
    EXPECT_EQ(eval("FloatToChar(1e15 + 0.25, 8, 2)").toString(), QString("1000000000000000.25"));
}
