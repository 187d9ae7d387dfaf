/*
 * Drives the tool's database modules against real SQLite files laid out in a temporary program
 * folder. The tests centre on setConnectToDefDB: its result, the signals it raises, the table list
 * it fills and the reindex log it writes into the program folder. Helpers build the databases and
 * count the signals, and the expected log is put together from the table names and compared whole.
 * The tests tell a refused file, which leaves the module closed with a reason and perhaps a code,
 * from a failed reindex, which leaves it connected. The last test covers adsConnExecute, which
 * runs a script as one transaction.
 */
#include "DbConnection.h"
#include "DbQuery.h"
#include "FileModes.h"
#include "MasterSchemaU.h"
#include "PlatformErrors.h"
#include "PoskodenaDatabaza.h"
#include "QuandelDataModules.h"
#include "SafePath.h"
#include "TempProgramFolder.h"
#include "YearDbFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>

#include <unistd.h>

using testsupport::ProgramFolderTest;

namespace {

// A database file made with the given statements.
void makeDatabase(const QString& path, const QStringList& statements)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Create also opens a file that is already there: AdsConnExecuteIsAllOrNothing calls this a
    // second time on the same path to empty its table.
    db::Connection c(path, db::OpenMode::Create);
    for (const QString& sql : statements)
        c.exec(sql);
}

// Adds tables to a database; "tbZly" gets an index on a function that only
// this connection knows, so that no other connection can rebuild it.
void addTables(const QString& path, const QStringList& names)
{
    db::Connection c(path);
    // SQLite accepts a function in an index only if it is declared deterministic. drz returns its
    // argument unchanged, and it is gone once this connection closes, so a later REINDEX of that
    // index fails.
    sqlite3_create_function(
        c.handle(), "drz", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value** argv) { sqlite3_result_value(ctx, argv[0]); }, nullptr,
        nullptr);
    for (const QString& name : names) {
        c.exec(QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, Nazov TEXT)").arg(name));
        c.exec(QStringLiteral("INSERT INTO %1 (Nazov) VALUES ('a'), ('b')").arg(name));
        // For "tbPo" this gives the index tbPo_Nazov on Nazov, for "tbZly" tbZly_Nazov on
        // drz(Nazov). The two rows are in the table by then, so the index has entries to build.
        c.exec(QStringLiteral("CREATE INDEX %1_Nazov ON %1 (%2)")
                   .arg(name, name == QStringLiteral("tbZly") ? QStringLiteral("drz(Nazov)") : QStringLiteral("Nazov")));
    }
}

QString text(const testsupport::TempProgramFolder& folder, const char* file)
{
    return QString::fromUtf8(folder.readFile(QString::fromLatin1(file)));
}

// Joins lines the way the logs are written, with a line end after the last one too: a, b becomes
// "a\r\nb\r\n". An empty list gives an empty text, not a lone line end.
QString lines(const QStringList& l)
{
    return l.isEmpty() ? QString() : l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The connection events a module raised.
struct Events {
    int connected = 0;
    int disconnected = 0;
};

// Counts from the moment it is called, so it has to be attached before the first connect for the
// totals to be right.
void watch(TDMUpdateModule& module, Events& events)
{
    QObject::connect(&module, &TDMUpdateModule::connected, [&events] { ++events.connected; });
    QObject::connect(&module, &TDMUpdateModule::disconnected, [&events] { ++events.disconnected; });
}

// A count query yields one row even for an empty table, so -1 means that the query gave nothing
// and cannot be mistaken for a real count.
int count(db::Connection& c, const QString& table)
{
    db::Query q(c, QStringLiteral("SELECT count(*) FROM ") + db::quoteIdentifier(table));
    return q.next() ? q.asInt(0) : -1;
}

// Factories instead of ready objects: a test gets a fresh module in each pass, with no connection,
// table list or refusal reason left over from an earlier one.
const std::function<std::unique_ptr<TDMUpdateModule>()> kModules[] = {
    [] { return std::make_unique<TDMMaster>(); },
    [] { return std::make_unique<TDMDefault>(); },
    [] { return std::make_unique<TDM_DefalultDBReindex>(); },
};

} // namespace

