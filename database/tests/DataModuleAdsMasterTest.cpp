/*
 * Tests the master database module on SQLite files built in the test folder: connecting, adding
 * and switching accounting years, year queries, the organisation record and the reindex. The
 * fixture creates a fresh master file before a test; putYears then fills UctRok, makeYearDatabase
 * adds year files, and years reads the rows back in ID order so that they compare as a list. The
 * tests connect a TDM_AdsMaster to that file, except the one for the static zapisatAktivnyRok,
 * which reaches the master attached to a year connection. Where rows or log text must stay
 * unchanged, they are compared after a failure as well as after a success.
 */
#include "DataModuleTestSupport.h"

#include "DataModule_AdsMaster.h"
#include "DbConnectionsU.h"
#include "DbError.h"
#include "DbTransaction.h"
#include "ExceptionU.h"
#include "MessageService.h"
#include "PlatformErrors.h"

#include <QFile>


namespace {

// The order of the two tables matters: the reindex test expects exactly these names in this order,
// without the sqlite_sequence table that AUTOINCREMENT makes SQLite keep.
const char* const kMasterTables =
    "CREATE TABLE UctRok (ID INTEGER PRIMARY KEY AUTOINCREMENT, Rok INTEGER, Active INTEGER);"
    "CREATE TABLE tbZakladParam (ID INTEGER PRIMARY KEY, Nazov TEXT, Ico CHAR(9), PlatcaDph INTEGER,"
    "                            Ulica CHAR(200));";

struct YearRow {
    int id;
    int rok;
    bool active;
    bool operator==(const YearRow& o) const { return id == o.id && rok == o.rok && active == o.active; }
};

// Lets GoogleTest print a differing row readably, such as (2,2024,1), instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const YearRow& r)
{
    return os << '(' << r.id << ',' << r.rok << ',' << r.active << ')';
}

class MasterModuleTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        master = makeDatabase(CGlobalVar::instance().getMasterDBFilePath(), QString::fromLatin1(kMasterTables));
    }

    void putYears(const QList<YearRow>& rows)
    {
        db::Connection c(master);
        // DELETE empties the table but leaves SQLite's AUTOINCREMENT counter where it was. After
        // rows up to ID 3, a counter-given ID would be 4 even though the table is empty.
        c.exec("DELETE FROM UctRok");
        for (const YearRow& r : rows)
            c.execute({"INSERT INTO UctRok (ID, Rok, Active) VALUES (?, ?, ?)", {r.id, r.rok, r.active ? 1 : 0}});
    }

    // Takes the connection as a parameter, so the same reading serves the module's open connection
    // and a separate one that sees just what reached the file.
    static QList<YearRow> years(db::Connection& c)
    {
        db::Query q(c, "SELECT ID, Rok, Active FROM UctRok ORDER BY ID");
        QList<YearRow> out;
        while (q.next())
            out.append({q.asInt("ID"), q.asInt("Rok"), q.asBool("Active")});
        return out;
    }

    void makeYearDatabase(int year) { makeDatabase(yearPath(QString::number(year))); }

    QString master;
};

} // namespace

