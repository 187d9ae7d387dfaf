/*
 * Checks that the SQL function RoundD gives the same result as CService::RoundD: first for chosen
 * values and places, then for 5000 random amounts at two places, and last for arguments of other
 * types. The query for the random amounts is prepared once and reset after each row, so that it
 * can be bound anew.
 */
#include "YearSchemaTestSupport.h"

#include "ServiceU.h"

#include <cmath>
#include <random>

namespace {

class YearSchemaFunctionsTest : public YearDbTest {};

} // namespace

// RoundD in SQL is CService::RoundD: a number and a whole count of places
// directly, other arguments as their C++ conversions give them.
TEST_F(YearSchemaFunctionsTest, RoundDInSqlRoundsLikeTheProgram)
{
    // The SQL side must return zero without a sign, so a negative zero from RoundD is made
    // positive here. The signbit check below is needed because -0.0 == 0.0 holds.
    const auto cpp = [](double x, int d) {
        const double r = double(CService::RoundD(x, d));
        return r == 0.0 ? 0.0 : r;
    };
    const double values[] = {0.0, -0.0, 0.005, -0.005, 0.015, 1.005, 2.675, -2.675, 0.125, -0.125,
                             99.995, 1234567.891, -98765432109.875, 1e15 + 0.5, 1e300, -1e-300};
    for (double x : values)
        for (int d : {0, 1, 2, 3, -1, -2, 6}) {
            SCOPED_TRACE(QString::number(x, 'g', 17).toStdString() + " / " + std::to_string(d));
            const QVariant got = scalar(QStringLiteral("SELECT RoundD(?, ?)"), {x, d});
            EXPECT_EQ(got.typeId(), QMetaType::Double);
            EXPECT_EQ(got.toDouble(), cpp(x, d));
            EXPECT_FALSE(std::signbit(got.toDouble()) && got.toDouble() == 0.0);
        }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> amount(-1e7, 1e7);
    db::Query q(conn, QStringLiteral("SELECT RoundD(?, 2)"));
    for (int i = 0; i < 5000; ++i) {
        const double x = amount(random);
        q.bindAll({x});
        ASSERT_TRUE(q.next());
        ASSERT_EQ(q.value(0).toDouble(), cpp(x, 2)) << QString::number(x, 'g', 17).toStdString();
        q.reset();
    }

    // A null number gives null, while null places count as 0, so 12.5 becomes 13. The text "2.675"
    // gives 2.67 because its nearest double lies just below the half.
    const struct {
        QVariant x;
        QVariant d;
        QVariant expected;
    } others[] = {
        {QVariant(), 2, QVariant()},
        {qlonglong(7), 2, 7.0},
        {QString("2.675"), 2, 2.67},
        {QString(" 12.345 "), 1, 12.3},
        {12.5, QVariant(), 13.0},
        {12.345, QString("2"), 12.35},
        {12.345, 2.0, 12.35},
    };
    for (const auto& k : others) {
        SCOPED_TRACE(k.x.toString().toStdString() + " / " + k.d.toString().toStdString());
        const QVariant got = scalar(QStringLiteral("SELECT RoundD(?, ?)"), {k.x, k.d});
        EXPECT_EQ(got.isNull(), k.expected.isNull());
        if (!k.expected.isNull())
            EXPECT_DOUBLE_EQ(got.toDouble(), k.expected.toDouble());
    }
    EXPECT_THROW(scalar(QStringLiteral("SELECT RoundD('abc', 2)")), db::Error);
}