// Adds nothing to ProgramFolderTest, whose folder member the tests work in; it gives this group of
// tests its name.
class UpdateDataModules : public ProgramFolderTest {};

// The modules are connected to a good database first, so that the refusal has something to undo:
// the old connection must be closed and the old table list emptied, not merely the new file turned
// down.
TEST_F(UpdateDataModules, ARefusedFileLeavesNothingConnected)
{
    const QString good = folder.filePath("good/Master.add");
    ASSERT_TRUE(createMasterDatabase(good));
    const struct {
        const char* name;
        const char* bytes; // nullptr: no file
        // A directory is made at that name in place of a file.
        bool folder;
    } files[] = {
        {"missing.add", nullptr, false},
        {"text.add", "toto nie je databáza\r\n", false},
        {"empty.add", "", false},
        {"folder.add", nullptr, true},
    };
    for (const auto& f : files) {
        const QString path = folder.filePath(QString::fromLatin1(f.name));
        // The test is on the pointer, not on the length: empty.add gets a file of zero bytes,
        // which SQLite by itself would take for an empty database, while missing.add gets no file.
        if (f.bytes)
            folder.writeFile(QString::fromLatin1(f.name), f.bytes);
        if (f.folder)
            QDir().mkpath(path);
        for (const auto& make : kModules) {
            const auto module = make();
            Events events;
            watch(*module, events);
            ASSERT_TRUE(module->setConnectToDefDB(good)) << f.name;
            // Put in by hand because TDMDefault does not fill the list when it connects; without
            // an entry the check for an emptied list would prove nothing for it.
            module->StringsOfNewDBTables << QStringLiteral("stale");

            EXPECT_FALSE(module->setConnectToDefDB(path, 1, QStringLiteral("AdsSys"), QString())) << f.name;
            EXPECT_FALSE(module->isConnected()) << f.name;
            EXPECT_TRUE(module->StringsOfNewDBTables.isEmpty()) << f.name;
            // The one connect and the one disconnect both belong to the good database; the refused
            // file raises no event of its own.
            EXPECT_EQ(events.connected, 1) << f.name;
            EXPECT_EQ(events.disconnected, 1) << f.name;
        }
        // The attempt must leave no trace: a file keeps its bytes, and a missing one is not
        // created, as SQLite's default way of opening would do.
        if (f.bytes)
            EXPECT_EQ(folder.readFile(QString::fromLatin1(f.name)), QByteArray(f.bytes)) << f.name;
        else if (!f.folder)
            EXPECT_FALSE(QFileInfo::exists(path)) << f.name;
    }
}

