/*
 * Checks how CService completes, validates and compares dates against the open accounting month
 * and year. The functions read that period and today's date from the CGlobalVar singleton, so a
 * test that depends on them calls period() before it asks for a result. Two tests also need
 * databases: one registers a master connection that lists the accounting years, the other builds a
 * year database on disk. TearDown resets the singleton and the master connection, which keeps one
 * test's period out of the next.
 */
#include "DbConnection.h"
#include "DbConnectionsU.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "PlatformErrors.h"
#include "ServiceU.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it must stand in QString's own global
// namespace, outside the anonymous one below.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A fixed today and accounting period; everything is put back afterwards.
class ServiceDateTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setClock(nullptr);
        gv.setUctovanyRok(QString());
        gv.setUctovanyMesiacID(0);
        gv.setTxtIco(QString());
        // The registered connection is a local of the test body and already destroyed when
        // TearDown runs; the null keeps later code from following its address.
        setMasterConnection(nullptr);
    }

    static void period(const QDate& today, int month, const QString& year)
    {
        CGlobalVar& gv = CGlobalVar::instance();
        // Captured by value, because the clock is called after the reference parameter has ended.
        gv.setClock([today] { return today; });
        gv.setUctovanyMesiacID(month);
        gv.setUctovanyRok(year);
    }
};

} // namespace

TEST_F(ServiceDateTest, ShortDatesAreCompletedInsideTheAccountingPeriod)
{
    // Missing parts come from the open period, not from today: in 3/2024, with today in May, 5
    // becomes 05.03.2024 and 5.4 becomes 05.04.2024. With month 0 and an empty year the clock
    // fills in, so 7 becomes 07.05.2024. Texts such as 32, 5.13 or 5.4.24 come back as typed.
    const struct {
        QDate today;
        int month;
        const char* year;
        const char* typed;
        const char* expected;
    } cases[] = {
        {QDate(2024, 5, 15), 3, "2024", "5", "05.03.2024"},
        {QDate(2024, 5, 15), 3, "2024", "5.", "05.03.2024"},
        {QDate(2024, 5, 15), 3, "2024", "5.4", "05.04.2024"},
        {QDate(2024, 5, 15), 3, "2024", "05.04.", "05.04.2024"},
        {QDate(2024, 5, 15), 3, "2024", "31.12", "31.12.2024"},
        {QDate(2024, 5, 15), 3, "2024", "05.04.2023", "05.04.2023"},
        {QDate(2024, 5, 15), 3, "2024", "abc", "abc"},
        {QDate(2024, 5, 15), 3, "2024", "1.2.3.4", "1.2.3.4"},
        {QDate(2024, 5, 15), 3, "2024", "", ""},
        {QDate(2024, 5, 15), 3, "2024", "32", "32"},
        {QDate(2024, 5, 15), 3, "2024", "5.13", "5.13"},
        {QDate(2024, 5, 15), 3, "2024", "123", "123"},
        {QDate(2024, 5, 15), 3, "2024", "5.4.24", "5.4.24"},
        // A whole date with a short day or month is written out; one that
        // is no date stays for the caller to refuse.
        {QDate(2024, 5, 15), 3, "2024", "7.1.2025", "07.01.2025"},
        {QDate(2024, 5, 15), 3, "2024", "07.1.2023", "07.01.2023"},
        {QDate(2024, 5, 15), 3, "2024", "31.4.2024", "31.4.2024"},
        {QDate(2024, 5, 15), 3, "2024", "7.1.202", "7.1.202"},
        {QDate(2024, 5, 15), 3, "2024", "7.13.2024", "7.13.2024"},
        // The 30th in February does not exist: the default date is the
        // month's last day, still in the open month and year.
        {QDate(2025, 7, 30), 2, "2024", "7", "07.02.2024"},
        {QDate(2025, 7, 30), 2, "2024", "7.2", "07.02.2024"},
        {QDate(2024, 5, 15), 0, "", "7", "07.05.2024"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.typed) + " in " + std::to_string(k.month) + "/" + k.year);
        period(k.today, k.month, k.year);
        EXPECT_EQ(CService::getUctovObdobDateInStr(k.typed), QString(k.expected));
    }
}

TEST_F(ServiceDateTest, AComposedDayTheMonthLacksIsAConversionError)
{
    // April has 30 days, so a typed 31 composes 31.04.2024 and throws. The whole date 31.4.2024 in
    // the test above is returned as typed instead.
    period(QDate(2024, 5, 15), 4, "2024");
    for (const char* typed : {"31", "30.2", "31.4.", "31.06"})
        EXPECT_THROW(CService::getUctovObdobDateInStr(typed), platform::ConvertError) << typed;
    EXPECT_EQ(CService::getUctovObdobDateInStr("29.2"), QString("29.02.2024"));
}

