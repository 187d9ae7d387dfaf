// Logical columns hold 0 or 1: what the catalogue saves with an empty flag,
// and a year file with NULL flags from older saves, read the same in the
// grids and in the values the database keeps.
#include "DataModuleTestSupport.h"

#include "DataModule_Ads.h"
#include "ExceptionU.h"
#include "ProgramInfo.h"
#include "SQLCommandBase.h"
#include "SQLCommandU.h"
#include "TemplateDatabaseU.h"
#include "YearDbFixture.h"
#include "YearSchemaU.h"

namespace {

// Works in March with two accounts, 901 on the debit and 902 on the credit side, so an entry shows
// in MaDatMar of the first and DalMar of the second.
class LogicalFlagsTest : public testsupport::YearDbTest {
protected:
    void SetUp() override
    {
        // The comparison yields 1 for March and 0 for the other months, which leaves one month
        // open; the turnover columns read below are March's.
        year.exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 3)"));
        for (int id : {901, 902}) {
            // 901 becomes account 311 and 902 becomes 312. The same ID is used in both tables, so
            // one number stands for the chart row and for the account that refers to it.
            year.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, '000')"),
                      {id, QString::number(id - 590)});
            year.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) "
                                     "VALUES (?, ?, 'Účet', 'A')"),
                      {id, id});
        }
    }

    // Saves a new entry, as the empty first argument carries no ID, and returns the ID from the
    // row the statement gives back. Without such a row the result is 0, which the caller asserts
    // against.
    qint64 save(const QString& oldYear, const QString& ciastka)
    {
        const db::Statement st = CSQLCommand::instance().getInsertIntoUctovDennik(
            QString(), QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("05.03.2024"), QStringLiteral("Zápis"),
            QString(), QStringLiteral("901"), QStringLiteral("902"), QString(), ciastka, QString(), QString(),
            QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("0"), QStringLiteral("7"),
            oldYear);
        return year.rows(st).value(0).value(QStringLiteral("ID")).toLongLong();
    }

    QVariantList gridIds() { return year.column(CSQLCommand::instance().getUctovDennik2(QString(), QString()), QStringLiteral("ID")); }
};

