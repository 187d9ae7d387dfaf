/*
 * Checks how CGlobalVar picks up the last id and last modification time of a table from
 * SynchTables in the year database. A stamp setter takes no value: it queries the registered year
 * connection for its table's row and keeps the result, which the getter then returns without a
 * query. The fixture supplies a small database and registers it, so the tests write rows, run
 * setters and compare getters. The deletion stamps are the exception, as their setters take the
 * value from the caller and need no database.
 */
#include "GlobalVarU.h"

#include "DbConnection.h"
#include "DbConnectionsU.h"
#include "DbQuery.h"
#include "PlatformErrors.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A year database reduced to its SynchTables, registered as the year
// connection for the test.
class SyncStampTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test at once if there is no directory, as the database could not be created in
        // it.
        ASSERT_TRUE(dir_.isValid());
        conn_.open(dir_.filePath(QStringLiteral("year.add")), db::OpenMode::Create);
        conn_.exec(QStringLiteral("CREATE TABLE SynchTables (tbName TEXT, lstId INTEGER DEFAULT 0, lstModNum TIMESTAMP)"));
        // The setters find the database through this registration and not through an argument, so
        // it has to happen before any of them runs.
        setYearConnection(&conn_);
    }

    // Runs before the fixture's members are destroyed, so the registration does not outlast conn_.
    void TearDown() override { setYearConnection(nullptr); }

    // Puts exactly one row in place for a table name; leaving out lstModNum stores NULL there.
    void row(const QString& tbName, const QVariant& lstId, const QVariant& lstModNum = QVariant())
    {
        // Deleting first lets a test call this again for the same name to replace the values, with
        // no second row for a setter to find.
        conn_.execute({QStringLiteral("DELETE FROM SynchTables WHERE tbName = ?"), {tbName}});
        conn_.execute({QStringLiteral("INSERT INTO SynchTables (tbName, lstId, lstModNum) VALUES (?, ?, ?)"),
                       {tbName, lstId, lstModNum}});
    }

    QTemporaryDir dir_;
    db::Connection conn_;
    // A separate object rather than the shared instance, so stamps from one test do not reach the
    // next.
    CGlobalVar gv_;
};

// Ties a SynchTables name to the setter that should read its row and the getter that shows the
// result.
struct IdStamp {
    const char* tbName;
    std::function<void(CGlobalVar&)> set;
    std::function<qint32(const CGlobalVar&)> get;
};

const std::vector<IdStamp>& idStamps()
{
    // The stored name can differ from the method's: "tbZoznDennik" belongs to ...ZoznamDennikov
    // and "tbDanUrad" to ...ZoznamDanUrad. The order of the rows does not matter, but the test
    // walks the list twice and counts on both walks being alike.
    static const std::vector<IdStamp> stamps = {
        {"tbUctOsnova", &CGlobalVar::setLastIDTbUctOsnova, &CGlobalVar::getLastIDTbUctOsnova},
        {"tbZoznDennik", &CGlobalVar::setLastIDTbZoznamDennikov, &CGlobalVar::getLastIDTbZoznamDennikov},
        {"tbUctovDennik", &CGlobalVar::setLastIDTbUctovDennikov, &CGlobalVar::getLastIDTbUctovDennikov},
        {"tbRozpocUcty", &CGlobalVar::setLastIDTbRozpocUcty, &CGlobalVar::getLastIDTbRozpocUcty},
        {"tbKnihFaktur", &CGlobalVar::setLastIDTbKnihFaktur, &CGlobalVar::getLastIDTbKnihFaktur},
        {"tbObchPart", &CGlobalVar::setLastIDTbObchPart, &CGlobalVar::getLastIDTbObchPart},
        {"tbObchPartWoIco", &CGlobalVar::setLastIDTbObchPartWoIco, &CGlobalVar::getLastIDTbObchPartWoIco},
        {"tbZoznamPokladna", &CGlobalVar::setLastIDTbZoznamPokladna, &CGlobalVar::getLastIDTbZoznamPokladna},
        {"tbPokladna", &CGlobalVar::setLastIDTbPokladna, &CGlobalVar::getLastIDTbPokladna},
        {"tbUctOsnovaPocStav", &CGlobalVar::setLastIDTbUctOsnovaPocStav, &CGlobalVar::getLastIDTbUctOsnovaPocStav},
        {"tbProgClen", &CGlobalVar::setLastIDTbProgClen, &CGlobalVar::getLastIDTbProgClen},
        {"tbRozpPlan", &CGlobalVar::setLastIDTbRozpPlan, &CGlobalVar::getLastIDTbRozpPlan},
        {"tbZoznamRozpocPlan", &CGlobalVar::setLastIDTbZoznamRozpocPlan, &CGlobalVar::getLastIDTbZoznamRozpocPlan},
        {"tbPredkontacie", &CGlobalVar::setLastIDTbPredkontacie, &CGlobalVar::getLastIDTbPredkontacie},
        {"tbDanUrad", &CGlobalVar::setLastIDTbZoznamDanUrad, &CGlobalVar::getLastIDTbZoznamDanUrad},
        {"tbVzajomZapoc", &CGlobalVar::setLastIDTbVzajomZapoc, &CGlobalVar::getLastIDTbVzajomZapoc},
        {"tbDodacList", &CGlobalVar::setLastIdTbDodacieList, &CGlobalVar::getLastIDTbDodacieList},
    };
    return stamps;
}

