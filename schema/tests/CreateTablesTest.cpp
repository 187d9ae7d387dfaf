/*
 * Checks CCreateTables::CreateAllTables against a table list written by hand: which tables and
 * columns it makes, what its replace flag does to existing ones, and how it fails. Every test
 * starts from a database file without tables, runs the method on its path and then opens a
 * connection of its own to read the result back from the file. The expected list also drives the
 * loops that fill the tables and check them again. ScriptedMessages collects the messages a run
 * shows, so the failure tests can check the user's message as well as the exception.
 */
#include "CreateTables.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "MessageService.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Every base table as "column:type" in order; written out here on purpose,
// apart from the definitions under test.
const char* const kExpected[][2] = {
    {"tbBankUstav", "ID:INTEGER Kod:CHAR(5) Nazov:CHAR(200) ModifyDate:TIMESTAMP"},
    {"tbDoplnkRozlis", "ID:INTEGER Pr:INTEGER Nazov:CHAR(200) ModifyDate:TIMESTAMP"},
    {"tbDruhClene", "ID:INTEGER Druh:INTEGER Nazov:CHAR(200) ModifyDate:TIMESTAMP"},
    {"tbEkonClene", "ID:INTEGER Pol:CHAR(4) PodP:CHAR(4) Nazov:CHAR(200) ModifyDate:TIMESTAMP"},
    {"tbFunkcClene", "ID:INTEGER Odd:CHAR(3) Skup:INTEGER Tried:INTEGER PodTr:INTEGER Nazov:CHAR(200) "
                     "ModifyDate:TIMESTAMP"},
    {"tbHospStred", "ID:INTEGER Kod:CHAR(3) Nazov:CHAR(200) ModifyDate:TIMESTAMP"},
    {"tbKnihFaktur", "ID:INTEGER Cislo:CHAR(11) DatumPrian:DATE DatumVystav:DATE DatumSplat:DATE "
                     "DatumZauct:DATE SumBezDph:DOUBLE VarSymb:CHAR(11) SpecSymb:CHAR(11) KonsSymb:CHAR(5) "
                     "PrijVystav:CHAR(3) FakturDobrop:CHAR(3) ObchPartn_FK:INTEGER ModifyDate:TIMESTAMP"},
    {"tbNazvOddiel", "ID:INTEGER Odd:CHAR(3) Nazov:CHAR(200) ModifyDate:TIMESTAMP"},
    {"tbObchPart", "ID:INTEGER Nazov:CHAR(200) Ico:CHAR(12) Dic:CHAR(12) Account:CHAR(11) Code:CHAR(5) "
                   "DicDph:CHAR(13) Zastupca:CHAR(200) Ulica:CHAR(200) OrientacneCislo:CHAR(12) "
                   "SupisneCislo:INTEGER Psc:CHAR(6) Obec:CHAR(200) ModifyDate:TIMESTAMP"},
    {"tbOrgaClene", "ID:INTEGER Kap:CHAR(3) Nazov:CHAR(200) ModifyDate:TIMESTAMP"},
    {"tbPocStav", "ID:INTEGER UctOsn_FK:INTEGER MaDat:DOUBLE Dal:DOUBLE ModifyDate:TIMESTAMP"},
    {"tbProgStrPodPrg", "ID:INTEGER PodPrg:CHAR(4) Nazov:CHAR(200) ModifyDate:TIMESTAMP"},
    {"tbProgStrPrg", "ID:INTEGER Prg:CHAR(3) Nazov:CHAR(200) ModifyDate:TIMESTAMP"},
    {"tbProgStrProj", "ID:INTEGER Prj:CHAR(3) Nazov:CHAR(200) ModifyDate:TIMESTAMP"},
    {"tbRozpocUcty", "ID:INTEGER SyntUcet:CHAR(4) AnalyUcet:CHAR(4) ModifyDate:TIMESTAMP"},
    {"tbSadzDph", "ID:INTEGER Typ:INTEGER Popis:CHAR(200) Sadzba:DOUBLE ModifyDate:TIMESTAMP"},
    {"tbSpracOrgan", "ID:INTEGER Typ:CHAR(3) Ico:CHAR(12) Dic:CHAR(12) PlatcaDph:LOGICAL "
                     "Organizácia:CHAR(200) Account:CHAR(11) Code:CHAR(5) Ulica:CHAR(200) "
                     "OrientacneCislo:CHAR(12) SupisneCislo:INTEGER Psc:CHAR(6) Obec:CHAR(200) "
                     "Pobocka:CHAR(200) ObchRegist:CHAR(200) ModifyDate:TIMESTAMP"},
    {"tbUctObdMes", "ID:INTEGER UctMesiacNazov:CHAR(12) StavMesiaca:CHAR(3) ModifyDate:TIMESTAMP"},
    {"tbUctObdRok", "ID:INTEGER UctRok:INTEGER ModifyDate:TIMESTAMP"},
    {"tbUctOsnova", "ID:INTEGER RozpUct_FK:INTEGER Rozpocte:LOGICAL Prg_FK:INTEGER PodPrg_FK:INTEGER "
                    "Prj_FK:INTEGER DrhClen_FK:INTEGER ZdrClen_FK:INTEGER OrgClen_FK:INTEGER "
                    "FunkClen_FK:INTEGER EkonCle_FK:INTEGER DoplRozl_FK:INTEGER NazovPolozky:CHAR(200) "
                    "Druh:CHAR(3) Typ:CHAR(3) UctNaMesiac_FK:INTEGER ModifyDate:TIMESTAMP"},
    {"tbUctovDennik", "ID:INTEGER Dennik_FK:INTEGER Cislo:INTEGER Datum:DATE Popis:CHAR(200) Dr:INTEGER "
                      "UctOsn_FK:INTEGER HS:CHAR(3) MaDat:DOUBLE Dal:DOUBLE UctKnih:CHAR(4) "
                      "VarSymb:CHAR(11) UctNaMesiac_FK:INTEGER ModifyDate:TIMESTAMP"},
    {"tbZakladParam", "ID:INTEGER UctObdRok_FK:INTEGER UctObdMesi_FK:INTEGER Ico:CHAR(9) Dic:CHAR(11) "
                      "PlatcaDph:LOGICAL IcDph:CHAR(13) ObchRegist:CHAR(200) Ulica:CHAR(200) "
                      "OrientacneCislo:CHAR(12) SupisneCislo:INTEGER Psc:CHAR(6) Obec:CHAR(200) "
                      "Pobocka:CHAR(200) Account:CHAR(11) Code:CHAR(5) BankUst_FK:INTEGER "
                      "TypOrganKod:CHAR(3) TypOrganNazov:CHAR(200) ModifyDate:TIMESTAMP"},
    {"tbZdrojFinanc", "ID:INTEGER Zdr:CHAR(4) Nazov:CHAR(200) ModifyDate:TIMESTAMP"},
    {"tbZoznDennik", "ID:INTEGER UctObdMesi_FK:INTEGER Cislo:CHAR(3) Nazov:CHAR(200) Uzatv:LOGICAL "
                     "ModifyDate:TIMESTAMP"},
};
// The number of name and column pairs, taken from the array so that the later size checks follow
// it when a table is added.
constexpr int kTableCount = int(sizeof(kExpected) / sizeof(kExpected[0]));

