/*
 * Tests the year database module on SQLite files: connecting, running logged scripts, reindexing
 * and opening lookups by name. The fixture builds two year files with the same tables; first is
 * the usual target, second serves as a replacement or as a foreign database. StringsOfNewDBTables
 * ties connecting and reindexing together: connecting with reindex fills it, setReindex works
 * through it, and a failed connect empties it. The lookup tests add further tables after
 * connecting, then compare the rows that openLookup returns.
 */
#include "DataModuleTestSupport.h"

#include "DataModule_Ads.h"
#include "DbConnectionsU.h"
#include "DbError.h"
#include "ExceptionU.h"

#include <QFile>

namespace {

// Both files hold the same tables but lie in different folders under different names, so a path
// tells which one the module has open.
class YearModuleTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        first = makeDatabase(folder.filePath("a/WivoDB2024.add"), QString::fromLatin1(kYearTables));
        second = makeDatabase(folder.filePath("b/WivoDB2025.add"), QString::fromLatin1(kYearTables));
    }

    QString first;
    QString second;
};

} // namespace

TEST_F(YearModuleTest, ConnectsToTheFileAloneAndKeepsTheOpenConnectionWhenAFileIsMissing)
{
    TDM_AdsConn dm;
    ASSERT_TRUE(dm.setConnectToDefDB(first, stADS_LOCAL, "AdsSys", ""));
    EXPECT_EQ(dm.getAdsConnection().path(), first);

    // Filled by hand so that the failed connect has something to clear; a list left standing would
    // name tables of a database that was not opened.
    dm.StringsOfNewDBTables = {"left over"};
    // The folder a exists, since first lies in it, but it is a directory. Existence of the path
    // alone must therefore not be enough to connect.
    const QString missing[] = {folder.filePath("a/WivoDB2030.add"), folder.filePath("a"), QString()};
    for (const QString& path : missing) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(dm.setConnectToDefDB(path, stADS_LOCAL, "AdsSys", ""));
        EXPECT_TRUE(dm.getAdsConnection().isOpen());
        EXPECT_EQ(dm.getAdsConnection().path(), first);
        EXPECT_TRUE(dm.StringsOfNewDBTables.isEmpty());
    }

    // A second connect replaces the first; the user and password play no part.
    ASSERT_TRUE(dm.setConnectToDefDB(second, stADS_LOCAL | stADS_REMOTE, "nobody", "wrong"));
    EXPECT_EQ(dm.getAdsConnection().path(), second);
    dm.adsDisconnect();
    EXPECT_FALSE(dm.getAdsConnection().isOpen());
}

TEST_F(YearModuleTest, TheModuleRegistersItsConnectionForTheCoreCode)
{
    {
        // The inner block ends the module's life, which must take its connection out of the
        // registration; otherwise yearConnection would point to a destroyed object.
        TDM_AdsConn dm;
        EXPECT_EQ(yearConnection(), &dm.getAdsConnection());
    }
    EXPECT_EQ(yearConnection(), nullptr);
    // No module is registered just before this line, so the registration checked next comes from
    // the call that creates the shared instance. Destroying that instance has to clear it again.
    EXPECT_EQ(&DM_AdsConn(), &TDM_AdsConn::instance());
    EXPECT_EQ(yearConnection(), &DM_AdsConn().getAdsConnection());
    TDM_AdsConn::destroy();
    EXPECT_EQ(yearConnection(), nullptr);
}

