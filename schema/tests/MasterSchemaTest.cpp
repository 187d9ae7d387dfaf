/*
 * Checks createMasterDatabase and createUsersDatabase on real files inside each test's own folder.
 * A list of cases pairs each builder with a path and the exact tables and columns it must produce,
 * and two tests walk that list: one with the path free, one with a file already there. The other
 * tests open a freshly built file and work with it through SQL or the users module, covering
 * generated row ids, connecting and disconnecting, and unique account names.
 */
#include "MasterSchemaU.h"

#include "DataModule_AdsUsers.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "TempProgramFolder.h"

#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Joins the columns in the order the connection reports them, for example "ID:INTEGER Rok:INTEGER
// Active:LOGICAL", so one string comparison covers names, types and order, and a failure prints
// both lists whole.
QString describe(const QList<db::ColumnInfo>& columns)
{
    QStringList parts;
    for (const db::ColumnInfo& c : columns)
        parts << c.name + QLatin1Char(':') + c.type;
    return parts.join(QLatin1Char(' '));
}

struct DatabaseCase {
    const char* name;
    std::function<bool(const QString&)> make;
    const char* file;
    // The names must stand in the order conn.tables() returns them, because they are compared as
    // an ordered list.
    QList<QPair<QString, QString>> tables; // name, "column:type ..."
};

QList<DatabaseCase> databaseCases()
{
    return {
        {"master", createMasterDatabase, "Database/Ver10/12345678/Master/Master.add",
         {{QStringLiteral("UctRok"), QStringLiteral("ID:INTEGER Rok:INTEGER Active:LOGICAL")},
          {QStringLiteral("tbZakladParam"),
           QStringLiteral("ID:INTEGER UctObdRok_FK:INTEGER UctObdMesi_FK:INTEGER Ico:CHAR(9) Dic:CHAR(11) "
                          "PlatcaDph:LOGICAL IcDph:CHAR(13) ObchRegist:CHAR(200) Ulica:CHAR(200) "
                          "OrientacneCislo:CHAR(12) SupisneCislo:INTEGER Psc:CHAR(6) Obec:CHAR(200) "
                          "Pobocka:CHAR(200) Account:CHAR(11) Code:CHAR(5) BankUst_FK:INTEGER "
                          "TypOrganKod:CHAR(3) TypOrganNazov:CHAR(200) Nazov:CHAR(200) Iban:CHAR(34) "
                          "Bic:CHAR(11) StatutZastup:CHAR(200) Kraj:CHAR(50) KodObce:CHAR(6) "
                          "ModifyDate:TIMESTAMP")}}},
        {"users", createUsersDatabase, "Database/Ver10/DBUsers/DBUsers.add",
         {{QStringLiteral("tbUserAccount"),
           QStringLiteral("ID:INTEGER Name:CHAR(25) Passw:TEXT Authority:CHAR(50)")}}},
    };
}

class MasterSchemaTest : public testsupport::ProgramFolderTest {
protected:
    // The base class builds its folder before this member and destroys it afterwards, so
    // folder.path() is valid for the whole life of this object.
    testsupport::CurrentFolder current{folder.path()};
};

} // namespace

TEST_F(MasterSchemaTest, MakesANewDatabaseWithItsTables)
{
    for (const DatabaseCase& c : databaseCases()) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromUtf8(c.file));
        ASSERT_TRUE(c.make(path));
        db::Connection conn(path);
        QStringList names;
        for (const auto& t : c.tables)
            names << t.first;
        EXPECT_EQ(conn.tables(), names);
        for (const auto& t : c.tables) {
            const QList<db::ColumnInfo> columns = conn.columns(t.first);
            EXPECT_EQ(describe(columns), t.second) << t.first.toStdString();
            // first() on an empty list is undefined, so a table without columns has to end the
            // test here.
            ASSERT_FALSE(columns.isEmpty());
            EXPECT_EQ(columns.first().primaryKey, 1);
        }
    }
}