TEST_F(ServiceDateTest, ShapeAndValidityOfDateTexts)
{
    // The shape depends on the length and the places of the dots, not on digits: ab.cd.efgh has
    // it, while 05.3.20245 has ten characters but a dot out of place. Validity needs the shape and
    // a real day: 5.3.2024 lacks the zeros, 29.02.2023 lacks the day.
    const struct {
        const char* text;
        bool valid;
        bool shape;
    } cases[] = {
        {"29.02.2024", true, true}, {"31.02.2024", false, true}, {"29.02.2023", false, true},
        {"5.3.2024", false, false}, {"05.03.2024", true, true},  {"ab.cd.efgh", false, true},
        {"05-03-2024", false, false}, {"", false, false},       {"05.3.20245", false, false},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(CService::isValidDate(k.text), k.valid) << k.text;
        EXPECT_EQ(CService::IsDateFormatEqualsWithSysDateFormat(k.text), k.shape) << k.text;
    }
    EXPECT_EQ(CService::getDateFormat(), QString("dd.MM.yyyy"));
}

TEST_F(ServiceDateTest, FirstDayOfTheNextMonth)
{
    // Today is a 31st, so a month added to it has to be cut to February's last day. The open
    // month, June, affects no result below; the year 2023 does where only a month is passed.
    period(QDate(2025, 1, 31), 6, "2023");
    const struct {
        const char* in;
        QDate expected;
    } cases[] = {
        {"12.2024", QDate(2025, 1, 1)},
        {"03.2024", QDate(2024, 4, 1)},
        {"xx", QDate(2025, 2, 28)}, // today plus a month
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.in);
        EXPECT_EQ(CService::getNextMounthWithFirstDay(k.in), k.expected);
    }
    EXPECT_EQ(CService::getNextMounthWithFirstDayUctYear("03"), QDate(2023, 4, 1));
    EXPECT_EQ(CService::getNextMounthWithFirstDayUctYear("3"), QDate(2023, 4, 1));
    EXPECT_EQ(CService::getNextMounthWithFirstDayUctYear("11"), QDate(2023, 12, 1));
    EXPECT_EQ(CService::getNextMounthWithFirstDayUctYear("12"), QDate(2024, 1, 1));
    // The fallback to a month after today is placed in the accounting year here: 31 January 2023
    // plus a month is 28 February 2023.
    EXPECT_EQ(CService::getNextMounthWithFirstDayUctYear("xx"), QDate(2023, 2, 28));

    CGlobalVar::instance().setUctovanyRok("rok");
    EXPECT_THROW(CService::getNextMounthWithFirstDayUctYear("03"), platform::ConvertError);
}

TEST_F(ServiceDateTest, DateInTheOpenMonthChecksAgainstTheFirstYear)
{
    QTemporaryDir dir;
    db::Connection master(dir.filePath("Master.add"), db::OpenMode::Create);
    master.exec("CREATE TABLE UctRok (ID INTEGER PRIMARY KEY, Rok INTEGER, Active INTEGER);"
                "INSERT INTO UctRok VALUES (1, 2021, 0), (2, 2022, 0), (3, 2024, 1);");
    setMasterConnection(&master);

    using Pre = CService::DatumPre;
    // Only in January of the first year do the two kinds of date part: 16.12.2020 in 1/2021 passes
    // for a document but not for an entry. January 2022 gives no such room, so 31.12.2021 is
    // refused for both.
    const struct {
        int month;
        const char* year;
        QDate dt;
        bool document; // a document's date
        bool entry;    // a journal entry's date
    } cases[] = {
        {12, "2024", QDate(2024, 12, 31), true, true},  {12, "2024", QDate(2025, 1, 1), false, false},
        {12, "2024", QDate(2024, 12, 1), true, true},   {12, "2024", QDate(2024, 11, 30), false, false},
        {3, "2024", QDate(2024, 3, 1), true, true},     {3, "2024", QDate(2024, 3, 31), true, true},
        {3, "2024", QDate(2024, 4, 1), false, false},   {3, "2024", QDate(2024, 2, 29), false, false},
        {1, "2022", QDate(2021, 12, 31), false, false}, // January, but not of the first year
        {1, "2022", QDate(2022, 2, 1), false, false},
        // January of the first year: last year's documents keep their
        // dates; the journal keeps to January.
        {1, "2021", QDate(2021, 1, 31), true, true},    {1, "2021", QDate(2020, 12, 16), true, false},
        {1, "2021", QDate(2019, 1, 1), true, false},    {1, "2021", QDate(2021, 2, 1), false, false},
        {1, "2021", QDate(2021, 7, 7), false, false},   {1, "2021", QDate(2022, 1, 16), false, false},
        {2, "2021", QDate(2021, 1, 31), false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.dt.toString("dd.MM.yyyy").toStdString() + " in " + std::to_string(k.month) + "/" + k.year);
        // The clock stands in June 2024, a month no case uses, so a check against today instead of
        // the open month would show.
        period(QDate(2024, 6, 1), k.month, k.year);
        EXPECT_EQ(CService::IsDatumInObdobie(k.dt), k.document);
        EXPECT_EQ(CService::IsDatumInObdobie(k.dt, Pre::Doklad), k.document);
        EXPECT_EQ(CService::IsDatumInObdobie(k.dt, Pre::Zapis), k.entry);
    }

    // With no year in the table there is no first year, so even January 2021 refuses 1.12.2020,
    // and without an error.
    master.exec("DELETE FROM UctRok");
    period(QDate(2024, 6, 1), 1, "2021");
    EXPECT_FALSE(CService::IsDatumInObdobie(QDate(2021, 2, 1)));
    EXPECT_FALSE(CService::IsDatumInObdobie(QDate(2020, 12, 1)));
    setMasterConnection(nullptr);
    // The date lies inside the open month and still throws: for a document in January the master
    // database is needed whatever the date.
    EXPECT_THROW(CService::IsDatumInObdobie(QDate(2021, 1, 1)), platform::PlainException);
    // A journal entry's date needs no master database.
    EXPECT_TRUE(CService::IsDatumInObdobie(QDate(2021, 1, 1), Pre::Zapis));
}