struct TimeStamp {
    const char* tbName;
    std::function<void(CGlobalVar&)> set;
    std::function<QDateTime(const CGlobalVar&)> get;
};

const std::vector<TimeStamp>& timeStamps()
{
    static const std::vector<TimeStamp> stamps = {
        {"tbRozpocUcty", &CGlobalVar::setLastModifyDateTbRozpocUcty, &CGlobalVar::getLastModifyDateTbRozpocUcty},
        {"tbProgClen", &CGlobalVar::setLastModifyDateTbProgClen, &CGlobalVar::getLastModifyDateTbProgClen},
        {"tbRozpPlan", &CGlobalVar::setLastModifyDateTbRozpPlan, &CGlobalVar::getLastModifyDateTbRozpPlan},
        {"tbZoznamRozpocPlan", &CGlobalVar::setLastModifyDatetbZoznamRozpocPlan,
         &CGlobalVar::getLastModifyDatetbZoznamRozpocPlan},
        {"tbHospStred", &CGlobalVar::setLastModifyDatetbHospStredisko, &CGlobalVar::getLastModifyDatetbHospStredisko},
        {"tbKonSymb", &CGlobalVar::setLastModifyDatetbKonSymb, &CGlobalVar::getLastModifyDatetbKonSymb},
        {"tbDruh", &CGlobalVar::setLastModifyDateTbDruh, &CGlobalVar::getLastModifyDateTbDruh},
    };
    return stamps;
}

TEST_F(SyncStampTest, EachIdSetterReadsItsOwnTablesRow)
{
    // All rows are written before any setter runs, with different ids: 101 for tbUctOsnova, 102
    // for tbZoznDennik and so on. A setter that reads another table's row therefore gets a wrong
    // number.
    int id = 100;
    for (const IdStamp& s : idStamps())
        row(QString::fromLatin1(s.tbName), ++id);
    // The count restarts so that the second walk expects the same id for the same table.
    id = 100;
    for (const IdStamp& s : idStamps()) {
        SCOPED_TRACE(s.tbName);
        s.set(gv_);
        EXPECT_EQ(s.get(gv_), ++id);
    }
}

TEST_F(SyncStampTest, EachStampSetterReadsItsOwnTablesRow)
{
    // The minute tells the rows apart: the first gets 10:01:07.250, the second 10:02:07.250. The
    // milliseconds are there to show that they survive the reading.
    int minute = 0;
    for (const TimeStamp& s : timeStamps())
        row(QString::fromLatin1(s.tbName), 1,
            QStringLiteral("2024-03-05 10:%1:07.250").arg(++minute, 2, 10, QLatin1Char('0')));
    minute = 0;
    for (const TimeStamp& s : timeStamps()) {
        SCOPED_TRACE(s.tbName);
        s.set(gv_);
        EXPECT_EQ(s.get(gv_), QDateTime(QDate(2024, 3, 5), QTime(10, ++minute, 7, 250)));
    }
}

TEST_F(SyncStampTest, MissingRowOrEmptyValueMeansLoadEverything)
{
    // No rows at all, a NULL lstId, a text that is no number, a NULL stamp.
    gv_.setLastIDTbObchPart();
    // A missing row is no error: the id is 0, and the time stamp below is a null QDateTime.
    EXPECT_EQ(gv_.getLastIDTbObchPart(), 0);
    gv_.setLastModifyDateTbDruh();
    EXPECT_TRUE(gv_.getLastModifyDateTbDruh().isNull());

    row(QStringLiteral("tbObchPart"), QVariant());
    gv_.setLastIDTbObchPart();
    EXPECT_EQ(gv_.getLastIDTbObchPart(), 0);

    row(QStringLiteral("tbObchPart"), QStringLiteral("x7"));
    gv_.setLastIDTbObchPart();
    EXPECT_EQ(gv_.getLastIDTbObchPart(), 0);

    // The row exists and has an id, yet its NULL stamp still reads as a null time.
    row(QStringLiteral("tbDruh"), 3, QVariant());
    gv_.setLastModifyDateTbDruh();
    EXPECT_TRUE(gv_.getLastModifyDateTbDruh().isNull());
}