TEST_F(MasterModuleTest, ConnectKeepsTheYearsWhoseDatabaseIsMissingAndWritesNothing)
{
    const struct {
        const char* name;
        QList<YearRow> years;
        QList<int> files;
    } cases[] = {
        {"one year without a file", {{1, 2023, false}, {2, 2024, true}}, {2024}},
        {"empty table", {}, {}},
        {"every file there", {{1, 2023, false}, {2, 2024, true}}, {2023, 2024}},
        {"the active year without a file", {{1, 2022, false}, {2, 2023, false}, {3, 2024, true}}, {2022, 2023}},
        {"every file gone (a restore under way)", {{1, 2023, false}, {2, 2024, true}}, {}},
        {"a year that can name no file", {{1, 24, false}, {2, 2024, true}}, {2024}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Year files of the previous case would otherwise remain: the fourth case makes 2022 and
        // 2023, while the fifth needs no file at all. The master is then built anew before its
        // rows are written.
        QDir(folder.filePath("Database/Ver10/" + QString::fromLatin1(kIco))).removeRecursively();
        master = makeDatabase(CGlobalVar::instance().getMasterDBFilePath(), QString::fromLatin1(kMasterTables));
        putYears(k.years);
        for (int y : k.files)
            makeYearDatabase(y);
        // Taken after the last preparation and compared once the module has disconnected, so any
        // write in between shows. Equal bytes are a stricter test than the equal rows checked
        // above.
        const QByteArray before = fileHash(master);

        TDM_AdsMaster dm;
        ASSERT_TRUE(dm.setConnectToDefDB(master, stADS_LOCAL, "AdsSys", ""));
        EXPECT_EQ(years(dm.getAdsConnection()), k.years);
        dm.adsDisconnect();
        EXPECT_EQ(fileHash(master), before);
    }
}

TEST_F(MasterModuleTest, MissingFileKeepsTheConnectionAndABadIcoPrunesNothing)
{
    putYears({{1, 2023, true}});
    makeYearDatabase(2023);
    TDM_AdsMaster dm;
    ASSERT_TRUE(dm.setConnectToDefDB(master, stADS_LOCAL, "", ""));
    // A path without a file returns false and must leave the earlier connection open and still
    // registered, hence the comparison of the path and of the registered pointer.
    EXPECT_FALSE(dm.setConnectToDefDB(folder.filePath("x/Master.add"), stADS_LOCAL, "", ""));
    EXPECT_EQ(dm.getAdsConnection().path(), master);
    EXPECT_EQ(masterConnection(), &dm.getAdsConnection());

    // The connect looks at no year file, so an IČO that can name no folder
    // plays no part in it.
    CGlobalVar::instance().setTxtIco("../x");
    EXPECT_TRUE(dm.setConnectToDefDB(master, stADS_LOCAL, "", ""));
    // CGlobalVar is shared by the whole process, so the usable value is put back at once.
    CGlobalVar::instance().setTxtIco(QString::fromLatin1(kIco));
    dm.adsDisconnect();
    db::Connection check(master);
    EXPECT_EQ(years(check), QList<YearRow>({{1, 2023, true}}));
}

TEST_F(MasterModuleTest, NewYearIsAddedOrActivatedAsTheOnlyActiveYear)
{
    // A new ID is one above the highest present: IDs 4 and 9 give 10, and the gap between them
    // stays unfilled. A year already listed keeps its ID and gets no second row. In the result
    // exactly one row is active, even if the table was empty.
    const struct {
        const char* name;
        QList<YearRow> before;
        const char* rok;
        QList<YearRow> after;
    } cases[] = {
        {"added with the next ID", {{1, 2023, false}, {2, 2024, true}}, "2025",
         {{1, 2023, false}, {2, 2024, false}, {3, 2025, true}}},
        {"present: only activated", {{1, 2023, false}, {2, 2024, true}, {3, 2025, false}}, "2025",
         {{1, 2023, false}, {2, 2024, false}, {3, 2025, true}}},
        {"empty table: ID 1", {}, "2024", {{1, 2024, true}}},
        {"gaps in the IDs", {{4, 2020, true}, {9, 2021, false}}, "2022",
         {{4, 2020, false}, {9, 2021, false}, {10, 2022, true}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        putYears(k.before);
        for (const YearRow& r : k.before)
            makeYearDatabase(r.rok);
        TDM_AdsMaster dm;
        ASSERT_TRUE(dm.setConnectToDefDB(master, stADS_LOCAL, "", ""));
        dm.setNovyUctovnyRok(k.rok);
        EXPECT_EQ(years(dm.getAdsConnection()), k.after);
    }
}

TEST_F(MasterModuleTest, SwitchingTheYearChangesBothRowsOrNothing)
{
    putYears({{1, 2023, false}, {2, 2024, true}});
    makeYearDatabase(2023);
    makeYearDatabase(2024);
    TDM_AdsMaster dm;
    ASSERT_TRUE(dm.setConnectToDefDB(master, stADS_LOCAL, "", ""));
    db::Connection& c = dm.getAdsConnection();

    dm.setPrenastavitUctovnyRok("2023");
    EXPECT_EQ(years(c), QList<YearRow>({{1, 2023, true}, {2, 2024, false}}));
    // One heading above two statements shows that both ran in a single transaction. The order
    // matters: clearing every row first and then setting 2023 leaves one active year, while the
    // reverse would leave none.
    EXPECT_EQ(scriptLogWithoutTimes(), QString("-- T potvrdené\r\nUPDATE UctRok SET Active = 0;\r\n"
                                               "UPDATE UctRok SET Active = 1 WHERE Rok = 2023;\r\n"));

    // A year without a row would leave no active year: nothing changes.
    try {
        // FAIL returns from the test instead of throwing, so the catch below sees only what the
        // module raises.
        dm.setPrenastavitUctovnyRok("2030");
        FAIL() << "no failure";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains("2030"));
        EXPECT_TRUE(e.message().endsWith(" - Exception >>TDM_AdsMaster.setPrenastavitUctovnyRok"))
            << e.message().toStdString();
    }
    // The rows must be those of the successful switch before. Had the clearing UPDATE survived the
    // refusal, 2023 would be inactive too.
    EXPECT_EQ(years(c), QList<YearRow>({{1, 2023, true}, {2, 2024, false}}));
    EXPECT_FALSE(c.inTransaction());
    // The text must be a number as a whole; it is not cut to the leading 20.
    EXPECT_THROW(dm.setNovyUctovnyRok("20x5"), platform::ConvertError);
}

// The year closing writes the switch of the year through the master attached
// to the year connection, in its own transaction: the rows as the master's
// own methods leave them, or nothing when the caller's transaction fails.
TEST_F(MasterModuleTest, ActiveYearIsWrittenThroughAnAttachedMasterInTheCallersTransaction)
{
    const QString year = makeDatabase(yearPath("2024"), QString::fromLatin1(kYearTables));
    // An empty after list means that the old rows must remain, for either of two reasons: the year
    // is refused, or the caller never commits. The commit flag tells them apart. A refusal leaves
    // no log text, while a rollback logs the statements under a different heading.
    const struct {
        const char* name;
        QList<YearRow> before;
        bool pridat;
        bool commit;
        QList<YearRow> after; // empty: refused, nothing written
        const char* log;
    } cases[] = {
        {"added with the next ID", {{1, 2023, false}, {2, 2024, true}}, true, true,
         {{1, 2023, false}, {2, 2024, false}, {3, 2025, true}},
         "-- T potvrdené\r\nUPDATE \"m\".UctRok SET Active = 0;\r\n"
         "INSERT INTO \"m\".UctRok (ID, Rok, Active) VALUES (3, 2025, 1);\r\n"},
        {"listed: only switched", {{1, 2024, true}, {2, 2025, false}}, false, true,
         {{1, 2024, false}, {2, 2025, true}},
         "-- T potvrdené\r\nUPDATE \"m\".UctRok SET Active = 0;\r\n"
         "UPDATE \"m\".UctRok SET Active = 1 WHERE Rok = 2025;\r\n"},
        {"not listed and not to be added", {{1, 2024, true}}, false, true, {}, ""},
        {"the caller's transaction fails", {{1, 2024, true}}, true, false, {},
         "-- T vrátené späť\r\nUPDATE \"m\".UctRok SET Active = 0;\r\n"
         "INSERT INTO \"m\".UctRok (ID, Rok, Active) VALUES (2, 2025, 1);\r\n"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        putYears(k.before);
        // The log grows from script to script, so it is removed to compare this case alone.
        QFile::remove(folder.filePath("transactionText.txt"));
        db::Connection c(year);
        c.attach(master, "m");
        try {
            db::Transaction transaction(c);
            TDM_AdsMaster::zapisatAktivnyRok(c, "m", "2025", k.pridat);
            // Stands for the caller's own work on the year database in the same transaction. It
            // goes straight to the connection and is therefore absent from the expected log.
            c.execute({"UPDATE tbUctObdMes SET Uzatv = 1"});
            if (k.commit)
                transaction.commit();
            // Reached only without an exception. An empty after list with commit set should have
            // thrown; with commit unset, getting here is right, and the transaction is rolled back
            // when it goes out of scope.
            EXPECT_FALSE(k.after.isEmpty() && k.commit) << "no refusal";
        } catch (const Exception& e) {
            EXPECT_TRUE(k.after.isEmpty());
            EXPECT_TRUE(e.message().contains("2025")) << e.message().toStdString();
        }
        // Must come after the try block, whose end closes the transaction: SQLite does not detach
        // a database that an open transaction is using.
        c.detach("m");
        db::Connection check(master);
        EXPECT_EQ(years(check), k.after.isEmpty() ? k.before : k.after);
        EXPECT_EQ(scriptLogWithoutTimes(), QString::fromUtf8(k.log));
    }
}

TEST_F(MasterModuleTest, YearQueriesByName)
{
    // The IDs run against the years on purpose: ID order would give 2024, 2022, 2023, so the
    // expected list proves sorting by Rok. The one-row query must find 2024, the active year.
    putYears({{1, 2024, true}, {2, 2022, false}, {3, 2023, false}});
    for (int y : {2022, 2023, 2024})
        makeYearDatabase(y);
    TDM_AdsMaster dm;
    ASSERT_TRUE(dm.setConnectToDefDB(master, stADS_LOCAL, "", ""));
    db::Query all = dm.AdsQuery_Rok();
    QStringList order;
    while (all.next())
        order.append(all.asString("Rok"));
    EXPECT_EQ(order, QStringList({"2022", "2023", "2024"}));
    db::Query one = dm.AdsQuery_RokOneRow();
    ASSERT_TRUE(one.next());
    EXPECT_EQ(one.asInt("Rok"), 2024);
    EXPECT_FALSE(one.next());
    EXPECT_NO_THROW(dm.openLookup("AdsTable_tbZakladParam"));
    EXPECT_THROW(dm.openLookup("AdsQuery_Iny"), platform::PlainException);
}

TEST_F(MasterModuleTest, OrganisationRecordIsReadAndWrittenWithItsValuesIntact)
{
    TDM_AdsMaster dm;
    ASSERT_TRUE(dm.setConnectToDefDB(master, stADS_LOCAL, "", ""));
    EXPECT_TRUE(dm.loadZakladParam().isEmpty());

    // Quotes, a semicolon and an apostrophe would break a statement pieced together from text, so
    // this value shows whether it is bound.
    const QString name = QString::fromUtf8("Firma \"Ďalšia\" s.r.o.; O'Neil");
    // The key is written ico while the column is Ico, so the case of a key must not matter. With
    // no row yet, the save creates the one with ID 1.
    dm.saveZakladParam({{"Nazov", name}, {"ico", "12345678"}});
    QVariantMap record = dm.loadZakladParam();
    EXPECT_EQ(record.value("ID").toInt(), 1);
    EXPECT_EQ(record.value("Nazov").toString(), name);
    EXPECT_EQ(record.value("Ico").toString(), QString("12345678"));

    // Names just two columns: the others keep their values, and the existing row is updated, so
    // the count stays 1.
    dm.saveZakladParam({{"PlatcaDph", 1}, {"Ulica", QString::fromUtf8("Hlavná 1")}});
    record = dm.loadZakladParam();
    EXPECT_EQ(record.value("Nazov").toString(), name);
    EXPECT_EQ(record.value("PlatcaDph").toInt(), 1);
    EXPECT_EQ(scalar(dm.getAdsConnection(), "SELECT count(*) FROM tbZakladParam").toInt(), 1);

    // Keys become column names, which SQL cannot bind as parameters. One holding a quote must
    // raise before the stored name changes.
    EXPECT_THROW(dm.saveZakladParam({{"Nazov\" = 'x' --", "y"}}), platform::PlainException);
    EXPECT_EQ(dm.loadZakladParam().value("Nazov").toString(), name);
}

TEST_F(MasterModuleTest, AFailingTableOfTheMasterReindexIsAnnouncedAndEndsTheRun)
{
    putYears({{1, 2024, true}});
    makeYearDatabase(2024);
    // Outdated indexes cannot be rebuilt while another process holds the
    // file's write lock; UctRok has none to rebuild.
    ShortLockWait shortWait;
    db::Connection writer(master);
    // The index is committed before BEGIN IMMEDIATE takes the write lock. The lock then lasts as
    // long as writer lives, so through the whole connect attempt.
    writer.exec("CREATE INDEX ixNazov ON tbZakladParam (Nazov); BEGIN IMMEDIATE");
    ui::ScriptedMessages messages;
    TDM_AdsMaster dm;
    try {
        dm.setConnectToDefDBWithReindex(master, stADS_LOCAL, "", "");
        FAIL() << "no failure";
    } catch (const Exception& e) {
        const QString m = e.message();
        EXPECT_TRUE(m.startsWith("TDM_AdsMaster.setConnectToDefDBWithReindex Exception - ")) << m.toStdString();
        // The setReindex marker is expected twice behind the connect's prefix: the failure is
        // extended on its way up, not replaced.
        EXPECT_EQ(m.count(" >>TDM_AdsMaster.setReindex"), 2) << m.toStdString();
    }
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().at(0).text, QString("Exception"));
    // The failure leaves the list filled and the connection open, unlike a missing file, which
    // empties the list.
    EXPECT_EQ(dm.StringsOfNewDBTables, QStringList({"UctRok", "tbZakladParam"}));
    EXPECT_TRUE(dm.getAdsConnection().isOpen());
}

TEST_F(MasterModuleTest, ConnectWithReindexListsTheTables)
{
    putYears({{1, 2024, true}});
    makeYearDatabase(2024);
    ui::ScriptedMessages messages;
    TDM_AdsMaster dm;
    ASSERT_TRUE(dm.setConnectToDefDBWithReindex(master, stADS_LOCAL, "", ""));
    EXPECT_TRUE(dm.StringsOfNewDBTables.contains("UctRok"));
    EXPECT_TRUE(dm.StringsOfNewDBTables.contains("tbZakladParam"));
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_FALSE(dm.setConnectToDefDBWithReindex(folder.filePath("none.add"), stADS_LOCAL, "", ""));
    EXPECT_TRUE(dm.StringsOfNewDBTables.isEmpty());
}