TEST_F(YearModuleTest, AFailingStatementRollsBackTheWholeScriptWhichIsLoggedWholeAndRaises)
{
    using Run = bool (TDM_AdsConn::*)(const db::Script&);
    // The member pointer fixes the db::Script signature, so both methods go through one loop body
    // and must meet the same expectations.
    const struct {
        const char* name;
        Run run;
    } runners[] = {
        {"adsConnExecute2", &TDM_AdsConn::adsConnExecute2},
        {"adsConnExecute", &TDM_AdsConn::adsConnExecute},
    };
    TDM_AdsConn dm;
    ASSERT_TRUE(dm.setConnectToDefDB(first, stADS_LOCAL, "", ""));
    db::Connection& c = dm.getAdsConnection();
    c.exec("INSERT INTO tbPartner (ID, Nazov) VALUES (1, 'Pôvodný')");

    for (const auto& r : runners) {
        SCOPED_TRACE(r.name);
        // Both runners write to the same log file; without the removal the second would find the
        // first one's entry before its own.
        QFile::remove(folder.filePath("transactionText.txt"));
        // The first statement succeeds and changes row 1, the second fails on the empty name. Only
        // in this order does the old name afterwards prove a rollback; it also gives the second
        // runner the same starting rows.
        const db::Script script{
            {"UPDATE tbPartner SET Nazov = ? WHERE ID = ?", {"Zmenený", 1}},
            {"INSERT INTO tbPartner (ID, Nazov) VALUES (?, ?)", {2, QVariant()}}, // NOT NULL fails
        };
        EXPECT_THROW((dm.*r.run)(script), db::Error);
        EXPECT_EQ(scalar(c, "SELECT Nazov FROM tbPartner WHERE ID = 1").toString(), QString("Pôvodný"));
        EXPECT_EQ(scalar(c, "SELECT count(*) FROM tbPartner").toInt(), 1);
        // The failing statement is logged too, and the heading carries the database's error text.
        // The bound values appear as literals, the empty one as NULL.
        EXPECT_EQ(scriptLogWithoutTimes(), QString("-- T zlyhalo: NOT NULL constraint failed: tbPartner.Nazov\r\n"
                                                   "UPDATE tbPartner SET Nazov = 'Zmenený' WHERE ID = 1;\r\n"
                                       "INSERT INTO tbPartner (ID, Nazov) VALUES (2, NULL);\r\n"));
        EXPECT_FALSE(c.inTransaction());
    }
}

TEST_F(YearModuleTest, ValuesAreStoredIntactAndLoggedAsLiteralsScriptAfterScript)
{
    TDM_AdsConn dm;
    ASSERT_TRUE(dm.setConnectToDefDB(first, stADS_LOCAL, "", ""));
    // Holds what could end a literal, a statement or a log line early: an apostrophe, a semicolon,
    // a comment mark and a line break.
    const QString tricky = QString::fromUtf8("O'Brien; DROP TABLE tbPartner; --\r\nďalší riadok");
    EXPECT_TRUE(dm.adsConnExecute2(db::Statement{"INSERT INTO tbPartner (ID, Nazov) VALUES (?, ?)", {7, tricky}}));
    // Named parameters go into the third member, so the list of positional values in between stays
    // empty.
    EXPECT_TRUE(dm.adsConnExecute2(db::Script{
        {"UPDATE tbPartner SET Poznamka = :p WHERE ID = :id", {}, {{"p", "a'b"}, {"id", 7}}},
    }));

    db::Connection& c = dm.getAdsConnection();
    EXPECT_EQ(scalar(c, "SELECT Nazov FROM tbPartner WHERE ID = 7").toString(), tricky);
    EXPECT_EQ(scalar(c, "SELECT Poznamka FROM tbPartner WHERE ID = 7").toString(), QString("a'b"));
    // Apostrophes are doubled in the log alone: a'b is stored as it is and logged as 'a''b'. The
    // line break stays inside its literal, so that entry spans two lines. The second script is
    // appended under its own heading.
    EXPECT_EQ(scriptLogWithoutTimes(),
              QString::fromUtf8("-- T potvrdené\r\n"
                                "INSERT INTO tbPartner (ID, Nazov) VALUES (7, 'O''Brien; DROP TABLE tbPartner; "
                                "--\r\nďalší riadok');\r\n"
                                "-- T potvrdené\r\n"
                                "UPDATE tbPartner SET Poznamka = 'a''b' WHERE ID = 7;\r\n"));
}