TEST_F(SyncStampTest, ValueIsKeptUntilTheSetterRunsAgain)
{
    row(QStringLiteral("tbUctOsnova"), 57);
    gv_.setLastIDTbUctOsnova();
    row(QStringLiteral("tbUctOsnova"), 80);
    // Still 57 although the row now says 80, because the getter returns the kept value; the next
    // setter call fetches 80.
    EXPECT_EQ(gv_.getLastIDTbUctOsnova(), 57);
    gv_.setLastIDTbUctOsnova();
    EXPECT_EQ(gv_.getLastIDTbUctOsnova(), 80);
}

TEST_F(SyncStampTest, FailedReadRaisesWithTheSettersNameAndKeepsTheValue)
{
    // Good values are loaded first, so that the end of the test can tell a kept value from one
    // that was reset.
    row(QStringLiteral("tbDruh"), 1, QStringLiteral("2024-01-02 03:04:05.000"));
    gv_.setLastModifyDateTbDruh();
    row(QStringLiteral("tbKnihFaktur"), 12);
    gv_.setLastIDTbKnihFaktur();

    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::function<void()> call;
        const char* method;
    };
    // The order matters because the damage adds up. The bad stamp needs the table, dropping the
    // table needs the connection, and taking the connection away comes last.
    const std::vector<Case> cases = {
        {"stamp that is no time", [&] { row(QStringLiteral("tbDruh"), 1, QStringLiteral("včera")); },
         [&] { gv_.setLastModifyDateTbDruh(); }, "setLastModifyDateTbDruh"},
        {"no SynchTables", [&] { conn_.exec(QStringLiteral("DROP TABLE SynchTables")); },
         [&] { gv_.setLastIDTbKnihFaktur(); }, "setLastIDTbKnihFaktur"},
        {"no connection", [&] { setYearConnection(nullptr); }, [&] { gv_.setLastIDTbKnihFaktur(); },
         "setLastIDTbKnihFaktur"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const platform::PlainException& e) {
            // The message must end with the failing setter's name, for example
            // ">>CGlobalVar.setLastIDTbKnihFaktur", so the caller can see where the read failed.
            EXPECT_TRUE(e.message().endsWith(QStringLiteral(">>CGlobalVar.") + QLatin1String(c.method)))
                << e.message().toStdString();
        }
    }
    // The failed setters must leave the earlier values alone: neither a null time nor a zero id
    // replaces them.
    EXPECT_EQ(gv_.getLastModifyDateTbDruh(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(gv_.getLastIDTbKnihFaktur(), 12);
}

TEST_F(SyncStampTest, DeletionStampsArePlainPairs)
{
    const QDateTime t(QDate(2024, 6, 1), QTime(8, 0));
    struct Pair {
        std::function<void(CGlobalVar&, const QDateTime&)> set;
        std::function<QDateTime(const CGlobalVar&)> get;
    };
    const std::vector<Pair> pairs = {
        {&CGlobalVar::setLastDeleteModifyDateTbUctOsnova, &CGlobalVar::getLastDeleteModifyDateTbUctOsnova},
        {&CGlobalVar::setLastDeleteModifyDateTbZoznamDennikov, &CGlobalVar::getLastDeleteModifyDateTbZoznamDennikov},
        {&CGlobalVar::setLastDeleteModifyDateTbUctovDennikov, &CGlobalVar::getLastDeleteModifyDateTbUctovDennikov},
        {&CGlobalVar::setLastDeleteModifyDateTbRozpocUcty, &CGlobalVar::getLastDeleteModifyDateTbRozpocUcty},
        {&CGlobalVar::setLastDeleteModifyDateTbKnihFaktur, &CGlobalVar::getLastDeleteModifyDateTbKnihFaktur},
        {&CGlobalVar::setLastDeleteModifyDateTbObchPart, &CGlobalVar::getLastDeleteModifyDateTbObchPart},
    };
    setYearConnection(nullptr); // no database is involved
    // All values are set before any is read, one hour apart from 09:00 to 14:00, so two pairs
    // sharing a field would show.
    int hours = 0;
    for (const Pair& p : pairs)
        p.set(gv_, t.addSecs(3600 * ++hours));
    hours = 0;
    for (const Pair& p : pairs)
        EXPECT_EQ(p.get(gv_), t.addSecs(3600 * ++hours));
}

} // namespace