TEST_F(LogicalFlagsTest, AnEntrySavedWithAnEmptyFlagIsInTheGridAndCountedOnce)
{
    struct Case {
        const char* name;
        QString oldYear;
        bool current; // in the grid and in the turnovers
    };
    const Case cases[] = {
        {"empty", QString(), true},
        {"False", QStringLiteral("False"), true},
        {"True: carried over", QStringLiteral("True"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The turnover is read after the old entries are gone, so each case measures its own entry
        // and not what the previous case left.
        year.exec(QStringLiteral("DELETE FROM tbUctovDennik"));
        const double before = year.value(QStringLiteral("SELECT MaDatMar FROM tbUctOsnova WHERE ID = 901")).toDouble();
        const qint64 id = save(c.oldYear, QStringLiteral("12.50"));
        ASSERT_GT(id, 0);
        // The stored value has to be a real 0 or 1, also when the flag was passed as an empty
        // string.
        EXPECT_EQ(year.cell(QStringLiteral("tbUctovDennik"), id, QStringLiteral("OldYear")), QVariant(c.current ? 0 : 1));
        EXPECT_EQ(gridIds().contains(QVariant(id)), c.current);
        const double counted = c.current ? 12.5 : 0.0;
        EXPECT_DOUBLE_EQ(year.value(QStringLiteral("SELECT MaDatMar FROM tbUctOsnova WHERE ID = 901")).toDouble(),
                         before + counted);
        // Saved again with the flag still empty: still counted once.
        const double dal = year.value(QStringLiteral("SELECT DalMar FROM tbUctOsnova WHERE ID = 902")).toDouble();
        // With the ID given, this changes the saved entry instead of adding one. The amount is the
        // same, so the credit turnover must not move; adding the new 12.50 without taking back the
        // old would raise it by 12.5.
        year.exec(CSQLCommand::instance().getInsertIntoUctovDennik(
            QString::number(id), QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("05.03.2024"),
            QStringLiteral("Opravený"), QString(), QStringLiteral("901"), QStringLiteral("902"), QString(),
            QStringLiteral("12.50"), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
            QString(), QStringLiteral("0"), QStringLiteral("7"), c.oldYear));
        EXPECT_DOUBLE_EQ(year.value(QStringLiteral("SELECT DalMar FROM tbUctOsnova WHERE ID = 902")).toDouble(), dal);
        EXPECT_EQ(gridIds().contains(QVariant(id)), c.current);
    }
}

// ---- The one-time fix at connect ------------------------------------------------

// A year in use: connected once, so its flags are recorded as checked.
class YearConnectFlagsTest : public UsedYearDbTest {
protected:
    // NULLs left in the logical columns of every year table.
    int nullFlags()
    {
        db::Connection c(path, db::OpenMode::ReadWrite);
        int n = 0;
        // Goes by the program's table definitions and not by the columns in the file. A column
        // that a script adds is therefore not counted here and needs a query of its own, as in the
        // upgrade test.
        for (const TableDef& t : yearschema::tableDefs())
            for (const ColumnDef& col : t.columns)
                if (col.kind == ColumnKind::Logical) {
                    db::Query q(c, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NULL")
                                       .arg(db::quoteIdentifier(t.name), db::quoteIdentifier(col.name)));
                    // A count gives one row even for an empty table, so the result of next() is
                    // not needed.
                    q.next();
                    n += q.value(0).toInt();
                }
        return n;
    }

    // The version the file records its flags checked under, and its version.
    QVariant recorded()
    {
        // Some tests drop the column, and selecting a missing column is an error, so it is looked
        // up first. An invalid value means that nothing is recorded.
        db::Connection c(path, db::OpenMode::ReadWrite);
        for (const db::ColumnInfo& col : c.columns(QStringLiteral("tbVerzia")))
            if (col.name == sqlcmd::kFlagsCheckedVersionColumn)
                return scalar(c, QStringLiteral("SELECT %1 FROM tbVerzia").arg(col.name));
        return QVariant();
    }
    QVariant version()
    {
        db::Connection c(path, db::OpenMode::ReadWrite);
        return scalar(c, QStringLiteral("SELECT version FROM tbVerzia"));
    }

    // Rows the connect of the file changes, its triggers' included.
    qint64 rowsChangedByConnect()
    {
        // total_changes() counts from the opening of a connection, so it has to be asked on the
        // module's own connection and before the disconnect.
        TDM_AdsConn dm;
        EXPECT_TRUE(dm.setConnectToDefDBWithReindex(path, stADS_LOCAL, "", ""));
        const qint64 changed = scalar(dm.getAdsConnection(), QStringLiteral("SELECT total_changes()")).toLongLong();
        dm.adsDisconnect();
        return changed;
    }

    void exec(const QString& sql)
    {
        db::Connection c(path, db::OpenMode::ReadWrite);
        c.exec(sql);
    }

    // Empty flags, as files saved before flags were written as 0 hold them.
    static QString nullRows()
    {
        // OldYear, Storno and Zalohova give the three NULLs the tests ask for at least, whatever
        // tbSadzDph holds. The IDs are fixed, so this can run once per file.
        return QStringLiteral("INSERT INTO tbUctovDennik (ID, Ciastka, UctNaMesiac_FK, OldYear) VALUES (1, 5, 2, NULL);"
                              "INSERT INTO tbKnihFaktur (ID, DennikCislo, Storno, Zalohova, OldYear) "
                              "VALUES (1, 51, NULL, NULL, 0);"
                              "UPDATE tbSadzDph SET AktivInactiv = NULL;");
    }
};

TEST_F(YearConnectFlagsTest, AYearInUseIsRecordedAsCheckedAndItsConnectWritesNothing)
{
    // The connect in SetUp has made this record; the one below must find it and leave the bytes
    // alone.
    EXPECT_EQ(recorded(), QVariant(platform::programVersion()));
    const QByteArray healthy = fileHash(path);
    connectAndClose();
    EXPECT_EQ(fileHash(path), healthy);
}

TEST_F(YearConnectFlagsTest, AnOlderFileHasItsNullFlagsSetToFalseOnceAndRecorded)
{
    // Saved before the record existed.
    exec(QStringLiteral("ALTER TABLE tbVerzia DROP COLUMN ") + sqlcmd::kFlagsCheckedVersionColumn);
    exec(nullRows());
    // Makes sure the file really lacks the record, or the connect below would have no reason to
    // look at the flags.
    ASSERT_FALSE(recorded().isValid());
    ASSERT_GE(nullFlags(), 3);

    connectAndClose();
    EXPECT_EQ(nullFlags(), 0);
    EXPECT_EQ(recorded(), QVariant(platform::programVersion()));
    // The version stays what the program checks.
    EXPECT_EQ(version(), QVariant(platform::programVersion()));

    // Done once: the next connect finds nothing to do.
    const QByteArray fixed = fileHash(path);
    // The hash is compared over the whole file, so a rewrite that ends in the same values would
    // show too.
    connectAndClose();
    EXPECT_EQ(fileHash(path), fixed);
}

TEST_F(YearConnectFlagsTest, AnOlderFileThatAnotherProgramWritesIsConnectedAndRecordedLater)
{
    exec(QStringLiteral("ALTER TABLE tbVerzia DROP COLUMN ") + sqlcmd::kFlagsCheckedVersionColumn);
    {
        // Declared before both connections, so the normal wait comes back after they are gone.
        ShortLockWait shortWait;
        db::Connection writer(path);
        // Takes the write lock at once without changing anything. The file is in WAL mode, so the
        // module can still read it but cannot write its record.
        writer.exec(QStringLiteral("BEGIN IMMEDIATE"));
        TDM_AdsConn dm;
        // The upkeep that could not be done must not keep the user out of the year.
        EXPECT_TRUE(dm.setConnectToDefDBWithReindex(path, stADS_LOCAL, "", ""));
        dm.adsDisconnect();
        writer.exec(QStringLiteral("ROLLBACK"));
    }
    // The missing record is what makes the next connect, with the lock gone, try again.
    EXPECT_FALSE(recorded().isValid());
    connectAndClose();
    EXPECT_EQ(recorded(), QVariant(platform::programVersion()));
}

TEST_F(YearConnectFlagsTest, ACurrentFileIsNotReadForEmptyFlagsAgain)
{
    // Written behind the program's back with the schema as it was: the
    // connect does not look, which shows in the flags left as they are.
    exec(nullRows());
    // The record still equals the file's version, and that match is what lets the connect skip the
    // check.
    const QVariant before = recorded();
    const QByteArray written = fileHash(path);
    connectAndClose();
    EXPECT_GE(nullFlags(), 3);
    EXPECT_EQ(recorded(), before);
    EXPECT_EQ(fileHash(path), written);
}

TEST_F(YearConnectFlagsTest, AFileUpgradedByTheUpdateToolIsCheckedAgain)
{
    struct Case {
        const char* name;
        QString script;    // what the upgrade's script leaves
        QString emptyLeft; // counts the flags a new column left empty
    };
    // The first case adds no column, so its count is a constant 0. The second adds one to a table
    // that already has the invoice from the first case, which leaves that older row without a
    // value.
    const Case cases[] = {
        {"rows with empty flags", nullRows(), QStringLiteral("SELECT 0")},
        {"a flag added to rows that are there",
         QStringLiteral("ALTER TABLE tbKnihFaktur ADD COLUMN Prenesena LOGICAL;"
                        "INSERT INTO tbKnihFaktur (ID, DennikCislo) VALUES (2, 50);"),
         QStringLiteral("SELECT count(*) FROM tbKnihFaktur WHERE Prenesena IS NULL")},
    };
    int upgrade = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tool runs its script and stamps the version it upgraded to.
        const QString upgradedTo = QStringLiteral("9.9.9.%1").arg(++upgrade);
        // The UPDATE is appended to the script, so a script has to end with a semicolon.
        exec(c.script + QStringLiteral("UPDATE tbVerzia SET version = '%1';").arg(upgradedTo));
        connectAndClose();
        EXPECT_EQ(nullFlags(), 0);
        {
            db::Connection conn(path, db::OpenMode::ReadWrite);
            EXPECT_EQ(scalar(conn, c.emptyLeft).toInt(), 0);
        }
        // The record takes the version found in the file, not the program's own.
        EXPECT_EQ(recorded(), QVariant(upgradedTo));
    }
}

TEST_F(YearConnectFlagsTest, ADamagedYearIsRefusedThoughRecordedAsChecked)
{
    // Enough entries that the middle of the file holds them.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                        " INSERT INTO tbUctovDennik (ID, Popis, Ciastka, UctNaMesiac_FK)"
                        " SELECT i, printf('Zápis %05d %.100c', i, 'x'), i, 2 FROM n;"));
    // Brings the new rows into the main file, which is the one damaged below.
    connectAndClose();
    // With both equal the flag check has nothing to do, so the refusal has to come from another
    // check.
    ASSERT_EQ(recorded(), version());
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Integer division puts the position on a 4096-byte boundary near the middle: 101 blocks
        // give 50, so byte 204800. The 3000 texts of 112 characters fill over 80 blocks, so the
        // three overwritten ones lie well inside the file and its size and header stay as they
        // were.
        f.seek(f.size() / 4096 / 2 * 4096);
        f.write(QByteArray(3 * 4096, '\x5a'));
    }
    const QByteArray damaged = fileHash(path);
    TDM_AdsConn dm;
    try {
        dm.setConnectToDefDBWithReindex(path, stADS_LOCAL, "", "");
        ADD_FAILURE() << "connected";
    } catch (const Exception& e) {
        // Compares the beginning, so further detail may follow the sentence for the user.
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("Súbor databázy %1 je poškodený alebo nie je databázou programu. Obnovte ho zo zálohy.")
                .arg(path)))
            << e.message().toStdString();
    }
    // A refused file must be neither held open nor altered by the attempt.
    EXPECT_FALSE(dm.getAdsConnection().isOpen());
    EXPECT_EQ(fileHash(path), damaged);
}

TEST_F(YearConnectFlagsTest, AFileMadeFromTheTemplateIsRecordedAsCheckedFromTheStart)
{
    // The helpers work on path, so from here they use this file and not the one SetUp made.
    path = folder.filePath(QStringLiteral("WivoDB2025/WivoDB2025.add"));
    ASSERT_TRUE(templatedb::createYearDatabaseFromTemplate(path));
    EXPECT_EQ(recorded(), QVariant(platform::programVersion()));
    // The first connect of such a file has nothing left to fill in or record.
    EXPECT_EQ(rowsChangedByConnect(), 0);
    EXPECT_EQ(recorded(), QVariant(platform::programVersion()));
}

} // namespace