TEST_F(YearModuleTest, CantReindexKnowsExactlyTheFourBalanceObjects)
{
    // The comparison is exact: another letter case or a trailing blank makes a different name,
    // which is then reindexed like an ordinary table.
    const struct {
        const char* name;
        bool expected;
    } cases[] = {
        {"SaldoDodavateliaUhrada", true}, {"SaldoDodavateliaZauct", true},
        {"SaldoOdberateliaUhrada", true}, {"SaldoOdberateliaZauct", true},
        {"saldoodberateliazauct", false}, {"SaldoOdberateliaZauct ", false},
        {"", false},                      {"tbUctovDennik", false},
    };
    // No connect is needed, as the answer depends on the name alone.
    TDM_AdsConn dm;
    for (const auto& k : cases)
        EXPECT_EQ(dm.cantReindex(k.name), k.expected) << k.name;
}

TEST_F(YearModuleTest, ReindexSkipsTheBalanceObjectsAndStopsAtAFailingTable)
{
    TDM_AdsConn dm;
    ASSERT_TRUE(dm.setConnectToDefDB(first, stADS_LOCAL, "", ""));
    // None of these names exists: a reindexed one would fail.
    dm.StringsOfNewDBTables = {"tbUctObdMes", "SaldoDodavateliaUhrada", "SaldoDodavateliaZauct",
                               "SaldoOdberateliaUhrada", "SaldoOdberateliaZauct", "tbPartner"};
    EXPECT_NO_THROW(dm.setReindex());

    // Outdated again, so that the run is made.
    dm.getAdsConnection().exec("PRAGMA user_version = 0");
    // The small s at the start takes the name out of the four exceptions. It is therefore
    // reindexed, and as no such table exists, the run fails there.
    dm.StringsOfNewDBTables = {"tbUctObdMes", "saldoOdberateliaZauct", "tbPartner"};
    try {
        dm.setReindex();
        FAIL() << "no failure";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains("saldoOdberateliaZauct")) << e.message().toStdString();
        // The ending names the kind of error and the method, while the table's name stands earlier
        // in the text.
        EXPECT_TRUE(e.message().endsWith(" - EDatabaseError >>TDM_AdsConn.setReindex")) << e.message().toStdString();
    }
}

TEST_F(YearModuleTest, ConnectWithReindexListsTheTablesAndRebuildsTheirIndexes)
{
    // The unnamed connection closes at the end of this statement, before the module opens the
    // file. The view carries one of the excepted names and must not appear among the tables.
    db::Connection(first).exec("CREATE INDEX ixNazov ON tbPartner (Nazov);"
                               "CREATE VIEW SaldoOdberateliaZauct AS SELECT 1 AS faktID;");
    TDM_AdsConn dm;
    ASSERT_TRUE(dm.setConnectToDefDBWithReindex(first, stADS_LOCAL, "", ""));
    EXPECT_EQ(dm.StringsOfNewDBTables, QStringList({"tbUctObdMes", "tbPartner", "tbUctObdRok", "tbVerzia", "tbOrg"}));

    // The two results of a failed connect differ: the list is emptied, but the earlier connection
    // to first stays in use.
    EXPECT_FALSE(dm.setConnectToDefDBWithReindex(folder.filePath("none.add"), stADS_LOCAL, "", ""));
    EXPECT_TRUE(dm.StringsOfNewDBTables.isEmpty());
    EXPECT_EQ(dm.getAdsConnection().path(), first);
}

TEST_F(YearModuleTest, AReindexFailureOnConnectIsWrappedAndTheConnectionStaysOpen)
{
    // Outdated indexes cannot be rebuilt while another process holds the
    // file's write lock; reading it, and so the checks, still work.
    ShortLockWait shortWait;
    db::Connection writer(first);
    // The index is committed before the lock is taken, so it is there to be rebuilt. The lock is
    // held until writer is destroyed at the end of the test.
    writer.exec("CREATE INDEX ixNazov ON tbPartner (Nazov); BEGIN IMMEDIATE");
    TDM_AdsConn dm;
    try {
        dm.setConnectToDefDBWithReindex(first, stADS_LOCAL, "", "");
        FAIL() << "no failure";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().startsWith("TDM_AdsConn.setConnectToDefDBWithReindex Exception - "))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(">>TDM_AdsConn.setReindex")) << e.message().toStdString();
    }
    EXPECT_TRUE(dm.getAdsConnection().isOpen());
    // After the failure the indexes must not count as current, or a later run would take them for
    // rebuilt.
    EXPECT_FALSE(dm.getAdsConnection().indexesCurrent());
    EXPECT_TRUE(QFile::exists(folder.filePath("ErrorLogFile.log")));
}