TEST_F(ServiceDateTest, SwitchingTheOpenMonthOfAYearDatabase)
{
    testsupport::TempProgramFolder folder;
    CGlobalVar& gv = CGlobalVar::instance();
    gv.setTxtIco("12345678");
    const QString path = gv.getYearDBFilePath("2024");
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        db::Connection c(path, db::OpenMode::Create);
        c.exec("CREATE TABLE tbUctObdMes (ID INTEGER PRIMARY KEY, UctMesiacNazov TEXT, Uctuje INTEGER, Uzatv INTEGER)");
        for (int m = 1; m <= 12; ++m)
            c.execute({"INSERT INTO tbUctObdMes VALUES (?, ?, ?, 0)", {m, QString::number(m), m == 3 ? 1 : 0}});
    }
    // Reads through a new connection at each call, so it sees what the file holds. It returns a
    // list, so that no open month, or two of them, would show.
    auto openMonths = [&] {
        db::Connection c(path);
        db::Query q(c, "SELECT ID FROM tbUctObdMes WHERE Uctuje = 1 ORDER BY ID");
        QList<int> ids;
        while (q.next())
            ids.append(q.asInt(0));
        return ids;
    };

    CService::setPrenastavitUctovnyMesiac("5", "2024");
    EXPECT_EQ(openMonths(), QList<int>({5}));
    // No database for that year: nothing, and no failure.
    EXPECT_NO_THROW(CService::setPrenastavitUctovnyMesiac("7", "2023"));
    // The call must not leave a new database behind for a year that had none.
    EXPECT_FALSE(QFileInfo::exists(gv.getYearDBFilePath("2023")));
    // A month without its row would leave no open month: nothing changes.
    for (const char* id : {"13", "x", ""})
        EXPECT_THROW(CService::setPrenastavitUctovnyMesiac(id, "2024"), platform::PlainException) << id;
    // 13 is a number but has no row. Had May been closed before that was found, the list would be
    // empty.
    EXPECT_EQ(openMonths(), QList<int>({5}));
    // The year becomes part of a path only when it is a year.
    EXPECT_THROW(CService::setPrenastavitUctovnyMesiac("5", "../2024"), platform::PlainException);
}

TEST_F(ServiceDateTest, UncalledCompletionsWithTodaysMonth)
{
    // Today and the open period lie far apart, so the results show that both functions complete
    // from the clock: March 2024 appears, July 2020 does not.
    period(QDate(2024, 3, 9), 7, "2020");
    // Only datumKiegeszites pads 5 to 05 and turns an empty text into today's date; only
    // getAdvantageDateInStr adds the year to 5.4.
    const struct {
        const char* in;
        const char* advantage;
        const char* kiegeszites;
    } cases[] = {
        {"", "", "09.03.2024"},
        {"5", "5.03.2024", "05.03.2024"},
        {"15", "15.03.2024", "15.03.2024"},
        {"5.4", "5.4.2024", "5.4"},
        {"05.04.2023", "05.04.2023", "05.04.2023"},
        {"abc", "abc", "abc"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(CService::getAdvantageDateInStr(k.in), QString(k.advantage)) << k.in;
        EXPECT_EQ(CService::datumKiegeszites(k.in), QString(k.kiegeszites)) << k.in;
    }
}