TEST_F(MasterSchemaTest, AnExistingFileIsLeftUntouched)
{
    for (const DatabaseCase& c : databaseCases()) {
        SCOPED_TRACE(c.name);
        const QString relative = QString::fromUtf8(c.file);
        // These bytes are no database, so a builder that opened the file and wrote its tables
        // there would change them and fail the comparison below.
        folder.writeFile(relative, "existing bytes");
        EXPECT_FALSE(c.make(folder.filePath(relative)));
        EXPECT_EQ(folder.readFile(relative), QByteArray("existing bytes"));
    }
}

TEST_F(MasterSchemaTest, AYearRowTakesTheIdItIsGivenOrTheNextOne)
{
    const QString path = folder.filePath(QStringLiteral("Master.add"));
    ASSERT_TRUE(createMasterDatabase(path));
    db::Connection conn(path);
    // The second row names no ID. SQLite then gives an INTEGER PRIMARY KEY one more than the
    // largest in the table, here 3 + 1 = 4.
    conn.exec(QStringLiteral("INSERT INTO UctRok (ID, Rok, Active) VALUES (3, 2023, 0);"
                             "INSERT INTO UctRok (Rok, Active) VALUES (2024, 1);"));
    db::Query q(conn, QStringLiteral("SELECT ID, Rok FROM UctRok ORDER BY ID"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt("ID"), 3);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt("ID"), 4);
    EXPECT_EQ(q.asInt("Rok"), 2024);
}

TEST_F(MasterSchemaTest, TheUsersModuleWorksOnACreatedUsersDatabase)
{
    const QString path = folder.filePath(QStringLiteral("Database/Ver10/DBUsers/DBUsers.add"));
    ASSERT_TRUE(createUsersDatabase(path));

    TDM_AdsUsers users;
    ASSERT_TRUE(users.setConnectToDefDBWithReindex(path, stADS_LOCAL, QStringLiteral("AdsSys"), QString()));
    EXPECT_EQ(users.StringsOfNewDBTables, QStringList{QStringLiteral("tbUserAccount")});
    EXPECT_TRUE(users.adsConnExecute2(db::Statement{
        QStringLiteral("INSERT INTO tbUserAccount (ID, Name, Passw, Authority) VALUES (?, ?, ?, ?)"),
        {1, QStringLiteral("admin"), QStringLiteral("h"), QStringLiteral("111")}}));
    // Name and Passw are renamed in the result, so the values have to be read as Meno and Heslo,
    // not by their column names.
    users.AdsQ_tbUserAccount.prepare(
        users.getAdsConnection(),
        QStringLiteral("SELECT ID, Name AS Meno, Passw AS Heslo, Authority FROM tbUserAccount ORDER BY ID"));
    ASSERT_TRUE(users.AdsQ_tbUserAccount.next());
    EXPECT_EQ(users.AdsQ_tbUserAccount.asString("Meno"), QStringLiteral("admin"));
    EXPECT_EQ(users.AdsQ_tbUserAccount.asString("Authority"), QStringLiteral("111"));
    // Disconnecting must release the query as well, since a prepared statement cannot outlive its
    // connection.
    users.adsDisconnect();
    EXPECT_FALSE(users.getAdsConnection().isOpen());
    EXPECT_FALSE(users.AdsQ_tbUserAccount.isPrepared());
}

TEST_F(MasterSchemaTest, TheUsersDatabaseKeepsAccountNamesUnique)
{
    const QString path = folder.filePath(QStringLiteral("Database/Ver10/DBUsers/DBUsers.add"));
    ASSERT_TRUE(createUsersDatabase(path));
    db::Connection conn(path);
    EXPECT_TRUE(conn.indexesCurrent());
    conn.exec(QStringLiteral("INSERT INTO tbUserAccount (ID, Name) VALUES (1, 'admin')"));
    // The ID differs from the first row's, so the primary key cannot be what rejects this row; the
    // repeated name is the only clash.
    EXPECT_ANY_THROW(conn.exec(QStringLiteral("INSERT INTO tbUserAccount (ID, Name) VALUES (2, 'admin')")));
}