TEST_F(YearModuleTest, ReindexRemovesTheWorkTablesOfTheBreakdownAndItemLines)
{
    CGlobalVar& gv = CGlobalVar::instance();
    // The reindex finds the work tables through these two global names. A temporary table not
    // named here, such as #TempInyForm, has to survive.
    gv.setTempZoznamRozpisDPHAdsTableName("#TempZoznamRozpisDPH");
    gv.setTempJednotkyPreRozpisAdsTableName("#TempJednotkyPreRozpis");
    TDM_AdsConn dm;
    ASSERT_TRUE(dm.setConnectToDefDB(first, stADS_LOCAL, "", ""));
    db::Connection& c = dm.getAdsConnection();
    // A lambda because the tables are needed twice: setReindex drops both named ones,
    // deleteTemporaryTables just one of them.
    auto makeWorkTables = [&] {
        c.exec("CREATE TEMP TABLE \"#TempZoznamRozpisDPH\" (a TEXT);"
               "CREATE INDEX temp.ixRozpis ON \"#TempZoznamRozpisDPH\" (a);"
               "CREATE TEMP TABLE \"#TempJednotkyPreRozpis\" (a TEXT);"
               "CREATE TEMP TABLE \"#TempInyForm\" (a TEXT);");
    };

    makeWorkTables();
    dm.StringsOfNewDBTables = c.tables();
    dm.setReindex();
    EXPECT_EQ(c.tables("temp"), QStringList({"#TempInyForm"}));

    // The first run left this table standing, and creating it again would fail.
    c.exec("DROP TABLE temp.\"#TempInyForm\"");
    makeWorkTables();
    dm.deleteTemporaryTables();
    // Here the breakdown table remains: deleteTemporaryTables removes the table of the item lines
    // alone, whereas setReindex above removed both.
    EXPECT_EQ(c.tables("temp"), QStringList({"#TempZoznamRozpisDPH", "#TempInyForm"}));
}

TEST_F(YearModuleTest, ReindexOfAnotherDatabaseListsItsTables)
{
    TDM_AdsConn dm;
    ASSERT_TRUE(dm.setConnectToDefDB(first, stADS_LOCAL, "", ""));
    db::Connection other(second);
    // One of the excepted names is created as a real table: it is left out of reindexing but must
    // still be listed.
    other.exec("CREATE TABLE SaldoDodavateliaZauct (faktID INTEGER); CREATE TABLE tbNovy (ID INTEGER PRIMARY KEY)");
    dm.setReindexNewDB(other);
    EXPECT_EQ(dm.StringsOfNewDBTables, QStringList({"tbUctObdMes", "tbPartner", "tbUctObdRok", "tbVerzia", "tbOrg",
                                                    "SaldoDodavateliaZauct", "tbNovy"}));
    // Reindexing the other database goes through the connection passed in; the module's own must
    // not move to second.
    EXPECT_EQ(dm.getAdsConnection().path(), first);
}

// ---- Lookup datasets ----------------------------------------------------------

