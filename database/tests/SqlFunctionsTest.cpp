#include "DataModuleTestSupport.h"

#include "DbError.h"
#include "ServiceU.h"
#include "SqlFunctionsU.h"

#include <QTemporaryDir>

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

    QVariant eval(const QString& expression, const QVariantList& values = {})
    {
        db::Query q(c, "SELECT " + expression);
        q.bindAll(values);
        EXPECT_TRUE(q.next());
        return q.value(0);
    }

    QTemporaryDir dir;
    db::Connection c;
};

} // namespace

TEST_F(SqlFunctionsTest, FloatToCharRoundsLikeTheProgramAndWritesPlainDecimals)
{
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
        if (k.x.typeId() == QMetaType::Double)
            EXPECT_EQ(QString(k.expected),
                      QString::number(double(CService::RoundD(k.x.toDouble(), k.decimals)), 'f', k.decimals));
    }
    EXPECT_TRUE(eval("FloatToChar(NULL, 8, 2)").isNull());
    // The text reads back as the rounded number.
    EXPECT_DOUBLE_EQ(eval("CAST(FloatToChar(1234.565, 8, 2) AS REAL)").toDouble(), 1234.57);
    EXPECT_THROW(eval("FloatToChar('abc', 8, 2)"), db::Error);
}

TEST_F(SqlFunctionsTest, DateTextsForReportsAndChangeStamps)
{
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
    for (const char* t : {"2024-03-05 09:00:00", "2024-03-05 10:00:00.5", "2024-03-04 23:59:59.999"})
        c.execute({"INSERT INTO s VALUES (?)", {t}});
    db::Query q(c, "SELECT GetDateTimeInCHAR(t) FROM s ORDER BY GetDateTimeInCHAR(t)");
    QStringList stamps;
    while (q.next())
        stamps.append(q.asString(0));
    EXPECT_EQ(stamps, QStringList({"2024-03-04 23:59:59.999", "2024-03-05 09:00:00.000", "2024-03-05 10:00:00.500"}));
    EXPECT_EQ(eval("count(*) FROM s WHERE julianday(t) = julianday(?)", {stamps.at(1)}).toInt(), 1);
}