TEST_F(UpdateDataModules, ADamagedFileIsRefusedUnchanged)
{
    const QString good = folder.filePath("good/Master.add");
    ASSERT_TRUE(createMasterDatabase(good));
    const QString damaged = folder.filePath("damaged/Master.add");
    ASSERT_TRUE(createMasterDatabase(damaged));
    {
        // The block closes this connection before the file is damaged and its bytes are read.
        db::Connection c(damaged);
        c.exec("INSERT INTO tbZakladParam (ID, Ico, Nazov) VALUES (1, '12345678', 'Firma')");
    }
    poskodit(damaged, "tbZakladParam");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read after the damage, as the reference for the comparison at the end, which covers the
    // attempts of the three modules together.
    const QByteArray bytes = file.readAll();
    file.close();

    // Good, damaged, good again: the reason is empty after a success, filled by the refusal, and
    // emptied again by the next success on the same module.
    for (const auto& make : kModules) {
        const auto module = make();
        ASSERT_TRUE(module->setConnectToDefDB(good));
        EXPECT_TRUE(module->dovodOdmietnutia().isEmpty());

        EXPECT_FALSE(module->setConnectToDefDB(damaged));
        EXPECT_FALSE(module->isConnected());
        EXPECT_TRUE(module->dovodOdmietnutia().contains(damaged)) << module->dovodOdmietnutia().toStdString();
        EXPECT_TRUE(module->dovodOdmietnutia().contains("poškodený")) << module->dovodOdmietnutia().toStdString();
        EXPECT_TRUE(module->kodOdmietnutia().isEmpty()); // no right or link to mend

        ASSERT_TRUE(module->setConnectToDefDB(good));
        EXPECT_TRUE(module->dovodOdmietnutia().isEmpty());
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    // A -wal file beside the database would show that the engine had begun to work on it, even
    // with the main file unchanged.
    EXPECT_FALSE(QFileInfo::exists(damaged + "-wal"));
}

// A link where any member could have put it (in a folder the group may
// write), on the way to the database or at its name, and a second name of
// it: the engine never reaches the file, and the module names what it met
// with the error box's code for a link (078), so that the run's error box
// tells what to remove.
TEST_F(UpdateDataModules, ALinkOnTheWayIsNamedWithItsCode)
{
    const QString real = folder.filePath("real/WivoDB2024/WivoDB2024.add");
    ASSERT_TRUE(createMasterDatabase(real));
    const QString shared = folder.filePath("zdielany");
    ASSERT_TRUE(QDir().mkpath(shared));
    // 02770 gives the group write access and, through the set-group-ID bit, passes the folder's
    // group on to what is made in it. This is what makes the folder a shared one for the checks
    // below.
    ASSERT_TRUE(testsupport::setMode(shared, 02770));
    const struct {
        const char* what;
        QString link;   // made pointing at target
        QString target;
        bool hard;
        QString file;   // what the module is given
    } cases[] = {
        {"a link to the year's folder", shared + "/WivoDB2024", QFileInfo(real).absolutePath(), false,
         shared + "/WivoDB2024/WivoDB2024.add"},
        {"a link at the file", shared + "/odkaz.add", real, false, shared + "/odkaz.add"},
        {"a second name of the file", shared + "/druhe.add", real, true, shared + "/druhe.add"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // QFile::link makes a symbolic link, so the second name of the file needs the system's own
        // link call.
        if (c.hard)
            ASSERT_EQ(::link(QFile::encodeName(c.target).constData(), QFile::encodeName(c.link).constData()), 0);
        else
            ASSERT_TRUE(QFile::link(c.target, c.link));
        for (const auto& make : kModules) {
            const auto module = make();
            EXPECT_FALSE(module->setConnectToDefDB(c.file));
            EXPECT_FALSE(module->isConnected());
            // The reason has to name the link itself and not just the file asked for. In the first
            // case that is the folder zdielany/WivoDB2024, one level above the database.
            EXPECT_TRUE(module->dovodOdmietnutia().contains(c.link)) << module->dovodOdmietnutia().toStdString();
            EXPECT_EQ(module->kodOdmietnutia(), QStringLiteral("078"));
        }
        // Removing a symbolic link leaves its target alone, so the real database is still there
        // for the next case.
        ASSERT_TRUE(QFile::remove(c.link));
    }
}

// The same link met by the engine and gone again before the reason is
// told (another member swapping a name to and fro): named as it was met,
// with its code, never a generic failure.
TEST_F(UpdateDataModules, ALinkGoneAgainIsNamedAsItWasMet)
{
    const QString shared = folder.filePath("zdielany");
    const QString year = shared + "/WivoDB2024";
    const QString file = year + "/WivoDB2024.add";
    ASSERT_TRUE(createMasterDatabase(file));
    // The mode is set after the database is made, because the folder comes into being together
    // with it.
    ASSERT_TRUE(testsupport::setMode(shared, 02770));
    const QString away = folder.filePath("inde");
    for (const auto& make : kModules) {
        const auto module = make();
        // The year's folder swapped for a link at the first look, put back
        // at the next.
        bool swapped = false;
        // The hook is called while the path is being checked. At the first look at the year's
        // folder it moves the folder to "inde" and leaves a link in its place; at the next look it
        // finds the link and moves the folder back. The swapped flag keeps it from starting over
        // after that.
        platform::testing::setPathHook([&](const char* stage, const QString& path) {
            if (qstrcmp(stage, "walk") != 0 || path != year)
                return;
            if (QFileInfo(year).isSymLink()) {
                QFile::remove(year);
                QDir().rename(away, year);
            } else if (!swapped) {
                swapped = true;
                QDir().rename(year, away);
                QFile::link(away, year);
            }
        });
        const bool connected = module->setConnectToDefDB(file);
        // Taken off before anything else happens, since the lambda refers to locals of this pass
        // and would otherwise act on later path checks.
        platform::testing::setPathHook({});
        EXPECT_FALSE(connected);
        // Shows that the check did pass over the year's folder; without the swap the refusal below
        // would have another cause.
        EXPECT_TRUE(swapped);
        // Refused at whichever look met it; the next module starts as this one did.
        if (QFileInfo(year).isSymLink()) {
            QFile::remove(year);
            QDir().rename(away, year);
        }
        // The folder may be an ordinary one again by now, so this text can come only from what was
        // noted when the link was met, not from a second look.
        EXPECT_TRUE(module->dovodOdmietnutia().contains(year + " je odkaz"))
            << module->dovodOdmietnutia().toStdString();
        EXPECT_EQ(module->kodOdmietnutia(), QStringLiteral("078"));
    }
}

TEST(UpdateDataModulesYear, AYearDatabaseIsReindexedTableByTable)
{
    testsupport::YearDb year;
    // A log from an earlier run. The exact comparison below fails if the new run appends to it
    // instead of starting the file afresh.
    year.folder().writeFile("1reindexTDMDefault", "z minulého behu\r\n");
    const QStringList tables = year.conn().tables();
    // The database must hold a table of both kinds, one to be reindexed and one to be passed over,
    // or the filter would go untested.
    ASSERT_TRUE(tables.contains("tbKnihFaktur"));
    ASSERT_TRUE(tables.contains("SynchTables"));

    TDM_DefalultDBReindex reindex;
    ASSERT_TRUE(reindex.setConnectToDefDB(year.databasePath()));
    EXPECT_EQ(reindex.StringsOfNewDBTables, tables);
    // A table beginning with "tb" gives two lines, for instance "Start reindex - tbKnihFaktur" and
    // "End reindex - tbKnihFaktur". The others give none, though they stand in
    // StringsOfNewDBTables.
    QStringList expected;
    for (const QString& t : tables)
        if (t.startsWith("tb"))
            expected << "Start reindex - " + t << "End reindex - " + t;
    EXPECT_EQ(text(year.folder(), "1reindexTDMDefault"), lines(expected));
    EXPECT_FALSE(text(year.folder(), "1reindexTDMDefault").contains("SynchTables"));
    EXPECT_TRUE(reindex.setDisconnect());

    // The upgrading module only connects.
    TDMDefault upgrade;
    ASSERT_TRUE(upgrade.setConnectToDefDB(year.databasePath()));
    EXPECT_TRUE(upgrade.isConnected());
    EXPECT_TRUE(upgrade.StringsOfNewDBTables.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(year.folder().filePath("1reindexTDMMaster")));
}

TEST_F(UpdateDataModules, OnlyTablesBeginningWithLowerCaseTbAreReindexed)
{
    const QString path = folder.filePath("Database/Ver11/12345678/WivoDB2024/WivoDB2024.add");
    makeDatabase(path, {});
    // Near misses for the prefix: TbVelke differs in letter case and xtbUcty has "tb" further in.
    // Both are listed, but neither is reindexed.
    addTables(path, {"SynchTables", "tbKnihFaktur", "TbVelke", "xtbUcty"});

    TDM_DefalultDBReindex reindex;
    ASSERT_TRUE(reindex.setConnectToDefDB(path));
    EXPECT_EQ(text(folder, "1reindexTDMDefault"), "Start reindex - tbKnihFaktur\r\nEnd reindex - tbKnihFaktur\r\n");
    EXPECT_EQ(reindex.StringsOfNewDBTables, (QStringList{"SynchTables", "tbKnihFaktur", "TbVelke", "xtbUcty"}));
}

TEST_F(UpdateDataModules, TwoMastersOneAfterTheOther)
{
    const QString first = folder.filePath("Database/Ver11/11111111/Master/Master.add");
    const QString second = folder.filePath("Database/Ver11/22222222/Master/Master.add");
    ASSERT_TRUE(createMasterDatabase(first));
    ASSERT_TRUE(createMasterDatabase(second));
    // This table exists in the first database alone, so its name in the second list or log would
    // be a leftover.
    addTables(first, {"tbIbaPrva"});

    TDMMaster master;
    Events events;
    watch(master, events);
    // The master's log has its own form: the bare table name before the reindex and again after
    // it. Tables A and B give A, A, B, B, and there is no filter on "tb" here.
    auto twice = [](const QStringList& tables) {
        QStringList l;
        for (const QString& t : tables)
            l << t << t;
        return lines(l);
    };

    ASSERT_TRUE(master.setConnectToDefDB(first));
    EXPECT_TRUE(master.StringsOfNewDBTables.contains("tbIbaPrva"));
    EXPECT_EQ(text(folder, "1reindexTDMMaster"), twice(master.StringsOfNewDBTables));

    // No setDisconnect in between: connecting again closes the first database by itself, which
    // accounts for two connects and one disconnect at the end.
    ASSERT_TRUE(master.setConnectToDefDB(second));
    EXPECT_EQ(master.StringsOfNewDBTables, db::Connection(second).tables());
    EXPECT_EQ(text(folder, "1reindexTDMMaster"), twice(master.StringsOfNewDBTables));
    EXPECT_FALSE(text(folder, "1reindexTDMMaster").contains("tbIbaPrva"));
    EXPECT_EQ(master.getAdsConnection().path(), second);
    EXPECT_EQ(events.connected, 2);
    EXPECT_EQ(events.disconnected, 1);
}

TEST_F(UpdateDataModules, AFailingReindexEndsTheLogAndKeepsTheConnection)
{
    const QString masterPath = folder.filePath("m/Master.add");
    ASSERT_TRUE(createMasterDatabase(masterPath));
    // tbPo sorts before tbPred but is made last. Its absence from the logs shows both that the run
    // stops at tbZly and that tables are taken in the order they were made.
    addTables(masterPath, {"tbPred", "tbZly", "tbPo"});
    const QString yearPath = folder.filePath("y/WivoDB2024.add");
    makeDatabase(yearPath, {});
    addTables(yearPath, {"tbPred", "tbZly", "tbPo"});

    TDMMaster master;
    // False here does not mean a refused file: the database was opened and stays open, and just
    // the reindex failed. A caller has to ask isConnected to tell the two apart.
    EXPECT_FALSE(master.setConnectToDefDB(masterPath));
    EXPECT_TRUE(master.isConnected());
    QStringList expected;
    // The failing table stands in the log once, without its closing line, so the end reads tbPred,
    // tbPred, tbZly. The last line thus names the table that failed.
    for (const QString& t : master.StringsOfNewDBTables) {
        expected << t;
        if (t == "tbZly")
            break;
        expected << t;
    }
    EXPECT_EQ(text(folder, "1reindexTDMMaster"), lines(expected));
    EXPECT_FALSE(text(folder, "1reindexTDMMaster").contains("tbPo"));

    TDM_DefalultDBReindex reindex;
    EXPECT_FALSE(reindex.setConnectToDefDB(yearPath));
    EXPECT_TRUE(reindex.isConnected());
    EXPECT_EQ(text(folder, "1reindexTDMDefault"),
              "Start reindex - tbPred\r\nEnd reindex - tbPred\r\nStart reindex - tbZly\r\n");
}

TEST_F(UpdateDataModules, DisconnectClosesOnce)
{
    const QString path = folder.filePath("m/Master.add");
    ASSERT_TRUE(createMasterDatabase(path));
    for (const auto& make : kModules) {
        const auto module = make();
        Events events;
        watch(*module, events);
        // Disconnecting with nothing connected counts as success and raises no event; the same
        // holds for the repeated call below, so both counters stay at 1.
        EXPECT_TRUE(module->setDisconnect());
        ASSERT_TRUE(module->setConnectToDefDB(path));
        EXPECT_TRUE(module->setDisconnect());
        EXPECT_FALSE(module->isConnected());
        EXPECT_TRUE(module->setDisconnect());
        EXPECT_EQ(events.connected, 1);
        EXPECT_EQ(events.disconnected, 1);
    }
}

TEST_F(UpdateDataModules, AdsConnExecuteIsAllOrNothing)
{
    const QString path = folder.filePath("y/WivoDB2024.add");
    makeDatabase(path, {"CREATE TABLE tbVerzia (version TEXT UNIQUE)"});
    const struct {
        const char* script;
        bool ok;
    } scripts[] = {
        {"INSERT INTO tbVerzia VALUES ('1.1.2.2'); UPDATE tbVerzia SET version = '1.1.2.3';", true},
        {"INSERT INTO tbVerzia VALUES ('a'); INSERT INTO tbVerzia VALUES ('a');", false},
        {"DELETE FROM tbVerzia; INSERT INTO nieJe VALUES (1);", false},
        {"DELETE FROM tbVerzia; SELECT FROM;", false},
    };
    TDMMaster master;
    TDMDefault year;
    for (TDMUpdateModule* module : {static_cast<TDMUpdateModule*>(&master), static_cast<TDMUpdateModule*>(&year)}) {
        // Empties the table for the second module, which would otherwise start with the row the
        // first one left.
        makeDatabase(path, {"DELETE FROM tbVerzia"});
        ASSERT_TRUE(module->setConnectToDefDB(path));
        db::Connection& c = module->getAdsConnection();
        for (const auto& s : scripts) {
            // After the first script this is 1. A DELETE that was not rolled back would then show
            // 0, and a kept INSERT would show 2.
            const int before = count(c, "tbVerzia");
            QString message;
            try {
                if (module == &master)
                    master.adsConnExecute(QString::fromUtf8(s.script));
                else
                    year.adsConnExecute(QString::fromUtf8(s.script));
            } catch (const platform::PlainException& e) {
                message = e.message();
            }
            EXPECT_EQ(message.isEmpty(), s.ok) << s.script << " " << message.toStdString();
            EXPECT_FALSE(c.inTransaction()) << s.script;
            if (s.ok) {
                db::Query q(c, "SELECT version FROM tbVerzia");
                ASSERT_TRUE(q.next());
                EXPECT_EQ(q.asString(0), "1.1.2.3");
            } else {
                EXPECT_EQ(count(c, "tbVerzia"), before) << s.script;
                // The message names TDMDefault for both modules, also when the script ran through
                // TDMMaster.
                EXPECT_TRUE(message.contains(" - EDatabaseError TDMDefault.adsConnExecute")) << message.toStdString();
            }
        }
        // Lets go of the file before the next pass writes to it through a connection of its own.
        module->setDisconnect();
    }

    // Without a connection nothing runs.
    TDMDefault closed;
    try {
        closed.adsConnExecute("DELETE FROM tbVerzia");
        ADD_FAILURE() << "ran without a connection";
    } catch (const platform::PlainException& e) {
        EXPECT_TRUE(e.message().endsWith(" TDMDefault.adsConnExecute")) << e.message().toStdString();
    }
}