namespace {

// Holds just the tables that the year file lacks. tbUctObdMes is not among them, since the
// fixture's tables already include it and a second CREATE TABLE would fail.
const char* const kLookupTables = R"(
CREATE TABLE tbBankUstav (ID INTEGER PRIMARY KEY, Kod TEXT, Nazov TEXT, ModifyDate TEXT);
CREATE TABLE tbZoznamPokladna (ID INTEGER PRIMARY KEY, Znak TEXT, Cislo INTEGER, Nazov TEXT,
                               SoZaUctovanim INTEGER, Cislovanie TEXT, PocStav REAL);
CREATE TABLE tbZoznamKnihaFaktur (ID INTEGER PRIMARY KEY, Znak TEXT, Cislo INTEGER, Nazov TEXT,
                                  SoZaUctovanim INTEGER, Cislovanie TEXT);
CREATE TABLE tbSadzDph (ID INTEGER PRIMARY KEY, Typ INTEGER, Popis TEXT, Sadzba REAL, AktivInactiv INTEGER);
CREATE TABLE tbPredkontacie (ID INTEGER PRIMARY KEY);
CREATE TABLE tbCiselnUOPod (SU TEXT, Nazov TEXT, Druh TEXT);
CREATE TABLE tbDanPolozky (Typ INTEGER, Nazov TEXT);
CREATE TABLE tbDruhClene (ID INTEGER PRIMARY KEY, Druh INTEGER, Nazov TEXT);
CREATE TABLE tbZdrojFinanc (ID INTEGER PRIMARY KEY, Zdr TEXT, Nazov TEXT);
CREATE TABLE tbOrgaClene (ID INTEGER PRIMARY KEY, Kap TEXT, Nazov TEXT);
CREATE TABLE tbFunkcClene (ID INTEGER PRIMARY KEY, Odd TEXT, Skup INTEGER, Tried INTEGER, PodTr INTEGER, Nazov TEXT);
CREATE TABLE tbEkonClene (ID INTEGER PRIMARY KEY, Pol TEXT, PodP TEXT, Nazov TEXT);
CREATE TABLE tbRozpocUcty (ID INTEGER PRIMARY KEY, SyntUcet TEXT, AnalyUcet TEXT);
CREATE TABLE tbUctOsnova (ID INTEGER PRIMARY KEY, RozpUct_FK INTEGER);
CREATE TABLE tbUctOsnovaPocStav (ID INTEGER PRIMARY KEY, UctOsn_FK INTEGER, MaDat REAL, Dal REAL);
CREATE TABLE tbUctovDennik (ID INTEGER PRIMARY KEY, UctOsn_FK INTEGER, MaDat REAL, Dal REAL, UctNaMesiac_FK INTEGER);
)";

} // namespace

TEST_F(YearModuleTest, EveryLookupOpensByItsNameAndTheMonthLookupsReadTheFlags)
{
    TDM_AdsConn dm;
    ASSERT_TRUE(dm.setConnectToDefDB(first, stADS_LOCAL, "", ""));
    db::Connection& c = dm.getAdsConnection();
    c.exec(kLookupTables);
    // February alone has 1 in the third column, January has it in the fourth and March in neither,
    // so the one-row month lookup shows which flag it reads. The rates are inserted with 20 before
    // 10, and the third is inactive.
    c.exec("INSERT INTO tbUctObdMes VALUES (1, 'Január', 0, 1), (2, 'Február', 1, 0), (3, 'Marec', 0, 0);"
           "INSERT INTO tbSadzDph VALUES (1, 20, 'Základná', 20, 1), (2, 10, 'Znížená', 10, 1), (3, 23, 'Stará', 23, 0);");

    // A new lookup has to be counted here; the loop below then opens it too, provided its tables
    // are in kLookupTables.
    EXPECT_EQ(TDM_AdsConn::lookupNames().size(), 15);
    for (const QString& name : TDM_AdsConn::lookupNames()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_NO_THROW(dm.openLookup(name));
    }
    EXPECT_THROW(TDM_AdsConn::lookupQuery("AdsQuery_Neznamy"), platform::PlainException);

    db::Query months = dm.openLookup("AdsQuery_tbUctObdMes");
    int rows = 0;
    while (months.next())
        ++rows;
    EXPECT_EQ(rows, 3);
    db::Query open = dm.openLookup("AdsQuery_tbUctObdMesOneRow");
    ASSERT_TRUE(open.next());
    EXPECT_EQ(open.asInt("ID"), 2);
    EXPECT_EQ(open.asString("UctMesiacNazov"), QString::fromUtf8("Február"));
    EXPECT_FALSE(open.next());

    db::Query rates = dm.openLookup("AdsQuery_Sadzba1");
    QStringList types;
    while (rates.next())
        types.append(rates.asString("Typ"));
    // Type 23 is missing because it is inactive, and the ascending order comes from the query, not
    // from the order of insertion.
    EXPECT_EQ(types, QStringList({"10", "20"}));
}