// Joins the columns in the form kExpected uses, as in "ID:INTEGER Kod:CHAR(5)", so one string
// comparison covers names, types and order. Without columns the result is an empty string.
QString describe(const QList<db::ColumnInfo>& columns)
{
    QStringList parts;
    for (const db::ColumnInfo& c : columns)
        parts << c.name + QLatin1Char(':') + c.type;
    return parts.join(QLatin1Char(' '));
}

qint64 rowCount(const db::Connection& conn, const QString& table)
{
    // SQLite cannot bind a table name as a parameter, so it is put into the text as a quoted
    // identifier.
    db::Query q(conn, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table));
    // count(*) without grouping gives exactly one row, also for an empty table, so there is always
    // a value to read.
    q.next();
    return q.asInt64(0);
}

class CreateTablesTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        path = folder.filePath(QStringLiteral("Database/Test/Test.add"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        // CreateAllTables needs a file that is already there, as
        // AMissingDatabaseFailsWithoutMakingAFile shows. The connection is closed at once so that
        // the run under test is the first to work on the file.
        db::Connection(path, db::OpenMode::Create).close();
    }
    QString path;
    testsupport::CurrentFolder current{folder.path()};
};

} // namespace

TEST_F(CreateTablesTest, MakesTheBaseTablesInOrderWithTheirColumns)
{
    // Pins the hand-written list itself: a row dropped from it by mistake would otherwise only
    // weaken the loops below.
    ASSERT_EQ(kTableCount, 24);
    ui::ScriptedMessages messages;
    CCreateTables::instance().CreateAllTables(path, false, QStringLiteral("AdsSys"), QString());

    db::Connection conn(path);
    QStringList expectedTables;
    for (const auto& row : kExpected)
        expectedTables << QString::fromUtf8(row[0]);
    // Compares lists, so a missing table, an extra one or a different order fails here.
    EXPECT_EQ(conn.tables(), expectedTables);
    for (const auto& row : kExpected) {
        const QString table = QString::fromUtf8(row[0]);
        SCOPED_TRACE(table.toStdString());
        const QList<db::ColumnInfo> columns = conn.columns(table);
        EXPECT_EQ(describe(columns), QString::fromUtf8(row[1]));
        // Stops the test before first() is called on an empty list, which is not allowed.
        ASSERT_FALSE(columns.isEmpty());
        // primaryKey is the column's place in the key: 1 for ID and 0 for the rest means a key of
        // ID alone.
        EXPECT_EQ(columns.first().primaryKey, 1); // ID is the key
        for (qsizetype i = 1; i < columns.size(); ++i)
            EXPECT_EQ(columns[i].primaryKey, 0);
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(CreateTablesTest, WithoutReplaceAnExistingTableIsLeftAsItIs)
{
    {
        db::Connection conn(path);
        // The table differs from the expected one in the type of Kod, lacks Nazov and ModifyDate
        // and has a column of its own, so any remaking or altering would show in describe().
        conn.exec(QStringLiteral("CREATE TABLE tbBankUstav (ID INTEGER PRIMARY KEY, Kod TEXT, Extra TEXT);"
                                 "INSERT INTO tbBankUstav VALUES (7, '0900', 'x');"));
    }
    CCreateTables::instance().CreateAllTables(path, false, QString(), QString());

    db::Connection conn(path);
    // The one table made by hand and the 23 others that the run added.
    EXPECT_EQ(conn.tables().size(), kTableCount);
    EXPECT_EQ(describe(conn.columns(QStringLiteral("tbBankUstav"))), QStringLiteral("ID:INTEGER Kod:TEXT Extra:TEXT"));
    EXPECT_EQ(rowCount(conn, QStringLiteral("tbBankUstav")), 1);

    // A second run over a complete database changes nothing.
    conn.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Sadzba) VALUES (1, 1, 23.0)"));
    // conn stays open during this run; its INSERT was committed on its own, so the run sees the
    // row and must leave it.
    CCreateTables::instance().CreateAllTables(path, false, QString(), QString());
    EXPECT_EQ(rowCount(conn, QStringLiteral("tbSadzDph")), 1);
    EXPECT_EQ(rowCount(conn, QStringLiteral("tbBankUstav")), 1);
}

TEST_F(CreateTablesTest, WithReplaceEveryTableIsMadeAgainEmpty)
{
    CCreateTables::instance().CreateAllTables(path, false, QString(), QString());
    {
        db::Connection conn(path);
        // Only ID is given, which works as long as no other column insists on a value. A row in
        // each table lets the count of 0 below prove something for every one of them.
        for (const auto& row : kExpected)
            conn.exec(QStringLiteral("INSERT INTO \"%1\" (ID) VALUES (1)").arg(QString::fromUtf8(row[0])));
        // A table that was only emptied would keep this column; its absence afterwards shows that
        // the table was dropped and made anew.
        conn.exec(QStringLiteral("ALTER TABLE tbObchPart ADD COLUMN Extra TEXT"));
    }
    CCreateTables::instance().CreateAllTables(path, true, QString(), QString());

    db::Connection conn(path);
    for (const auto& row : kExpected) {
        const QString table = QString::fromUtf8(row[0]);
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(rowCount(conn, table), 0);
        EXPECT_EQ(describe(conn.columns(table)), QString::fromUtf8(row[1]));
    }
}

TEST_F(CreateTablesTest, ATableThatCannotBeMadeIsReportedAndNothingIsKept)
{
    // The two cases differ in what a rollback has to bring back: no tables at all, or the filled
    // tables that the run had already begun to replace.
    struct Case {
        const char* name;
        bool replace;
        bool filledBefore; // all 24 tables exist with a row before the run
    };
    const Case cases[] = {
        {"empty database", false, false},
        {"replacing a filled database", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each further case has to start from a fresh file
        // by itself.
        QFile::remove(path);
        db::Connection(path, db::OpenMode::Create).close();
        {
            db::Connection conn(path);
            if (c.filledBefore) {
                // Run without a ScriptedMessages in place, since this call only prepares the data;
                // the messages counted below come from the failing run alone.
                CCreateTables::instance().CreateAllTables(path, false, QString(), QString());
                for (const auto& row : kExpected)
                    conn.exec(QStringLiteral("INSERT INTO \"%1\" (ID) VALUES (1)").arg(QString::fromUtf8(row[0])));
                // Frees the name for the view below, because tables and views share one set of
                // names in SQLite. This leaves 23 tables, each with its row.
                conn.exec(QStringLiteral("DROP TABLE tbKnihFaktur"));
            }
            // A view holds the name, so the table cannot be made.
            conn.exec(QStringLiteral("CREATE VIEW tbKnihFaktur AS SELECT 1 AS ID"));
        }
        ui::ScriptedMessages messages;
        // The failure reaches the caller twice: as a message naming the table and as the
        // exception.
        EXPECT_THROW(CCreateTables::instance().CreateAllTables(path, c.replace, QString(), QString()), db::Error);

        // Exactly one message means that the run did not go on to report later tables; the
        // assertion also protects the two reads of element 0.
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].title, QStringLiteral("Table Creation Failure"));
        EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Table tbKnihFaktur Could Not Be Created"));

        // The run stopped there and was rolled back: the database is as before.
        db::Connection conn(path);
        if (c.filledBefore) {
            // tables() leaves views out, so the view tbKnihFaktur does not count and 23 remain.
            EXPECT_EQ(conn.tables().size(), kTableCount - 1);
            // In the expected order tbBankUstav comes before the failing table and tbZoznDennik
            // after it, so the two rows cover a table from each side of the failure.
            EXPECT_EQ(rowCount(conn, QStringLiteral("tbBankUstav")), 1);
            EXPECT_EQ(rowCount(conn, QStringLiteral("tbZoznDennik")), 1);
        } else {
            // Six tables stand before tbKnihFaktur in the expected order; none of them may be left
            // over from the broken run.
            EXPECT_TRUE(conn.tables().isEmpty());
        }
    }
}

TEST_F(CreateTablesTest, AMissingDatabaseFailsWithoutMakingAFile)
{
    // The folder Database/None does not exist either, and opening must not create the file on the
    // way.
    const QString missing = folder.filePath(QStringLiteral("Database/None/None.add"));
    ui::ScriptedMessages messages;
    EXPECT_THROW(CCreateTables::instance().CreateAllTables(missing, false, QString(), QString()), db::Error);
    EXPECT_FALSE(QFileInfo::exists(missing));
    // The message belongs to a table that cannot be made; a database that cannot be opened is
    // reported by the exception alone.
    EXPECT_TRUE(messages.shown().isEmpty());
}