TEST_F(YearModuleTest, CashAndBankBalancesOfTheOpenMonth)
{
    TDM_AdsConn dm;
    ASSERT_TRUE(dm.setConnectToDefDB(first, stADS_LOCAL, "", ""));
    db::Connection& c = dm.getAdsConnection();
    c.exec(kLookupTables);
    // March, with ID 3, is the open month, so journal entries count when UctNaMesiac_FK is 3.
    c.exec("INSERT INTO tbUctObdMes VALUES (2, 'Február', 0, 1), (3, 'Marec', 1, 0);");

    // The closing balance is opening debit minus opening credit, plus debit minus credit of the
    // open month. A positive result goes to ZMaDat, a negative one to ZDal without its sign: 100 +
    // 30 - 10 gives debit 120, and 0 - 50 gives credit 50. Accounts listed are those with 211 or
    // 221.
    const struct {
        const char* synt;
        const char* analy;
        double openDebit, openCredit;
        double monthDebit, monthCredit; // in the open month
        bool listed;
        double zMaDat, zDal;
    } cases[] = {
        {"221", "001", 0, 0, 0, 50, true, 0, 50},      // credit surplus of the month
        {"221", "002", 100, 0, 30, 10, true, 120, 0},  // debit balance grows
        {"211", "001", 0, 40, 0, 0, true, 0, 40},      // no movement in the month
        {"211", "002", 0, 0, 70, 0, true, 70, 0},
        {"211", "003", 0, 0, 0, 0, true, 0, 0},
        {"311", "001", 500, 0, 10, 0, false, 0, 0},    // not a cash or bank account
    };
    int id = 0;
    for (const auto& k : cases) {
        ++id;
        // One number serves as the key of the budget account, the chart account and the links
        // between them, so the position in cases identifies the account in all four tables.
        c.execute({"INSERT INTO tbRozpocUcty VALUES (?, ?, ?)", {id, k.synt, k.analy}});
        c.execute({"INSERT INTO tbUctOsnova VALUES (?, ?)", {id, id}});
        c.execute({"INSERT INTO tbUctOsnovaPocStav (UctOsn_FK, MaDat, Dal) VALUES (?, ?, ?)",
                   {id, k.openDebit, k.openCredit}});
        // The month is fixed at 3. If the February entry below counted as well, account 221/002
        // would show 1119 instead of 120.
        c.execute({"INSERT INTO tbUctovDennik (UctOsn_FK, MaDat, Dal, UctNaMesiac_FK) VALUES (?, ?, ?, 3)",
                   {id, k.monthDebit, k.monthCredit}});
        // Another month's entry never counts.
        c.execute({"INSERT INTO tbUctovDennik (UctOsn_FK, MaDat, Dal, UctNaMesiac_FK) VALUES (?, 999, 0, 2)", {id}});
    }
    // The third case is 211/001. Without any journal row it must still be listed with its opening
    // credit of 40, which a plain inner join to the journal would lose; 211/003 keeps rows whose
    // amounts are zero.
    c.exec("DELETE FROM tbUctovDennik WHERE UctOsn_FK = 3");

    db::Query q = dm.openLookup("Sinea1");
    QStringList seen;
    while (q.next()) {
        const QString account = q.asString("SyntUcet") + "/" + q.asString("AnalyUcet");
        seen.append(account);
        for (const auto& k : cases) {
            if (account != QString("%1/%2").arg(k.synt, k.analy))
                continue;
            SCOPED_TRACE(account.toStdString());
            EXPECT_DOUBLE_EQ(q.asDouble("ZMaDat"), k.zMaDat);
            EXPECT_DOUBLE_EQ(q.asDouble("ZDal"), k.zDal);
            // MaDat and Dal remain the opening amounts, untouched by the month's movement.
            EXPECT_DOUBLE_EQ(q.asDouble("MaDat"), k.openDebit);
            EXPECT_DOUBLE_EQ(q.asDouble("Dal"), k.openCredit);
        }
    }
    // The loop checks just the rows that came back, so this list is what catches a missing,
    // doubled or surplus account. It also fixes the order by account, as 221 was inserted before
    // 211.
    EXPECT_EQ(seen, QStringList({"211/001", "211/002", "211/003", "221/001", "221/002"}));
}
